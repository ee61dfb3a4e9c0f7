/*
 * Records the draw calls of a Bode chart and compares their order, pixels, pen styles and texts
 * with figures worked out by hand. The expected order is frame, circles, curve, then the dotted
 * marker at the source frequency. Tests that name the ranges they expect go through RecordBode,
 * which splits off the frame by drawing it a second time alone; others call DrawBodeChart directly
 * and look behind the last ellipse or search for a caption. Polylines are taken apart into single
 * lines before they are counted. Interpolation 1 asks for a spline, and several cases pin down
 * when straight lines are drawn instead.
 */
#include "charts/bode_chart.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "chart_test_support.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// In this rectangle a 0 to 1 axis runs from x = 50 to 323 and from y = 189 up to 70. These 273 by
// 119 pixels are behind most coordinates expected below.
constexpr RefRect kMode0Magnitude{10, 10, 373, 229};
constexpr RefRect kMode1Magnitude{10, 10, 499, 229};
constexpr ChartTexts kMagnitudeTexts{"Magnitude", "f", "Hz", "|H(jw)|", ""};

NetworkDescription Network(int interpolation, double sourceFrequency) {
  NetworkDescription network;
  network.interpolation = interpolation;
  network.sourceFrequency = sourceFrequency;
  return network;
}

// A Bode chart and what follows its frame. The frame is recognised by drawing it alone
// with the ranges the chart should find.
struct BodeRecording {
  Recorder chart;
  std::vector<DrawCall> curve;  // everything after the frame, polylines as their lines
  std::vector<DrawCall> frame;
};

// Returns void and fills an out parameter because fatal gtest assertions need a void function.
// Such an assertion leaves only this function, not the calling test, so a caller must check the
// size of the curve before indexing it.
void RecordBode(BodeRecording& out, const NetworkDescription& network,
                const std::vector<CurvePoint>& points, double xMin, double yMin, double xMax,
                double yMax, RefRect rect = kMode0Magnitude, const char* yUnit = "") {
  const ChartTexts texts{"Magnitude", "f", "Hz", "|H(jw)|", yUnit};
  DrawBodeChart(out.chart.canvas, out.chart.layout, network, rect, points, texts);
  // The ranges are checked through their effect: wrong ones would move or relabel something in the
  // frame. The call count of this second drawing also marks where the curve begins, which works
  // only while the chart draws its frame first.
  Recorder frameOnly;
  DrawChartFrame(frameOnly.canvas, frameOnly.layout, rect, {xMin, xMax}, {yMin, yMax}, texts);
  const std::vector<DrawCall>& all = out.chart.canvas.calls();
  const std::size_t frameCount = frameOnly.canvas.calls().size();
  ASSERT_GE(all.size(), frameCount);
  out.frame.assign(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(frameCount));
  out.curve = PolylinesAsLines(out.chart.CallsAfter(frameCount));
  // Same primitives, same places, same texts: the chart found the expected ranges.
  const std::vector<DrawCall>& expected = frameOnly.canvas.calls();
  for (std::size_t i = 0; i < frameCount; ++i) {
    ASSERT_EQ(SegmentOf(out.frame[i]), SegmentOf(expected[i])) << "frame call " << i;
    ASSERT_EQ(out.frame[i].text, expected[i].text) << "frame call " << i;
  }
}

// The lines of the calls, those of a polyline one by one.
std::vector<DrawCall> SolidLines(const std::vector<DrawCall>& calls) {
  std::vector<DrawCall> lines;
  for (const DrawCall& call : OfKind(PolylinesAsLines(calls), DrawCall::Kind::Line)) {
    if (call.penStyle == kPenSolid) lines.push_back(call);
  }
  return lines;
}

// Tells the marker from the curve by pen alone, so a dotted line of the frame would count too if
// the frame's calls were passed in.
std::vector<DrawCall> DottedLines(const std::vector<DrawCall>& calls) {
  std::vector<DrawCall> lines;
  for (const DrawCall& call : OfKind(PolylinesAsLines(calls), DrawCall::Kind::Line)) {
    if (call.penStyle == kPenDotted) lines.push_back(call);
  }
  return lines;
}

