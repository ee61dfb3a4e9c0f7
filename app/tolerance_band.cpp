/*
 * Analyses every run of a tolerance plan as an edited copy of the file and gathers the curves into
 * one envelope. The work is split in two: produce edits, sweeps and shows a run and touches no
 * shared result, while consume alone changes the band. The cache keeps the finished band for as
 * long as the run, axis, exploration and tolerances stay the same.
 */
#include "app/tolerance_band.h"

#include <thread>

#include "analysis/bode_values.h"
#include "analysis/sweep.h"
#include "app/ordered_runs.h"
#include "app/shown_model.h"

// compat: L86 each run is the file with its drawn values edited in
AnalysisModel EditedModel(const AnalysisModel& fileModel, std::span<const ParameterEdit> edits,
                          SweepExecution execution) {
  NetworkDescription network = fileModel.network();
  // The sweep takes its axis from the description, so it is set to the one the file's model was
  // really swept on.
  network.frequencyAxis = fileModel.sweptAxis();
  const ElementMatrices matrices = WithEdits(fileModel.matrices(), edits);
  SweepResults results;
  RunSweep(network, matrices, results, execution);
  return AnalysisModel(std::move(network), matrices, std::move(results));
}

namespace {
unsigned Threads(unsigned threads) {
#if defined(__EMSCRIPTEN__)
  (void)threads;
  return 1;
#else
  // Zero asks for as many threads as there are usable cores; any other count is taken as given.
  if (threads != 0) return threads;
  return static_cast<unsigned>(UsableCores());
#endif
}

struct RunCurves {
  bool failed = false;
  std::vector<double> magnitude;
  std::vector<double> phaseUnwrappedDeg;
};
}  // namespace

ToleranceBand MakeToleranceBand(const AnalysisModel& fileModel, const ViewSettings& settings,
                                const TolerancePlan& plan, unsigned threads) {
  ViewSettings runSettings = settings;
  // Without tolerances in its settings, ToleranceBandCache::Band gives nothing for a run, so
  // showing one cannot start a band within the band.
  runSettings.tolerances.reset();
  ToleranceBand band;
  const bool lines = plan.runs <= kMaxToleranceRunLines;
  const std::function<RunCurves(std::size_t)> produce = [&](std::size_t run) {
    RunCurves curves;
    try {
      const std::vector<ParameterEdit> edits = RunEdits(plan, static_cast<int>(run));
      AnalysisModel model = EditedModel(fileModel, edits, SweepExecution{SweepLanes::Automatic, 1});
      // A cache of its own for each run, so that runs on different threads share no explored
      // model. What is shown refers to this cache and the edited model, so the curves are copied
      // out before both go.
      ExploredModelCache explored;
      const ShownModel shown = ShowModel(model, runSettings, explored, 0);
      const SweepResults& results = shown.model.results();
      curves.magnitude = results.magnitude;
      curves.phaseUnwrappedDeg =
          UnwrapPhase(results.frequencies, results.phaseDeg, shown.description.frequencyAxis);
    } catch (const FatalErrorException&) {
      // A stopped sweep is passed on as a flag, which consume counts without touching the
      // envelope.
      curves.failed = true;
    }
    return curves;
  };
  const std::function<bool(std::size_t, RunCurves&)> consume = [&](std::size_t, RunCurves& curves) {
    if (curves.failed) {
      ++band.failedRuns;
      return true;
    }
    // Added before the moves below, which empty both vectors. There is no lock here, so consume
    // relies on being called for one run at a time.
    band.envelope.Add(curves.magnitude, curves.phaseUnwrappedDeg);
    if (lines) {
      band.runMagnitude.push_back(std::move(curves.magnitude));
      band.runPhaseUnwrappedDeg.push_back(std::move(curves.phaseUnwrappedDeg));
    }
    return true;
  };
  // A negative run count would turn into a huge one in the unsigned cast, so it is raised to 0 and
  // gives an empty band.
  RunInOrder<RunCurves>(static_cast<std::size_t>(std::max(plan.runs, 0)), Threads(threads), 64,
                        produce, consume);
  return band;
}

const ToleranceBand* ToleranceBandCache::Band(const AnalysisModel& fileModel,
                                              const ViewSettings& settings, int run) {
  if (!settings.tolerances) return nullptr;
  const bool holds = made_ && run_ == run && axis_ == fileModel.sweptAxis() &&
                     SameExploration(madeFor_, settings) &&
                     madeFor_.tolerances == settings.tolerances;
  if (!holds) {
    band_.reset();
    const TolerancePlanResult plan =
        MakeTolerancePlan(*settings.tolerances, fileModel.matrices().elements);
    if (plan.error.empty()) band_ = MakeToleranceBand(fileModel, settings, plan.plan);
    // Set even when the plan was refused, so that the missing band is remembered and the plan is
    // not made again at each repaint.
    made_ = true;
    run_ = run;
    axis_ = fileModel.sweptAxis();
    madeFor_ = settings;
  }
  return band_ ? &*band_ : nullptr;
}

void ToleranceBandCache::Forget() {
  band_.reset();
  made_ = false;
  run_ = -1;
}
