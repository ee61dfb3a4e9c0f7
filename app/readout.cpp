#include "app/readout.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "analysis/libm.h"
#include "app/impedance_view.h"
#include "app/screens.h"
#include "charts/bode_chart.h"
#include "charts/chart_pointer.h"
#include "charts/curves.h"
#include "charts/frequency_axis.h"
#include "charts/oscilloscope.h"
#include "draw/panels.h"

namespace {
constexpr ChartTexts kFrameTexts{"", "f", "Hz", "", ""};

// The chart's curve as the chart draws it: x along the axis (log10 f on a logarithmic one), y
// in dB on a decibel magnitude chart.
std::vector<CurvePoint> DrawnCurve(std::vector<CurvePoint> curve, const ViewSettings& settings,
                                   bool magnitude) {
  for (CurvePoint& point : curve) point.x = FrequencyAxisValue(point.x, settings.frequencyAxis);
  if (magnitude && settings.magnitudeScale == MagnitudeScale::Decibel) {
    return InDecibels(std::move(curve));
  }
  return curve;
}

struct ChartHit {
  ScreenChart chart;
  ChartPointerMapping pointer;
  // The impedance view's curves the hit was found on, for the values read off them.
  std::optional<ImpedanceCurves> impedances;
};

// Between the chart's data and the screen's pixels, as the chart is drawn.
// The curves the charts of the settings draw: H's, or in the impedance view Zin's and Zout's.
struct ShownCurves {
  BodeCurves h;
  std::optional<ImpedanceCurves> impedances;
};
ShownCurves CurvesShown(const AnalysisModel& shown, const ViewSettings& settings) {
  // compat: C77 the impedance view's readout reads its curves
  if (settings.impedances) return {{}, ShownImpedanceCurves(shown, settings)};
  return {ChartCurves(shown.results(), settings), std::nullopt};
}

ChartPointerMapping ChartPointer(const ScreenLayout& layout, const AnalysisModel& shown,
                                 const ViewSettings& settings, const ShownCurves& shownCurves,
                                 const ScreenChart& chart) {
  const BodeCurves& curves = shownCurves.h;
  ChartMapping mapping;
  AxisKind axis = LinearAxis();
  if (chart.kind == ChartKind::Oscilloscope) {
    // The frame the scope is drawn in spans the voltages of its traces.
    const OscilloscopeTraces traces =
        SampleOscilloscope(shown.network(), shown.results(), chart.rect, chart.periods);
    mapping =
        ChartFrameMapping(layout, chart.rect, {0, traces.duration}, traces.voltage, kFrameTexts);
  } else {
    const bool magnitude = chart.kind == ChartKind::Magnitude;
    const std::vector<CurvePoint> curve =
        DrawnCurve(shownCurves.impedances ? BothCurves(*shownCurves.impedances, magnitude)
                   : magnitude            ? curves.magnitudeCurve
                                          : curves.phaseCurve,
                   settings, magnitude);
    mapping = ChartFrameMapping(layout, chart.rect, FiniteRange(curve, &CurvePoint::x),
                                FiniteRange(curve, &CurvePoint::y), kFrameTexts,
                                BodeChartScales(settings, magnitude));
    if (settings.frequencyAxis == FrequencyAxis::Logarithmic) axis = LogarithmicAxis();
  }
  return ChartPointerMapping(layout, chart.rect, mapping, axis);
}

bool ShowsCharts(const ScreenLayout& layout, const AnalysisModel& shown) {
  return layout.width >= kMinimumWidth && layout.height >= kMinimumHeight &&
         !shown.results().frequencies.empty();
}

std::optional<ChartHit> HitChart(const ScreenLayout& layout, const AnalysisModel& shown,
                                 const ViewSettings& settings, int px, int py) {
  if (!ShowsCharts(layout, shown)) return std::nullopt;
  const ShownCurves curves = CurvesShown(shown, settings);
  // compat: C86 no readout over the pole-zero chart
  for (const ScreenChart& chart : ScreenCharts(settings.displayMode, settings.polesZeros)) {
    if (chart.kind == ChartKind::PoleZero) continue;
    const ChartPointerMapping pointer = ChartPointer(layout, shown, settings, curves, chart);
    if (pointer.InPlot(px, py)) return ChartHit{chart, pointer, curves.impedances};
  }
  return std::nullopt;
}

// The impedance view's values at frequency x, read off its curves as BodeValuesAt reads H's.
// `known`: the curves when the caller has them already.
std::optional<Readout> ImpedanceValuesAt(const AnalysisModel& shown, const ViewSettings& settings,
                                         double x, Readout readout,
                                         const std::optional<ImpedanceCurves>& known) {
  const NetworkDescription& network = shown.network();
  const ImpedanceCurves curves = known ? *known : ShownImpedanceCurves(shown, settings);
  const double along = FrequencyAxisValue(x, settings.frequencyAxis);
  const DataRange span =
      FiniteRange(DrawnCurve(curves.zin.magnitudeCurve, settings, false), &CurvePoint::x);
  if (!(along >= span.lo && along <= span.hi)) return std::nullopt;
  readout.x = x;
  readout.decibel = settings.magnitudeScale == MagnitudeScale::Decibel;
  const auto value = [&](const std::vector<CurvePoint>& curve, bool magnitude) {
    return BodeCurveValue(network, DrawnCurve(curve, settings, magnitude), along,
                          BodeChartScales(settings, magnitude));
  };
  Readout::Impedances values;
  values.zinMagnitude = value(curves.zin.magnitudeCurve, true);
  values.zoutMagnitude = value(curves.zout.magnitudeCurve, true);
  values.zinPhaseDeg = value(curves.zin.phaseCurve, false);
  values.zoutPhaseDeg = value(curves.zout.phaseCurve, false);
  readout.impedances = values;
  return readout;
}

// The Bode values at frequency x as the charts draw them: along the axis, the magnitude in dB
// where it is so; nothing outside the sweep's range.
std::optional<Readout> BodeValuesAt(const AnalysisModel& shown, const ViewSettings& settings,
                                    double x, Readout readout,
                                    const std::optional<ImpedanceCurves>& impedances = {}) {
  if (settings.impedances) return ImpedanceValuesAt(shown, settings, x, readout, impedances);
  const NetworkDescription& network = shown.network();
  const BodeCurves curves = ChartCurves(shown.results(), settings);
  const std::vector<CurvePoint> magnitude = DrawnCurve(curves.magnitudeCurve, settings, true);
  const std::vector<CurvePoint> phase = DrawnCurve(curves.phaseCurve, settings, false);
  const double along = FrequencyAxisValue(x, settings.frequencyAxis);
  const DataRange span = FiniteRange(magnitude, &CurvePoint::x);
  if (!(along >= span.lo && along <= span.hi)) return std::nullopt;
  readout.x = x;
  if (settings.magnitudeScale == MagnitudeScale::Decibel) {
    readout.decibel = true;
    readout.magnitudeDb =
        BodeCurveValue(network, magnitude, along, BodeChartScales(settings, true));
    readout.magnitude = Pow(10.0, readout.magnitudeDb / 20.0);
  } else {
    readout.magnitude = BodeCurveValue(network, magnitude, along, BodeChartScales(settings, true));
  }
  readout.phaseDeg = BodeCurveValue(network, phase, along, BodeChartScales(settings, false));
  return readout;
}

// The Bode readout's values: five significant digits, trailing zeros kept ("300.00 Hz",
// "phi = -45.000 \xB0"), so that each value shows as many digits as the others.
// compat: C60 five significant digits
constexpr const char* kBodeDigits = "%#.5g";
// The oscilloscope's time and voltages.
constexpr const char* kScopeDigits = "%.4g";

void AppendPrefixed(std::string& text, double value, const char* unit, const char* digits) {
  struct Prefix {
    double factor;
    const char* name;
  };
  static const Prefix prefixes[] = {{1e9, "G"},  {1e6, "M"},  {1e3, "k"},  {1, ""},
                                    {1e-3, "m"}, {1e-6, "u"}, {1e-9, "n"}, {1e-12, "p"}};
  const double size = std::fabs(value);
  const Prefix* chosen = &prefixes[3];
  if (std::isfinite(size) && size > 0) {
    for (const Prefix& prefix : prefixes) {
      chosen = &prefix;
      if (size >= prefix.factor) break;
    }
  }
  char number[64];
  std::snprintf(number, sizeof number, digits, value / chosen->factor);
  text += number;
  text += ' ';
  text += chosen->name;
  text += unit;
}

std::string Prefixed(const char* name, double value, const char* unit,
                     const char* digits = kScopeDigits) {
  std::string text = name;
  text += " = ";
  AppendPrefixed(text, value, unit, digits);
  return text;
}

// "|H| = 0.70711", "|H| = -3.0103 dB", "phi = -45.000 \xB0".
std::string Plain(const char* name, double value, const char* unit) {
  char number[64];
  std::snprintf(number, sizeof number, kBodeDigits, value);
  std::string text = name;
  text += " = ";
  text += number;
  if (*unit != '\0') {
    text += ' ';
    text += unit;
  }
  return text;
}
}  // namespace

