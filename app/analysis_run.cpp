#include "app/analysis_run.h"

#include <string>

#include "draw/primitives.h"

namespace {
// compat: W2, D10 run count in the stock font, in black
// The count comes before anything else of the repaint. Where the screens were designed it
// took the stock font of a fresh device context ("System", 16 pixels, regular) and the text
// colour the previous repaint had left, which every screen leaves black.
const TextStyle kRunCountStyle{{"System", 16, kRegularWeight}, RgbWord(0, 0, 0)};
}  // namespace

void RunAnalysis(Canvas& canvas, ViewSession& session, AnalysisModel& model,
                 ViewSettings& settings) {
  session.runCount += 1;
  // compat: W2 run counter at (0,0)
  DrawText(canvas, 0, 0, kRunCountStyle, "%d", session.runCount);
  const std::string path = session.pendingPath.value_or(std::string());
  model.Analyse(path);
  // compat: C62 the input's own scale is the view's switch, which the file does not reset
  const bool inputOwnScale = settings.inputOwnScale;
  const bool sensitivities = settings.sensitivities;
  settings = ViewSettingsFromFile(model.network());
  settings.inputOwnScale = inputOwnScale;
  // compat: W78 the sensitivities' switch is the view's too
  settings.sensitivities = sensitivities;
  // compat: W17 path any length
  session.lastLoadedPath = path;
  session.pendingPath.reset();
  session.loaded = true;
}
