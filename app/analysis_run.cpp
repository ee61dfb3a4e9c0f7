#include "app/analysis_run.h"

#include "netlist/reader.h"

void AnalyseFile(const std::string& path, ProgramState& state) {
  ReadNetworkFile(path, state.network, state.matrices);
  RunSweep(state.network, state.matrices, state.results);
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