// compat: C26 the values read off the curve as drawn
std::optional<Readout> ReadoutAt(const ScreenLayout& layout, const AnalysisModel& shown,
                                 const ViewSettings& settings, int px, int py) {
  const std::optional<ChartHit> hit = HitChart(layout, shown, settings, px, py);
  if (!hit) return std::nullopt;
  Readout readout;
  readout.kind = hit->chart.kind;
  readout.cursorX = px;
  readout.plotTop = hit->pointer.PlotTop();
  readout.plotBottom = hit->pointer.PlotBottom();
  const double x = hit->pointer.DataX(px);
  readout.x = x;
  const NetworkDescription& network = shown.network();
  if (hit->chart.kind == ChartKind::Oscilloscope) {
    if (x < 0 || x > OscilloscopeDuration(network, hit->chart.periods)) return std::nullopt;
    const OscilloscopeVoltages voltages = OscilloscopeVoltagesAt(network, shown.results(), x);
    readout.inputVoltage = voltages.input;
    readout.outputVoltage = voltages.output;
    return readout;
  }
  return BodeValuesAt(shown, settings, x, readout, hit->impedances);
}

// compat: C61 the reference cursor's values, read off the curves as the readout's are
std::optional<Readout> ReadoutAtFrequency(const AnalysisModel& shown, const ViewSettings& settings,
                                          double f) {
  if (shown.results().frequencies.empty() || !std::isfinite(f)) return std::nullopt;
  return BodeValuesAt(shown, settings, f, Readout{});
}

