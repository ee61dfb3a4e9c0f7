#pragma once

// A canvas that paints whole pixels into an RGBA buffer of its own, by the same pixel
// geometry as the cairo backend's image surfaces, so lines, boxes and fills come out the same
// pixels. Text is left to a TextPainter, which draws glyphs into the same buffer.

#include <cstdint>
#include <string_view>
#include <vector>

#include "draw/canvas.h"

// Pixels as bytes R, G, B, A in memory (a 32-bit word R | G << 8 | B << 16 | A << 24 on a
// little-endian machine), row by row from the top-left one: the layout of a browser's
// ImageData.
struct RgbaPixels {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> words;

  std::uint32_t* Row(int y) { return words.data() + static_cast<std::ptrdiff_t>(y) * width; }
};

// A half-open box of pixels x0..x1-1, y0..y1-1.
struct RgbaBox {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool Empty() const { return x1 <= x0 || y1 <= y0; }
};

// The colour word of the screens as an opaque RGBA word.
constexpr std::uint32_t RgbaWord(ColorWord color) {
  return (color & 0x00FFFFFFu) | 0xFF000000u;
}

class TextPainter {
 public:
  virtual ~TextPainter() = default;
  // Draws the glyphs of `text` into `pixels`, inside `clip` only. `changed` is the box of
  // pixels the canvas painted since the painter last drew; the painter may need them (a
  // painter that composites elsewhere copies them out first) and then empties it.
  virtual void Draw(RgbaPixels& pixels, RgbaBox& changed, const RgbaBox& clip, PixelPoint at,
                    std::string_view text, const Font& font, ColorWord color) = 0;
  virtual TextExtent Measure(std::string_view text, const Font& font) = 0;
};

class RgbaCanvas final : public Canvas {
 public:
  // A width x height surface (negative sizes count as 0), every pixel opaque white, like an
  // erased window.
  RgbaCanvas(int width, int height, TextPainter& text);

  // Every pixel opaque white again and no clip; the whole surface counts as changed.
  void Clear();

  void Line(PixelPoint from, PixelPoint to, const Pen& pen) override;
  void Polyline(std::span<const PixelPoint> points, const Pen& pen) override;
  void Rectangle(const PixelRect& box, const Pen& pen, ColorWord fill) override;
  void Ellipse(const PixelRect& box, const Pen& pen, ColorWord fill) override;
  void Text(PixelPoint at, std::string_view text, const Font& font, ColorWord color) override;
  TextExtent MeasureText(std::string_view text, const Font& font) override;
  void SetClip(const PixelRect& box) override;
  void ResetClip() override;
  void Image(PixelPoint at, const PixelImage& image) override;

  RgbaPixels& pixels() { return pixels_; }
  const RgbaPixels& pixels() const { return pixels_; }
  // The pixels painted since the text painter last drew (or since Clear).
  RgbaBox& changed() { return changed_; }

 private:
  RgbaPixels pixels_;
  TextPainter& text_;
  RgbaBox clip_;
  RgbaBox changed_;
};
