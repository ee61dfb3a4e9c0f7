#pragma once

#include "charts/curves.h"
#include "netlist/network.h"

// Magnitude or phase over frequency: frame, circles, straight or spline line, and the dotted
// marker at the special frequency.
void DrawBodeChart(DrawState& state, const ScreenLayout& layout,
                   const NetworkDescription& network, double left, double top, double right,
                   double bottom, const CurvePoint* points, int n, const char* title,
                   const char* xName, const char* xUnit, const char* yName, const char* yUnit);
