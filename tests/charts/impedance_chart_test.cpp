// The impedance view's chart (two curves on one frame, told apart by colour, with a legend and
// the ohm caption) and the panel's Zin and Zout rows.

#include "charts/impedance_chart.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "chart_test_support.h"
#include "charts/info_panel.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr RefRect kChart{10, 10, 373, 229};

std::vector<DrawCall> PolylinesIn(const Recorder& r, ColorWord color) {
  std::vector<DrawCall> selected;
  for (const DrawCall& call : r.canvas.CallsOf(DrawCall::Kind::Polyline)) {
    if (call.color == color) selected.push_back(call);
  }
  return selected;
}

// Zin a straight line from 100 to 500 ohm, Zout one from 1000 to 3000 ohm with its third point
// not finite: the frame spans both, Zin is one black line,
// Zout two dark blue ones around the gap, each curve's circles in its own colour, the legend
// on the caption's row.
TEST(DrawImpedanceChart, BothCurvesOnOneFrameInTheirColoursWithAGapAndTheLegend) {
  NetworkDescription network;
  network.interpolation = 0;
  network.sourceFrequency = 300;
  const std::vector<CurvePoint> zin = {{100, 100}, {200, 200}, {300, 300}, {400, 400}, {500, 500}};
  const std::vector<CurvePoint> zout = {
      {100, 1000}, {200, 1500}, {300, kNaN}, {400, 2500}, {500, 3000}};
  Recorder r;
  const ChartTexts texts{"Impedance", "f", "Hz", "|Z|", "", true};
  DrawImpedanceChart(r.canvas, r.layout, network, kChart, zin, zout, texts, {});

  const std::vector<DrawCall> black = PolylinesIn(r, kZinColor);
  const std::vector<DrawCall> blue = PolylinesIn(r, kZoutColor);
  ASSERT_EQ(black.size(), 1u);
  EXPECT_EQ(black[0].points.size(), 5u);
  ASSERT_EQ(blue.size(), 2u);
  EXPECT_EQ(blue[0].points.size(), 2u);
  EXPECT_EQ(blue[1].points.size(), 2u);
  // Zout at 3000 ohm lies above Zin at 500: smaller pixel rows.
  EXPECT_LT(blue[1].points.back().y, black[0].points.back().y);

  int redCircles = 0;
  int blueCircles = 0;
  for (const DrawCall& circle : r.Ellipses()) {
    if (circle.color == kDarkRed) ++redCircles;
    if (circle.color == kZoutColor) ++blueCircles;
  }
  EXPECT_EQ(redCircles, 5);
  EXPECT_EQ(blueCircles, 4);

  // The legend: each name in its curve's colour, after a line sample in that colour.
  const DrawCall* zinName = r.canvas.FindText("Zin");
  const DrawCall* zoutName = r.canvas.FindText("Zout");
  ASSERT_NE(zinName, nullptr);
  ASSERT_NE(zoutName, nullptr);
  EXPECT_EQ(zinName->color, kZinColor);
  EXPECT_EQ(zoutName->color, kZoutColor);
  EXPECT_EQ(zinName->y1, 35);
  EXPECT_LT(zinName->x1, zoutName->x1);
  EXPECT_LT(zoutName->x1, 373);
  bool zoutSample = false;
  for (const DrawCall& line : r.canvas.CallsOf(DrawCall::Kind::Line)) {
    if (line.color == kZoutColor && line.y1 == line.y2 && line.x2 - line.x1 == 16) {
      zoutSample = true;
    }
  }
  EXPECT_TRUE(zoutSample);

  // The caption "|Z| in [ " Omega "]" (the blank prefix of values of 0.01 and more): the Omega
  // as the Symbol face's "W" between the two.
  const DrawCall* head = r.canvas.FindText("|Z| in [ ");
  ASSERT_NE(head, nullptr);
  const std::vector<DrawCall> symbols = r.TextsInFace("Symbol");
  ASSERT_EQ(symbols.size(), 1u);
  EXPECT_EQ(symbols[0].text, "W");
  EXPECT_EQ(symbols[0].y1, head->y1);
  const DrawCall* tail = r.canvas.FindText("]");
  ASSERT_NE(tail, nullptr);
  EXPECT_GT(symbols[0].x1, head->x1);
  EXPECT_GT(tail->x1, symbols[0].x1);
}

