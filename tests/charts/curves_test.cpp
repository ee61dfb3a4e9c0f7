/*
 * These tests pin the numbers behind a chart's curve and the pixels it is drawn at. The numeric
 * half fills a caller's array with second derivatives or tangents for a set of knots, then
 * evaluates or resamples the curve from the same knots and array, so the filling has to come
 * first. The drawing half obtains a mapping from a real chart frame, clears the recorder and
 * compares what DrawCurve and its helpers record with whole-pixel coordinates. Those expectations
 * depend on fractions being cut off rather than rounded, and on undefined points being left out.
 */
#include "charts/curves.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "chart_test_support.h"

namespace {

// NaN compares unequal even to itself, so it serves as input here and never as an expected value.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(CurveScans, CopyCurveCopiesEveryRecord) {
  const CurvePoint source[] = {{1, 2}, {3, 4}, {5, 6}};
  CurvePoint destination[3];
  CopyCurve(source, destination, 3);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(destination[i].x, source[i].x);
    EXPECT_EQ(destination[i].y, source[i].y);
  }
}

// The curve is the natural spline: the second derivative is 0 at both ends, and only inner knots
// have an equation to solve. With three knots at unit spacing that is 4 z1 = 6 * (-1 - 1) = -12,
// so z1 = -3. The straight line has uneven spacing but slope 2 on each piece, which makes its
// right-hand sides 0.
TEST(Spline, SecondDerivatives) {
  struct Case {
    const char* label;
    std::vector<CurvePoint> knots;
    std::vector<double> z;
  };
  const Case cases[] = {
      {"three knots", {{0, 0}, {1, 1}, {2, 0}}, {0, -3, 0}},
      {"two knots", {{0, 0}, {2, 4}}, {0, 0}},
      // [4 1; 1 4] z = [-12, 12] gives z1 = -4, z2 = 4.
      {"four alternating knots", {{0, 0}, {1, 1}, {2, 0}, {3, 1}}, {0, -4, 4, 0}},
      {"straight line", {{0, 1}, {1, 3}, {3, 7}, {4, 9}}, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // Filled with 99 so that an entry the function fails to write, such as one of the two end
    // zeros, shows up as a mismatch.
    std::vector<double> z(c.knots.size(), 99.0);
    SplineSecondDerivatives(c.knots.data(), static_cast<int>(c.knots.size()), z.data());
    for (std::size_t i = 0; i < z.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(z[i], c.z[i]);
    }
  }
}

TEST(Spline, Values) {
  struct Case {
    const char* label;
    std::vector<CurvePoint> knots;
    double x, expected;
  };
  // On the first piece of the three-knot case the second derivatives are 0 and -3. Half-way, the
  // spline lies 3 / 16 above the chord's 0.5, which gives 0.6875; the second piece mirrors it.
  const Case cases[] = {
      {"three knots, first piece", {{0, 0}, {1, 1}, {2, 0}}, 0.5, 0.6875},
      {"three knots, second piece", {{0, 0}, {1, 1}, {2, 0}}, 1.5, 0.6875},
      {"three knots, at a knot", {{0, 0}, {1, 1}, {2, 0}}, 1.0, 1.0},
      {"three knots, first knot", {{0, 0}, {1, 1}, {2, 0}}, 0.0, 0.0},
      {"two knots are a straight line", {{0, 0}, {2, 4}}, 1.0, 2.0},
      {"two knots, a quarter", {{0, 0}, {2, 4}}, 0.5, 1.0},
      // z = 0, -4, 4, 0; on [1, 2] with t = 0.5: b = -1 - (-8 + 4) / 6 = -1/3, z1 / 2 = -2,
      // c = 8 / 6, so y = 1 - 1/6 - 1/2 + 1/6 = 0.5 (also the centre of the point symmetry).
      {"four knots, middle", {{0, 0}, {1, 1}, {2, 0}, {3, 1}}, 1.5, 0.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const int n = static_cast<int>(c.knots.size());
    std::vector<double> z(c.knots.size());
    // SplineValue only reads z, so it has to be filled from the same knots before the evaluation
    // below.
    SplineSecondDerivatives(c.knots.data(), n, z.data());
    EXPECT_DOUBLE_EQ(SplineValue(c.x, c.knots.data(), z.data(), n), c.expected);
  }
}

// The intermediate results here are short binary fractions, for example -3 / 6 = -0.5, so the
// values can be compared exactly instead of within a few units in the last place.
TEST(Spline, ExactValuesOfTheThreeKnotCase) {
  const CurvePoint knots[] = {{0, 0}, {1, 1}, {2, 0}};
  double z[3];
  SplineSecondDerivatives(knots, 3, z);
  EXPECT_EQ(SplineValue(0.5, knots, z, 3), 0.6875);
  EXPECT_EQ(SplineValue(1.5, knots, z, 3), 0.6875);
}

// An inner knot belongs to the piece on its left: x = 2 gives 1, not 2. Anything up to the first
// knot falls into piece 0, and the last knot into the last piece, 3, so that index + 1 is still a
// knot.
TEST(Spline, FindInterval) {
  const CurvePoint knots[] = {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}};
  struct Case {
    double x;
    int expected;
  };
  const Case cases[] = {
      {-5, 0}, {0, 0}, {0.5, 0}, {1, 0}, {1.5, 1}, {2, 1}, {2.5, 2}, {3, 2}, {3.5, 3}, {4, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    EXPECT_EQ(FindInterval(c.x, 5, knots), c.expected);
  }
}

TEST(Spline, ValueBeyondTheLastKnotContinuesTheLastPiece) {
  // A straight line stays straight when continued.
  const CurvePoint knots[] = {{0, 0}, {1, 2}, {2, 4}};
  // The knots have slope 2 throughout, so the second derivatives are 0. At x = 3 the piece from
  // (1, 2) runs on for two units: 2 + 2 * 2 = 6.
  double z[3];
  SplineSecondDerivatives(knots, 3, z);
  EXPECT_DOUBLE_EQ(SplineValue(3.0, knots, z, 3), 6.0);
}

// The range is divided by the number of samples, not by one less: (110 - 10) / 4 = 25, so the last
// sample is at 85. A caller that wants the curve to reach the last knot has to add that point
// itself.
TEST(Spline, ResampleStopsOneStepShortOfTheLastKnot) {
  const CurvePoint knots[] = {{10, 0}, {60, 5}, {110, 0}};
  CurvePoint samples[4];
  ResampleSpline(samples, knots, 3, 4);
  const double xs[] = {10, 35, 60, 85};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(samples[i].x, xs[i]);
  }
  // Knot values are met exactly.
  EXPECT_EQ(samples[0].y, 0.0);
  EXPECT_DOUBLE_EQ(samples[2].y, 5.0);
  // Symmetric data: 35 and 85 lie the same distance from the peak.
  EXPECT_DOUBLE_EQ(samples[1].y, samples[3].y);
}

// The step is 2 / 4 = 0.5 and the slope 2, so the samples rise by 1 and end at 3, one step before
// the knot at height 4.
TEST(Spline, ResampleOfTwoKnotsIsTheStraightSegment) {
  const CurvePoint knots[] = {{0, 0}, {2, 4}};
  CurvePoint samples[4];
  ResampleSpline(samples, knots, 2, 4);
  const double ys[] = {0, 1, 2, 3};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_DOUBLE_EQ(samples[i].y, ys[i]);
  }
}

