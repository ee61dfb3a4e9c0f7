#include "app/readout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/screens.h"
#include "charts/bode_chart.h"
#include "charts/chart_pointer.h"
#include "charts/frequency_axis.h"
#include "netlist/stamps.h"
#include "tests/app/low_pass_model.h"
#include "tests/support/recording_canvas.h"

namespace {

// The RC low-pass swept logarithmically, 10 Hz ... 100 kHz in nine points, shown on the
// log axis with the magnitude in dB. The pointer reads the frequency at the column where the
// chart draws it (not the linear axis' frequency there) and the dB curve as it is drawn.
TEST(ReadoutAt, ReadsTheLogarithmicAxisAndTheDecibelCurve) {
  NetworkDescription sweep;
  sweep.startFrequency = 10;
  sweep.endFrequency = 100000;
  sweep.pointCount = 7;
  sweep.sourceFrequency = 300;
  sweep.frequencyAxis = FrequencyAxis::Logarithmic;
  const AnalysisModel model = LowPassSwept(sweep);
  const NetworkDescription& network = model.network();
  ViewSettings settings;
  settings.frequencyAxis = FrequencyAxis::Logarithmic;
  settings.magnitudeScale = MagnitudeScale::Decibel;
  const ScreenLayout layout = MakeScreenLayout(756, 468);

  // Where the magnitude chart of mode 0 draws its points.
  const BodeCurves curves = BuildCurves(model.results());
  const std::vector<CurvePoint> db = InDecibels(curves.magnitudeCurve);
  RecordingCanvas canvas;
  const RefRect rect{10, 10, 373, 229};
  const ChartMapping mapping =
      DrawBodeChart(canvas, layout, network, rect, db, {"Magnitude", "f", "Hz", "|H(jw)|", "dB"},
                    ChartScales{true, true});
  const FrequencyAxisPlacement placement{FrequencyAxis::Logarithmic, mapping, rect, 1.0};

  for (const std::size_t k : {2u, 4u, 6u}) {
    SCOPED_TRACE(k);
    const double f = model.results().frequencies[k];
    const double column = FrequencyToPixelX(f, placement);
    const int px = static_cast<int>(std::lround(column));
    const std::optional<Readout> readout = ReadoutAt(layout, model, settings, px, 100);
    ASSERT_TRUE(readout.has_value());
    EXPECT_EQ(readout->kind, ChartKind::Magnitude);
    EXPECT_NEAR(readout->x, PixelXToFrequency(px, placement), 1e-9 * f);
    // Within half a pixel of the point: a pixel is 1/80 of a decade or less here.
    EXPECT_NEAR(std::log10(readout->x), std::log10(f), 0.01);
    EXPECT_TRUE(readout->decibel);
    EXPECT_NEAR(readout->magnitudeDb, db[k].y, 0.2);
    EXPECT_NEAR(readout->magnitude, std::pow(10.0, readout->magnitudeDb / 20), 1e-12);
    const std::optional<double> clicked = FrequencyAt(layout, model, settings, px, 100);
    ASSERT_TRUE(clicked.has_value());
    EXPECT_EQ(*clicked, readout->x);
  }
  const std::vector<std::string> lines = ReadoutLines(*ReadoutAt(
      layout, model, settings, static_cast<int>(FrequencyToPixelX(1000, placement)), 100));
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[2].rfind("|H| = -", 0), 0u) << lines[2];
  EXPECT_EQ(lines[2].substr(lines[2].size() - 3), " dB");
}

