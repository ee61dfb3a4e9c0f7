// The tolerance list, the parameters it names, the values the runs draw and the envelope.

#include "app/tolerances.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "app/analysis_model.h"

namespace {

const std::string kExamples = std::string(VIZERAD_SOURCE_DIR) + "/examples/";

AnalysisModel Example(const std::string& name) {
  AnalysisModel model;
  model.Analyse(kExamples + name);
  return model;
}

TEST(ToleranceList, ReadsEntriesAndRefusesWhatIsNoTolerance) {
  struct Case {
    const char* text;
    std::vector<std::pair<std::string, double>> entries;
    const char* error;
  };
  // The target ends at the last '=', so "a=b=99.9%" names "a=b". Blanks around a target or a
  // percentage are dropped, those inside a name stay ("T 1.h21"). A percentage is plain decimal
  // digits: "inf" and "1e1" are refused although a general number reader would take them. 99.9 /
  // 100 is written as a division because the comparison is exact and 99.9 is itself rounded, so
  // the quotient need not be the double nearest 0.999.
  const Case cases[] = {
      {"R=5%", {{"R", 0.05}}, ""},
      {"R=5%,C=10%,R3=0.5%", {{"R", 0.05}, {"C", 0.1}, {"R3", 0.005}}, ""},
      {"T 1.h21=2%", {{"T 1.h21", 0.02}}, ""},
      {" R = 5% , C=0%", {{"R", 0.05}, {"C", 0.0}}, ""},
      {"a=b=99.9%", {{"a=b", 99.9 / 100}}, ""},
      {"", {}, "--tolerance needs TARGET=P%,... such as R=5%,C=10%"},
      {"R", {}, "--tolerance entry 'R' is not TARGET=P%"},
      {"=5%", {}, "--tolerance entry '=5%' is not TARGET=P%"},
      {"R=5%,", {}, "--tolerance entry '' is not TARGET=P%"},
      {"R=5", {}, "--tolerance entry 'R=5': '5' is no percentage such as 5%"},
      {"R=-5%", {}, "--tolerance entry 'R=-5%': '-5%' is no percentage such as 5%"},
      {"R=five%", {}, "--tolerance entry 'R=five%': 'five%' is no percentage such as 5%"},
      {"R=inf%", {}, "--tolerance entry 'R=inf%': 'inf%' is no percentage such as 5%"},
      {"R=1e1%", {}, "--tolerance entry 'R=1e1%': '1e1%' is no percentage such as 5%"},
      {"R=100%", {}, "--tolerance entry 'R=100%': a tolerance must be below 100%"},
      {"R=250%", {}, "--tolerance entry 'R=250%': a tolerance must be below 100%"},
      {"R=5%,R=6%", {}, "--tolerance names 'R' twice"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const ToleranceListParse parse = ParseToleranceList(c.text);
    EXPECT_EQ(parse.error, c.error);
    // A refused list must hand back no entries at all, even where an earlier one was good, as in
    // "R=5%,". The assertion also guards the indexing below.
    ASSERT_EQ(parse.entries.size(), c.entries.size());
    for (std::size_t i = 0; i < c.entries.size(); ++i) {
      EXPECT_EQ(parse.entries[i].target, c.entries[i].first);
      EXPECT_EQ(parse.entries[i].fraction, c.entries[i].second);
    }
  }
}

TEST(ToleranceList, NamesTheParametersOfTheFileWithTheClosestNamingWinning) {
  // amplifier.txt: R1 = 47k, R2 = 4.7k, C1 = 10u, T1 (2.7k 1.5e-4 220 18u), OP1 (1M 75 200k).
  const AnalysisModel model = Example("amplifier.txt");
  struct Case {
    const char* list;
    std::vector<std::pair<std::string, double>> draws;  // name, tolerance
    const char* error;
  };
  // The draws come in the order of the file's elements, not of the list: "OP1.rIn=1%,R1=2%" gives
  // R1 first. A parameter's own name beats its element's, and an element's name beats its letter,
  // wherever they stand: in "R2=1%,R=5%" the later R reaches R1 and leaves R2 at 1 %. R means the
  // resistors alone, not T1.h11 or OP1.rIn. What no entry names gets no draw.
  const Case cases[] = {
      {"R=5%", {{"R1", 0.05}, {"R2", 0.05}}, ""},
      {"R2=1%,R=5%", {{"R1", 0.05}, {"R2", 0.01}}, ""},
      {"R=5%,R2=1%,C=10%", {{"R1", 0.05}, {"R2", 0.01}, {"C1", 0.1}}, ""},
      {"T1=3%,T1.h21=20%",
       {{"T1.h11", 0.03}, {"T1.h12", 0.03}, {"T1.h21", 0.2}, {"T1.h22", 0.03}},
       ""},
      {"T1.h21=20%,T1=3%",
       {{"T1.h11", 0.03}, {"T1.h12", 0.03}, {"T1.h21", 0.2}, {"T1.h22", 0.03}},
       ""},
      {"OP1.rIn=1%,R1=2%", {{"R1", 0.02}, {"OP1.rIn", 0.01}}, ""},
      {"L=5%", {}, "--tolerance L: the file has no inductor"},
      {"R9=5%", {}, "--tolerance: 'R9' names no element of the file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.list);
    const ToleranceListParse parse = ParseToleranceList(c.list);
    // The lists here must parse, so that an error seen afterwards comes from matching the names
    // with the file and not from reading the list.
    ASSERT_EQ(parse.error, "");
    const ToleranceResolution resolution =
        ResolveTolerances(parse.entries, model.matrices().elements);
    EXPECT_EQ(resolution.error, c.error);
    ASSERT_EQ(resolution.draws.size(), c.draws.size());
    for (std::size_t i = 0; i < c.draws.size(); ++i) {
      EXPECT_EQ(resolution.draws[i].name, c.draws[i].first);
      EXPECT_EQ(resolution.draws[i].fraction, c.draws[i].second);
    }
  }
  // The nominal values are the file's.
  const ToleranceResolution all =
      ResolveTolerances(ParseToleranceList("R=1%,C=1%,T1.h21=1%,OP1.gmDividend=1%").entries,
                        model.matrices().elements);
  // R names two elements and the other three entries one each: R1, R2, C1, T1.h21 and
  // OP1.gmDividend, in that order.
  ASSERT_EQ(all.draws.size(), 5u);
  EXPECT_EQ(all.draws[0].nominal, 47e3);
  EXPECT_EQ(all.draws[1].nominal, 4.7e3);
  EXPECT_EQ(all.draws[2].nominal, 10 * 1e-6);  // "10u", as the reader scales it
  EXPECT_EQ(all.draws[3].nominal, 220.0);
  EXPECT_EQ(all.draws[4].nominal, 200e3);
}

// The bounds x(1 - t) and x(1 + t) in long double, widened by two units in the last place of
// the double x for the rounding of x (1 + d).
void ExpectWithin(double drawn, double nominal, double t) {
  const long double x = nominal;
  // The gap from |nominal| to the next larger double. For a nominal of 0 it is the smallest
  // subnormal, so the margin doesn't vanish there.
  const long double ulp = std::nextafter(std::fabs(nominal), INFINITY) - std::fabs(nominal);
  // For a negative nominal the two bounds change places: -1.5e-4 with t = 0.5 gives a = -0.75e-4
  // and b = -2.25e-4. Hence the min and max in the checks.
  const long double a = x * (1.0L - t);
  const long double b = x * (1.0L + t);
  EXPECT_GE(static_cast<long double>(drawn), std::min(a, b) - 2 * ulp) << nominal << " " << t;
  EXPECT_LE(static_cast<long double>(drawn), std::max(a, b) + 2 * ulp) << nominal << " " << t;
}

TEST(ToleranceDraws, EveryValueLiesWithinItsTolerance) {
  for (const ToleranceDistribution distribution :
       {ToleranceDistribution::Uniform, ToleranceDistribution::Gauss}) {
    // From no tolerance, through one that moves 1000 by at most 1e-9, to one just below the 100 %
    // that the list refuses.
    for (const double t : {0.0, 1e-12, 0.01, 0.05, 0.2, 0.5, 0.9999}) {
      TolerancePlan plan;
      plan.distribution = distribution;
      plan.seed = 77;
      // The pairs are element and parameter indices and need no network behind them, as RunEdits
      // works on the plan alone. The negative and the zero nominal test bounds that swap places or
      // fall together.
      plan.draws = {{{0, 0}, "R1", 1000.0, t},
                    {{1, 0}, "C1", 1e-9, t},
                    {{2, 1}, "T1.h12", -1.5e-4, t},
                    {{3, 3}, "T1.h22", 0.0, t}};
      for (int run = 0; run < 2000; ++run) {
        const std::vector<ParameterEdit> edits = RunEdits(plan, run);
        // The edits must match the draws one to one and in order, since the checks below pair them
        // by index.
        ASSERT_EQ(edits.size(), plan.draws.size());
        for (std::size_t i = 0; i < edits.size(); ++i) {
          EXPECT_EQ(edits[i].ref.element, plan.draws[i].ref.element);
          EXPECT_EQ(edits[i].ref.parameter, plan.draws[i].ref.parameter);
          ExpectWithin(edits[i].value, plan.draws[i].nominal, t);
          // A resistor stays a resistor: the reader takes every value drawn.
          if (i == 0) {
            // The widest case, t = 0.9999, still leaves 1000 * 0.0001 = 0.1, far above the
            // rounding.
            EXPECT_GT(edits[i].value, 0.0);
          }
        }
        // Here no rounding margin applies: a deviation of 0 must give back the nominal value
        // itself, or a band without tolerance would not lie on the file's curve.
        if (t == 0.0) {
          for (std::size_t i = 0; i < edits.size(); ++i) {
            EXPECT_EQ(edits[i].value, plan.draws[i].nominal);
          }
        }
      }
    }
  }
}

// Mean and variance of many draws against the distributions' closed forms: uniform on [-t, t]
// has variance t^2 / 3; the normal with sigma = t / 3 cut at 3 sigma has variance
// sigma^2 (1 - 6 phi(3) / (2 Phi(3) - 1)) and 2 (Phi(3) - Phi(2)) / (2 Phi(3) - 1) of its mass
// beyond 2 sigma.
TEST(ToleranceDraws, FollowTheirDistribution) {
  constexpr int kRuns = 40000;
  const double t = 0.1;
  // The normal density at 3, about 0.00443. The two lines after it use Phi(z) = erfc(-z / sqrt(2))
  // / 2, which gives about 0.97725 at 2 and 0.99865 at 3.
  const double phi3 = std::exp(-4.5) / std::sqrt(2 * M_PI);
  const double cdf2 = 0.5 * std::erfc(-2 / std::sqrt(2.0));
  const double cdf3 = 0.5 * std::erfc(-3 / std::sqrt(2.0));
  struct Case {
    ToleranceDistribution distribution;
    double variance;
    double beyondTwoSigma;  // share of |d| > 2 t / 3
  };
  // With t = 0.1 the uniform variance is about 0.00333 and a third of the draws lie beyond 2 t /
  // 3. For the cut normal, sigma is 0.0333, the variance about 0.00108 and the share beyond about
  // 0.043, so either distribution fails the other's figures.
  const Case cases[] = {
      {ToleranceDistribution::Uniform, t * t / 3, 1.0 / 3.0},
      {ToleranceDistribution::Gauss, (t / 3) * (t / 3) * (1 - 6 * phi3 / (2 * cdf3 - 1)),
       2 * (cdf3 - cdf2) / (2 * cdf3 - 1)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.distribution == ToleranceDistribution::Uniform ? "uniform" : "gauss");
    double sum = 0;
    double squares = 0;
    int beyond = 0;
    for (int run = 0; run < kRuns; ++run) {
      // The run number alone changes from draw to draw. As seed and parameter are fixed, a repeat
      // of the test sees the same 40000 values and can't fail by chance now and then.
      const double d = DrawnDeviation(3, run, {5, 0}, t, c.distribution);
      sum += d;
      squares += d * d;
      if (std::fabs(d) > 2 * t / 3) ++beyond;
    }
    const double mean = sum / kRuns;
    const double variance = squares / kRuns - mean * mean;
    // Five standard errors.
    EXPECT_NEAR(mean, 0.0, 5 * std::sqrt(c.variance / kRuns));
    // sqrt(2 / n) is the relative standard error of a normal sample's variance, and 1.5 widens it
    // further: 5 * 0.00707 * 1.5 allows about 5.3 % of the expected variance.
    EXPECT_NEAR(variance, c.variance, 5 * c.variance * std::sqrt(2.0 / kRuns) * 1.5);
    const double share = static_cast<double>(beyond) / kRuns;
    // The standard error of a share p among n draws is sqrt(p (1 - p) / n). For p = 1/3 five of
    // them are about 0.012.
    EXPECT_NEAR(share, c.beyondTwoSigma,
                5 * std::sqrt(c.beyondTwoSigma * (1 - c.beyondTwoSigma) / kRuns));
  }
}

TEST(ToleranceDraws, AreKeyedBySeedRunAndParameterAlone) {
  const double t = 0.05;
  for (const ToleranceDistribution distribution :
       {ToleranceDistribution::Uniform, ToleranceDistribution::Gauss}) {
    // The same key gives the same draw, whatever was drawn before or beside it.
    const double first = DrawnDeviation(1, 4, {2, 0}, t, distribution);
    // R3 is the first draw of one plan and the second of the other, and run 4 is asked for without
    // runs 0 to 3 before it. A generator that carried state from draw to draw would give different
    // values.
    TolerancePlan alone{{{{2, 0}, "R3", 100.0, t}}, distribution, 1, 10};
    TolerancePlan beside{{{{0, 0}, "R1", 10.0, t}, {{2, 0}, "R3", 100.0, t}}, distribution, 1, 10};
    EXPECT_EQ(RunEdits(alone, 4)[0].value, RunEdits(beside, 4)[1].value);
    // Exact equality fixes the formula as nominal * (1 + d). Computing nominal + nominal * d
    // instead could round differently and fail here.
    EXPECT_EQ(RunEdits(alone, 4)[0].value, 100.0 * (1.0 + first));
    // Another seed, run, element or parameter draws anew.
    EXPECT_NE(first, DrawnDeviation(2, 4, {2, 0}, t, distribution));
    EXPECT_NE(first, DrawnDeviation(1, 5, {2, 0}, t, distribution));
    EXPECT_NE(first, DrawnDeviation(1, 4, {3, 0}, t, distribution));
    EXPECT_NE(first, DrawnDeviation(1, 4, {2, 1}, t, distribution));
  }
}

TEST(PortableLog, AgreesWithTheCLibraryWithinTwoUnitsInTheLastPlace) {
  // The two values near 0.7071 are the neighbouring doubles on either side of sqrt(1/2). The
  // others include 1 and its surroundings, where the logarithm is close to 0, the smallest
  // subnormal and the largest double.
  std::vector<double> values = {1.0,
                                2.0,
                                0.5,
                                0.70710678118654746,
                                0.70710678118654757,
                                1e-300,
                                1e300,
                                3e-5,
                                0.999999999,
                                1.000000001,
                                5e-324,
                                0.25,
                                0.75,
                                std::numeric_limits<double>::max()};
  // Starts at 1 because the logarithm of 0 is not finite, and ends just below 1.
  for (int i = 1; i < 20000; ++i) values.push_back(i / 20000.0);
  for (const double x : values) {
    const double expected = std::log(x);
    const double got = PortableLog(x);
    // The unit is that of the result, not of x, so the check is strict near x = 1: for 1.000000001
    // the logarithm is about 1e-9 and the error allowed shrinks with it.
    const double ulp = std::nextafter(std::fabs(expected), INFINITY) - std::fabs(expected);
    EXPECT_LE(std::fabs(got - expected), 2 * ulp) << x;
  }
  EXPECT_EQ(PortableLog(1.0), 0.0);
}

TEST(ToleranceEnvelope, HoldsTheSmallestAndLargestOfEveryPointInAnyOrder) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  // Three runs of three points. Point 1 is infinite in the last run, and point 2 has no magnitude
  // in any run but a phase in two of them.
  const std::vector<std::vector<double>> magnitudes = {
      {1.0, 2.0, nan}, {0.5, 3.0, nan}, {2.0, inf, nan}};
  const std::vector<std::vector<double>> phases = {
      {-10.0, 5.0, 1.0}, {-20.0, 7.0, nan}, {-5.0, -1.0, 2.0}};
  ToleranceEnvelope forward;
  for (std::size_t r = 0; r < 3; ++r) forward.Add(magnitudes[r], phases[r]);
  // The same runs in another order and in two parts. This envelope starts with the run whose point
  // 1 is infinite, so it holds no finite value there until the merge brings 2.0 and 3.0.
  ToleranceEnvelope last;
  last.Add(magnitudes[2], phases[2]);
  ToleranceEnvelope firstTwo;
  firstTwo.Add(magnitudes[1], phases[1]);
  firstTwo.Add(magnitudes[0], phases[0]);
  last.Merge(firstTwo);
  for (const ToleranceEnvelope* envelope : {&forward, &last}) {
    // A run counts even where some of its points are left out.
    EXPECT_EQ(envelope->runs, 3);
    EXPECT_EQ(envelope->magnitudeMin[0], 0.5);
    EXPECT_EQ(envelope->magnitudeMax[0], 2.0);
    EXPECT_EQ(envelope->magnitudeMin[1], 2.0);
    EXPECT_EQ(envelope->magnitudeMax[1], 3.0);  // the infinite value stays out
    // With no finite value in any run the edge stays NaN, not 0 or an infinity, so a missing point
    // can be told from a measured one.
    EXPECT_TRUE(std::isnan(envelope->magnitudeMin[2]));
    EXPECT_TRUE(std::isnan(envelope->magnitudeMax[2]));
    EXPECT_EQ(envelope->phaseMinDeg[0], -20.0);
    EXPECT_EQ(envelope->phaseMaxDeg[0], -5.0);
    EXPECT_EQ(envelope->phaseMinDeg[1], -1.0);
    EXPECT_EQ(envelope->phaseMaxDeg[1], 7.0);
    EXPECT_EQ(envelope->phaseMinDeg[2], 1.0);
    EXPECT_EQ(envelope->phaseMaxDeg[2], 2.0);
  }
}

// A form's fields as typed: the list's reason first, then the runs', then the seed's; taken,
// the settings hold what was typed.
TEST(ToleranceForm, ReadsTheFieldsAsTypedAndSaysWhatIsWrongFirst) {
  // The seed is the largest 64-bit unsigned number, which a reader going through double or a
  // signed type would not return intact.
  const ToleranceFormResult good =
      ReadToleranceForm("R=5%,C=10%", "250", ToleranceDistribution::Gauss, "18446744073709551615");
  ASSERT_TRUE(good.settings) << good.error;
  EXPECT_EQ(*good.settings, (ToleranceSettings{"R=5%,C=10%", 250, ToleranceDistribution::Gauss,
                                               18446744073709551615u}));
  const std::string runs = "the runs are a number from 1 to 10000";
  const std::string seed = "the seed is a whole number from 0 to 18446744073709551615";
  struct Case {
    const char* list;
    const char* runs;
    const char* seed;
    std::string error;
  };
  // The runs refuse a leading blank, unlike the tolerance list. The last two cases have several
  // wrong fields: with runs "0" and seed "x" the runs are reported, and a bad list comes before
  // both.
  const Case cases[] = {
      {"R=5%", "0", "1", runs},
      {"R=5%", "10001", "1", runs},
      {"R=5%", " 5", "1", runs},
      {"R=5%", "", "1", runs},
      {"R=5%", "5", "-1", seed},
      {"R=5%", "5", "", seed},
      {"R=5%", "5", "1.5", seed},
      {"R=5%", "0", "x", runs},
      {"R=100%", "0", "x", ParseToleranceList("R=100%").error},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.list) + " / " + c.runs + " / " + c.seed);
    const ToleranceFormResult result =
        ReadToleranceForm(c.list, c.runs, ToleranceDistribution::Uniform, c.seed);
    EXPECT_FALSE(result.settings);
    EXPECT_EQ(result.error, c.error);
  }
  // Without this, the last case above would pass even if the parser and the form both reported
  // nothing.
  EXPECT_FALSE(ParseToleranceList("R=100%").error.empty());
  // Both ends of the range are allowed, next to the refused 0 and 10001 above.
  EXPECT_EQ(ReadToleranceRuns("10000"), 10000);
  EXPECT_EQ(ReadToleranceRuns("1"), 1);
}

}  // namespace
