// The stepped curves on the one path of what is shown: made and kept with the explored model,
// drawn over the file's curves on the Bode charts with their legend while the panel and the
// oscilloscope show the file, and named by the readout under the mouse.

#include "app/stepped_curves.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/readout.h"
#include "app/screen_arrangement.h"
#include "app/screens.h"
#include "app/shown_model.h"
#include "app/stepped_drawing.h"
#include "app/stepped_readout.h"
#include "charts/bode_chart.h"
#include "charts/chart_pointer.h"
#include "charts/frequency_axis.h"
#include "tests/support/recording_canvas.h"

namespace {

const std::string kExample = std::string(VIZERAD_SOURCE_DIR) + "/examples/common-emitter.txt";

ElementStep Step(std::string element, std::vector<double> values) {
  return ElementStep{std::move(element), std::move(values)};
}

TEST(SteppedCurveCache, KeptUntilTheStepTheRunOrTheExplorationChanges) {
  AnalysisModel model;
  model.Analyse(kExample);
  ViewSettings settings = ViewSettingsFromFile(model.network());
  SteppedCurveCache cache;
  EXPECT_EQ(cache.Shown(model, settings, 1), nullptr);
  settings.elementStep = Step("R1", {1e3, 2e3});
  const SteppedCurves* first = cache.Shown(model, settings, 1);
  ASSERT_NE(first, nullptr);
  ASSERT_EQ(first->curves.size(), 2u);
  EXPECT_EQ(first->name, "R1");
  EXPECT_EQ(first->nominalValue, 4700.0);
  const SweepResults* results = &first->curves[0].model->results();
  EXPECT_EQ(&cache.Shown(model, settings, 1)->curves[0].model->results(), results);
  // Another exploration: the curves follow the moved source.
  settings.sourceFrequency = 2000.0;
  const SteppedCurves* moved = cache.Shown(model, settings, 1);
  ASSERT_NE(moved, nullptr);
  EXPECT_EQ(moved->curves[0].model->network().sourceFrequency, 2000.0);
  EXPECT_EQ(moved->curves[0].model->results().frequencies.back(), 2000.0);
  // A name the file does not have: no curves, and why.
  settings.elementStep = Step("R9", {1e3});
  EXPECT_EQ(cache.Shown(model, settings, 1), nullptr);
  EXPECT_EQ(cache.error(), "'R9' names no element of the file");
  settings.elementStep.reset();
  EXPECT_EQ(cache.Shown(model, settings, 1), nullptr);
  EXPECT_EQ(cache.error(), "");
}

// The Bode charts get the stepped curves and the legend; the calls that draw the oscilloscope
// and the information panel are those of the file without a step.
TEST(SteppedScreens, TheBodeChartsShowTheStepThePanelAndTheOscilloscopeTheFile) {
  AnalysisModel model;
  model.Analyse(kExample);
  ViewSession session;
  session.layout = MakeScreenLayout(1512, 936);
  session.loaded = true;
  ViewSettings settings = ViewSettingsFromFile(model.network());
  ExploredModelCache plainCache;
  RecordingCanvas plain;
  DrawShown(plain, session, ShowModel(model, settings, plainCache, 1), settings);
  settings.elementStep = Step("BC547.h21", {50, 400});
  ExploredModelCache steppedCache;
  RecordingCanvas stepped;
  const ShownModel shown = ShowModel(model, settings, steppedCache, 1);
  ASSERT_NE(shown.stepped, nullptr);
  DrawShown(stepped, session, shown, settings);

  const ScreenArrangement screen = ArrangeScreen(0);
  const auto inside = [&](const DrawCall& call, const RefRect& rect) {
    return call.x1 >= rect.left * session.layout.scaleX &&
           call.x1 <= rect.right * session.layout.scaleX &&
           call.y1 >= rect.top * session.layout.scaleY &&
           call.y1 <= rect.bottom * session.layout.scaleY;
  };
  const auto callsIn = [&](const RecordingCanvas& canvas, const RefRect& rect) {
    std::vector<DrawCall> calls;
    for (const DrawCall& call : canvas.calls()) {
      if (inside(call, rect)) calls.push_back(call);
    }
    return calls;
  };
  std::vector<RefRect> fileOnly = {screen.infoPanel};
  for (const ScreenChart& chart : screen.charts) {
    if (chart.kind == ChartKind::Oscilloscope) fileOnly.push_back(chart.rect);
  }
  ASSERT_EQ(fileOnly.size(), 2u);
  for (const RefRect& rect : fileOnly) {
    const std::vector<DrawCall> want = callsIn(plain, rect);
    const std::vector<DrawCall> got = callsIn(stepped, rect);
    ASSERT_EQ(got.size(), want.size());
    ASSERT_FALSE(got.empty());
    for (std::size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].kind, want[i].kind);
      EXPECT_EQ(got[i].x1, want[i].x1);
      EXPECT_EQ(got[i].y2, want[i].y2);
      EXPECT_EQ(got[i].color, want[i].color);
      EXPECT_EQ(got[i].text, want[i].text);
    }
  }
  // The legend once, on the magnitude chart; each stepped curve's colour on both Bode charts.
  int titles = 0;
  for (const std::string& text : stepped.Texts()) titles += text == "BC547.h21 (file: 220)";
  EXPECT_EQ(titles, 1);
  EXPECT_NE(stepped.FindText("50"), nullptr);
  EXPECT_NE(stepped.FindText("400"), nullptr);
  for (std::size_t i = 0; i < 2; ++i) {
    const ColorWord color = OverlayColor(i, 2);
    int magnitude = 0, phase = 0;
    for (const DrawCall& line : stepped.Lines()) {
      if (line.color != color) continue;
      for (const ScreenChart& chart : screen.charts) {
        if (!inside(line, chart.rect)) continue;
        if (chart.kind == ChartKind::Magnitude) ++magnitude;
        if (chart.kind == ChartKind::Phase) ++phase;
      }
    }
    EXPECT_GT(magnitude, 100) << i;
    EXPECT_GT(phase, 100) << i;
  }
}

