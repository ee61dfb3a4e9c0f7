#include "app/explored_model.h"

#include <gtest/gtest.h>

#include <cmath>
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

}  // namespace
