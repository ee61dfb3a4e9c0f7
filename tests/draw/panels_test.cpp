// The panel decorations: recorded calls for order and colours, pixel probes for the edges
// that depend on the backend's end-pixel rule.

#include "draw/panels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "pixel_canvas.h"
#include "tests/support/recording_canvas.h"

namespace {

// A grey (v, v, v) as a pixel.
constexpr std::uint32_t Grey(int v) {
  return Rgb(v, v, v);
}

// The gradient's pixel for blue value b.
constexpr std::uint32_t Ramp(int blue) {
  return Rgb(30, 30, blue);
}

struct Probe {
  int x, y;
  std::uint32_t pixel;
};

// Comparing names instead of numbers makes a mismatch readable. EXPECT_EQ lets the remaining
// probes run after a failure, so one run shows every wrong pixel.
void ExpectPixels(PixelCanvas& canvas, const std::vector<Probe>& probes) {
  for (const Probe& p : probes) {
    SCOPED_TRACE("pixel " + std::to_string(p.x) + "," + std::to_string(p.y));
    EXPECT_EQ(PixelName(canvas.At(p.x, p.y)), PixelName(p.pixel));
  }
}

// The outer edges are 128 at the top and left and 240 at the right and bottom; the inner ones are
// 80 and 210. The left outer line stops before y = 20, so (10, 19) is 128 while (10, 20) already
// belongs to the bottom line.
TEST(Panels, SunkenBoxEdgesAndFace) {
  // Worked from the eight edge lines, each leaving out its end pixel.
  PixelCanvas canvas(30, 30);
  ASSERT_TRUE(canvas.ok());
  // This colour occurs nowhere in the box, so a pixel that still has it was not touched.
  canvas.Fill(RgbWord(1, 2, 3));
  DrawSunkenBox(canvas.draw(), 10, 10, 20, 20);
  std::vector<Probe> probes = {
      {20, 20, Grey(240)},  // right outer edge runs on to y = 21
      {19, 19, Grey(210)},  // bottom inner edge
      {10, 10, Grey(128)},    {15, 10, Grey(128)},    {19, 10, Grey(128)},   {10, 19, Grey(128)},
      {11, 11, Grey(80)},     {18, 11, Grey(80)},     {11, 18, Grey(80)},    {20, 10, Grey(240)},
      {20, 11, Grey(240)},    {20, 15, Grey(240)},    {20, 19, Grey(240)},   {10, 20, Grey(240)},
      {19, 20, Grey(240)},    {19, 11, Grey(210)},    {19, 18, Grey(210)},   {11, 19, Grey(210)},
      {20, 21, Rgb(1, 2, 3)}, {21, 20, Rgb(1, 2, 3)}, {9, 10, Rgb(1, 2, 3)}, {10, 9, Rgb(1, 2, 3)},
      {10, 21, Rgb(1, 2, 3)},
  };
  // The face is what the two rings of edges leave: columns and rows 12 to 18, 49 pixels.
  for (int y = 12; y <= 18; ++y) {
    for (int x = 12; x <= 18; ++x) probes.push_back({x, y, Grey(255)});
  }
  ExpectPixels(canvas, probes);
}

// The shading is the reverse of the sunken box: light edges at the top and left, 180 outside and
// 240 inside, dark ones at the right and bottom, 80 outside and 128 inside.
TEST(Panels, RaisedBoxEdgesAndFace) {
  PixelCanvas canvas(30, 30);
  ASSERT_TRUE(canvas.ok());
  canvas.Fill(RgbWord(1, 2, 3));
  DrawRaisedBox(canvas.draw(), 10, 10, 20, 20);
  std::vector<Probe> probes = {
      {20, 20, Grey(80)},     {20, 10, Grey(80)},     {10, 20, Grey(80)},  {15, 20, Grey(80)},
      {19, 19, Grey(128)},    {19, 11, Grey(128)},    {11, 19, Grey(128)}, {15, 19, Grey(128)},
      {10, 10, Grey(180)},    {15, 10, Grey(180)},    {19, 10, Grey(180)}, {10, 19, Grey(180)},
      {11, 11, Grey(240)},    {18, 11, Grey(240)},    {11, 18, Grey(240)}, {20, 21, Rgb(1, 2, 3)},
      {21, 15, Rgb(1, 2, 3)}, {15, 21, Rgb(1, 2, 3)},
  };
  for (int y = 12; y <= 18; ++y) {
    for (int x = 12; x <= 18; ++x) probes.push_back({x, y, Grey(200)});
  }
  ExpectPixels(canvas, probes);
}

TEST(Panels, ClearBackgroundCoversTheClientArea) {
  PixelCanvas canvas(800, 600);
  ASSERT_TRUE(canvas.ok());
  const ScreenLayout layout = MakeScreenLayout(800, 600);
  ClearBackground(canvas.draw(), layout);
  ExpectPixels(canvas, {
                           {799, 0, Grey(80)},  // right outer edge from (799, 0)
                           {799, 300, Grey(80)},
                           {799, 599, Grey(80)},  // ... to (799, 600): its last pixel
                           {0, 599, Grey(80)},
                           {798, 599, Grey(80)},
                           {798, 1, Grey(128)},
                           {400, 598, Grey(128)},
                           {0, 0, Grey(180)},
                           {0, 598, Grey(180)},
                           {798, 0, Grey(180)},
                           {1, 1, Grey(240)},
                           {400, 300, Grey(200)},
                           {2, 2, Grey(200)},
                           {797, 597, Grey(200)},
                       });
  // Ink counts the pixels that differ from the given colour, so the full 800 * 600 means that no
  // white is left.
  EXPECT_EQ(canvas.Ink(Grey(255)).count, 800 * 600);
}

// The recorded calls show what pixels can't: that the area is filled by a single rectangle, and
// where each edge line was asked to end.
TEST(Panels, ClearBackgroundIsOneRaisedBox) {
  RecordingCanvas canvas;
  ClearBackground(canvas, MakeScreenLayout(800, 600));
  const auto boxes = canvas.CallsOf(DrawCall::Kind::Rectangle);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ((std::vector<int>{boxes[0].x1, boxes[0].y1, boxes[0].x2, boxes[0].y2}),
            (std::vector<int>{0, 0, 799, 599}));
  // Border and fill share one colour, so the rectangle shows no outline of its own and the edges
  // come from the lines alone.
  EXPECT_EQ(boxes[0].color, kPanelGrey);
  EXPECT_EQ(boxes[0].fill, kPanelGrey);
  const auto lines = canvas.CallsOf(DrawCall::Kind::Line);
  ASSERT_EQ(lines.size(), 8u);
  // The second line is the right outer edge. It is asked to run to y = 600, one past the last row,
  // because the end pixel is left out and row 599 must still be drawn.
  EXPECT_EQ((std::vector<int>{lines[1].x1, lines[1].y1, lines[1].x2, lines[1].y2}),
            (std::vector<int>{799, 0, 799, 600}));
  EXPECT_EQ(lines[1].color, kDarkEdge);
}

TEST(Panels, GradientBarRampsLeftToRight) {
  // n = 100: the step is 1.6 and the blue of column k is trunc(81 + the sum of k steps).
  // Fifty additions of 1.6 give 79.99999999999997, so column 50 has 160, not 161; 99
  // additions give 158.3999999999997, so the last column has 239.
  for (bool swapped : {false, true}) {
    SCOPED_TRACE(swapped ? "x1 = 100, x2 = 0" : "x1 = 0, x2 = 100");
    PixelCanvas canvas(110, 30);
    ASSERT_TRUE(canvas.ok());
    if (swapped) {
      DrawGradientBar(canvas.draw(), 100, 10, 0, 20, 0);
    } else {
      DrawGradientBar(canvas.draw(), 0, 10, 100, 20, 0);
    }
    // Column 1 is 81 + 1.6 = 82.6, cut to 82, and column 98 is 237.8, cut to 237. Column 100 and
    // row 20 stay white because the larger coordinates are exclusive.
    ExpectPixels(canvas, {
                             {0, 10, Ramp(81)},
                             {0, 19, Ramp(81)},
                             {1, 15, Ramp(82)},
                             {50, 15, Ramp(160)},
                             {98, 12, Ramp(237)},
                             {99, 10, Ramp(239)},
                             {99, 19, Ramp(239)},
                             {100, 15, Grey(255)},
                             {50, 20, Grey(255)},
                             {50, 9, Grey(255)},
                         });
    // The count shows that nothing is drawn outside the 100 columns and 10 rows.
    EXPECT_EQ(canvas.Ink(Grey(255)).count, 100 * 10);
  }
}

TEST(Panels, GradientBarRampsTopToBottom) {
  // n = 10: a = 160, 144, ..., 16 exactly, blue 241 down to 97.
  PixelCanvas canvas(40, 30);
  ASSERT_TRUE(canvas.ok());
  // Here y1 is the larger coordinate, yet the bright end is still at the top. Blue is 81 + a, and
  // a falls by 160 / 10 = 16 per row: row 3 of the bar has a = 112 and blue 193.
  DrawGradientBar(canvas.draw(), 5, 15, 25, 5, 1);
  const int blues[] = {241, 225, 209, 193, 177, 161, 145, 129, 113, 97};
  for (int row = 0; row < 10; ++row) {
    SCOPED_TRACE("row " + std::to_string(5 + row));
    EXPECT_EQ(PixelName(canvas.At(5, 5 + row)), PixelName(Ramp(blues[row])));
    EXPECT_EQ(PixelName(canvas.At(24, 5 + row)), PixelName(Ramp(blues[row])));
    EXPECT_EQ(canvas.At(25, 5 + row), Grey(255));
  }
  EXPECT_EQ(canvas.At(5, 15), Grey(255));
}

// The step is 160 / n, which has no usable value when the two ends along the ramp coincide. The
// other side of each case is not zero, so only the ramp's own direction decides. Looking at the
// calls also catches lines that would leave no pixel.
TEST(Panels, GradientBarOfNoWidthDrawsNothing) {
  struct Case {
    const char* label;
    int x1, y1, x2, y2, direction;
  };
  const Case cases[] = {
      {"direction 0, x1 = x2", 50, 10, 50, 20, 0},
      {"direction 1, y1 = y2", 10, 30, 60, 30, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    RecordingCanvas canvas;
    DrawGradientBar(canvas, c.x1, c.y1, c.x2, c.y2, c.direction);
    EXPECT_TRUE(canvas.calls().empty());
  }
}

TEST(Panels, TitleBarAtReferenceScale) {
  PixelCanvas canvas(756, 468);
  ASSERT_TRUE(canvas.ok());
  const ScreenLayout layout = MakeScreenLayout(756, 468);
  // The expected value repeats the floating-point expression, since such a product need not be
  // exactly 1.
  ASSERT_EQ(layout.scaleX, 756 * (1.0 / 756));
  DrawTitleBar(canvas.draw(), layout, 511, 12, 744, 30, "Network Informations");
  // Columns 511..743 and rows 12..29 hold the ramp (n = 233, first blue 81).
  EXPECT_EQ(PixelName(canvas.At(511, 12)), PixelName(Ramp(81)));
  EXPECT_EQ(PixelName(canvas.At(511, 29)), PixelName(Ramp(81)));
  const std::uint32_t last = canvas.At(743, 12);
  // Shifting out the blue byte leaves red and green, which are 30 across the whole ramp.
  EXPECT_EQ(last >> 8, Ramp(0) >> 8);
  // The last column is k = 232: 81 + 232 * 160 / 233 = 240.3. The bound of 239 leaves room for the
  // rounding that the repeated additions gather.
  EXPECT_GE(static_cast<int>(last & 0xFF), 239);
  EXPECT_EQ(canvas.At(744, 12), Grey(255));
  EXPECT_EQ(canvas.At(510, 12), Grey(255));
  EXPECT_EQ(canvas.At(600, 30), Grey(255));
  EXPECT_EQ(canvas.At(600, 11), Grey(255));
  // White caption ink starts at x 521 within the 14-pixel cell from y 14.
  int white = 0;
  InkBox caption{};
  // The start value lies right of every column, so the first caption pixel replaces it. The top
  // gets its first value when the count reaches 1, and the bottom can grow from 0.
  caption.left = 10000;
  for (int y = 12; y < 30; ++y) {
    for (int x = 511; x < 744; ++x) {
      const std::uint32_t pixel = canvas.At(x, y);
      // Ramp pixels have red and green 0x1E whatever their blue is. Anything else in the bar
      // counts as caption, including the blended rims of the letters.
      if ((pixel >> 8) == 0x1E1E) continue;  // ramp
      ++white;
      caption.left = std::min(caption.left, x);
      caption.top = white == 1 ? y : std::min(caption.top, y);
      caption.bottom = std::max(caption.bottom, y);
    }
  }
  EXPECT_GT(white, 100);
  EXPECT_GE(caption.left, 521);
  // The text starts at x = 521; the two extra columns allow for the blank space a glyph may have
  // at its left.
  EXPECT_LE(caption.left, 523);
  EXPECT_GE(caption.top, 14);
  EXPECT_LT(caption.bottom, 14 + 14);
}

TEST(Panels, TitleBarCallsAtReferenceScale) {
  RecordingCanvas canvas;
  DrawTitleBar(canvas, MakeScreenLayout(756, 468), 511, 12, 744, 30, "Network Informations");
  const auto lines = canvas.CallsOf(DrawCall::Kind::Line);
  // One line per column: 744 - 511 = 233, the last at x = 743. Each is asked to end at y = 30,
  // which leaves row 29 as its last pixel.
  ASSERT_EQ(lines.size(), 233u);
  EXPECT_EQ((std::vector<int>{lines[0].x1, lines[0].y1, lines[0].x2, lines[0].y2}),
            (std::vector<int>{511, 12, 511, 30}));
  EXPECT_EQ(lines[0].color, RgbWord(30, 30, 81));
  EXPECT_EQ(lines.back().x1, 743);
  const auto texts = canvas.CallsOf(DrawCall::Kind::Text);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].text, "Network Informations");
  // The caption is set in from the bar's corner by 10 across and 2 down: 511 + 10 = 521 and 12 + 2
  // = 14.
  EXPECT_EQ(texts[0].x1, 521);
  EXPECT_EQ(texts[0].y1, 14);
  EXPECT_EQ(texts[0].face, "Arial");
  EXPECT_EQ(texts[0].fontHeight, 14);
  EXPECT_EQ(texts[0].color, kWhite);
}

// Top, left and right edges are checked against a background colour found in none of them. Both
// side lines end before y = 60, so that row keeps the background, and the top line ends before x =
// 300, where the right edge begins.
TEST(Panels, FramedTitleBarHasThreeEdges) {
  PixelCanvas canvas(756, 468);
  ASSERT_TRUE(canvas.ok());
  canvas.Fill(RgbWord(1, 2, 3));
  DrawTitleBarFramed(canvas.draw(), MakeScreenLayout(756, 468), 20, 40, 300, 60, "Magnitude");
  ExpectPixels(canvas, {
                           {100, 40, Grey(128)},  // top (20,40)-(300,40)
                           {20, 40, Grey(80)},    // left overwrites the top's first pixel
                           {20, 59, Grey(80)},
                           {20, 60, Rgb(1, 2, 3)},
                           {300, 40, Grey(240)},  // right (300,40)-(300,60)
                           {300, 59, Grey(240)},
                           {300, 60, Rgb(1, 2, 3)},
                           {21, 59, Ramp(81)},  // no bottom line
                           {299, 40, Grey(128)},
                       });
}

}  // namespace
