// The RGBA canvas paints the same pixels as the cairo image surface for every figure, and
// hands text to its painter with the clip and the box of what changed.

#include "draw/raster/rgba_canvas.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "pixel_canvas.h"

namespace {

// The figures below are laid out for this size: some reach the last column 63 and last row 47, and
// others cross the edge on purpose. A change here moves those edge cases.
constexpr int kWidth = 64;
constexpr int kHeight = 48;

// Boxes and text are held as copies, because the painter empties the changed box after recording
// it and a string_view need not outlive the call.
struct TextCall {
  RgbaBox changed;
  RgbaBox clip;
  PixelPoint at;
  std::string text;
  int height = 0;
};

// Records text calls and measures every character as 7 pixels.
class RecordingPainter final : public TextPainter {
 public:
  void Draw(RgbaPixels&, RgbaBox& changed, const RgbaBox& clip, PixelPoint at,
            std::string_view text, const Font& font, ColorWord) override {
    calls.push_back({changed, clip, at, std::string(text), font.height});
    // Emptying the caller's box makes the next recorded call show only what was painted since this
    // one.
    changed = RgbaBox{};
  }
  TextExtent Measure(std::string_view text, const Font& font) override {
    return {7 * static_cast<int>(text.size()), font.height};
  }
  std::vector<TextCall> calls;
};

// The same drawing on both canvases.
using Figure = void (*)(Canvas&);

// Four joined segments: two shallow ones running right and left, a steep one going up, and a
// vertical one going down.
const PixelPoint kZigzag[] = {{2, 2}, {60, 9}, {5, 40}, {33, 1}, {33, 46}};
// Six different words fill a 3 by 2 image, so a wrong pixel order shows. Words such as 0x123456
// have three different bytes, so swapped red and blue show as well.
const ColorWord kImageWords[] = {0x0000FF, 0x00FF00, 0xFF0000, 0x123456, 0xABCDEF, 0x010203};

struct FigureCase {
  const char* label;
  Figure draw;
};

const FigureCase kFigures[] = {
    {"shallow and steep lines in all directions",
     [](Canvas& c) {
       c.Line({3, 4}, {60, 17}, {0x0000FF});
       c.Line({60, 30}, {2, 25}, {0x00FF00});
       c.Line({10, 45}, {17, 1}, {0xFF0000});
       c.Line({40, 2}, {33, 46}, {0xFFFFFF});
       // Start and end are the same point, where a line has no direction; both canvases must still
       // agree.
       c.Line({5, 5}, {5, 5}, {0xFFFFFF});
     }},
    {"axis-parallel lines both ways",
     [](Canvas& c) {
       // Running each direction once shows whether the end point is treated like the start point
       // on both canvases.
       c.Line({1, 10}, {62, 10}, {0xFFFFFF});
       c.Line({62, 12}, {1, 12}, {0x00FF00});
       c.Line({20, 1}, {20, 46}, {0x0000FF});
       c.Line({22, 46}, {22, 1}, {0xFF00FF});
     }},
    {"dotted polyline and dotted lines",
     [](Canvas& c) {
       c.Polyline(kZigzag, {0xFFFFFF, kPenDotted});
       c.Line({0, 44}, {63, 44}, {0x00FFFF, kPenDotted});
     }},
    {"rectangles filled, outlined, dotted, reversed, thin",
     [](Canvas& c) {
       c.Rectangle({2, 2, 30, 20}, {0xFFFFFF}, 0x0000FF);
       // Left and right as well as top and bottom are reversed here: 60 to 35 and 45 to 22.
       c.Rectangle({60, 45, 35, 22}, {0x00FF00, kPenDotted}, 0x333333);
       // One pixel wide, from 5 to 6, so there is no room for a fill between the left and right
       // outline. The next rectangle is one pixel high.
       c.Rectangle({5, 30, 6, 46}, {0xFF0000}, 0x00FF00);
       c.Rectangle({10, 40, 30, 41}, {0xFFFF00}, 0x00FF00);
     }},
    {"ellipses even, odd, dotted and partly outside",
     [](Canvas& c) {
       // The boxes measure 28 by 18 (even), then 31 by 41 (odd). The third starts left of the
       // surface and ends below it, and the last is just 3 by 3.
       c.Ellipse({2, 2, 30, 20}, {0xFFFFFF}, 0x0000FF);
       c.Ellipse({31, 3, 62, 44}, {0x00FF00, kPenDotted}, 0x202020);
       c.Ellipse({-10, 30, 15, 60}, {0xFF0000}, 0x00FFFF);
       c.Ellipse({40, 40, 43, 43}, {0xFFFFFF}, 0xFFFFFF);
     }},
    {"figures under a clip box",
     [](Canvas& c) {
       c.SetClip({10, 8, 50, 30});
       c.Rectangle({0, 0, 64, 48}, {0xFFFFFF}, 0x00FF00);
       c.Line({0, 0}, {63, 47}, {0x0000FF});
       c.Ellipse({5, 5, 55, 40}, {0xFF0000, kPenDotted}, 0x404040);
       c.ResetClip();
       // Drawn from corner to corner after the reset, so a clip that stayed in force would show as
       // missing pixels.
       c.Line({0, 47}, {63, 0}, {0xFFFFFF});
       c.SetClip({40, 40, 20, 20});  // corners reversed: nothing is drawn
       c.Rectangle({0, 0, 64, 48}, {0xFFFFFF}, 0xFFFFFF);
       c.ResetClip();
     }},
    {"image inside and across the edge",
     [](Canvas& c) {
       c.Image({4, 4}, {3, 2, kImageWords});
       // Columns 62 to 64 are asked for and 64 is outside, so the right column is cut. At (-1, -1)
       // below, the first column and first row are cut, so reading must start inside the image.
       c.Image({62, 46}, {3, 2, kImageWords});
       c.Image({-1, -1}, {3, 2, kImageWords});
     }},
};

// 0x00RRGGBB, as PixelAt reports the cairo surface's pixels.
std::uint32_t AsPixelAt(std::uint32_t rgba) {
  // Swaps the red and blue bytes, keeps green and drops alpha: opaque red 0xFF0000FF becomes
  // 0x00FF0000.
  return ((rgba & 0xFF) << 16) | (rgba & 0xFF00) | ((rgba >> 16) & 0xFF);
}

TEST(RgbaCanvas, PaintsTheCairoSurfacesPixelsForEveryFigure) {
  for (const FigureCase& figure : kFigures) {
    SCOPED_TRACE(figure.label);
    PixelCanvas cairo(kWidth, kHeight);
    ASSERT_TRUE(cairo.ok());
    RecordingPainter painter;
    RgbaCanvas rgba(kWidth, kHeight, painter);
    figure.draw(cairo.draw());
    figure.draw(rgba);
    int differing = 0;
    std::string first;
    int painted = 0;
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        // Pixels are stored row by row without padding, so (x, y) is at y * kWidth + x.
        const std::uint32_t word = rgba.pixels().words[static_cast<std::size_t>(y) * kWidth + x];
        EXPECT_EQ(word >> 24, 0xFFu) << "alpha at " << x << "," << y;
        const std::uint32_t mine = AsPixelAt(word);
        if (mine != kWhitePixel) ++painted;
        // The counter goes up only when the pixels differ, because && skips its right side
        // otherwise. Only the first difference is described, which keeps a failing figure from
        // printing thousands of lines.
        if (mine != cairo.At(x, y) && differing++ == 0) {
          first = std::to_string(x) + "," + std::to_string(y) + ": " + PixelName(mine) +
                  " instead of " + PixelName(cairo.At(x, y));
        }
      }
    }
    // Two blank surfaces would match too, so at least one pixel must have left white.
    EXPECT_GT(painted, 0);
    EXPECT_EQ(differing, 0) << "first difference at " << first;
  }
}

