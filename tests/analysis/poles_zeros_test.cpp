// The poles and zeros of H against closed forms (RC, RLC band-pass, Butterworth ladders, the
// twin-T notch, two identical decoupled stages), and the factored form against the sweep's H
// on every example.

#include "analysis/poles_zeros.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <filesystem>
#include <numbers>
#include <string>
#include <vector>

#include "analysis/sweep.h"
#include "circuit_builder.h"
#include "errors/errors.h"
#include "netlist/reader.h"
#include "netlist/stamps.h"

namespace {

using testcircuit::Sweep;

struct Circuit {
  NetworkDescription network;
  ElementMatrices matrices;
  SweepResults results;
};

PolesAndZeros Solve(Circuit& c) {
  RunSweep(c.network, c.matrices, c.results);
  return FindPolesAndZeros(c.network, c.matrices, c.results);
}

std::complex<double> Of(const PoleZeroRoot& r) {
  return {r.s.re, r.s.im};
}

// |factored - H| / |H| at every sweep point (the source frequency included), the largest.
double LargestDeviation(const PolesAndZeros& roots, const SweepResults& results) {
  double worst = 0.0;
  for (std::size_t k = 0; k < results.frequencies.size(); ++k) {
    const std::complex<double> h =
        std::polar(results.magnitude[k], results.phaseDeg[k] * (PI / 180.0));
    if (!std::isfinite(std::abs(h)) || std::abs(h) == 0.0) continue;
    const Complex f = FactoredTransfer(roots, results.frequencies[k]);
    worst = std::max(worst, std::abs(std::complex<double>(f.re, f.im) - h) / std::abs(h));
  }
  return worst;
}

TEST(PolesZeros, RcLowPassHasOnePoleAtMinusOneOverRc) {
  Circuit c;
  c.network = Sweep(2, 1.0, 10000.0, 100, 100.0);
  StampResistor(c.matrices, 1, 2, 1000.0);
  StampCapacitor(c.matrices, 2, 0, 1e-6);
  const PolesAndZeros roots = Solve(c);
  ASSERT_EQ(roots.poles.size(), 1u);
  EXPECT_NEAR(roots.poles[0].s.re, -1000.0, 1e-9 * 1000.0);
  EXPECT_EQ(roots.poles[0].s.im, 0.0);
  EXPECT_EQ(roots.poles[0].multiplicity, 1);
  EXPECT_TRUE(roots.zeros.empty());
  EXPECT_EQ(roots.zerosAtInfinity, 1);
  // H = (1/RC) / (s + 1/RC).
  EXPECT_NEAR(roots.gain, 1000.0, 1e-9 * 1000.0);
  EXPECT_NEAR(RootFrequency(roots.poles[0]), 1000.0 / 6.2831853, 1e-9);
  EXPECT_FALSE(RootQuality(roots.poles[0]).has_value());
}

TEST(PolesZeros, SeriesRlcBandPassHasThePairOfItsOmega0AndQAndAZeroAtZero) {
  // L and C in series from the input to node 2, R to ground there:
  // H = (R/L) s / (s^2 + (R/L) s + 1/(LC)), w0 = 1/sqrt(LC), Q = sqrt(L/C) / R.
  const double r = 20.0, l = 10e-3, cap = 1e-6;
  Circuit c;
  c.network = Sweep(3, 10.0, 100000.0, 200, 1000.0);
  StampInductor(c.matrices, 1, 3, l);
  StampCapacitor(c.matrices, 3, 2, cap);
  StampResistor(c.matrices, 2, 0, r);
  const PolesAndZeros roots = Solve(c);
  const double w0 = 1.0 / std::sqrt(l * cap), q = std::sqrt(l / cap) / r;
  ASSERT_EQ(roots.poles.size(), 2u);
  for (const PoleZeroRoot& pole : roots.poles) {
    EXPECT_NEAR(std::abs(Of(pole)), w0, 1e-9 * w0);
    ASSERT_TRUE(RootQuality(pole).has_value());
    EXPECT_NEAR(*RootQuality(pole), q, 1e-9 * q);
  }
  // Ordered by |s|, then by the imaginary part: the lower root first.
  EXPECT_LT(roots.poles[0].s.im, 0.0);
  EXPECT_EQ(roots.poles[0].s.re, roots.poles[1].s.re);
  EXPECT_EQ(roots.poles[0].s.im, -roots.poles[1].s.im);
  ASSERT_EQ(roots.zeros.size(), 1u);
  EXPECT_EQ(roots.zeros[0].s.re, 0.0);
  EXPECT_EQ(roots.zeros[0].s.im, 0.0);
  EXPECT_EQ(roots.zeros[0].multiplicity, 1);
  EXPECT_EQ(roots.zerosAtInfinity, 1);
  EXPECT_NEAR(roots.gain, r / l, 1e-9 * r / l);
}

// A doubly terminated Butterworth ladder of order n, 1 kohm at both ends and cut-off wc:
// shunt capacitors g_k / (R wc) and series inductors g_k R / wc, g_k = 2 sin((2k-1) pi / 2n).
// Node 1 the input, the source resistor to node 3, the last capacitor and the load at node 2.
Circuit ButterworthLadder(int n, double wc) {
  const double r = 1000.0;
  Circuit c;
  const int shunts = (n + 1) / 2;
  std::vector<int> nodes;
  for (int i = 0; i < shunts - 1; ++i) nodes.push_back(3 + i);
  nodes.push_back(2);
  c.network = Sweep(std::max(2, *std::max_element(nodes.begin(), nodes.end())), 10.0, 100000.0, 300,
                    1000.0);
  StampResistor(c.matrices, 1, 3, r);
  for (int k = 1; k <= n; ++k) {
    const double g = 2.0 * std::sin((2 * k - 1) * std::numbers::pi / (2 * n));
    const int at = nodes[static_cast<std::size_t>((k - 1) / 2)];
    if (k % 2 == 1) {
      StampCapacitor(c.matrices, at, 0, g / (r * wc));
    } else {
      StampInductor(c.matrices, at, nodes[static_cast<std::size_t>(k / 2)], g * r / wc);
    }
  }
  StampResistor(c.matrices, 2, 0, r);
  return c;
}

TEST(PolesZeros, ButterworthLaddersHaveEveryPoleOnTheCircleAtTheButterworthAngles) {
  const double wc = 2.0 * std::numbers::pi * 1000.0;
  for (const int n : {5, 7, 13}) {
    SCOPED_TRACE("order " + std::to_string(n));
    Circuit c = ButterworthLadder(n, wc);
    const PolesAndZeros roots = Solve(c);
    ASSERT_EQ(roots.poles.size(), static_cast<std::size_t>(n));
    EXPECT_TRUE(roots.zeros.empty());
    EXPECT_EQ(roots.zerosAtInfinity, n);
    // The angles pi/2 + (2k - 1) pi / 2n, k = 1 .. n, from the positive real axis; the list
    // (equal |s|) runs by ascending imaginary part.
    std::vector<double> imaginary;
    for (int k = 1; k <= n; ++k) {
      imaginary.push_back(
          wc * std::sin(std::numbers::pi / 2 + (2 * k - 1) * std::numbers::pi / (2 * n)));
    }
    std::sort(imaginary.begin(), imaginary.end());
    for (int k = 0; k < n; ++k) {
      const PoleZeroRoot& pole = roots.poles[static_cast<std::size_t>(k)];
      EXPECT_EQ(pole.multiplicity, 1);
      EXPECT_NEAR(std::abs(Of(pole)), wc, 1e-9 * wc) << "pole " << k;
      EXPECT_NEAR(pole.s.im, imaginary[static_cast<std::size_t>(k)], 1e-9 * wc) << "pole " << k;
      EXPECT_LT(pole.s.re, 0.0);
    }
    // H(0) = 1/2: K = wc^n / 2.
    EXPECT_NEAR(roots.gain, std::pow(wc, n) / 2.0, 1e-9 * std::pow(wc, n));
    EXPECT_LT(LargestDeviation(roots, c.results), 1e-6);
  }
}

TEST(PolesZeros, TwinTNotchHasItsZerosOnTheImaginaryAxis) {
  // R, R in series with 2C to ground between them; C, C in series with R/2 to ground: the
  // notch at w0 = 1/(RC), H = (s^2 + w0^2) / (s^2 + 4 w0 s + w0^2). Its third mode, at -w0,
  // is in both the numerator and the denominator and cancels.
  const double r = 10000.0, cap = 10e-9, w0 = 1.0 / (r * cap);
  Circuit c;
  c.network = Sweep(4, 10.0, 100000.0, 200, 1000.0);
  StampResistor(c.matrices, 1, 3, r);
  StampResistor(c.matrices, 3, 2, r);
  StampCapacitor(c.matrices, 3, 0, 2.0 * cap);
  StampCapacitor(c.matrices, 1, 4, cap);
  StampCapacitor(c.matrices, 4, 2, cap);
  StampResistor(c.matrices, 4, 0, r / 2.0);
  const PolesAndZeros roots = Solve(c);
  ASSERT_EQ(roots.zeros.size(), 2u);
  for (const PoleZeroRoot& zero : roots.zeros) {
    EXPECT_NEAR(zero.s.re, 0.0, 1e-9 * w0);
    EXPECT_NEAR(std::fabs(zero.s.im), w0, 1e-9 * w0);
    EXPECT_FALSE(RootQuality(zero).has_value());
  }
  // The poles: the real pair -(2 -+ sqrt 3) w0.
  ASSERT_EQ(roots.poles.size(), 2u);
  EXPECT_NEAR(roots.poles[0].s.re, -(2.0 - std::sqrt(3.0)) * w0, 1e-9 * w0);
  EXPECT_NEAR(roots.poles[1].s.re, -(2.0 + std::sqrt(3.0)) * w0, 1e-9 * w0);
  EXPECT_EQ(roots.zerosAtInfinity, 0);
  EXPECT_NEAR(roots.gain, 1.0, 1e-9);
}

TEST(PolesZeros, TwoIdenticalDecoupledStagesGiveOneDoublePole) {
  // R C at node 3; an op-amp as a transconductor from node 3 into node 2, which has the same
  // R and C and a resistor of the op-amp's input resistance, so both nodes have the same
  // conductance and capacitance to the last bit: H = gm R' / (1 + s R' C)^2.
  const double r = 1000.0, cap = 1e-6, rIn = 1e6;
  Circuit c;
  c.network = Sweep(3, 1.0, 10000.0, 200, 100.0);
  StampResistor(c.matrices, 1, 3, r);
  StampCapacitor(c.matrices, 3, 0, cap);
  StampOpAmp(c.matrices, 3, 0, 2, rIn, 1.0, 1e-3);
  StampResistor(c.matrices, 2, 0, r);
  StampResistor(c.matrices, 2, 0, rIn);
  StampCapacitor(c.matrices, 2, 0, cap);
  const PolesAndZeros roots = Solve(c);
  ASSERT_EQ(roots.poles.size(), 1u);
  EXPECT_EQ(roots.poles[0].multiplicity, 2);
  const double pole = -(1.0 / r + 1.0 / rIn) / cap;
  EXPECT_NEAR(roots.poles[0].s.re, pole, 1e-9 * std::fabs(pole));
  EXPECT_EQ(roots.poles[0].s.im, 0.0);
  EXPECT_TRUE(roots.zeros.empty());
  EXPECT_EQ(roots.zerosAtInfinity, 2);
}

TEST(PolesZeros, ResistiveNetworkHasNoRootsAndItsConstantGain) {
  Circuit c;
  c.network = Sweep(3, 10.0, 1000.0, 20, 100.0);
  StampResistor(c.matrices, 1, 3, 1000.0);
  StampResistor(c.matrices, 3, 2, 1000.0);
  StampResistor(c.matrices, 2, 0, 1000.0);
  const PolesAndZeros roots = Solve(c);
  EXPECT_TRUE(roots.poles.empty());
  EXPECT_TRUE(roots.zeros.empty());
  EXPECT_EQ(roots.zerosAtInfinity, 0);
  EXPECT_NEAR(roots.gain, 1.0 / 3.0, 1e-15);
}

TEST(PolesZeros, SourceImpedanceDoesNotEnterAndTheLoadDoes) {
  // RC low-pass with the source's impedance (50 ohm + 1 mH) and a load of 1 kohm + 1 uF:
  // H = (1/RC') / (s + (G + GL)/C'), C' = 2 uF.
  Circuit c;
  c.network = Sweep(2, 1.0, 10000.0, 100, 100.0);
  StampResistor(c.matrices, 1, 2, 1000.0);
  StampCapacitor(c.matrices, 2, 0, 1e-6);
  StampPortImpedance(c.matrices, Complex{1000.0, -1e-6}, 2);
  StampPortImpedance(c.matrices, Complex{50.0, 1e-3}, 1);
  const PolesAndZeros roots = Solve(c);
  ASSERT_EQ(roots.poles.size(), 1u);
  EXPECT_NEAR(roots.poles[0].s.re, -1000.0, 1e-9 * 1000.0);
  EXPECT_TRUE(roots.zeros.empty());
  EXPECT_NEAR(roots.gain, 500.0, 1e-9 * 500.0);
}

TEST(PolesZeros, InductorToGroundAtTheOutputGivesAZeroAtExactlyZero) {
  // R from the input, L and R2 in parallel to ground at node 2: H = (s R2 / (R + R2)) /
  // (s + R R2 / (L (R + R2))).
  Circuit c;
  c.network = Sweep(2, 10.0, 100000.0, 100, 1000.0);
  StampResistor(c.matrices, 1, 2, 1000.0);
  StampInductor(c.matrices, 2, 0, 0.1);
  StampResistor(c.matrices, 2, 0, 1000.0);
  const PolesAndZeros roots = Solve(c);
  ASSERT_EQ(roots.zeros.size(), 1u);
  EXPECT_EQ(roots.zeros[0].s.re, 0.0);
  EXPECT_EQ(roots.zeros[0].s.im, 0.0);
  ASSERT_EQ(roots.poles.size(), 1u);
  EXPECT_NEAR(roots.poles[0].s.re, -5000.0, 1e-9 * 5000.0);
  EXPECT_NEAR(roots.gain, 0.5, 1e-12);
}

TEST(PolesZeros, LoopOfInductorsLeavesNoPoleAtZero) {
  // L to ground at nodes 3 and 4 and L between them: a loop through ground whose circulating
  // current is a mode at s = 0 of the branch equations alone, in the numerator as in the
  // denominator. By the node equations (y = 1/(sL), g = 1/R, tau = L/R):
  //   H = (s / tau) / (s^2 + 6 s / tau + 6 / tau^2),
  // poles -(3 -+ sqrt 3) / tau, one zero at 0, none at s = 0 among the poles.
  const double r = 1000.0, l = 0.1, tau = l / r;
  Circuit c;
  c.network = Sweep(4, 10.0, 100000.0, 200, 1000.0);
  StampResistor(c.matrices, 1, 3, r);
  StampInductor(c.matrices, 3, 0, l);
  StampInductor(c.matrices, 3, 4, l);
  StampInductor(c.matrices, 4, 0, l);
  StampResistor(c.matrices, 4, 2, r);
  StampResistor(c.matrices, 2, 0, r);
  const PolesAndZeros roots = Solve(c);
  ASSERT_EQ(roots.poles.size(), 2u);
  EXPECT_NEAR(roots.poles[0].s.re, -(3.0 - std::sqrt(3.0)) / tau, 1e-9 / tau);
  EXPECT_NEAR(roots.poles[1].s.re, -(3.0 + std::sqrt(3.0)) / tau, 1e-9 / tau);
  ASSERT_EQ(roots.zeros.size(), 1u);
  EXPECT_EQ(roots.zeros[0].s.re, 0.0);
  EXPECT_EQ(roots.zeros[0].multiplicity, 1);
  EXPECT_EQ(roots.zerosAtInfinity, 1);
  EXPECT_NEAR(roots.gain, 1.0 / tau, 1e-9 / tau);
  EXPECT_LT(LargestDeviation(roots, c.results), 1e-6);
}

TEST(PolesZeros, OutputWithoutAPathFromTheInputGivesGainZeroAndNoRoots) {
  Circuit c;
  c.network = Sweep(3, 10.0, 1000.0, 20, 100.0);
  StampResistor(c.matrices, 1, 3, 1000.0);
  StampCapacitor(c.matrices, 3, 0, 1e-6);
  StampResistor(c.matrices, 2, 0, 1000.0);
  const PolesAndZeros roots = Solve(c);
  EXPECT_EQ(roots.gain, 0.0);
  EXPECT_TRUE(roots.poles.empty());
  EXPECT_TRUE(roots.zeros.empty());
}

// A QZ iteration that does not converge leaves the eigenvalues undefined: with no step
// allowed it cannot converge on either try, and the result is the file's error, not roots
// made of whatever the solver held. With the default steps the same ladder has its 7 poles.
TEST(PolesZeros, QzWithoutConvergenceIsAnErrorNotRoots) {
  Circuit c = ButterworthLadder(7, 2.0 * std::numbers::pi * 1000.0);
  (void)Solve(c);  // sweeps c
  try {
    FindPolesAndZeros(c.network, c.matrices, c.results, 0);
    FAIL() << "no error";
  } catch (const FatalErrorException& error) {
    EXPECT_EQ(error.code(), ErrorCode::MatrixNotInvertible);
    ASSERT_TRUE(error.hasDetail());
    EXPECT_NE(error.detail().text.find("did not converge"), std::string::npos);
  }
  EXPECT_EQ(FindPolesAndZeros(c.network, c.matrices, c.results).poles.size(), 7u);
}

TEST(PolesZeros, NodeCountOutsideTheEnginesRangeIsTheSweepsError) {
  Circuit c;
  c.network = Sweep(16, 10.0, 1000.0, 20, 100.0);
  try {
    FindPolesAndZeros(c.network, c.matrices, c.results);
    FAIL() << "no error";
  } catch (const FatalErrorException& error) {
    EXPECT_EQ(error.code(), ErrorCode::NodeCountNotDefined);
  }
}

TEST(PolesZeros, FactoredFormIsTheSweepsHOnEveryExample) {
  const std::filesystem::path folder = std::filesystem::path(VIZERAD_SOURCE_DIR) / "examples";
  int examples = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().extension() != ".txt") continue;
    SCOPED_TRACE(entry.path().filename().string());
    Circuit c;
    ReadNetworkFile(entry.path().string(), c.network, c.matrices);
    const PolesAndZeros roots = Solve(c);
    EXPECT_LT(LargestDeviation(roots, c.results), 1e-6);
    ++examples;
  }
  EXPECT_GT(examples, 0);
}

TEST(PolesZeros, ButterworthExamplesHaveTheirPolesOnTheCircle) {
  for (const int n : {7, 13}) {
    SCOPED_TRACE("order " + std::to_string(n));
    Circuit c;
    ReadNetworkFile(std::string(VIZERAD_SOURCE_DIR) + "/examples/butterworth-ladder-" +
                        std::to_string(n) + ".txt",
                    c.network, c.matrices);
    const PolesAndZeros roots = Solve(c);
    ASSERT_EQ(roots.poles.size(), static_cast<std::size_t>(n));
    // The files give the element values for a cut-off of 6.2831853 * 1000 rad/s to 17 digits.
    for (const PoleZeroRoot& pole : roots.poles) {
      EXPECT_NEAR(std::abs(Of(pole)), 6283.1853, 1e-9 * 6283.1853);
    }
  }
}

}  // namespace
