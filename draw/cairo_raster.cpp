#include "draw/cairo_raster.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace raster {

PixelBox Intersect(const PixelBox& a, const PixelBox& b) {
  return {std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1),
          std::min(a.y1, b.y1)};
}

namespace {

// Merges single pixels that continue a row or a column into one box, so a sink sees a
// Bresenham line as a handful of runs rather than one call per pixel.
class RunBuilder {
 public:
  explicit RunBuilder(PixelSink& sink) : sink_(sink) {}
  ~RunBuilder() { Flush(); }

  void Pixel(int x, int y, ColorWord color) {
    if (open_ && color == color_) {
      if (height_ == 1 && y == y_) {
        if (x == x_ + width_) {
          ++width_;
          return;
        }
        if (x == x_ - 1) {
          --x_;
          ++width_;
          return;
        }
      }
      if (width_ == 1 && x == x_) {
        if (y == y_ + height_) {
          ++height_;
          return;
        }
        if (y == y_ - 1) {
          --y_;
          ++height_;
          return;
        }
      }
    }
    Flush();
    open_ = true;
    x_ = x;
    y_ = y;
    width_ = 1;
    height_ = 1;
    color_ = color;
  }

  void Flush() {
    if (open_) sink_.FillBox(x_, y_, width_, height_, color_);
    open_ = false;
  }

 private:
  PixelSink& sink_;
  bool open_ = false;
  int x_ = 0, y_ = 0, width_ = 0, height_ = 0;
  ColorWord color_ = 0;
};

// Paints pixel number `index` of a pen figure, honouring the dot pattern.
inline void PenPixel(RunBuilder& runs, const PenPaint& pen, std::int64_t index, int x, int y) {
  if (!pen.dotted || DotIsOn(index)) {
    runs.Pixel(x, y, pen.color);
  } else if (pen.opaqueGaps) {
    runs.Pixel(x, y, pen.gapColor);
  }
}

// The steps i of 0..count-1 whose major coordinate start + step * i lies in lo..hi-1.
std::pair<std::int64_t, std::int64_t> StepsInside(std::int64_t start, int step,
                                                  std::int64_t count, std::int64_t lo,
                                                  std::int64_t hi) {
  std::int64_t first = 0;
  std::int64_t last = count;  // exclusive
  if (step > 0) {
    first = std::max(first, lo - start);
    last = std::min(last, hi - start);
  } else {
    first = std::max(first, start - hi + 1);
    last = std::min(last, start - lo + 1);
  }
  return {first, last};
}

}  // namespace

void Line(PixelSink& sink, int x1, int y1, int x2, int y2, const PenPaint& pen) {
  const std::int64_t dx = static_cast<std::int64_t>(x2) - x1;
  const std::int64_t dy = static_cast<std::int64_t>(y2) - y1;
  if (dx == 0 && dy == 0) return;
  const PixelBox bounds = sink.Bounds();
  if (bounds.Empty()) return;
  const std::int64_t adx = std::llabs(dx);
  const std::int64_t ady = std::llabs(dy);
  const int sx = dx < 0 ? -1 : 1;
  const int sy = dy < 0 ? -1 : 1;
  const bool xMajor = adx >= ady;
  const std::int64_t count = xMajor ? adx : ady;

  // A solid axis-parallel line is one box.
  if (!pen.dotted && (dx == 0 || dy == 0)) {
    if (dy == 0) {
      const std::int64_t from = sx > 0 ? x1 : static_cast<std::int64_t>(x2) + 1;
      const std::int64_t lo = std::max<std::int64_t>(from, bounds.x0);
      const std::int64_t hi = std::min<std::int64_t>(from + count, bounds.x1);
      if (lo < hi) sink.FillBox(static_cast<int>(lo), y1, static_cast<int>(hi - lo), 1, pen.color);
    } else {
      const std::int64_t from = sy > 0 ? y1 : static_cast<std::int64_t>(y2) + 1;
      const std::int64_t lo = std::max<std::int64_t>(from, bounds.y0);
      const std::int64_t hi = std::min<std::int64_t>(from + count, bounds.y1);
      if (lo < hi) sink.FillBox(x1, static_cast<int>(lo), 1, static_cast<int>(hi - lo), pen.color);
    }
    return;
  }

  // Step i paints the major coordinate start + i and the minor coordinate rounded from the
  // exact line, halves rounding away from the start: minor = start + (2 i m + M) / (2 M).
  const auto [first, last] =
      xMajor ? StepsInside(x1, sx, count, bounds.x0, bounds.x1)
             : StepsInside(y1, sy, count, bounds.y0, bounds.y1);
  const std::int64_t major = xMajor ? adx : ady;
  const std::int64_t minor = xMajor ? ady : adx;
  RunBuilder runs(sink);
  for (std::int64_t i = first; i < last; ++i) {
    const std::int64_t offset = (2 * i * minor + major) / (2 * major);
    const std::int64_t x = xMajor ? x1 + sx * i : x1 + sx * offset;
    const std::int64_t y = xMajor ? y1 + sy * offset : y1 + sy * i;
    if (x < bounds.x0 || x >= bounds.x1 || y < bounds.y0 || y >= bounds.y1) continue;
    PenPixel(runs, pen, i, static_cast<int>(x), static_cast<int>(y));
  }
}

