#pragma once

#include "analysis/sweep.h"
#include "charts/curves.h"
#include "netlist/network.h"

void SampleSine(CurvePoint* points, int m, double t0, double t1, double amplitude, double omega,
                double phase);

// Input (black) and output (red) voltage over `periods` periods of the special frequency.
void DrawOscilloscope(DrawState& state, const ScreenLayout& layout,
                      const NetworkDescription& network, const SweepResults& results,
                      double left, double top, double right, double bottom, int periods);
