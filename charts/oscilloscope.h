#pragma once

#include "analysis/sweep.h"
#include "charts/curves.h"
#include "netlist/network.h"

// Fills the points with equally spaced times from t0 to t1 and amplitude sin(omega t + phase).
void SampleSine(std::span<CurvePoint> points, double t0, double t1, double amplitude, double omega,
                double phase);

// Input (black) and output (red) voltage over `periods` periods of the special frequency.
void DrawOscilloscope(Canvas& canvas, const ScreenLayout& layout, const NetworkDescription& network,
                      const SweepResults& results, const RefRect& rect, int periods);