namespace {

// Walks the one-pixel rim of the box clockwise from its top-left pixel.
template <typename Visit>
void WalkBoxRim(int l, int t, int r, int b, Visit visit) {
  std::int64_t index = 0;
  for (int x = l; x < r; ++x) visit(index++, x, t);
  if (b - t == 1) return;
  for (int y = t + 1; y < b; ++y) visit(index++, r - 1, y);
  if (r - l == 1) return;
  for (int x = r - 2; x >= l; --x) visit(index++, x, b - 1);
  for (int y = b - 2; y > t; --y) visit(index++, l, y);
}

void Normalize(int& left, int& top, int& right, int& bottom) {
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
}

}  // namespace

void Rectangle(PixelSink& sink, int left, int top, int right, int bottom, const PenPaint& pen,
               bool outline, ColorWord brush) {
  Normalize(left, top, right, bottom);
  if (right == left || bottom == top) return;
  const PixelBox bounds = sink.Bounds();
  const PixelBox figure{left, top, right, bottom};
  const PixelBox visible = Intersect(figure, bounds);
  if (visible.Empty()) return;
  if (!outline) {
    sink.FillBox(visible.x0, visible.y0, visible.x1 - visible.x0, visible.y1 - visible.y0, brush);
    return;
  }
  const PixelBox inside = Intersect({left + 1, top + 1, right - 1, bottom - 1}, bounds);
  if (!inside.Empty()) {
    sink.FillBox(inside.x0, inside.y0, inside.x1 - inside.x0, inside.y1 - inside.y0, brush);
  }
  if (!pen.dotted) {
    // Four boxes; FillBox clips them to the sink.
    const int width = right - left;
    const int height = bottom - top;
    sink.FillBox(left, top, width, 1, pen.color);
    if (height > 1) sink.FillBox(left, bottom - 1, width, 1, pen.color);
    if (height > 2) {
      sink.FillBox(left, top + 1, 1, height - 2, pen.color);
      if (width > 1) sink.FillBox(right - 1, top + 1, 1, height - 2, pen.color);
    }
    return;
  }
  RunBuilder runs(sink);
  WalkBoxRim(left, top, right, bottom, [&](std::int64_t index, int x, int y) {
    if (x < bounds.x0 || x >= bounds.x1 || y < bounds.y0 || y >= bounds.y1) return;
    PenPixel(runs, pen, index, x, y);
  });
}

namespace {

// The pixel columns xl..xr covered on each row of an ellipse: a pixel belongs to it when its
// centre lies inside the ellipse inscribed in the box. Rows and columns are mirrored so the
// figure is exactly symmetric.
class EllipseRows {
 public:
  EllipseRows(int left, int top, int right, int bottom)
      : left_(left), top_(top), right_(right), bottom_(bottom),
        rx_((static_cast<double>(right) - left) / 2.0),
        ry_((static_cast<double>(bottom) - top) / 2.0),
        cx_((static_cast<double>(left) + right - 1) / 2.0),
        cy_((static_cast<double>(top) + bottom - 1) / 2.0) {}

