#include "charts/oscilloscope.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "draw/panels.h"
#include "draw/primitives.h"

// compat: C15 samples from 0 to exactly T
void SampleSine(std::span<CurvePoint> points, double t0, double t1, double amplitude, double omega,
                double phase) {
  const int m = static_cast<int>(points.size());
  for (int i = 0; i < m; ++i) {
    // A single sample sits at t0; the spacing needs at least two.
    const double t = m > 1 ? SignedDistance(t0, t1) / (m - 1) * i + t0 : t0;
    points[i] = {t, amplitude * std::sin(t * omega + phase)};
  }
}

namespace {
struct VoltageRange {
  bool found = false;
  DataRange range;
};

// Widens the range by the finite voltages of one trace; an undefined output amplitude
// leaves its trace out of the range.
// compat: C12 non-finite voltages stay out
void AddFiniteVoltages(VoltageRange& voltage, const std::vector<CurvePoint>& trace) {
  DataRange& range = voltage.range;
  for (const CurvePoint& p : trace) {
    if (!std::isfinite(p.y)) continue;
    if (!voltage.found) {
      voltage.found = true;
      range = {p.y, p.y};
    }
    if (p.y < range.lo) range.lo = p.y;
    if (p.y > range.hi) range.hi = p.y;
  }
}

double ScopeOmega(const NetworkDescription& network) {
  return network.sourceFrequency * kScopeRadiansPerCycle;
}

double ScopeSourcePhase(const NetworkDescription& network) {
  return network.phaseAngle * kScopeRadiansPerDegree;
}

// One sample per reference unit between the plot's axes, 40 units in from either side.
// compat: C15 samples = plot width
std::size_t SampleCount(const RefRect& rect) {
  const int m = static_cast<int>((rect.right - 40) - (rect.left + 40));
  return m > 0 ? static_cast<std::size_t>(m) : 0;
}
}  // namespace

double OscilloscopeDuration(const NetworkDescription& network, int periods) {
  return (1.0 / network.sourceFrequency) * periods;
}

OscilloscopeTraces SampleOscilloscope(const NetworkDescription& network,
                                      const SweepResults& results, const RefRect& rect,
                                      int periods) {
  OscilloscopeTraces traces;
  traces.duration = OscilloscopeDuration(network, periods);
  traces.input.resize(SampleCount(rect));
  traces.output.resize(traces.input.size());
  const double omega = ScopeOmega(network);
  const double inputPhase = ScopeSourcePhase(network);
  // U2 = H U1: the output carries the source phase as well as the phase of H.
  // compat: C14 source phase mended
  const double outputPhase = results.outputPhaseRad + inputPhase;
  SampleSine(traces.input, 0, traces.duration, network.amplitude, omega, inputPhase);
  SampleSine(traces.output, 0, traces.duration, results.outputAmplitude, omega, outputPhase);

  VoltageRange voltage;
  AddFiniteVoltages(voltage, traces.input);
  AddFiniteVoltages(voltage, traces.output);
  traces.voltage = voltage.range;
  VoltageRange input;
  AddFiniteVoltages(input, traces.input);
  traces.inputVoltage = input.range;
  VoltageRange output;
  AddFiniteVoltages(output, traces.output);
  traces.outputVoltage = output.range;
  return traces;
}

OscilloscopeVoltages OscilloscopeVoltagesAt(const NetworkDescription& network,
                                            const SweepResults& results, double t) {
  const double omega = ScopeOmega(network);
  const double inputPhase = ScopeSourcePhase(network);
  return {network.amplitude * std::sin(t * omega + inputPhase),
          results.outputAmplitude * std::sin(t * omega + results.outputPhaseRad + inputPhase)};
}