// The monotone cubic of the engineer's chart. Three knots (0, 0), (1, 1), (2, 0): the middle
// knot is a peak and gets the slope 0, the ends their secants 1 and -1; on the first piece
// the Hermite basis at t = 0.5 gives 0.125 * 1 + 0.5 * 1 = 0.625 (the natural spline: 0.6875).
TEST(MonotoneCubic, FlatAtAPeakAndNeverAboveIt) {
  const CurvePoint knots[] = {{0, 0}, {1, 1}, {2, 0}};
  double m[3];
  MonotoneTangents(knots, 3, m);
  EXPECT_EQ(m[0], 1.0);
  EXPECT_EQ(m[1], 0.0);
  EXPECT_EQ(m[2], -1.0);
  EXPECT_EQ(MonotoneValue(0.5, knots, m, 3), 0.625);
  EXPECT_EQ(MonotoneValue(1.5, knots, m, 3), 0.625);
  EXPECT_EQ(MonotoneValue(1.0, knots, m, 3), 1.0);
  // A step of 1/64 is exact in binary, so x gathers no rounding error and the loop does reach the
  // last knot at 2.
  for (double x = 0; x <= 2; x += 1.0 / 64) {
    SCOPED_TRACE(x);
    EXPECT_LE(MonotoneValue(x, knots, m, 3), 1.0);
    EXPECT_GE(MonotoneValue(x, knots, m, 3), 0.0);
  }
}