  // False when row y is empty.
  bool Span(std::int64_t y, int& xl, int& xr) const {
    if (y < top_ || y >= bottom_) return false;
    // Use the upper half so that row y and its mirror compute the same numbers.
    const std::int64_t mirror = static_cast<std::int64_t>(top_) + bottom_ - 1 - y;
    const double dy = static_cast<double>(std::min(y, mirror)) - cy_;
    const double q = 1.0 - (dy / ry_) * (dy / ry_);
    if (q < 0.0) return false;
    const double halfWidth = rx_ * std::sqrt(q);
    xl = std::max(left_, static_cast<int>(std::ceil(cx_ - halfWidth)));
    xr = left_ + right_ - 1 - xl;
    return xl <= xr;
  }

  double CentreX() const { return cx_; }
  double CentreY() const { return cy_; }

 private:
  int left_, top_, right_, bottom_;
  double rx_, ry_, cx_, cy_;
};

}  // namespace

void Ellipse(PixelSink& sink, int left, int top, int right, int bottom, const PenPaint& pen,
             bool outline, ColorWord brush) {
  Normalize(left, top, right, bottom);
  if (right == left || bottom == top) return;
  const PixelBox bounds = sink.Bounds();
  const PixelBox visible = Intersect({left, top, right, bottom}, bounds);
  if (visible.Empty()) return;
  const EllipseRows rows(left, top, right, bottom);

  auto fillRow = [&](int y, int from, int to, ColorWord color) {
    from = std::max(from, bounds.x0);
    to = std::min(to, bounds.x1 - 1);
    if (from <= to) sink.FillBox(from, y, to - from + 1, 1, color);
  };

  struct RimPixel {
    int x, y;
  };
  std::vector<RimPixel> rim;  // dotted outlines only
  // A dotted rim needs the whole figure to count its pixels in order; a solid one only the
  // visible rows.
  const int firstRow = pen.dotted && outline ? top : visible.y0;
  const int endRow = pen.dotted && outline ? bottom : visible.y1;
  for (int y = firstRow; y < endRow; ++y) {
    int xl = 0, xr = 0;
    if (!rows.Span(y, xl, xr)) continue;
    const bool rowVisible = y >= bounds.y0 && y < bounds.y1;
    if (!outline) {
      if (rowVisible) fillRow(y, xl, xr, brush);
      continue;
    }
    // The inside of row y: covered on this row and on both neighbours, rim pixels excluded.
    int il = xl + 1, ir = xr - 1;
    int ul = 0, ur = 0, dl = 0, dr = 0;
    if (rows.Span(static_cast<std::int64_t>(y) - 1, ul, ur) &&
        rows.Span(static_cast<std::int64_t>(y) + 1, dl, dr)) {
      il = std::max({il, ul, dl});
      ir = std::min({ir, ur, dr});
    } else {
      il = xr + 1;
      ir = xr;
    }
    if (il > ir) {
      il = xr + 1;
      ir = xr;
    }
    if (rowVisible && il <= ir) fillRow(y, il, ir, brush);
    if (!pen.dotted) {
      if (rowVisible) {
        if (il <= ir) {
          fillRow(y, xl, il - 1, pen.color);
          fillRow(y, ir + 1, xr, pen.color);
        } else {
          fillRow(y, xl, xr, pen.color);
        }
      }
    } else {
      for (int x = xl; x <= xr; ++x) {
        if (x < il || x > ir) rim.push_back({x, y});
      }
    }
  }
  if (rim.empty()) return;
  // Count the dotted rim counter-clockwise (on screen) from the rightmost point.
  const double cx = rows.CentreX();
  const double cy = rows.CentreY();
  auto angle = [&](const RimPixel& p) {
    double a = std::atan2(-(p.y - cy), p.x - cx);
    return a < 0 ? a + 2.0 * 3.141592653589793 : a;
  };
  std::stable_sort(rim.begin(), rim.end(),
                   [&](const RimPixel& a, const RimPixel& b) { return angle(a) < angle(b); });
  RunBuilder runs(sink);
  for (std::size_t i = 0; i < rim.size(); ++i) {
    const RimPixel& p = rim[i];
    if (p.x < bounds.x0 || p.x >= bounds.x1 || p.y < bounds.y0 || p.y >= bounds.y1) continue;
    PenPixel(runs, pen, static_cast<std::int64_t>(i), p.x, p.y);
  }
}

}  // namespace raster
