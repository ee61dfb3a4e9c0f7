#include "app/analysis_run.h"

#include <string>

void SweepNetwork(const NetworkDescription& network, const ElementMatrices& matrices,
                  SweepResults& results) {
  ComplexNodeMatrix nodeMatrix;
  TwoPortY twoPort;
  ClearNodeMatrix(nodeMatrix);
  SweepContext context{network, matrices, nodeMatrix, twoPort, results};
  RunSweep(context);
}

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
