// The canvas on a cairo context owned by the caller (window paint context, printed page).
// Such a context goes through cairo rectangles instead of direct pixel writes; the pixels
// must come out the same as on the owned image surface.

#include <cairo/cairo.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "draw/cairo/cairo_canvas.h"
#include "draw/panels.h"
#include "draw/primitives.h"

namespace {

// The same calls run on the owned surface, on a foreign context and on a null context, so the
// scene mixes solid and dotted pens, fills, images, clipping and text. Figures overlap, and later
// ones paint over earlier ones, so changing the order of calls changes the pixels compared.
void DrawScene(Canvas& canvas, int width, int height) {
  ClearBackground(canvas, MakeScreenLayout(width, height));
  DrawSunkenBox(canvas, 5, 5, 150, 90);
  DrawGradientBar(canvas, 160, 5, 300, 25, 0);
  DrawGradientBar(canvas, 160, 30, 300, 90, 1);
  // Twelve lines fan out from (8,8) to row 88, with end columns from 8 to 8 + 11 * 12 = 140. They
  // run from exactly vertical to flatter than 45 degrees, so both steep and shallow stepping are
  // compared.
  for (int i = 0; i < 12; ++i) canvas.Line({8, 8}, {8 + i * 12, 88}, {kBlack});
  canvas.Line({140, 8}, {10, 60}, {kBlack});
  const Pen dotted{kBlack, kPenDotted};
  canvas.Line({100, 10}, {100, 88}, dotted);
  canvas.Line({10, 70}, {140, 20}, dotted);
  const PixelPoint zigzag[] = {{10, 80}, {40, 60}, {70, 85}, {100, 62}, {140, 88}};
  canvas.Polyline(zigzag, dotted);
  canvas.Polyline(zigzag, {kDarkRed});
  canvas.Ellipse({20, 100, 90, 150}, dotted, RgbWord(255, 255, 0));
  canvas.Rectangle({100, 100, 150, 150}, dotted, RgbWord(255, 255, 0));
  // Eight small ellipses, all 4 wide, with heights growing from 4 to 11. At these sizes a rounding
  // difference of one pixel changes the whole shape.
  for (int i = 0; i < 8; ++i) {
    canvas.Ellipse({160 + i * 12, 100, 164 + i * 12, 104 + i}, {kDarkRed}, kWhite);
  }
  // A picture of 6 x 4 pixels, half of it inside the clip box below.
  std::vector<ColorWord> picture;
  // The 24 words fill 6 x 4 pixels. At i = 23 the parts are 230 and 25, so each stays within a
  // byte and no two pixels share a colour.
  for (int i = 0; i < 24; ++i) picture.push_back(RgbWord(10 * i, 255 - 10 * i, 128));
  canvas.Image({152, 116}, {6, 4, picture});
  {
    // The braces end the clip before the two labels below, which start at columns 240 and 230,
    // right of this box.
    const ClipScope clip(canvas, {160, 120, 220, 160});
    canvas.Ellipse({150, 110, 260, 170}, {kDarkRed}, kWhite);
    DrawText(canvas, 150, 140, {{"Arial", 17}, kBlack}, "%s", "Clipped text");
    // The image spans columns 155 to 160 and rows 118 to 121, so what falls into the clip box is
    // column 160 at rows 120 and 121.
    canvas.Image({155, 118}, {6, 4, picture});
  }
  DrawText(canvas, 240, 130, {{"Symbol", 20}, kBlack}, "j:");
  DrawText(canvas, 230, 155, {{"Times New Roman", 15}, kBlack}, "-90.00\xB0");
}

// Returns the pixels row by row without the padding at the row ends, so index y * width + x holds
// on any stride. The flush must come first, as cairo may still hold drawing back from the memory.
std::vector<std::uint32_t> ImagePixels(cairo_surface_t* image) {
  cairo_surface_flush(image);
  const int width = cairo_image_surface_get_width(image);
  const int height = cairo_image_surface_get_height(image);
  // Cairo gives the stride in bytes; a pixel takes four, and a row may be longer than the width.
  const int stride = cairo_image_surface_get_stride(image) / 4;
  const auto* data = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(image));
  std::vector<std::uint32_t> pixels;
  for (int y = 0; y < height; ++y) {
    // The top byte is unused in RGB24 and may hold anything, so it is masked off before comparing.
    for (int x = 0; x < width; ++x) pixels.push_back(data[y * stride + x] & 0x00FFFFFFu);
  }
  return pixels;
}

