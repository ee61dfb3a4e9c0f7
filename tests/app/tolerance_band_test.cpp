// The band of tolerances on the path every output takes: ShowModel makes it from the view's
// settings, DrawShown draws it, and with no tolerance at all it is the file's own curve.

#include "app/tolerance_band.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/redraw.h"
#include "app/screens.h"
#include "app/shown_model.h"
#include "app/tolerance_chart.h"
#include "charts/curve_band.h"
#include "tests/support/recording_canvas.h"

namespace {

const std::string kExamples = std::string(VIZERAD_SOURCE_DIR) + "/examples/";

AnalysisModel Example(const std::string& name) {
  AnalysisModel model;
  model.Analyse(kExamples + name);
  return model;
}

// Starts from the file's own view settings and replaces the tolerances alone, with a uniform
// distribution. The list goes in unread, so a name the file lacks, such as the "L=5%" used below,
// passes here and shows its effect in ShowModel.
ViewSettings WithTolerances(const AnalysisModel& model, const std::string& list, int runs,
                            std::uint64_t seed = 1) {
  ViewSettings settings = ViewSettingsFromFile(model.network());
  settings.tolerances = ToleranceSettings{list, runs, ToleranceDistribution::Uniform, seed};
  return settings;
}

// Compares the edges value by value with no margin. A NaN at some point makes the result false
// even for an envelope against itself, so a test that expects true needs envelopes without one.
bool SameEnvelope(const ToleranceEnvelope& a, const ToleranceEnvelope& b) {
  return a.runs == b.runs && a.magnitudeMin == b.magnitudeMin && a.magnitudeMax == b.magnitudeMax &&
         a.phaseMinDeg == b.phaseMinDeg && a.phaseMaxDeg == b.phaseMaxDeg;
}

// One cache serves all the calls of this test, and the pointers ShowModel returns are compared as
// well as the values: the same address for the same settings stands for the kept band.
TEST(ToleranceBandShown, ShowModelCarriesTheBandOfTheSettingsAndKeepsIt) {
  AnalysisModel model = Example("active-bandpass.txt");
  ExploredModelCache cache;
  const ViewSettings plain = ViewSettingsFromFile(model.network());
  EXPECT_EQ(ShowModel(model, plain, cache, 1).tolerances, nullptr);

  const ViewSettings settings = WithTolerances(model, "R=5%,C=5%", 30);
  const ToleranceBand* band = ShowModel(model, settings, cache, 1).tolerances;
  ASSERT_NE(band, nullptr);
  EXPECT_EQ(band->envelope.runs, 30);
  EXPECT_EQ(band->envelope.magnitudeMin.size(), model.results().frequencies.size());
  // A repaint takes the kept band; another seed, a zoom or a new run make it anew.
  EXPECT_EQ(ShowModel(model, settings, cache, 1).tolerances, band);
  // A copy, taken before the next ShowModel call: the cache may then hold the band of another
  // seed, and `band` can't be relied on to still show this one.
  const ToleranceEnvelope kept = band->envelope;
  const ToleranceBand* reseeded =
      ShowModel(model, WithTolerances(model, "R=5%,C=5%", 30, 2), cache, 1).tolerances;
  ASSERT_NE(reseeded, nullptr);
  EXPECT_FALSE(SameEnvelope(reseeded->envelope, kept));
  ViewSettings zoomed = settings;
  // The zoomed view has its own sweep, so the number of points is checked against the zoomed
  // model's results and not against those of `model`.
  zoomed.frequencyRange = ViewSettings::FrequencyRange{500, 2000};
  const ShownModel zoomedShown = ShowModel(model, zoomed, cache, 1);
  ASSERT_NE(zoomedShown.tolerances, nullptr);
  EXPECT_EQ(zoomedShown.tolerances->envelope.magnitudeMin.size(),
            zoomedShown.model.results().frequencies.size());
  EXPECT_NE(zoomedShown.tolerances->envelope.magnitudeMin, kept.magnitudeMin);
  // A list that names what the file lacks shows the one curve.
  EXPECT_EQ(ShowModel(model, WithTolerances(model, "L=5%", 30), cache, 1).tolerances, nullptr);
}

TEST(ToleranceBandShown, TheSameBandOnAnyNumberOfThreadsAndLinesUpToAHundredRuns) {
  AnalysisModel model = Example("two-stage-amplifier.txt");
  model.SweepOn(model.network().frequencyAxis);
  // The plan is made once and used for each thread count, so a difference between the bands could
  // come from the sharing out of the runs alone. It asks for as many runs as there may be lines.
  const TolerancePlanResult plan =
      MakeTolerancePlan(ToleranceSettings{"R=10%,C=20%,T1.h21=30%", kMaxToleranceRunLines,
                                          ToleranceDistribution::Gauss, 9},
                        model.matrices().elements);
  ASSERT_EQ(plan.error, "");
  const ViewSettings settings = ViewSettingsFromFile(model.network());
  const ToleranceBand one = MakeToleranceBand(model, settings, plan.plan, 1);
  EXPECT_EQ(one.runMagnitude.size(), 100u);
  EXPECT_EQ(one.runPhaseUnwrappedDeg.size(), 100u);
  // 100 runs divide evenly among 2 and 5 threads but not among 16, where 6 each leaves 4 over. The
  // comparison is exact, so a run's numbers must not depend on the thread that computes it, nor
  // the envelope on the order in which parts are joined.
  for (const unsigned threads : {2u, 5u, 16u}) {
    SCOPED_TRACE(threads);
    const ToleranceBand other = MakeToleranceBand(model, settings, plan.plan, threads);
    EXPECT_TRUE(SameEnvelope(one.envelope, other.envelope));
    EXPECT_EQ(one.runMagnitude, other.runMagnitude);
    EXPECT_EQ(one.runPhaseUnwrappedDeg, other.runPhaseUnwrappedDeg);
  }
  // One run past the limit: the envelope still takes in all 101 runs, while the curves of the
  // single runs are no longer kept.
  TolerancePlan more = plan.plan;
  more.runs = kMaxToleranceRunLines + 1;
  const ToleranceBand band = MakeToleranceBand(model, settings, more, 4);
  EXPECT_EQ(band.envelope.runs, 101);
  EXPECT_TRUE(band.runMagnitude.empty());
}

// With every tolerance 0 each run is the file itself: the band's edges and lines are the
// curves the charts draw of the file, on every chart.
TEST(ToleranceChartBands, WithNoToleranceTheBandIsTheFilesCurve) {
  struct Case {
    const char* file;
    FrequencyAxis axis;
    MagnitudeScale scale;
  };
  const Case cases[] = {
      {"amplifier.txt", FrequencyAxis::Linear, MagnitudeScale::Linear},
      {"amplifier.txt", FrequencyAxis::Logarithmic, MagnitudeScale::Decibel},
      {"active-bandpass.txt", FrequencyAxis::Linear, MagnitudeScale::Decibel},
      {"rl-highpass.txt", FrequencyAxis::Logarithmic, MagnitudeScale::Linear},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    AnalysisModel model = Example(c.file);
    // A tolerance of 0 % still counts as one: it names the resistors, so ShowModel makes a band of
    // 3 runs, where settings without a list give none. Each file in the cases therefore needs a
    // resistor, or the band would be null.
    ViewSettings settings = WithTolerances(model, "R=0%", 3);
    settings.frequencyAxis = c.axis;
    settings.magnitudeScale = c.scale;
    ExploredModelCache cache;
    const ShownModel shown = ShowModel(model, settings, cache, 1);
    ASSERT_NE(shown.tolerances, nullptr);
    const ChartBands bands = MakeChartBands(*shown.tolerances, shown.model.results(), settings);
    BodeCurves curves = ChartCurves(shown.model.results(), settings);
    // The band comes in the scale the settings ask for, while the curve from ChartCurves has to be
    // turned into decibels here before the two can be compared.
    if (c.scale == MagnitudeScale::Decibel) {
      curves.magnitudeCurve = InDecibels(curves.magnitudeCurve);
    }
    // Equality is exact, but two NaNs count as equal: a point without a value on the file's curve
    // must have none in the band either, and a plain == would call such points different.
    auto same = [](const std::vector<CurvePoint>& a, const std::vector<CurvePoint>& b) {
      if (a.size() != b.size()) return false;
      for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].x != b[i].x) return false;
        if (!(a[i].y == b[i].y) && !(std::isnan(a[i].y) && std::isnan(b[i].y))) return false;
      }
      return true;
    };
    EXPECT_TRUE(same(bands.magnitude.lower, curves.magnitudeCurve));
    EXPECT_TRUE(same(bands.magnitude.upper, curves.magnitudeCurve));
    EXPECT_TRUE(same(bands.phase.lower, curves.phaseCurve));
    EXPECT_TRUE(same(bands.phase.upper, curves.phaseCurve));
    ASSERT_EQ(bands.phase.lines.size(), 3u);
    for (const std::vector<CurvePoint>& line : bands.phase.lines) {
      EXPECT_TRUE(same(line, curves.phaseCurve));
    }
  }
}