double ReadoutDecibels(const Readout& readout) {
  return readout.decibel ? readout.magnitudeDb : 20.0 * Log10(readout.magnitude);
}

ReadoutDelta DeltaFrom(const Readout& readout, const Readout& reference) {
  return {readout.x - reference.x, ReadoutDecibels(readout) - ReadoutDecibels(reference),
          readout.phaseDeg - reference.phaseDeg};
}

std::vector<ChartColumn> FrequencyColumns(const ScreenLayout& layout, const AnalysisModel& shown,
                                          const ViewSettings& settings, double f) {
  std::vector<ChartColumn> columns;
  if (!ShowsCharts(layout, shown) || !ReadoutAtFrequency(shown, settings, f)) return columns;
  const ShownCurves curves = CurvesShown(shown, settings);
  for (const ScreenChart& chart : ScreenCharts(settings.displayMode)) {
    if (chart.kind == ChartKind::Oscilloscope) continue;
    const ChartPointerMapping pointer = ChartPointer(layout, shown, settings, curves, chart);
    // Rounded, so that a reference put at the cursor's column stands on that column.
    const double x = std::round(pointer.PixelX(f));
    if (!(x >= pointer.PlotLeft() && x <= pointer.PlotRight())) continue;
    columns.push_back({static_cast<int>(x), pointer.PlotTop(), pointer.PlotBottom()});
  }
  return columns;
}

std::optional<double> FrequencyAt(const ScreenLayout& layout, const AnalysisModel& shown,
                                  const ViewSettings& settings, int px, int py) {
  const std::optional<ChartHit> hit = HitChart(layout, shown, settings, px, py);
  if (!hit || hit->chart.kind == ChartKind::Oscilloscope) return std::nullopt;
  const BodeCurves curves = ChartCurves(shown.results(), settings);
  const DataRange span = FiniteRange(curves.magnitudeCurve, &CurvePoint::x);
  const double f = hit->pointer.DataX(px);
  return std::isfinite(f) ? std::clamp(f, span.lo, span.hi) : span.lo;
}

