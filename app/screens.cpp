#include "app/screens.h"

#include <algorithm>
#include <utility>

#include "analysis/bode_values.h"
#include "app/screen_arrangement.h"
#include "app/start_screen.h"
#include "app/stepped_drawing.h"
#include "charts/bode_chart.h"
#include "charts/info_panel.h"
#include "charts/oscilloscope.h"
#include "draw/panels.h"
#include "draw/primitives.h"

namespace {
// compat: C4 chart titles and axis captions
constexpr ChartTexts kMagnitudeTexts{"Magnitude", "f", "Hz", "|H(jw)|", ""};
constexpr ChartTexts kMagnitudeDbTexts{"Magnitude", "f", "Hz", "|H(jw)|", "dB"};
constexpr ChartTexts kPhaseTexts{"Phase", "f", "Hz", "phi", "\xB0"};

void DrawChart(Canvas& canvas, const ScreenLayout& layout, const NetworkDescription& network,
               const std::vector<CurvePoint>& curve, const ChartTexts& texts, const RefRect& rect,
               ChartScales scales = {}) {
  DrawBodeChart(canvas, layout, network, rect, curve, texts, scales);
}

// The magnitude chart as the settings ask: |H|, or 20 log10 |H| on a decibel axis.
void DrawMagnitudeChart(Canvas& canvas, const ScreenLayout& layout,
                        const NetworkDescription& network, std::vector<CurvePoint> curve,
                        const ViewSettings& settings, const RefRect& rect) {
  const ChartScales scales = BodeChartScales(settings, true);
  if (!scales.decibelY) {
    DrawChart(canvas, layout, network, curve, kMagnitudeTexts, rect, scales);
    return;
  }
  DrawChart(canvas, layout, network, InDecibels(std::move(curve)), kMagnitudeDbTexts, rect, scales);
}

const char* PanelAxesText(const ViewSettings& settings) {
  return AxesText(settings.frequencyAxis, settings.magnitudeScale);
}

using InfoPanelDrawing = void (*)(Canvas&, const ScreenLayout&, const NetworkDescription&,
                                  const SweepResults&, int, int, int, int, const char*);

// The screen of a display mode as ArrangeScreen places it: the charts in its order, then the
// mode's own information panel.
void DrawArrangedScreen(Canvas& canvas, const ScreenLayout& layout, const AnalysisModel& model,
                        const ViewSettings& settings, int displayMode,
                        InfoPanelDrawing drawInfoPanel, const SteppedCurves* stepped = nullptr) {
  const NetworkDescription& network = model.network();
  const SweepResults& results = model.results();
  const ScreenArrangement screen = ArrangeScreen(displayMode);
  // Only a screen with Bode charts reads the sweep's points.
  const bool bode =
      std::any_of(screen.charts.begin(), screen.charts.end(),
                  [](const ScreenChart& chart) { return chart.kind != ChartKind::Oscilloscope; });
  const BodeCurves curves = bode ? ChartCurves(results, settings) : BodeCurves{};
  ClearBackground(canvas, layout);
  bool legendDrawn = false;
  for (const ScreenChart& chart : screen.charts) {
    // compat: C90 the stepped curves over the file's on each Bode chart, the legend on the first
    if (stepped && chart.kind != ChartKind::Oscilloscope) {
      const bool magnitude = chart.kind == ChartKind::Magnitude;
      const ChartScales scales = BodeChartScales(settings, magnitude);
      const std::vector<OverlayCurve> overlays = SteppedChartCurves(*stepped, settings, chart.kind);
      DrawOverlaidBodeChart(
          canvas, layout, network, chart.rect,
          magnitude && scales.decibelY ? InDecibels(curves.magnitudeCurve)
          : magnitude                  ? curves.magnitudeCurve
                                       : curves.phaseCurve,
          overlays,
          magnitude ? (scales.decibelY ? kMagnitudeDbTexts : kMagnitudeTexts) : kPhaseTexts,
          scales);
      if (!legendDrawn) {
        DrawChartLegend(canvas, layout, chart.rect, SteppedLegendTitle(*stepped),
                        SteppedLegend(*stepped));
        legendDrawn = true;
      }
      continue;
    }
    switch (chart.kind) {
      case ChartKind::Magnitude:
        DrawMagnitudeChart(canvas, layout, network, curves.magnitudeCurve, settings, chart.rect);
        break;
      case ChartKind::Phase:
        DrawChart(canvas, layout, network, curves.phaseCurve, kPhaseTexts, chart.rect,
                  BodeChartScales(settings, false));
        break;
      case ChartKind::Oscilloscope:
        DrawOscilloscope(canvas, layout, network, results, chart.rect, chart.periods,
                         settings.inputOwnScale ? InputScale::Own : InputScale::Shared);
        break;
    }
  }
  const RefRect& panel = screen.infoPanel;
  drawInfoPanel(canvas, layout, network, results, static_cast<int>(panel.left),
                static_cast<int>(panel.top), static_cast<int>(panel.right),
                static_cast<int>(panel.bottom), PanelAxesText(settings));
}
}  // namespace

// compat: W5 modes other than 1, 2 draw 0
void DrawScreen(Canvas& canvas, const ViewSession& session, const AnalysisModel& model,
                const ViewSettings& settings) {
  DrawScreen(canvas, session, model, settings, nullptr);
}