namespace {
// u_in's own axis at the right end of the grid, in the divisions of the frame's grid: the
// axis line with its arrow, a tick at each grid line, labels beside the odd ones in the
// formats of the frame's y labels, and the caption centred over it, kept inside the chart.
// Returns the mapping the input trace is placed with: the frame's along the time axis, the
// input's own along this one.
// compat: C62 the input's own scale at the right end of the grid
ChartMapping DrawInputAxis(Canvas& canvas, const ScreenLayout& layout, const RefRect& rect,
                           const ChartMapping& frame, DataRange voltage) {
  const double sx = layout.scaleX;
  const double sy = layout.scaleY;
  auto X = [&](double u) { return static_cast<int>(u * sx); };
  auto Y = [&](double v) { return static_cast<int>(v * sy); };
  // The frame's plot: its axes meet at (L, B), its grid has ten divisions of dx and dy and
  // ends 30 units left of the time axis' arrow tip at R; the y arrow's tip is at T.
  const double L = rect.left + 40;
  const double T = rect.top + 40;
  const double R = rect.right - 20;
  const double B = rect.bottom - 40;
  const double dx = (R - L - 30) * 0.1;
  const double dy = (B - T - 20) * 0.1;
  const double axis = L + 10 * dx;

  const Pen black{kBlack};
  canvas.Line({X(axis), Y(T)}, {X(axis), Y(B)}, black);
  canvas.Line({X(axis), Y(T)}, {X(axis - 4), Y(T + 10)}, black);
  canvas.Line({X(axis), Y(T)}, {X(axis + 4), Y(T + 10)}, black);

  const AxisTicks ticks = ComputeAxisTicks(voltage.lo, voltage.hi);
  ChartMapping mapping = frame;
  mapping.originY = ticks.start;
  mapping.refPerUnitY =
      (dy * 10) / AbsValue(SignedDistance(ticks.start, ticks.start + ticks.step * 10));
  double start = ticks.start;
  double step = ticks.step;
  std::string prefix;
  ApplyUnitPrefix(start, step, ticks.exponent, prefix);

  const TextStyle caption{{"Arial", static_cast<int>(sy * 12)}, kBlack};
  const std::string text = "u_in in [" + prefix + "V]";
  const int width = TextWidth(canvas, caption.font, text.c_str());
  const int x = std::min(static_cast<int>(sx * axis) - width / 2, X(rect.right) - 2 - width);
  DrawText(canvas, x, Y(T - 15), caption, "%s", text.c_str());

  // The frame's rules: labels only where the window has room beside the axes, two decimals
  // for a whole-number start, else three.
  const TextStyle label{{"Times New Roman", static_cast<int>(sy * 11)}, kBlack};
  const bool labels = layout.width > 550 || layout.height < 450;
  const bool wholeStart = start == std::trunc(start);
  for (int i = 1; i <= 10; ++i) {
    const double yi = B - i * dy;
    canvas.Line({X(axis - 3), Y(yi)}, {X(axis + 3), Y(yi)}, black);
    if (i % 2 == 0 || !labels) continue;
    const int lx = static_cast<int>(sx * axis + sx * 5);
    const int ly = static_cast<int>(sy * (B - 5 - i * dy));
    if (wholeStart) {
      DrawText(canvas, lx, ly, label, "%.2lf", start + i * step);
    } else {
      DrawText(canvas, lx, ly, label, "%.3lf", start + i * step);
    }
  }
  return mapping;
}
}  // namespace

void DrawOscilloscope(Canvas& canvas, const ScreenLayout& layout, const NetworkDescription& network,
                      const SweepResults& results, const RefRect& rect, int periods,
                      InputScale inputScale) {
  const OscilloscopeTraces traces = SampleOscilloscope(network, results, rect, periods);
  if (inputScale == InputScale::Own) {
    const ChartMapping output =
        DrawChartFrame(canvas, layout, rect, {0, traces.duration}, traces.outputVoltage,
                       {"Oscilloscope", "t", "s", "u_out", "V"});
    const ChartMapping input = DrawInputAxis(canvas, layout, rect, output, traces.inputVoltage);
    DrawCurve(canvas, layout, traces.input, rect, input, CurveStyle::Line, kBlack);
    DrawCurve(canvas, layout, traces.output, rect, output, CurveStyle::Line, kDarkRed);
    return;
  }
  const ChartMapping mapping = DrawChartFrame(canvas, layout, rect, {0, traces.duration},
                                              traces.voltage, {"Oscilloscope", "t", "s", "U", "V"});
  DrawCurve(canvas, layout, traces.input, rect, mapping, CurveStyle::Line, kBlack);
  DrawCurve(canvas, layout, traces.output, rect, mapping, CurveStyle::Line, kDarkRed);
}
