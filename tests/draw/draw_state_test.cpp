// What the drawing layer keeps between repaints (the client rectangle), and colour words.

#include "draw/draw_state.h"

#include <gtest/gtest.h>

#include "draw/canvas.h"

namespace {

// The layout is 0x00BBGGRR: 191 is 0xBF, and (30, 30, 81) gives 51, 1E, 1E from the high byte
// down. The word 0x00123456 has three different bytes, so mixed-up channels would show.
TEST(DrawState, ColourWordsPutRedInTheLowestByte) {
  EXPECT_EQ(RgbWord(191, 0, 0), 0x000000BFu);
  EXPECT_EQ(RgbWord(0, 0, 191), 0x00BF0000u);
  EXPECT_EQ(RgbWord(30, 30, 81), 0x00511E1Eu);
  EXPECT_EQ(RedOf(0x00123456u), 0x56);
  EXPECT_EQ(GreenOf(0x00123456u), 0x34);
  EXPECT_EQ(BlueOf(0x00123456u), 0x12);
}

TEST(DrawState, AreaSizeIsZeroBeforeSetDrawArea) {
  DrawState state;
  // Starting at -1 proves that the zeros come from the call.
  int width = -1, height = -1;
  GetDrawAreaSize(state, width, height);
  EXPECT_EQ(width, 0);
  EXPECT_EQ(height, 0);
}

TEST(DrawState, AreaSizeIsRightMinusLeftAndBottomMinusTop) {
  struct Case {
    const char* label;
    int left, top, right, bottom;
    int width, height;
  };
  // The offset rectangle tells a size from a corner: 110 - 10 = 100 and 220 - 20 = 200, where
  // returning right and bottom would give 110 and 220.
  const Case cases[] = {
      {"client 800x600", 0, 0, 800, 600, 800, 600},
      {"reference layout", 0, 0, 756, 468, 756, 468},
      {"offset rectangle", 10, 20, 110, 220, 100, 200},
      {"empty", 5, 5, 5, 5, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    DrawState state;
    SetDrawArea(state, c.left, c.top, c.right, c.bottom);
    int width = 0, height = 0;
    GetDrawAreaSize(state, width, height);
    EXPECT_EQ(width, c.width);
    EXPECT_EQ(height, c.height);
  }
}

}  // namespace
