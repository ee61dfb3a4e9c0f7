// The PNG encoder: what a decoder reads back is the surface, however the rows were split.

#include "draw/cairo/cairo_png.h"

#include <cairo.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

namespace {

// The process id separates parallel runs, and the prefix keeps these files apart from those of the
// other drawing tests.
std::string OutputPath(const std::string& name) {
  return ::testing::TempDir() + "vizerad_png_" + std::to_string(getpid()) + "_" + name;
}

// Flat bands, a repeated row, single odd pixels and a noisy block: every kind of row the
// filter and the deflater meet. The noise is a fixed linear congruential sequence.
cairo_surface_t* TestImage(int width, int height) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
  // Cairo requires a flush before its pixels are touched directly and a mark_dirty afterwards, so
  // that it does not work with outdated contents.
  cairo_surface_flush(surface);
  unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  std::uint32_t state = 12345;
  for (int y = 0; y < height; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(data + std::ptrdiff_t(y) * stride);
    for (int x = 0; x < width; ++x) {
      // Bands of seven rows: 0 to 6 grey, 7 to 13 blue, then grey again. Red pixels stand at
      // columns 5, 18, 31 and so on.
      std::uint32_t pixel = (y / 7) % 2 == 0 ? 0xC8C8C8u : 0x0000FFu;
      if (x % 13 == 5) pixel = 0xFF0000u;
      // The noise fills the left third below the middle: in a 37 x 11 image, columns 0 to 11 of
      // rows 6 to 10.
      if (x < width / 3 && y > height / 2) {
        // Unsigned arithmetic wraps at 32 bits by definition, so each run gives the same image.
        // The shift keeps the upper 24 bits.
        state = state * 1664525u + 1013904223u;
        pixel = state >> 8;
      }
      row[x] = pixel & 0xFFFFFFu;
    }
  }
  cairo_surface_mark_dirty(surface);
  return surface;
}

// Counts the pixels where the decoded file and the surface differ; -1 when the file does not
// decode to an image of the surface's size.
long DifferingPixels(cairo_surface_t* expected, const std::string& path) {
  // Cairo's own reader does the decoding, independent of the encoder under test. On failure it
  // returns a surface with an error status, not null, so the status is checked first and the
  // surface is destroyed in any case.
  cairo_surface_t* decoded = cairo_image_surface_create_from_png(path.c_str());
  long differing = -1;
  const int width = cairo_image_surface_get_width(expected);
  const int height = cairo_image_surface_get_height(expected);
  if (cairo_surface_status(decoded) == CAIRO_STATUS_SUCCESS &&
      cairo_image_surface_get_width(decoded) == width &&
      cairo_image_surface_get_height(decoded) == height) {
    differing = 0;
    for (int y = 0; y < height; ++y) {
      // Each surface is stepped with its own stride, as the two need not be laid out alike.
      const auto* a = reinterpret_cast<const std::uint32_t*>(
          cairo_image_surface_get_data(expected) +
          std::ptrdiff_t(y) * cairo_image_surface_get_stride(expected));
      const auto* b = reinterpret_cast<const std::uint32_t*>(
          cairo_image_surface_get_data(decoded) +
          std::ptrdiff_t(y) * cairo_image_surface_get_stride(decoded));
      for (int x = 0; x < width; ++x) {
        if ((a[x] & 0xFFFFFFu) != (b[x] & 0xFFFFFFu)) ++differing;
      }
    }
  }
  cairo_surface_destroy(decoded);
  return differing;
}

// Splitting the rows into strips must not show in the picture. The table includes more strips than
// rows (1 x 1 in four, 5 x 3 in eight) and rows that do not divide evenly (100 in three, 97 in
// two).
TEST(CairoPng, DecodesToTheSurfaceForEveryNumberOfStrips) {
  struct Case {
    const char* label;
    int width, height;
    unsigned strips;  // 0: the writer's own choice
  };
  const Case cases[] = {
      {"one pixel", 1, 1, 0},          {"one pixel, four strips asked", 1, 1, 4},
      {"small, one strip", 37, 11, 1}, {"small, one strip a row", 5, 3, 8},
      {"two strips", 301, 97, 2},      {"three uneven strips", 1001, 100, 3},
      {"four strips", 1512, 936, 4},   {"own choice at full size", 1512, 936, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    cairo_surface_t* surface = TestImage(c.width, c.height);
    const std::string path = OutputPath("strips.png");
    ASSERT_TRUE(WriteImageSurfacePng(surface, path, c.strips));
    // An unreadable file gives -1 and so fails here as well.
    EXPECT_EQ(DifferingPixels(surface, path), 0);
    std::remove(path.c_str());
    cairo_surface_destroy(surface);
  }
}

// The number of cores is passed in, so the results do not depend on the machine. At 1512 x 936
// one, two and eight cores give 1, 2 and 4 strips. The 400000 x 2 image has 800,000 pixels, twice
// those of the 1000 x 400 one, yet its two rows hold it to two strips. An image without pixels
// still counts as one strip.
TEST(CairoPng, StripCountFollowsSizeCoresAndRows) {
  struct Case {
    const char* label;
    int width, height;
    unsigned cores, expected;
  };
  const Case cases[] = {
      {"small image", 100, 100, 8, 1},
      {"the render size on many cores", 1512, 936, 8, 4},
      {"the render size on one core", 1512, 936, 1, 1},
      {"the render size on two cores", 1512, 936, 2, 2},
      {"twice the strip size", 1000, 400, 8, 2},
      {"more strips by size than rows", 400000, 2, 8, 2},
      {"no pixels", 0, 10, 8, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(PngStripCount(c.width, c.height, c.cores), c.expected);
  }
}

// Both refusals are reported as false. The ARGB32 surface is refused for its format; the second
// surface is of the kind written above, so there the missing directory is the cause. The caller
// still owns the surface after a refusal and destroys it.
TEST(CairoPng, RefusesSurfacesItCannotWrite) {
  cairo_surface_t* argb = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 4, 4);
  EXPECT_FALSE(WriteImageSurfacePng(argb, OutputPath("argb.png")));
  cairo_surface_destroy(argb);
  cairo_surface_t* rgb = TestImage(4, 4);
  EXPECT_FALSE(WriteImageSurfacePng(rgb, OutputPath("missing-dir/x.png")));
  cairo_surface_destroy(rgb);
}

}  // namespace
