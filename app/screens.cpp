#include "app/screens.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "analysis/bode_values.h"
#include "app/impedance_view.h"
#include "app/screen_arrangement.h"
#include "app/sensitivity_view.h"
#include "app/start_screen.h"
#include "app/stepped_drawing.h"
#include "app/tolerance_chart.h"
#include "charts/bode_chart.h"
#include "charts/impedance_chart.h"
#include "charts/info_panel.h"
#include "charts/measurement_marks.h"
#include "charts/oscilloscope.h"
#include "charts/pole_zero_chart.h"
#include "draw/panels.h"
#include "draw/primitives.h"
#include "errors/errors.h"

namespace {
// compat: C4 chart titles and axis captions
constexpr ChartTexts kMagnitudeTexts{"Magnitude", "f", "Hz", "|H(jw)|", ""};
constexpr ChartTexts kMagnitudeDbTexts{"Magnitude", "f", "Hz", "|H(jw)|", "dB"};
constexpr ChartTexts kPhaseTexts{"Phase", "f", "Hz", "phi", "\xB0"};

void DrawChart(Canvas& canvas, const ScreenLayout& layout, const NetworkDescription& network,
               const std::vector<CurvePoint>& curve, const ChartTexts& texts, const RefRect& rect,
               ChartScales scales = {}, const CurveBand* band = nullptr) {
  DrawBodeChart(canvas, layout, network, rect, curve, texts, scales, band);
}

// The magnitude chart as the settings ask: |H|, or 20 log10 |H| on a decibel axis; with the
// figures of the Bode plot, their marks.
void DrawMagnitudeChart(Canvas& canvas, const ScreenLayout& layout,
                        const NetworkDescription& network, std::vector<CurvePoint> curve,
                        const ViewSettings& settings, const RefRect& rect,
                        const std::optional<BodeMeasurements>& measured,
                        const CurveBand* band = nullptr) {
  const ChartScales scales = BodeChartScales(settings, true);
  const ChartMapping mapping =
      scales.decibelY
          ? DrawBodeChart(canvas, layout, network, rect, InDecibels(std::move(curve)),
                          kMagnitudeDbTexts, scales, band)
          : DrawBodeChart(canvas, layout, network, rect, curve, kMagnitudeTexts, scales, band);
  if (measured) DrawMeasurementMarks(canvas, layout, rect, mapping, scales, *measured);
}

// compat: C75 the impedance view's charts: ohm or dB ohm (20 log10 |Z| / 1 ohm), and degrees
constexpr ChartTexts kImpedanceTexts{"Impedance", "f", "Hz", "|Z|", "", true};
constexpr ChartTexts kImpedanceDbTexts{"Impedance", "f", "Hz", "|Z|", "dB", true};
constexpr ChartTexts kImpedancePhaseTexts{"Impedance phase", "f", "Hz", "phi", "\xB0"};

void DrawImpedanceCharts(Canvas& canvas, const ScreenLayout& layout,
                         const NetworkDescription& network, const ImpedanceCurves& curves,
                         const ViewSettings& settings, const ScreenChart& chart) {
  if (chart.kind == ChartKind::Phase) {
    DrawImpedanceChart(canvas, layout, network, chart.rect, curves.zin.phaseCurve,
                       curves.zout.phaseCurve, kImpedancePhaseTexts,
                       BodeChartScales(settings, false));
    return;
  }
  const ChartScales scales = BodeChartScales(settings, true);
  if (!scales.decibelY) {
    DrawImpedanceChart(canvas, layout, network, chart.rect, curves.zin.magnitudeCurve,
                       curves.zout.magnitudeCurve, kImpedanceTexts, scales);
    return;
  }
  DrawImpedanceChart(canvas, layout, network, chart.rect, InDecibels(curves.zin.magnitudeCurve),
                     InDecibels(curves.zout.magnitudeCurve), kImpedanceDbTexts, scales);
}

const char* PanelAxesText(const ViewSettings& settings) {
  return AxesText(settings.frequencyAxis, settings.magnitudeScale);
}

using InfoPanelDrawing = void (*)(Canvas&, const ScreenLayout&, const NetworkDescription&,
                                  const SweepResults&, int, int, int, int, const char*,
                                  const std::vector<PoleZeroRoot>*);

// Mode 1 has no oscilloscope, and its panel no dominant poles.
void InfoPanelMode1(Canvas& canvas, const ScreenLayout& layout, const NetworkDescription& network,
                    const SweepResults& results, int x1, int y1, int x2, int y2,
                    const char* axesText, const std::vector<PoleZeroRoot>*) {
  DrawInfoPanelMode1(canvas, layout, network, results, x1, y1, x2, y2, axesText);
}

// The roots the pole-zero chart shows of the model: none where its node matrix is singular at
// every s.
PoleZeroChartData PoleZeroDataOf(const AnalysisModel& model) {
  PoleZeroChartData data;
  try {
    data.roots = FindPolesAndZeros(model.network(), model.matrices(), model.results());
  } catch (const FatalErrorException&) {
    data.roots.reset();
  }
  return data;
}

// The screen of a display mode as ArrangeScreen places it: the charts in its order, then the
// mode's own information panel.
void DrawArrangedScreen(Canvas& canvas, const ScreenLayout& layout, const AnalysisModel& model,
                        const ViewSettings& settings, int displayMode,
                        InfoPanelDrawing drawInfoPanel, const ScreenOverlays& overlays = {}) {
  const ToleranceBand* tolerances = overlays.tolerances;
  const SteppedCurves* stepped = overlays.stepped;
  const NetworkDescription& network = model.network();
  const SweepResults& results = model.results();
  const ScreenArrangement screen = ArrangeScreen(displayMode, settings.polesZeros);
  // Only a screen with Bode charts reads the sweep's points.
  const bool bode =
      std::any_of(screen.charts.begin(), screen.charts.end(), [](const ScreenChart& c) {
        return c.kind == ChartKind::Magnitude || c.kind == ChartKind::Phase;
      });
  // compat: C86 the pole-zero chart and the dominant poles of the panel
  const bool polesZeros =
      std::any_of(screen.charts.begin(), screen.charts.end(),
                  [](const ScreenChart& chart) { return chart.kind == ChartKind::PoleZero; });
  const PoleZeroChartData poleZero = polesZeros ? PoleZeroDataOf(model) : PoleZeroChartData{};
  std::vector<PoleZeroRoot> dominant;
  if (poleZero.roots) dominant = DominantPoles(*poleZero.roots, 2);
  const bool impedanceView = bode && settings.impedances;
  const BodeCurves curves = bode && !impedanceView ? ChartCurves(results, settings) : BodeCurves{};
  const ImpedanceCurves impedances =
      impedanceView ? ShownImpedanceCurves(model, settings) : ImpedanceCurves{};
  // compat: W65 the figures of the Bode plot where the view asks for them and shows its charts;
  // they are H's figures, so the impedance view, whose charts show Zin and Zout, leaves them out
  std::optional<BodeMeasurements> measured;
  if (settings.measurements && bode && !impedanceView && !results.frequencies.empty()) {
    try {
      measured = MeasureBode(network, model.matrices(), results);
    } catch (const FatalErrorException&) {
      // A point the sweep analysed cannot fail alone; whatever fails leaves the figures out.
    }
  }
  // compat: C94 the band of the tolerances behind both Bode curves; H's, so not in the impedance
  // view
  const std::optional<ChartBands> bands =
      bode && tolerances && !impedanceView
          ? std::optional(MakeChartBands(*tolerances, results, settings))
          : std::nullopt;
  ClearBackground(canvas, layout);
  bool legendDrawn = false;
  for (const ScreenChart& chart : screen.charts) {
    if (impedanceView && (chart.kind == ChartKind::Magnitude || chart.kind == ChartKind::Phase)) {
      DrawImpedanceCharts(canvas, layout, network, impedances, settings, chart);
      continue;
    }
    // compat: C90 the stepped curves over the file's on each Bode chart, the legend on the first
    // (H's curves: the impedance view draws none), the figures' marks on its magnitude chart
    // compat: C80 the step takes the charts: no band of tolerances behind its curves
    if (stepped && (chart.kind == ChartKind::Magnitude || chart.kind == ChartKind::Phase)) {
      const bool magnitude = chart.kind == ChartKind::Magnitude;
      const ChartScales scales = BodeChartScales(settings, magnitude);
      const std::vector<OverlayCurve> overlays = SteppedChartCurves(*stepped, settings, chart.kind);
      const ChartMapping mapping = DrawOverlaidBodeChart(
          canvas, layout, network, chart.rect,
          magnitude && scales.decibelY ? InDecibels(curves.magnitudeCurve)
          : magnitude                  ? curves.magnitudeCurve
                                       : curves.phaseCurve,
          overlays,
          magnitude ? (scales.decibelY ? kMagnitudeDbTexts : kMagnitudeTexts) : kPhaseTexts,
          scales);
      if (magnitude && measured) {
        DrawMeasurementMarks(canvas, layout, chart.rect, mapping, scales, *measured);
      }
      if (!legendDrawn) {
        DrawChartLegend(canvas, layout, chart.rect, SteppedLegendTitle(*stepped),
                        SteppedLegend(*stepped));
        legendDrawn = true;
      }
      continue;
    }
    switch (chart.kind) {
      case ChartKind::Magnitude:
        DrawMagnitudeChart(canvas, layout, network, curves.magnitudeCurve, settings, chart.rect,
                           measured, bands ? &bands->magnitude : nullptr);
        break;
      case ChartKind::Phase:
        DrawChart(canvas, layout, network, curves.phaseCurve, kPhaseTexts, chart.rect,
                  BodeChartScales(settings, false), bands ? &bands->phase : nullptr);
        break;
      case ChartKind::Oscilloscope:
        DrawOscilloscope(canvas, layout, network, results, chart.rect, chart.periods,
                         settings.inputOwnScale ? InputScale::Own : InputScale::Shared);
        break;
      case ChartKind::PoleZero:
        DrawPoleZeroChart(canvas, layout, network, poleZero, chart.rect);
        break;
    }
  }
  const RefRect& panel = screen.infoPanel;
  drawInfoPanel(canvas, layout, network, results, static_cast<int>(panel.left),
                static_cast<int>(panel.top), static_cast<int>(panel.right),
                static_cast<int>(panel.bottom), PanelAxesText(settings),
                polesZeros ? &dominant : nullptr);
  if (impedanceView) {
    DrawImpedanceRows(canvas, layout, displayMode, static_cast<int>(panel.left),
                      static_cast<int>(panel.top), static_cast<int>(panel.right),
                      static_cast<int>(panel.bottom), impedances.zinAtSource,
                      impedances.zoutAtSource);
  }
  // compat: W80 the sensitivities' table takes the figures' place in the panel
  if (measured && !settings.sensitivities) {
    // Mode 0's panel has a free column right of its values, mode 1's free rows below them.
    const int left = static_cast<int>(panel.left);
    const int top = static_cast<int>(panel.top);
    const int right = static_cast<int>(panel.right);
    if (displayMode == 1) {
      DrawMeasurementLines(canvas, layout, *measured, left + 20, left + 88, top, right, 11);
    } else {
      DrawMeasurementLines(canvas, layout, *measured, left + 190, left + 245, top, right, 2);
    }
  }
  // compat: W78 the sensitivities at the source frequency shown, when the view asks for them
  if (settings.sensitivities) {
    const double f = network.sourceFrequency;
    DrawSensitivityTable(canvas, layout, displayMode, f, ShownSensitivities(model, f),
                         PanelRowsTakenBeside(settings, displayMode));
  }
}
}  // namespace

