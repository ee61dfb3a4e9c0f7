// The band of tolerances behind a Bode chart's curve.

#include "charts/curve_band.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

#include "chart_test_support.h"
#include "charts/bode_chart.h"

namespace {

constexpr RefRect kRect{10, 10, 373, 229};
constexpr ChartTexts kTexts{"Magnitude", "f", "Hz", "|H(jw)|", ""};

// Eleven points at x = 1 ... 11, y = 1 + x / 10; the band half a unit around them, reaching
// down to -2 at x = 4 and up to 5 at x = 8; `lines` runs inside it.
struct Fixture {
  std::vector<CurvePoint> curve;
  CurveBand band;
  explicit Fixture(int lines = 0) {
    for (int i = 1; i <= 11; ++i) {
      const double y = 1 + i / 10.0;
      curve.push_back({double(i), y});
      band.lower.push_back({double(i), i == 4 ? -2.0 : y - 0.5});
      band.upper.push_back({double(i), i == 8 ? 5.0 : y + 0.5});
    }
    for (int r = 0; r < lines; ++r) {
      std::vector<CurvePoint> line = curve;
      for (CurvePoint& p : line) p.y += (r - 1) * 0.25;
      band.lines.push_back(line);
    }
  }
};

NetworkDescription Network() {
  NetworkDescription network;
  network.interpolation = 0;
  network.sourceFrequency = 6;
  return network;
}

TEST(CurveBandChart, WidensTheValueAxisAndFillsEveryColumnBehindTheCurve) {
  const Fixture fixture;
  Recorder chart;
  DrawBodeChart(chart.canvas, chart.layout, Network(), kRect, fixture.curve, kTexts, {},
                &fixture.band);
  // The frame is the one of the band's range, -2 ... 5 (the curve alone spans 1.1 ... 2.1).
  Recorder frame;
  DrawChartFrame(frame.canvas, frame.layout, kRect, {1, 11}, {-2, 5}, kTexts);
  const std::vector<DrawCall>& all = chart.canvas.calls();
  const std::size_t frameCount = frame.canvas.calls().size();
  ASSERT_GT(all.size(), frameCount);
  for (std::size_t i = 0; i < frameCount; ++i) {
    ASSERT_EQ(SegmentOf(all[i]), SegmentOf(frame.canvas.calls()[i])) << "frame call " << i;
  }
  // Then the band: one vertical line in the band's colour per pixel column, from the first
  // point's column to the last one's, each once; then the circles and the curve over it.
  std::map<int, DrawCall> columns;
  std::size_t firstCircle = all.size();
  std::size_t lastFill = 0;
  for (std::size_t i = frameCount; i < all.size(); ++i) {
    const DrawCall& call = all[i];
    if (call.kind == DrawCall::Kind::Ellipse && firstCircle == all.size()) firstCircle = i;
    if (call.kind != DrawCall::Kind::Line || call.color != kBandFillColor) continue;
    lastFill = i;
    EXPECT_EQ(call.x1, call.x2);
    EXPECT_LT(call.y1, call.y2);
    EXPECT_TRUE(columns.emplace(call.x1, call).second) << "column " << call.x1 << " twice";
  }
  EXPECT_LT(lastFill, firstCircle);
  const std::vector<DrawCall> circles = chart.Ellipses();
  ASSERT_EQ(circles.size(), 11u);
  const int left = circles.front().x1 + 2;
  const int right = circles.back().x1 + 2;
  ASSERT_FALSE(columns.empty());
  EXPECT_LE(columns.begin()->first, left + 1);
  EXPECT_GE(columns.rbegin()->first, right - 1);
  EXPECT_EQ(columns.size(),
            static_cast<std::size_t>(columns.rbegin()->first - columns.begin()->first + 1));
  // Each point of the curve lies inside the band's column through it; the band reaches the
  // top of the plot at x = 8 and the bottom at x = 4.
  int top = 1 << 30;
  int bottom = -1;
  for (const auto& [x, call] : columns) {
    top = std::min(top, call.y1);
    bottom = std::max(bottom, call.y2);
  }
  for (const DrawCall& circle : circles) {
    const auto column = columns.find(circle.x1 + 2);
    ASSERT_NE(column, columns.end());
    EXPECT_LE(column->second.y1, circle.y1 + 2);
    EXPECT_GE(column->second.y2, circle.y1 + 2);
  }
  // (A circle's centre is its point's pixel truncated, the columns around it are whole pixels.)
  auto nearPoint = [&](int point, auto reaches) {
    for (int dx = -1; dx <= 1; ++dx) {
      const auto column = columns.find(circles[static_cast<std::size_t>(point)].x1 + 2 + dx);
      if (column != columns.end() && reaches(column->second)) return true;
    }
    return false;
  };
  EXPECT_TRUE(nearPoint(7, [&](const DrawCall& c) { return c.y1 == top; }));
  EXPECT_TRUE(nearPoint(3, [&](const DrawCall& c) { return c.y2 == bottom; }));
}

TEST(CurveBandChart, DrawsEveryRunAsAThinLineInsideTheBand) {
  const Fixture fixture(3);
  Recorder chart;
  DrawBodeChart(chart.canvas, chart.layout, Network(), kRect, fixture.curve, kTexts, {},
                &fixture.band);
  std::vector<DrawCall> runs;
  for (const DrawCall& call : chart.canvas.CallsOf(DrawCall::Kind::Polyline)) {
    if (call.color == kBandLineColor) runs.push_back(call);
  }
  ASSERT_EQ(runs.size(), 3u);
  for (const DrawCall& run : runs) EXPECT_EQ(run.points.size(), 11u);
  // The runs lie 0.25 apart: the middle one on the curve.
  const std::vector<DrawCall> circles = chart.Ellipses();
  for (std::size_t i = 0; i < circles.size(); ++i) {
    EXPECT_EQ(runs[1].points[i].x, circles[i].x1 + 2);
    EXPECT_EQ(runs[1].points[i].y, circles[i].y1 + 2);
    EXPECT_GT(runs[0].points[i].y, runs[1].points[i].y);
    EXPECT_LT(runs[2].points[i].y, runs[1].points[i].y);
  }
}

TEST(CurveBandChart, StaysInsideTheEngineersPlotFrame) {
  Fixture fixture(2);
  ChartScales scales;
  scales.logarithmicX = true;
  scales.engineersChart = true;
  Recorder chart;
  DrawBodeChart(chart.canvas, chart.layout, Network(), kRect, fixture.curve, kTexts, scales,
                &fixture.band);
  int fills = 0;
  for (const DrawCall& call : chart.canvas.calls()) {
    if (call.color != kBandFillColor && call.color != kBandLineColor) continue;
    ++fills;
    EXPECT_TRUE(call.clipped);
  }
  EXPECT_GT(fills, 100);
}

}  // namespace
