#include "app/analysis_run.h"

#include "netlist/reader.h"

void AnalyseFile(const std::string& path, ProgramState& state) {
  ClearNodeMatrix(state.nodeMatrix);
  ReadNetworkFile(path, state.network, state.matrices);
  SweepContext context = state.Sweep();
  RunSweep(context);
}

void RunAnalysis(ProgramState& state) {
  ViewSession& view = state.view;
  view.runCount += 1;
  DrawText(state.draw, 0, 0, "%d", view.runCount);
  const std::string path = view.pendingPath.value_or(std::string());
  AnalyseFile(path, state);
  view.lastLoadedPath = path;
  view.pendingPath.reset();
  view.loaded = true;
}
