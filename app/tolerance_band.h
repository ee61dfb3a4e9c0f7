#pragma once

// The band of curves that tolerances give: every run of a TolerancePlan analysed as the file
// with the run's values edited in, shown under the view's settings, and the envelope of them.

#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "analysis/sweep.h"
#include "app/analysis_model.h"
#include "app/tolerances.h"
#include "app/view_settings.h"

// The file's model of one run: the file's scalars and elements with `edits` in place (the
// matrices the reader stamps for the edited file, WithEdits), swept on the grid `fileModel` is
// swept on. Its warnings are those about its results. Throws FatalErrorException from the
// sweep.
AnalysisModel EditedModel(const AnalysisModel& fileModel, std::span<const ParameterEdit> edits,
                          SweepExecution execution = {});

// What the charts draw of a band: the envelope over analyse's points (the source point last)
// and, for up to kMaxToleranceRunLines runs, each run's magnitude and unwrapped phase.
struct ToleranceBand {
  ToleranceEnvelope envelope;
  std::vector<std::vector<double>> runMagnitude;
  std::vector<std::vector<double>> runPhaseUnwrappedDeg;
  int failedRuns = 0;  // runs whose sweep stopped with an error; they are left out
};

// The band of `plan` for the file's model (swept on the settings' axis) shown under
// `settings` (a moved source or a zoom included; its tolerances are not read), its runs on up
// to `threads` threads (0: the processor's). The same band for every thread count.
ToleranceBand MakeToleranceBand(const AnalysisModel& fileModel, const ViewSettings& settings,
                                const TolerancePlan& plan, unsigned threads = 0);

// The band of the settings' tolerances kept between repaints: made anew when the run, the
// axis the file's model was swept on, the exploration or the tolerances change.
class ToleranceBandCache {
 public:
  // The band for the settings; nothing when they hold no tolerances or the tolerances name
  // what the file does not have.
  const ToleranceBand* Band(const AnalysisModel& fileModel, const ViewSettings& settings, int run);
  void Forget();

 private:
  std::optional<ToleranceBand> band_;
  bool made_ = false;
  int run_ = -1;
  FrequencyAxis axis_ = FrequencyAxis::Linear;
  ViewSettings madeFor_;
};
