#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "charts/axes.h"
#include "charts/bode_chart.h"
#include "charts/frequency_axis.h"
#include "charts/info_panel.h"
#include "tests/charts/chart_test_support.h"

namespace {

constexpr RefRect kMode0Chart{10, 10, 373, 229};
// In the mode-0 chart at the reference scale: the y axis at x = 50, the x axis at y = 189, the
// ten divisions 273 units wide, so the decades of a range of n decades are 273 / n apart.
constexpr int kAxisX = 50;
constexpr int kAxisY = 189;
constexpr ColorWord kDecadeGrid = RgbWord(210, 210, 210);
constexpr ColorWord kMinorGrid = RgbWord(232, 232, 232);

ChartMapping DrawLogFrame(Recorder& r, double fMin, double fMax, double yMin = 0.0,
                          double yMax = 1.0, ChartScales scales = {true, false}) {
  return DrawChartFrame(r.canvas, r.layout, kMode0Chart, {std::log10(fMin), std::log10(fMax)},
                        {yMin, yMax},
                        {"Magnitude", "f", "Hz", "|H(jw)|", scales.decibelY ? "dB" : ""}, scales);
}

struct Label {
  std::string text;
  int x;  // left edge: the label is centred on its tick
  bool operator==(const Label&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Label& l) {
  return out << "'" << l.text << "' at " << l.x;
}

// The x labels: Times New Roman texts on the label row below the x axis.
std::vector<Label> XLabels(const Recorder& r) {
  std::vector<Label> labels;
  for (const DrawCall& call : r.TextsInFace("Times New Roman")) {
    if (call.y1 == kAxisY + 7) labels.push_back({call.text, call.x1});
  }
  return labels;
}

// The x positions of the full-height grid lines of one colour.
std::vector<int> GridLines(const Recorder& r, ColorWord color) {
  std::vector<int> xs;
  for (const DrawCall& call : r.Lines()) {
    if (call.color == color && call.x1 == call.x2 && call.y2 == kAxisY && call.y1 < kAxisY - 100) {
      xs.push_back(call.x1);
    }
  }
  return xs;
}

// A label of n characters is n x 11 / 2 pixels wide on the recording canvas (half the font
// height each), and its left edge stands half that width left of its tick.
int Centred(int tick, const std::string& text) {
  return tick - static_cast<int>(text.size()) * 11 / 2 / 2;
}

TEST(LogarithmicAxis, DecadeLabelsAndGridForTwoThreeAndSevenDecades) {
  struct Case {
    const char* label;
    double fMin, fMax;
    std::vector<std::string> texts;  // one per decade, from the first
    std::vector<int> decadeLines;    // the decades after the first (the first is the y axis)
  };
  const Case cases[] = {
      {"two decades, 10 Hz to 1 kHz", 10, 1000, {"10", "100", "1k"}, {186, 323}},
      {"three decades, 10 Hz to 10 kHz", 10, 10000, {"10", "100", "1k", "10k"}, {141, 232, 323}},
      {"seven decades, 1 Hz to 10 MHz",
       1,
       1e7,
       {"1", "10", "100", "1k", "10k", "100k", "1M", "10M"},
       {89, 128, 167, 206, 245, 284, 323}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Recorder r;
    const ChartMapping mapping = DrawLogFrame(r, c.fMin, c.fMax);
    const std::size_t decades = c.texts.size() - 1;
    EXPECT_EQ(mapping.originX, std::log10(c.fMin));
    EXPECT_DOUBLE_EQ(mapping.refPerUnitX, 273.0 / static_cast<double>(decades));

    std::vector<Label> expected;
    std::vector<int> ticks = {kAxisX};
    ticks.insert(ticks.end(), c.decadeLines.begin(), c.decadeLines.end());
    for (std::size_t i = 0; i < c.texts.size(); ++i) {
      expected.push_back({c.texts[i], Centred(ticks[i], c.texts[i])});
    }
    EXPECT_EQ(XLabels(r), expected);
    EXPECT_EQ(GridLines(r, kDecadeGrid), c.decadeLines);
    // 2 ... 9 of every decade, lighter: eight lines a decade, the first at log10 2 of it.
    const std::vector<int> minor = GridLines(r, kMinorGrid);
    ASSERT_EQ(minor.size(), 8 * decades);
    EXPECT_EQ(minor[0], static_cast<int>(kAxisX + std::log10(2.0) * 273.0 / decades));
    EXPECT_NE(r.canvas.FindText("f in [Hz]"), nullptr);
  }
}

// The axis spans the data (a zoom's range) exactly: 273 units from log10 of the lowest
// frequency to log10 of the highest. Where fewer than three decades fall inside, it labels
// 1, 2 and 5 x 10^n; where fewer than three of those do, the multiples of one step. Positions
// are 50 + 273 (log10 f - log10 fMin) / (log10 fMax - log10 fMin), worked out by hand.
TEST(LogarithmicAxis, LabelsWithinTheZoomedRange) {
  struct Case {
    const char* label;
    double fMin, fMax;
    std::vector<Label> labels;
  };
  const Case cases[] = {
      {"one decade, 100 Hz to 1 kHz: 1, 2 and 5",
       100,
       1000,
       {{"100", Centred(50, "100")},
        {"200", Centred(132, "200")},
        {"500", Centred(240, "500")},
        {"1k", Centred(323, "1k")}}},
      {"1.3 decades, 51 Hz to 1.1 kHz (204.67 units a decade)",
       51,
       1100,
       {{"100", Centred(109, "100")},
        {"200", Centred(171, "200")},
        {"500", Centred(252, "500")},
        {"1k", Centred(314, "1k")}}},
      {"2.8 decades, 15 Hz to 9 kHz: two decades inside, so 1, 2 and 5",
       15,
       9000,
       {{"20", Centred(62, "20")},
        {"50", Centred(101, "50")},
        {"100", Centred(130, "100")},
        {"200", Centred(160, "200")},
        {"500", Centred(199, "500")},
        {"1k", Centred(229, "1k")},
        {"2k", Centred(258, "2k")},
        {"5k", Centred(297, "5k")}}},
      {"0.6 decades, 200 Hz to 800 Hz: steps of 100 Hz",
       200,
       800,
       {{"200", Centred(50, "200")},
        {"300", Centred(129, "300")},
        {"400", Centred(186, "400")},
        {"500", Centred(230, "500")},
        {"600", Centred(266, "600")},
        {"700", Centred(296, "700")},
        {"800", Centred(323, "800")}}},
      {"0.48 decades, 25 kHz to 75 kHz: steps of 10 kHz",
       25000,
       75000,
       {{"30k", Centred(95, "30k")},
        {"40k", Centred(166, "40k")},
        {"50k", Centred(222, "50k")},
        {"60k", Centred(267, "60k")},
        {"70k", Centred(305, "70k")}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Recorder r;
    const ChartMapping mapping = DrawLogFrame(r, c.fMin, c.fMax);
    EXPECT_EQ(mapping.originX, std::log10(c.fMin));
    EXPECT_DOUBLE_EQ(mapping.refPerUnitX, 273.0 / (std::log10(c.fMax) - std::log10(c.fMin)));
    EXPECT_EQ(XLabels(r), c.labels);
    // The grid is closed at the end of the data, 30 units short of the arrow.
    EXPECT_EQ(GridLines(r, kDecadeGrid).back(), 323);
  }
}

// 1000 Hz to 1001 Hz: steps of 0.2 Hz, which four significant digits print as "1k" six times.
TEST(LogarithmicAxis, ANarrowZoomGetsTheDigitsThatTellItsLabelsApart) {
  Recorder r;
  DrawLogFrame(r, 1000, 1001);
  std::vector<std::string> texts;
  for (const Label& label : XLabels(r)) texts.push_back(label.text);
  EXPECT_EQ(texts,
            (std::vector<std::string>{"1k", "1.0002k", "1.0004k", "1.0006k", "1.0008k", "1.001k"}));
  const std::vector<double> values = {1000, 1000.2, 1000.4};
  EXPECT_EQ(FrequencyLabels(values), (std::vector<std::string>{"1k", "1.0002k", "1.0004k"}));
  const std::vector<double> round = {100, 200, 500};
  EXPECT_EQ(FrequencyLabels(round), (std::vector<std::string>{"100", "200", "500"}));
}

// Wide ranges label every second, third ... decade where each decade would crowd its
// neighbour; a single frequency is drawn in the decade around it.
TEST(LogarithmicAxis, WideRangesThinTheirDecadesAndASingleFrequencyTakesItsDecade) {
  // Twelve decades, 22.75 units apart: "10k" and "100k" need (16.5 + 22) / 2 + 6 = 25.25.
  const std::vector<double> every = LogAxisLabelValues({0, 12}, 273.0 / 12);
  EXPECT_EQ(every, (std::vector<double>{1, 100, 1e4, 1e6, 1e8, 1e10, 1e12}));
  EXPECT_EQ(LogAxisSpan(std::log10(300.0), std::log10(300.0)).lo, 2.0);
  EXPECT_EQ(LogAxisSpan(std::log10(300.0), std::log10(300.0)).hi, 3.0);
  EXPECT_EQ(LogAxisSpan(1.5, 2.5).lo, 1.5);
  EXPECT_EQ(LogAxisSpan(1.5, 2.5).hi, 2.5);
  const DataRange none = LogAxisSpan(std::nan(""), 3);
  EXPECT_EQ(none.lo, 0.0);
  EXPECT_EQ(none.hi, 1.0);
}

TEST(LogarithmicAxis, FrequencyLabelsInTheirSiForm) {
  const struct {
    double value;
    const char* text;
  } cases[] = {{1, "1"},      {10, "10"},     {100, "100"}, {1e3, "1k"},  {1e4, "10k"},
               {1e5, "100k"}, {1e6, "1M"},    {2e6, "2M"},  {5e2, "500"}, {1e9, "1G"},
               {0.1, "100m"}, {1e-4, "100u"}, {1e-6, "1u"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(FrequencyLabel(c.value), c.text);
  }
}

TEST(DecibelAxis, CaptionWithoutPrefixAndALabelAtEveryStep) {
  Recorder r;
  DrawLogFrame(r, 10, 1e5, -60, 0, {true, true});
  EXPECT_NE(r.canvas.FindText("|H(jw)| in [dB]"), nullptr);
  // Steps of 10 dB from -60 to 0, each labelled, 0 dB at the top.
  std::vector<std::string> yLabels;
  for (const DrawCall& call : r.TextsInFace("Times New Roman")) {
    if (call.y1 != kAxisY + 7) yLabels.push_back(call.text);
  }
  EXPECT_EQ(yLabels, (std::vector<std::string>{"-60", "-50", "-40", "-30", "-20", "-10", "0"}));
}

TEST(FrequencyAxisMapping, PixelOfAFrequencyAndBack) {
  Recorder r;
  const ChartMapping logMapping = DrawLogFrame(r, 10, 10000);
  const FrequencyAxisPlacement log{FrequencyAxis::Logarithmic, logMapping, kMode0Chart, 1.0};
  // Three decades over 273 units from 10 Hz at x = 50.
  EXPECT_DOUBLE_EQ(FrequencyToPixelX(10, log), 50.0);
  EXPECT_DOUBLE_EQ(FrequencyToPixelX(100, log), 141.0);
  EXPECT_DOUBLE_EQ(FrequencyToPixelX(10000, log), 323.0);
  EXPECT_DOUBLE_EQ(PixelXToFrequency(141.0, log), 100.0);
  EXPECT_NEAR(PixelXToFrequency(95.5, log), std::sqrt(10.0) * 10.0, 1e-9);

  // The linear frame of 10 Hz ... 100 kHz starts at 0 with steps of 10 kHz: 273 units span
  // 100 kHz. At twice the scale every pixel doubles.
  Recorder lin;
  const ChartMapping linMapping = DrawChartFrame(lin.canvas, lin.layout, kMode0Chart, {10, 1e5},
                                                 {0, 1}, {"Magnitude", "f", "Hz", "|H(jw)|", ""});
  const FrequencyAxisPlacement linear{FrequencyAxis::Linear, linMapping, kMode0Chart, 2.0};
  EXPECT_DOUBLE_EQ(FrequencyToPixelX(50000, linear), 2 * (50 + 136.5));
  EXPECT_NEAR(PixelXToFrequency(2 * (50 + 136.5), linear), 50000, 1e-9);
}

TEST(BodeChartOnLogAxis, CurveAndMarkerPlacedAtLog10OfTheFrequency) {
  NetworkDescription network;
  network.sourceFrequency = 100;
  network.interpolation = 0;
  const std::vector<CurvePoint> points = {{10, 0}, {100, 0.5}, {1000, 1}, {10000, 0.5}};
  Recorder r;
  DrawBodeChart(r.canvas, r.layout, network, kMode0Chart, points,
                {"Magnitude", "f", "Hz", "|H(jw)|", ""}, {true, false});
  // Circles centred at x = 50, 141, 232, 323 (boxes 4 wide around them).
  std::vector<int> centres;
  for (const DrawCall& call : r.Ellipses()) centres.push_back((call.x1 + call.x2) / 2);
  EXPECT_EQ(centres, (std::vector<int>{50, 141, 232, 323}));
  // The dotted marker at 100 Hz.
  bool marker = false;
  for (const DrawCall& call : r.Lines()) {
    if (call.penStyle == kPenDotted && call.x1 == 141 && call.x2 == 141) marker = true;
  }
  EXPECT_TRUE(marker);
}

TEST(InfoPanel, AxesLineOnlyWhenAScaleIsNotLinear) {
  EXPECT_EQ(AxesText(FrequencyAxis::Linear, MagnitudeScale::Linear), nullptr);
  EXPECT_STREQ(AxesText(FrequencyAxis::Logarithmic, MagnitudeScale::Decibel), "log / dB");
  EXPECT_STREQ(AxesText(FrequencyAxis::Logarithmic, MagnitudeScale::Linear), "log / linear");
  EXPECT_STREQ(AxesText(FrequencyAxis::Linear, MagnitudeScale::Decibel), "lin / dB");

  NetworkDescription network;
  network.pointCount = 1;
  SweepResults results;
  results.magnitude = {1, 1, 1};
  const struct {
    const char* label;
    void (*draw)(Canvas&, const ScreenLayout&, const NetworkDescription&, const SweepResults&, int,
                 int, int, int, const char*);
    int x1, y1, x2, y2;
    int labelX, textX, textY;
  } cases[] = {
      {"mode 0, row 7", DrawInfoPanelMode0, 383, 239, 746, 458, 403, 483, 239 + 40 + 105},
      {"mode 1, row 8", DrawInfoPanelMode1, 509, 10, 746, 458, 529, 609, 10 + 40 + 120},
      {"mode 2, second column", DrawInfoPanelMode2, 11, 317, 746, 458, 231, 287, 317 + 100},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    Recorder plain;
    c.draw(plain.canvas, plain.layout, network, results, c.x1, c.y1, c.x2, c.y2, nullptr);
    EXPECT_EQ(plain.canvas.FindText("Axes"), nullptr);
    Recorder r;
    c.draw(r.canvas, r.layout, network, results, c.x1, c.y1, c.x2, c.y2, "log / dB");
    const DrawCall* label = r.canvas.FindText("Axes");
    const DrawCall* text = r.canvas.FindText("log / dB");
    ASSERT_NE(label, nullptr);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(label->x1, c.labelX);
    EXPECT_EQ(label->y1, c.textY);
    EXPECT_EQ(text->x1, c.textX);
    EXPECT_EQ(text->y1, c.textY);
    // Nothing else of the panel moved: the same calls plus the three of the line.
    EXPECT_EQ(r.canvas.calls().size(), plain.canvas.calls().size() + 3);
  }
}

}  // namespace
