// Text on the cairo device: cell heights, face map, encodings, widths and backgrounds.
//
// Expected widths come from the fonts' own metrics (units per em, advance widths), worked by
// hand: the device sizes the em so that usWinAscent + usWinDescent fill the asked height.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "pixel_canvas.h"

namespace {

constexpr ColorWord kDarkRedWord = 0x000000BF;  // (191, 0, 0)

// Pixels of a canvas region, to compare two drawings.
std::vector<std::uint32_t> Snapshot(Canvas& canvas) {
  std::vector<std::uint32_t> pixels;
  for (int y = 0; y < canvas.height(); ++y) {
    for (int x = 0; x < canvas.width(); ++x) pixels.push_back(canvas.At(x, y));
  }
  return pixels;
}

std::vector<std::uint32_t> DrawnText(const char* face, int height, const char* text) {
  Canvas canvas(260, 90);
  if (!canvas.ok()) return {};
  SelectFont(canvas.state, face, height);
  SetLineColor(canvas.state, 0);
  DrawText(canvas.state, 5, 5, "%s", text);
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
    Canvas canvas(420, 140);
    ASSERT_TRUE(canvas.ok());
    SelectFont(canvas.state, c.face, c.height);
    DrawText(canvas.state, 10, 20, "%s", c.text);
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
    Canvas canvas(120, 140);
    ASSERT_TRUE(canvas.ok());
    SelectFont(canvas.state, "Arial", c.height);
    DrawText(canvas.state, 10, 20, "H");
    const InkBox ink = canvas.Ink(kWhitePixel);
    ASSERT_GT(ink.count, 0);
    EXPECT_EQ(ink.bottom, 20 + c.baseline - 1);
  }
}

TEST(CairoText, ExtentHeightIsTheCellAndWidthTheHintedAdvance) {
  Canvas canvas(10, 10);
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
    SelectFont(canvas.state, c.face, c.height);
    EXPECT_EQ(TextWidth(canvas.state, c.text), c.width);
    EXPECT_EQ(canvas.device().GetTextExtent(c.text, static_cast<int>(std::strlen(c.text))).height,
              c.height);
  }
}

TEST(CairoText, MeasuredWidthMatchesTheDrawnText) {
  const char* texts[] = {"Welcome. Please select network data file", "Network Informations",
                         "Phase shift ", "-180\xB0", "10000.00  Hz"};
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    Canvas canvas(400, 40);
    ASSERT_TRUE(canvas.ok());
    SelectFont(canvas.state, "Arial", 17);
    const int width = TextWidth(canvas.state, text);
    DrawText(canvas.state, 10, 10, "%s", text);
    const InkBox ink = canvas.Ink(kWhitePixel);
    ASSERT_GT(ink.count, 0);
    EXPECT_LE(ink.right, 10 + width);
    EXPECT_GE(ink.right, 10 + width - 4);
    EXPECT_LE(ink.left, 12);
  }
}

