#include "app/explored_model.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "tests/app/low_pass_model.h"

namespace {

TEST(ExploredModel, UntouchedSettingsShowTheFileModel) {
  const AnalysisModel model = LowPass();
  const AnalysisModel shown = ExploredModel(model, ViewSettings{});
  EXPECT_EQ(shown.results().frequencies, model.results().frequencies);
  EXPECT_EQ(shown.results().magnitude, model.results().magnitude);
  EXPECT_EQ(shown.network().sourceFrequency, 300.0);
}

TEST(ExploredModel, SourceFrequencyMovesOnlyTheLastPoint) {
  const AnalysisModel model = LowPass();
  ViewSettings settings;
  settings.sourceFrequency = 1000.0 / 6.2831853;  // w = 1000 rad/s = 1/RC
  const AnalysisModel shown = ExploredModel(model, settings);
  const SweepResults& r = shown.results();
  ASSERT_EQ(r.frequencies.size(), 6u);
  EXPECT_EQ(std::vector<double>(r.frequencies.begin(), r.frequencies.end() - 1),
            (std::vector<double>{100, 200, 300, 400, 500}));
  EXPECT_EQ(r.frequencies[5], *settings.sourceFrequency);
  EXPECT_NEAR(r.magnitude[5], 1 / std::sqrt(2.0), 1e-15);
  EXPECT_NEAR(r.outputAmplitude, 1 / std::sqrt(2.0), 1e-15);
  EXPECT_EQ(shown.network().sourceFrequency, *settings.sourceFrequency);
  // The sweep points stay the file's.
  for (std::size_t k = 0; k < 5; ++k) EXPECT_EQ(r.magnitude[k], model.results().magnitude[k]);
}

// The zoom sweeps again: the file's N = 3 points between 200 and 400 Hz, steps of 50.
TEST(ExploredModel, ZoomedRangeIsANewGridWithTheFilePointCount) {
  const AnalysisModel model = LowPass();
  ViewSettings settings;
  settings.frequencyRange = ViewSettings::FrequencyRange{200, 400};
  const AnalysisModel shown = ExploredModel(model, settings);
  EXPECT_EQ(shown.results().frequencies, (std::vector<double>{200, 250, 300, 350, 400, 300}));
  EXPECT_EQ(shown.network().startFrequency, 200);
  EXPECT_EQ(shown.network().endFrequency, 400);
  // |H| at 250 Hz is the closed form 1/sqrt(1 + (wRC)^2) with the truncated 2 pi.
  const double wrc = 250 * 6.2831853 * 1e-3;
  EXPECT_NEAR(shown.results().magnitude[1], 1 / std::sqrt(1 + wrc * wrc), 1e-15);
}

TEST(SteppedSourceFrequency, StepsAlongTheSweepPoints) {
  SweepResults results;
  results.frequencies = {100, 200, 300, 400, 500, 0};
  struct Case {
    double source;
    int steps;
    double expected;
  } cases[] = {{300, 1, 400}, {300, -1, 200}, {300, 10, 500}, {300, -10, 100},
               {250, 1, 300}, {250, -1, 200}, {500, 1, 500},  {100, -1, 100},
               {50, 1, 100},  {600, -1, 500}, {250, 2, 400}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.source) + " by " + std::to_string(c.steps));
    results.frequencies[5] = c.source;
    ASSERT_TRUE(SteppedSourceFrequency(results, c.steps).has_value());
    EXPECT_EQ(*SteppedSourceFrequency(results, c.steps), c.expected);
  }
  EXPECT_EQ(*EndSourceFrequency(results, false), 100);
  EXPECT_EQ(*EndSourceFrequency(results, true), 500);
  EXPECT_FALSE(SteppedSourceFrequency(SweepResults{}, 1).has_value());
  EXPECT_FALSE(EndSourceFrequency(SweepResults{}, true).has_value());
}