TEST(DrawBodeChart, StraightLinesWithoutInterpolation) {
  for (int interpolation : {0, 2, -1}) {
    SCOPED_TRACE("interpolation " + std::to_string(interpolation));
    BodeRecording r;
    RecordBode(r, Network(interpolation, 1.0), {{0, 0}, {0.5, 1}, {1, 0.5}}, 0, 0, 1, 1);
    // Circles first, then the line over them, then the marker.
    ASSERT_EQ(r.curve.size(), 3u + 2u + 1u);
    // Each box is the centre minus and plus 2, cut to whole pixels last. The point (0.5, 1) has
    // its centre at x = 50 + 0.5 * 273 = 186.5 and y = 189 - 119 = 70, so its left edge 184.5
    // becomes 184 and its right edge 188.5 becomes 188.
    const Segment boxes[] = {{48, 187, 52, 191}, {184, 68, 188, 72}, {321, 127, 325, 131}};
    for (int i = 0; i < 3; ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(r.curve[i].kind, DrawCall::Kind::Ellipse);
      EXPECT_EQ(SegmentOf(r.curve[i]), boxes[i]);
      EXPECT_EQ(r.curve[i].color, kDarkRed);
    }
    EXPECT_EQ(SegmentOf(r.curve[3]), (Segment{50, 189, 186, 70}));
    EXPECT_EQ(SegmentOf(r.curve[4]), (Segment{186, 70, 323, 129}));
    EXPECT_EQ(r.curve[3].color, kBlack);
    EXPECT_EQ(r.curve[4].penStyle, kPenSolid);
    // The source frequency equals the end frequency: through the last circle's centre, down
    // to the x caption, which it stops above.
    EXPECT_EQ(SegmentOf(r.curve[5]), (Segment{323, 50, 323, 209}));
    EXPECT_EQ(r.curve[5].penStyle, kPenDotted);
  }
}

TEST(DrawBodeChart, CirclesAndSegmentsPerPoint) {
  struct Case {
    int n;
  };
  // 800 points outnumber the 273 pixel columns of the plot, so neighbours share a column, yet each
  // must keep its own circle and segment.
  for (const Case c : {Case{2}, Case{5}, Case{17}, Case{800}}) {
    SCOPED_TRACE("n = " + std::to_string(c.n));
    std::vector<CurvePoint> points;
    for (int i = 0; i < c.n; ++i) points.push_back({100.0 + 10.0 * i, 1.0 / (1 + i)});
    BodeRecording r;
    DrawBodeChart(r.chart.canvas, r.chart.layout, Network(0, 100.0), kMode0Magnitude, points,
                  kMagnitudeTexts);
    const std::vector<DrawCall>& all = r.chart.canvas.calls();
    EXPECT_EQ(r.chart.Ellipses().size(), static_cast<std::size_t>(c.n));
    // The last ellipse is followed by the polyline and the marker only.
    std::size_t lastEllipse = 0;
    // No ranges are stated here, so the end of the circles is searched for instead of derived from
    // a frame count. Without an ellipse the index would stay 0, but the count above has then
    // already failed.
    for (std::size_t i = 0; i < all.size(); ++i) {
      if (all[i].kind == DrawCall::Kind::Ellipse) lastEllipse = i;
    }
    const std::vector<DrawCall> tail = r.chart.CallsAfter(lastEllipse + 1);
    EXPECT_EQ(SolidLines(tail).size(), static_cast<std::size_t>(c.n - 1));
    EXPECT_EQ(DottedLines(tail).size(), 1u);
  }
}

