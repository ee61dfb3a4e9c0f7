#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "charts/axes.h"
#include "charts/curves.h"
#include "draw/canvas.h"
#include "draw/layout.h"
#include "netlist/network.h"

// A Bode chart with more curves drawn over the file's own (the stepped curves of one element):
// each a line in a colour of its own, with a legend that gives the value of each colour.

struct OverlayCurve {
  std::vector<CurvePoint> points;  // frequencies in hertz, as DrawBodeChart takes them
  ColorWord color = 0;
};

// The colour of curve `index` of `count`: ten colours that tell apart at a glance for up to
// ten curves, hues spread round the colour circle for more. None is black, the file's own.
ColorWord OverlayColor(std::size_t index, std::size_t count);

// The y range of the frame: every finite y value of the file's curve and of the overlays.
// The points' x must be along the axis already (log10 f on a logarithmic one).
DataRange OverlaidYRange(std::span<const CurvePoint> points,
                         std::span<const std::vector<CurvePoint>> overlays);

// DrawBodeChart with the overlays: the frame spans the file's frequencies and the y values
// of all curves; the overlays are drawn first, as lines (through the same spline or monotone
// cubic as the file's curve where interpolation is on), clipped to the plot frame; then the
// file's curve and its source-frequency marker exactly as DrawBodeChart draws them onto that
// frame. Without overlays it draws what DrawBodeChart draws.
ChartMapping DrawOverlaidBodeChart(Canvas& canvas, const ScreenLayout& layout,
                                   const NetworkDescription& network, const RefRect& rect,
                                   std::span<const CurvePoint> points,
                                   std::span<const OverlayCurve> overlays, const ChartTexts& texts,
                                   ChartScales scales = {});

struct LegendEntry {
  std::string text;  // Windows-1252 bytes
  ColorWord color = 0;
};
// The legend in the top right corner of a chart's plot frame: a title line, then a short
// line of each entry's colour before its text, in as many columns as the plot's height needs.
void DrawChartLegend(Canvas& canvas, const ScreenLayout& layout, const RefRect& rect,
                     const std::string& title, std::span<const LegendEntry> entries);

// A value as the legend gives it: four significant digits with a unit letter ("2.2k", "100n",
// "-50", "1.5e-04" below p and above G).
std::string LegendValue(double value);