TEST(ZoomAround, HalvesAroundTheMouseAndStaysInTheFileRange) {
  const ViewSettings::FrequencyRange file{100, 500};
  struct Case {
    const char* name;
    ViewSettings::FrequencyRange shown;
    double f;
    bool in;
    double lo, hi;
  } cases[] = {{"in around the middle", {100, 500}, 300, true, 200, 400},
               {"in near the start", {100, 500}, 140, true, 120, 320},
               {"out again", {200, 400}, 300, false, 100, 500},
               {"out beyond the file", {100, 300}, 200, false, 100, 400}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ViewSettings::FrequencyRange range = ZoomAround(c.shown, c.f, c.in, file);
    EXPECT_EQ(range.lo, c.lo);
    EXPECT_EQ(range.hi, c.hi);
  }
}

// The wheel on a logarithmic axis zooms in decades: around 1 kHz, 10 Hz ... 100 kHz halves to
// 100 Hz ... 10 kHz, not to the linear 505 Hz ... 50.5 kHz.
TEST(ZoomAround, ZoomsInDecadesOnALogarithmicAxis) {
  const ViewSettings::FrequencyRange file{10, 100000};
  const ViewSettings::FrequencyRange in =
      ZoomAround(file, 1000, true, file, FrequencyAxis::Logarithmic);
  EXPECT_DOUBLE_EQ(in.lo, 100);
  EXPECT_DOUBLE_EQ(in.hi, 10000);
  const ViewSettings::FrequencyRange out =
      ZoomAround(in, 1000, false, file, FrequencyAxis::Logarithmic);
  EXPECT_DOUBLE_EQ(out.lo, 10);
  EXPECT_DOUBLE_EQ(out.hi, 100000);
}

