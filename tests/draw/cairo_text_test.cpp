// Text on the cairo canvas: cell heights, face map, encodings, widths and backgrounds.
//
// Expected widths come from the fonts' own metrics (units per em, advance widths), worked by
// hand: the canvas sizes the em so that usWinAscent + usWinDescent fill the asked height.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "draw/primitives.h"
#include "pixel_canvas.h"

namespace {

constexpr ColorWord kDarkRedWord = 0x000000BF;  // (191, 0, 0)
constexpr ColorWord kWhiteWord = 0x00FFFFFF;

// Pixels of a canvas region, to compare two drawings.
std::vector<std::uint32_t> Snapshot(PixelCanvas& canvas) {
  std::vector<std::uint32_t> pixels;
  for (int y = 0; y < canvas.height(); ++y) {
    for (int x = 0; x < canvas.width(); ++x) pixels.push_back(canvas.At(x, y));
  }
  return pixels;
}

std::vector<std::uint32_t> DrawnText(const char* face, int height, const char* text) {
  PixelCanvas canvas(260, 90);
  if (!canvas.ok()) return {};
  canvas.draw().Text({5, 5}, text, {face, height}, 0);
  return Snapshot(canvas);
}

TEST(CairoText, InkStaysInsideTheCharacterCell) {
  struct Case {
    const char* face;
    int height;
    const char* text;
  };
  const Case cases[] = {
      {"Arial", 11, "Hgjpq|"},
      {"Arial", 14, "Hgjpq|"},
      {"Arial", 17, "Welcome. Please"},
      {"Arial", 24, "Hgjpq|"},
      {"Arial", 40, "Hgjpq|"},
      {"Times New Roman", 12, "Hgjpq|"},
      {"Times New Roman", 33, "Hgjpq|"},
      {"Arial Black", 55, "QELMO"},
      {"Arial Black", 80, "QELMO"},
      {"Symbol", 13, "j:"},
      {"Symbol", 40, "j:f"},
      {"font", 12, "Circuit Name"},
      {"font", 30, "Hgjpq|"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.face) + " " + std::to_string(c.height) + " " + c.text);
    PixelCanvas canvas(420, 140);
    ASSERT_TRUE(canvas.ok());
    canvas.draw().Text({10, 20}, c.text, {c.face, c.height}, 0);
    const InkBox all = canvas.Ink(kWhitePixel);
    ASSERT_GT(all.count, 0);
    EXPECT_GE(all.top, 20);
    EXPECT_LT(all.bottom, 20 + c.height);
    EXPECT_GE(all.left, 10);
    // The glyphs fill most of the cell: ink reaches the upper and the lower third.
    EXPECT_LT(all.top, 20 + c.height / 3 + 1);
    EXPECT_GE(all.bottom, 20 + c.height * 2 / 3);
  }
}

TEST(CairoText, BaselineSitsAtTheRoundedWinAscent) {
  // Liberation Sans: usWinAscent 1854, usWinDescent 434. At a cell of 40 the baseline is
  // round(40 * 1854 / 2288) = round(32.41) = 32 below the top; "H" stands on it.
  // At 17: round(13.78) = 14.
  struct Case {
    int height;
    int baseline;
  };
  const Case cases[] = {{40, 32}, {17, 14}, {100, 81}};
  for (const Case& c : cases) {
    SCOPED_TRACE("height " + std::to_string(c.height));
    PixelCanvas canvas(120, 140);
    ASSERT_TRUE(canvas.ok());
    canvas.draw().Text({10, 20}, "H", {"Arial", c.height}, 0);
    const InkBox ink = canvas.Ink(kWhitePixel);
    ASSERT_GT(ink.count, 0);
    EXPECT_EQ(ink.bottom, 20 + c.baseline - 1);
  }
}

