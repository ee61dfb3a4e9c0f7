#pragma once

#include "charts/curves.h"
#include "netlist/network.h"

// Magnitude or phase over frequency: frame, circles, straight or spline line, and the dotted
// marker at the special frequency.
void DrawBodeChart(Canvas& canvas, const ScreenLayout& layout, const NetworkDescription& network,
                   const RefRect& rect, std::span<const CurvePoint> points,
                   const ChartTexts& texts);
