#include "analysis/bode_values.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <limits>
#include <string>
#include <vector>

#include "analysis/sweep.h"
#include "netlist/reader.h"
#include "netlist/stamps.h"
#include "tests/analysis/circuit_builder.h"

namespace {

constexpr double kTwoPiEngine = 6.2831853;
constexpr double kInf = std::numeric_limits<double>::infinity();

NetworkDescription LogSweep(int nodeCount, double start, double end, int pointCount,
                            double sourceFrequency) {
  NetworkDescription d = testcircuit::Sweep(nodeCount, start, end, pointCount, sourceFrequency);
  d.frequencyAxis = FrequencyAxis::Logarithmic;
  return d;
}

// Units in the last place between two doubles of the same sign.
double UlpsApart(double a, double b) {
  return std::fabs(a - b) / (std::nextafter(std::fabs(a), kInf) - std::fabs(a));
}

TEST(LogarithmicGrid, EndpointsExactAndNeighboursInOneRatio) {
  struct Case {
    const char* label;
    double start, end;
    int pointCount;
  };
  const Case cases[] = {
      {"six decades, 798 points", 1.0, 1e6, 798},
      {"10 Hz to 100 kHz, 200 points", 10.0, 1e5, 200},
      {"one interval (N = 0)", 20.0, 20000.0, 0},
      {"odd ratio", 0.0001, 3.3e7, 57},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const std::vector<double> f =
        SweepFrequencies(LogSweep(2, c.start, c.end, c.pointCount, c.start));
    ASSERT_EQ(f.size(), static_cast<std::size_t>(c.pointCount) + 3);
    EXPECT_EQ(f[0], c.start);
    EXPECT_EQ(f[static_cast<std::size_t>(c.pointCount) + 1], c.end);
    EXPECT_EQ(f.back(), c.start);  // the source frequency stays last
    // The ratio of neighbours is (end / start)^(1 / (N + 1)) everywhere. The rounding of the
    // exponent k / (N + 1) grows by ln(end / start) in the power: 14 units for six decades.
    const double ratio = std::pow(c.end / c.start, 1.0 / (c.pointCount + 1));
    const double allowed = 4.0 + std::log(c.end / c.start);
    for (std::size_t k = 1; k <= static_cast<std::size_t>(c.pointCount) + 1; ++k) {
      EXPECT_LE(UlpsApart(f[k] / f[k - 1], ratio), allowed) << "k = " << k;
    }
  }
}

TEST(LogarithmicGrid, StartEqualToEndGivesEqualPoints) {
  const std::vector<double> f = SweepFrequencies(LogSweep(2, 440.0, 440.0, 5, 440.0));
  ASSERT_EQ(f.size(), 8u);
  for (double v : f) EXPECT_EQ(v, 440.0);
}

TEST(LogarithmicGrid, DecadeSweepHitsTheDecades) {
  // 1 Hz to 1 kHz with N = 2: the points are 1, 10, 100, 1000 (to rounding of pow).
  const std::vector<double> f = SweepFrequencies(LogSweep(2, 1.0, 1000.0, 2, 10.0));
  ASSERT_EQ(f.size(), 5u);
  EXPECT_EQ(f[0], 1.0);
  EXPECT_NEAR(f[1], 10.0, 1e-12);
  EXPECT_NEAR(f[2], 100.0, 1e-11);
  EXPECT_EQ(f[3], 1000.0);
}

TEST(LogarithmicGrid, LinearAxisKeepsTheRunningSum) {
  // N = 3 from 100 to 500: 100, 200, 300, 400, 500 and the source frequency 300, as it always was.
  NetworkDescription d = testcircuit::Sweep(2, 100.0, 500.0, 3, 300.0);
  EXPECT_EQ(SweepFrequencies(d), (std::vector<double>{100, 200, 300, 400, 500, 300}));
}

// R = 1 kohm in series, C = 1 uF to ground: corner at omega = 1000 rad/s (engine's 2 pi).
void BuildRcLowPass(ElementMatrices& m) {
  StampResistor(m, 1, 2, 1000.0);
  StampCapacitor(m, 2, 0, 1e-6);
}

TEST(BodeValues, RcLowPassCornerSlopeAndGroupDelay) {
  const double corner = testcircuit::FrequencyOf1000RadPerSecond();
  const NetworkDescription d = LogSweep(2, corner * 1e-3, corner * 1e3, 798, corner);
  ElementMatrices m;
  BuildRcLowPass(m);
  SweepResults r;
  RunSweep(d, m, r);
  const BodeValues bode = ComputeBodeValues(d, m, r);
  const std::size_t sourcePoint = r.frequencies.size() - 1;

  // |H| = 1/sqrt(2) at the corner: -3.0103 dB.
  EXPECT_NEAR(bode.magnitudeDb[sourcePoint], -3.0103, 5e-5);
  EXPECT_NEAR(bode.magnitudeDb[sourcePoint], 20.0 * std::log10(1.0 / std::sqrt(2.0)), 1e-9);

  // Above the corner the magnitude falls by 20 dB per decade: 799 intervals span six
  // decades, so a decade is 799 / 6 intervals; compare points two and three decades up.
  const double perDecade = 799.0 / 6.0;
  const std::size_t at2 = static_cast<std::size_t>(std::lround(399.5 + 2 * perDecade));
  const std::size_t at3 = static_cast<std::size_t>(std::lround(399.5 + 3 * perDecade));
  const double decades = std::log10(r.frequencies[at3] / r.frequencies[at2]);
  EXPECT_NEAR((bode.magnitudeDb[at3] - bode.magnitudeDb[at2]) / decades, -20.0, 0.01);

  // tau = RC / (1 + (omega RC)^2) at every point, within 1e-9 relative; RC / 2 at the corner.
  const double rc = 1e-3;
  for (std::size_t k = 0; k < sourcePoint; ++k) {
    const double x = r.frequencies[k] * kTwoPiEngine * rc;
    const double expected = rc / (1.0 + x * x);
    ASSERT_NEAR(bode.groupDelay[k], expected, 1e-9 * expected) << "k = " << k;
  }
  EXPECT_NEAR(bode.groupDelay[sourcePoint], rc / 2.0, 1e-9 * rc / 2.0);
  // The phase of a first-order low-pass never needs unwrapping.
  for (std::size_t k = 0; k < r.phaseDeg.size(); ++k) {
    EXPECT_EQ(bode.phaseUnwrappedDeg[k], r.phaseDeg[k]);
  }
}

// The doubly terminated fifth-order Butterworth ladder (g = 0.618, 1.618, 2, 1.618, 0.618),
// source resistor R from node 1 to node 3, shunt C at 3, series L 3-4, shunt C at 4, series
// L 4-2, shunt C and load R at node 2: H = 0.5 B(s) with the Butterworth polynomial B.
void BuildButterworth5(ElementMatrices& m, double r, double omegaC) {
  const double g[] = {0.6180339887, 1.6180339887, 2.0, 1.6180339887, 0.6180339887};
  StampResistor(m, 1, 3, r);
  StampCapacitor(m, 3, 0, g[0] / (r * omegaC));
  StampInductor(m, 3, 4, g[1] * r / omegaC);
  StampCapacitor(m, 4, 0, g[2] / (r * omegaC));
  StampInductor(m, 4, 2, g[3] * r / omegaC);
  StampCapacitor(m, 2, 0, g[4] / (r * omegaC));
  StampResistor(m, 2, 0, r);
}

// The phase of 1 / prod(s - p_k) over the five left-half-plane poles of the normalised
// Butterworth low-pass, each factor's angle taken continuously: the closed form.
double Butterworth5PhaseDeg(double w) {
  double phase = 0.0;
  for (int k = 0; k < 5; ++k) {
    const double angle = M_PI * (2.0 * k + 6.0) / 10.0;  // poles at 108 ... 252 degrees
    const std::complex<double> pole(std::cos(angle), std::sin(angle));
    const std::complex<double> factor = std::complex<double>(0.0, w) - pole;
    phase -= std::atan2(factor.imag(), factor.real());
  }
  return phase * 180.0 / M_PI;
}

TEST(BodeValues, FifthOrderButterworthPhaseUnwrapsToMinus450) {
  const double fc = 1000.0;
  const double omegaC = fc * kTwoPiEngine;
  const NetworkDescription d = LogSweep(4, fc * 1e-2, fc * 1e3, 400, fc);
  ElementMatrices m;
  BuildButterworth5(m, 1000.0, omegaC);
  SweepResults r;
  RunSweep(d, m, r);
  const BodeValues bode = ComputeBodeValues(d, m, r);
  const std::size_t sweep = r.frequencies.size() - 1;

  bool rawJumps = false;
  for (std::size_t k = 1; k < sweep; ++k) {
    if (std::fabs(r.phaseDeg[k] - r.phaseDeg[k - 1]) > 180.0) rawJumps = true;
    // Smooth: falling at every step, never by a jump.
    EXPECT_LT(bode.phaseUnwrappedDeg[k], bode.phaseUnwrappedDeg[k - 1]) << "k = " << k;
    EXPECT_LT(bode.phaseUnwrappedDeg[k - 1] - bode.phaseUnwrappedDeg[k], 10.0) << "k = " << k;
  }
  EXPECT_TRUE(rawJumps) << "the wrapped phase should jump somewhere";
  for (std::size_t k = 0; k < sweep; ++k) {
    ASSERT_NEAR(bode.phaseUnwrappedDeg[k], Butterworth5PhaseDeg(r.frequencies[k] / fc), 1e-3)
        << "k = " << k;
  }
  EXPECT_NEAR(bode.phaseUnwrappedDeg[sweep - 1], -450.0, 0.5);
  // At the corner a fifth-order Butterworth has turned by 5 x 45 degrees.
  EXPECT_NEAR(bode.phaseUnwrappedDeg[sweep], -225.0, 1e-3);
}

TEST(UnwrapPhase, AddsTurnsBetweenNeighboursAndAnchorsAtPointZero) {
  struct Case {
    const char* label;
    std::vector<double> frequencies;  // the source frequency last
    std::vector<double> phase;
    FrequencyAxis axis;
    std::vector<double> expected;
  };
  const Case cases[] = {
      {"no jump",
       {1, 2, 3, 2},
       {10, -100, -170, -100},
       FrequencyAxis::Linear,
       {10, -100, -170, -100}},
      {"one jump down",
       {1, 2, 3, 4, 3.5},
       {-90, -170, 170, 90, 120},
       FrequencyAxis::Linear,
       {-90, -170, -190, -270, -240}},
      {"one jump up",
       {1, 2, 3, 2.9},
       {90, 170, -170, -175},
       FrequencyAxis::Linear,
       {90, 170, 190, 185}},
      {"two turns",
       {1, 2, 3, 4, 5, 5},
       {0, -150, 60, -90, 120, 100},
       FrequencyAxis::Linear,
       {0, -150, -300, -450, -600, -620}},
      // Source frequency 3.3 between 1 (before the jump) and 10 (after it): 2.3 Hz from
      // point 0 against 6.7 Hz from point 1, but 0.519 decades from point 0 against 0.481
      // from point 1. So its 5 degrees stay within 180 of point 0's -170 on a linear axis,
      // and turn once down to within 180 of point 1's -190 on a log one.
      {"source on a linear axis",
       {1, 10, 3.3},
       {-170, 170, 5},
       FrequencyAxis::Linear,
       {-170, -190, 5}},
      {"source on a log axis",
       {1, 10, 3.3},
       {-170, 170, 5},
       FrequencyAxis::Logarithmic,
       {-170, -190, -355}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(UnwrapPhase(c.frequencies, c.phase, c.axis), c.expected);
  }
}

// Where the wrapped phase jumps between the source frequency and its nearest sweep point, the
// nearest point's multiple of 360 degrees would put the source frequency a turn away from it.
TEST(UnwrapPhase, SpecialFrequencyWithin180DegreesOfItsNearestPoint) {
  struct Case {
    const char* label;
    std::vector<double> frequencies;  // the source frequency last
    std::vector<double> phase;
    FrequencyAxis axis;
    std::vector<double> expected;
  };
  const Case cases[] = {
      // Point 2 has turned once; the source frequency 2.9 lies before the jump, so its
      // wrapped 178 is already 12 degrees from point 2's 190 and takes no turn (538 would be
      // 348 away).
      {"before the jump of its nearest point",
       {1, 2, 3, 2.9},
       {160, 175, -170, 178},
       FrequencyAxis::Linear,
       {160, 175, 190, 178}},
      // The mirror image: the nearest point 1 has not turned, the source frequency lies past
      // the jump and takes one turn down.
      {"past the jump from its nearest point",
       {1, 2, 3, 2.1},
       {-160, -175, 170, 178},
       FrequencyAxis::Linear,
       {-160, -175, -190, -182}},
      // Exactly 180 degrees away is within 180: the nearest point's multiple stays.
      {"180 degrees away", {1, 2, 2}, {0, 90, -90}, FrequencyAxis::Linear, {0, 90, -90}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(UnwrapPhase(c.frequencies, c.phase, c.axis), c.expected);
  }
}

// examples/active-bandpass.txt turns through -180 degrees between its points at 984.8 Hz and
// 1015.4 Hz; its source frequency of 1 kHz lies between them, nearest to the one past the jump
// (by 0.00664 against 0.00665 decades), and its wrapped phase of -179.8 degrees is one of the
// points before the jump. It read -539.8 between -171.1 and -188.5.
TEST(BodeValues, SourceRowOfActiveBandPassStaysBesideItsNearestPoint) {
  NetworkDescription d;
  ElementMatrices m;
  ReadNetworkFile(std::string(VIZERAD_SOURCE_DIR) + "/examples/active-bandpass.txt", d, m);
  ASSERT_EQ(d.frequencyAxis, FrequencyAxis::Logarithmic);
  SweepResults r;
  RunSweep(d, m, r);
  const BodeValues bode = ComputeBodeValues(d, m, r);
  const std::size_t sourceRow = r.frequencies.size() - 1;
  ASSERT_EQ(r.frequencies[sourceRow], 1000.0);
  ASSERT_NEAR(r.phaseDeg[sourceRow], -179.80, 0.01);
  std::size_t nearest = 0;
  for (std::size_t k = 0; k < sourceRow; ++k) {
    if (std::fabs(std::log10(r.frequencies[k] / 1000.0)) <
        std::fabs(std::log10(r.frequencies[nearest] / 1000.0))) {
      nearest = k;
    }
  }
  ASSERT_NEAR(r.frequencies[nearest], 1015.4, 0.1);
  EXPECT_NEAR(bode.phaseUnwrappedDeg[nearest], -188.50, 0.01);
  EXPECT_LE(std::fabs(bode.phaseUnwrappedDeg[sourceRow] - bode.phaseUnwrappedDeg[nearest]), 180.0);
  // Between its neighbours, in the wrapped value it has.
  EXPECT_EQ(bode.phaseUnwrappedDeg[sourceRow], r.phaseDeg[sourceRow]);
  EXPECT_LT(bode.phaseUnwrappedDeg[sourceRow], bode.phaseUnwrappedDeg[nearest - 1]);
  EXPECT_GT(bode.phaseUnwrappedDeg[sourceRow], bode.phaseUnwrappedDeg[nearest]);
}

TEST(MagnitudeDb, DecibelsOfRatiosAndZero) {
  const std::vector<double> db = MagnitudeDb(std::vector<double>{1.0, 10.0, 0.1, 0.0, kInf});
  EXPECT_EQ(db[0], 0.0);
  EXPECT_EQ(db[1], 20.0);
  EXPECT_EQ(db[2], -20.0);
  EXPECT_EQ(db[3], -kInf);
  EXPECT_EQ(db[4], kInf);
}

}  // namespace