TEST(CairoText, ExtentHeightIsTheCellAndWidthTheHintedAdvance) {
  PixelCanvas canvas(10, 10);
  ASSERT_TRUE(canvas.ok());
  struct Case {
    const char* face;
    int height;
    const char* text;
    int width;
  };
  const Case cases[] = {
      // Measured on this platform's fonts with hinted advances.
      {"Arial", 17, "Welcome. Please select network data file", 268},
      // Liberation Sans em at 40 = 40 * 2048 / 2288 = 35.80 px: degree 819 units -> 14.32,
      // euro 1139 -> 19.91, "j" 455 -> 7.95.
      {"Arial", 40, "\xB0", 14},
      {"Arial", 40, "\x80", 20},
      {"Arial", 40, "j", 8},
      // Standard Symbols PS: em = cell (750 + 250 = 1000 units); phi1 ("j") is 603 units,
      // phi ("f") 521, the colon 278.
      {"Symbol", 100, "j", 60},
      {"Symbol", 100, "f", 52},
      {"Symbol", 100, ":", 28},
      {"Arial", 17, "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.face) + " " + std::to_string(c.height) + " '" + c.text + "'");
    const Font font{c.face, c.height};
    EXPECT_EQ(TextWidth(canvas.draw(), font, c.text), c.width);
    EXPECT_EQ(canvas.draw().MeasureText(c.text, font).height, c.height);
  }
}

TEST(CairoText, MeasuredWidthMatchesTheDrawnText) {
  const char* texts[] = {"Welcome. Please select network data file", "Network Informations",
                         "Phase shift ", "-180\xB0", "10000.00  Hz"};
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    PixelCanvas canvas(400, 40);
    ASSERT_TRUE(canvas.ok());
    const Font arial{"Arial", 17};
    const int width = TextWidth(canvas.draw(), arial, text);
    canvas.draw().Text({10, 10}, text, arial, 0);
    const InkBox ink = canvas.Ink(kWhitePixel);
    ASSERT_GT(ink.count, 0);
    EXPECT_LE(ink.right, 10 + width);
    EXPECT_GE(ink.right, 10 + width - 4);
    EXPECT_LE(ink.left, 12);
  }
}

TEST(CairoText, TextLeavesTheBackgroundAroundTheGlyphs) {
  // A screen font, and the platform's default font the run count is written in.
  for (const Font& font : {Font{"Arial", 40}, Font{"System", 16, kRegularWeight}}) {
    SCOPED_TRACE(std::string(font.face));
    PixelCanvas canvas(200, 60);
    ASSERT_TRUE(canvas.ok());
    canvas.Fill(kGreyWord);
    canvas.draw().Text({10, 10}, "Hg", font, 0);
    const InkBox ink = canvas.Ink(kGreyPixel);
    ASSERT_GT(ink.count, 0);
    // The cell's corners and the space between the letters stay grey.
    EXPECT_EQ(canvas.At(10, 10), kGreyPixel);
    EXPECT_EQ(canvas.At(11, 11), kGreyPixel);
    EXPECT_EQ(canvas.Ink(kWhitePixel).count, 200 * 60) << "no white cell box";
    int grey = 0;
    for (int y = ink.top; y <= ink.bottom; ++y) {
      for (int x = ink.left; x <= ink.right; ++x) grey += canvas.At(x, y) == kGreyPixel;
    }
    EXPECT_GT(grey, 0);
  }
}

TEST(CairoText, TextAndLineInDarkRed) {
  PixelCanvas canvas(200, 70);
  ASSERT_TRUE(canvas.ok());
  canvas.draw().Line({0, 65}, {200, 65}, {kDarkRedWord});
  canvas.draw().Text({5, 5}, "HIH", {"Arial", 50}, kDarkRedWord);
  EXPECT_EQ(canvas.At(100, 65), Rgb(191, 0, 0));
  int solid = 0;
  for (int y = 0; y < 60; ++y) {
    for (int x = 0; x < 200; ++x) {
      const std::uint32_t pixel = canvas.At(x, y);
      if (pixel == kWhitePixel) continue;
      const int r = static_cast<int>(pixel >> 16), g = static_cast<int>((pixel >> 8) & 0xFF),
                b = static_cast<int>(pixel & 0xFF);
      // Dark red blended into white: green equals blue, red never below them.
      ASSERT_EQ(g, b) << x << "," << y << " " << PixelName(pixel);
      ASSERT_GE(r, g) << x << "," << y << " " << PixelName(pixel);
      solid += pixel == Rgb(191, 0, 0);
    }
  }
  EXPECT_GT(solid, 50);
}

