#pragma once

#include <vector>

#include "analysis/sweep.h"
#include "charts/curves.h"
#include "netlist/network.h"

// The scope's own constants, not the engine's 2 pi and pi/180: the traces' angular frequency
// is f * kScopeRadiansPerCycle, the source phase in radians its degrees * kScopeRadiansPerDegree.
// compat: C13 6.282, 0.01745
inline constexpr double kScopeRadiansPerCycle = 6.282;
inline constexpr double kScopeRadiansPerDegree = 0.01745;

// Fills the points with equally spaced times from t0 to t1 and amplitude sin(omega t + phase).
void SampleSine(std::span<CurvePoint> points, double t0, double t1, double amplitude, double omega,
                double phase);

// The time an oscilloscope of `periods` periods of the source frequency spans, in seconds:
// (1 / f) * periods.
double OscilloscopeDuration(const NetworkDescription& network, int periods);

// What the oscilloscope in `rect` draws: the input and the output voltage, each sampled once per
// reference unit of the plot's width from t = 0 to exactly the duration, and the range of
// voltages its frame is drawn for.
struct OscilloscopeTraces {
  double duration = 0.0;  // seconds
  std::vector<CurvePoint> input;
  std::vector<CurvePoint> output;
  // The smaller of both traces' minima and the larger of their maxima, finite values only;
  // 0 ... 0 when there are none.
  DataRange voltage;
  // The same of each trace alone.
  DataRange inputVoltage;
  DataRange outputVoltage;
};
OscilloscopeTraces SampleOscilloscope(const NetworkDescription& network,
                                      const SweepResults& results, const RefRect& rect,
                                      int periods);

// Both voltages at time t, as the readout under the mouse gives them. The output's angle is
// summed as (omega t + phase of H) + source phase, which may differ in the last bit from the
// drawn trace's omega t + (phase of H + source phase).
struct OscilloscopeVoltages {
  double input = 0.0;
  double output = 0.0;
};
OscilloscopeVoltages OscilloscopeVoltagesAt(const NetworkDescription& network,
                                            const SweepResults& results, double t);

// Where the input trace is drawn: on the voltage axis both traces share, or on a scale of its
// own at the right end of the grid, so that a small input under a large output is not a flat
// line.
enum class InputScale { Shared, Own };

// Input (black) and output (red) voltage over `periods` periods of the source frequency. With
// the input on its own scale the frame's axis spans the output alone and is captioned
// "u_out in [..V]", and a second voltage axis "u_in in [..V]" stands at the right end of the
// grid, divided by the frame's grid lines and labelled as the frame labels its own.
void DrawOscilloscope(Canvas& canvas, const ScreenLayout& layout, const NetworkDescription& network,
                      const SweepResults& results, const RefRect& rect, int periods,
                      InputScale inputScale = InputScale::Shared);
