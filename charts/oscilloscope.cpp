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
}  // namespace

// compat: C15 samples = plot width
void DrawOscilloscope(Canvas& canvas, const ScreenLayout& layout, const NetworkDescription& network,
                      const SweepResults& results, const RefRect& rect, int periods) {
  const int m = static_cast<int>((rect.right - 40) - (rect.left + 40));
  const std::size_t count = m > 0 ? static_cast<std::size_t>(m) : 0;
  std::vector<CurvePoint> inputTrace(count);
  std::vector<CurvePoint> outputTrace(count);

  const double fs = network.specialFrequency;
  const double T = (1.0 / fs) * periods;
  // The scope's own constants, not the engine's 2 pi and pi/180.
  // compat: C13 6.282, 0.01745
  const double omega = fs * 6.282;
  const double inputPhase = network.phaseAngle * 0.01745;
  // U2 = H U1: the output carries the source phase as well as the phase of H.
  // compat: C14 source phase mended
  const double outputPhase = results.outputPhaseRad + inputPhase;
  SampleSine(inputTrace, 0, T, network.amplitude, omega, inputPhase);
  SampleSine(outputTrace, 0, T, results.outputAmplitude, omega, outputPhase);

  // The smaller of both traces' minima and the larger of their maxima, finite values only.
  VoltageRange voltage;
  AddFiniteVoltages(voltage, inputTrace);
  AddFiniteVoltages(voltage, outputTrace);

  const ChartMapping mapping = DrawChartFrame(canvas, layout, rect, {0, T}, voltage.range,
                                              {"Oscilloscope", "t", "s", "U", "V"});
  DrawCurve(canvas, layout, inputTrace, rect, mapping, CurveStyle::Line, kBlack);
  DrawCurve(canvas, layout, outputTrace, rect, mapping, CurveStyle::Line, kDarkRed);
}
