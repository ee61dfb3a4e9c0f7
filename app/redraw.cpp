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

// Bode chart texts: title, x name, x unit, y name, y unit.
struct ChartTexts {
  const char* title;
  const char* xName;
  const char* xUnit;
  const char* yName;
  const char* yUnit;
};
constexpr ChartTexts kMagnitudeTexts{"Magnitude", "f", "Hz", "|H(jw)|", ""};
constexpr ChartTexts kPhaseTexts{"Phase", "f", "Hz", "phi", "\xB0"};

void DrawChart(DrawState& draw, const ScreenLayout& layout, const NetworkDescription& network,
               const std::vector<CurvePoint>& curve, const ChartTexts& texts, double x1, double y1,
               double x2, double y2) {
  DrawBodeChart(draw, layout, network, x1, y1, x2, y2, curve.data(), static_cast<int>(curve.size()),
                texts.title, texts.xName, texts.xUnit, texts.yName, texts.yUnit);
}
}  // namespace

void RedrawView(DrawState& draw, ViewSession& session, AnalysisModel& model,
                ViewSettings& settings) {
  int width = 0;
  int height = 0;
  GetDrawAreaSize(draw, width, height);
  static_cast<ScreenLayout&>(session) = MakeScreenLayout(width, height);

  // A window that is too small still consumes the pending file.
  if (session.pendingPath) RunAnalysis(draw, session, model, settings);

  DrawScreen(draw, session, model, settings);
}

void DrawScreen(DrawState& draw, const ViewSession& session, const AnalysisModel& model,
                const ViewSettings& settings) {
  if (session.width < kMinimumWidth || session.height < kMinimumHeight) {
    DrawTooSmallScreen(draw, session);
  } else if (!session.loaded) {
    ShowNotice(draw, session, kWelcomeNotice);
  } else if (settings.displayMode == 1) {
    DrawScreenMode1(draw, session, model);
  } else if (settings.displayMode == 2) {
    DrawScreenMode2(draw, session, model);
  } else {
    DrawScreenMode0(draw, session, model);
  }
}

BodeCurves BuildCurves(const SweepResults& results) {
  BodeCurves curves;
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

void DrawScreenMode0(DrawState& draw, const ScreenLayout& layout, const AnalysisModel& model) {
  const NetworkDescription& network = model.network();
  const SweepResults& results = model.results();
  const BodeCurves curves = BuildCurves(results);
  ClearBackground(draw, layout);
  DrawChart(draw, layout, network, curves.magnitudeCurve, kMagnitudeTexts, 10, 10, Wr / 2 - 5,
            Hr / 2 - 5);
  DrawChart(draw, layout, network, curves.phaseCurve, kPhaseTexts, 10, Hr / 2 + 5, Wr / 2 - 5,
            Hr - 10);
  DrawOscilloscope(draw, layout, network, results, Wr / 2 + 5, 10, Wr - 10, Hr / 2 - 5, 1);
  DrawInfoPanelMode0(draw, layout, network, results, Wr / 2 + 5, Hr / 2 + 5, Wr - 10, Hr - 10);
}

void DrawScreenMode1(DrawState& draw, const ScreenLayout& layout, const AnalysisModel& model) {
  const NetworkDescription& network = model.network();
  const SweepResults& results = model.results();
  const BodeCurves curves = BuildCurves(results);
  ClearBackground(draw, layout);
  DrawChart(draw, layout, network, curves.magnitudeCurve, kMagnitudeTexts, 10, 10, Wr - 257,
            Hr / 2 - 5);
  DrawChart(draw, layout, network, curves.phaseCurve, kPhaseTexts, 10, Hr / 2 + 5, Wr - 257,
            Hr - 10);
  DrawInfoPanelMode1(draw, layout, network, results, Wr - 247, 10, Wr - 10, Hr - 10);
}

void DrawScreenMode2(DrawState& draw, const ScreenLayout& layout, const AnalysisModel& model) {
  const NetworkDescription& network = model.network();
  const SweepResults& results = model.results();
  ClearBackground(draw, layout);
  DrawOscilloscope(draw, layout, network, results, Wr - 745, 10, Wr - 10, Hr - 161, 3);
  DrawInfoPanelMode2(draw, layout, network, results, Wr - 745, Hr - 151, Wr - 10, Hr - 10);
}

void DrawTooSmallScreen(DrawState& draw, const ScreenLayout& layout) {
  const int halfWidth = layout.width / 2;
  const int halfHeight = layout.height / 2;
  ClearBackground(draw, layout);
  DrawRaisedBox(draw, halfWidth - 100, halfHeight - 40, halfWidth + 100, halfHeight + 40);
  DrawGradientBar(draw, halfWidth - 98, halfHeight - 38, halfWidth + 98, halfHeight - 22, 0);
  SetLineColor(draw, kWhite);
  SelectFont(draw, "Arial", 14);
  DrawText(draw, halfWidth - 82, halfHeight - 38, "Window size is too small");
  SetLineColor(draw, kBlack);
  DrawText(draw, halfWidth - 81, halfHeight, "Please enlarge window");
}
