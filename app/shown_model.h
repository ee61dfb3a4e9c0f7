#pragma once

#include <optional>

#include "app/analysis_model.h"
#include "app/stepped_curves.h"
#include "app/tolerance_band.h"
#include "app/view_session.h"
#include "app/view_settings.h"
#include "draw/canvas.h"
#include "netlist/network.h"

// What every output shows of a file: the window, vizerad-cli analyse and render, the page and
// the exports all take the model and its description from ShowModel and draw with DrawShown,
// so that a screen, a picture and a table of the same view always agree.

// The model the screens draw and the exports write, and the description the exports give of
// it: the model's scalars with the frequency axis it was swept on and the view's magnitude
// scale.
struct ShownModel {
  const AnalysisModel& model;
  NetworkDescription description;
  // The reader's warnings about the file, which an explored model shares, then those about
  // the results shown.
  const ReadWarnings& warnings;
  // The band of the settings' tolerances, drawn behind the curves; none without tolerances.
  const ToleranceBand* tolerances = nullptr;
  // The curves of the settings' element step (kept in the cache); nothing without one.
  const SteppedCurves* stepped = nullptr;
};

// The explored model (a moved source frequency or a zoom) kept between calls, so that a
// repaint or a pointer move computes nothing while nothing changed. It is made anew when the
// settings' source or range, the run or the axis the file's model was swept on change, and
// after Forget.
class ExploredModelCache {
 public:
  // The model shown for the file's model as it stands: the file's own when the settings hold
  // neither a moved source nor a zoom. Throws FatalErrorException from the engine.
  const AnalysisModel& Shown(const AnalysisModel& fileModel, const ViewSettings& settings, int run);
  // Keeps `explored` as the model shown for these settings (computed by the caller).
  void Keep(std::optional<AnalysisModel> explored, const AnalysisModel& fileModel,
            const ViewSettings& settings, int run);
  // The file's model was replaced without a new run (a live reload).
  void Forget();
  // The band of the settings' tolerances, kept likewise.
  ToleranceBandCache& ToleranceBands() { return bands_; }
  // The stepped curves of the settings' element step, kept beside the explored model.
  SteppedCurveCache stepped;

 private:
  bool Holds(const AnalysisModel& fileModel, const ViewSettings& settings, int run) const;

  std::optional<AnalysisModel> explored_;
  int run_ = -1;
  FrequencyAxis axis_ = FrequencyAxis::Linear;
  ViewSettings explorations_;  // the source and range the explored model was made for
  ToleranceBandCache bands_;
};

// Whether the settings hold a moved source frequency or a zoom.
bool IsExplored(const ViewSettings& settings);
// Whether two settings hold the same source frequency and range (both may hold none).
bool SameExploration(const ViewSettings& a, const ViewSettings& b);

// The description the exports give of a model shown under the settings.
NetworkDescription ShownDescription(const AnalysisModel& model, const ViewSettings& settings);

// What is shown of the file's model under the view's settings. The file's model is first
// swept again on the settings' frequency axis when it was swept on the other one, as every
// output follows the view's axis. `run` names the file's run for the cache (the session's run
// count). Throws FatalErrorException from the engine; a failed sweep leaves the model as it was.
ShownModel ShowModel(AnalysisModel& fileModel, const ViewSettings& settings,
                     ExploredModelCache& cache, int run);

// The one screen of what is shown for the session's client size (DrawScreen).
void DrawShown(Canvas& canvas, const ViewSession& session, const ShownModel& shown,
               const ViewSettings& settings);
