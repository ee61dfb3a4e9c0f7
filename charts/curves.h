#pragma once

#include <optional>
#include <span>

#include "charts/axes.h"
#include "draw/canvas.h"
#include "draw/layout.h"
#include "draw/panels.h"

struct CurvePoint {
  double x = 0.0;
  double y = 0.0;
};

inline constexpr int kMaxSplineKnots = 1601;

void CopyCurve(const CurvePoint* source, CurvePoint* destination, int n);

// Dark red circles with a white face at the points, or a line through them.
enum class CurveStyle { Circles, Line };

// Places the points into the chart drawn by DrawChartFrame with the same rectangle and
// mapping: the line in `lineColor` (circles have their own colours: `circleOutline`, dark red
// unless given, with a white face), and a dotted black marker at the data x `markerX` when one
// is given. The caller's points are not changed.
void DrawCurve(Canvas& canvas, const ScreenLayout& layout, std::span<const CurvePoint> points,
               const RefRect& rect, const ChartMapping& mapping, CurveStyle style,
               ColorWord lineColor, std::optional<double> markerX = std::nullopt,
               ColorWord circleOutline = kDarkRed);
void DrawPolyline(Canvas& canvas, std::span<const CurvePoint> pixelPoints, ColorWord color);
void DrawPointSymbols(Canvas& canvas, std::span<const CurvePoint> pixelPoints,
                      ColorWord outline = kDarkRed);
// The dotted source-frequency marker from above the plot to 30 units below the x axis; it
// stops above the first of `textBoxes` (the x axis' labels and caption) that it would cross.
void DrawMarkerLine(Canvas& canvas, const ScreenLayout& layout, double pyTop, double py0, double mx,
                    std::span<const PixelRect> textBoxes = {});

// Natural cubic spline through knots with strictly increasing x.
void SplineSecondDerivatives(const CurvePoint* knots, int n, double* z);
int FindInterval(double x, int n, const CurvePoint* knots);
double SplineValue(double x, const CurvePoint* knots, const double* z, int n);
void ResampleSpline(CurvePoint* destination, const CurvePoint* knots, int n, int m);

// Monotone cubic (Fritsch-Carlson) through knots with strictly increasing x: a cubic Hermite
// piece between each two knots whose slopes are limited so that the piece stays between the
// values of its two knots. It never overshoots, and is flat at every knot that is a local
// extremum. `tangents` receives n slopes (dy/dx at the knots).
void MonotoneTangents(const CurvePoint* knots, int n, double* tangents);
double MonotoneValue(double x, const CurvePoint* knots, const double* tangents, int n);
// `count` samples at equal steps of x from the first knot to the last, both included.
void ResampleMonotone(CurvePoint* destination, const CurvePoint* knots, int n, int count);
