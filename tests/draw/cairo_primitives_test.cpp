// Pixel rules of the cairo canvas for lines, polylines, boxes, ellipses and images, probed on an
// image surface.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <iterator>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "pixel_canvas.h"

namespace {

// Drawing colours keep red in the lowest byte and blue in the third. Pixels read back are compared
// with Rgb values instead, so the Word and Pixel constants must not be swapped.
constexpr ColorWord kRedWord = 0x000000FF;
constexpr ColorWord kBlueWord = 0x00FF0000;
constexpr ColorWord kBlackWord = 0x00000000;
constexpr ColorWord kWhiteWord = 0x00FFFFFF;
const Pen kBlackPen{kBlackWord};
const Pen kDottedPen{kBlackWord, kPenDotted};
constexpr std::uint32_t kRedPixel = Rgb(255, 0, 0);
constexpr std::uint32_t kBluePixel = Rgb(0, 0, 255);

using PixelSet = std::set<std::pair<int, int>>;

// Every pixel of the canvas that is not the background.
PixelSet Painted(PixelCanvas& canvas, std::uint32_t background) {
  PixelSet set;
  for (int y = 0; y < canvas.height(); ++y) {
    for (int x = 0; x < canvas.width(); ++x) {
      // The set orders pixels by column, then row, so two drawings compare equal whatever order
      // they were painted in.
      if (canvas.At(x, y) != background) set.insert({x, y});
    }
  }
  return set;
}

// Lists the pixels for failure messages. Two ints of at most 11 characters, the punctuation and
// the closing zero need 26 bytes, so 32 are enough.
std::string Describe(const PixelSet& set) {
  std::string text;
  char pixel[32];
  for (const auto& [x, y] : set) {
    std::snprintf(pixel, sizeof pixel, "(%d,%d)", x, y);
    text += pixel;
  }
  return text;
}

// The other tests rely on this: Ink counts the pixels that differ from the colour given, so a
// canvas that did not start white would spoil their counts.
TEST(CairoPrimitives, NewImageIsWhite) {
  PixelCanvas canvas(16, 8);
  ASSERT_TRUE(canvas.ok());
  EXPECT_EQ(canvas.Ink(kWhitePixel).count, 0);
}

// A line holds its start pixel but not its end, so the direction matters: (10,5) to (10,9) lacks
// row 9, and the way back lacks row 5. A line of zero length therefore paints nothing.
TEST(CairoPrimitives, LineLeavesOutItsEndPixel) {
  struct Case {
    const char* label;
    int x1, y1, x2, y2;
    PixelSet expected;
  };
  const Case cases[] = {
      {"down (10,5)-(10,9)", 10, 5, 10, 9, {{10, 5}, {10, 6}, {10, 7}, {10, 8}}},
      {"up (10,9)-(10,5)", 10, 9, 10, 5, {{10, 9}, {10, 8}, {10, 7}, {10, 6}}},
      {"right (2,3)-(6,3)", 2, 3, 6, 3, {{2, 3}, {3, 3}, {4, 3}, {5, 3}}},
      {"left (6,3)-(2,3)", 6, 3, 2, 3, {{6, 3}, {5, 3}, {4, 3}, {3, 3}}},
      {"one pixel (4,4)-(5,4)", 4, 4, 5, 4, {{4, 4}}},
      {"zero length", 7, 7, 7, 7, {}},
      {"45 degrees (0,0)-(5,5)", 0, 0, 5, 5, {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}}},
      {"45 degrees up-left (5,5)-(0,0)", 5, 5, 0, 0, {{5, 5}, {4, 4}, {3, 3}, {2, 2}, {1, 1}}},
      // y = round(x * 2 / 10): 0 0 0 1 1 1 1 1 2 2, one pixel per column, none at x = 10.
      {"shallow (0,0)-(10,2)",
       0,
       0,
       10,
       2,
       {{0, 0}, {1, 0}, {2, 0}, {3, 1}, {4, 1}, {5, 1}, {6, 1}, {7, 1}, {8, 2}, {9, 2}}},
      // x = 3 - round(y / 3): 3 3 2 2 2 1 1 1 0, one pixel per row, none at y = 9.
      {"steep (3,0)-(0,9)",
       3,
       0,
       0,
       9,
       {{3, 0}, {3, 1}, {2, 2}, {2, 3}, {2, 4}, {1, 5}, {1, 6}, {1, 7}, {0, 8}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    PixelCanvas canvas(16, 12);
    ASSERT_TRUE(canvas.ok());
    canvas.draw().Line({c.x1, c.y1}, {c.x2, c.y2}, kBlackPen);
    const PixelSet painted = Painted(canvas, kWhitePixel);
    EXPECT_EQ(painted, c.expected) << Describe(painted);
    // Each painted pixel must be pure black; a blended edge pixel would be in the right place but
    // fail here.
    for (const auto& [x, y] : painted) EXPECT_EQ(canvas.At(x, y), kBlackPixel);
  }
}

// Since the line is wider than it is high, it advances one column at a time and picks the nearest
// row. Column 196 lies at 7 + 193 * 84 / 387 = 48.89 and gets row 49.
TEST(CairoPrimitives, LongDiagonalHasOnePixelPerColumnNearTheExactLine) {
  PixelCanvas canvas(400, 100);
  ASSERT_TRUE(canvas.ok());
  canvas.draw().Line({3, 7}, {390, 91}, kBlackPen);  // 387 columns, slope 84/387
  for (int x = 0; x < 400; ++x) {
    int count = 0, row = -1;
    for (int y = 0; y < 100; ++y) {
      if (canvas.At(x, y) != kWhitePixel) {
        ++count;
        row = y;
      }
    }
    SCOPED_TRACE("column " + std::to_string(x));
    // Column 390 holds the end point and must stay empty, like the columns outside the line.
    if (x < 3 || x >= 390) {
      EXPECT_EQ(count, 0);
      continue;
    }
    ASSERT_EQ(count, 1);
    const double exact = 7 + (x - 3) * 84.0 / 387.0;
    // Half a pixel is the most that rounding to the nearest row can be off. A larger distance
    // would mean that the error adds up along the line.
    EXPECT_LE(std::abs(row - exact), 0.5);
  }
}

// The lines span two billion columns, so stepping through them pixel by pixel would take far too
// long. The visible part must still lie exactly where the full line passes: row 10, and the pixels
// with equal column and row.
TEST(CairoPrimitives, LineFarOutsideTheSurfaceIsClippedNotWalked) {
  PixelCanvas canvas(20, 20);
  ASSERT_TRUE(canvas.ok());
  canvas.draw().Line({-1000000000, 10}, {1000000000, 10}, kBlackPen);
  canvas.draw().Line({-1000000000, -1000000000}, {1000000000, 1000000000}, kBlackPen);
  for (int x = 0; x < 20; ++x) {
    SCOPED_TRACE(x);
    EXPECT_EQ(canvas.At(x, 10), kBlackPixel);
    EXPECT_EQ(canvas.At(x, x), kBlackPixel);
  }
}

// Widths of four billion do not fit into 32 bits, so sizes and middles have to be computed in a
// wider type. The figures are also far too large to be walked pixel by pixel.
TEST(CairoPrimitives, HugeFiguresDrawOnlyTheirVisiblePart) {
  PixelCanvas canvas(30, 30);
  ASSERT_TRUE(canvas.ok());
  Canvas& draw = canvas.draw();
  draw.Rectangle({-1000000000, -1000000000, 1000000000, 5}, kDottedPen, kWhiteWord);
  draw.Ellipse({-2000000000, 10, 2000000000, 2000000000}, kDottedPen, kWhiteWord);
  // Flat: two rows of rim.
  draw.Ellipse({-2000000000, 12, 2000000000, 14}, kDottedPen, kWhiteWord);
  // Drawn last, because its white inside and its edge cover whatever the ellipses left from row 20
  // down.
  draw.Rectangle({-2000000000, 20, 2000000000, 2000000000}, kBlackPen, kWhiteWord);
  // The dotted bottom edge of the first box runs along row 4: runs of three.
  std::string row;
  // The row is turned into text so that the pattern can be searched at any offset; where it stands
  // at column 0 depends on the far-off corner. A full run of three and three must occur, and no
  // run of four of either kind.
  for (int x = 0; x < 30; ++x) row += canvas.At(x, 4) == kBlackPixel ? '#' : '.';
  EXPECT_NE(row.find("###..."), std::string::npos) << row;
  EXPECT_EQ(row.find("####"), std::string::npos) << row;
  EXPECT_EQ(row.find("...."), std::string::npos) << row;
  EXPECT_EQ(canvas.At(15, 2), kWhitePixel);
  // The solid box's top edge is row 20, its inside white below.
  for (int x = 0; x < 30; ++x) EXPECT_EQ(canvas.At(x, 20), kBlackPixel) << x;
  EXPECT_EQ(canvas.At(15, 25), kWhitePixel);
}

// Right and bottom are exclusive: {0, 0, 10, 10} covers columns and rows 0 to 9. The outline is
// one pixel wide and lies inside the box, leaving 8 x 8 pixels for the fill.
TEST(CairoPrimitives, RectangleCoversLeftToRightMinusOne) {
  PixelCanvas canvas(14, 14);
  ASSERT_TRUE(canvas.ok());
  canvas.draw().Rectangle({0, 0, 10, 10}, {kRedWord}, kBlueWord);
  for (int y = 0; y < 14; ++y) {
    for (int x = 0; x < 14; ++x) {
      std::uint32_t expected = kWhitePixel;
      if (x <= 9 && y <= 9) {
        const bool rim = x == 0 || y == 0 || x == 9 || y == 9;
        expected = rim ? kRedPixel : kBluePixel;
      }
      SCOPED_TRACE("pixel " + std::to_string(x) + "," + std::to_string(y));
      // Comparing names instead of numbers makes a failure show colours that can be read.
      EXPECT_EQ(PixelName(canvas.At(x, y)), PixelName(expected));
    }
  }
}

// Corners have to be sorted before right and bottom are made exclusive. Otherwise a swapped pair
// would shift the box by a pixel.
TEST(CairoPrimitives, RectangleCornersInAnyOrderGiveTheSameBox) {
  const int corners[][4] = {{2, 3, 9, 8}, {9, 8, 2, 3}, {9, 3, 2, 8}, {2, 8, 9, 3}};
  PixelSet first;
  for (const auto& c : corners) {
    SCOPED_TRACE(std::to_string(c[0]) + "," + std::to_string(c[1]) + "," + std::to_string(c[2]) +
                 "," + std::to_string(c[3]));
    PixelCanvas canvas(12, 12);
    ASSERT_TRUE(canvas.ok());
    canvas.draw().Rectangle({c[0], c[1], c[2], c[3]}, kBlackPen, kWhiteWord);
    const PixelSet painted = Painted(canvas, kWhitePixel);
    // The white inside cannot be told from the background, so the outline alone counts: two rows
    // of 7 and two columns of 3 between them, 20 pixels.
    EXPECT_EQ(painted.size(), 7u * 2 + 3u * 2);  // the outline of 7 x 5, inside white
    if (first.empty()) first = painted;
    EXPECT_EQ(painted, first);
  }
}

// A box at most two pixels wide or high has no room for an inside, so no blue may appear. With
// equal left and right, or top and bottom, nothing is drawn at all.
TEST(CairoPrimitives, SmallRectanglesAreAllOutline) {
  struct Case {
    const char* label;
    int left, top, right, bottom;
    int painted;
  };
  const Case cases[] = {
      {"1x1", 5, 5, 6, 6, 1}, {"2x2", 5, 5, 7, 7, 4},         {"3x1", 5, 5, 8, 6, 3},
      {"1x3", 5, 5, 6, 8, 3}, {"empty width", 5, 5, 5, 9, 0}, {"empty height", 5, 5, 9, 5, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    PixelCanvas canvas(12, 12);
    ASSERT_TRUE(canvas.ok());
    canvas.draw().Rectangle({c.left, c.top, c.right, c.bottom}, {kRedWord}, kBlueWord);
    EXPECT_EQ(canvas.Ink(kWhitePixel).count, c.painted);
    // Every painted pixel has the outline colour.
    EXPECT_EQ(canvas.Ink(kRedPixel).count, 144 - c.painted);
  }
}

TEST(CairoPrimitives, SmallCircleIsARingAroundATwoByTwoInside) {
  // Pixel centres inside the circle of radius 2 about (100, 50): rows 48 and 51 hold
  // columns 99-100, rows 49 and 50 columns 98-101; the four middle pixels are inside.
  PixelCanvas canvas(110, 60);
  ASSERT_TRUE(canvas.ok());
  // Grey, because the white inside would not show on the white a canvas starts with.
  canvas.Fill(kGreyWord);
  canvas.draw().Ellipse({98, 48, 102, 52}, {RgbWord(191, 0, 0)}, RgbWord(255, 255, 255));
  // Pixel (99,48) has its centre at (99.5,48.5), and 0.25 + 2.25 = 2.5 is below the squared radius
  // 4. Pixel (98,48) gives 2.25 + 2.25 = 4.5 and stays out.
  const PixelSet ring = {{99, 48}, {100, 48}, {98, 49}, {101, 49},
                         {98, 50}, {101, 50}, {99, 51}, {100, 51}};
  const PixelSet inside = {{99, 49}, {100, 49}, {99, 50}, {100, 50}};
  PixelSet painted = Painted(canvas, kGreyPixel);
  PixelSet expected = ring;
  expected.insert(inside.begin(), inside.end());
  EXPECT_EQ(painted, expected) << Describe(painted);
  for (const auto& [x, y] : ring) EXPECT_EQ(canvas.At(x, y), Rgb(191, 0, 0));
  for (const auto& [x, y] : inside) EXPECT_EQ(canvas.At(x, y), kWhitePixel);
}

// Even and odd sizes are both tried, since the middle falls between two pixels in one case and on
// a pixel in the other. The boxes of one row or one pixel must still be touched on all sides.
TEST(CairoPrimitives, EllipseStaysInItsBoxAndTouchesEverySide) {
  struct Case {
    const char* label;
    int left, top, right, bottom;
  };
  const Case cases[] = {
      {"circle 10", 20, 20, 30, 30}, {"circle 11", 20, 20, 31, 31}, {"wide", 5, 10, 45, 22},
      {"tall", 12, 3, 19, 38},       {"one pixel", 25, 25, 26, 26}, {"flat", 5, 30, 40, 31},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    PixelCanvas canvas(50, 50);
    ASSERT_TRUE(canvas.ok());
    canvas.draw().Ellipse({c.left, c.top, c.right, c.bottom}, {kRedWord}, kBlueWord);
    const InkBox ink = canvas.Ink(kWhitePixel);
    EXPECT_EQ(ink.left, c.left);
    EXPECT_EQ(ink.top, c.top);
    // The ink box names the last painted pixel, while the box passed in ends one beyond it.
    EXPECT_EQ(ink.right, c.right - 1);
    EXPECT_EQ(ink.bottom, c.bottom - 1);
    // Mirror symmetric in both directions.
    for (int y = c.top; y < c.bottom; ++y) {
      for (int x = c.left; x < c.right; ++x) {
        // Mirrors within the half-open box: with columns 20 to 29, column 20 maps to 20 + 30 - 1 -
        // 20 = 29.
        const int mx = c.left + c.right - 1 - x;
        const int my = c.top + c.bottom - 1 - y;
        ASSERT_EQ(canvas.At(x, y), canvas.At(mx, y)) << x << "," << y;
        ASSERT_EQ(canvas.At(x, y), canvas.At(x, my)) << x << "," << y;
      }
    }
    // The box corners lie outside any ellipse bigger than 2 x 2.
    if (c.right - c.left > 2 && c.bottom - c.top > 2) {
      EXPECT_EQ(canvas.At(c.left, c.top), kWhitePixel);
      EXPECT_EQ(canvas.At(c.right - 1, c.bottom - 1), kWhitePixel);
    }
  }
}

// The box is 30 x 20, so its middle falls between two rows and two columns. The probes on opposite
// sides therefore use different ones of each middle pair.
TEST(CairoPrimitives, EllipseOutlineInPenColourInsideInBrushColour) {
  PixelCanvas canvas(50, 50);
  ASSERT_TRUE(canvas.ok());
  canvas.draw().Ellipse({10, 10, 40, 30}, {kRedWord}, kBlueWord);
  // Row 19 and 20 are the middle rows: the rim at the box's left and right columns.
  EXPECT_EQ(canvas.At(10, 19), kRedPixel);
  EXPECT_EQ(canvas.At(39, 20), kRedPixel);
  EXPECT_EQ(canvas.At(9, 19), kWhitePixel);
  EXPECT_EQ(canvas.At(40, 19), kWhitePixel);
  EXPECT_EQ(canvas.At(24, 10), kRedPixel);
  EXPECT_EQ(canvas.At(25, 29), kRedPixel);
  EXPECT_EQ(canvas.At(25, 20), kBluePixel);
  // One step inside the rim, which shows that the outline is a single pixel wide here.
  EXPECT_EQ(canvas.At(11, 19), kBluePixel);
  // Every painted pixel is either rim or inside; every row's run is one piece.
  for (int y = 10; y < 30; ++y) {
    int runs = 0;
    bool inRun = false;
    for (int x = 0; x < 50; ++x) {
      const bool painted = canvas.At(x, y) != kWhitePixel;
      // Counts the changes from white to painted. The scan covers the full canvas width, so both a
      // hole between rim and inside and a stray pixel beside the box would give a second run.
      if (painted && !inRun) ++runs;
      inRun = painted;
    }
    EXPECT_EQ(runs, 1) << "row " << y;
  }
}

TEST(CairoPrimitives, DottedLineIsThreeOnThreeOff) {
  PixelCanvas canvas(30, 10);
  ASSERT_TRUE(canvas.ok());
  canvas.draw().Line({0, 2}, {20, 2}, kDottedPen);
  // Column 25 lies beyond the columns checked in the next loop, so the two lines do not disturb
  // each other.
  canvas.draw().Line({25, 0}, {25, 10}, kDottedPen);
  for (int x = 0; x < 24; ++x) {
    SCOPED_TRACE("x " + std::to_string(x));
    // The limit at 20 is needed: 20 % 6 = 2 would still be on, but the line ends there and cuts
    // the last dash to two pixels.
    const bool on = x < 20 && x % 6 < 3;
    EXPECT_EQ(canvas.At(x, 2), on ? kBlackPixel : kWhitePixel);
  }
  for (int y = 0; y < 10; ++y) {
    SCOPED_TRACE("y " + std::to_string(y));
    EXPECT_EQ(canvas.At(25, y), y % 6 < 3 ? kBlackPixel : kWhitePixel);
  }
  // A solid pen has no gaps.
  canvas.draw().Line({0, 5}, {20, 5}, kBlackPen);
  // The dotted vertical line also crosses row 5, but 5 % 6 = 5 is a gap, so the 20 pixels belong
  // to the solid line alone.
  EXPECT_EQ(canvas.Ink(0, 5, 30, 6, kWhitePixel).count, 20);
}

// The pattern counts from where the line starts, not from its left end. Column 18 is on as the
// third step, column 17 is the first gap, and column 0 is left out as the end point.
TEST(CairoPrimitives, DottedPatternStartsAtTheStartPixel) {
  PixelCanvas canvas(30, 10);
  ASSERT_TRUE(canvas.ok());
  canvas.draw().Line({20, 2}, {0, 2}, kDottedPen);  // leftwards: 20, 19, 18 on, 17, 16, 15 off
  for (int x = 0; x < 30; ++x) {
    SCOPED_TRACE("x " + std::to_string(x));
    const bool on = x >= 1 && x <= 20 && (20 - x) % 6 < 3;
    EXPECT_EQ(canvas.At(x, 2), on ? kBlackPixel : kWhitePixel);
  }
}

// The gaps are not painted in any colour. On a grey ground a white gap would show, which the tests
// on white cannot tell.
TEST(CairoPrimitives, DottedGapsLeaveTheBackground) {
  PixelCanvas canvas(20, 6);
  ASSERT_TRUE(canvas.ok());
  canvas.Fill(kGreyWord);
  canvas.draw().Line({0, 3}, {12, 3}, kDottedPen);
  for (int x = 0; x < 12; ++x) {
    SCOPED_TRACE("x " + std::to_string(x));
    EXPECT_EQ(canvas.At(x, 3), x % 6 < 3 ? kBlackPixel : kGreyPixel);
  }
}

TEST(CairoPrimitives, DottedOutlinesHaveGaps) {
  PixelCanvas canvas(60, 30);
  ASSERT_TRUE(canvas.ok());
  canvas.Fill(kGreyWord);
  const Pen dottedRed{kRedWord, kPenDotted};
  canvas.draw().Rectangle({2, 2, 22, 22}, dottedRed, kBlueWord);
  canvas.draw().Ellipse({30, 2, 56, 28}, dottedRed, kBlueWord);
  // Rectangle: the top row runs 2..21, on at 2, 3, 4, off at 5, 6, 7, ...
  for (int x = 2; x < 22; ++x) {
    SCOPED_TRACE("top x " + std::to_string(x));
    // A gap in the outline shows the grey ground, not the blue fill, so the fill must stop short
    // of the outline's pixels.
    EXPECT_EQ(canvas.At(x, 2), (x - 2) % 6 < 3 ? kRedPixel : kGreyPixel);
  }
  EXPECT_EQ(canvas.At(12, 12), kBluePixel);
  // Ellipse: red rim pixels, a blue inside, and grey gaps in the rim next to the inside.
  int red = 0, gaps = 0;
  for (int y = 2; y < 28; ++y) {
    for (int x = 30; x < 56; ++x) {
      const std::uint32_t pixel = canvas.At(x, y);
      if (pixel == kRedPixel) ++red;
      // A grey pixel that touches the blue inside on one of its four sides marks a gap in the rim.
      // The loops keep one pixel away from the canvas edge, so the neighbours are always in range.
      if (pixel == kGreyPixel &&
          (canvas.At(x + 1, y) == kBluePixel || canvas.At(x - 1, y) == kBluePixel ||
           canvas.At(x, y + 1) == kBluePixel || canvas.At(x, y - 1) == kBluePixel)) {
        ++gaps;
      }
    }
  }
  // The limits are loose because the test does not fix where along the rim the dashes fall, just
  // that both dashes and gaps occur.
  EXPECT_GT(red, 20);
  EXPECT_GT(gaps, 5);
  EXPECT_EQ(canvas.At(43, 15), kBluePixel);
}

// The line crosses 36 columns with a slope below one, so it has 36 pixels. The first count catches
// extra pixels, and the second demands that all 36 carry the exact colour; smoothing would break
// one or both.
TEST(CairoPrimitives, LineColourIsExactWithoutAntialiasing) {
  PixelCanvas canvas(40, 40);
  ASSERT_TRUE(canvas.ok());
  canvas.draw().Line({1, 1}, {37, 23}, {RgbWord(191, 0, 0)});
  const InkBox ink = canvas.Ink(kWhitePixel);
  EXPECT_EQ(ink.count, 36);
  EXPECT_EQ(canvas.Ink(Rgb(191, 0, 0)).count, 40 * 40 - 36);
}

// The rectangle covers the whole canvas, so it fills the clip box completely: 10 columns by 13
// rows. The line, the ellipse and the polyline all reach beyond the box and may not add a pixel
// outside.
TEST(CairoPrimitives, ClipBoxLimitsShapes) {
  PixelCanvas canvas(40, 40);
  ASSERT_TRUE(canvas.ok());
  Canvas& draw = canvas.draw();
  draw.SetClip({10, 12, 20, 25});
  draw.Rectangle({0, 0, 40, 40}, kBlackPen, kBlueWord);
  draw.Line({0, 0}, {40, 40}, kBlackPen);
  draw.Ellipse({0, 0, 40, 40}, kBlackPen, kBlueWord);
  const PixelPoint diagonal[] = {{0, 40}, {20, 20}, {40, 0}};
  draw.Polyline(diagonal, kBlackPen);
  InkBox ink = canvas.Ink(kWhitePixel);
  EXPECT_EQ(ink.count, 10 * 13);
  EXPECT_EQ(ink.left, 10);
  EXPECT_EQ(ink.top, 12);
  EXPECT_EQ(ink.right, 19);
  EXPECT_EQ(ink.bottom, 24);
  draw.ResetClip();
  // Row 39 lay outside the clip box, so a full row of 40 pixels shows that the limit is gone.
  draw.Line({0, 39}, {40, 39}, kBlackPen);
  EXPECT_EQ(canvas.Ink(0, 39, 40, 40, kWhitePixel).count, 40);
}

TEST(CairoPrimitives, PolylineIsItsLinesOneByOne) {
  // Each line leaves out its end pixel, which the next line starts with; a dotted pattern
  // starts anew at every point.
  const PixelPoint points[] = {{2, 2}, {14, 2}, {14, 9}, {3, 12}, {3, 12}, {20, 15}};
  for (const Pen& pen : {kBlackPen, kDottedPen}) {
    SCOPED_TRACE(pen.style == kPenDotted ? "dotted" : "solid");
    PixelCanvas polyline(24, 18);
    PixelCanvas lines(24, 18);
    ASSERT_TRUE(polyline.ok() && lines.ok());
    polyline.draw().Polyline(points, pen);
    // Starts at 1 because each line joins a point to the one before it, five lines for six points.
    for (std::size_t i = 1; i < std::size(points); ++i) {
      lines.draw().Line(points[i - 1], points[i], pen);
    }
    const PixelSet painted = Painted(polyline, kWhitePixel);
    EXPECT_EQ(painted, Painted(lines, kWhitePixel)) << Describe(painted);
    // The corner pixels are drawn as the start of the next line; the very last is not.
    EXPECT_EQ(polyline.At(14, 2), kBlackPixel);
    EXPECT_EQ(polyline.At(14, 9), kBlackPixel);
    EXPECT_EQ(polyline.At(20, 15), kWhitePixel);
  }
}

// One point gives no segment and so not even a dot, in line with the rule that a line of zero
// length is empty. An empty list must be accepted as well.
TEST(CairoPrimitives, PolylineOfFewerThanTwoPointsDrawsNothing) {
  PixelCanvas canvas(10, 10);
  ASSERT_TRUE(canvas.ok());
  const PixelPoint one[] = {{5, 5}};
  canvas.draw().Polyline(one, kBlackPen);
  canvas.draw().Polyline({}, kBlackPen);
  EXPECT_EQ(canvas.Ink(kWhitePixel).count, 0);
}

TEST(CairoPrimitives, ImagePutsOnePixelPerPixelFromItsTopLeft) {
  // A 3 x 2 image: red, green, blue over black, white, grey.
  const ColorWord pixels[] = {RgbWord(255, 0, 0), RgbWord(0, 255, 0),     RgbWord(0, 0, 255),
                              RgbWord(0, 0, 0),   RgbWord(255, 255, 255), kGreyWord};
  const PixelImage image{3, 2, pixels};
  PixelCanvas canvas(10, 8);
  ASSERT_TRUE(canvas.ok());
  // A ground colour that is not in the image, so that all six pixels count as painted, the black
  // and white ones included.
  canvas.Fill(RgbWord(1, 2, 3));
  canvas.draw().Image({4, 5}, image);
  // The words run row by row from the top, so image pixel (x,y) is word y * 3 + x: grey is word 5,
  // at (2,1).
  const std::uint32_t expected[2][3] = {{Rgb(255, 0, 0), Rgb(0, 255, 0), Rgb(0, 0, 255)},
                                        {kBlackPixel, kWhitePixel, kGreyPixel}};
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 3; ++x) {
      SCOPED_TRACE("image pixel " + std::to_string(x) + "," + std::to_string(y));
      EXPECT_EQ(PixelName(canvas.At(4 + x, 5 + y)), PixelName(expected[y][x]));
    }
  }
  EXPECT_EQ(canvas.Ink(Rgb(1, 2, 3)).count, 6);
}

// The image is first placed at a negative corner, so its first visible pixel is not its first
// word. It would reach column and row 14, but the clip box leaves columns 2 to 5 and rows 3 to 8.
TEST(CairoPrimitives, ImageIsClippedByTheClipBoxAndTheSurface) {
  std::vector<ColorWord> pixels(20 * 20, RgbWord(255, 0, 0));
  const PixelImage image{20, 20, pixels};
  PixelCanvas canvas(16, 16);
  ASSERT_TRUE(canvas.ok());
  canvas.draw().SetClip({2, 3, 6, 9});
  canvas.draw().Image({-5, -5}, image);
  canvas.draw().ResetClip();
  InkBox ink = canvas.Ink(kWhitePixel);
  EXPECT_EQ(ink.count, 4 * 6);
  EXPECT_EQ(ink.left, 2);
  EXPECT_EQ(ink.top, 3);
  EXPECT_EQ(ink.right, 5);
  EXPECT_EQ(ink.bottom, 8);
  // Beyond the surface's right and bottom edges.
  canvas.draw().Image({10, 12}, image);
  ink = canvas.Ink(10, 12, 16, 16, kWhitePixel);
  EXPECT_EQ(ink.count, 6 * 4);
}

// A 2 x 2 image needs four words but gets three; it is dropped as a whole, not drawn as far as the
// words reach. The second image has words but no width. The words are black, so any pixel drawn
// would show on white.
TEST(CairoPrimitives, ImageWithTooFewPixelsDrawsNothing) {
  const ColorWord pixels[] = {0, 0, 0};
  PixelCanvas canvas(8, 8);
  ASSERT_TRUE(canvas.ok());
  canvas.draw().Image({1, 1}, {2, 2, pixels});
  canvas.draw().Image({1, 1}, {0, 3, pixels});
  EXPECT_EQ(canvas.Ink(kWhitePixel).count, 0);
}

}  // namespace
