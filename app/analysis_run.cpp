#include "app/analysis_run.h"

#include <string>

void RunAnalysis(DrawState& draw, ViewSession& session, AnalysisModel& model,
                 ViewSettings& settings) {
  session.runCount += 1;
  DrawText(draw, 0, 0, "%d", session.runCount);
  const std::string path = session.pendingPath.value_or(std::string());
  model.Analyse(path);
  settings = ViewSettingsFromFile(model.network());
  session.lastLoadedPath = path;
  session.pendingPath.reset();
  session.loaded = true;
}
