/*
 * Checks the screen layout as a table of cases: each display mode is arranged once, and its
 * charts, in order, and its information panel are compared with expected rectangles. Modes 5 and
 * -1 must give the same layout as mode 0.
 */
#include "app/screen_arrangement.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Placed {
  ChartKind kind;
  double left, top, right, bottom;
  // Zero for the Bode charts; only the oscilloscope rows expect a count, 1 in mode 0 and 3 in mode
  // 2.
  int periods;
};

// In reference units, 756 x 468: half the width is 378, half the height 234.
TEST(ArrangeScreen, PlacesTheChartsAndThePanelOfEachMode) {
  constexpr ChartKind M = ChartKind::Magnitude;
  constexpr ChartKind P = ChartKind::Phase;
  constexpr ChartKind O = ChartKind::Oscilloscope;
  // Edges keep 10 units from the border and 5 from each centre line: 378 - 5 = 373 and 378 + 5 =
  // 383, 234 - 5 = 229 and 234 + 5 = 239.
  const std::vector<Placed> quarters = {
      {M, 10, 10, 373, 229, 0}, {P, 10, 239, 373, 458, 0}, {O, 383, 10, 746, 229, 1}};
  const RefRect quarterPanel{383, 239, 746, 458};
  struct Case {
    const char* label;
    int mode;
    std::vector<Placed> charts;
    RefRect panel;
  };
  // The splits of modes 1 and 2 lie at two thirds: 756 * 2 / 3 = 504 gives 499 and 509, 468 * 2 /
  // 3 = 312 gives 307 and 317.
  const Case cases[] = {
      {"mode 0: four quarters", 0, quarters, quarterPanel},
      {"mode 1: wide Bode charts, the panel on the right",
       1,
       {{M, 10, 10, 499, 229, 0}, {P, 10, 239, 499, 458, 0}},
       {509, 10, 746, 458}},
      {"mode 2: three periods, the panel below",
       2,
       {{O, 11, 10, 746, 307, 3}},
       {11, 317, 746, 458}},
      {"mode 5 as mode 0", 5, quarters, quarterPanel},
      {"mode -1 as mode 0", -1, quarters, quarterPanel},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const ScreenArrangement screen = ArrangeScreen(c.mode);
    // Fatal, because the loop below indexes both lists by the expected count; a mismatch also ends
    // the test before the remaining modes.
    ASSERT_EQ(screen.charts.size(), c.charts.size());
    for (std::size_t k = 0; k < c.charts.size(); ++k) {
      SCOPED_TRACE("chart " + std::to_string(k));
      const ScreenChart& chart = screen.charts[k];
      const Placed& expected = c.charts[k];
      EXPECT_EQ(chart.kind, expected.kind);
      // Edges are compared as exact doubles, so a rounding difference in the arrangement fails
      // here.
      EXPECT_EQ(chart.rect.left, expected.left);
      EXPECT_EQ(chart.rect.top, expected.top);
      EXPECT_EQ(chart.rect.right, expected.right);
      EXPECT_EQ(chart.rect.bottom, expected.bottom);
      EXPECT_EQ(chart.periods, expected.periods);
    }
    EXPECT_EQ(screen.infoPanel.left, c.panel.left);
    EXPECT_EQ(screen.infoPanel.top, c.panel.top);
    EXPECT_EQ(screen.infoPanel.right, c.panel.right);
    EXPECT_EQ(screen.infoPanel.bottom, c.panel.bottom);
    EXPECT_EQ(ScreenCharts(c.mode).size(), c.charts.size());
  }
}

}  // namespace