// A steep rise onto a nearly flat piece: secants 3 and 0.03. The mean slope 1.515 at the
// middle knot would make the second piece overshoot; the ratios 50.5 and 1 to its secant lie
// outside the circle of radius 3 and are scaled by 3 / sqrt(50.5^2 + 1).
TEST(MonotoneCubic, SlopesAreLimitedSoThatNoPieceOvershoots) {
  const CurvePoint knots[] = {{0, 0}, {1, 3}, {2, 3.03}};
  double m[3];
  MonotoneTangents(knots, 3, m);
  // The first piece leaves its slopes alone: their ratios to its secant 3 are 1 and 1.515 / 3 =
  // 0.505, well inside the circle.
  EXPECT_EQ(m[0], 3.0);
  // The factor is about 0.0594, which brings the middle slope from 1.515 down to about 0.09. The
  // end slope below is scaled by the same factor, although it equalled its secant. The tolerance
  // absorbs the rounding in 3.03 - 3.
  EXPECT_NEAR(m[1], 1.515 * 3 / std::sqrt(2551.25), 1e-15);
  EXPECT_NEAR(m[2], 0.03 * 3 / std::sqrt(2551.25), 1e-15);
  // Starts at the height of the middle knot; comparing each sample with the one before it shows
  // that the piece never falls, which the upper limit alone would not.
  double previous = 3.0;
  for (double x = 1; x <= 2; x += 1.0 / 256) {
    SCOPED_TRACE(x);
    const double y = MonotoneValue(x, knots, m, 3);
    EXPECT_GE(y, previous);
    EXPECT_LE(y, 3.03);
    previous = y;
  }
  // Points on a line keep the line.
  const CurvePoint line[] = {{0, 0}, {1, 1}, {2, 2}};
  // The tangents belong to one set of knots, so m is refilled before the line is evaluated.
  MonotoneTangents(line, 3, m);
  EXPECT_EQ(MonotoneValue(0.25, line, m, 3), 0.25);
  EXPECT_EQ(MonotoneValue(1.75, line, m, 3), 1.75);
}

// Unlike ResampleSpline, the range is divided by one less than the number of samples: (110 - 10) /
// 4 = 25 for five of them, so the last one falls on the knot at 110.
TEST(MonotoneCubic, ResampleRunsFromTheFirstKnotToTheLast) {
  const CurvePoint knots[] = {{10, 0}, {60, 5}, {110, 0.5}};
  CurvePoint samples[5];
  ResampleMonotone(samples, knots, 3, 5);
  const double xs[] = {10, 35, 60, 85, 110};
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(samples[i].x, xs[i]);
    EXPECT_GE(samples[i].y, 0.0);
    EXPECT_LE(samples[i].y, 5.0);
  }
  EXPECT_EQ(samples[0].y, 0.0);
  EXPECT_EQ(samples[2].y, 5.0);
  EXPECT_EQ(samples[4].y, 0.5);
}

constexpr RefRect kMode0Magnitude{10, 10, 373, 229};

// The frame of the mode-0 magnitude chart at the reference size, x and y from 0 to 1:
// the origin at (50, 189), 273 units per unit across and 119 up.
ChartMapping UnitFrame(Recorder& r) {
  // Drawing the frame is the way to get its mapping, but it also records the frame's own lines and
  // texts. Tests therefore clear the canvas before they count what the curve adds.
  return DrawChartFrame(r.canvas, r.layout, kMode0Magnitude, {0, 1}, {0, 1},
                        {"Magnitude", "f", "Hz", "|H(jw)|", ""});
}

