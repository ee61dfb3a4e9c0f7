#include "draw/raster/pixel_geometry.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace raster {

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
  if (!pen.dotted || DotIsOn(index)) runs.Pixel(x, y, pen.color);
}

// The steps i of 0..count-1 whose major coordinate start + step * i lies in lo..hi-1.
std::pair<std::int64_t, std::int64_t> StepsInside(std::int64_t start, int step, std::int64_t count,
                                                  std::int64_t lo, std::int64_t hi) {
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

// compat: D2 end pixel left out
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
  // exact line, halves rounding away from the start: minor = start + (2 i m + M) / (2 M),
  // kept incrementally as a quotient and a remainder.
  const auto [first, last] = xMajor ? StepsInside(x1, sx, count, bounds.x0, bounds.x1)
                                    : StepsInside(y1, sy, count, bounds.y0, bounds.y1);
  if (first >= last) return;
  const std::int64_t major = xMajor ? adx : ady;
  const std::int64_t minor = xMajor ? ady : adx;
  const std::int64_t twiceMajor = 2 * major;
  const std::int64_t twiceMinor = 2 * minor;
  // first * minor can exceed the signed range for coordinates near the int limits; the
  // product of two values below 2^32 always fits unsigned.
  const std::uint64_t product =
      static_cast<std::uint64_t>(first) * static_cast<std::uint64_t>(minor);
  std::int64_t numerator =
      2 * static_cast<std::int64_t>(product % static_cast<std::uint64_t>(major)) + major;
  std::int64_t offset = static_cast<std::int64_t>(product / static_cast<std::uint64_t>(major)) +
                        numerator / twiceMajor;
  numerator %= twiceMajor;
  const int majorStart = xMajor ? x1 : y1;
  const int minorStart = xMajor ? y1 : x1;
  const int majorStep = xMajor ? sx : sy;
  const int minorStep = xMajor ? sy : sx;
  const int minorLo = xMajor ? bounds.y0 : bounds.x0;
  const int minorHi = xMajor ? bounds.y1 : bounds.x1;

  if (pen.dotted) {
    RunBuilder runs(sink);
    for (std::int64_t i = first; i < last; ++i) {
      const std::int64_t m = minorStart + minorStep * offset;
      if (m >= minorLo && m < minorHi) {
        const std::int64_t a = majorStart + majorStep * i;
        PenPixel(runs, pen, i, static_cast<int>(xMajor ? a : m), static_cast<int>(xMajor ? m : a));
      }
      numerator += twiceMinor;
      if (numerator >= twiceMajor) {
        numerator -= twiceMajor;
        ++offset;
      }
    }
    return;
  }

  // Solid: runs of equal minor coordinate, handed to the sink in batches.
  constexpr int kBatch = 256;
  PixelBox batch[kBatch];
  int batched = 0;
  auto emit = [&](std::int64_t runFirst, std::int64_t runEnd, std::int64_t runOffset) {
    const std::int64_t m = minorStart + minorStep * runOffset;
    if (m < minorLo || m >= minorHi) return;
    std::int64_t a0 = majorStart + majorStep * runFirst;
    std::int64_t a1 = majorStart + majorStep * (runEnd - 1);
    if (a0 > a1) std::swap(a0, a1);
    const int mm = static_cast<int>(m);
    batch[batched++] = xMajor
                           ? PixelBox{static_cast<int>(a0), mm, static_cast<int>(a1) + 1, mm + 1}
                           : PixelBox{mm, static_cast<int>(a0), mm + 1, static_cast<int>(a1) + 1};
    if (batched == kBatch) {
      sink.FillBoxes(batch, batched, pen.color);
      batched = 0;
    }
  };
  std::int64_t runFirst = first;
  std::int64_t runOffset = offset;
  for (std::int64_t i = first; i < last; ++i) {
    if (offset != runOffset) {
      emit(runFirst, i, runOffset);
      runFirst = i;
      runOffset = offset;
    }
    numerator += twiceMinor;
    if (numerator >= twiceMajor) {
      numerator -= twiceMajor;
      ++offset;
    }
  }
  emit(runFirst, last, runOffset);
  if (batched > 0) sink.FillBoxes(batch, batched, pen.color);
}