// Plays the caller who owns the context. The surface is declared before cr because cr is created
// from it, and members are initialised in order of declaration. Do not copy an object: both copies
// would destroy the same pair.
struct OwnedContext {
  cairo_surface_t* surface;
  cairo_t* cr;
  OwnedContext(int width, int height)
      : surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height)),
        cr(cairo_create(surface)) {
    // A new image surface starts out black, on which black lines would not show. White is also the
    // background of the owned surface.
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
  }
  ~OwnedContext() {
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
  }
  // Takes device pixels, whatever translation or scale the context carries, and does not check the
  // range.
  std::uint32_t At(int x, int y) {
    cairo_surface_flush(surface);
    const int stride = cairo_image_surface_get_stride(surface) / 4;
    return reinterpret_cast<const std::uint32_t*>(
               cairo_image_surface_get_data(surface))[y * stride + x] &
           0x00FFFFFFu;
  }
};

TEST(CairoContext, ForeignContextDrawsTheSamePixelsAsTheImageSurface) {
  constexpr int kWidth = 320, kHeight = 170;
  auto surface = RenderSurface::Create(RenderFormat::Png, kWidth, kHeight, "");
  ASSERT_NE(surface, nullptr);
  DrawScene(surface->GetCanvas(), kWidth, kHeight);
  // Collected row by row, the same order as ImagePixels, so equal indexes mean equal positions.
  std::vector<std::uint32_t> owned;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) owned.push_back(surface->PixelAt(x, y));
  }

  OwnedContext context(kWidth, kHeight);
  {
    std::unique_ptr<Canvas> canvas = CreateCairoCanvas(context.cr);
    ASSERT_NE(canvas, nullptr);
    DrawScene(*canvas, kWidth, kHeight);
  }
  const std::vector<std::uint32_t> foreign = ImagePixels(context.surface);
  // The loop below indexes both lists by the size of one, so unequal sizes must end the test here.
  ASSERT_EQ(foreign.size(), owned.size());
  int differing = 0;
  int firstX = -1, firstY = -1;
  for (std::size_t i = 0; i < owned.size(); ++i) {
    if (owned[i] == foreign[i]) continue;
    // The old value of the counter is tested, so the position is kept for the first difference
    // alone. Index 1000 becomes column 1000 % 320 = 40, row 1000 / 320 = 3.
    if (differing++ == 0) {
      firstX = static_cast<int>(i % kWidth);
      firstY = static_cast<int>(i / kWidth);
    }
  }
  EXPECT_EQ(differing, 0) << "first at " << firstX << "," << firstY;
}

// The caller sets an antialias mode, a green source and a clip, and must find all three again once
// the canvas is destroyed. The canvas therefore lives in an inner block, and the checks follow it.
TEST(CairoContext, CallerStateComesBack) {
  OwnedContext context(60, 60);
  cairo_set_antialias(context.cr, CAIRO_ANTIALIAS_DEFAULT);
  cairo_set_source_rgb(context.cr, 0, 1, 0);
  // The clip keeps columns 0 to 29, so half of what the canvas draws must be lost.
  cairo_rectangle(context.cr, 0, 0, 30, 60);
  cairo_clip(context.cr);
  {
    std::unique_ptr<Canvas> canvas = CreateCairoCanvas(context.cr);
    canvas->Rectangle({0, 0, 60, 60}, {kBlack}, RgbWord(0, 0, 255));  // the caller's clip holds
    canvas->SetClip({0, 0, 60, 10});
    // Resetting must lead back to the caller's clip, not to the whole surface. Otherwise the line
    // drawn next would show at (40,50).
    canvas->ResetClip();
    canvas->Line({0, 50}, {60, 50}, {kBlack});
  }
  EXPECT_EQ(context.At(10, 10), 0x0000FFu);
  EXPECT_EQ(context.At(40, 10), 0xFFFFFFu);
  EXPECT_EQ(context.At(20, 50), 0x000000u);
  EXPECT_EQ(context.At(40, 50), 0xFFFFFFu);
  EXPECT_EQ(cairo_get_antialias(context.cr), CAIRO_ANTIALIAS_DEFAULT);
  double r = 0, g = 0, b = 0, a = 0;
  // This call succeeds just for a solid colour, so the status already proves that no other kind of
  // pattern was left as the source.
  ASSERT_EQ(cairo_pattern_get_rgba(cairo_get_source(context.cr), &r, &g, &b, &a),
            CAIRO_STATUS_SUCCESS);
  EXPECT_EQ(g, 1.0);
  EXPECT_EQ(r, 0.0);
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  cairo_clip_extents(context.cr, &x1, &y1, &x2, &y2);
  EXPECT_EQ(x2, 30.0);
  // An error sticks to a cairo context, so one look at the end covers all the calls before it.
  EXPECT_EQ(cairo_status(context.cr), CAIRO_STATUS_SUCCESS);
}