TEST(CairoText, SymbolFaceShowsJAsPhi) {
  // In the Symbol face "j" is phi: 0.603 em wide and wide in ink, where a Latin "j" is a
  // narrow stroke (0.22 em); its ink descends below the baseline like the Latin letter.
  PixelCanvas symbol(200, 150);
  PixelCanvas latin(200, 150);
  ASSERT_TRUE(symbol.ok() && latin.ok());
  symbol.draw().Text({20, 20}, "j", {"Symbol", 100}, 0);
  latin.draw().Text({20, 20}, "j", {"Arial", 100}, 0);
  const InkBox phi = symbol.Ink(kWhitePixel);
  const InkBox j = latin.Ink(kWhitePixel);
  ASSERT_GT(phi.count, 0);
  ASSERT_GT(j.count, 0);
  EXPECT_GT(phi.right - phi.left + 1, 45);
  EXPECT_LT(j.right - j.left + 1, 30);
  // phi1 spans -222 .. 513 units about the baseline at 75: rows 95+20 up to 24+20.
  EXPECT_NEAR(phi.top, 20 + 75 - 51, 2);
  EXPECT_NEAR(phi.bottom, 20 + 75 + 22, 2);
  EXPECT_NE(DrawnText("Symbol", 40, "j"), DrawnText("Symbol", 40, "f"));
  EXPECT_EQ(DrawnText("Symbol", 40, ":"), DrawnText("symbol", 40, ":"));
}

TEST(CairoText, DegreeSignIsDrawnHighInEveryFace) {
  // The degree sign sits in the upper half of the digits' height; a missing-glyph box would
  // run from the baseline up.
  const char* faces[] = {"Arial", "Times New Roman", "Arial Black", "Symbol", "font"};
  for (const char* face : faces) {
    SCOPED_TRACE(face);
    PixelCanvas canvas(200, 80);
    ASSERT_TRUE(canvas.ok());
    const Font font{face, 40};
    canvas.draw().Text({10, 20}, "-180\xB0", font, 0);
    const int before = TextWidth(canvas.draw(), font, "-180");
    const InkBox digits = canvas.Ink(10, 0, 10 + before, 80, kWhitePixel);
    const InkBox degree = canvas.Ink(10 + before, 0, 200, 80, kWhitePixel);
    ASSERT_GT(degree.count, 10);
    ASSERT_GT(digits.count, 10);
    EXPECT_LT(degree.bottom, (digits.top + digits.bottom) / 2);
    EXPECT_LT(degree.right - degree.left, 20);
  }
}

TEST(CairoText, ThinWeightDrawsAsRegular) {
  auto draw = [](int weight) {
    PixelCanvas canvas(200, 50);
    if (!canvas.ok()) return std::vector<std::uint32_t>{};
    canvas.draw().Text({5, 5}, "Thin text", {"Arial", 30, weight}, 0);
    return Snapshot(canvas);
  };
  EXPECT_EQ(draw(kThinWeight), draw(kRegularWeight));
}

TEST(CairoText, ArialBlackIsHeavierThanArial) {
  // The share of the letters' box that is inked: the stand-in for the black face is drawn
  // smaller per cell, so the amount of ink alone tells nothing.
  auto density = [](const char* face) {
    PixelCanvas canvas(300, 90);
    if (!canvas.ok()) return 0.0;
    canvas.draw().Text({5, 5}, "ELM", {face, 80}, 0);
    const InkBox box = canvas.Ink(kWhitePixel);
    int dark = 0;
    for (int y = 0; y < 90; ++y) {
      for (int x = 0; x < 300; ++x) dark += canvas.At(x, y) == kBlackPixel;
    }
    const int area = (box.right - box.left + 1) * (box.bottom - box.top + 1);
    return area > 0 ? static_cast<double>(dark) / area : 0.0;
  };
  EXPECT_GT(density("Arial Black"), density("Arial") * 3 / 2);
}

TEST(CairoText, ArialBlackStandInFitsTheRoomOfItsCapitals) {
  // The stand-in (DejaVu Sans Bold: "ELM" 4742 of 2048 units, cell 2384 units) is scaled so
  // that "ELM" advances 78 px at a cell of 55: em 78 / 2.3154 = 33.69 px instead of
  // 55 * 2048 / 2384 = 47.25 px. Hinted advances round each letter to whole pixels.
  PixelCanvas canvas(10, 10);
  ASSERT_TRUE(canvas.ok());
  EXPECT_NEAR(TextWidth(canvas.draw(), {"Arial Black", 55}, "ELM"), 78, 2);
  EXPECT_NEAR(TextWidth(canvas.draw(), {"Arial Black", 110}, "ELM"), 156, 3);
  EXPECT_EQ(canvas.draw().MeasureText("ELM", {"Arial Black", 55}).height, 55);
}

