#include "analysis/measurements.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <functional>
#include <string>
#include <vector>

#include "analysis/group_delay.h"
#include "analysis/one_point.h"
#include "analysis/sweep.h"
#include "bit_compare.h"
#include "circuit_builder.h"

namespace {

using testcircuit::Sweep;
using Cplx = std::complex<double>;

// The engine's angular frequency, as the closed forms below must take it.
constexpr double kEngineTwoPi = 6.2831853;
constexpr double kEnginePi = 3.14159265;

Cplx S(double f) {
  return Cplx(0.0, kEngineTwoPi * f);
}

// A root of `g` between lo and hi by plain bisection, to the last bits: the tests' own
// refinement of a closed form, independent of the measured one.
double Bisect(const std::function<double(double)>& g, double lo, double hi) {
  double glo = g(lo);
  for (int i = 0; i < 200 && hi - lo > 1e-15 * hi; ++i) {
    const double mid = 0.5 * (lo + hi);
    const double gmid = g(mid);
    if ((gmid > 0) == (glo > 0)) {
      lo = mid;
      glo = gmid;
    } else {
      hi = mid;
    }
  }
  return 0.5 * (lo + hi);
}

void ExpectRelative(double expected, double actual, double tolerance, const std::string& what) {
  EXPECT_NEAR(actual / expected, 1.0, tolerance)
      << what << ": expected " << expected << ", measured " << actual;
}

BodeMeasurements Measure(const NetworkDescription& network, const ElementMatrices& matrices) {
  SweepResults results;
  RunSweep(network, matrices, results);
  return MeasureBode(network, matrices, results);
}

// RC low-pass, 1 kOhm and 1 uF: H = 1 / (1 + j x), x = omega R C.
struct RcLowPass {
  static constexpr double r = 1000.0;
  static constexpr double c = 1e-6;
  NetworkDescription network;
  ElementMatrices matrices;
  RcLowPass(double start, double end, int points, FrequencyAxis axis) {
    network = Sweep(2, start, end, points, start);
    network.frequencyAxis = axis;
    StampResistor(matrices, 1, 2, r);
    StampCapacitor(matrices, 2, 0, c);
  }
  static double X(double f) { return kEngineTwoPi * f * r * c; }
  static double Corner() { return 1.0 / (kEngineTwoPi * r * c); }
};

// The multiple-feedback band-pass of the examples: R1 = 7.96k (1-3), R3 = 1.99k (3-0),
// R2 = 159k (4-2), C = 10n (3-4 and 3-2), the op-amp OP1 (1M 75 200k) with in+ at ground.
// An ideal op-amp gives f0 = 1 / (2 pi C sqrt(R2 (R1 || R3))), Q = pi f0 C R2, the peak gain
// R2 / (2 R1) and the bandwidth 1 / (pi R2 C); OP1's gain of about 4e8 moves them by less
// than 1e-6.
struct MfbBandPass {
  static constexpr double r1 = 7960.0, r3 = 1990.0, r2 = 159e3, c = 10e-9;
  NetworkDescription network;
  ElementMatrices matrices;
  MfbBandPass(double start, double end, int points, FrequencyAxis axis) {
    network = Sweep(4, start, end, points, 1000.0, 0.1);
    network.frequencyAxis = axis;
    StampResistor(matrices, 1, 3, r1);
    StampResistor(matrices, 3, 0, r3);
    StampResistor(matrices, 4, 2, r2);
    StampCapacitor(matrices, 3, 4, c);
    StampCapacitor(matrices, 3, 2, c);
    StampOpAmp(matrices, 0, 4, 2, 1e6, 75.0, 2e5);
  }
  static double F0() {
    const double parallel = r1 * r3 / (r1 + r3);
    return 1.0 / (kEngineTwoPi * c * std::sqrt(r2 * parallel));
  }
  static double Q() { return kEnginePi * F0() * c * r2; }
  static double PeakGain() { return r2 / (2.0 * r1); }
};

// A third-order low-pass with gain: a series R-L into a shunt C (the resonance, Q = 3), whose
// voltage an op-amp without feedback turns into a current gm into R_o || C_o at the output.
// Its DC gain gm R_o rIn / (R1 + rIn) is 0.8, its peak above 2: |H| crosses 1 twice, and the
// phase falls to -270 degrees through -180 once.
//   H = gm / (1/R_o + s C_o) / (1 + (s L + R1) (s C + 1/rIn))
struct ThirdOrderLowPass {
  static constexpr double r1 = 33.0, l = 10e-3, c = 1e-6, rIn = 1e12;
  static constexpr double gm = 0.8e-3, ro = 1000.0, co = 33e-9;
  NetworkDescription network;
  ElementMatrices matrices;
  ThirdOrderLowPass(double start, double end, int points, FrequencyAxis axis) {
    network = Sweep(4, start, end, points, 1000.0);
    network.frequencyAxis = axis;
    StampResistor(matrices, 1, 3, r1);
    StampInductor(matrices, 3, 4, l);
    StampCapacitor(matrices, 4, 0, c);
    StampOpAmp(matrices, 4, 0, 2, rIn, 1.0, gm);
    StampResistor(matrices, 2, 0, ro);
    StampCapacitor(matrices, 2, 0, co);
  }
  static Cplx H(double f) {
    const Cplx s = S(f);
    return gm / (1.0 / ro + s * co) / (1.0 + (s * l + r1) * (s * c + 1.0 / rIn));
  }
};

// H and H'/H of one point are those of the sweep and of the group delay, bit for bit, and
// Re(H'/H) is d(ln |H|)/d(omega) of the closed form.
TEST(TransferAndDerivative, HasTheSweepsBitsTheGroupDelayAndTheSlopeOfLnMagnitude) {
  struct Case {
    const char* name;
    NetworkDescription network;
    ElementMatrices matrices;
  };
  std::vector<Case> cases;
  {
    RcLowPass rc(10.0, 1e4, 30, FrequencyAxis::Logarithmic);
    cases.push_back({"RC low-pass", rc.network, rc.matrices});
  }
  {
    Case c{"example amplifier", {}, {}};
    testcircuit::BuildExampleAmplifier(c.network, c.matrices);
    cases.push_back(c);
  }
  {
    Case c{"fifteen-node ladder", {}, {}};
    testcircuit::BuildFifteenNodeLadder(c.network, c.matrices);
    c.network.pointCount = 40;
    cases.push_back(c);
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SweepResults results;
    RunSweep(c.network, c.matrices, results);
    const std::vector<double> delay = GroupDelay(c.network, c.matrices, results.frequencies);
    for (std::size_t k = 0; k < results.frequencies.size(); ++k) {
      const TransferWithDerivative point =
          TransferAndDerivativeAt(c.network, c.matrices, results.frequencies[k]);
      EXPECT_TRUE(bits::Same(results.magnitude[k],
                             std::sqrt(point.h.im * point.h.im + point.h.re * point.h.re)))
          << "k = " << k;
      EXPECT_TRUE(bits::Same(delay[k], -point.relativeDerivative.im)) << "k = " << k;
    }
  }
  RcLowPass rc(10.0, 1e4, 30, FrequencyAxis::Logarithmic);
  for (const double f : {10.0, 159.15, 1234.5, 1e4}) {
    const double omega = kEngineTwoPi * f;
    const double rc2 = RcLowPass::r * RcLowPass::c;
    const double expected = -omega * rc2 * rc2 / (1.0 + omega * omega * rc2 * rc2);
    ExpectRelative(expected,
                   TransferAndDerivativeAt(rc.network, rc.matrices, f).relativeDerivative.re, 1e-14,
                   "d ln|H| / d omega at " + std::to_string(f));
  }
}

// From far below its corner, the RC low-pass peaks at the start of the range; the corner is
// where |H|^2 = 1 / (2 (1 + x1^2)), x = sqrt(1 + 2 x1^2), and the bandwidth is that corner.
// The slope of 20 log10 |H| is -20 x^2 / (1 + x^2) dB per decade, close to -20 at the end.
TEST(Measurements, RcLowPassSweptFromFarBelowItsCorner) {
  for (const FrequencyAxis axis : {FrequencyAxis::Logarithmic, FrequencyAxis::Linear}) {
    SCOPED_TRACE(axis == FrequencyAxis::Logarithmic ? "log axis" : "linear axis");
    const double start = 0.01;
    const double end = 1e5;
    RcLowPass rc(start, end, 400, axis);
    const BodeMeasurements m = Measure(rc.network, rc.matrices);
    const double x1 = RcLowPass::X(start);
    const double x2 = RcLowPass::X(end);
    ASSERT_TRUE(m.peak);
    EXPECT_TRUE(m.peak->atEdge);
    EXPECT_EQ(m.peak->frequencyHz, start);
    ExpectRelative(1.0 / std::sqrt(1.0 + x1 * x1), m.peak->magnitude, 1e-15, "peak |H|");
    EXPECT_FALSE(m.lower3dbHz);
    ASSERT_TRUE(m.upper3dbHz);
    ExpectRelative(RcLowPass::Corner() * std::sqrt(1.0 + 2.0 * x1 * x1), *m.upper3dbHz, 1e-11,
                   "upper corner");
    ASSERT_TRUE(m.bandwidthHz);
    EXPECT_EQ(*m.bandwidthHz, *m.upper3dbHz);
    EXPECT_FALSE(m.q);
    EXPECT_TRUE(m.unityGainHz.empty());
    EXPECT_TRUE(m.phase180Hz.empty());
    ASSERT_TRUE(m.slopeStartDbPerDecade && m.slopeEndDbPerDecade);
    EXPECT_NEAR(*m.slopeStartDbPerDecade, -20.0 * x1 * x1 / (1.0 + x1 * x1), 1e-15);
    ExpectRelative(-20.0 * x2 * x2 / (1.0 + x2 * x2), *m.slopeEndDbPerDecade, 1e-12, "end slope");
    EXPECT_NEAR(*m.slopeEndDbPerDecade, -20.0, 1e-4);
    EXPECT_EQ(m.rangeStartHz, start);
    EXPECT_EQ(m.rangeEndHz, end);
  }
}

// The band-pass of the examples: f0, Q, the peak gain and the bandwidth from its formula; a
// second-order band-pass has its corners' geometric mean at the peak, where the phase passes
// -180 degrees, and crosses 0 dB where x^2 -+ a x - 1 = 0, a = sqrt(K^2 - 1) / Q.
TEST(Measurements, MfbBandPassCentreAndQFromItsFormula) {
  MfbBandPass bandPass(10.0, 100e3, 300, FrequencyAxis::Logarithmic);
  const BodeMeasurements m = Measure(bandPass.network, bandPass.matrices);
  ASSERT_TRUE(m.peak);
  EXPECT_FALSE(m.peak->atEdge);
  ExpectRelative(MfbBandPass::F0(), m.peak->frequencyHz, 1e-6, "f0");
  ExpectRelative(MfbBandPass::PeakGain(), m.peak->magnitude, 1e-6, "peak gain");
  ExpectRelative(20.0 * std::log10(m.peak->magnitude), m.peak->magnitudeDb, 1e-15, "peak in dB");
  ASSERT_TRUE(m.lower3dbHz && m.upper3dbHz && m.bandwidthHz && m.q);
  ExpectRelative(m.peak->frequencyHz, std::sqrt(*m.lower3dbHz * *m.upper3dbHz), 1e-11,
                 "geometric mean of the corners");
  ExpectRelative(1.0 / (kEnginePi * MfbBandPass::r2 * MfbBandPass::c), *m.bandwidthHz, 1e-6,
                 "bandwidth");
  EXPECT_EQ(*m.bandwidthHz, *m.upper3dbHz - *m.lower3dbHz);
  ExpectRelative(MfbBandPass::Q(), *m.q, 1e-6, "Q");
  ASSERT_EQ(m.phase180Hz.size(), 1u);
  ExpectRelative(MfbBandPass::F0(), m.phase180Hz[0], 1e-6, "-180 degrees at f0");
  const double k = MfbBandPass::PeakGain();
  const double a = std::sqrt(k * k - 1.0) / MfbBandPass::Q();
  ASSERT_EQ(m.unityGainHz.size(), 2u);
  ExpectRelative(MfbBandPass::F0() * (std::sqrt(a * a + 4.0) - a) / 2.0, m.unityGainHz[0], 1e-6,
                 "lower 0 dB crossing");
  ExpectRelative(MfbBandPass::F0() * (std::sqrt(a * a + 4.0) + a) / 2.0, m.unityGainHz[1], 1e-6,
                 "upper 0 dB crossing");
  // |H|^2 ~ x^2 / ((1 - x^2)^2 + x^2 / Q^2), x = f / f0: the slope of 20 log10 |H| over
  // log10 f is 20 (1 - (x^2 / Q^2 - 2 x^2 (1 - x^2)) / ((1 - x^2)^2 + x^2 / Q^2)), close to
  // +20 dB per decade far below the centre and -20 far above.
  const auto slope = [](double f) {
    const double x2 = (f / MfbBandPass::F0()) * (f / MfbBandPass::F0());
    const double q2 = MfbBandPass::Q() * MfbBandPass::Q();
    return 20.0 * (1.0 - (x2 / q2 - 2.0 * x2 * (1.0 - x2)) / ((1.0 - x2) * (1.0 - x2) + x2 / q2));
  };
  ExpectRelative(slope(10.0), *m.slopeStartDbPerDecade, 1e-6, "start slope");
  ExpectRelative(slope(100e3), *m.slopeEndDbPerDecade, 1e-6, "end slope");
  EXPECT_LE(m.evaluations, 50);
}

// Two 0 dB crossings around the resonance and one -180 degree crossing above it, each where
// the closed form, bisected by the test, has it.
TEST(Measurements, ThirdOrderLowPassWithGainCrossesZeroDbTwiceAndMinus180Once) {
  for (const FrequencyAxis axis : {FrequencyAxis::Logarithmic, FrequencyAxis::Linear}) {
    SCOPED_TRACE(axis == FrequencyAxis::Logarithmic ? "log axis" : "linear axis");
    ThirdOrderLowPass lowPass(10.0, 20e3, 500, axis);
    const BodeMeasurements m = Measure(lowPass.network, lowPass.matrices);
    const auto gain = [](double f) { return std::abs(ThirdOrderLowPass::H(f)) - 1.0; };
    const auto imaginary = [](double f) { return ThirdOrderLowPass::H(f).imag(); };
    // Resonance at 1 / (2 pi sqrt(L C)) = 1591.5 Hz.
    ASSERT_EQ(m.unityGainHz.size(), 2u);
    ExpectRelative(Bisect(gain, 500.0, 1591.0), m.unityGainHz[0], 1e-11, "first 0 dB crossing");
    ExpectRelative(Bisect(gain, 1592.0, 5000.0), m.unityGainHz[1], 1e-11, "second 0 dB crossing");
    ASSERT_EQ(m.phase180Hz.size(), 1u);
    ExpectRelative(Bisect(imaginary, 1000.0, 5000.0), m.phase180Hz[0], 1e-11, "-180 degrees");
    EXPECT_LT(ThirdOrderLowPass::H(m.phase180Hz[0]).real(), 0.0);
    ASSERT_TRUE(m.peak);
    const double peak = Bisect(
        [](double f) {
          return std::abs(ThirdOrderLowPass::H(f * (1 + 1e-7))) -
                 std::abs(ThirdOrderLowPass::H(f * (1 - 1e-7)));
        },
        1000.0, 2000.0);
    ExpectRelative(peak, m.peak->frequencyHz, 1e-6, "peak");
    ExpectRelative(std::abs(ThirdOrderLowPass::H(m.peak->frequencyHz)), m.peak->magnitude, 1e-13,
                   "peak |H|");
    // Third order: -60 dB per decade far above.
    EXPECT_LT(*m.slopeEndDbPerDecade, -50.0);
    EXPECT_LE(m.evaluations, 50);
  }
}

// Every figure that the grid brackets is the same, to 1e-9, on grids of 40, 200 and 798 points.
TEST(Measurements, FiguresDoNotDependOnTheGrid) {
  struct Case {
    const char* name;
    std::function<BodeMeasurements(int)> measure;
  };
  const std::vector<Case> cases = {
      {"band-pass, log axis",
       [](int n) {
         MfbBandPass c(10.0, 100e3, n, FrequencyAxis::Logarithmic);
         return Measure(c.network, c.matrices);
       }},
      {"band-pass, linear axis",
       [](int n) {
         MfbBandPass c(100.0, 3000.0, n, FrequencyAxis::Linear);
         return Measure(c.network, c.matrices);
       }},
      {"third-order low-pass, log axis",
       [](int n) {
         ThirdOrderLowPass c(10.0, 20e3, n, FrequencyAxis::Logarithmic);
         return Measure(c.network, c.matrices);
       }},
  };
  const auto same = [](double a, double b, const std::string& what) {
    EXPECT_NEAR(b / a, 1.0, 1e-9) << what << ": " << a << " and " << b;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const BodeMeasurements reference = c.measure(798);
    ASSERT_TRUE(reference.peak);
    for (const int n : {40, 200}) {
      SCOPED_TRACE("N = " + std::to_string(n));
      const BodeMeasurements m = c.measure(n);
      ASSERT_TRUE(m.peak);
      same(reference.peak->frequencyHz, m.peak->frequencyHz, "peak frequency");
      same(reference.peak->magnitude, m.peak->magnitude, "peak magnitude");
      EXPECT_EQ(reference.peak->atEdge, m.peak->atEdge);
      for (const auto& [name, a, b] :
           {std::tuple{"lower corner", reference.lower3dbHz, m.lower3dbHz},
            std::tuple{"upper corner", reference.upper3dbHz, m.upper3dbHz},
            std::tuple{"bandwidth", reference.bandwidthHz, m.bandwidthHz},
            std::tuple{"Q", reference.q, m.q},
            std::tuple{"start slope", reference.slopeStartDbPerDecade, m.slopeStartDbPerDecade},
            std::tuple{"end slope", reference.slopeEndDbPerDecade, m.slopeEndDbPerDecade}}) {
        ASSERT_EQ(a.has_value(), b.has_value()) << name;
        if (a) same(*a, *b, name);
      }
      ASSERT_EQ(reference.unityGainHz.size(), m.unityGainHz.size());
      for (std::size_t i = 0; i < m.unityGainHz.size(); ++i) {
        same(reference.unityGainHz[i], m.unityGainHz[i], "0 dB crossing");
      }
      ASSERT_EQ(reference.phase180Hz.size(), m.phase180Hz.size());
      for (std::size_t i = 0; i < m.phase180Hz.size(); ++i) {
        same(reference.phase180Hz[i], m.phase180Hz[i], "-180 degree crossing");
      }
    }
  }
}

// What is absent: the corner on a side where |H| does not fall far enough, everything but the
// peak of a flat response, everything but the peak of a range of one frequency, the corners of
// a zoom inside the band.
TEST(Measurements, FiguresThatDoNotExistAreAbsent) {
  {
    SCOPED_TRACE("RL high-pass: no upper corner, no bandwidth, no Q; peak at the end");
    NetworkDescription network = Sweep(2, 1.0, 1e6, 200, 1000.0);
    network.frequencyAxis = FrequencyAxis::Logarithmic;
    ElementMatrices matrices;
    StampResistor(matrices, 1, 2, 1000.0);
    StampInductor(matrices, 2, 0, 0.1);
    const BodeMeasurements m = Measure(network, matrices);
    ASSERT_TRUE(m.peak);
    EXPECT_TRUE(m.peak->atEdge);
    EXPECT_EQ(m.peak->frequencyHz, 1e6);
    // |H| = x / sqrt(1 + x^2), x = omega L / R: the corner where it is the peak's / sqrt(2).
    const double xEnd = kEngineTwoPi * 1e6 * 0.1 / 1000.0;
    const double peak = xEnd / std::sqrt(1.0 + xEnd * xEnd);
    const double x = std::sqrt(peak * peak / 2.0 / (1.0 - peak * peak / 2.0));
    ASSERT_TRUE(m.lower3dbHz);
    ExpectRelative(x * 1000.0 / (kEngineTwoPi * 0.1), *m.lower3dbHz, 1e-11, "lower corner");
    EXPECT_FALSE(m.upper3dbHz);
    EXPECT_FALSE(m.bandwidthHz);
    EXPECT_FALSE(m.q);
    EXPECT_TRUE(m.unityGainHz.empty());
    EXPECT_TRUE(m.phase180Hz.empty());
  }
  {
    SCOPED_TRACE("resistive divider: flat");
    NetworkDescription network = Sweep(2, 10.0, 1e5, 100, 1000.0);
    ElementMatrices matrices;
    StampResistor(matrices, 1, 2, 1000.0);
    StampResistor(matrices, 2, 0, 1000.0);
    const BodeMeasurements m = Measure(network, matrices);
    ASSERT_TRUE(m.peak);
    EXPECT_TRUE(m.peak->atEdge);
    EXPECT_EQ(m.peak->frequencyHz, 10.0);
    EXPECT_EQ(m.peak->magnitude, 0.5);
    EXPECT_FALSE(m.lower3dbHz);
    EXPECT_FALSE(m.upper3dbHz);
    EXPECT_FALSE(m.bandwidthHz);
    EXPECT_FALSE(m.q);
    EXPECT_TRUE(m.unityGainHz.empty());
    EXPECT_TRUE(m.phase180Hz.empty());
    EXPECT_EQ(m.slopeStartDbPerDecade, 0.0);
    EXPECT_EQ(m.slopeEndDbPerDecade, 0.0);
  }
  {
    SCOPED_TRACE("a range of one frequency: the peak only");
    MfbBandPass bandPass(1000.0, 1000.0, 20, FrequencyAxis::Linear);
    const BodeMeasurements m = Measure(bandPass.network, bandPass.matrices);
    ASSERT_TRUE(m.peak);
    EXPECT_TRUE(m.peak->atEdge);
    EXPECT_EQ(m.peak->frequencyHz, 1000.0);
    EXPECT_EQ(m.peak->magnitude,
              AnalyseAtFrequency(bandPass.network, bandPass.matrices, 1000.0).magnitude);
    EXPECT_FALSE(m.lower3dbHz || m.upper3dbHz || m.bandwidthHz || m.q);
    EXPECT_FALSE(m.slopeStartDbPerDecade || m.slopeEndDbPerDecade);
    EXPECT_TRUE(m.unityGainHz.empty());
    EXPECT_TRUE(m.phase180Hz.empty());
    EXPECT_EQ(m.evaluations, 0);
  }
  {
    SCOPED_TRACE("band-pass zoomed inside its corners");
    MfbBandPass bandPass(950.0, 1050.0, 100, FrequencyAxis::Linear);
    const BodeMeasurements m = Measure(bandPass.network, bandPass.matrices);
    ASSERT_TRUE(m.peak);
    EXPECT_FALSE(m.peak->atEdge);
    ExpectRelative(MfbBandPass::F0(), m.peak->frequencyHz, 1e-6, "f0 in the zoom");
    EXPECT_FALSE(m.lower3dbHz || m.upper3dbHz || m.bandwidthHz || m.q);
    ASSERT_EQ(m.phase180Hz.size(), 1u);
    EXPECT_TRUE(m.unityGainHz.empty());
  }
  {
    SCOPED_TRACE("a resistor of 1e-160 ohm: |H| is not finite anywhere, nothing is measured");
    NetworkDescription network = Sweep(2, 10.0, 1e3, 10, 100.0);
    ElementMatrices matrices;
    StampResistor(matrices, 1, 2, 1e-160);
    StampCapacitor(matrices, 2, 0, 1e-6);
    const BodeMeasurements m = Measure(network, matrices);
    EXPECT_FALSE(m.peak);
    EXPECT_FALSE(m.lower3dbHz || m.upper3dbHz || m.bandwidthHz || m.q);
    EXPECT_FALSE(m.slopeStartDbPerDecade || m.slopeEndDbPerDecade);
    EXPECT_TRUE(m.unityGainHz.empty());
    EXPECT_TRUE(m.phase180Hz.empty());
    EXPECT_EQ(m.evaluations, 0);
  }
  {
    SCOPED_TRACE("output tied to ground: |H| = 0 everywhere");
    NetworkDescription network = Sweep(3, 10.0, 1e3, 10, 100.0);
    ElementMatrices matrices;
    StampResistor(matrices, 1, 3, 1000.0);
    StampResistor(matrices, 3, 0, 1000.0);
    StampResistor(matrices, 2, 0, 1000.0);
    const BodeMeasurements m = Measure(network, matrices);
    ASSERT_TRUE(m.peak);
    EXPECT_EQ(m.peak->magnitude, 0.0);
    EXPECT_EQ(m.peak->magnitudeDb, -INFINITY);
    EXPECT_FALSE(m.lower3dbHz || m.upper3dbHz || m.bandwidthHz || m.q);
    EXPECT_FALSE(m.slopeStartDbPerDecade || m.slopeEndDbPerDecade);
  }
}

// A peak that rises from the start into the range before the first interior point: the
// largest sweep value is the start's, but the peak lies after it and is no edge.
TEST(Measurements, PeakBetweenTheStartAndTheNextPointIsNoEdge) {
  // Band-pass swept from just below its centre, in coarse steps: the start is the largest point.
  MfbBandPass bandPass(999.0, 3000.0, 3, FrequencyAxis::Linear);
  SweepResults results;
  RunSweep(bandPass.network, bandPass.matrices, results);
  ASSERT_GT(results.magnitude[0], results.magnitude[1]);
  const BodeMeasurements m = MeasureBode(bandPass.network, bandPass.matrices, results);
  ASSERT_TRUE(m.peak);
  EXPECT_FALSE(m.peak->atEdge);
  ExpectRelative(MfbBandPass::F0(), m.peak->frequencyHz, 1e-6, "f0");
}

}  // namespace