// What render and the window repaint: RedrawView with tolerances in the settings draws the
// band in both Bode charts, and nothing of it without.
TEST(ToleranceChartBands, TheRepaintDrawsTheBandInBothBodeCharts) {
  for (const int mode : {0, 1, 2}) {
    SCOPED_TRACE(mode);
    DrawState draw;
    SetDrawArea(draw, 0, 0, 1512, 936);
    ViewSession session;
    AnalysisModel model;
    ViewSettings settings;
    ExploredModelCache cache;
    // The first RedrawView loads the pending file, and its drawing goes to a canvas that isn't
    // counted. The display mode is set after it, so that nothing the load may write to the
    // settings can replace it.
    session.pendingPath = kExamples + "rc-lowpass.txt";
    RecordingCanvas first;
    RedrawView(draw, first, session, model, settings, cache);
    settings.displayMode = mode;
    // Takes the settings by value, so whatever one repaint does to them can't reach the next
    // count.
    auto bandCalls = [&](ViewSettings shownSettings) {
      RecordingCanvas canvas;
      RedrawView(draw, canvas, session, model, shownSettings, cache);
      int fills = 0;
      int lines = 0;
      // Fills count whatever kind of call draws them, run curves only as polylines. The counts
      // hold as long as nothing else on the screen uses the two colours, which the repaint without
      // tolerances checks by expecting none of either.
      for (const DrawCall& call : canvas.calls()) {
        if (call.color == kBandFillColor) ++fills;
        if (call.color == kBandLineColor && call.kind == DrawCall::Kind::Polyline) ++lines;
      }
      return std::pair(fills, lines);
    };
    EXPECT_EQ(bandCalls(settings), std::pair(0, 0));
    ViewSettings toleranced = settings;
    toleranced.tolerances = ToleranceSettings{"R=5%,C=10%", 7, ToleranceDistribution::Gauss, 1};
    const auto [fills, lines] = bandCalls(toleranced);
    if (mode == 2) {
      EXPECT_EQ(fills, 0);  // the oscilloscope alone
      EXPECT_EQ(lines, 0);
    } else {
      EXPECT_GT(fills, 2 * 300);  // a column a pixel in each chart
      // One polyline for each of the 7 runs in the magnitude chart and again in the phase chart,
      // 14 together.
      EXPECT_EQ(lines, 2 * 7);
    }
  }
}

}  // namespace
