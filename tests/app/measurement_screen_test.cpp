// The view's "Messwerte": the figures of the Bode plot in the information panel and the marks
// of the peak and the corners on the magnitude chart, drawn by the repaint.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/analysis_run.h"
#include "app/redraw.h"
#include "app/view_settings.h"
#include "tests/support/recording_canvas.h"

namespace {

const std::string kBandPass = std::string(VIZERAD_SOURCE_DIR) + "/examples/active-bandpass.txt";

class MeasurementScreen : public ::testing::Test {
 protected:
  void Redraw() {
    canvas.Clear();
    RedrawView(draw, canvas, session, model, settings);
  }
  const DrawCall* Text(const std::string& text) const { return canvas.FindText(text); }
  std::vector<DrawCall> TextsNamed(const std::string& text) const {
    std::vector<DrawCall> found;
    for (const DrawCall& call : canvas.CallsOf(DrawCall::Kind::Text)) {
      if (call.text == text) found.push_back(call);
    }
    return found;
  }

  DrawState draw;
  RecordingCanvas canvas;
  ViewSession session;
  AnalysisModel model;
  ViewSettings settings;
};

// Off by default: the screen of before. On: the band-pass's f0 = 1000.3455 Hz and bandwidth
// 1 / (pi R2 C) = 200.195 Hz of its formula in the panel, "–" for the lists a zoom leaves
// empty, the peak's mark between the two corners' on every scale, kept by a run of the file.
TEST_F(MeasurementScreen, PanelListsTheFiguresAndTheChartMarksPeakAndCorners) {
  EXPECT_FALSE(ViewSettings{}.measurements);
  SetDrawArea(draw, 0, 0, 1512, 936);
  session.pendingPath = kBandPass;
  Redraw();
  EXPECT_EQ(Text("Peak f"), nullptr);
  EXPECT_EQ(Text("peak"), nullptr);

  struct Case {
    const char* name;
    FrequencyAxis axis;
    MagnitudeScale scale;
    int mode;
  };
  for (const Case& c :
       {Case{"log / dB, mode 0", FrequencyAxis::Logarithmic, MagnitudeScale::Decibel, 0},
        Case{"lin / linear, mode 0", FrequencyAxis::Linear, MagnitudeScale::Linear, 0},
        Case{"log / linear, mode 1", FrequencyAxis::Logarithmic, MagnitudeScale::Linear, 1}}) {
    SCOPED_TRACE(c.name);
    settings.measurements = true;
    settings.frequencyAxis = c.axis;
    settings.magnitudeScale = c.scale;
    settings.displayMode = c.mode;
    Redraw();
    for (const char* text : {"Peak f", "Lower -3 dB", "Bandwidth", "1000.35 Hz", "200.195 Hz"}) {
      EXPECT_NE(Text(text), nullptr) << text;
    }
    const std::vector<DrawCall> peak = TextsNamed("peak");
    const std::vector<DrawCall> corners = TextsNamed("-3 dB");
    ASSERT_EQ(peak.size(), 1u);
    ASSERT_EQ(corners.size(), 2u);
    // On a linear axis from 10 Hz to 100 kHz the three lie within a pixel of each other.
    if (c.axis == FrequencyAxis::Logarithmic) {
      EXPECT_LT(corners[0].x1, peak[0].x1);
      EXPECT_GT(corners[1].x1, peak[0].x1);
    }
    // The corners lie below the peak on the chart.
    EXPECT_GT(corners[0].y1, peak[0].y1);
  }

  // A run of the file keeps the switch; a zoom inside the corners leaves them out.
  session.pendingPath = session.lastLoadedPath;
  Redraw();
  EXPECT_TRUE(settings.measurements);
  EXPECT_NE(Text("Peak f"), nullptr);
  settings.frequencyRange = ViewSettings::FrequencyRange{950.0, 1050.0};
  Redraw();
  EXPECT_EQ(TextsNamed("peak").size(), 1u);
  EXPECT_TRUE(TextsNamed("-3 dB").empty());
  EXPECT_EQ(TextsNamed("\x96").size(), 5u);  // lower, upper, bandwidth, Q, 0 dB
}

// The figures are H's: with the impedance view on as well, whose charts show Zin and Zout, the
// panel lists none and the charts mark nothing; switching it off brings them back.
TEST_F(MeasurementScreen, ImpedanceViewLeavesTheFiguresOut) {
  SetDrawArea(draw, 0, 0, 1512, 936);
  session.pendingPath = kBandPass;
  settings.measurements = true;
  settings.impedances = true;
  Redraw();
  EXPECT_NE(Text("Zin"), nullptr);
  EXPECT_EQ(Text("Peak f"), nullptr);
  EXPECT_TRUE(TextsNamed("peak").empty());
  EXPECT_TRUE(TextsNamed("-3 dB").empty());
  settings.impedances = false;
  Redraw();
  EXPECT_NE(Text("Peak f"), nullptr);
  EXPECT_EQ(TextsNamed("peak").size(), 1u);
}

}  // namespace