// Over a stepped curve the readout takes that curve's values and names it; over the file's
// curve it names the file's value; between them it stays the file's, unnamed.
TEST(SteppedReadout, NamesTheCurveUnderThePointer) {
  AnalysisModel model;
  model.Analyse(kExample);
  ViewSettings settings = ViewSettingsFromFile(model.network());
  settings.elementStep = Step("BC547.h21", {50, 400});
  ExploredModelCache cache;
  const ShownModel shown = ShowModel(model, settings, cache, 1);
  ASSERT_NE(shown.stepped, nullptr);
  const ScreenLayout layout = MakeScreenLayout(1512, 936);
  const ScreenChart magnitude = ScreenCharts(0)[0];
  ASSERT_EQ(magnitude.kind, ChartKind::Magnitude);
  // The pixel rows of the three curves at 50 kHz, through the frame of all three (the file's
  // |H| is about 256, h21 = 400 gives about 480, 50 about 60).
  const double f = 50e3;
  std::vector<CurvePoint> file = BuildCurves(shown.model.results()).magnitudeCurve;
  std::vector<std::vector<CurvePoint>> others;
  for (const SteppedCurve& curve : shown.stepped->curves) {
    others.push_back(BuildCurves(curve.model->results()).magnitudeCurve);
  }
  const ChartTexts texts{"", "f", "Hz", "", ""};
  const ChartMapping mapping =
      ChartFrameMapping(layout, magnitude.rect, FiniteRange(file, &CurvePoint::x),
                        OverlaidYRange(file, others), texts, BodeChartScales(settings, true));
  const ChartPointerMapping pointer(layout, magnitude.rect, mapping);
  const int px = static_cast<int>(std::lround(pointer.PixelX(f)));
  const std::optional<Readout> base = ReadoutAt(layout, shown.model, settings, px, 300);
  ASSERT_TRUE(base.has_value());
  const auto rowOf = [&](const AnalysisModel& m) {
    const std::optional<Readout> r = ReadoutAtFrequency(m, settings, base->x);
    return static_cast<int>(std::lround(pointer.PixelY(r->magnitude)));
  };
  const AnalysisModel& high = *shown.stepped->curves[1].model;
  const Readout onHigh =
      NameCurveUnder(*base, layout, shown.model, *shown.stepped, settings, rowOf(high) + 3);
  EXPECT_EQ(onHigh.curve, "BC547.h21 = 400");
  EXPECT_EQ(onHigh.magnitude, ReadoutAtFrequency(high, settings, base->x)->magnitude);
  EXPECT_GT(onHigh.magnitude, 400.0);
  EXPECT_EQ(ReadoutLines(onHigh)[0], "BC547.h21 = 400");
  const Readout onFile =
      NameCurveUnder(*base, layout, shown.model, *shown.stepped, settings, rowOf(shown.model));
  EXPECT_EQ(onFile.curve, "BC547.h21 = 220 (file)");
  EXPECT_EQ(onFile.magnitude, base->magnitude);
  const int between = (rowOf(shown.model) + rowOf(high)) / 2;
  const Readout away =
      NameCurveUnder(*base, layout, shown.model, *shown.stepped, settings, between);
  EXPECT_EQ(away.curve, "");
  EXPECT_EQ(away.magnitude, base->magnitude);
}

// With tolerances as well, the Bode charts draw what they draw for the step alone: the band
// gives way to the stepped curves; the figures' marks stand on the stepped magnitude chart.
TEST(SteppedScreens, StepTakesTheChartsFromTheBand) {
  AnalysisModel model;
  model.Analyse(kExample);
  ViewSession session;
  session.layout = MakeScreenLayout(1512, 936);
  session.loaded = true;
  ViewSettings settings = ViewSettingsFromFile(model.network());
  settings.elementStep = Step("R1", {1e3, 2e3});
  const auto draw = [&](const ViewSettings& view) {
    ExploredModelCache cache;
    RecordingCanvas canvas;
    DrawShown(canvas, session, ShowModel(model, view, cache, 1), view);
    return canvas.calls();
  };
  const std::vector<DrawCall> stepOnly = draw(settings);
  ViewSettings both = settings;
  both.tolerances = ToleranceSettings{"R=10%", 20, ToleranceDistribution::Uniform, 1};
  const std::vector<DrawCall> stepAndBand = draw(both);
  ViewSettings bandOnly = both;
  bandOnly.elementStep.reset();
  const std::vector<DrawCall> band = draw(bandOnly);
  ASSERT_EQ(stepAndBand.size(), stepOnly.size());
  for (std::size_t i = 0; i < stepOnly.size(); ++i) {
    EXPECT_EQ(stepAndBand[i].kind, stepOnly[i].kind);
    EXPECT_EQ(stepAndBand[i].x1, stepOnly[i].x1);
    EXPECT_EQ(stepAndBand[i].y1, stepOnly[i].y1);
    EXPECT_EQ(stepAndBand[i].text, stepOnly[i].text);
  }
  // The band alone does change the charts, so the comparison above shows it left out.
  EXPECT_NE(band.size(), stepOnly.size());

  settings.measurements = true;
  ExploredModelCache cache;
  RecordingCanvas measured;
  DrawShown(measured, session, ShowModel(model, settings, cache, 1), settings);
  EXPECT_NE(measured.FindText("peak"), nullptr);
}

}  // namespace
