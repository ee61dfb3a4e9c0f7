// The "Pol-Nullstellen" switch on the screens: the pole-zero chart takes the oscilloscope's
// place in modes 0 and 2, the Bode charts stay, the panel lists the dominant poles, and the
// readout gives nothing over the pole-zero chart.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/readout.h"
#include "app/screen_arrangement.h"
#include "app/screens.h"
#include "low_pass_model.h"
#include "tests/support/recording_canvas.h"

namespace {

std::vector<ChartKind> Kinds(int mode, bool polesZeros) {
  std::vector<ChartKind> kinds;
  for (const ScreenChart& chart : ScreenCharts(mode, polesZeros)) kinds.push_back(chart.kind);
  return kinds;
}

TEST(PoleZeroScreen, TheChartTakesTheOscilloscopesPlaceAndTheBodeChartsStay) {
  using K = ChartKind;
  struct Case {
    int mode;
    std::vector<ChartKind> kinds;
  };
  const Case cases[] = {{0, {K::Magnitude, K::Phase, K::PoleZero}},
                        {1, {K::Magnitude, K::Phase}},
                        {2, {K::PoleZero}},
                        {7, {K::Magnitude, K::Phase, K::PoleZero}}};
  for (const Case& c : cases) {
    SCOPED_TRACE("mode " + std::to_string(c.mode));
    EXPECT_EQ(Kinds(c.mode, true), c.kinds);
    // Where the oscilloscope stood, and everything else where it was.
    const ScreenArrangement off = ArrangeScreen(c.mode, false);
    const ScreenArrangement on = ArrangeScreen(c.mode, true);
    ASSERT_EQ(off.charts.size(), on.charts.size());
    for (std::size_t i = 0; i < off.charts.size(); ++i) {
      EXPECT_EQ(off.charts[i].rect.left, on.charts[i].rect.left);
      EXPECT_EQ(off.charts[i].rect.bottom, on.charts[i].rect.bottom);
    }
    EXPECT_EQ(off.infoPanel.top, on.infoPanel.top);
  }
}

std::vector<std::string> ScreenTexts(int mode, bool polesZeros) {
  RecordingCanvas canvas;
  const AnalysisModel model = LowPass();
  ViewSettings settings;
  settings.displayMode = mode;
  settings.polesZeros = polesZeros;
  ViewSession session;
  session.loaded = true;
  session.layout = MakeScreenLayout(1512, 936);
  DrawScreen(canvas, session, model, settings);
  return canvas.Texts();
}

bool Has(const std::vector<std::string>& texts, const std::string& text) {
  return std::find(texts.begin(), texts.end(), text) != texts.end();
}

TEST(PoleZeroScreen, ScreensDrawTheChartAndThePanelsDominantPoles) {
  for (const int mode : {0, 2}) {
    SCOPED_TRACE("mode " + std::to_string(mode));
    const std::vector<std::string> on = ScreenTexts(mode, true);
    const std::vector<std::string> off = ScreenTexts(mode, false);
    EXPECT_TRUE(Has(on, "Poles and Zeros"));
    EXPECT_FALSE(Has(on, "Oscilloscope"));
    EXPECT_TRUE(Has(off, "Oscilloscope"));
    EXPECT_FALSE(Has(off, "Poles and Zeros"));
    // The low-pass's one pole, 1 kohm and 1 uF: 1000 / 6.2831853 Hz.
    EXPECT_TRUE(Has(on, "159.15  Hz, real"));
  }
  EXPECT_TRUE(Has(ScreenTexts(0, true), "Magnitude"));
  // Mode 1 has no oscilloscope: the switch changes nothing there.
  EXPECT_EQ(ScreenTexts(1, true), ScreenTexts(1, false));
}

TEST(PoleZeroScreen, NoReadoutOverThePoleZeroChart) {
  const AnalysisModel model = LowPass();
  const ScreenLayout layout = MakeScreenLayout(756, 468);
  ViewSettings settings;
  settings.polesZeros = true;
  // The middle of the top right quarter: the oscilloscope's place in mode 0.
  EXPECT_FALSE(ReadoutAt(layout, model, settings, 560, 120).has_value());
  settings.polesZeros = false;
  EXPECT_TRUE(ReadoutAt(layout, model, settings, 560, 120).has_value());
  // The Bode charts still read out.
  settings.polesZeros = true;
  EXPECT_TRUE(ReadoutAt(layout, model, settings, 190, 120).has_value());
}

}  // namespace
