#include "charts/bode_chart.h"

#include <cmath>
#include <limits>
#include <optional>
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

PixelRect BodePlotClip(const ScreenLayout& layout, const RefRect& rect) {
  const int left = static_cast<int>((rect.left + 40) * layout.scaleX);
  const int top = static_cast<int>((rect.top + 40) * layout.scaleY);
  const int right = static_cast<int>((rect.right - 20) * layout.scaleX);
  const int bottom = static_cast<int>((rect.bottom - 40) * layout.scaleY);
  return {left - 2, top - 2, right + 3, bottom + 3};
}

void DrawBodeCurveLine(Canvas& canvas, const ScreenLayout& layout,
                       const NetworkDescription& network, std::span<const CurvePoint> points,
                       const RefRect& rect, const ChartMapping& mapping, bool engineersChart,
                       ColorWord color, std::optional<double> marker) {
  const bool smooth = network.interpolation == 1 && SplineApplies(points);
  const int m = static_cast<int>(rect.right - rect.left);
  if (smooth && engineersChart && m > 0) {
    // One sample a reference unit of width, the last knot included.
    std::vector<CurvePoint> samples(static_cast<std::size_t>(m) + 1);
    ResampleMonotone(samples.data(), points.data(), static_cast<int>(points.size()), m + 1);
    DrawCurve(canvas, layout, samples, rect, mapping, CurveStyle::Line, color, marker);
  } else if (smooth && !engineersChart) {
    std::vector<CurvePoint> samples(m > 0 ? static_cast<std::size_t>(m) : 0);
    ResampleSpline(samples.data(), points.data(), static_cast<int>(points.size()), m);
    DrawCurve(canvas, layout, samples, rect, mapping, CurveStyle::Line, color, marker);
  } else {
    DrawCurve(canvas, layout, points, rect, mapping, CurveStyle::Line, color, marker);
  }
}

// compat: C8, C9, C43 5 px circles first; spline only for 1; clipped monotone curve
ChartMapping DrawBodeChart(Canvas& canvas, const ScreenLayout& layout,
                           const NetworkDescription& network, const RefRect& rect,
                           std::span<const CurvePoint> input, const ChartTexts& texts,
                           ChartScales scales, const CurveBand* band) {
  const ChartCurve curve{input, kBlack};
  return DrawBodeChartCurves(canvas, layout, network, rect, {&curve, 1}, texts, scales, band);
}

ChartMapping DrawBodeChartCurves(Canvas& canvas, const ScreenLayout& layout,
                                 const NetworkDescription& network, const RefRect& rect,
                                 std::span<const ChartCurve> curves, const ChartTexts& texts,
                                 ChartScales scales, const CurveBand* band) {
  const FrequencyAxis axis =
      scales.logarithmicX ? FrequencyAxis::Logarithmic : FrequencyAxis::Linear;
  // Each curve along the axis, and all of them end to end for the axes' ranges.
  std::vector<std::vector<CurvePoint>> converted(curves.size());
  std::vector<CurvePoint> all;
  for (std::size_t c = 0; c < curves.size(); ++c) {
    converted[c].assign(curves[c].points.begin(), curves[c].points.end());
    if (scales.logarithmicX) {
      for (CurvePoint& point : converted[c]) point.x = FrequencyAxisValue(point.x, axis);
    }
    all.insert(all.end(), converted[c].begin(), converted[c].end());
  }
  // compat: C94 a band along the same axis, within the value axis
  std::optional<CurveBand> alongAxis;
  if (band) {
    alongAxis = *band;
    auto convert = [&](std::vector<CurvePoint>& curve) {
      for (CurvePoint& point : curve) point.x = FrequencyAxisValue(point.x, axis);
    };
    convert(alongAxis->lower);
    convert(alongAxis->upper);
    for (std::vector<CurvePoint>& line : alongAxis->lines) convert(line);
  }
  DataRange yRange = FiniteRange(all, &CurvePoint::y);
  if (alongAxis) yRange = WithBand(yRange, *alongAxis);
  const ChartMapping mapping =
      DrawChartFrame(canvas, layout, rect, FiniteRange(all, &CurvePoint::x), yRange, texts, scales);

  const double marker = FrequencyAxisValue(network.sourceFrequency, axis);
  const int m = static_cast<int>(rect.right - rect.left);
  const bool engineers = IsEngineersChart(scales);
  const BandShape bandShape{network.interpolation == 1, engineers, m};
  if (engineers) {
    {
      const ClipScope clip(canvas, BodePlotClip(layout, rect));
      if (alongAxis) DrawCurveBand(canvas, layout, rect, mapping, *alongAxis, bandShape);
      for (std::size_t c = 0; c < curves.size(); ++c) {
        DrawCurve(canvas, layout, converted[c], rect, mapping, CurveStyle::Circles, kBlack,
                  std::nullopt, curves[c].circleOutline);
        DrawBodeCurveLine(canvas, layout, network, converted[c], rect, mapping, true,
                          curves[c].lineColor);
      }
    }
    // The marker reaches below the x axis, outside the clip.
    DrawCurve(canvas, layout, {}, rect, mapping, CurveStyle::Line, kBlack, marker);
    return mapping;
  }
  if (alongAxis) DrawCurveBand(canvas, layout, rect, mapping, *alongAxis, bandShape);
  for (std::size_t c = 0; c < curves.size(); ++c) {
    // Circles first, so that the line passes over them; the marker with the last line.
    DrawCurve(canvas, layout, converted[c], rect, mapping, CurveStyle::Circles, kBlack,
              std::nullopt, curves[c].circleOutline);
    DrawBodeCurveLine(canvas, layout, network, converted[c], rect, mapping, false,
                      curves[c].lineColor,
                      c + 1 == curves.size() ? std::optional<double>(marker) : std::nullopt);
  }
  return mapping;
}

// compat: C26, C43 the readout follows the drawn curve
double BodeCurveValue(const NetworkDescription& network, std::span<const CurvePoint> points,
                      double x, ChartScales scales) {
  const int n = static_cast<int>(points.size());
  if (n == 0) return std::numeric_limits<double>::quiet_NaN();
  if (n == 1) return points[0].y;
  if (network.interpolation == 1 && SplineApplies(points)) {
    std::vector<double> slopes(points.size());
    if (IsEngineersChart(scales)) {
      MonotoneTangents(points.data(), n, slopes.data());
      return MonotoneValue(x, points.data(), slopes.data(), n);
    }
    SplineSecondDerivatives(points.data(), n, slopes.data());
    return SplineValue(x, points.data(), slopes.data(), n);
  }
  int k = FindInterval(x, n, points.data());
  if (k > n - 2) k = n - 2;
  const CurvePoint& a = points[static_cast<std::size_t>(k)];
  const CurvePoint& b = points[static_cast<std::size_t>(k) + 1];
  if (!(b.x > a.x)) return a.y;
  return a.y + (b.y - a.y) * ((x - a.x) / (b.x - a.x));
}