// A curve with no finite value at all (nothing at node 2 and no load) draws the frame and no
// line, and the other curve as it is.
TEST(DrawImpedanceChart, ACurveWithoutAFiniteValueIsLeftOut) {
  NetworkDescription network;
  network.interpolation = 1;
  network.sourceFrequency = 300;
  const std::vector<CurvePoint> zin = {{100, 10}, {300, 20}, {500, 30}};
  const std::vector<CurvePoint> none = {{100, kNaN}, {300, kNaN}, {500, kNaN}};
  Recorder r;
  const ChartTexts texts{"Impedance", "f", "Hz", "|Z|", "dB", true};
  ChartScales scales;
  scales.logarithmicX = true;
  scales.decibelY = true;
  scales.engineersChart = true;
  DrawImpedanceChart(r.canvas, r.layout, network, kChart, zin, none, texts, scales);
  EXPECT_EQ(PolylinesIn(r, kZoutColor).size(), 0u);
  EXPECT_EQ(PolylinesIn(r, kZinColor).size(), 1u);
  EXPECT_NE(r.canvas.FindText("|Z| in [dB"), nullptr);
}

TEST(PanelImpedanceText, MagnitudeWithPrefixThenPhase) {
  struct Case {
    Complex z;
    const char* magnitude;
    bool ohm;
    const char* phase;
  };
  const Case cases[] = {
      {{1000, 0}, "1.00 k", true, ", 0.00\xB0"},
      {{0, -50}, "50.00 ", true, ", -90.00\xB0"},
      {{-3e6, 0}, "3.00 M", true, ", 180.00\xB0"},
      {{3, 4}, "5.00 ", true, ", 53.13\xB0"},  // atan(4/3) = 53.130 degrees
      {{0.003, 0.003}, "4.24 m", true, ", 45.00\xB0"},
      {{2e9, -2e9}, "2.83 G", true, ", -45.00\xB0"},
      {{0, 0}, "0.00 ", true, ", 0.00\xB0"},
      {{kNaN, 0}, "not defined", false, ""},
      {{1, std::numeric_limits<double>::infinity()}, "not defined", false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.magnitude);
    const ImpedanceText text = PanelImpedanceText(c.z);
    EXPECT_EQ(text.magnitude, c.magnitude);
    EXPECT_EQ(text.ohm, c.ohm);
    EXPECT_EQ(text.phase, c.phase);
  }
}

// Mode 0: a second column beside the frequency and phase rows; mode 1: rows 11 and 12 below
// the legend; mode 2 (no Bode charts) nothing. Each value is the magnitude, the Symbol face's
// Omega, then the phase, one after the other on the row.
TEST(DrawImpedanceRows, ZinAndZoutRowsOfEachMode) {
  struct Case {
    int mode;
    int x1, y1, x2, y2;
    int labelX, zinY;
  };
  const Case cases[] = {
      {0, 383, 239, 746, 458, 383 + 220, 239 + 40 + 30},
      {1, 509, 10, 746, 458, 509 + 20, 10 + 40 + 165},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    Recorder r;
    DrawImpedanceRows(r.canvas, r.layout, c.mode, c.x1, c.y1, c.x2, c.y2, {2600, -330},
                      {kNaN, kNaN});
    const DrawCall* zin = r.canvas.FindText("Zin");
    const DrawCall* zout = r.canvas.FindText("Zout");
    ASSERT_NE(zin, nullptr);
    ASSERT_NE(zout, nullptr);
    EXPECT_EQ(zin->x1, c.labelX);
    EXPECT_EQ(zin->y1, c.zinY);
    EXPECT_EQ(zout->x1, c.labelX);
    EXPECT_EQ(zout->y1, c.zinY + 15);
    // |2600 - j330| = 2620.9 ohm at atan(-330/2600) = -7.23 degrees.
    const DrawCall* magnitude = r.canvas.FindText("2.62 k");
    const DrawCall* phase = r.canvas.FindText(", -7.23\xB0");
    ASSERT_NE(magnitude, nullptr);
    ASSERT_NE(phase, nullptr);
    const std::vector<DrawCall> omega = r.TextsInFace("Symbol");
    ASSERT_EQ(omega.size(), 1u);
    EXPECT_EQ(omega[0].text, "W");
    EXPECT_EQ(omega[0].y1, c.zinY);
    EXPECT_GT(omega[0].x1, magnitude->x1);
    EXPECT_GT(phase->x1, omega[0].x1);
    const DrawCall* undefined = r.canvas.FindText("not defined");
    ASSERT_NE(undefined, nullptr);
    EXPECT_EQ(undefined->y1, c.zinY + 15);
  }
  Recorder none;
  DrawImpedanceRows(none.canvas, none.layout, 2, 10, 300, 746, 458, {1, 0}, {1, 0});
  EXPECT_TRUE(none.canvas.calls().empty());
}

}  // namespace
