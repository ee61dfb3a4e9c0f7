/*
 * Widens a chart's value range to hold a tolerance band, then paints that band as vertical pixel
 * columns with its extra curves on top. WithBand has to run before the frame is drawn, because
 * DrawCurveBand places everything through the mapping the frame returns. Points arrive with x
 * already converted to axis values. Both edges and the extra curves pass through the same shaping
 * and pixel conversion.
 */
#include "charts/curve_band.h"

#include <algorithm>
#include <cmath>

#include "charts/bode_chart.h"

namespace {

// Lies well inside int's range, so the casts to pixel columns and the + 1 after them cannot
// overflow.
constexpr double kPixelLimit = 1073741824.0;  // 2^30, as the curves keep to

bool Drawable(double v) {
  return std::isfinite(v) && v > -kPixelLimit && v < kPixelLimit;
}

void Widen(DataRange& range, bool& found, std::span<const CurvePoint> points) {
  for (const CurvePoint& p : points) {
    if (!std::isfinite(p.y)) continue;
    if (!found) {
      range = {p.y, p.y};
      found = true;
    }
    range.lo = std::min(range.lo, p.y);
    range.hi = std::max(range.hi, p.y);
  }
}

// The points as the chart's curve runs through them.
std::vector<CurvePoint> Shaped(std::span<const CurvePoint> points, BandShape shape) {
  // Takes the same choices as DrawBodeCurveLine, so the band bends as the chart's curve does.
  if (!shape.smooth || shape.samples <= 0 || !SplineApplies(points)) {
    return {points.begin(), points.end()};
  }
  const int n = static_cast<int>(points.size());
  if (shape.engineers) {
    // One sample more than the natural spline takes: a width of 600 gives 601 here, 600 below.
    std::vector<CurvePoint> samples(static_cast<std::size_t>(shape.samples) + 1);
    ResampleMonotone(samples.data(), points.data(), n, shape.samples + 1);
    return samples;
  }
  std::vector<CurvePoint> samples(static_cast<std::size_t>(shape.samples));
  ResampleSpline(samples.data(), points.data(), n, shape.samples);
  return samples;
}

}  // namespace

DataRange WithBand(DataRange range, const CurveBand& band) {
  // Starts true so that the incoming range is extended, not replaced: 1 ... 3 with band values 0.5
  // and 4 becomes 0.5 ... 4.
  bool found = true;
  Widen(range, found, band.lower);
  Widen(range, found, band.upper);
  for (const std::vector<CurvePoint>& line : band.lines) Widen(range, found, line);
  return range;
}

// compat: C94 the band filled column by column behind the curve, the runs as thin lines
void DrawCurveBand(Canvas& canvas, const ScreenLayout& layout, const RefRect& rect,
                   const ChartMapping& mapping, const CurveBand& band, BandShape shape) {
  const double px0 = (rect.left + 40) * layout.scaleX;
  const double py0 = (rect.bottom - 40) * layout.scaleY;
  const double kx = mapping.refPerUnitX * layout.scaleX;
  const double ky = mapping.refPerUnitY * layout.scaleY;
  auto toPixels = [&](std::vector<CurvePoint> points) {
    for (CurvePoint& p : points) {
      p.x = px0 - SignedDistance(p.x, mapping.originX) * kx;
      p.y = py0 + SignedDistance(p.y, mapping.originY) * ky;
    }
    return points;
  };
  const std::vector<CurvePoint> lower = toPixels(Shaped(band.lower, shape));
  const std::vector<CurvePoint> upper = toPixels(Shaped(band.upper, shape));
  const Pen fill{kBandFillColor};
  const std::size_t n = std::min(lower.size(), upper.size());
  auto column = [&](int x, double a, double b) {
    const int top = static_cast<int>(std::min(a, b));
    const int bottom = static_cast<int>(std::max(a, b));
    canvas.Line({x, top}, {x, bottom + 1}, fill);
  };
  // The edges are paired by index and the upper one's x is not read, so both need the same x
  // values.
  for (std::size_t i = 0; i + 1 < n; ++i) {
    const CurvePoint& l0 = lower[i];
    const CurvePoint& l1 = lower[i + 1];
    const CurvePoint& u0 = upper[i];
    const CurvePoint& u1 = upper[i + 1];
    // A skipped segment leaves a gap; the last test also keeps t's divisor above zero.
    if (!Drawable(l0.x) || !Drawable(l1.x) || !Drawable(l0.y) || !Drawable(l1.y) ||
        !Drawable(u0.y) || !Drawable(u1.y) || !(l1.x > l0.x)) {
      continue;
    }
    // Segments are half-open so neighbours don't repeat a shared column: 10.2 to 13.0 fills 11 and
    // 12, and 13 too only when last.
    const bool last = i + 2 == n;
    const int first = static_cast<int>(std::ceil(l0.x));
    const int end = static_cast<int>(std::ceil(l1.x)) + (last ? 1 : 0);
    for (int x = first; x < end && x <= l1.x; ++x) {
      const double t = (x - l0.x) / (l1.x - l0.x);
      column(x, l0.y + t * (l1.y - l0.y), u0.y + t * (u1.y - u0.y));
    }
  }
  for (const std::vector<CurvePoint>& line : band.lines) {
    DrawPolyline(canvas, toPixels(Shaped(line, shape)), kBandLineColor);
  }
}
