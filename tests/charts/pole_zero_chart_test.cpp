// The pole-zero chart on a recording canvas: its texts, where the crosses and circles stand
// against the chart's own axes of the s-plane, multiplicities, roots beyond the chart; and the
// dominant poles the information panel lists.

#include "charts/pole_zero_chart.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "chart_test_support.h"
#include "charts/info_panel.h"

namespace {

constexpr double kTwoPi = 6.2831853;
const RefRect kRect{383, 10, 746, 229};  // the oscilloscope's place in mode 0

NetworkDescription Sweep(double end) {
  NetworkDescription network;
  network.startFrequency = 10.0;
  network.endFrequency = end;
  network.sourceFrequency = 100.0;
  network.pointCount = 100;
  network.nodeCount = 2;
  return network;
}

PoleZeroRoot Root(double re, double im, int multiplicity = 1) {
  return {Complex{re, im}, multiplicity};
}

// The grey axes of the s-plane: the vertical line's x and the horizontal line's y.
struct Axes {
  int x = -1;
  int y = -1;
};
Axes GreyAxes(const Recorder& r) {
  Axes axes;
  for (const DrawCall& line : r.Lines()) {
    if (line.color != RgbWord(150, 150, 150)) continue;
    if (line.x1 == line.x2) axes.x = line.x1;
    if (line.y1 == line.y2) axes.y = line.y1;
  }
  return axes;
}

// The centres of the crosses (pairs of red diagonal lines) in drawing order.
std::vector<PixelPoint> CrossCentres(const Recorder& r) {
  std::vector<PixelPoint> centres;
  for (const DrawCall& line : r.Lines()) {
    if (line.color != RgbWord(191, 0, 0) || line.x1 == line.x2 || line.y1 == line.y2) continue;
    // The falling diagonal of each cross, from its top left corner.
    if (line.y2 > line.y1)
      centres.push_back({(line.x1 + line.x2 - 1) / 2, (line.y1 + line.y2 - 1) / 2});
  }
  return centres;
}

TEST(PoleZeroChart, TitleAndAxisCaptionsInHertzWithAnSiPrefix) {
  Recorder r;
  PolesAndZeros roots;
  roots.poles = {Root(-kTwoPi * 1000.0, 0.0)};
  DrawPoleZeroChart(r.canvas, r.layout, Sweep(10000.0), {roots}, kRect);
  const std::vector<std::string> texts = r.canvas.Texts();
  for (const char* text : {"Poles and Zeros", "Im s/2pi in [ kHz]", "Re s/2pi in [ kHz]"}) {
    EXPECT_NE(std::find(texts.begin(), texts.end(), text), texts.end()) << text;
  }
  Recorder small;
  roots.poles = {Root(-kTwoPi * 2.0, 0.0)};
  DrawPoleZeroChart(small.canvas, small.layout, Sweep(100.0), {roots}, kRect);
  EXPECT_NE(small.canvas.FindText("Im s/2pi in [ Hz]"), nullptr);
}

TEST(PoleZeroChart, RootsStandOnTheAxesOfTheSPlaneWhereTheyLie) {
  // A real pole, a conjugate pair of poles and a pair of zeros on the imaginary axis.
  Recorder r;
  PolesAndZeros roots;
  roots.poles = {Root(-kTwoPi * 300.0, 0.0), Root(-kTwoPi * 100.0, -kTwoPi * 400.0),
                 Root(-kTwoPi * 100.0, kTwoPi * 400.0)};
  roots.zeros = {Root(0.0, -kTwoPi * 200.0), Root(0.0, kTwoPi * 200.0)};
  DrawPoleZeroChart(r.canvas, r.layout, Sweep(1000.0), {roots}, kRect);
  const Axes axes = GreyAxes(r);
  ASSERT_GE(axes.x, 0);
  ASSERT_GE(axes.y, 0);
  const std::vector<PixelPoint> crosses = CrossCentres(r);
  ASSERT_EQ(crosses.size(), 3u);
  // The real pole on the real axis, left of the imaginary one.
  EXPECT_EQ(crosses[0].y, axes.y);
  EXPECT_LT(crosses[0].x, axes.x);
  // The pair symmetric about the real axis (within the pixel of truncation), a third of the
  // real pole's distance from the imaginary axis.
  EXPECT_EQ(crosses[1].x, crosses[2].x);
  EXPECT_NEAR(crosses[1].y - axes.y, axes.y - crosses[2].y, 1);
  EXPECT_NEAR(axes.x - crosses[1].x, (axes.x - crosses[0].x) / 3.0, 1.0);
  // The zeros: circles centred on the imaginary axis, half the pair's height from the real one.
  const std::vector<DrawCall> circles = r.Ellipses();
  ASSERT_EQ(circles.size(), 2u);
  for (const DrawCall& circle : circles) {
    EXPECT_EQ((circle.x1 + circle.x2 - 1) / 2, axes.x);
    EXPECT_EQ(circle.color, RgbWord(0, 0, 170));
    const int cy = (circle.y1 + circle.y2 - 1) / 2;
    EXPECT_NEAR(std::abs(cy - axes.y), std::abs(crosses[1].y - axes.y) / 2.0, 1.0);
  }
  // No multiplicity is written for simple roots.
  for (const DrawCall& text : r.TextCalls()) EXPECT_NE(text.text, "1");
}

TEST(PoleZeroChart, MultiplicityBesideAMultipleRootAndRootsBeyondTheChartCounted) {
  Recorder r;
  PolesAndZeros roots;
  roots.poles = {Root(-kTwoPi * 50.0, 0.0, 2), Root(-kTwoPi * 1e6, 0.0)};
  roots.zeros = {Root(0.0, 0.0, 3)};
  DrawPoleZeroChart(r.canvas, r.layout, Sweep(1000.0), {roots}, kRect);
  const DrawCall* two = r.canvas.FindText("2");
  const DrawCall* three = r.canvas.FindText("3");
  ASSERT_NE(two, nullptr);
  ASSERT_NE(three, nullptr);
  const std::vector<PixelPoint> crosses = CrossCentres(r);
  // The pole at 1 MHz is beyond ten times the sweep's end: counted, not drawn.
  ASSERT_EQ(crosses.size(), 1u);
  EXPECT_GT(two->x1, crosses[0].x);
  EXPECT_LT(std::abs(two->x1 - crosses[0].x), 20);
  EXPECT_NE(r.canvas.FindText("1 root beyond the chart"), nullptr);
  // Every marker and text of the roots stays within the plot's clip.
  for (const DrawCall& call : r.canvas.calls()) {
    if (call.kind == DrawCall::Kind::Ellipse) {
      EXPECT_TRUE(call.clipped);
    }
  }
}

TEST(PoleZeroChart, NetworkWithoutRootsToShowSaysSo) {
  Recorder r;
  DrawPoleZeroChart(r.canvas, r.layout, Sweep(1000.0), {std::nullopt}, kRect);
  EXPECT_NE(r.canvas.FindText("H has no poles and zeros"), nullptr);
  EXPECT_TRUE(CrossCentres(r).empty());
  EXPECT_TRUE(r.Ellipses().empty());
}

TEST(PoleZeroChart, DominantPolesAreThoseNearestTheImaginaryAxisEachPairOnce) {
  PolesAndZeros roots;
  roots.poles = {Root(-50.0, 0.0),  Root(-10.0, -2000.0), Root(-10.0, 2000.0),
                 Root(-500.0, 0.0), Root(-30.0, -100.0),  Root(-30.0, 100.0)};
  const std::vector<PoleZeroRoot> dominant = DominantPoles(roots, 2);
  ASSERT_EQ(dominant.size(), 2u);
  EXPECT_EQ(dominant[0].s.re, -10.0);
  EXPECT_EQ(dominant[0].s.im, 2000.0);
  EXPECT_EQ(dominant[1].s.re, -30.0);
  EXPECT_EQ(dominant[1].s.im, 100.0);
  EXPECT_EQ(DominantPoles(roots, 10).size(), 4u);
}

TEST(PoleZeroChart, InformationPanelListsTheDominantPolesWithFAndQ) {
  // A pole pair at 1 kHz with Q = 5 and a real pole at 10 Hz.
  const double w0 = kTwoPi * 1000.0, q = 5.0;
  const std::vector<PoleZeroRoot> dominant = {
      Root(-kTwoPi * 10.0, 0.0), Root(-w0 / (2 * q), w0 * std::sqrt(1 - 1 / (4 * q * q)))};
  struct Case {
    const char* label;
    int mode;
    int x1, y1, x2, y2;
  };
  for (const Case& c :
       {Case{"mode 0", 0, 383, 239, 746, 458}, Case{"mode 2", 2, 11, 317, 746, 458}}) {
    SCOPED_TRACE(c.label);
    Recorder r;
    const SweepResults results;
    if (c.mode == 0) {
      DrawInfoPanelMode0(r.canvas, r.layout, Sweep(1000.0), results, c.x1, c.y1, c.x2, c.y2,
                         nullptr, &dominant);
    } else {
      DrawInfoPanelMode2(r.canvas, r.layout, Sweep(1000.0), results, c.x1, c.y1, c.x2, c.y2,
                         nullptr, &dominant);
    }
    EXPECT_NE(r.canvas.FindText("Pole 1"), nullptr);
    EXPECT_NE(r.canvas.FindText("10.00  Hz, real"), nullptr);
    // In the panel's own form of a frequency, as its "Frequency" row writes it.
    EXPECT_NE(r.canvas.FindText("1000.00  Hz, Q 5"), nullptr);
    // The oscilloscope's legend is gone.
    EXPECT_EQ(r.canvas.FindText("u_in [ t ]"), nullptr);
    EXPECT_EQ(r.canvas.FindText("u1 [ t ]"), nullptr);
  }
  Recorder none;
  const std::vector<PoleZeroRoot> empty;
  DrawInfoPanelMode0(none.canvas, none.layout, Sweep(1000.0), SweepResults{}, 383, 239, 746, 458,
                     nullptr, &empty);
  EXPECT_NE(none.canvas.FindText("none"), nullptr);
}

}  // namespace