// Three RC sections of 1 kOhm and 1 uF, from node 1 over nodes 3 and 4 to node 2, swept from
// 10 Hz to 100 kHz: the phase falls towards -270 degrees, and where it passes -180 the
// engine's phase jumps to +180.
AnalysisModel RcLadder(FrequencyAxis axis, int interpolation) {
  NetworkDescription network;
  network.startFrequency = 10;
  network.endFrequency = 100000;
  network.pointCount = 40;
  network.sourceFrequency = 1000;
  network.frequencyAxis = axis;
  network.interpolation = interpolation;
  network.nodeCount = 4;
  network.amplitude = 1;
  ElementMatrices matrices;
  StampResistor(matrices, 1, 3, 1000.0);
  StampCapacitor(matrices, 3, 0, 1e-6);
  StampResistor(matrices, 3, 4, 1000.0);
  StampCapacitor(matrices, 4, 0, 1e-6);
  StampResistor(matrices, 4, 2, 1000.0);
  StampCapacitor(matrices, 2, 0, 1e-6);
  SweepResults results;
  RunSweep(network, matrices, results);
  return AnalysisModel(network, matrices, std::move(results));
}

// On a log axis or with the magnitude in dB the phase chart draws the unwrapped phase; the
// linear charts keep the engine's.
TEST(ChartCurves, ThePhaseIsUnwrappedOnTheEngineersChartOnly) {
  const AnalysisModel model = RcLadder(FrequencyAxis::Logarithmic, 0);
  const SweepResults& r = model.results();
  const BodeCurves engine = BuildCurves(r);
  const std::size_t last = engine.phaseCurve.size() - 1;
  ASSERT_GT(engine.phaseCurve[last].y, 0.0);  // wrapped: -265 degrees reads as +95
  ViewSettings settings;
  EXPECT_EQ(ChartCurves(r, settings).phaseCurve[last].y, engine.phaseCurve[last].y);
  for (const MagnitudeScale scale : {MagnitudeScale::Linear, MagnitudeScale::Decibel}) {
    settings.frequencyAxis =
        scale == MagnitudeScale::Linear ? FrequencyAxis::Logarithmic : FrequencyAxis::Linear;
    settings.magnitudeScale = scale;
    SCOPED_TRACE(scale == MagnitudeScale::Linear ? "log axis" : "dB magnitude");
    const BodeCurves drawn = ChartCurves(r, settings);
    ASSERT_EQ(drawn.phaseCurve.size(), engine.phaseCurve.size());
    EXPECT_EQ(drawn.phaseCurve[last].y, engine.phaseCurve[last].y - 360.0);
    EXPECT_EQ(drawn.phaseCurve[0].y, engine.phaseCurve[0].y);
    for (std::size_t j = 1; j <= last; ++j) {
      EXPECT_LT(std::fabs(drawn.phaseCurve[j].y - drawn.phaseCurve[j - 1].y), 180.0) << j;
    }
    EXPECT_EQ(drawn.magnitudeCurve[last].y, engine.magnitudeCurve[last].y);
  }
}