std::vector<std::string> ReadoutLines(const Readout& readout) {
  if (readout.kind == ChartKind::Oscilloscope) {
    return {Prefixed("t", readout.x, "s"), Prefixed("u_in", readout.inputVoltage, "V"),
            Prefixed("u_out", readout.outputVoltage, "V")};
  }
  if (readout.impedances) {
    // compat: C77 |Zin|, |Zout| and their phases; the ohm sign written "Ohm"
    const Readout::Impedances& z = *readout.impedances;
    const auto magnitude = [&](const char* name, double value) {
      return readout.decibel ? Plain(name, value, "dBOhm")
                             : Prefixed(name, value, "Ohm", kBodeDigits);
    };
    return {Prefixed("f", readout.x, "Hz", kBodeDigits), magnitude("|Zin|", z.zinMagnitude),
            magnitude("|Zout|", z.zoutMagnitude), Plain("phi Zin", z.zinPhaseDeg, "\xB0"),
            Plain("phi Zout", z.zoutPhaseDeg, "\xB0")};
  }
  std::vector<std::string> lines;
  // compat: C92 the stepped curve read is named first
  if (!readout.curve.empty()) lines.push_back(readout.curve);
  lines.push_back(Prefixed("f", readout.x, "Hz", kBodeDigits));
  lines.push_back(Plain("|H|", readout.magnitude, ""));
  if (readout.decibel) lines.push_back(Plain("|H|", readout.magnitudeDb, "dB"));
  lines.push_back(Plain("phi", readout.phaseDeg, "\xB0"));
  if (readout.delta) {
    // compat: C61 the differences from the reference cursor
    lines.push_back(Prefixed("delta f", readout.delta->frequency, "Hz", kBodeDigits));
    lines.push_back(Plain("delta |H|", readout.delta->magnitudeDb, "dB"));
    lines.push_back(Plain("delta phi", readout.delta->phaseDeg, "\xB0"));
  }
  return lines;
}

std::string ReadoutStatusText(const Readout& readout) {
  std::string text;
  for (const std::string& line : ReadoutLines(readout)) {
    if (!text.empty()) text += "    ";
    text += line;
  }
  return text;
}

// compat: C26 cursor line and label over the finished screen
void DrawReadoutOverlay(Canvas& canvas, const ScreenLayout& layout, const Readout& readout) {
  constexpr ColorWord kCursorBlue = RgbWord(0, 0, 200);
  canvas.Line({readout.cursorX, readout.plotTop}, {readout.cursorX, readout.plotBottom + 1},
              {kCursorBlue});
  const Font font{"Arial", 13, kRegularWeight};
  const std::vector<std::string> lines = ReadoutLines(readout);
  int width = 0;
  for (const std::string& line : lines)
    width = std::max(width, canvas.MeasureText(line, font).width);
  const int lineHeight = 15;
  const int boxWidth = width + 10;
  const int boxHeight = static_cast<int>(lines.size()) * lineHeight + 6;
  // Right of the cursor, or left of it where the label would leave the window.
  int left = readout.cursorX + 8;
  if (left + boxWidth > layout.width) left = readout.cursorX - 8 - boxWidth;
  const int top = readout.plotTop + 4;
  canvas.Rectangle({left, top, left + boxWidth, top + boxHeight}, {kCursorBlue},
                   RgbWord(255, 255, 225));
  int y = top + 3;
  for (const std::string& line : lines) {
    canvas.Text({left + 5, y}, line, font, kBlack);
    y += lineHeight;
  }
}

// compat: C61 the reference cursor: dotted green, apart from the blue cursor and the black marker
void DrawReferenceLines(Canvas& canvas, const std::vector<ChartColumn>& columns) {
  const Pen pen{RgbWord(0, 150, 0), kPenDotted};
  for (const ChartColumn& column : columns) {
    canvas.Line({column.x, column.top}, {column.x, column.bottom + 1}, pen);
  }
}

void DrawZoomSelection(Canvas& canvas, int x1, int x2, int top, int bottom) {
  const int left = std::min(x1, x2);
  const int right = std::max(x1, x2);
  const Pen pen{RgbWord(0, 0, 200), kPenDotted};
  canvas.Line({left, top}, {left, bottom}, pen);
  canvas.Line({right, top}, {right, bottom}, pen);
  canvas.Line({left, top}, {right, top}, pen);
  canvas.Line({left, bottom}, {right, bottom}, pen);
}
