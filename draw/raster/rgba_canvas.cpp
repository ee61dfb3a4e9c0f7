/*
 * Draws shapes, text and images into an in-memory buffer of 32-bit pixel words. Each shape call
 * builds a short-lived sink over the buffer, the clip box and the changed box; the rasteriser
 * reduces the shape to pixel boxes, which the sink clips and fills. Text is passed on to the
 * painter given at construction, while images are copied here row by row. Shapes and images widen
 * the changed box by the area they painted.
 */
#include "draw/raster/rgba_canvas.h"

#include <algorithm>
#include <cstddef>

#include "draw/raster/pixel_geometry.h"

namespace {

RgbaBox Meet(const RgbaBox& a, const RgbaBox& b) {
  return {std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}

// An empty box is replaced, not merged, because its corners would stretch the result: {0, 0, 0, 0}
// grown by {10, 10, 20, 20} must not start at 0.
void Grow(RgbaBox& box, const RgbaBox& more) {
  if (more.Empty()) return;
  if (box.Empty()) {
    box = more;
    return;
  }
  box = {std::min(box.x0, more.x0), std::min(box.y0, more.y0), std::max(box.x1, more.x1),
         std::max(box.y1, more.y1)};
}

// Paints the rasteriser's boxes into the buffer, clipped to the canvas' clip box, and keeps
// the box of what changed.
class BufferSink final : public raster::PixelSink {
 public:
  BufferSink(RgbaPixels& pixels, const RgbaBox& clip, RgbaBox& changed)
      : pixels_(pixels), clip_(clip), changed_(changed) {}

  void FillBox(int x, int y, int width, int height, ColorWord color) override {
    // The clip box stays within the buffer, so clipping first keeps the fill inside its row.
    const RgbaBox box = Meet({x, y, x + width, y + height}, clip_);
    if (box.Empty()) return;
    const std::uint32_t word = RgbaWord(color);
    for (int row = box.y0; row < box.y1; ++row) {
      std::uint32_t* line = pixels_.Row(row);
      std::fill(line + box.x0, line + box.x1, word);
    }
    Grow(changed_, box);
  }

  raster::PixelBox Bounds() const override { return {clip_.x0, clip_.y0, clip_.x1, clip_.y1}; }

 private:
  RgbaPixels& pixels_;
  const RgbaBox& clip_;
  RgbaBox& changed_;
};

raster::PenPaint Paint(const Pen& pen) {
  return {pen.color, pen.style == kPenDotted};
}

}  // namespace

RgbaCanvas::RgbaCanvas(int width, int height, TextPainter& text) : text_(text) {
  pixels_.width = std::max(width, 0);
  pixels_.height = std::max(height, 0);
  // The cast makes the product a size_t, so large dimensions do not overflow int.
  pixels_.words.resize(static_cast<std::size_t>(pixels_.width) * pixels_.height);
  Clear();
}

void RgbaCanvas::Clear() {
  std::fill(pixels_.words.begin(), pixels_.words.end(), RgbaWord(0xFFFFFF));
  ResetClip();
  changed_ = {0, 0, pixels_.width, pixels_.height};
}

void RgbaCanvas::Line(PixelPoint from, PixelPoint to, const Pen& pen) {
  BufferSink sink(pixels_, clip_, changed_);
  raster::Line(sink, from.x, from.y, to.x, to.y, Paint(pen));
}

void RgbaCanvas::Polyline(std::span<const PixelPoint> points, const Pen& pen) {
  BufferSink sink(pixels_, clip_, changed_);
  const raster::PenPaint paint = Paint(pen);
  // Each segment leaves out its end pixel and the next one starts there, so the last point stays
  // unpainted. Dots restart at every segment; fewer than two points draw nothing.
  for (std::size_t i = 1; i < points.size(); ++i) {
    raster::Line(sink, points[i - 1].x, points[i - 1].y, points[i].x, points[i].y, paint);
  }
}

void RgbaCanvas::Rectangle(const PixelRect& box, const Pen& pen, ColorWord fill) {
  BufferSink sink(pixels_, clip_, changed_);
  raster::Rectangle(sink, box.left, box.top, box.right, box.bottom, Paint(pen), fill);
}

void RgbaCanvas::Ellipse(const PixelRect& box, const Pen& pen, ColorWord fill) {
  BufferSink sink(pixels_, clip_, changed_);
  raster::Ellipse(sink, box.left, box.top, box.right, box.bottom, Paint(pen), fill);
}

void RgbaCanvas::Text(PixelPoint at, std::string_view text, const Font& font, ColorWord color) {
  if (text.empty() || clip_.Empty()) return;
  text_.Draw(pixels_, changed_, clip_, at, text, font, color);
}

TextExtent RgbaCanvas::MeasureText(std::string_view text, const Font& font) {
  return text_.Measure(text, font);
}

void RgbaCanvas::SetClip(const PixelRect& box) {
  // Corners in the wrong order clip everything away, as on the cairo surfaces.
  clip_ = Meet({box.left, box.top, box.right, box.bottom}, {0, 0, pixels_.width, pixels_.height});
}

void RgbaCanvas::ResetClip() {
  clip_ = {0, 0, pixels_.width, pixels_.height};
}

void RgbaCanvas::Image(PixelPoint at, const PixelImage& image) {
  // Dividing avoids an overflowing width * height: 29 pixels for a 10 x 3 image give 29 / 10 = 2 <
  // 3, so nothing is drawn.
  if (image.width <= 0 || image.height <= 0 ||
      image.pixels.size() / static_cast<std::size_t>(image.width) <
          static_cast<std::size_t>(image.height)) {
    return;
  }
  const RgbaBox box = Meet({at.x, at.y, at.x + image.width, at.y + image.height}, clip_);
  if (box.Empty()) return;
  for (int row = box.y0; row < box.y1; ++row) {
    // Skips the clipped rows and columns: with at.x = -5 and box.x0 = 0, reading starts at source
    // column 5.
    const ColorWord* source = image.pixels.data() +
                              static_cast<std::ptrdiff_t>(row - at.y) * image.width +
                              (box.x0 - at.x);
    std::uint32_t* line = pixels_.Row(row);
    for (int x = box.x0; x < box.x1; ++x) line[x] = RgbaWord(*source++);
  }
  Grow(changed_, box);
}
