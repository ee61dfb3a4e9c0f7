// The engineer's chart: the y axis of a Bode chart on a logarithmic frequency axis or with the
// magnitude in dB, its labels, and its curve.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "charts/axes.h"
#include "charts/bode_chart.h"
#include "charts/curves.h"
#include "tests/charts/chart_test_support.h"

namespace {

constexpr RefRect kMode0Chart{10, 10, 373, 229};
constexpr int kAxisY = 189;  // the x axis of the mode-0 chart at the reference scale

std::vector<double> Labels(const RoundDivisions& divisions) {
  std::vector<double> values;
  for (int i = 0; i <= divisions.intervals; ++i) values.push_back(divisions.Value(i));
  return values;
}

// Phase ranges from a few hundredths of a degree to almost three turns, in whole degrees.
TEST(DegreeAxis, StepsOf15To90DegreesGiveThreeToEightLabels) {
  struct Case {
    const char* label;
    double lo, hi;
    double step;
    std::vector<double> labels;
  };
  const Case cases[] = {
      {"20 degrees around 0", -10, 10, 15, {-15, 0, 15}},
      {"20 degrees below -80", -100, -80, 15, {-105, -90, -75}},
      {"180 degrees, -90 ... 90", -90, 90, 30, {-90, -60, -30, 0, 30, 60, 90}},
      {"an RC low-pass, -89.4 ... -0.57", -89.4, -0.57, 15, {-90, -75, -60, -45, -30, -15, 0}},
      {"a band-pass unwrapped, -269.9 ... -90.1",
       -269.885,
       -90.115,
       30,
       {-270, -240, -210, -180, -150, -120, -90}},
      {"450 degrees, -360 ... 90", -360, 90, 90, {-360, -270, -180, -90, 0, 90}},
      {"two stages unwrapped, -535 ... -157", -535, -157, 90, {-540, -450, -360, -270, -180, -90}},
      {"1000 degrees, beyond eight right angles a step of 180",
       -1000,
       0,
       180,
       {-1080, -900, -720, -540, -360, -180, 0}},
      {"a hundredth of a degree at -180: the step more on the side the data are close to",
       -179.995,
       -179.985,
       15,
       {-195, -180, -165}},
      {"constant 0", 0, 0, 15, {-15, 0, 15}},
      {"constant -90", -90, -90, 15, {-105, -90, -75}},
      {"no finite value (the range 0 ... 0)", std::nan(""), 1, 15, {-15, 0, 15}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const RoundDivisions divisions = DegreeAxisDivisions(c.lo, c.hi);
    EXPECT_EQ(Labels(divisions), c.labels);
    EXPECT_EQ(divisions.Value(1) - divisions.Value(0), c.step);
    EXPECT_EQ(divisions.Decimals(), 0);
    if (std::isfinite(c.lo)) {
      EXPECT_LE(divisions.Value(0), c.lo);
      EXPECT_GE(divisions.Value(divisions.intervals), c.hi);
    }
  }
}

TEST(RoundAxis, StepsOfOneTwoOrFiveTimesAPowerOfTenWithALabelAtEach) {
  struct Case {
    const char* label;
    double lo, hi;
    std::vector<std::string> labels;
  };
  const Case cases[] = {
      {"a 60 dB stop band up to 0 dB", -60, 0, {"-60", "-50", "-40", "-30", "-20", "-10", "0"}},
      {"-3 ... 17 dB crosses 0", -3, 17, {"-5", "0", "5", "10", "15", "20"}},
      {"the band-pass, -34 ... 20 dB",
       -33.987,
       19.989,
       {"-40", "-30", "-20", "-10", "0", "10", "20"}},
      {"an RC low-pass, -35.9 ... 0 dB", -35.9, -4.3e-5, {"-40", "-30", "-20", "-10", "0"}},
      {"a 1 dB ripple", -1, 0, {"-1.0", "-0.8", "-0.6", "-0.4", "-0.2", "0.0"}},
      {"an amplifier, 40.5 ... 90.7 dB, not crossing 0",
       40.5,
       90.7,
       {"40", "50", "60", "70", "80", "90", "100"}},
      {"a plain magnitude 369.8 ... 372.83",
       369.8,
       372.83,
       {"369.5", "370.0", "370.5", "371.0", "371.5", "372.0", "372.5", "373.0"}},
      {"small plain magnitudes",
       0.001,
       0.009,
       {"0.000", "0.002", "0.004", "0.006", "0.008", "0.010"}},
      {"constant 1 widens by 10 %", 1, 1, {"0.90", "0.95", "1.00", "1.05", "1.10"}},
      {"constant 0 dB widens to -0.9 ... 1.1", 0, 0, {"-1.0", "-0.5", "0.0", "0.5", "1.0", "1.5"}},
      {"a narrow zoom, four ten-millionths of a dB",
       51.4304104,
       51.4304108,
       {"51.4304104", "51.4304105", "51.4304106", "51.4304107", "51.4304108"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const RoundDivisions divisions = RoundAxisDivisions(c.lo, c.hi);
    const std::vector<double> values = Labels(divisions);
    EXPECT_EQ(DistinctLabels(values, divisions.Decimals()), c.labels);
    EXPECT_GE(values.size(), 3u);
    EXPECT_LE(values.size(), 8u);
    EXPECT_LE(values.front(), c.lo);
    EXPECT_GE(values.back(), c.hi);
  }
}

TEST(RoundAxis, ARangeOfAFewUnitsInTheLastPlaceIsDrawnAsTheConstant) {
  const double v = 372.83;
  const RoundDivisions nearlyConstant = RoundAxisDivisions(v, std::nextafter(v, 400.0));
  const RoundDivisions constant = RoundAxisDivisions(v, v);
  EXPECT_EQ(Labels(nearlyConstant), Labels(constant));
  // 335.5 ... 410.1, in steps of 20.
  EXPECT_EQ(Labels(constant), (std::vector<double>{320, 340, 360, 380, 400, 420}));
  const double inf = std::numeric_limits<double>::infinity();
  EXPECT_EQ(Labels(RoundAxisDivisions(-inf, 0)), Labels(RoundAxisDivisions(0, 0)));
}

// The frame of a dB chart on a log axis at the reference scale: 119 units of height from the
// x axis at y = 189, six intervals of 19.83 units from -60 dB to 0 dB.
TEST(EngineersChart, YAxisSpansItsLabelsWithOneAtEveryDivision) {
  Recorder r;
  const ChartMapping mapping =
      DrawChartFrame(r.canvas, r.layout, kMode0Chart, {1, 5}, {-57.3, -0.2},
                     {"Magnitude", "f", "Hz", "|H(jw)|", "dB"}, {true, true});
  EXPECT_EQ(mapping.originY, -60);
  EXPECT_DOUBLE_EQ(mapping.refPerUnitY, 119.0 / 60.0);
  std::vector<std::string> texts;
  std::vector<int> ys;
  for (const DrawCall& call : r.TextsInFace("Times New Roman")) {
    if (call.y1 == kAxisY + 7) continue;
    EXPECT_EQ(call.x1, 18);  // 32 units left of the y axis
    texts.push_back(call.text);
    ys.push_back(call.y1);
  }
  EXPECT_EQ(texts, (std::vector<std::string>{"-60", "-50", "-40", "-30", "-20", "-10", "0"}));
  EXPECT_EQ(ys, (std::vector<int>{184, 164, 144, 124, 104, 84, 65}));
  // A grid line at each label above the x axis, the last at the top of the grid.
  std::vector<int> grid;
  for (const DrawCall& call : r.Lines()) {
    if (call.color == kPaleEdge && call.y1 == call.y2 && call.x1 == 50 && call.x2 == 323) {
      grid.push_back(call.y1);
    }
  }
  EXPECT_EQ(grid, (std::vector<int>{169, 149, 129, 109, 89, 70}));
}

// The phase chart beside a magnitude in dB is the engineer's chart on a linear frequency axis
// too: whole degrees, unprefixed, while the frequency axis keeps its ticks.
TEST(EngineersChart, PhaseOnALinearFrequencyAxisAndAPlainMagnitudeOnALogOne) {
  Recorder phase;
  DrawChartFrame(phase.canvas, phase.layout, kMode0Chart, {100, 10000}, {-89.4, -0.57},
                 {"Phase", "f", "Hz", "phi", "\xB0"}, {false, false, true});
  std::vector<std::string> texts = TextsOf(phase.TextsInFace("Times New Roman"));
  EXPECT_EQ(texts,
            (std::vector<std::string>{"1100.000", "3100.000", "5100.000", "7100.000", "9100.000",
                                      "-90", "-75", "-60", "-45", "-30", "-15", "0"}));
  EXPECT_NE(phase.canvas.FindText("phi in [ \xB0]"), nullptr);

  Recorder magnitude;
  DrawChartFrame(magnitude.canvas, magnitude.layout, kMode0Chart, {1, 5}, {0.001, 0.009},
                 {"Magnitude", "f", "Hz", "|H(jw)|", ""}, {true, false});
  EXPECT_NE(magnitude.canvas.FindText("|H(jw)| in [ ]"), nullptr);
  EXPECT_NE(magnitude.canvas.FindText("0.010"), nullptr);
}

NetworkDescription Interpolated(int interpolation) {
  NetworkDescription network;
  network.interpolation = interpolation;
  network.sourceFrequency = 100;
  return network;
}

// A step in the phase: the natural spline swings beyond the points, the engineer's curve
// does not, and both are clipped to the plot on the engineer's chart only.
const std::vector<CurvePoint> kStep = {{10, 0}, {20, 0}, {30, 0}, {40, -90}, {50, -90}, {60, -90}};

TEST(EngineersChart, CurveStaysWithinThePointsAndIsClippedToThePlot) {
  Recorder r;
  const ChartMapping mapping =
      DrawBodeChart(r.canvas, r.layout, Interpolated(1), kMode0Chart, kStep,
                    {"Phase", "f", "Hz", "phi", "\xB0"}, {true, false, true});
  // The plot from the y axis (50) to the arrow tip (353), from the arrow tip (50) to the
  // x axis (189), two pixels wider for the circles.
  const std::vector<DrawCall>& calls = r.canvas.calls();
  std::size_t circles = 0;
  std::size_t polylines = 0;
  bool marker = false;
  for (const DrawCall& call : calls) {
    if (call.kind == DrawCall::Kind::Ellipse) {
      ++circles;
      EXPECT_TRUE(call.clipped);
      EXPECT_EQ(call.clipLeft, 48);
      EXPECT_EQ(call.clipTop, 48);
      EXPECT_EQ(call.clipRight, 356);
      EXPECT_EQ(call.clipBottom, 192);
    }
    if (call.kind == DrawCall::Kind::Polyline) {
      ++polylines;
      EXPECT_TRUE(call.clipped);
      // 363 samples and the last point: from the first circle's centre to the last one's.
      ASSERT_EQ(call.points.size(), 364u);
      EXPECT_EQ(call.points.front().x, 50);
      EXPECT_EQ(call.points.back().x, 323);
      for (const PixelPoint& p : call.points) {
        // -90 ... 0 over 119 units: 0 at y = 70, -90 on the x axis at y = 189.
        EXPECT_GE(p.y, 70);
        EXPECT_LE(p.y, 189);
      }
    }
    if (call.kind == DrawCall::Kind::Line && call.penStyle == kPenDotted) {
      marker = true;
      EXPECT_FALSE(call.clipped);
      EXPECT_EQ(call.y2, 219);  // 30 units below the x axis, beyond the clip
    }
  }
  EXPECT_EQ(circles, kStep.size());
  EXPECT_EQ(polylines, 1u);
  EXPECT_TRUE(marker);
  EXPECT_EQ(mapping.originY, -90);

  // The natural spline of the kept chart swings above 0 and below -90, unclipped.
  Recorder kept;
  DrawBodeChart(kept.canvas, kept.layout, Interpolated(1), kMode0Chart, kStep,
                {"Phase", "f", "Hz", "phi", "\xB0"});
  bool above = false;
  for (const DrawCall& call : kept.canvas.CallsOf(DrawCall::Kind::Polyline)) {
    EXPECT_FALSE(call.clipped);
    for (std::size_t i = 1; i < call.points.size(); ++i) {
      // Above the first three points' row: the overshoot of the natural spline.
      if (call.points[i].y < call.points[0].y) above = true;
    }
  }
  EXPECT_TRUE(above);
}

// The readout reads the curve the chart draws: the monotone cubic on the engineer's chart,
// the natural spline on the kept one, the straight segments without interpolation.
TEST(EngineersChart, BodeCurveValueIsTheDrawnCurve) {
  const ChartScales engineers{true, false, true};
  // Between the two flat points at 0 the engineer's curve stays at 0; the spline does not.
  EXPECT_EQ(BodeCurveValue(Interpolated(1), kStep, 15, engineers), 0.0);
  EXPECT_GT(BodeCurveValue(Interpolated(1), kStep, 25, {}), 0.0);
  // Half-way up the step the monotone curve is at half its height (the piece is symmetric).
  EXPECT_NEAR(BodeCurveValue(Interpolated(1), kStep, 35, engineers), -45.0, 1e-12);
  EXPECT_EQ(BodeCurveValue(Interpolated(0), kStep, 35, engineers), -45.0);
  EXPECT_EQ(BodeCurveValue(Interpolated(0), kStep, 37.5, {}), -67.5);
}

}  // namespace