// Which zooms the charts can show. The low-pass swept as the example file sweeps it: 400
// points from 1 Hz to 10 kHz. A linear axis labels five ticks with three decimals in the unit
// its range's decade chooses: about 5 kHz, a range of 0.02 Hz is labelled "5000.002" and so
// on, one of 0.002 Hz in mHz, "5000002.000", and one of 1e-9 Hz in nHz, "5000000000000.000".
// At 1512 x 936 the ticks of mode 0 stand 109 pixels apart, those of mode 1 160; a digit of
// the labels' face is about 10 pixels wide there.
TEST(ZoomShowable, RangesTheChartsCanLabelAndSweepDistinctly) {
  NetworkDescription network;
  network.startFrequency = 1;
  network.endFrequency = 10000;
  network.pointCount = 400;
  network.sourceFrequency = 159.155;
  const AnalysisModel linear = LowPassSwept(network);
  network.frequencyAxis = FrequencyAxis::Logarithmic;
  const AnalysisModel logarithmic = LowPassSwept(network);
  const double ulp = 5000 * std::numeric_limits<double>::epsilon();
  struct Case {
    const char* name;
    double lo, hi;
    int mode;
    FrequencyAxis axis;
    int width, height;
    bool showable;
  };
  const Case cases[] = {
      {"the file's range", 1, 10000, 0, FrequencyAxis::Linear, 1512, 936, true},
      {"0.02 Hz: labels of 8 characters", 5000, 5000.02, 0, FrequencyAxis::Linear, 1512, 936, true},
      {"0.002 Hz: 11 characters run together in mode 0", 5000, 5000.002, 0, FrequencyAxis::Linear,
       1512, 936, false},
      {"0.002 Hz: 11 characters fit in mode 1", 5000, 5000.002, 1, FrequencyAxis::Linear, 1512, 936,
       true},
      {"1e-9 Hz: 17 characters run together in mode 1", 5000, 5000 + 1e-9, 1, FrequencyAxis::Linear,
       1512, 936, false},
      {"400 units in the last place: the grid's points fall together", 5000, 5000 + 400 * ulp, 1,
       FrequencyAxis::Linear, 4000, 936, false},
      {"4000 units in the last place: ten between the grid's points", 5000, 5000 + 4000 * ulp, 1,
       FrequencyAxis::Linear, 4000, 936, true},
      {"no range", 5000, 5000, 0, FrequencyAxis::Linear, 1512, 936, false},
      {"a decade", 100, 1000, 0, FrequencyAxis::Logarithmic, 1512, 936, true},
      {"an eighth of a decade, within one", 150, 150 * std::pow(10.0, 0.125), 0,
       FrequencyAxis::Logarithmic, 1512, 936, true},
      // The log axis spans the zoomed range exactly, so a range within one decade or across
      // two is labelled by its own 1/2/5 steps.
      {"a twentieth of a decade", 150, 150 * std::pow(10.0, 0.05), 0, FrequencyAxis::Logarithmic,
       1512, 936, true},
      {"an eighth of a decade across 1 kHz", 900, 900 * std::pow(10.0, 0.125), 0,
       FrequencyAxis::Logarithmic, 1512, 936, true},
      {"a log range whose log10 f repeats on the grid", 1000, 1000 * (1 + 1e-13), 0,
       FrequencyAxis::Logarithmic, 1512, 936, false},
      // Narrow and tall: the labels take a smaller font where they would run together (C70),
      // so a zoom is held back only where they cannot be told apart or the grid repeats.
      {"tall window: labels as wide as the file's", 5000, 5000.02, 0, FrequencyAxis::Linear, 480,
       1200, true},
      {"tall window: longer labels in a smaller font", 5000, 5000.002, 0, FrequencyAxis::Linear,
       480, 1200, true},
      {"tall window: a grid that repeats", 5000, 5000 + 100 * ulp, 0, FrequencyAxis::Linear, 480,
       1200, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ViewSettings settings;
    settings.displayMode = c.mode;
    settings.frequencyAxis = c.axis;
    const AnalysisModel& model = c.axis == FrequencyAxis::Linear ? linear : logarithmic;
    EXPECT_EQ(ZoomShowable({c.lo, c.hi}, model, settings, MakeScreenLayout(c.width, c.height)),
              c.showable);
  }
}

// Between a range the charts cannot show and one they can, the narrowest they can: with the
// ends moved together, each towards its own end.
TEST(FlooredZoom, NarrowestShowableRangeBetweenTheWantedAndTheShown) {
  NetworkDescription network;
  network.startFrequency = 1;
  network.endFrequency = 10000;
  network.pointCount = 400;
  network.sourceFrequency = 159.155;
  const AnalysisModel model = LowPassSwept(network);
  ViewSettings settings;
  const ScreenLayout layout = MakeScreenLayout(1512, 936);
  const ViewSettings::FrequencyRange from{5000, 5000.04};
  // Showable: taken as it is.
  const ViewSettings::FrequencyRange half{5000.01, 5000.03};
  const ViewSettings::FrequencyRange kept = FlooredZoom(half, from, model, settings, layout);
  EXPECT_EQ(kept.lo, half.lo);
  EXPECT_EQ(kept.hi, half.hi);
  // Too narrow (0.002 Hz, labelled in mHz): widened, with the wanted range's middle kept, to
  // the narrowest the axis labels without the prefix: 0.01 Hz.
  const ViewSettings::FrequencyRange narrow{5000.019, 5000.021};
  const ViewSettings::FrequencyRange floor = FlooredZoom(narrow, from, model, settings, layout);
  EXPECT_TRUE(ZoomShowable(floor, model, settings, layout));
  EXPECT_NEAR(floor.hi - floor.lo, 0.01, 1e-6);
  EXPECT_NEAR((floor.lo + floor.hi) / 2, 5000.02, 1e-9);
  EXPECT_LE(floor.lo, narrow.lo);
  EXPECT_GE(floor.hi, narrow.hi);
  // Nothing narrower than the shown range is showable: it stays.
  const ViewSettings::FrequencyRange tiny{5000.0199999, 5000.0200001};
  const ViewSettings::FrequencyRange stays =
      FlooredZoom(tiny, floor, model, settings, MakeScreenLayout(1512, 936));
  EXPECT_NEAR(stays.hi - stays.lo, 0.01, 1e-6);
}

}  // namespace