// The readout on the engineer's phase chart reads the unwrapped curve where the chart draws
// it, interpolated as it is drawn; the kept chart reads the engine's phase.
TEST(ReadoutAt, ReadsTheUnwrappedPhaseWhereTheEngineersChartDrawsIt) {
  const ScreenLayout layout = MakeScreenLayout(756, 468);
  const RefRect phaseRect = ScreenCharts(0)[1].rect;
  ASSERT_EQ(ScreenCharts(0)[1].kind, ChartKind::Phase);
  const int py = static_cast<int>(phaseRect.top + 100);
  const AnalysisModel model = RcLadder(FrequencyAxis::Logarithmic, 1);
  ViewSettings settings;
  settings.frequencyAxis = FrequencyAxis::Logarithmic;
  const BodeCurves drawn = ChartCurves(model.results(), settings);
  RecordingCanvas canvas;
  const ChartMapping mapping =
      DrawBodeChart(canvas, layout, model.network(), phaseRect, drawn.phaseCurve,
                    {"Phase", "f", "Hz", "phi", "\xB0"}, BodeChartScales(settings, false));
  const FrequencyAxisPlacement placement{FrequencyAxis::Logarithmic, mapping, phaseRect, 1.0};
  const std::size_t last = drawn.phaseCurve.size() - 1;
  for (const std::size_t k : {last - 6, last - 2}) {
    SCOPED_TRACE(k);
    const double f = drawn.phaseCurve[k].x;
    const int px = static_cast<int>(std::lround(FrequencyToPixelX(f, placement)));
    const std::optional<Readout> readout = ReadoutAt(layout, model, settings, px, py);
    ASSERT_TRUE(readout.has_value());
    EXPECT_EQ(readout->kind, ChartKind::Phase);
    // Within half a pixel of the point, where the phase changes by less than a degree.
    EXPECT_NEAR(readout->phaseDeg, drawn.phaseCurve[k].y, 1.0);
    EXPECT_LT(readout->phaseDeg, -240.0);
  }

  const AnalysisModel linear = RcLadder(FrequencyAxis::Linear, 1);
  const ChartMapping linearMapping =
      DrawBodeChart(canvas, layout, linear.network(), phaseRect,
                    BuildCurves(linear.results()).phaseCurve, {"Phase", "f", "Hz", "phi", "\xB0"});
  const FrequencyAxisPlacement linearPlacement{FrequencyAxis::Linear, linearMapping, phaseRect,
                                               1.0};
  const int px = static_cast<int>(FrequencyToPixelX(90000, linearPlacement));
  const std::optional<Readout> kept = ReadoutAt(layout, linear, ViewSettings{}, px, py);
  ASSERT_TRUE(kept.has_value());
  EXPECT_GT(kept->phaseDeg, 0.0);
}

// Mode 0 at the reference size: the magnitude chart's frequency axis runs from 100 Hz at
// pixel 50 in steps of 40 Hz over 27.3 pixels, 0.6825 pixels a hertz, to 500 Hz at 323.
TEST(ReadoutAt, ReadsTheStraightCurveUnderTheMouse) {
  const AnalysisModel model = LowPass();
  const ScreenLayout layout = MakeScreenLayout(756, 468);
  const ViewSettings settings;
  const SweepResults& r = model.results();
  // Column 186 reads 100 + 136 / 0.6825 Hz, between the points at 200 and 300 Hz.
  const std::optional<Readout> onPoint = ReadoutAt(layout, model, settings, 186, 100);
  ASSERT_TRUE(onPoint.has_value());
  EXPECT_EQ(onPoint->kind, ChartKind::Magnitude);
  EXPECT_NEAR(onPoint->x, 100 + 136 / 0.6825, 1e-9);
  const double t = (onPoint->x - 200) / 100;
  EXPECT_NEAR(onPoint->magnitude, r.magnitude[1] + (r.magnitude[2] - r.magnitude[1]) * t, 1e-12);
  EXPECT_NEAR(onPoint->phaseDeg, r.phaseDeg[1] + (r.phaseDeg[2] - r.phaseDeg[1]) * t, 1e-12);

  // The phase chart lies 229 units lower and reads the same frequency.
  const std::optional<Readout> phase = ReadoutAt(layout, model, settings, 186, 350);
  ASSERT_TRUE(phase.has_value());
  EXPECT_EQ(phase->kind, ChartKind::Phase);
  EXPECT_EQ(phase->x, onPoint->x);

  // The last sweep point, on its pixel.
  const std::optional<Readout> last = ReadoutAt(layout, model, settings, 323, 100);
  ASSERT_TRUE(last.has_value());
  EXPECT_EQ(last->x, 500);
  EXPECT_EQ(last->magnitude, r.magnitude[4]);
  // Off every plot area, beyond the last sweep point, and before any file.
  EXPECT_FALSE(ReadoutAt(layout, model, settings, 20, 100).has_value());
  EXPECT_FALSE(ReadoutAt(layout, model, settings, 330, 100).has_value());
  EXPECT_FALSE(ReadoutAt(layout, AnalysisModel{}, settings, 186, 100).has_value());
}

