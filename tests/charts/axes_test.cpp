/*
 * Checks the chart axes from the arithmetic up to the finished frame. A range becomes a start, a
 * step and a decimal exponent, the exponent selects a unit prefix that rescales start and step,
 * and DrawChartFrame turns the result into axes, grid, captions and labels on a recording canvas.
 * The drawing tests read the recorded calls back by position, so they fix the order of drawing as
 * well as the coordinates. Positions are worked out at the reference size and checked again at
 * twice that size. Ranges that are not finite, constant or only a few doubles wide must still end
 * with a finite start and a positive step.
 */
#include "charts/axes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "chart_test_support.h"

namespace {

// kMax is finite, yet the distance from -kMax to kMax and a constant kMax widened by 10 % both
// overflow to infinity. That is why it appears among the non-finite ranges too.
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kMax = std::numeric_limits<double>::max();

TEST(AxisHelpers, AbsValue) {
  struct Case {
    double x, expected;
  };
  const Case cases[] = {{3.5, 3.5}, {-3.5, 3.5}, {0.0, 0.0}, {-1e-300, 1e-300}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    EXPECT_EQ(AbsValue(c.x), c.expected);
  }
}

TEST(AxisHelpers, IntPowerMultipliesRepeatedly) {
  struct Case {
    double x;
    int n;
    double expected;
  };
  // Any number to the power 0 is 1, including 0. A negative power is the reciprocal of the
  // positive one: 10^-3 must equal 1.0 / 1000.0 exactly, which repeated multiplication by a
  // rounded 0.1 need not give.
  const Case cases[] = {
      {10, 0, 1.0},  {0, 0, 1.0},    {10, 1, 10.0}, {10, 4, 10000.0},       {2, 10, 1024.0},
      {-2, 3, -8.0}, {0.5, -2, 4.0}, {2, -1, 0.5},  {10, -3, 1.0 / 1000.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + "^" + std::to_string(c.n));
    EXPECT_EQ(IntPower(c.x, c.n), c.expected);
  }
}

TEST(AxisHelpers, SignedDistanceIsBMinusA) {
  struct Case {
    double a, b, expected;
  };
  // The result keeps its sign, so a reversed pair gives a negative value. The rows cover bounds on
  // both sides of 0, on one side and on 0 itself.
  const Case cases[] = {
      {1, 3, 2},    {3, 1, -2}, {-1, 2, 3}, {2, -1, -3}, {-3, -1, 2},
      {-1, -3, -2}, {0, 0, 0},  {0, 5, 5},  {5, 0, -5},  {-2, 0, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.a) + " -> " + std::to_string(c.b));
    EXPECT_EQ(SignedDistance(c.a, c.b), c.expected);
  }
}

TEST(ComputeAxisTicks, WorkedRanges) {
  struct Case {
    const char* label;
    double lo, hi;
    double start, step;
    int exponent;
  };
  // In each row ten steps from the start reach at least the upper bound: -180 + 10 * 37 = 190
  // covers 180. The exponent is the decade of the distance, 2 for 360 and -3 for 0.001. A constant
  // is first widened by 10 % on both sides, 5 to 4.5..5.5 and -180 to -198..-162. That does
  // nothing for 0, which gets a fixed range starting at -0.9 with steps of 0.2.
  const Case cases[] = {
      {"frequency 10..100000", 10, 100000, 0, 10000, 4},
      {"frequency 100..10000", 100, 10000, 100, 1000, 3},
      {"magnitude 0..1", 0, 1, 0, 0.1, 0},
      {"phase -90..0", -90, 0, -90, 9, 1},
      {"phase -180..180 rounds the step up to 37", -180, 180, -180, 37, 2},
      {"constant 0", 0, 0, -0.9, 0.2, 0},
      {"constant 5", 5, 5, 4.5, 0.1, 0},
      {"constant -180", -180, -180, -199, 3.8, 1},
      {"constant 1", 1, 1, 0.9, 0.02, -1},
      {"time 0..0.001", 0, 0.001, 0, 0.0001, -3},
      {"phase -0.0005..0", -0.0005, 0, -0.0005, 0.00005, -4},
      {"magnitude 0.001..0.009", 0.001, 0.009, 0.001, 0.0008, -3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const AxisTicks ticks = ComputeAxisTicks(c.lo, c.hi);
    // EXPECT_DOUBLE_EQ allows four units in the last place, as steps such as 0.1 or 0.00005 are
    // not exact doubles.
    EXPECT_DOUBLE_EQ(ticks.start, c.start);
    EXPECT_DOUBLE_EQ(ticks.step, c.step);
    EXPECT_EQ(ticks.exponent, c.exponent);
  }
}

TEST(ComputeAxisTicks, WholeNumberResultsAreExact) {
  struct Case {
    double lo, hi, start, step;
  };
  // Ranges whose start and step are whole numbers must come out without any rounding error, so
  // these are compared with EXPECT_EQ and not with the margin used above.
  const Case cases[] = {{10, 100000, 0, 10000}, {100, 10000, 100, 1000}, {-90, 0, -90, 9}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.lo) + ".." + std::to_string(c.hi));
    const AxisTicks ticks = ComputeAxisTicks(c.lo, c.hi);
    EXPECT_EQ(ticks.start, c.start);
    EXPECT_EQ(ticks.step, c.step);
  }
}