namespace {

// Visits the pixels of the box's one-pixel rim that lie inside `bounds`, each with its number
// in a clockwise walk from the top-left pixel, without walking the parts outside.
template <typename Visit>
void WalkBoxRim(int l, int t, int r, int b, const PixelBox& bounds, Visit visit) {
  const std::int64_t width = static_cast<std::int64_t>(r) - l;
  const std::int64_t height = static_cast<std::int64_t>(b) - t;
  auto inRows = [&](std::int64_t y) { return y >= bounds.y0 && y < bounds.y1; };
  auto inColumns = [&](std::int64_t x) { return x >= bounds.x0 && x < bounds.x1; };
  const std::int64_t x0 = std::max<std::int64_t>(l, bounds.x0);
  const std::int64_t x1 = std::min<std::int64_t>(r, bounds.x1);  // exclusive
  // Top row, left to right: numbers 0 .. width - 1.
  if (inRows(t)) {
    for (std::int64_t x = x0; x < x1; ++x) visit(x - l, static_cast<int>(x), t);
  }
  if (height == 1) return;
  const std::int64_t y0 = std::max<std::int64_t>(static_cast<std::int64_t>(t) + 1, bounds.y0);
  const std::int64_t y1 = std::min<std::int64_t>(b, bounds.y1);  // exclusive
  // Right column, top to bottom, from t + 1 to b - 1.
  if (inColumns(static_cast<std::int64_t>(r) - 1)) {
    for (std::int64_t y = y0; y < y1; ++y) {
      visit(width + (y - t - 1), r - 1, static_cast<int>(y));
    }
  }
  if (width == 1) return;
  // Bottom row, right to left, from r - 2 to l.
  if (inRows(static_cast<std::int64_t>(b) - 1)) {
    const std::int64_t base = width + height - 1;
    for (std::int64_t x = std::min<std::int64_t>(x1, static_cast<std::int64_t>(r) - 1) - 1; x >= x0;
         --x) {
      visit(base + (r - 2 - x), static_cast<int>(x), b - 1);
    }
  }
  // Left column, bottom to top, from b - 2 to t + 1.
  if (inColumns(l)) {
    const std::int64_t base = width + height - 1 + width - 1;
    for (std::int64_t y = std::min<std::int64_t>(y1, static_cast<std::int64_t>(b) - 1) - 1; y >= y0;
         --y) {
      visit(base + (b - 2 - y), l, static_cast<int>(y));
    }
  }
}

void Normalize(int& left, int& top, int& right, int& bottom) {
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
}

}  // namespace

// compat: D2 right and bottom edge left out
void Rectangle(PixelSink& sink, int left, int top, int right, int bottom, const PenPaint& pen,
               ColorWord brush) {
  Normalize(left, top, right, bottom);
  if (right == left || bottom == top) return;
  const PixelBox bounds = sink.Bounds();
  const PixelBox figure{left, top, right, bottom};
  const PixelBox visible = Intersect(figure, bounds);
  if (visible.Empty()) return;
  const PixelBox inside = Intersect({left + 1, top + 1, right - 1, bottom - 1}, bounds);
  if (!inside.Empty()) {
    sink.FillBox(inside.x0, inside.y0, inside.x1 - inside.x0, inside.y1 - inside.y0, brush);
  }
  if (!pen.dotted) {
    // Four edges, clipped before any width is formed.
    PixelBox edges[4];
    int count = 0;
    auto add = [&](const PixelBox& edge) {
      const PixelBox clipped = Intersect(edge, bounds);
      if (!clipped.Empty()) edges[count++] = clipped;
    };
    add({left, top, right, top + 1});
    if (bottom - 1 > top) add({left, bottom - 1, right, bottom});
    if (bottom - 1 > top + 1) {
      add({left, top + 1, left + 1, bottom - 1});
      if (right - 1 > left) add({right - 1, top + 1, right, bottom - 1});
    }
    sink.FillBoxes(edges, count, pen.color);
    return;
  }
  RunBuilder runs(sink);
  WalkBoxRim(left, top, right, bottom, bounds,
             [&](std::int64_t index, int x, int y) { PenPixel(runs, pen, index, x, y); });
}

namespace {

// The pixel columns xl..xr covered on each row of an ellipse: a pixel belongs to it when its
// centre lies inside the ellipse inscribed in the box. Rows and columns are mirrored so the
// figure is exactly symmetric.
class EllipseRows {
 public:
  EllipseRows(int left, int top, int right, int bottom)
      : left_(left),
        top_(top),
        right_(right),
        bottom_(bottom),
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
    xr = static_cast<int>(static_cast<std::int64_t>(left_) + right_ - 1 - xl);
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
             ColorWord brush) {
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
  // visible rows. Figures far larger than any surface count only their visible rows.
  constexpr int kLargestCountedRim = 1 << 15;
  const bool countWholeRim = pen.dotted &&
                             static_cast<std::int64_t>(bottom) - top <= kLargestCountedRim &&
                             static_cast<std::int64_t>(right) - left <= kLargestCountedRim;
  const int firstRow = countWholeRim ? top : visible.y0;
  const int endRow = countWholeRim ? bottom : visible.y1;
  for (int y = firstRow; y < endRow; ++y) {
    int xl = 0, xr = 0;
    if (!rows.Span(y, xl, xr)) continue;
    const bool rowVisible = y >= bounds.y0 && y < bounds.y1;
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
      const int from = countWholeRim ? xl : std::max(xl, bounds.x0);
      const int to = countWholeRim ? xr : std::min(xr, bounds.x1 - 1);
      for (int x = from; x <= to; ++x) {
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