TEST(DrawCurve, TheOriginLandsOnTheAxisCrossing) {
  Recorder r;
  const ChartMapping mapping = UnitFrame(r);
  r.canvas.Clear();
  // The first point is taken from the mapping itself and must land on the crossing of the axes.
  // The second is one unit away on both axes: 50 + 273 = 323 and 189 - 119 = 70.
  const CurvePoint points[] = {{mapping.originX, mapping.originY}, {1, 1}};
  DrawCurve(r.canvas, r.layout, points, kMode0Magnitude, mapping, CurveStyle::Line, kBlack);
  const std::vector<DrawCall> lines = r.Lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(SegmentOf(lines[0]), (Segment{50, 189, 323, 70}));
}

TEST(DrawCurve, PlacesPointsAndKeepsTheCallersArray) {
  Recorder r;
  const ChartMapping mapping = UnitFrame(r);
  r.canvas.Clear();
  const CurvePoint points[] = {{0, 0}, {0.5, 1}, {1, 0.5}};
  // A second copy of the points to compare with, since the conversion to pixels must not be
  // written back into the caller's data.
  const CurvePoint before[] = {{0, 0}, {0.5, 1}, {1, 0.5}};
  DrawCurve(r.canvas, r.layout, points, kMode0Magnitude, mapping, CurveStyle::Circles, kBlack);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(points[i].x, before[i].x);
    EXPECT_EQ(points[i].y, before[i].y);
  }
  // Pixels: (50, 189), (186.5, 70), (323, 129.5); each circle spans -2 ... +2, truncated.
  const Segment boxes[] = {{48, 187, 52, 191}, {184, 68, 188, 72}, {321, 127, 325, 131}};
  const std::vector<DrawCall> ellipses = r.Ellipses();
  ASSERT_EQ(ellipses.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(SegmentOf(ellipses[i]), boxes[i]);
  }
  // The circle style draws no connecting line, and without a marker argument there is no marker
  // either.
  EXPECT_TRUE(r.Lines().empty());

  r.canvas.Clear();
  DrawCurve(r.canvas, r.layout, points, kMode0Magnitude, mapping, CurveStyle::Line, kBlack, 0.5);
  const std::vector<DrawCall> lines = r.Lines();
  // Two segments of the curve, then the marker, which is drawn last.
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(SegmentOf(lines[0]), (Segment{50, 189, 186, 70}));
  EXPECT_EQ(SegmentOf(lines[1]), (Segment{186, 70, 323, 129}));
  EXPECT_EQ(lines[0].penStyle, kPenSolid);
  // The marker at x = 0.5, from the top of the plot frame towards 30 units below the x axis;
  // it stands on the label 0.5 of the axis and stops above it (its box's top, 196, left out).
  EXPECT_EQ(SegmentOf(lines[2]), (Segment{186, 50, 186, 196}));
  EXPECT_EQ(lines[2].penStyle, kPenDotted);
}

TEST(DrawCurve, PolylineUsesTheCallersColour) {
  Recorder r;
  const ChartMapping mapping = UnitFrame(r);
  r.canvas.Clear();
  const CurvePoint points[] = {{0, 0}, {1, 1}};
  DrawCurve(r.canvas, r.layout, points, kMode0Magnitude, mapping, CurveStyle::Line, kDarkRed);
  ASSERT_EQ(r.Lines().size(), 1u);
  EXPECT_EQ(r.Lines()[0].color, kDarkRed);
}