TEST(ReadoutAt, ReadsTheSplineWhenInterpolationIsOn) {
  const AnalysisModel model = LowPass(1);
  const ScreenLayout layout = MakeScreenLayout(756, 468);
  const std::optional<Readout> readout = ReadoutAt(layout, model, ViewSettings{}, 200, 100);
  ASSERT_TRUE(readout.has_value());
  const BodeCurves curves = BuildCurves(model.results());
  std::vector<double> z(curves.magnitudeCurve.size());
  SplineSecondDerivatives(curves.magnitudeCurve.data(), 5, z.data());
  EXPECT_EQ(readout->magnitude, SplineValue(readout->x, curves.magnitudeCurve.data(), z.data(), 5));
}

// The oscilloscope of mode 0 shows one period of 300 Hz; a quarter of the way the input
// sine with amplitude 1 is near its peak.
TEST(ReadoutAt, ReadsTimeAndBothVoltagesOnTheOscilloscope) {
  const AnalysisModel model = LowPass();
  const ScreenLayout layout = MakeScreenLayout(756, 468);
  const ChartMapping mapping = ChartFrameMapping(layout, {383, 10, 746, 229}, {0, 1.0 / 300},
                                                 {-1, 1}, {"", "t", "s", "U", "V"});
  const ChartPointerMapping pointer(layout, {383, 10, 746, 229}, mapping);
  const int px = static_cast<int>(pointer.PixelX(1.0 / 1200));
  const std::optional<Readout> readout = ReadoutAt(layout, model, ViewSettings{}, px, 100);
  ASSERT_TRUE(readout.has_value());
  EXPECT_EQ(readout->kind, ChartKind::Oscilloscope);
  EXPECT_NEAR(readout->x, 1.0 / 1200, 2e-5);
  EXPECT_NEAR(readout->inputVoltage, 1.0, 1e-2);
  EXPECT_NEAR(readout->outputVoltage,
              model.results().outputAmplitude *
                  std::sin(readout->x * 300 * 6.282 + model.results().outputPhaseRad),
              1e-12);
}

TEST(ReadoutLines, NameTheValuesWithTheirUnits) {
  Readout bode;
  bode.x = 1234.56;
  bode.magnitude = 0.70710678;
  bode.phaseDeg = -45.0000001;
  EXPECT_EQ(ReadoutLines(bode),
            (std::vector<std::string>{"f = 1.2346 kHz", "|H| = 0.70711", "phi = -45.000 \xB0"}));
  Readout scope;
  scope.kind = ChartKind::Oscilloscope;
  scope.x = 0.00025;
  scope.inputVoltage = 0.5;
  scope.outputVoltage = -0.002;
  EXPECT_EQ(ReadoutLines(scope),
            (std::vector<std::string>{"t = 250 us", "u_in = 500 mV", "u_out = -2 mV"}));
  EXPECT_EQ(ReadoutStatusText(scope), "t = 250 us    u_in = 500 mV    u_out = -2 mV");
}

