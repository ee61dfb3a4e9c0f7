#include "charts/bode_chart.h"

#include <cmath>
#include <vector>

#include "charts/frequency_axis.h"
#include "draw/panels.h"

// Non-finite values stay out; with none left the range is 0 ... 0, which the frame widens to
// -0.9 ... 1.1.
// compat: C12 non-finite values stay out
DataRange FiniteRange(std::span<const CurvePoint> points, double CurvePoint::*coordinate) {
  DataRange range;
  bool found = false;
  for (const CurvePoint& point : points) {
    const double v = point.*coordinate;
    if (!std::isfinite(v)) continue;
    if (!found) {
      range = {v, v};
      found = true;
    }
    if (v < range.lo) range.lo = v;
    if (v > range.hi) range.hi = v;
  }
  return range;
}

// A sweep whose start and end coincide has no increasing x; the straight polyline also shows
// where a non-finite value interrupts the curve.
// compat: C12 spline only for finite, increasing x
bool SplineApplies(std::span<const CurvePoint> points) {
  const std::size_t n = points.size();
  if (n < 2 || n > kMaxSplineKnots) return false;
  for (std::size_t i = 0; i < n; ++i) {
    if (!std::isfinite(points[i].x) || !std::isfinite(points[i].y)) return false;
    if (i > 0 && !(points[i].x > points[i - 1].x)) return false;
  }
  return true;
}

// compat: C8, C9 5 px circles first; spline only for 1
ChartMapping DrawBodeChart(Canvas& canvas, const ScreenLayout& layout,
                           const NetworkDescription& network, const RefRect& rect,
                           std::span<const CurvePoint> input, const ChartTexts& texts,
                           ChartScales scales) {
  const FrequencyAxis axis =
      scales.logarithmicX ? FrequencyAxis::Logarithmic : FrequencyAxis::Linear;
  std::vector<CurvePoint> converted;
  std::span<const CurvePoint> points = input;
  if (scales.logarithmicX) {
    converted.assign(input.begin(), input.end());
    for (CurvePoint& point : converted) point.x = FrequencyAxisValue(point.x, axis);
    points = converted;
  }
  const ChartMapping mapping =
      DrawChartFrame(canvas, layout, rect, FiniteRange(points, &CurvePoint::x),
                     FiniteRange(points, &CurvePoint::y), texts, scales);

  const double marker = FrequencyAxisValue(network.sourceFrequency, axis);
  // Circles first, so that the line passes over them.
  DrawCurve(canvas, layout, points, rect, mapping, CurveStyle::Circles, kBlack);
  if (network.interpolation == 1 && SplineApplies(points)) {
    const int m = static_cast<int>(rect.right - rect.left);
    std::vector<CurvePoint> smooth(m > 0 ? static_cast<std::size_t>(m) : 0);
    ResampleSpline(smooth.data(), points.data(), static_cast<int>(points.size()), m);
    DrawCurve(canvas, layout, smooth, rect, mapping, CurveStyle::Line, kBlack, marker);
  } else {
    DrawCurve(canvas, layout, points, rect, mapping, CurveStyle::Line, kBlack, marker);
  }
  return mapping;
}