void DrawScreen(Canvas& canvas, const ViewSession& session, const AnalysisModel& model,
                const ViewSettings& settings, const SteppedCurves* stepped) {
  if (session.layout.width < kMinimumWidth || session.layout.height < kMinimumHeight) {
    DrawTooSmallScreen(canvas, session.layout);
  } else if (!session.loaded) {
    ShowNotice(canvas, session.layout, kWelcomeNotice);
  } else if (settings.displayMode == 1) {
    DrawScreenMode1(canvas, session.layout, model, settings, stepped);
  } else if (settings.displayMode == 2) {
    DrawScreenMode2(canvas, session.layout, model, settings, stepped);
  } else {
    DrawScreenMode0(canvas, session.layout, model, settings, stepped);
  }
}

// compat: C11 source point not plotted
ChartScales BodeChartScales(const ViewSettings& settings, bool magnitude) {
  ChartScales scales;
  scales.logarithmicX = settings.frequencyAxis == FrequencyAxis::Logarithmic;
  scales.decibelY = magnitude && settings.magnitudeScale == MagnitudeScale::Decibel;
  // compat: C42 the phase beside a dB magnitude is the engineer's too
  scales.engineersChart = settings.frequencyAxis == FrequencyAxis::Logarithmic ||
                          settings.magnitudeScale == MagnitudeScale::Decibel;
  return scales;
}

std::vector<CurvePoint> InDecibels(std::vector<CurvePoint> curve) {
  std::vector<double> magnitude(curve.size());
  for (std::size_t j = 0; j < curve.size(); ++j) magnitude[j] = curve[j].y;
  const std::vector<double> db = MagnitudeDb(magnitude);
  for (std::size_t j = 0; j < curve.size(); ++j) curve[j].y = db[j];
  return curve;
}

BodeCurves BuildCurves(const SweepResults& results) {
  BodeCurves curves;
  // The arrays hold N + 3 points; the last is the source frequency and is not plotted.
  const std::size_t count = results.frequencies.size() >= 1 ? results.frequencies.size() - 1 : 0;
  curves.magnitudeCurve.resize(count);
  curves.phaseCurve.resize(count);
  for (std::size_t j = 0; j < count; ++j) {
    curves.magnitudeCurve[j] = {results.frequencies[j], results.magnitude[j]};
    curves.phaseCurve[j] = {results.frequencies[j], results.phaseDeg[j]};
  }
  return curves;
}

// compat: C42 the unwrapped phase on the engineer's chart
BodeCurves ChartCurves(const SweepResults& results, const ViewSettings& settings) {
  BodeCurves curves = BuildCurves(results);
  if (!BodeChartScales(settings, false).engineersChart) return curves;
  const std::vector<double> unwrapped =
      UnwrapPhase(results.frequencies, results.phaseDeg, settings.frequencyAxis);
  for (std::size_t j = 0; j < curves.phaseCurve.size() && j < unwrapped.size(); ++j) {
    curves.phaseCurve[j].y = unwrapped[j];
  }
  return curves;
}

void DrawScreenMode0(Canvas& canvas, const ScreenLayout& layout, const AnalysisModel& model,
                     const ViewSettings& settings, const SteppedCurves* stepped) {
  DrawArrangedScreen(canvas, layout, model, settings, 0, DrawInfoPanelMode0, stepped);
}

void DrawScreenMode1(Canvas& canvas, const ScreenLayout& layout, const AnalysisModel& model,
                     const ViewSettings& settings, const SteppedCurves* stepped) {
  DrawArrangedScreen(canvas, layout, model, settings, 1, DrawInfoPanelMode1, stepped);
}

void DrawScreenMode2(Canvas& canvas, const ScreenLayout& layout, const AnalysisModel& model,
                     const ViewSettings& settings, const SteppedCurves* stepped) {
  DrawArrangedScreen(canvas, layout, model, settings, 2, DrawInfoPanelMode2, stepped);
}

void DrawScreenMode0(Canvas& canvas, const ScreenLayout& layout, const AnalysisModel& model) {
  DrawScreenMode0(canvas, layout, model, ViewSettings{});
}

void DrawScreenMode1(Canvas& canvas, const ScreenLayout& layout, const AnalysisModel& model) {
  DrawScreenMode1(canvas, layout, model, ViewSettings{});
}

void DrawScreenMode2(Canvas& canvas, const ScreenLayout& layout, const AnalysisModel& model) {
  DrawScreenMode2(canvas, layout, model, ViewSettings{});
}

// compat: W6, W7 integer halving; screen texts
void DrawTooSmallScreen(Canvas& canvas, const ScreenLayout& layout) {
  const int halfWidth = layout.width / 2;
  const int halfHeight = layout.height / 2;
  ClearBackground(canvas, layout);
  DrawRaisedBox(canvas, halfWidth - 100, halfHeight - 40, halfWidth + 100, halfHeight + 40);
  DrawGradientBar(canvas, halfWidth - 98, halfHeight - 38, halfWidth + 98, halfHeight - 22, 0);
  const Font arial{"Arial", 14};
  DrawText(canvas, halfWidth - 82, halfHeight - 38, {arial, kWhite}, "Window size is too small");
  DrawText(canvas, halfWidth - 81, halfHeight, {arial, kBlack}, "Please enlarge window");
}