// Every Bode value has five significant digits, trailing zeros shown; the oscilloscope's
// time and voltages keep four.
TEST(ReadoutLines, BodeValuesHaveFiveSignificantDigits) {
  struct Case {
    const char* label;
    double f, magnitude, db, phase;
    bool decibel;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"RC corner at 159.155 Hz",
       159.15494,
       0.70710678,
       0,
       -45.0,
       false,
       {"f = 159.15 Hz", "|H| = 0.70711", "phi = -45.000 \xB0"}},
      {"round values keep their zeros",
       300,
       0.5,
       0,
       -60,
       false,
       {"f = 300.00 Hz", "|H| = 0.50000", "phi = -60.000 \xB0"}},
      {"kilohertz, the sixth digit rounds",
       12345.67,
       1.234567,
       0,
       179.99996,
       false,
       {"f = 12.346 kHz", "|H| = 1.2346", "phi = 180.00 \xB0"}},
      {"megahertz and a small phase",
       2.5e6,
       0.0012345678,
       0,
       -0.001234567,
       false,
       {"f = 2.5000 MHz", "|H| = 0.0012346", "phi = -0.0012346 \xB0"}},
      {"dB at the corner",
       1000,
       0.70710678,
       -3.0102999566,
       -45.0,
       true,
       {"f = 1.0000 kHz", "|H| = 0.70711", "|H| = -3.0103 dB", "phi = -45.000 \xB0"}},
      {"dB far down",
       0.5,
       1e-6,
       -120.0,
       89.5,
       true,
       {"f = 500.00 mHz", "|H| = 1.0000e-06", "|H| = -120.00 dB", "phi = 89.500 \xB0"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Readout readout;
    readout.x = c.f;
    readout.magnitude = c.magnitude;
    readout.decibel = c.decibel;
    readout.magnitudeDb = c.db;
    readout.phaseDeg = c.phase;
    EXPECT_EQ(ReadoutLines(readout), c.lines);
  }
  Readout scope;
  scope.kind = ChartKind::Oscilloscope;
  scope.x = 0.000123456;
  scope.inputVoltage = 1.23456;
  scope.outputVoltage = 37.5;
  EXPECT_EQ(ReadoutLines(scope),
            (std::vector<std::string>{"t = 123.5 us", "u_in = 1.235 V", "u_out = 37.5 V"}));
}

TEST(DrawReadoutOverlay, CursorLineAndLabelBesideIt) {
  Readout readout;
  readout.cursorX = 200;
  readout.plotTop = 50;
  readout.plotBottom = 189;
  readout.x = 300;
  readout.magnitude = 0.5;
  readout.phaseDeg = -60;
  RecordingCanvas canvas;
  DrawReadoutOverlay(canvas, MakeScreenLayout(756, 468), readout);
  const std::vector<DrawCall> lines = canvas.CallsOf(DrawCall::Kind::Line);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].x1, 200);
  EXPECT_EQ(lines[0].x2, 200);
  EXPECT_EQ(lines[0].y1, 50);
  EXPECT_EQ(lines[0].y2, 190);
  const std::vector<DrawCall> texts = canvas.CallsOf(DrawCall::Kind::Text);
  ASSERT_EQ(texts.size(), 3u);
  EXPECT_EQ(texts[0].text, "f = 300.00 Hz");
  EXPECT_GT(texts[0].x1, 200);
  // Near the right edge the label goes to the left of the cursor.
  readout.cursorX = 740;
  RecordingCanvas right;
  DrawReadoutOverlay(right, MakeScreenLayout(756, 468), readout);
  EXPECT_LT(right.CallsOf(DrawCall::Kind::Text)[0].x1, 740);
}

TEST(ScreenCharts, AreWhereTheScreensDrawTheirTitles) {
  const ScreenLayout layout = MakeScreenLayout(756, 468);
  for (int mode : {0, 1, 2}) {
    SCOPED_TRACE(mode);
    RecordingCanvas canvas;
    const AnalysisModel model = LowPass(0, mode);
    ViewSession session;
    session.layout = layout;
    session.loaded = true;
    ViewSettings settings;
    settings.displayMode = mode;
    DrawScreen(canvas, session, model, settings);
    for (const ScreenChart& chart : ScreenCharts(mode)) {
      const char* title = chart.kind == ChartKind::Magnitude ? "Magnitude"
                          : chart.kind == ChartKind::Phase   ? "Phase"
                                                             : "Oscilloscope";
      bool found = false;
      for (const DrawCall& text : canvas.CallsOf(DrawCall::Kind::Text)) {
        if (text.text == title && text.x1 > chart.rect.left && text.x1 < chart.rect.left + 30 &&
            text.y1 >= chart.rect.top && text.y1 < chart.rect.top + 18) {
          found = true;
        }
      }
      EXPECT_TRUE(found) << title;
    }
  }
}

}  // namespace
