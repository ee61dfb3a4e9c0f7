#include "app/redraw.h"

#include "app/analysis_run.h"
#include "app/start_screen.h"
#include "charts/bode_chart.h"
#include "charts/info_panel.h"
#include "charts/oscilloscope.h"
#include "draw/panels.h"
#include "draw/primitives.h"

namespace {
constexpr int Wr = kReferenceWidth;
constexpr int Hr = kReferenceHeight;

constexpr ChartTexts kMagnitudeTexts{"Magnitude", "f", "Hz", "|H(jw)|", ""};
constexpr ChartTexts kPhaseTexts{"Phase", "f", "Hz", "phi", "\xB0"};

void DrawChart(ProgramState& state, Canvas& canvas, const std::vector<CurvePoint>& curve,
               const ChartTexts& texts, const RefRect& rect) {
  DrawBodeChart(canvas, state.view, state.network, rect, curve, texts);
}
}  // namespace

void RedrawView(ProgramState& state, Canvas& canvas) {
  ViewSession& view = state.view;
  int width = 0;
  int height = 0;
  GetDrawAreaSize(state.draw, width, height);
  static_cast<ScreenLayout&>(view) = MakeScreenLayout(width, height);

  // A window that is too small still consumes the pending file.
  if (view.pendingPath) RunAnalysis(state, canvas);

  if (width < kMinimumWidth || height < kMinimumHeight) {
    DrawTooSmallScreen(state, canvas);
  } else if (!view.loaded) {
    ShowNotice(canvas, view, kWelcomeNotice);
  } else if (state.network.displayMode == 1) {
    DrawScreenMode1(state, canvas);
  } else if (state.network.displayMode == 2) {
    DrawScreenMode2(state, canvas);
  } else {
    DrawScreenMode0(state, canvas);
  }
}

BodeCurves BuildCurves(const ProgramState& state) {
  BodeCurves curves;
  const SweepResults& results = state.results;
  // The arrays hold N + 3 points; the last is the special frequency and is not plotted.
  const std::size_t count = results.frequencies.size() >= 1 ? results.frequencies.size() - 1 : 0;
  curves.magnitudeCurve.resize(count);
  curves.phaseCurve.resize(count);
  for (std::size_t j = 0; j < count; ++j) {
    curves.magnitudeCurve[j] = {results.frequencies[j], results.magnitude[j]};
    curves.phaseCurve[j] = {results.frequencies[j], results.phaseDeg[j]};
  }
  return curves;
}

void DrawScreenMode0(ProgramState& state, Canvas& canvas) {
  const BodeCurves curves = BuildCurves(state);
  ClearBackground(canvas, state.view);
  DrawChart(state, canvas, curves.magnitudeCurve, kMagnitudeTexts,
            {10, 10, Wr / 2 - 5, Hr / 2 - 5});
  DrawChart(state, canvas, curves.phaseCurve, kPhaseTexts, {10, Hr / 2 + 5, Wr / 2 - 5, Hr - 10});
  DrawOscilloscope(canvas, state.view, state.network, state.results,
                   {Wr / 2 + 5, 10, Wr - 10, Hr / 2 - 5}, 1);
  DrawInfoPanelMode0(canvas, state.view, state.network, state.results, Wr / 2 + 5, Hr / 2 + 5,
                     Wr - 10, Hr - 10);
}

void DrawScreenMode1(ProgramState& state, Canvas& canvas) {
  const BodeCurves curves = BuildCurves(state);
  ClearBackground(canvas, state.view);
  DrawChart(state, canvas, curves.magnitudeCurve, kMagnitudeTexts, {10, 10, Wr - 257, Hr / 2 - 5});
  DrawChart(state, canvas, curves.phaseCurve, kPhaseTexts, {10, Hr / 2 + 5, Wr - 257, Hr - 10});
  DrawInfoPanelMode1(canvas, state.view, state.network, state.results, Wr - 247, 10, Wr - 10,
                     Hr - 10);
}

void DrawScreenMode2(ProgramState& state, Canvas& canvas) {
  ClearBackground(canvas, state.view);
  DrawOscilloscope(canvas, state.view, state.network, state.results,
                   {Wr - 745, 10, Wr - 10, Hr - 161}, 3);
  DrawInfoPanelMode2(canvas, state.view, state.network, state.results, Wr - 745, Hr - 151, Wr - 10,
                     Hr - 10);
}

void DrawTooSmallScreen(ProgramState& state, Canvas& canvas) {
  const int halfWidth = state.view.width / 2;
  const int halfHeight = state.view.height / 2;
  ClearBackground(canvas, state.view);
  DrawRaisedBox(canvas, halfWidth - 100, halfHeight - 40, halfWidth + 100, halfHeight + 40);
  DrawGradientBar(canvas, halfWidth - 98, halfHeight - 38, halfWidth + 98, halfHeight - 22, 0);
  const Font arial{"Arial", 14};
  DrawText(canvas, halfWidth - 82, halfHeight - 38, {arial, kWhite}, "Window size is too small");
  DrawText(canvas, halfWidth - 81, halfHeight, {arial, kBlack}, "Please enlarge window");
}
