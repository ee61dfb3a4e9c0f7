#pragma once

// Pixel geometry shared by the cairo canvas and the RGBA canvas, with no drawing library
// behind it: every shape is reduced to rectangles of whole pixels that a sink then paints, so
// all outputs get the same pixels.

#include <cstdint>
#include <vector>

#include "draw/canvas.h"

namespace raster {

// Half-open pixel box x0..x1-1, y0..y1-1.
struct PixelBox {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool Empty() const { return x1 <= x0 || y1 <= y0; }
};

inline PixelBox Intersect(const PixelBox& a, const PixelBox& b) {
  return {a.x0 > b.x0 ? a.x0 : b.x0, a.y0 > b.y0 ? a.y0 : b.y0, a.x1 < b.x1 ? a.x1 : b.x1,
          a.y1 < b.y1 ? a.y1 : b.y1};
}

// Receives solid runs of pixels. A sink clips to its own box; the rasteriser only uses the
// box to skip work far outside it.
class PixelSink {
 public:
  virtual ~PixelSink() = default;
  virtual void FillBox(int x, int y, int width, int height, ColorWord color) = 0;
  // Many boxes of one colour, each given as x0, y0, x1, y1 (half-open).
  virtual void FillBoxes(const PixelBox* boxes, int count, ColorWord color) {
    const PixelBox bounds = Bounds();
    for (int i = 0; i < count; ++i) {
      const PixelBox box = Intersect(boxes[i], bounds);
      if (!box.Empty()) FillBox(box.x0, box.y0, box.x1 - box.x0, box.y1 - box.y0, color);
    }
  }
  // Everything painted so far is final (batched output is flushed).
  virtual void Commit() {}
  virtual PixelBox Bounds() const = 0;
};

// How a pen paints: `on` pixels in its colour; a dotted pen leaves the pixels in its gaps
// alone.
// compat: D11 dotted gaps are never painted
struct PenPaint {
  ColorWord color = 0;
  bool dotted = false;
};

// Cosmetic dotted pen: three pixels on, three off, counted from a figure's first pixel.
// compat: D8 dotted 3 on 3 off
inline constexpr int kDotOn = 3;
inline constexpr int kDotPeriod = 6;
inline bool DotIsOn(std::int64_t index) {
  return index % kDotPeriod < kDotOn;
}

// Line from (x1, y1) towards (x2, y2): the start pixel is painted, the end pixel is not; one
// pixel per step along the major axis. A zero-length line paints nothing.
void Line(PixelSink& sink, int x1, int y1, int x2, int y2, const PenPaint& pen);

// Box figure covering left..right-1, top..bottom-1 (the corners may come in any order):
// a one-pixel outline with the pen and the inside with the brush.
void Rectangle(PixelSink& sink, int left, int top, int right, int bottom, const PenPaint& pen,
               ColorWord brush);

// Ellipse inscribed in the box, covering the pixels whose centres lie inside it; the outline
// is the one-pixel rim of that region (pixels with a 4-neighbour outside).
void Ellipse(PixelSink& sink, int left, int top, int right, int bottom, const PenPaint& pen,
             ColorWord brush);

}  // namespace raster
