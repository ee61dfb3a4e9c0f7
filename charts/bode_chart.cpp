#include "charts/bode_chart.h"

#include <cmath>
#include <vector>

namespace {
// The smallest and largest finite value of one coordinate, scanned in index order as MinX
// and its siblings do. Non-finite values stay out; with none left the range is 0 ... 0, which
// the frame widens to -0.9 ... 1.1.
struct Range {
  double lo = 0.0;
  double hi = 0.0;
};

Range FiniteRange(const CurvePoint* points, int n, double CurvePoint::*coordinate) {
  Range range;
  bool found = false;
  for (int i = 0; i < n; ++i) {
    const double v = points[i].*coordinate;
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

// The spline needs at least two finite knots with strictly increasing x (a sweep whose start
// and end coincide has none) and fits its fixed working storage. Otherwise the chart keeps
// the straight polyline, which also shows where a non-finite value interrupts the curve.
bool SplineApplies(const CurvePoint* points, int n) {
  if (n < 2 || n > kMaxSplineKnots) return false;
  for (int i = 0; i < n; ++i) {
    if (!std::isfinite(points[i].x) || !std::isfinite(points[i].y)) return false;
    if (i > 0 && !(points[i].x > points[i - 1].x)) return false;
  }
  return true;
}
}  // namespace

void DrawBodeChart(DrawState& state, const ScreenLayout& layout, const NetworkDescription& network,
                   double left, double top, double right, double bottom, const CurvePoint* points,
                   int n, const char* title, const char* xName, const char* xUnit,
                   const char* yName, const char* yUnit) {
  const Range xRange = FiniteRange(points, n, &CurvePoint::x);
  const Range yRange = FiniteRange(points, n, &CurvePoint::y);
  const ChartMapping mapping =
      DrawChartFrame(state, layout, left, top, right, bottom, xRange.lo, yRange.lo, xRange.hi,
                     yRange.hi, title, xName, xUnit, yName, yUnit);

  const double marker = network.specialFrequency;
  // Circles first, so that the line passes over them.
  DrawCurve(state, layout, points, n, left, top, right, bottom, mapping, 1, 0);
  if (network.interpolation == 1 && SplineApplies(points, n)) {
    const int m = static_cast<int>(right - left);
    std::vector<CurvePoint> smooth(m > 0 ? static_cast<std::size_t>(m) : 0);
    ResampleSpline(smooth.data(), points, n, m);
    DrawCurve(state, layout, smooth.data(), m, left, top, right, bottom, mapping, 0, 1, marker);
  } else {
    DrawCurve(state, layout, points, n, left, top, right, bottom, mapping, 0, 1, marker);
  }
}
