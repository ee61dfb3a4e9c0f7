#include "app/redraw.h"

#include "app/analysis_run.h"
#include "app/start_screen.h"
#include "charts/bode_chart.h"
#include "charts/info_panel.h"
#include "charts/oscilloscope.h"
#include "draw/panels.h"

namespace {
constexpr int Wr = kReferenceWidth;
constexpr int Hr = kReferenceHeight;

constexpr ChartTexts kMagnitudeTexts{"Magnitude", "f", "Hz", "|H(jw)|", ""};
constexpr ChartTexts kPhaseTexts{"Phase", "f", "Hz", "phi", "\xB0"};

void DrawChart(ProgramState& state, const std::vector<CurvePoint>& curve, const ChartTexts& texts,
               const RefRect& rect) {
  DrawBodeChart(state.draw, state.view, state.network, rect, curve, texts);
}
}  // namespace

void RedrawView(ProgramState& state) {
  ViewSession& view = state.view;
  int width = 0;
  int height = 0;
  GetDrawAreaSize(state.draw, width, height);
  static_cast<ScreenLayout&>(view) = MakeScreenLayout(width, height);

  // A window that is too small still consumes the pending file.
  if (view.pendingPath) RunAnalysis(state);

  if (width < kMinimumWidth || height < kMinimumHeight) {
    DrawTooSmallScreen(state);
  } else if (!view.loaded) {
    ShowNotice(state.draw, view, kWelcomeNotice);
  } else if (state.network.displayMode == 1) {
    DrawScreenMode1(state);
  } else if (state.network.displayMode == 2) {
    DrawScreenMode2(state);
  } else {
    DrawScreenMode0(state);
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

void DrawScreenMode0(ProgramState& state) {
  const BodeCurves curves = BuildCurves(state);
  ClearBackground(state.draw, state.view);
  DrawChart(state, curves.magnitudeCurve, kMagnitudeTexts, {10, 10, Wr / 2 - 5, Hr / 2 - 5});
  DrawChart(state, curves.phaseCurve, kPhaseTexts, {10, Hr / 2 + 5, Wr / 2 - 5, Hr - 10});
  DrawOscilloscope(state.draw, state.view, state.network, state.results,
                   {Wr / 2 + 5, 10, Wr - 10, Hr / 2 - 5}, 1);
  DrawInfoPanelMode0(state.draw, state.view, state.network, state.results, Wr / 2 + 5,
                     Hr / 2 + 5, Wr - 10, Hr - 10);
}

void DrawScreenMode1(ProgramState& state) {
  const BodeCurves curves = BuildCurves(state);
  ClearBackground(state.draw, state.view);
  DrawChart(state, curves.magnitudeCurve, kMagnitudeTexts, {10, 10, Wr - 257, Hr / 2 - 5});
  DrawChart(state, curves.phaseCurve, kPhaseTexts, {10, Hr / 2 + 5, Wr - 257, Hr - 10});
  DrawInfoPanelMode1(state.draw, state.view, state.network, state.results, Wr - 247, 10, Wr - 10,
                     Hr - 10);
}

void DrawScreenMode2(ProgramState& state) {
  ClearBackground(state.draw, state.view);
  DrawOscilloscope(state.draw, state.view, state.network, state.results,
                   {Wr - 745, 10, Wr - 10, Hr - 161}, 3);
  DrawInfoPanelMode2(state.draw, state.view, state.network, state.results, Wr - 745, Hr - 151,
                     Wr - 10, Hr - 10);
}

void DrawTooSmallScreen(ProgramState& state) {
  DrawState& draw = state.draw;
  const int halfWidth = state.view.width / 2;
  const int halfHeight = state.view.height / 2;
  ClearBackground(draw, state.view);
  DrawRaisedBox(draw, halfWidth - 100, halfHeight - 40, halfWidth + 100, halfHeight + 40);
  DrawGradientBar(draw, halfWidth - 98, halfHeight - 38, halfWidth + 98, halfHeight - 22, 0);
  SetLineColor(draw, kWhite);
  SelectFont(draw, "Arial", 14);
  DrawText(draw, halfWidth - 82, halfHeight - 38, "Window size is too small");
  SetLineColor(draw, kBlack);
  DrawText(draw, halfWidth - 81, halfHeight, "Please enlarge window");
}
