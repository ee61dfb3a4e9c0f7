#pragma once

#include "charts/curve_band.h"
#include "charts/curves.h"
#include "netlist/network.h"

// Magnitude or phase over frequency: frame, circles, straight or spline line, and the dotted
// marker at the source frequency. The points carry frequencies in hertz; on a logarithmic
// axis (scales.logarithmicX) they are placed, and the spline runs, over log10 f. A decibel
// chart takes its y values in dB already. The engineer's chart (IsEngineersChart) draws the
// monotone cubic in place of the natural spline, through the last point, and clips circles
// and line to its plot frame; the marker is not clipped. Returns the frame's mapping, with which
// FrequencyToPixelX (charts/frequency_axis.h) finds a frequency's pixel. A band (tolerances)
// widens the value axis to hold it and is drawn behind the circles and the line.
ChartMapping DrawBodeChart(Canvas& canvas, const ScreenLayout& layout,
                           const NetworkDescription& network, const RefRect& rect,
                           std::span<const CurvePoint> points, const ChartTexts& texts,
                           ChartScales scales = {}, const CurveBand* band = nullptr);

// One curve of a chart of several: its points, the colour of its line and of its circles.
struct ChartCurve {
  std::span<const CurvePoint> points;
  ColorWord lineColor = kBlack;
  ColorWord circleOutline = kDarkRed;
};
// Several curves on one frame whose axes span them all, each drawn as DrawBodeChart draws its
// one (circles, then the line in the curve's colour), in order; the marker once, last. With
// one black curve it draws what DrawBodeChart draws.
ChartMapping DrawBodeChartCurves(Canvas& canvas, const ScreenLayout& layout,
                                 const NetworkDescription& network, const RefRect& rect,
                                 std::span<const ChartCurve> curves, const ChartTexts& texts,
                                 ChartScales scales = {}, const CurveBand* band = nullptr);

// What the engineer's chart clips its curves to: the plot frame from the y axis to the tip of
// the x arrow and from the tip of the y arrow to the x axis, widened by the 2 pixels of a
// circle's radius so that a point on an axis keeps its whole circle.
PixelRect BodePlotClip(const ScreenLayout& layout, const RefRect& rect);

// The line of one curve (points along the chart's axis) as the Bode charts draw it: through
// the spline where the file asks for interpolation and the points allow it (on the engineer's
// chart the monotone one, a sample a reference unit of width and the last knot; else the
// natural spline), from point to point otherwise; the source-frequency marker with it when
// given.
void DrawBodeCurveLine(Canvas& canvas, const ScreenLayout& layout,
                       const NetworkDescription& network, std::span<const CurvePoint> points,
                       const RefRect& rect, const ChartMapping& mapping, bool engineersChart,
                       ColorWord color, std::optional<double> marker = std::nullopt);

// The smallest and largest finite value of one coordinate, scanned in index order, as the
// chart scans its points.
DataRange FiniteRange(std::span<const CurvePoint> points, double CurvePoint::*coordinate);
// Whether the chart can draw the spline through these points: at least two finite knots with
// strictly increasing x, within the spline's fixed working storage.
bool SplineApplies(std::span<const CurvePoint> points);

// The value at x (along the axis: log10 f on a logarithmic one) of the curve DrawBodeChart
// draws through the points for these scales: the spline or the monotone cubic where
// interpolation is on, else the straight segment between the two points around x.
double BodeCurveValue(const NetworkDescription& network, std::span<const CurvePoint> points,
                      double x, ChartScales scales);
