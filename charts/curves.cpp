#include "charts/curves.h"

#include <array>
#include <cmath>
#include <vector>

#include "draw/panels.h"

void CopyCurve(const CurvePoint* source, CurvePoint* destination, int n) {
  for (int i = 0; i < n; ++i) destination[i] = source[i];
}

namespace {
// Beyond this a pixel cannot be truncated to an int safely, and no real curve gets there:
// points inside the axis range land inside the frame.
constexpr double kPixelLimit = 1073741824.0;  // 2^30

// A pixel coordinate that can be drawn: finite and within the limit. Non-finite values
// (a pole of the transfer function, an undefined quotient) are left out of the drawing.
// compat: C12 non-finite points left out
bool Drawable(double v) {
  return std::isfinite(v) && v > -kPixelLimit && v < kPixelLimit;
}
bool Drawable(const CurvePoint& p) {
  return Drawable(p.x) && Drawable(p.y);
}

int Trunc(double v) {
  return static_cast<int>(v);
}
}  // namespace

// compat: C7 no clipping
void DrawCurve(Canvas& canvas, const ScreenLayout& layout, std::span<const CurvePoint> points,
               const RefRect& rect, const ChartMapping& mapping, CurveStyle style,
               ColorWord lineColor, std::optional<double> markerX) {
  const int n = static_cast<int>(points.size());
  std::vector<CurvePoint> pixels(points.size());
  CopyCurve(points.data(), pixels.data(), n);

  const double sx = layout.scaleX;
  const double sy = layout.scaleY;
  const double px0 = (rect.left + 40) * sx;
  const double py0 = (rect.bottom - 40) * sy;
  const double pyTop = (rect.top + 60) * sy;
  const double kx = mapping.refPerUnitX * sx;
  const double ky = mapping.refPerUnitY * sy;

  for (CurvePoint& p : pixels) {
    p.x = px0 - SignedDistance(p.x, mapping.originX) * kx;
    p.y = py0 + SignedDistance(p.y, mapping.originY) * ky;
  }

  if (style == CurveStyle::Circles) {
    DrawPointSymbols(canvas, pixels);
  } else {
    DrawPolyline(canvas, pixels, lineColor);
  }
  if (markerX) {
    const double mx = px0 - SignedDistance(*markerX, mapping.originX) * kx;
    DrawMarkerLine(canvas, layout, pyTop, py0, mx);
  }
}

// compat: C12 non-finite point breaks the line
void DrawPolyline(Canvas& canvas, std::span<const CurvePoint> pixelPoints, ColorWord color) {
  // A point that cannot be drawn breaks the line: no segment leads to it or away from it, so
  // each run of drawable points is a polyline of its own.
  std::vector<PixelPoint> run;
  run.reserve(pixelPoints.size());
  auto flush = [&] {
    if (run.size() >= 2) canvas.Polyline(run, {color});
    run.clear();
  };
  for (const CurvePoint& p : pixelPoints) {
    if (!Drawable(p)) {
      flush();
      continue;
    }
    run.push_back({Trunc(p.x), Trunc(p.y)});
  }
  flush();
}

// compat: C8 5 px circles
void DrawPointSymbols(Canvas& canvas, std::span<const CurvePoint> pixelPoints) {
  const Pen outline{kDarkRed};
  for (const CurvePoint& p : pixelPoints) {
    if (!Drawable(p)) continue;
    // Five pixels across at every window size.
    canvas.Ellipse({Trunc(p.x - 2), Trunc(p.y - 2), Trunc(p.x + 2), Trunc(p.y + 2)}, outline,
                   kWhite);
  }
}

// compat: C10 marker 30 below axis
void DrawMarkerLine(Canvas& canvas, const ScreenLayout& layout, double pyTop, double py0,
                    double mx) {
  const double y1 = pyTop - layout.scaleY * 20;
  const double y2 = py0 + layout.scaleY * 30;
  if (Drawable(mx) && Drawable(y1) && Drawable(y2)) {
    canvas.Line({Trunc(mx), Trunc(y1)}, {Trunc(mx), Trunc(y2)}, {kBlack, kPenDotted});
  }
}

void SplineSecondDerivatives(const CurvePoint* knots, int n, double* z) {
  if (n < 1) return;
  // Fixed storage for every sweep (at most 800 knots); only an oversized curve allocates.
  constexpr std::size_t kWork = kMaxSplineKnots - 1;
  std::array<double, kWork> hFixed, rFixed, dFixed, uFixed;
  std::vector<double> overflow;
  double* h = hFixed.data();
  double* r = rFixed.data();
  double* d = dFixed.data();
  double* u = uFixed.data();
  if (n > kMaxSplineKnots) {
    const std::size_t size = static_cast<std::size_t>(n);
    overflow.resize(4 * size);
    h = overflow.data();
    r = h + size;
    d = r + size;
    u = d + size;
  }

  for (int i = 0; i <= n - 2; ++i) {
    h[i] = knots[i + 1].x - knots[i].x;
    r[i] = (knots[i + 1].y - knots[i].y) * (6 / h[i]);
  }
  if (n >= 3) {
    d[1] = (h[0] + h[1]) * 2;
    u[1] = r[1] - r[0];
    for (int k = 2; k <= n - 2; ++k) {
      d[k] = (h[k] + h[k - 1]) * 2 - h[k - 1] * h[k - 1] / d[k - 1];
      u[k] = (r[k] - r[k - 1]) - u[k - 1] * h[k - 1] / d[k - 1];
    }
  }
  // Natural ends: no curvature at the first and the last knot.
  z[0] = 0;
  z[n - 1] = 0;
  for (int k = n - 2; k >= 1; --k) z[k] = (u[k] - h[k] * z[k + 1]) / d[k];
}

int FindInterval(double x, int n, const CurvePoint* knots) {
  int lo = 0;
  int hi = n;
  while (lo < hi - 1) {
    const int mid = (lo + hi) / 2;
    if (x > knots[mid].x) {
      lo = mid;
    } else {
      hi = mid;
    }
  }
  return lo;
}

double SplineValue(double x, const CurvePoint* knots, const double* z, int n) {
  if (n < 2) return knots[0].y;
  int k = FindInterval(x, n, knots);
  // Beyond the last knot the last piece is continued rather than reading past the array.
  if (k > n - 2) k = n - 2;
  const double h = knots[k + 1].x - knots[k].x;
  const double t = x - knots[k].x;
  const double c = (z[k + 1] - z[k]) * 0.16666666666666666 / h;
  const double b =
      (knots[k + 1].y - knots[k].y) / h - (z[k] * 2 + z[k + 1]) * h * 0.16666666666666666;
  return ((c * t + z[k] * 0.5) * t + b) * t + knots[k].y;
}

// compat: C9 m samples
void ResampleSpline(CurvePoint* destination, const CurvePoint* knots, int n, int m) {
  if (n < 1 || m < 1) return;
  std::vector<double> z(static_cast<std::size_t>(n));
  SplineSecondDerivatives(knots, n, z.data());
  // The last knot itself is never sampled: the samples stop one step short of it.
  const double step = (knots[n - 1].x - knots[0].x) / m;
  for (int i = 0; i < m; ++i) {
    const double x = i * step + knots[0].x;
    destination[i] = {x, SplineValue(x, knots, z.data(), n)};
  }
}
