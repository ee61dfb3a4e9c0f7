#include "charts/oscilloscope.h"

#include <cmath>
#include <vector>

#include "draw/panels.h"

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
  return traces;
}

OscilloscopeVoltages OscilloscopeVoltagesAt(const NetworkDescription& network,
                                            const SweepResults& results, double t) {
  const double omega = ScopeOmega(network);
  const double inputPhase = ScopeSourcePhase(network);
  return {network.amplitude * std::sin(t * omega + inputPhase),
          results.outputAmplitude * std::sin(t * omega + results.outputPhaseRad + inputPhase)};
}

void DrawOscilloscope(Canvas& canvas, const ScreenLayout& layout, const NetworkDescription& network,
                      const SweepResults& results, const RefRect& rect, int periods) {
  const OscilloscopeTraces traces = SampleOscilloscope(network, results, rect, periods);
  const ChartMapping mapping = DrawChartFrame(canvas, layout, rect, {0, traces.duration},
                                              traces.voltage, {"Oscilloscope", "t", "s", "U", "V"});
  DrawCurve(canvas, layout, traces.input, rect, mapping, CurveStyle::Line, kBlack);
  DrawCurve(canvas, layout, traces.output, rect, mapping, CurveStyle::Line, kDarkRed);
}