TEST(CairoText, UnknownFacesDrawInTheDefaultFace) {
  const auto fallback = DrawnText("font", 20, "Circuit Name: amp");
  const auto arial = DrawnText("Arial", 20, "Circuit Name: amp");
  ASSERT_FALSE(fallback.empty());
  struct Case {
    const char* face;
    bool sameAsDefault;
  };
  const Case cases[] = {
      {"FONT", true},   {"No Such Face", true},     {"", true},
      {"Arial", false}, {"Times New Roman", false}, {"Arial Black", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("face '") + c.face + "'");
    EXPECT_EQ(DrawnText(c.face, 20, "Circuit Name: amp") == fallback, c.sameAsDefault);
  }
  EXPECT_EQ(DrawnText("arial", 20, "Circuit Name: amp"), arial);
}

TEST(CairoText, DefaultFaceIsNarrowerThanArial) {
  // Nimbus Sans Narrow, sized in Arial's cell (Liberation Sans: 2288 of 2048 units, em 89.51 px
  // at a cell of 100): "Absolute value " is 5607 of 1000 units, 501.9 px; in Arial it takes
  // 6.838 em, 612.1 px.
  PixelCanvas canvas(10, 10);
  ASSERT_TRUE(canvas.ok());
  const int narrow = TextWidth(canvas.draw(), {"font", 100}, "Absolute value ");
  const int arial = TextWidth(canvas.draw(), {"Arial", 100}, "Absolute value ");
  EXPECT_NEAR(narrow, 502, 8);
  EXPECT_NEAR(arial, 612, 8);
  // Its capitals stand as tall as Arial's: "H" of both at a cell of 100.
  auto capHeight = [](const char* face) {
    PixelCanvas page(120, 140);
    if (!page.ok()) return 0;
    page.draw().Text({10, 20}, "H", {face, 100}, 0);
    const InkBox ink = page.Ink(kWhitePixel);
    return ink.bottom - ink.top + 1;
  };
  EXPECT_NEAR(capHeight("font"), capHeight("Arial"), 2);
}

TEST(CairoText, ClipBoxCutsText) {
  PixelCanvas canvas(300, 40);
  ASSERT_TRUE(canvas.ok());
  const Font arial{"Arial", 20};
  const char* name = "A circuit name far wider than its panel";
  {
    const ClipScope clip(canvas.draw(), {0, 0, 60, 40});
    canvas.draw().Text({5, 5}, name, arial, 0);
  }
  const InkBox ink = canvas.Ink(kWhitePixel);
  ASSERT_GT(ink.count, 0);
  EXPECT_LE(ink.right, 59);
  canvas.draw().Text({5, 5}, name, arial, 0);
  EXPECT_GT(canvas.Ink(kWhitePixel).right, 200);
}

TEST(CairoText, EmptyTextDrawsNothing) {
  PixelCanvas canvas(50, 30);
  ASSERT_TRUE(canvas.ok());
  DrawText(canvas.draw(), 5, 5, {{"Arial", 17}, 0}, "%s", "");
  EXPECT_EQ(canvas.Ink(kWhitePixel).count, 0);
}

TEST(CairoText, ManyFontsInARowStayUsable) {
  // A chart uses a dozen fonts per frame, one after the other.
  PixelCanvas canvas(300, 60);
  ASSERT_TRUE(canvas.ok());
  const char* faces[] = {"Arial", "Times New Roman", "Arial Black", "Symbol", "font"};
  for (int frame = 0; frame < 20; ++frame) {
    for (const char* face : faces) {
      for (int height = 8; height < 30; height += 7) {
        canvas.draw().Text({5, 5}, "x", {face, height}, 0);
      }
    }
  }
  EXPECT_GT(canvas.Ink(kWhitePixel).count, 0);
  // The last of them draws as it does alone.
  PixelCanvas alone(300, 60);
  ASSERT_TRUE(alone.ok());
  alone.draw().Text({5, 5}, "x", {"font", 29}, 0);
  PixelCanvas last(300, 60);
  ASSERT_TRUE(last.ok());
  for (const char* face : faces) last.draw().Text({5, 5}, "x", {face, 8}, kWhiteWord);
  last.draw().Text({5, 5}, "x", {"font", 29}, 0);
  EXPECT_EQ(Snapshot(last), Snapshot(alone));
}

}  // namespace
