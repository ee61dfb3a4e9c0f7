#pragma once

// A chart of the impedance view: |Zin| and |Zout| (or their phases) over frequency on one frame,
// told apart by the colour of their lines, with the legend "Zin" / "Zout" on the caption's row.

#include <span>

#include "charts/bode_chart.h"
#include "charts/curves.h"
#include "draw/panels.h"
#include "netlist/network.h"

inline constexpr ColorWord kZinColor = kBlack;
inline constexpr ColorWord kZoutColor = RgbWord(0, 0, 191);

// The two curves as DrawBodeChartCurves draws them, Zin first (a black line over dark red
// circles, as H's curve), Zout all in dark blue, then the legend at the chart's
// top right. Returns the frame's mapping.
ChartMapping DrawImpedanceChart(Canvas& canvas, const ScreenLayout& layout,
                                const NetworkDescription& network, const RefRect& rect,
                                std::span<const CurvePoint> zin, std::span<const CurvePoint> zout,
                                const ChartTexts& texts, ChartScales scales);
