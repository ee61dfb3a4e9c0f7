#include "charts/curves.h"

#include <algorithm>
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
               ColorWord lineColor, std::optional<double> markerX, ColorWord circleOutline) {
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
    DrawPointSymbols(canvas, pixels, circleOutline);
  } else {
    DrawPolyline(canvas, pixels, lineColor);
  }
  if (markerX) {
    const double mx = px0 - SignedDistance(*markerX, mapping.originX) * kx;
    DrawMarkerLine(canvas, layout, pyTop, py0, mx, mapping.xTextBoxes);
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
void DrawPointSymbols(Canvas& canvas, std::span<const CurvePoint> pixelPoints,
                      ColorWord outlineColor) {
  const Pen outline{outlineColor};
  for (const CurvePoint& p : pixelPoints) {
    if (!Drawable(p)) continue;
    // Five pixels across at every window size.
    canvas.Ellipse({Trunc(p.x - 2), Trunc(p.y - 2), Trunc(p.x + 2), Trunc(p.y + 2)}, outline,
                   kWhite);
  }
}

// compat: C10 marker 30 below axis
void DrawMarkerLine(Canvas& canvas, const ScreenLayout& layout, double pyTop, double py0, double mx,
                    std::span<const PixelRect> textBoxes) {
  const double y1 = pyTop - layout.scaleY * 20;
  const double y2 = py0 + layout.scaleY * 30;
  if (Drawable(mx) && Drawable(y1) && Drawable(y2)) {
    int end = Trunc(y2);
    // compat: C73 the marker stops above a label or caption it would cross
    const int x = Trunc(mx);
    for (const PixelRect& box : textBoxes) {
      if (x >= box.left && x < box.right && box.top < end && box.bottom > Trunc(py0)) {
        end = std::max(Trunc(py0), box.top);
      }
    }
    canvas.Line({x, Trunc(y1)}, {x, end}, {kBlack, kPenDotted});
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

// compat: C43 monotone cubic on the engineer's chart
void MonotoneTangents(const CurvePoint* knots, int n, double* tangents) {
  if (n < 1) return;
  if (n == 1) {
    tangents[0] = 0;
    return;
  }
  std::vector<double> secant(static_cast<std::size_t>(n - 1));
  for (int k = 0; k < n - 1; ++k) {
    secant[k] = (knots[k + 1].y - knots[k].y) / (knots[k + 1].x - knots[k].x);
  }
  tangents[0] = secant[0];
  tangents[n - 1] = secant[n - 2];
  for (int k = 1; k < n - 1; ++k) {
    // A knot between a rise and a fall (or beside a flat piece) is an extremum: flat there.
    tangents[k] = secant[k - 1] * secant[k] > 0 ? (secant[k - 1] + secant[k]) * 0.5 : 0.0;
  }
  for (int k = 0; k < n - 1; ++k) {
    if (secant[k] == 0) {
      tangents[k] = 0;
      tangents[k + 1] = 0;
      continue;
    }
    // With the ratios of both slopes to the secant within the circle of radius 3 the piece
    // is monotone; outside it both are scaled back onto the circle.
    const double alpha = tangents[k] / secant[k];
    const double beta = tangents[k + 1] / secant[k];
    const double size = alpha * alpha + beta * beta;
    if (size > 9) {
      const double tau = 3 / std::sqrt(size);
      tangents[k] = tau * alpha * secant[k];
      tangents[k + 1] = tau * beta * secant[k];
    }
  }
}

double MonotoneValue(double x, const CurvePoint* knots, const double* tangents, int n) {
  if (n < 2) return knots[0].y;
  int k = FindInterval(x, n, knots);
  if (k > n - 2) k = n - 2;
  const double h = knots[k + 1].x - knots[k].x;
  const double t = (x - knots[k].x) / h;
  const double u = 1 - t;
  // The cubic Hermite basis on the piece.
  const double h00 = (1 + 2 * t) * u * u;
  const double h10 = t * u * u;
  const double h01 = t * t * (3 - 2 * t);
  const double h11 = t * t * (t - 1);
  return h00 * knots[k].y + h10 * h * tangents[k] + h01 * knots[k + 1].y +
         h11 * h * tangents[k + 1];
}

void ResampleMonotone(CurvePoint* destination, const CurvePoint* knots, int n, int count) {
  if (n < 1 || count < 1) return;
  std::vector<double> tangents(static_cast<std::size_t>(n));
  MonotoneTangents(knots, n, tangents.data());
  if (count == 1) {
    destination[0] = knots[0];
    return;
  }
  const double first = knots[0].x;
  const double last = knots[n - 1].x;
  const double step = (last - first) / (count - 1);
  for (int i = 0; i < count; ++i) {
    // The last sample is the last knot itself, not a sum of steps that may miss it.
    const double x = i == count - 1 ? last : first + i * step;
    destination[i] = {x, MonotoneValue(x, knots, tangents.data(), n)};
  }
}