TEST(DrawCurve, NonFinitePointsBreakThePolylineAndHaveNoCircle) {
  struct Case {
    const char* label;
    std::vector<CurvePoint> points;
    std::vector<Segment> segments;
    std::size_t circles;
  };
  // A point next to a gap keeps its circle but may have no line: in the first case (0, 0) is alone
  // before the NaN, so one segment goes with three circles. The neighbours of an undefined point
  // are not joined across it, and an undefined x counts just as an undefined y does.
  const Case cases[] = {
      {"NaN in the middle", {{0, 0}, {0.25, kNaN}, {0.5, 1}, {1, 0.5}}, {{186, 70, 323, 129}}, 3},
      {"infinity first", {{0, kInf}, {0.5, 1}, {1, 0.5}}, {{186, 70, 323, 129}}, 2},
      {"minus infinity last", {{0, 0}, {0.5, 1}, {1, -kInf}}, {{50, 189, 186, 70}}, 2},
      {"NaN x", {{0, 0}, {kNaN, 1}, {1, 0.5}}, {}, 2},
      {"all undefined", {{kNaN, kNaN}, {kNaN, kNaN}}, {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Recorder r;
    const ChartMapping mapping = UnitFrame(r);
    r.canvas.Clear();
    DrawCurve(r.canvas, r.layout, c.points, kMode0Magnitude, mapping, CurveStyle::Line, kBlack);
    std::vector<Segment> segments;
    for (const DrawCall& line : r.Lines()) segments.push_back(SegmentOf(line));
    EXPECT_EQ(segments, c.segments);
    r.canvas.Clear();
    DrawCurve(r.canvas, r.layout, c.points, kMode0Magnitude, mapping, CurveStyle::Circles, kBlack);
    EXPECT_EQ(r.Ellipses().size(), c.circles);
  }
}

TEST(DrawPolyline, EachRunOfDrawablePointsIsOnePolyline) {
  // Pixel points as DrawCurve hands them on; the undefined one splits the line in two, and a
  // run of a single point draws nothing.
  const CurvePoint pixels[] = {{10.7, 20.2}, {30, 40},  {50.9, 60}, {kNaN, 1},
                               {70, 80},     {kInf, 5}, {90, 100},  {110.5, 120.5}};
  Recorder r;
  DrawPolyline(r.canvas, pixels, kDarkRed);
  // The raw calls are compared here because Lines() would split each polyline into its segments
  // and hide how many were drawn.
  const std::vector<DrawCall> calls = r.canvas.calls();
  ASSERT_EQ(calls.size(), 2u);
  for (const DrawCall& call : calls) {
    EXPECT_EQ(call.kind, DrawCall::Kind::Polyline);
    EXPECT_EQ(call.color, kDarkRed);
    EXPECT_EQ(call.penStyle, kPenSolid);
  }
  // Coordinates lose their fraction, so 10.7 becomes 10 and 50.9 becomes 50. The point (70, 80)
  // stands alone between two undefined ones and appears in neither polyline.
  EXPECT_EQ(calls[0].points, (std::vector<PixelPoint>{{10, 20}, {30, 40}, {50, 60}}));
  EXPECT_EQ(calls[1].points, (std::vector<PixelPoint>{{90, 100}, {110, 120}}));
}

TEST(DrawCurve, AnUndefinedMarkerIsLeftOut) {
  Recorder r;
  const ChartMapping mapping = UnitFrame(r);
  r.canvas.Clear();
  const CurvePoint points[] = {{0, 0}, {1, 1}};
  DrawCurve(r.canvas, r.layout, points, kMode0Magnitude, mapping, CurveStyle::Line, kBlack, kNaN);
  // The one line left is the curve's, as its solid pen shows; a marker would be dotted.
  ASSERT_EQ(r.Lines().size(), 1u);
  EXPECT_EQ(r.Lines()[0].penStyle, kPenSolid);
}

TEST(DrawPointSymbols, RedCircleWithWhiteFace) {
  Recorder r;
  // The input is already in pixels. The box is the centre minus and plus 2, then truncated: 98.7
  // and 102.7 become 98 and 102.
  const CurvePoint pixel[] = {{100.7, 50.2}};
  DrawPointSymbols(r.canvas, pixel);
  const std::vector<DrawCall> ellipses = r.Ellipses();
  ASSERT_EQ(ellipses.size(), 1u);
  EXPECT_EQ(SegmentOf(ellipses[0]), (Segment{98, 48, 102, 52}));
  EXPECT_EQ(ellipses[0].color, RgbWord(191, 0, 0));
  EXPECT_EQ(ellipses[0].fill, RgbWord(255, 255, 255));
  EXPECT_EQ(ellipses[0].penStyle, kPenSolid);
}

// The 2 pixels are added before the fraction is dropped, and negative values move towards zero.
// For x = 0.5 the left edge is -1.5 and becomes -1; truncating the centre first, or rounding down,
// would give -2.
TEST(DrawPointSymbols, TruncatesTowardZero) {
  Recorder r;
  const CurvePoint pixel[] = {{0.5, 1.9}, {-0.5, 3.0}};
  DrawPointSymbols(r.canvas, pixel);
  const std::vector<DrawCall> ellipses = r.Ellipses();
  ASSERT_EQ(ellipses.size(), 2u);
  // -1.5 -> -1, 2.5 -> 2, -0.1 -> 0, 3.9 -> 3.
  EXPECT_EQ(SegmentOf(ellipses[0]), (Segment{-1, 0, 2, 3}));
  // -2.5 -> -2, 1.5 -> 1, 1 -> 1, 5 -> 5.
  EXPECT_EQ(SegmentOf(ellipses[1]), (Segment{-2, 1, 1, 5}));
}

TEST(DrawPolyline, NothingForOnePointOrNone) {
  Recorder r;
  const CurvePoint one[] = {{5, 5}};
  DrawPolyline(r.canvas, one, kBlack);
  // An empty span is valid input, and like a single point it records no call at all, not even an
  // empty polyline.
  DrawPolyline(r.canvas, std::span<const CurvePoint>(one, 0), kBlack);
  EXPECT_TRUE(r.canvas.calls().empty());
}

TEST(DrawMarkerLine, DottedFromTheFrameTopToBelowTheAxis) {
  Recorder r;
  // The anchors DrawCurve computes for (10, 10)-(373, 229): pyTop = 70, py0 = 189.
  DrawMarkerLine(r.canvas, r.layout, 70, 189, 123.9);
  const std::vector<DrawCall> lines = r.Lines();
  ASSERT_EQ(lines.size(), 1u);
  // The line starts 20 units above the first anchor, 70 - 20 = 50, and ends 30 below the second,
  // 189 + 30 = 219. The position 123.9 is truncated to 123.
  EXPECT_EQ(SegmentOf(lines[0]), (Segment{123, 50, 123, 219}));
  EXPECT_EQ(lines[0].penStyle, kPenDotted);
  EXPECT_EQ(lines[0].color, kBlack);
}

TEST(DrawMarkerLine, ScalesItsOffsets) {
  // Twice the reference size in both directions, so the offsets double to 40 and 60: 140 - 40 =
  // 100 and 378 + 60 = 438. The anchors and the position are pixels already and are not scaled
  // again.
  Recorder r(MakeScreenLayout(1512, 936));
  DrawMarkerLine(r.canvas, r.layout, 140, 378, 400);
  ASSERT_EQ(r.Lines().size(), 1u);
  EXPECT_EQ(SegmentOf(r.Lines()[0]), (Segment{400, 100, 400, 438}));
}

}  // namespace

// The marker ran through the x axis' labels and caption where the source frequency stood on
// one of them ("1k" under a source of 1 kHz); away from them it keeps its 30 units.
TEST(DrawMarkerLine, StopsAboveALabelItWouldCrossAndOnlyThere) {
  RecordingCanvas canvas;
  const ScreenLayout layout = MakeScreenLayout(756, 468);
  // Each box is left, top, right, bottom. The marker ends at the top of the box it would cross,
  // 196 or 209, instead of at 189 + 30 = 219.
  const std::vector<PixelRect> boxes = {{100, 196, 120, 207}, {300, 209, 340, 221}};
  struct Case {
    const char* name;
    double x;
    int end;
  };
  // The right edge is not part of a box: x = 120 passes the box from 100 to 120 and keeps its full
  // length.
  const Case cases[] = {{"on a label", 110, 196},
                        {"on the caption", 320, 209},
                        {"beside a label", 120, 219},
                        {"left of a label", 99, 219},
                        {"between the two", 200, 219}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one canvas, so it is emptied for each of them; otherwise the count and the
    // first call below would include earlier markers.
    canvas.Clear();
    DrawMarkerLine(canvas, layout, 110, 189, c.x, boxes);
    ASSERT_EQ(canvas.calls().size(), 1u);
    EXPECT_EQ(SegmentOf(canvas.calls()[0]),
              (Segment{static_cast<int>(c.x), 90, static_cast<int>(c.x), c.end}));
  }
}
