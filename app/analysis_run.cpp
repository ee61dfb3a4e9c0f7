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
  // compat: W62 the impedance view is a switch of the view too
  const bool impedances = settings.impedances;
  // compat: W65 the figures of the Bode plot are the view's switch, which the file does not reset
  const bool measurements = settings.measurements;
  // compat: W76 the tolerances are the view's choice too
  std::optional<ToleranceSettings> tolerances = std::move(settings.tolerances);
  // compat: C86 so is the pole-zero chart
  const bool polesZeros = settings.polesZeros;
  const bool sensitivities = settings.sensitivities;
  settings = ViewSettingsFromFile(model.network());
  settings.inputOwnScale = inputOwnScale;
  settings.impedances = impedances;
  settings.measurements = measurements;
  settings.tolerances = std::move(tolerances);
  settings.polesZeros = polesZeros;
  // compat: W78 the sensitivities' switch is the view's too
  settings.sensitivities = sensitivities;
  // compat: W17 path any length
  session.lastLoadedPath = path;
  session.pendingPath.reset();
  session.loaded = true;
}