TEST(RgbaCanvas, StartsAndClearsToOpaqueWhite) {
  RecordingPainter painter;
  RgbaCanvas canvas(3, 2, painter);
  ASSERT_EQ(canvas.pixels().words.size(), 6u);
  for (std::uint32_t word : canvas.pixels().words) EXPECT_EQ(word, 0xFFFFFFFFu);
  canvas.Rectangle({0, 0, 3, 2}, {0x0000FF}, 0x0000FF);
  // Index 4 is column 1 of row 1, as 1 * 3 + 1 = 4.
  EXPECT_EQ(canvas.pixels().words[4], 0xFF0000FFu);  // red in the lowest byte
  canvas.Clear();
  for (std::uint32_t word : canvas.pixels().words) EXPECT_EQ(word, 0xFFFFFFFFu);
  // After clearing, the changed box must cover the whole surface, since any pixel may have turned
  // white.
  const RgbaBox& changed = canvas.changed();
  EXPECT_EQ(changed.x0, 0);
  EXPECT_EQ(changed.y0, 0);
  EXPECT_EQ(changed.x1, 3);
  EXPECT_EQ(changed.y1, 2);
}

TEST(RgbaCanvas, TextGoesToThePainterWithClipAndChangedBox) {
  RecordingPainter painter;
  RgbaCanvas canvas(kWidth, kHeight, painter);
  // Starts from an empty box, so the first text call sees the rectangle's box and nothing else.
  canvas.changed() = RgbaBox{};
  canvas.Rectangle({5, 6, 9, 10}, {0x0000FF}, 0x0000FF);
  canvas.Text({1, 2}, "ab", {"Arial", 12}, 0);
  canvas.SetClip({8, 9, 100, 20});
  canvas.Text({3, 4}, "c", {"Arial", 14}, 0);
  canvas.Text({3, 4}, "", {"Arial", 14}, 0);  // nothing to draw
  // Left and right are both 30, so the clip has no width.
  canvas.SetClip({30, 30, 30, 40});           // an empty clip draws no text
  canvas.Text({3, 4}, "d", {"Arial", 14}, 0);
  canvas.ResetClip();
  // Four texts were asked for; the empty one and the one under the empty clip must not reach the
  // painter.
  ASSERT_EQ(painter.calls.size(), 2u);
  const TextCall& first = painter.calls[0];
  EXPECT_EQ(first.text, "ab");
  EXPECT_EQ(first.at, (PixelPoint{1, 2}));
  EXPECT_EQ(first.height, 12);
  EXPECT_EQ(first.changed.x0, 5);
  EXPECT_EQ(first.changed.y0, 6);
  EXPECT_EQ(first.changed.x1, 9);
  EXPECT_EQ(first.changed.y1, 10);
  EXPECT_EQ(first.clip.x1, kWidth);
  const TextCall& second = painter.calls[1];
  // Nothing was painted between the two recorded texts, and the painter emptied the box after the
  // first.
  EXPECT_TRUE(second.changed.Empty());
  EXPECT_EQ(second.clip.x0, 8);
  EXPECT_EQ(second.clip.y0, 9);
  // The clip asked for x up to 100.
  EXPECT_EQ(second.clip.x1, kWidth);  // the clip ends at the surface
  EXPECT_EQ(second.clip.y1, 20);
  EXPECT_EQ(canvas.MeasureText("abc", {"Arial", 12}).width, 21);
}

}  // namespace
