#include "app/analysis_run.h"

#include "draw/primitives.h"
#include "netlist/reader.h"

namespace {
// compat: run count in the stock font, in black
// The count comes before anything else of the repaint. Where the screens were designed it
// took the stock font of a fresh device context ("System", 16 pixels, regular) and the text
// colour the previous repaint had left, which every screen leaves black.
const TextStyle kRunCountStyle{{"System", 16, kRegularWeight}, RgbWord(0, 0, 0)};
}  // namespace

void AnalyseFile(const std::string& path, ProgramState& state) {
  ClearNodeMatrix(state.nodeMatrix);
  ReadNetworkFile(path, state.network, state.matrices);
  SweepContext context = state.Sweep();
  RunSweep(context);
}

void RunAnalysis(ProgramState& state, Canvas& canvas) {
  ViewSession& view = state.view;
  view.runCount += 1;
  DrawText(canvas, 0, 0, kRunCountStyle, "%d", view.runCount);
  const std::string path = view.pendingPath.value_or(std::string());
  AnalyseFile(path, state);
  view.lastLoadedPath = path;
  view.pendingPath.reset();
  view.loaded = true;
}
