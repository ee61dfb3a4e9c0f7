// The Bode chart with stepped curves over the file's: the same drawing as the plain chart
// without them, a frame that holds every curve, colours and the legend.

#include "charts/overlay_chart.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "chart_test_support.h"
#include "charts/bode_chart.h"

namespace {

constexpr RefRect kMode0Magnitude{10, 10, 373, 229};
constexpr ChartTexts kTexts{"Magnitude", "f", "Hz", "|H(jw)|", ""};

// A first-order low-pass |H| at n frequencies from 10 Hz to 10 kHz, with the corner at fc.
std::vector<CurvePoint> LowPass(double fc, int n = 40) {
  std::vector<CurvePoint> points;
  for (int i = 0; i < n; ++i) {
    const double f = 10.0 * std::pow(1000.0, i / (n - 1.0));
    points.push_back({f, 1.0 / std::sqrt(1.0 + (f / fc) * (f / fc))});
  }
  return points;
}

bool SameCall(const DrawCall& a, const DrawCall& b) {
  return a.kind == b.kind && a.x1 == b.x1 && a.y1 == b.y1 && a.x2 == b.x2 && a.y2 == b.y2 &&
         a.points == b.points && a.color == b.color && a.fill == b.fill &&
         a.penStyle == b.penStyle && a.text == b.text && a.clipped == b.clipped &&
         a.clipLeft == b.clipLeft && a.clipTop == b.clipTop && a.clipRight == b.clipRight &&
         a.clipBottom == b.clipBottom;
}

TEST(OverlaidBodeChart, WithoutOverlaysItDrawsWhatTheBodeChartDraws) {
  struct Case {
    const char* label;
    int interpolation;
    ChartScales scales;
  };
  const Case cases[] = {
      {"straight, linear", 0, {}},
      {"spline, linear", 1, {}},
      {"monotone, engineer's log axis", 1, {true, false, true}},
      {"straight, engineer's dB", 0, {false, true, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    NetworkDescription network;
    network.interpolation = c.interpolation;
    network.sourceFrequency = 300.0;
    std::vector<CurvePoint> points = LowPass(500.0);
    if (c.scales.decibelY) {
      for (CurvePoint& point : points) point.y = 20.0 * std::log10(point.y);
    }
    Recorder plain;
    Recorder overlaid;
    DrawBodeChart(plain.canvas, plain.layout, network, kMode0Magnitude, points, kTexts, c.scales);
    DrawOverlaidBodeChart(overlaid.canvas, overlaid.layout, network, kMode0Magnitude, points, {},
                          kTexts, c.scales);
    const std::vector<DrawCall>& want = plain.canvas.calls();
    const std::vector<DrawCall>& got = overlaid.canvas.calls();
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
      EXPECT_TRUE(SameCall(got[i], want[i])) << "call " << i;
    }
  }
}

// Curves above and below the file's: the frame's y labels reach both, every overlay line
// stays inside the plot, in its own colour, drawn before the file's black curve.
TEST(OverlaidBodeChart, TheFrameHoldsEveryCurveAndTheFilesCurveIsDrawnLast) {
  NetworkDescription network;
  network.sourceFrequency = 300.0;
  const std::vector<CurvePoint> file = LowPass(500.0);
  std::vector<OverlayCurve> overlays(2);
  overlays[0].points = LowPass(500.0);
  for (CurvePoint& point : overlays[0].points) point.y *= 3.0;
  overlays[0].color = RgbWord(255, 0, 0);
  overlays[1].points = LowPass(50.0);
  overlays[1].color = RgbWord(0, 0, 255);
  Recorder chart;
  DrawOverlaidBodeChart(chart.canvas, chart.layout, network, kMode0Magnitude, file, overlays,
                        kTexts);
  // The frame as DrawChartFrame draws it for y from the lowest |H| of the 50 Hz curve to 3.
  Recorder frame;
  std::vector<std::vector<CurvePoint>> others = {overlays[0].points, overlays[1].points};
  const DataRange y = OverlaidYRange(file, others);
  EXPECT_DOUBLE_EQ(y.hi, 3.0 / std::sqrt(1.0 + 0.02 * 0.02));  // the 3-fold curve at 10 Hz
  EXPECT_DOUBLE_EQ(y.lo, overlays[1].points.back().y);
  DrawChartFrame(frame.canvas, frame.layout, kMode0Magnitude, FiniteRange(file, &CurvePoint::x), y,
                 kTexts);
  const std::vector<DrawCall>& frameCalls = frame.canvas.calls();
  ASSERT_LE(frameCalls.size(), chart.canvas.calls().size());
  for (std::size_t i = 0; i < frameCalls.size(); ++i) {
    EXPECT_TRUE(SameCall(chart.canvas.calls()[i], frameCalls[i])) << "frame call " << i;
  }
  const std::vector<DrawCall> after = PolylinesAsLines(chart.CallsAfter(frameCalls.size()));
  // The plot frame: the axes from (50, 50) to the arrow tips at (353, 189) at scale 1.
  std::size_t red = 0, blue = 0, firstBlack = after.size(), lastColoured = 0;
  for (std::size_t i = 0; i < after.size(); ++i) {
    const DrawCall& call = after[i];
    if (call.kind != DrawCall::Kind::Line) continue;
    if (call.color == RgbWord(255, 0, 0) || call.color == RgbWord(0, 0, 255)) {
      (call.color == RgbWord(255, 0, 0) ? red : blue) += 1;
      lastColoured = i;
      EXPECT_GE(std::min(call.y1, call.y2), 48) << "overlay line above the plot";
      EXPECT_LE(std::max(call.y1, call.y2), 192) << "overlay line below the plot";
      EXPECT_TRUE(call.clipped);
    } else if (call.color == kBlack && firstBlack == after.size()) {
      firstBlack = i;
    }
  }
  EXPECT_EQ(red, file.size() - 1);
  EXPECT_EQ(blue, file.size() - 1);
  EXPECT_LT(lastColoured, firstBlack);
  EXPECT_FALSE(OfKind(after, DrawCall::Kind::Ellipse).empty());  // the file's circles
}

TEST(OverlayColor, TenDistinctColoursThenHuesAllDistinctNoneBlack) {
  for (std::size_t count : {1u, 4u, 10u, 11u, 25u, 50u}) {
    SCOPED_TRACE(count);
    std::set<ColorWord> seen;
    for (std::size_t i = 0; i < count; ++i) {
      const ColorWord color = OverlayColor(i, count);
      EXPECT_NE(color, kBlack);
      EXPECT_NE(color, kWhite);
      seen.insert(color);
    }
    EXPECT_EQ(seen.size(), count);
  }
  // The first of the ten is a blue, the second an orange.
  EXPECT_EQ(OverlayColor(0, 3), RgbWord(31, 119, 180));
  EXPECT_EQ(OverlayColor(1, 3), RgbWord(255, 127, 14));
  // Beyond ten the hues run from red to magenta.
  EXPECT_EQ(OverlayColor(0, 20), RgbWord(217, 0, 0));
  EXPECT_EQ(OverlayColor(19, 20), RgbWord(217, 0, 217));
}

TEST(LegendValue, FourDigitsWithAUnitLetter) {
  const struct {
    double value;
    const char* text;
  } cases[] = {{2200, "2.2k"},   {4700, "4.7k"},     {1e-7, "100n"},   {-50, "-50"},
               {0, "0"},         {220, "220"},       {1.5e-4, "150u"}, {2.5e9, "2.5G"},
               {1e-13, "1e-13"}, {123456, "123.5k"}, {1e12, "1e+12"},  {0.5, "500m"},
               {INFINITY, "inf"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(LegendValue(c.value), c.text);
  }
}

TEST(ChartLegend, ATitleThenEachEntryBehindALineOfItsColourInsideThePlot) {
  for (std::size_t count : {3u, 50u}) {
    SCOPED_TRACE(count);
    std::vector<LegendEntry> entries;
    for (std::size_t i = 0; i < count; ++i) {
      entries.push_back({std::to_string(i + 1) + "k", OverlayColor(i, count)});
    }
    Recorder legend;
    DrawChartLegend(legend.canvas, legend.layout, kMode0Magnitude, "R3 (file: 1k)", entries);
    std::vector<std::string> texts = legend.canvas.Texts();
    ASSERT_EQ(texts.size(), count + 1);
    EXPECT_EQ(texts[0], "R3 (file: 1k)");
    const std::vector<DrawCall> lines = legend.Lines();
    for (std::size_t i = 0; i < count; ++i) {
      EXPECT_EQ(texts[i + 1], entries[i].text);
      const DrawCall* text = legend.canvas.FindText(entries[i].text);
      ASSERT_NE(text, nullptr);
      // Inside the plot frame (48 ... 356 wide, 48 ... 192 high at scale 1).
      EXPECT_GE(text->x1, 48);
      EXPECT_LE(text->y1 + 10, 192);
      // A line of the entry's colour ends just before its text, on the same row.
      bool swatch = false;
      for (const DrawCall& line : lines) {
        swatch |= line.color == entries[i].color && line.x2 + 4 == text->x1 && line.y1 > text->y1 &&
                  line.y1 < text->y1 + 12;
      }
      EXPECT_TRUE(swatch) << entries[i].text;
    }
  }
}

}  // namespace
