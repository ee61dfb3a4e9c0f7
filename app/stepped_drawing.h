#pragma once

#include <vector>

#include "app/screen_arrangement.h"
#include "app/stepped_curves.h"
#include "app/view_settings.h"
#include "charts/axes.h"
#include "charts/overlay_chart.h"
#include "draw/canvas.h"
#include "draw/layout.h"
#include "netlist/network.h"

// The stepped curves on the screens: each Bode chart draws them over the file's curve, the
// first Bode chart of the screen with the legend (the value of each colour). The information
// panel and the oscilloscope keep showing the file's own model.

// The stepped curves of one chart (kind Magnitude or Phase) as the chart draws the file's:
// the Bode values of each curve's model for the settings, in dB on a decibel magnitude chart;
// a curve whose sweep stopped has no points. Each carries OverlayColor of its place.
std::vector<OverlayCurve> SteppedChartCurves(const SteppedCurves& stepped,
                                             const ViewSettings& settings, ChartKind kind);

// The legend's entries: the value of each curve in its colour ("2.2k"), "inf: error 20" for a
// curve whose sweep stopped; its title names the parameter and the file's value
// ("R3 (file: 1k)").
std::vector<LegendEntry> SteppedLegend(const SteppedCurves& stepped);
std::string SteppedLegendTitle(const SteppedCurves& stepped);