TEST(DrawBodeChart, SplineHasOneVertexPerReferenceUnitOfWidth) {
  struct Case {
    const char* label;
    RefRect rect;
    std::size_t vertices;
  };
  // The vertex count follows the whole rectangle, not the narrower plot area: 373 - 10 = 363 and
  // 499 - 10 = 489.
  const Case cases[] = {{"mode 0", kMode0Magnitude, 363}, {"mode 1", kMode1Magnitude, 489}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    BodeRecording r;
    RecordBode(r, Network(1, 2.0), {{0, 0}, {1, 1}, {2, 0}}, 0, 0, 2, 1, c.rect);
    ASSERT_GE(r.curve.size(), 3u);
    EXPECT_EQ(OfKind(r.curve, DrawCall::Kind::Ellipse).size(), 3u);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(r.curve[i].kind, DrawCall::Kind::Ellipse);
    const std::vector<DrawCall> line = SolidLines(r.curve);
    EXPECT_EQ(line.size(), c.vertices - 1);
    ASSERT_EQ(DottedLines(r.curve).size(), 1u);
    EXPECT_EQ(r.curve.back().penStyle, kPenDotted);
    // It starts at the first computed point, the axis origin.
    ASSERT_FALSE(line.empty());
    EXPECT_EQ(line.front().x1, 50);
    EXPECT_EQ(line.front().y1, 189);
  }
}

// The samples are spaced by the span divided by the vertex count, not by the count less one.
// Sample 0 is therefore the first point, while sample 362 misses the last by one step; dividing by
// 362 would bring the end to 323.
TEST(DrawBodeChart, SplineEndsOneStepShortOfTheLastPoint) {
  BodeRecording r;
  RecordBode(r, Network(1, 2.0), {{0, 0}, {1, 1}, {2, 0}}, 0, 0, 2, 1);
  const std::vector<DrawCall> line = SolidLines(r.curve);
  ASSERT_EQ(line.size(), 362u);
  // The last sample lies at 2 * 362 / 363 = 1.99449 of 2 units of 136.5 pixels: 322.2.
  EXPECT_EQ(line.back().x2, 322);
  // The last circle sits at x = 323.
  EXPECT_EQ(r.curve[2].x1, 321);
}

TEST(DrawBodeChart, TwoPointsWithInterpolationGiveTheStraightSegment) {
  BodeRecording r;
  RecordBode(r, Network(1, 1.0), {{0, 0}, {1, 1}}, 0, 0, 1, 1);
  const std::vector<DrawCall> line = SolidLines(r.curve);
  ASSERT_EQ(line.size(), 362u);
  // Vertex i lies on the diagonal: x = 50 + 273 i / 363, y = 189 - 119 i / 363.
  for (std::size_t i = 0; i < line.size(); ++i) {
    SCOPED_TRACE(i);
    const double t = static_cast<double>(i) / 363;
    // One pixel of slack covers the cut to whole pixels. Vertex 121, a third of the way along,
    // belongs at x = 50 + 91 = 141 and y = 189 - 39.67 = 149.33.
    EXPECT_NEAR(line[i].x1, 50 + 273 * t, 1.0);
    EXPECT_NEAR(line[i].y1, 189 - 119 * t, 1.0);
  }
}

TEST(DrawBodeChart, ConstantMagnitudeOneSpansPointNineToOnePointOne) {
  BodeRecording r;
  // The y range is passed as 1 to 1 because the frame itself does the widening.
  RecordBode(r, Network(0, 0.5), {{0, 1}, {0.5, 1}, {1, 1}}, 0, 1, 1, 1);
  const std::vector<std::string> labels = TextsOf(r.chart.TextsInFace("Times New Roman"));
  // The five x labels come first. The y axis has ten divisions of (1.1 - 0.9) / 10 = 0.02 and
  // labels every second one, beginning with 0.9 + 0.02 = 0.92.
  const std::vector<std::string> yLabels(labels.begin() + 5, labels.end());
  EXPECT_EQ(yLabels, (std::vector<std::string>{"0.920", "0.960", "1.000", "1.040", "1.080"}));
  // A horizontal line across the plot area, halfway up.
  const std::vector<DrawCall> line = SolidLines(r.curve);
  ASSERT_EQ(line.size(), 2u);
  EXPECT_EQ(SegmentOf(line[0]), (Segment{50, 129, 186, 129}));
  EXPECT_EQ(SegmentOf(line[1]), (Segment{186, 129, 323, 129}));
}