TEST(CairoText, TextLeavesTheBackgroundAroundTheGlyphs) {
  for (bool selectFont : {true, false}) {
    SCOPED_TRACE(selectFont ? "after SelectFont" : "without SelectFont");
    Canvas canvas(200, 60);
    ASSERT_TRUE(canvas.ok());
    canvas.Fill(kGreyWord);
    if (selectFont) SelectFont(canvas.state, "Arial", 40);
    SetLineColor(canvas.state, 0);
    DrawText(canvas.state, 10, 10, "Hg");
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

TEST(CairoText, OpaqueBackgroundFillsTheCellsWhite) {
  Canvas canvas(200, 60);
  ASSERT_TRUE(canvas.ok());
  canvas.Fill(kGreyWord);
  DeviceContext& dc = canvas.device();
  FontParams params;
  params.height = 30;
  params.weight = 400;
  params.face = "Arial";
  GdiObject font = dc.CreateFont(params);
  GdiObject previous = dc.SelectObject(font);
  dc.SetBkMode(2);
  dc.TextOut(20, 10, "Hi", 2);
  const int width = dc.GetTextExtent("Hi", 2).width;
  dc.SelectObject(previous);
  dc.DeleteObject(font);
  ASSERT_GT(width, 0);
  const InkBox grey = canvas.Ink(20, 10, 20 + width, 40, kGreyPixel);
  EXPECT_EQ(grey.count, width * 30);
  EXPECT_EQ(canvas.At(20, 10), kWhitePixel);
  EXPECT_EQ(canvas.At(19, 10), kGreyPixel);
  EXPECT_EQ(canvas.At(20 + width, 10), kGreyPixel);
  EXPECT_EQ(canvas.At(20, 40), kGreyPixel);
}

TEST(CairoText, LineColourMakesBothLinesAndTextRed) {
  Canvas canvas(200, 70);
  ASSERT_TRUE(canvas.ok());
  SetFillColor(canvas.state, RgbWord(0, 0, 255));  // changes neither
  SetLineColor(canvas.state, kDarkRedWord);
  DrawLine(canvas.state, 0, 65, 200, 65);
  SelectFont(canvas.state, "Arial", 50);
  DrawText(canvas.state, 5, 5, "HIH");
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
  Canvas symbol(200, 150);
  Canvas latin(200, 150);
  ASSERT_TRUE(symbol.ok() && latin.ok());
  SelectFont(symbol.state, "Symbol", 100);
  DrawText(symbol.state, 20, 20, "j");
  SelectFont(latin.state, "Arial", 100);
  DrawText(latin.state, 20, 20, "j");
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
  // The degree sign sits in the upper half of the cell; a missing-glyph box would run from
  // the baseline up.
  const char* faces[] = {"Arial", "Times New Roman", "Arial Black", "Symbol", "font"};
  for (const char* face : faces) {
    SCOPED_TRACE(face);
    Canvas canvas(200, 80);
    ASSERT_TRUE(canvas.ok());
    SelectFont(canvas.state, face, 40);
    DrawText(canvas.state, 10, 20, "-180\xB0");
    const int before = TextWidth(canvas.state, "-180");
    const InkBox degree = canvas.Ink(10 + before, 0, 200, 80, kWhitePixel);
    ASSERT_GT(degree.count, 10);
    EXPECT_LT(degree.bottom, 20 + 20);
    EXPECT_LT(degree.right - degree.left, 20);
  }
}

TEST(CairoText, ThinWeightDrawsAsRegular) {
  auto draw = [](int weight) {
    Canvas canvas(200, 50);
    if (!canvas.ok()) return std::vector<std::uint32_t>{};
    FontParams params;
    params.height = 30;
    params.weight = weight;
    params.face = "Arial";
    DeviceContext& dc = canvas.device();
    GdiObject font = dc.CreateFont(params);
    GdiObject previous = dc.SelectObject(font);
    dc.SetBkMode(kBackgroundTransparent);
    dc.TextOut(5, 5, "Thin text", 9);
    dc.SelectObject(previous);
    dc.DeleteObject(font);
    return Snapshot(canvas);
  };
  EXPECT_EQ(draw(100), draw(400));
}

TEST(CairoText, ArialBlackIsHeavierThanArial) {
  auto ink = [](const char* face) {
    Canvas canvas(300, 90);
    if (!canvas.ok()) return 0;
    SelectFont(canvas.state, face, 80);
    DrawText(canvas.state, 5, 5, "ELM");
    int dark = 0;
    for (int y = 0; y < 90; ++y) {
      for (int x = 0; x < 300; ++x) dark += canvas.At(x, y) == kBlackPixel;
    }
    return dark;
  };
  EXPECT_GT(ink("Arial Black"), ink("Arial") * 3 / 2);
}

TEST(CairoText, UnknownFacesDrawAsArial) {
  const auto arial = DrawnText("Arial", 20, "Circuit Name: amp");
  ASSERT_FALSE(arial.empty());
  struct Case {
    const char* face;
    bool sameAsArial;
  };
  const Case cases[] = {
      {"font", true},
      {"arial", true},
      {"No Such Face", true},
      {"", true},
      {"Times New Roman", false},
      {"Arial Black", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("face '") + c.face + "'");
    EXPECT_EQ(DrawnText(c.face, 20, "Circuit Name: amp") == arial, c.sameAsArial);
  }
}

TEST(CairoText, ClipBoxCutsText) {
  Canvas canvas(300, 40);
  ASSERT_TRUE(canvas.ok());
  SelectFont(canvas.state, "Arial", 20);
  SetClipBox(canvas.state, 0, 0, 60, 40);
  DrawText(canvas.state, 5, 5, "A circuit name far wider than its panel");
  ClearClipBox(canvas.state);
  const InkBox ink = canvas.Ink(kWhitePixel);
  ASSERT_GT(ink.count, 0);
  EXPECT_LE(ink.right, 59);
  DrawText(canvas.state, 5, 5, "A circuit name far wider than its panel");
  EXPECT_GT(canvas.Ink(kWhitePixel).right, 200);
}

TEST(CairoText, EmptyTextDrawsNothing) {
  Canvas canvas(50, 30);
  ASSERT_TRUE(canvas.ok());
  SelectFont(canvas.state, "Arial", 17);
  DrawText(canvas.state, 5, 5, "%s", "");
  EXPECT_EQ(canvas.Ink(kWhitePixel).count, 0);
}

TEST(CairoText, ManyFontsInARowStayUsable) {
  // A chart selects a dozen fonts per frame; the device keeps one live font object.
  Canvas canvas(300, 60);
  ASSERT_TRUE(canvas.ok());
  const char* faces[] = {"Arial", "Times New Roman", "Arial Black", "Symbol", "font"};
  for (int frame = 0; frame < 20; ++frame) {
    for (const char* face : faces) {
      for (int height = 8; height < 30; height += 7) {
        SelectFont(canvas.state, face, height);
        DrawText(canvas.state, 5, 5, "x");
      }
    }
  }
  EXPECT_GT(canvas.Ink(kWhitePixel).count, 0);
  auto* base = dynamic_cast<GdiDeviceBase*>(&canvas.device());
  ASSERT_NE(base, nullptr);
  EXPECT_EQ(base->LiveObjectCount(), 1);
}

}  // namespace
