#pragma once

// A band of curves behind a chart's curve: what tolerances do to it. The area between a lower
// and an upper edge is filled, and single runs may be drawn in it as thin lines.

#include <span>
#include <vector>

#include "charts/axes.h"
#include "charts/curves.h"
#include "draw/canvas.h"
#include "draw/layout.h"

// The edges at the curve's points and the runs' curves, x in hertz as the chart's curve, y in
// the chart's unit (dB on a decibel chart). A non-finite edge leaves its stretch unfilled.
struct CurveBand {
  std::vector<CurvePoint> lower;
  std::vector<CurvePoint> upper;
  std::vector<std::vector<CurvePoint>> lines;
};

inline constexpr ColorWord kBandFillColor = RgbWord(204, 222, 242);
inline constexpr ColorWord kBandLineColor = RgbWord(120, 160, 214);

// `range` widened to the finite y values of the band's edges and lines.
DataRange WithBand(DataRange range, const CurveBand& band);

// How the chart's curve runs between its points: straight, or through the natural spline
// (`smooth`) resampled at `samples` points, or the monotone cubic of the engineer's chart
// through samples + 1 points.
struct BandShape {
  bool smooth = false;
  bool engineers = false;
  int samples = 0;
};

// Draws the band into the chart whose frame gave `mapping`, points placed as DrawCurve places
// them (x already along the axis: log10 f on a logarithmic one): the area between the edges,
// one pixel column at a time, then the lines, each shaped as the chart's curve.
void DrawCurveBand(Canvas& canvas, const ScreenLayout& layout, const RefRect& rect,
                   const ChartMapping& mapping, const CurveBand& band, BandShape shape);