TEST(DrawBodeChart, CaptionPrefixes) {
  struct Case {
    const char* label;
    std::vector<CurvePoint> points;
    const char* yUnit;
    const char* yCaption;
  };
  // Magnitudes up to 0.009 turn the caption to m and 20000 turns it to k, while the range -0.0005
  // to 0 leaves a blank in front of the unit.
  const Case cases[] = {
      {"small magnitudes", {{0, 0.001}, {1, 0.009}}, "", "|H(jw)| in [m]"},
      {"small phases", {{0, -0.0005}, {1, 0}}, "\xB0", "|H(jw)| in [ \xB0]"},
      {"large magnitudes", {{0, 0}, {1, 20000}}, "", "|H(jw)| in [k]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Recorder r;
    DrawBodeChart(r.canvas, r.layout, Network(0, 0.5), kMode0Magnitude, c.points,
                  {"Magnitude", "f", "Hz", "|H(jw)|", c.yUnit});
    EXPECT_NE(r.canvas.FindText(c.yCaption), nullptr);
  }
}

TEST(DrawBodeChart, EqualFrequenciesDrawCirclesAndAStraightLine) {
  // Start frequency = end frequency: every point at 100 Hz, the axis widened to 90 ... 110.
  for (int interpolation : {0, 1}) {
    SCOPED_TRACE("interpolation " + std::to_string(interpolation));
    Recorder r;
    // With no span in x there is nothing to sample a spline along, so both interpolation settings
    // must give the same two segments.
    const std::vector<CurvePoint> points = {{100, 1}, {100, 0.5}, {100, 0.25}};
    DrawBodeChart(r.canvas, r.layout, Network(interpolation, 100.0), kMode0Magnitude, points,
                  kMagnitudeTexts);
    const std::vector<DrawCall> ellipses = r.Ellipses();
    ASSERT_EQ(ellipses.size(), 3u);
    // Left edge plus 2 gives the centre. 100 lies 10 / 2.2 divisions right of 90, at 27.3 pixels
    // each, so the centre is near x = 174.
    const int centreX = ellipses[0].x1 + 2;
    for (const DrawCall& e : ellipses) EXPECT_EQ(e.x1 + 2, centreX);
    // Inside the plot frame, which runs from x = 50 to 323.
    EXPECT_GT(centreX, 50);
    EXPECT_LT(centreX, 323);
    std::size_t lastEllipse = 0;
    const std::vector<DrawCall>& all = r.canvas.calls();
    for (std::size_t i = 0; i < all.size(); ++i) {
      if (all[i].kind == DrawCall::Kind::Ellipse) lastEllipse = i;
    }
    const std::vector<DrawCall> tail = r.CallsAfter(lastEllipse + 1);
    const std::vector<DrawCall> line = SolidLines(tail);
    ASSERT_EQ(line.size(), 2u);
    for (const DrawCall& segment : line) {
      EXPECT_EQ(segment.x1, centreX);
      EXPECT_EQ(segment.x2, centreX);
    }
    EXPECT_EQ(line[0].y1, ellipses[0].y1 + 2);
    EXPECT_EQ(line[1].y2, ellipses[2].y1 + 2);
    const std::vector<DrawCall> marker = DottedLines(tail);
    ASSERT_EQ(marker.size(), 1u);
    // The marker reaches 219 here, ten pixels lower than at the end frequency, because this far
    // left it does not meet the x caption.
    EXPECT_EQ(SegmentOf(marker[0]), (Segment{centreX, 50, centreX, 219}));
    // The widened axis from 90: 100 * 1.1 lies a hair above 110 in doubles, the rounded
    // bound becomes 11.1 tenths of a decade, and the step 2.2.
    EXPECT_NE(r.canvas.FindText("92.200"), nullptr);
    EXPECT_NE(r.canvas.FindText("109.800"), nullptr);
  }
}

TEST(DrawBodeChart, NonFinitePointsStayOutOfRangesAndCurve) {
  struct Case {
    const char* label;
    int interpolation;
    std::vector<CurvePoint> points;
  };
  const Case cases[] = {
      {"NaN, straight", 0, {{0, 0}, {0.25, kNaN}, {0.5, 1}, {1, 0.5}}},
      {"NaN, interpolation falls back to straight", 1, {{0, 0}, {0.25, kNaN}, {0.5, 1}, {1, 0.5}}},
      {"infinity", 0, {{0, 0}, {0.25, kInf}, {0.5, 1}, {1, 0.5}}},
      {"minus infinity, interpolation", 1, {{0, 0}, {0.25, -kInf}, {0.5, 1}, {1, 0.5}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    BodeRecording r;
    // The ranges are 0 ... 1 on both axes, as if the undefined point were not there.
    RecordBode(r, Network(c.interpolation, 1.0), c.points, 0, 0, 1, 1);
    // Three circles, one segment and the marker. Dropping the point at 0.25 removes both segments
    // that touch it and the gap is not bridged, so the point at 0 keeps its circle but has no
    // line.
    ASSERT_EQ(r.curve.size(), 3u + 1u + 1u);
    const Segment boxes[] = {{48, 187, 52, 191}, {184, 68, 188, 72}, {321, 127, 325, 131}};
    for (int i = 0; i < 3; ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(r.curve[i].kind, DrawCall::Kind::Ellipse);
      EXPECT_EQ(SegmentOf(r.curve[i]), boxes[i]);
    }
    // No segment to or from the undefined point.
    EXPECT_EQ(SegmentOf(r.curve[3]), (Segment{186, 70, 323, 129}));
    EXPECT_EQ(r.curve[4].penStyle, kPenDotted);
  }
}

TEST(DrawBodeChart, NoFiniteValueDrawsTheFrameAtZeroAndNoCurve) {
  struct Case {
    const char* label;
    std::vector<CurvePoint> points;
    // An axis without any finite value is expected as the range 0 to 0, which the frame then
    // widens.
    double xMin, xMax;
    std::size_t markers;
  };
  const Case cases[] = {
      // The frequencies are still known: the x axis keeps them and the marker stands.
      {"undefined magnitudes", {{0, kNaN}, {0.5, kInf}, {1, kNaN}}, 0, 1, 1},
      {"nothing defined", {{kNaN, kNaN}, {kNaN, kNaN}}, 0, 0, 1},
      {"no points", {}, 0, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    for (int interpolation : {0, 1}) {
      SCOPED_TRACE("interpolation " + std::to_string(interpolation));
      BodeRecording r;
      RecordBode(r, Network(interpolation, 0.5), c.points, c.xMin, 0, c.xMax, 0);
      EXPECT_TRUE(OfKind(r.curve, DrawCall::Kind::Ellipse).empty());
      EXPECT_TRUE(SolidLines(r.curve).empty());
      EXPECT_EQ(DottedLines(r.curve).size(), c.markers);
      // The y axis of the empty range at 0: -0.9 in steps of 0.2.
      const std::vector<std::string> labels = TextsOf(r.chart.TextsInFace("Times New Roman"));
      // The size must hold before begin() + 5 is formed. Every second division is labelled: -0.9 +
      // 0.2 = -0.7, then -0.3, and so on up to 0.9.
      ASSERT_EQ(labels.size(), 10u);
      EXPECT_EQ(std::vector<std::string>(labels.begin() + 5, labels.end()),
                (std::vector<std::string>{"-0.700", "-0.300", "0.100", "0.500", "0.900"}));
    }
  }
}

TEST(DrawBodeChart, LeavesTheCallersArrayUnchanged) {
  const std::vector<CurvePoint> points = {{0, 0}, {1, 1}, {2, 0}};
  const std::vector<CurvePoint> before = points;
  Recorder r;
  // Interpolation is on so that the spline path runs too. The points are finite because a NaN
  // would differ from its own copy in the comparison below.
  DrawBodeChart(r.canvas, r.layout, Network(1, 1.0), kMode0Magnitude, points, kMagnitudeTexts);
  for (std::size_t i = 0; i < points.size(); ++i) {
    EXPECT_EQ(points[i].x, before[i].x);
    EXPECT_EQ(points[i].y, before[i].y);
  }
}

}  // namespace
