#pragma once

// The surface every screen draws on. Each call carries everything it draws with: the pen,
// the fill, the font and the colour are values passed with the call. A canvas keeps no
// current pen, brush or font; the one thing it holds from call to call is the clip box,
// which a screen sets and resets within its own drawing (ClipScope). Nothing of one repaint
// reaches the next.
//
// Coordinates are whole pixels of the target as the layout computes them: origin at the
// top-left corner, x to the right, y downwards. A backend turns them into output by these
// rules, which the screens were laid out for:
//
// - Line: from `from` towards `to`; on a pixel target the start pixel is drawn and the end
//   pixel is not, one pixel per step along the longer axis (halves of the shorter one round
//   away from the start). A line of zero length draws nothing. A polyline is the line from
//   each point to the next.
// - Rectangle and Ellipse: the figure in the box covers the pixels left..right-1 and
//   top..bottom-1 (the corners may come in either order); the pen draws a one-pixel outline
//   (the box's rim, or the rim of the pixels whose centres lie inside the inscribed ellipse)
//   and `fill` the inside. Shapes are not anti-aliased.
// - kPenDotted: three pixels on, three off, counted from the first pixel of each figure (of
//   each line of a polyline); the gaps leave what is under them.
// - Text: single bytes in Windows-1252, or the codes of the "Symbol" face when that face is
//   asked for. The top-left corner of the first character cell lands on `at`; the cell is
//   font.height pixels high (ascent + descent of the face), so the baseline lies at
//   at.y + round(height * ascent / (ascent + descent)). Only the glyphs are drawn: the
//   background between and behind them stays as it was.
// - MeasureText: the width the text takes when drawn (the sum of its glyph advances) and
//   the cell height.
// - SetClip: limits all output to the pixels left..right-1, top..bottom-1 until ResetClip.
//   Clips do not nest.
// - Image: the image's top-left pixel lands on `at`, one image pixel per target pixel.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

// Colour word as the screens write colours: 0x00BBGGRR, red in the lowest byte.
using ColorWord = std::uint32_t;

constexpr ColorWord RgbWord(int red, int green, int blue) {
  return static_cast<ColorWord>(red & 0xFF) | (static_cast<ColorWord>(green & 0xFF) << 8) |
         (static_cast<ColorWord>(blue & 0xFF) << 16);
}
constexpr int RedOf(ColorWord word) {
  return static_cast<int>(word & 0xFF);
}
constexpr int GreenOf(ColorWord word) {
  return static_cast<int>((word >> 8) & 0xFF);
}
constexpr int BlueOf(ColorWord word) {
  return static_cast<int>((word >> 16) & 0xFF);
}

struct PixelPoint {
  int x = 0;
  int y = 0;
  bool operator==(const PixelPoint&) const = default;
};

// A box of pixels; what it covers is said with each call that takes one.
struct PixelRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  bool operator==(const PixelRect&) const = default;
};

enum class PenStyle { Solid, Dotted };
inline constexpr PenStyle kPenSolid = PenStyle::Solid;
inline constexpr PenStyle kPenDotted = PenStyle::Dotted;

struct Pen {
  ColorWord color = 0;
  PenStyle style = kPenSolid;
  // In pixels. Every screen draws one pixel wide, the only width the cairo backend draws.
  int width = 1;
};

inline constexpr int kThinWeight = 100;
inline constexpr int kRegularWeight = 400;

struct Font {
  // Any name; "Arial", "Times New Roman", "Arial Black" and "Symbol" are the faces the
  // screens ask for, and a name no face has ("font") gets the backend's default face.
  std::string_view face;
  int height = 0;  // character cell height in pixels (ascent + descent)
  // compat: D4 weight 100 draws as regular
  // The screens ask for 100, which draws as the face's regular cut: the faces in use have no
  // lighter one, and the heavy look of "Arial Black" comes from its name.
  int weight = kThinWeight;
};

struct TextExtent {
  int width = 0;
  int height = 0;
};

// Opaque pixels, row by row from the top-left one, `width` to a row.
struct PixelImage {
  int width = 0;
  int height = 0;
  std::span<const ColorWord> pixels;  // width * height words
};

class Canvas {
 public:
  virtual ~Canvas() = default;

  virtual void Line(PixelPoint from, PixelPoint to, const Pen& pen) = 0;
  virtual void Polyline(std::span<const PixelPoint> points, const Pen& pen) {
    for (std::size_t i = 1; i < points.size(); ++i) Line(points[i - 1], points[i], pen);
  }
  virtual void Rectangle(const PixelRect& box, const Pen& pen, ColorWord fill) = 0;
  virtual void Ellipse(const PixelRect& box, const Pen& pen, ColorWord fill) = 0;

  virtual void Text(PixelPoint at, std::string_view text, const Font& font, ColorWord color) = 0;
  virtual TextExtent MeasureText(std::string_view text, const Font& font) = 0;

  virtual void SetClip(const PixelRect& box) = 0;
  virtual void ResetClip() = 0;

  virtual void Image(PixelPoint at, const PixelImage& image) = 0;
};

// The clip box for the lifetime of the scope.
class ClipScope {
 public:
  ClipScope(Canvas& canvas, const PixelRect& box) : canvas_(canvas) { canvas_.SetClip(box); }
  ~ClipScope() { canvas_.ResetClip(); }
  ClipScope(const ClipScope&) = delete;
  ClipScope& operator=(const ClipScope&) = delete;

 private:
  Canvas& canvas_;
};