void DrawScreen(Canvas& canvas, const ViewSession& session, const AnalysisModel& model,
                const ViewSettings& settings) {
  DrawScreen(canvas, session, model, settings, ScreenOverlays{});
}

// compat: W5 modes other than 1, 2 draw 0
void DrawScreen(Canvas& canvas, const ViewSession& session, const AnalysisModel& model,
                const ViewSettings& settings, const ScreenOverlays& overlays) {
  if (session.layout.width < kMinimumWidth || session.layout.height < kMinimumHeight) {
    DrawTooSmallScreen(canvas, session.layout);
  } else if (!session.loaded) {
    ShowNotice(canvas, session.layout, kWelcomeNotice);
  } else if (settings.displayMode == 1) {
    DrawArrangedScreen(canvas, session.layout, model, settings, 1, InfoPanelMode1, overlays);
  } else if (settings.displayMode == 2) {
    DrawArrangedScreen(canvas, session.layout, model, settings, 2,
                       static_cast<InfoPanelDrawing>(DrawInfoPanelMode2), overlays);
  } else {
    DrawArrangedScreen(canvas, session.layout, model, settings, 0,
                       static_cast<InfoPanelDrawing>(DrawInfoPanelMode0), overlays);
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
                     const ViewSettings& settings) {
  DrawArrangedScreen(canvas, layout, model, settings, 0,
                     static_cast<InfoPanelDrawing>(DrawInfoPanelMode0));
}

void DrawScreenMode1(Canvas& canvas, const ScreenLayout& layout, const AnalysisModel& model,
                     const ViewSettings& settings) {
  DrawArrangedScreen(canvas, layout, model, settings, 1, InfoPanelMode1);
}

void DrawScreenMode2(Canvas& canvas, const ScreenLayout& layout, const AnalysisModel& model,
                     const ViewSettings& settings) {
  DrawArrangedScreen(canvas, layout, model, settings, 2,
                     static_cast<InfoPanelDrawing>(DrawInfoPanelMode2));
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