TEST(CairoContext, TranslatedContextKeepsWholePixels) {
  OwnedContext context(40, 40);
  cairo_translate(context.cr, 10, 5);
  {
    std::unique_ptr<Canvas> canvas = CreateCairoCanvas(context.cr);
    // The end pixel is left out, so with the offset (10,5) this covers device rows 5 to 8 in
    // column 10. The diagonal covers (15,5) to (18,8), and (19,9) stays white.
    canvas->Line({0, 0}, {0, 4}, {kBlack});
    canvas->Line({5, 0}, {9, 4}, {kBlack});
  }
  EXPECT_EQ(context.At(10, 5), 0u);
  EXPECT_EQ(context.At(10, 8), 0u);
  EXPECT_EQ(context.At(10, 9), 0xFFFFFFu);
  EXPECT_EQ(context.At(10, 4), 0xFFFFFFu);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(context.At(15 + i, 5 + i), 0u) << i;
  EXPECT_EQ(context.At(19, 9), 0xFFFFFFu);
}

// Regression: on a preview page, a screen scaled down to a third, one-pixel lines fell between
// the device's pixels and vanished (the legend samples of the information panel).
TEST(CairoContext, ScaledDownContextKeepsEveryLineVisible) {
  OwnedContext context(120, 60);
  cairo_scale(context.cr, 0.3, 0.3);
  {
    std::unique_ptr<Canvas> canvas = CreateCairoCanvas(context.cr);
    // The lines lie 17 and 37 units apart, which is 5.1 and 11.1 device pixels. Their positions
    // between the device's pixels thus shift from line to line.
    for (int i = 0; i < 10; ++i) {
      canvas->Line({10, 10 + 17 * i}, {300, 10 + 17 * i}, {kBlack});  // horizontal
      canvas->Line({20 + 37 * i, 5}, {20 + 37 * i, 60}, {kBlack});    // vertical
    }
  }
  for (int i = 0; i < 10; ++i) {
    SCOPED_TRACE(i);
    // Device rows and columns the lines' boxes start in: trunc(user * 0.3).
    const int row = static_cast<int>((10 + 17 * i) * 0.3);
    // For i = 1 the row is trunc(27 * 0.3) = 8 and the column trunc(57 * 0.3) = 17.
    const int column = static_cast<int>((20 + 37 * i) * 0.3);
    int horizontal = 0, vertical = 0;
    // Either of two neighbouring pixels may carry the line, but it must be fully black; a blended
    // grey does not count.
    for (int dy = 0; dy <= 1; ++dy) horizontal += context.At(50, row + dy) == 0u;
    for (int dx = 0; dx <= 1; ++dx) vertical += context.At(column + dx, 10) == 0u;
    EXPECT_GE(horizontal, 1);
    EXPECT_GE(vertical, 1);
  }
}

// A null context still yields a canvas object, so callers can draw without testing for it. The
// width may be zero but not negative.
TEST(CairoContext, NullContextDrawsNothingAndDoesNotCrash) {
  std::unique_ptr<Canvas> canvas = CreateCairoCanvas(nullptr);
  ASSERT_NE(canvas, nullptr);
  DrawScene(*canvas, 320, 170);
  EXPECT_GE(TextWidth(*canvas, {"Arial", 17}, "abc"), 0);
}

}  // namespace