TEST(ComputeAxisTicks, TheRoundedSpanOfMinus180To180GivesAStepAbove36) {
  // 3.6 is not a double: the rounded span lies a hair above it and ceil takes 7 hundredths.
  const AxisTicks ticks = ComputeAxisTicks(-180, 180);
  // 36.5 lies between the two possible results, 36 and 37, and so tells them apart without
  // depending on the last digits.
  EXPECT_GT(ticks.step, 36.5);
}

TEST(ComputeAxisTicks, NonFiniteRangesEndAsTheEmptyRangeAtZero) {
  struct Case {
    const char* label;
    double lo, hi;
  };
  // A NaN bound, an infinite bound or a distance that overflows leaves no decade to scale by. All
  // of them end with the ticks of the constant 0, so the chart can still draw a frame.
  const Case cases[] = {
      {"NaN low", kNaN, 1},
      {"NaN high", 0, kNaN},
      {"both NaN", kNaN, kNaN},
      {"infinite high", 0, kInf},
      {"infinite low", -kInf, 5},
      {"both infinite", -kInf, kInf},
      {"same infinity", kInf, kInf},
      {"distance overflows", -kMax, kMax},
      {"constant near the largest double", kMax, kMax},
      {"negative constant near the largest double", -kMax, -kMax},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const AxisTicks ticks = ComputeAxisTicks(c.lo, c.hi);
    EXPECT_DOUBLE_EQ(ticks.start, -0.9);
    EXPECT_DOUBLE_EQ(ticks.step, 0.2);
    EXPECT_EQ(ticks.exponent, 0);
  }
}

