#include "app/shown_model.h"

#include <utility>

#include "app/explored_model.h"
#include "app/screens.h"

bool IsExplored(const ViewSettings& settings) {
  return settings.sourceFrequency.has_value() || settings.frequencyRange.has_value();
}

bool SameExploration(const ViewSettings& a, const ViewSettings& b) {
  const auto& x = a.frequencyRange;
  const auto& y = b.frequencyRange;
  return a.sourceFrequency == b.sourceFrequency && x.has_value() == y.has_value() &&
         (!x || (x->lo == y->lo && x->hi == y->hi));
}

// compat: W27 made anew when the file's model is swept on another axis
bool ExploredModelCache::Holds(const AnalysisModel& fileModel, const ViewSettings& settings,
                               int run) const {
  return explored_ && run_ == run && axis_ == fileModel.sweptAxis() &&
         SameExploration(explorations_, settings);
}

const AnalysisModel& ExploredModelCache::Shown(const AnalysisModel& fileModel,
                                               const ViewSettings& settings, int run) {
  if (!IsExplored(settings)) return fileModel;
  if (!Holds(fileModel, settings, run)) {
    Keep(ExploredModel(fileModel, settings), fileModel, settings, run);
  }
  return *explored_;
}

void ExploredModelCache::Keep(std::optional<AnalysisModel> explored, const AnalysisModel& fileModel,
                              const ViewSettings& settings, int run) {
  explored_ = std::move(explored);
  run_ = run;
  axis_ = fileModel.sweptAxis();
  explorations_.sourceFrequency = settings.sourceFrequency;
  explorations_.frequencyRange = settings.frequencyRange;
}

void ExploredModelCache::Forget() {
  explored_.reset();
  run_ = -1;
  bands_.Forget();
  stepped.Forget();
}

// compat: O1, O2 the outputs name the scales the view shows
NetworkDescription ShownDescription(const AnalysisModel& model, const ViewSettings& settings) {
  NetworkDescription description = model.network();
  description.frequencyAxis = model.sweptAxis();
  description.magnitudeScale = settings.magnitudeScale;
  return description;
}

// compat: O3, E40 an explored view's outputs keep the file's warnings, with those about its own
// results
ShownModel ShowModel(AnalysisModel& fileModel, const ViewSettings& settings,
                     ExploredModelCache& cache, int run) {
  fileModel.SweepOn(settings.frequencyAxis);
  const AnalysisModel& shown = cache.Shown(fileModel, settings, run);
  ShownModel shownModel{shown, ShownDescription(shown, settings), shown.warnings()};
  // compat: O22 the band of the tolerances on the path every output takes
  shownModel.tolerances = cache.ToleranceBands().Band(fileModel, settings, run);
  // compat: L78 the stepped curves beside what is shown
  shownModel.stepped = cache.stepped.Shown(fileModel, settings, run);
  return shownModel;
}

void DrawShown(Canvas& canvas, const ViewSession& session, const ShownModel& shown,
               const ViewSettings& settings) {
  DrawScreen(canvas, session, shown.model, settings,
             ScreenOverlays{shown.tolerances, shown.stepped});
}