TEST(ComputeAxisTicks, HugeFiniteRangesEnd) {
  struct Case {
    const char* label;
    double lo, hi;
  };
  // Here the distance itself is finite, though at the very ends of the range of double. The exact
  // ticks depend on rounding, so the test asks for finite numbers and a positive step; a zero step
  // would put all ten divisions at one value.
  const Case cases[] = {
      {"0 to the largest double", 0, kMax},
      {"half to the largest double", kMax / 2, kMax},
      {"negative largest to 0", -kMax, 0},
      {"smallest subnormal", 0, std::numeric_limits<double>::denorm_min()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const AxisTicks ticks = ComputeAxisTicks(c.lo, c.hi);
    EXPECT_TRUE(std::isfinite(ticks.start));
    EXPECT_TRUE(std::isfinite(ticks.step));
    EXPECT_GT(ticks.step, 0.0);
  }
}

TEST(ComputeAxisTicks, RangesAFewUnitsInTheLastPlaceWideEnd) {
  // Each of these used to loop for ever. A constant at the smallest subnormal stays constant
  // when widened by 10 % (v * 0.1 rounds to 0, v * 1.1 back to v). The two ranges near
  // 1.32e-68 normalise to bounds near 1.32e16, where floor(lo * 10) and ceil(hi * 10) meet:
  // the rounded span and the step are 0. All three fall back to the empty range at 0.
  struct Case {
    const char* label;
    double lo, hi;
  };
  const double tiny = std::numeric_limits<double>::denorm_min();
  const Case zeroStep[] = {
      {"constant smallest subnormal", tiny, tiny},
      {"negative constant smallest subnormal", -tiny, -tiny},
      {"three units wide near 1.32e-68", 1.320477389644722e-68, 1.3204773896447226e-68},
      {"negative, three units wide", -1.3204773896447226e-68, -1.320477389644722e-68},
  };
  for (const Case& c : zeroStep) {
    SCOPED_TRACE(c.label);
    const AxisTicks ticks = ComputeAxisTicks(c.lo, c.hi);
    EXPECT_DOUBLE_EQ(ticks.start, -0.9);
    EXPECT_DOUBLE_EQ(ticks.step, 0.2);
    EXPECT_EQ(ticks.exponent, 0);
  }
}

TEST(ComputeAxisTicks, AStartAboveTheBoundIsNotSteppedAway) {
  // d = 1.9e110 gives p = 110; 10^110 by 109 rounded multiplications puts the start above
  // 10^110 * lo by more than one step, and adding steps would only run away from the data.
  const double lo = 1.5239191037327825e+125;
  // The bounds are about ten doubles apart: near 1.5e125 neighbouring doubles differ by about
  // 1.9e109, and the range is 1.9e110 wide.
  const double hi = 1.5239191037327844e+125;
  const AxisTicks ticks = ComputeAxisTicks(lo, hi);
  EXPECT_EQ(ticks.exponent, 110);
  EXPECT_TRUE(std::isfinite(ticks.start));
  EXPECT_GT(ticks.step, 0.0);
  // The start may lie outside the range but must stay near it. The margin is about 1.5e112, some
  // 80 times the range's width, which is still tiny beside the bound itself.
  EXPECT_LT(AbsValue(ticks.start - lo), 1e-13 * lo);
}

TEST(ApplyUnitPrefix, ThresholdsAreFourFiveEightAndMinusThreeFiveEightEleven) {
  struct Case {
    int exponent;
    const char* prefix;
    double factor;
  };
  // The exponent is the decade of the range, and the prefixes don't change every three decades: 4
  // gives "k", but 5 already "M", so a range of 200000 reads as 0.2 M. Without a scale the prefix
  // is one blank, not an empty string, which is where the blank in captions such as "f in [ Hz]"
  // comes from.
  const Case cases[] = {
      {0, " ", 1},    {3, " ", 1},     {-2, " ", 1},     {4, "k", 1e-3},
      {5, "M", 1e-6}, {7, "M", 1e-6},  {8, "G", 1e-9},   {12, "G", 1e-9},
      {-3, "m", 1e3}, {-4, "m", 1e3},  {-5, "u", 1e6},   {-7, "u", 1e6},
      {-8, "n", 1e9}, {-10, "n", 1e9}, {-11, "p", 1e12}, {-20, "p", 1e12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("exponent " + std::to_string(c.exponent));
    // Start and step are scaled in place and by the same factor, or the labels would no longer
    // match the grid. The prefix begins as "x" to show that it is overwritten even where nothing
    // is scaled.
    double start = 2.0;
    double step = 0.5;
    std::string prefix = "x";
    ApplyUnitPrefix(start, step, c.exponent, prefix);
    EXPECT_EQ(prefix, c.prefix);
    EXPECT_DOUBLE_EQ(start, 2.0 * c.factor);
    EXPECT_DOUBLE_EQ(step, 0.5 * c.factor);
  }
}

// The frame of the mode-0 magnitude chart at the reference size.
struct FrameCase {
  // The order is that of two corners, not of two ranges: {10, 0, 100000, 1} means x from 10 to
  // 100000 and y from 0 to 1. DrawFrame pairs the bounds up again for DrawChartFrame.
  double xMin, yMin, xMax, yMax;
  const char* xName = "f";
  const char* xUnit = "Hz";
  const char* yName = "|H(jw)|";
  const char* yUnit = "";
};

ChartMapping DrawFrame(Recorder& r, const FrameCase& c, const char* title = "Magnitude") {
  return DrawChartFrame(r.canvas, r.layout, {10, 10, 373, 229}, {c.xMin, c.xMax}, {c.yMin, c.yMax},
                        {title, c.xName, c.xUnit, c.yName, c.yUnit});
}

// The calls of the frame after its title caption: axes, arrows, captions, grid and labels.
std::vector<DrawCall> AfterTitle(const Recorder& r, const char* title) {
  const std::vector<DrawCall>& all = r.canvas.calls();
  for (std::size_t i = 0; i < all.size(); ++i) {
    // The first text equal to the title is taken, and i + 1 leaves the title itself out, so index
    // 0 of the result is the first call after it.
    if (all[i].kind == DrawCall::Kind::Text && all[i].text == title) return r.CallsAfter(i + 1);
  }
  // ADD_FAILURE records the failure and carries on, as an ASSERT can't be used in a function that
  // returns a value. The empty result then stops the caller at its own check of the number of
  // calls.
  ADD_FAILURE() << "no title " << title;
  return {};
}

TEST(DrawChartFrame, SunkenBoxAndTitleBarAtReferenceScale) {
  Recorder r;
  DrawFrame(r, {10, 0, 100000, 1});
  // The indices follow the order of drawing: 0 is the box face, 1 to 8 its edges, 9 to 371 the 363
  // columns of the title ramp, 372 to 374 the lines around the bar and 375 the title. An
  // additional call anywhere before the title shifts what comes after it.
  const std::vector<DrawCall>& calls = r.canvas.calls();
  ASSERT_FALSE(calls.empty());
  // The sunken box face comes first.
  EXPECT_EQ(calls[0].kind, DrawCall::Kind::Rectangle);
  // The frame was asked for from y = 10, but the box starts at 28: the 18 rows above it belong to
  // the title bar.
  EXPECT_EQ(SegmentOf(calls[0]), (Segment{10, 28, 373, 229}));
  EXPECT_EQ(calls[0].fill, kWhite);
  // Then its eight edges; the outer right edge runs on to 230.
  EXPECT_EQ(SegmentOf(calls[1]), (Segment{10, 28, 373, 28}));
  EXPECT_EQ(calls[1].color, kGreyEdge);
  EXPECT_EQ(SegmentOf(calls[5]), (Segment{373, 28, 373, 230}));
  EXPECT_EQ(calls[5].color, kLightEdge);

  // The title bar ramp: one column per pixel from 10 to 372, rows 10 to 28.
  EXPECT_EQ(SegmentOf(calls[9]), (Segment{10, 10, 10, 28}));
  EXPECT_EQ(calls[9].color, RgbWord(30, 30, 81));
  EXPECT_EQ(SegmentOf(calls[9 + 362]), (Segment{372, 10, 372, 28}));
  // Its frame: grey top, dark left, light right.
  EXPECT_EQ(SegmentOf(calls[9 + 363]), (Segment{10, 10, 373, 10}));
  EXPECT_EQ(SegmentOf(calls[9 + 364]), (Segment{10, 10, 10, 28}));
  EXPECT_EQ(SegmentOf(calls[9 + 365]), (Segment{373, 10, 373, 28}));
  const DrawCall& title = calls[9 + 366];
  EXPECT_EQ(title.text, "Magnitude");
  EXPECT_EQ(title.x1, 20);
  EXPECT_EQ(title.y1, 12);
  EXPECT_EQ(title.color, kWhite);
  EXPECT_EQ(title.face, "Arial");
  EXPECT_EQ(title.fontHeight, 14);
}

TEST(DrawChartFrame, AxesArrowsAndGridAtReferenceScale) {
  Recorder r;
  const ChartMapping mapping = DrawFrame(r, {0, 0, 1, 1});
  const std::vector<DrawCall> lines = OfKind(AfterTitle(r, "Magnitude"), DrawCall::Kind::Line);
  // Two axes and four arrow strokes, then a grid line and a tick for each of ten divisions along
  // x, and the same along y.
  ASSERT_EQ(lines.size(), 6u + 20u + 20u);

  const Segment axesAndArrows[] = {
      {50, 50, 50, 189},    {50, 189, 353, 189},   // y axis, x axis: they meet at (50, 189)
      {50, 50, 46, 60},     {50, 50, 54, 60},      // y arrow
      {353, 189, 343, 185}, {353, 189, 343, 193},  // x arrow
  };
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE("axis line " + std::to_string(i));
    EXPECT_EQ(SegmentOf(lines[i]), axesAndArrows[i]);
    EXPECT_EQ(lines[i].color, kBlack);
  }

  // dx = 27.3: grid columns at trunc(50 + i * 27.3), the last at 323; grid rows end at 70.
  const int columns[] = {77, 104, 131, 159, 186, 213, 241, 268, 295, 323};
  for (int i = 0; i < 10; ++i) {
    SCOPED_TRACE("x division " + std::to_string(i + 1));
    // Grid line and tick alternate. The tick comes second and reaches 3 pixels to either side of
    // the axis, so its black stays on top of the pale line where they meet.
    const DrawCall& grid = lines[6 + 2 * i];
    const DrawCall& tick = lines[7 + 2 * i];
    EXPECT_EQ(SegmentOf(grid), (Segment{columns[i], 70, columns[i], 189}));
    EXPECT_EQ(grid.color, kPaleEdge);
    EXPECT_EQ(SegmentOf(tick), (Segment{columns[i], 192, columns[i], 186}));
    EXPECT_EQ(tick.color, kBlack);
  }
  // dy = 11.9: grid rows at trunc(189 - i * 11.9), the last at 70, running to x = 323.
  const int rows[] = {177, 165, 153, 141, 129, 117, 105, 93, 81, 70};
  for (int i = 0; i < 10; ++i) {
    SCOPED_TRACE("y division " + std::to_string(i + 1));
    // The 26 lines before are the 6 of the axes and arrows and the 20 of the x divisions.
    const DrawCall& grid = lines[26 + 2 * i];
    const DrawCall& tick = lines[27 + 2 * i];
    EXPECT_EQ(SegmentOf(grid), (Segment{50, rows[i], 323, rows[i]}));
    EXPECT_EQ(grid.color, kPaleEdge);
    EXPECT_EQ(SegmentOf(tick), (Segment{47, rows[i], 53, rows[i]}));
    EXPECT_EQ(tick.color, kBlack);
  }

  // Ten divisions of 27.3 units cover the unit range; 119 units cover it vertically.
  EXPECT_EQ(mapping.originX, 0.0);
  EXPECT_EQ(mapping.originY, 0.0);
  // The scale is the width of a division over its step, here 27.3 / 0.1 along x and 11.9 / 0.1
  // along y.
  EXPECT_DOUBLE_EQ(mapping.refPerUnitX, 273.0);
  EXPECT_DOUBLE_EQ(mapping.refPerUnitY, 119.0);
}

TEST(DrawChartFrame, CaptionsAndLabelPositions) {
  Recorder r;
  DrawFrame(r, {10, 0, 100000, 1});
  const std::vector<DrawCall> texts = OfKind(AfterTitle(r, "Magnitude"), DrawCall::Kind::Text);
  // Two captions, then five x labels and five y labels. The tests below rely on this order when
  // they pick texts by index.
  ASSERT_EQ(texts.size(), 12u);

  // Widths of the recording canvas: half the height per character at Arial 12.
  // x: "f" 6 + "Hz" 12 + "k" 6 + 6 = 30, right-aligned at 353.
  EXPECT_EQ(texts[0].text, "f in [kHz]");
  // 353 - 30. The sum counts the name, the prefix, the unit and a fixed 6, but not the " in [" and
  // "]" that are drawn as well.
  EXPECT_EQ(texts[0].x1, 323);
  EXPECT_EQ(texts[0].y1, 209);
  EXPECT_EQ(texts[0].face, "Arial");
  EXPECT_EQ(texts[0].fontHeight, 12);
  // y: ("|H(jw)|" 42 + "" 0 + " " 6 + 6) / 2 = 27, centred on x = 50.
  EXPECT_EQ(texts[1].text, "|H(jw)| in [ ]");
  EXPECT_EQ(texts[1].x1, 23);
  EXPECT_EQ(texts[1].y1, 35);

  struct Label {
    const char* text;
    int x, y;
  };
  // Labels stand at the odd divisions alone: the x labels at columns 1, 3, 5, 7 and 9 of the grid.
  // The first reads 10.000 because the step of 10000 Hz is scaled to kHz. The y labels sit at
  // trunc(184 - i * 11.9), so i = 3 gives 148.3 and is drawn at 148, and their left edge is 32
  // units left of the axis.
  const Label labels[] = {
      {"10.000", 77, 196},  {"30.000", 131, 196}, {"50.000", 186, 196}, {"70.000", 241, 196},
      {"90.000", 295, 196}, {"0.10", 18, 172},    {"0.30", 18, 148},    {"0.50", 18, 124},
      {"0.70", 18, 100},    {"0.90", 18, 76},
  };
  for (int i = 0; i < 10; ++i) {
    SCOPED_TRACE(labels[i].text);
    const DrawCall& call = texts[2 + i];
    EXPECT_EQ(call.text, labels[i].text);
    EXPECT_EQ(call.x1, labels[i].x);
    EXPECT_EQ(call.y1, labels[i].y);
    EXPECT_EQ(call.face, "Times New Roman");
    EXPECT_EQ(call.fontHeight, 11);
    EXPECT_EQ(call.color, kBlack);
  }
}

TEST(DrawChartFrame, LabelFormatsAndPrefixes) {
  struct Case {
    const char* label;
    FrameCase frame;
    const char* xCaption;
    const char* yCaption;
    std::vector<std::string> xLabels;
    std::vector<std::string> yLabels;
  };
  // The first label is one step above the start and the others follow two steps apart: 100 + 1000
  // = 1100, then 3100, and for -180..180 with a step of 37, -143, then -69. A prefix rescales the
  // numbers with the caption: 0.001..0.009 starts at 1 m with a step of 0.8 m, so its first label
  // is 1.80. "\xB0" is the degree sign as a single Latin-1 byte.
  const Case cases[] = {
      {"frequency 100..10000, magnitude 0..1",
       {100, 0, 10000, 1},
       "f in [ Hz]",
       "|H(jw)| in [ ]",
       {"1100.000", "3100.000", "5100.000", "7100.000", "9100.000"},
       {"0.10", "0.30", "0.50", "0.70", "0.90"}},
      {"phase -90..0",
       {100, -90, 10000, 0, "f", "Hz", "phi", "\xB0"},
       "f in [ Hz]",
       "phi in [ \xB0]",
       {"1100.000", "3100.000", "5100.000", "7100.000", "9100.000"},
       {"-81.00", "-63.00", "-45.00", "-27.00", "-9.00"}},
      {"phase -180..180",
       {100, -180, 10000, 180, "f", "Hz", "phi", "\xB0"},
       "f in [ Hz]",
       "phi in [ \xB0]",
       {"1100.000", "3100.000", "5100.000", "7100.000", "9100.000"},
       {"-143.00", "-69.00", "5.00", "79.00", "153.00"}},
      {"constant magnitude 0",
       {100, 0, 10000, 0},
       "f in [ Hz]",
       "|H(jw)| in [ ]",
       {"1100.000", "3100.000", "5100.000", "7100.000", "9100.000"},
       {"-0.700", "-0.300", "0.100", "0.500", "0.900"}},
      {"time 0..0.001 in milliseconds",
       {0, -1, 0.001, 1, "t", "s", "U", "V"},
       "t in [ms]",
       "U in [ V]",
       {"0.100", "0.300", "0.500", "0.700", "0.900"},
       {"-0.80", "-0.40", "0.00", "0.40", "0.80"}},
      // Three decimals would print "-0.000" five times, and four still print two of the
      // labels alike: five tell them apart.
      {"degrees are never prefixed, and get the digits that tell their labels apart",
       {0, -0.0005, 1, 0, "f", "Hz", "phi", "\xB0"},
       "f in [ Hz]",
       "phi in [ \xB0]",
       {"0.100", "0.300", "0.500", "0.700", "0.900"},
       {"-0.00045", "-0.00035", "-0.00025", "-0.00015", "-0.00005"}},
      {"the same range in volts is prefixed",
       {0, -0.0005, 1, 0, "t", "s", "U", "V"},
       "t in [ s]",
       "U in [mV]",
       {"0.100", "0.300", "0.500", "0.700", "0.900"},
       {"-0.450", "-0.350", "-0.250", "-0.150", "-0.050"}},
      {"small magnitudes in thousandths",
       {0, 0.001, 1, 0.009},
       "f in [ Hz]",
       "|H(jw)| in [m]",
       {"0.100", "0.300", "0.500", "0.700", "0.900"},
       {"1.80", "3.40", "5.00", "6.60", "8.20"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Recorder r;
    DrawFrame(r, c.frame);
    const std::vector<DrawCall> texts = OfKind(AfterTitle(r, "Magnitude"), DrawCall::Kind::Text);
    ASSERT_EQ(texts.size(), 12u);
    EXPECT_EQ(texts[0].text, c.xCaption);
    EXPECT_EQ(texts[1].text, c.yCaption);
    const std::vector<std::string> all = TextsOf(texts);
    // The two captions are skipped; the next five texts belong to x and the rest to y.
    EXPECT_EQ(std::vector<std::string>(all.begin() + 2, all.begin() + 7), c.xLabels);
    EXPECT_EQ(std::vector<std::string>(all.begin() + 7, all.end()), c.yLabels);
  }
}

TEST(DistinctLabels, MoreDecimalsOnlyWhereNeighboursWouldReadTheSame) {
  // The second argument is the smallest number of decimals. It stays as it is when the labels
  // already differ.
  const std::vector<double> apart = {0.1, 0.3, 0.5};
  EXPECT_EQ(DistinctLabels(apart, 2), (std::vector<std::string>{"0.10", "0.30", "0.50"}));
  // Both print "51.430410" with six decimals, as the dB axis printed its labels before.
  const std::vector<double> close = {51.4304101, 51.4304103};
  // One decimal more is enough to separate them, and both labels get it, so the list keeps a
  // common format.
  EXPECT_EQ(DistinctLabels(close, 6), (std::vector<std::string>{"51.4304101", "51.4304103"}));
  // These differ in the sixth decimal, so a seventh is not added although it would show more of
  // the values.
  const std::vector<double> far = {51.4304101, 51.4304113};
  EXPECT_EQ(DistinctLabels(far, 6), (std::vector<std::string>{"51.430410", "51.430411"}));
}

TEST(DrawChartFrame, YLabelsNeedAWideOrAShortWindow) {
  struct Case {
    int width, height;
    bool yLabels;
  };
  // The y labels are drawn when the window is wider than 550 or lower than 450. The last three
  // rows sit on the limits: 550 x 450 has neither, and one pixel more in width or one less in
  // height is enough.
  const Case cases[] = {{500, 500, false}, {560, 500, true}, {500, 440, true},
                        {550, 450, false}, {551, 450, true}, {550, 449, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    Recorder r(MakeScreenLayout(c.width, c.height));
    DrawFrame(r, {0, 0, 1, 1});
    // Five x labels always, five y labels only where there is room.
    EXPECT_EQ(r.TextsInFace("Times New Roman").size(), c.yLabels ? 10u : 5u);
    // "0.50" can stand only for a y label: with this range the x axis prints the same value with
    // three decimals, as "0.500".
    EXPECT_EQ(r.canvas.FindText("0.50") != nullptr, c.yLabels);
  }
}

TEST(DrawChartFrame, ScalesEveryPositionAtTwiceTheReferenceSize) {
  // 1512 x 936 is twice 756 x 468 both ways, so the coordinates expected here are those of the
  // reference tests doubled: 50 to 100, 189 to 378 and 353 to 706.
  Recorder r(MakeScreenLayout(1512, 936));
  DrawFrame(r, {0, 0, 1, 1});
  const std::vector<DrawCall> after = AfterTitle(r, "Magnitude");
  const std::vector<DrawCall> lines = OfKind(after, DrawCall::Kind::Line);
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(SegmentOf(lines[0]), (Segment{100, 100, 100, 378}));
  EXPECT_EQ(SegmentOf(lines[1]), (Segment{100, 378, 706, 378}));
  const std::vector<DrawCall> texts = OfKind(after, DrawCall::Kind::Text);
  ASSERT_EQ(texts.size(), 12u);
  EXPECT_EQ(texts[0].fontHeight, 24);
  // "f" 12 + "Hz" 24 + " " 12 + 6 = 54 left of 706.
  EXPECT_EQ(texts[0].x1, 652);
  EXPECT_EQ(texts[2].fontHeight, 22);
  // The first y label: trunc(2 * 50 - 2 * 32), trunc(2 * (184 - 11.9)).
  EXPECT_EQ(texts[7].text, "0.10");
  // The offset of 32 units is scaled with the axis position, 100 - 64. The height is scaled before
  // it is cut, 2 * 172.1 = 344.2, so at larger sizes no precision is lost to an earlier
  // truncation.
  EXPECT_EQ(texts[7].x1, 36);
  EXPECT_EQ(texts[7].y1, 344);
}

}  // namespace
