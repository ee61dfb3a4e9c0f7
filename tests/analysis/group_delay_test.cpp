#include "analysis/group_delay.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "analysis/bode_values.h"
#include "analysis/sweep.h"
#include "bit_compare.h"
#include "circuit_builder.h"
#include "errors/errors.h"
#include "netlist/stamps.h"

namespace {

// omega = f * 6.2831853, the engine's: every closed form below is written in it.
constexpr double kTwoPiEngine = 6.2831853;
constexpr double kRelative = 1e-9;

double Omega(double frequency) {
  return frequency * kTwoPiEngine;
}

// tau = T / (1 + (omega T)^2), the group delay of a first-order section 1/(1 + j omega T) or
// j omega T/(1 + j omega T) alike.
double FirstOrderDelay(double t, double omega) {
  const double x = omega * t;
  return t / (1.0 + x * x);
}

NetworkDescription LogSweep(int nodeCount, double start, double end, int pointCount,
                            double special) {
  NetworkDescription d = testcircuit::Sweep(nodeCount, start, end, pointCount, special);
  d.frequencyAxis = FrequencyAxis::Logarithmic;
  return d;
}

struct Case {
  std::string label;
  NetworkDescription network;
  ElementMatrices matrices;
  std::function<double(double)> expected;  // tau in seconds at omega
};

void ExpectDelayAtEveryPoint(const Case& c) {
  SCOPED_TRACE(c.label);
  const std::vector<double> f = SweepFrequencies(c.network);
  const std::vector<double> tau = GroupDelay(c.network, c.matrices, f);
  ASSERT_EQ(tau.size(), f.size());
  for (std::size_t k = 0; k < f.size(); ++k) {
    const double expected = c.expected(Omega(f[k]));
    ASSERT_NEAR(tau[k], expected, kRelative * expected) << "k = " << k << ", f = " << f[k];
  }
}

// RC low-pass: 1 kohm in series, 1 uF to ground, T = 1 ms. RL high-pass: 1 kohm in series,
// 100 mH to ground, T = L/R = 0.1 ms; its inductor makes the node matrix's derivative
// -Linv/omega^2. A 200-point logarithmic sweep over six decades around the corner, the
// corner itself as the source frequency: within 1e-9 of the closed form at every point. The
// three-point difference of phases was 0.48 % off inside and 7.2 % at the ends.
TEST(GroupDelay, FirstOrderSectionsAtEveryPointOfASixDecadeSweep) {
  std::vector<Case> cases;
  {
    Case c{"RC low-pass", {}, {}, nullptr};
    const double corner = 1.0 / (1e-3 * kTwoPiEngine);
    c.network = LogSweep(2, corner * 1e-3, corner * 1e3, 198, corner);
    StampResistor(c.matrices, 1, 2, 1000.0);
    StampCapacitor(c.matrices, 2, 0, 1e-6);
    c.expected = [](double omega) { return FirstOrderDelay(1e-3, omega); };
    cases.push_back(c);
  }
  {
    Case c{"RL high-pass", {}, {}, nullptr};
    const double corner = 1.0 / (1e-4 * kTwoPiEngine);
    c.network = LogSweep(2, corner * 1e-3, corner * 1e3, 198, corner);
    StampResistor(c.matrices, 1, 2, 1000.0);
    StampInductor(c.matrices, 2, 0, 0.1);
    c.expected = [](double omega) { return FirstOrderDelay(1e-4, omega); };
    cases.push_back(c);
  }
  for (const Case& c : cases) ExpectDelayAtEveryPoint(c);
}

// The doubly terminated fifth-order Butterworth ladder of 1 kohm and 1 kHz, its element values
// g_k = 2 sin((2k - 1) pi / 10), k = 1 ... 5, in full precision: two series inductors between
// internal nodes, so the derivative goes through the inverse of the internal block. H = 0.5 / B(s),
// s = j omega / omega_c, and for each pole p = sigma + j beta of B the factor 1/(s - p) delays
// by -sigma / ((w - beta)^2 + sigma^2) / omega_c, w = omega / omega_c.
TEST(GroupDelay, ButterworthLadderAtEveryPointOfItsSweep) {
  const double fc = 1000.0;
  const double r = 1000.0;
  const double omegaC = Omega(fc);
  Case c{"fifth-order Butterworth", LogSweep(4, fc * 1e-2, fc * 1e2, 198, fc), {}, nullptr};
  double g[5];
  for (int k = 0; k < 5; ++k) g[k] = 2.0 * std::sin((2.0 * k + 1.0) * M_PI / 10.0);
  StampResistor(c.matrices, 1, 3, r);
  StampCapacitor(c.matrices, 3, 0, g[0] / (r * omegaC));
  StampInductor(c.matrices, 3, 4, g[1] * r / omegaC);
  StampCapacitor(c.matrices, 4, 0, g[2] / (r * omegaC));
  StampInductor(c.matrices, 4, 2, g[3] * r / omegaC);
  StampCapacitor(c.matrices, 2, 0, g[4] / (r * omegaC));
  StampResistor(c.matrices, 2, 0, r);
  c.expected = [omegaC](double omega) {
    const double w = omega / omegaC;
    double delay = 0.0;
    for (int k = 0; k < 5; ++k) {
      const double angle = M_PI * (2.0 * k + 6.0) / 10.0;  // poles at 108 ... 252 degrees
      const double sigma = std::cos(angle);
      const double beta = std::sin(angle);
      delay += -sigma / ((w - beta) * (w - beta) + sigma * sigma);
    }
    return delay / omegaC;
  };
  ExpectDelayAtEveryPoint(c);
}

// Two RC lags of T = 10 us each, at a source frequency of 15 915.5 Hz (omega = 1e5 rad/s,
// omega T = 1.0000004): the phase passes -90 degrees there, where Re H changes sign and the
// truncated PI makes the stored phase step by 2e-7 degrees, which a difference of two phases
// across it took for part of the slope. Unbuffered, H = 1/(1 - x^2 + 3jx) with x = omega T;
// buffered by a unit-gain transconductance stage, H = 1/(1 + jx)^2.
TEST(GroupDelay, TwoRcLagsWhereThePhasePassesMinus90Degrees) {
  const double source = 15915.5;
  const double t = 1e-5;
  std::vector<Case> cases;
  {
    Case c{"RC-RC ladder", LogSweep(3, 1000.0, 1e6, 20, source), {}, nullptr};
    StampResistor(c.matrices, 1, 3, 1000.0);
    StampCapacitor(c.matrices, 3, 0, 1e-8);
    StampResistor(c.matrices, 3, 2, 1000.0);
    StampCapacitor(c.matrices, 2, 0, 1e-8);
    c.expected = [t](double omega) {
      const double x = omega * t;
      const double re = 1.0 - x * x;
      return t * 3.0 * (1.0 + x * x) / (re * re + 9.0 * x * x);
    };
    cases.push_back(c);
  }
  {
    // Node 4 follows node 3: 1e12 S from node 3 into 1e-12 ohm at node 4, which the 1 kohm
    // after it loads by a part in 1e15, and an input resistance so large that it adds nothing
    // to node 3's conductance.
    Case c{"buffered lags", LogSweep(4, 1000.0, 1e6, 20, source), {}, nullptr};
    StampResistor(c.matrices, 1, 3, 1000.0);
    StampCapacitor(c.matrices, 3, 0, 1e-8);
    StampOpAmp(c.matrices, 3, 0, 4, 1e300, 1.0, 1e12);
    StampResistor(c.matrices, 4, 0, 1e-12);
    StampResistor(c.matrices, 4, 2, 1000.0);
    StampCapacitor(c.matrices, 2, 0, 1e-8);
    c.expected = [t](double omega) { return 2.0 * FirstOrderDelay(t, omega); };
    cases.push_back(c);
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    SweepResults r;
    RunSweep(c.network, c.matrices, r);
    const std::size_t special = r.frequencies.size() - 1;
    // The phase is -90 degrees to within 1e-4 degrees at the source frequency.
    ASSERT_NEAR(r.phaseDeg[special], -90.0, 1e-4);
    const BodeValues bode = ComputeBodeValues(c.network, c.matrices, r);
    const double expected = c.expected(Omega(source));
    EXPECT_NEAR(bode.groupDelay[special], expected, kRelative * expected);
    ExpectDelayAtEveryPoint(c);
  }
}

// At a source frequency of 0.0001 Hz the phase of an RC high-pass of T = 10 ns (10 pF in
// series, 1 kohm to ground) is 90 degrees less 6.3e-12 radians: its change across a small step
// falls below the rounding of the phase itself, and a difference of phases gave nearly twice
// the value. With it an RL high-pass of T = 0.1 ms and an RC low-pass of T = 1 ms.
TEST(GroupDelay, SourceFrequencyOfATenThousandthHertz) {
  const double source = 0.0001;
  struct Section {
    const char* label;
    double t;
    std::function<void(ElementMatrices&)> build;
  };
  const Section sections[] = {
      {"RC high-pass", 1e-8,
       [](ElementMatrices& m) {
         StampCapacitor(m, 1, 2, 1e-11);
         StampResistor(m, 2, 0, 1000.0);
       }},
      {"RL high-pass", 1e-4,
       [](ElementMatrices& m) {
         StampResistor(m, 1, 2, 1000.0);
         StampInductor(m, 2, 0, 0.1);
       }},
      {"RC low-pass", 1e-3,
       [](ElementMatrices& m) {
         StampResistor(m, 1, 2, 1000.0);
         StampCapacitor(m, 2, 0, 1e-6);
       }},
  };
  for (const Section& section : sections) {
    SCOPED_TRACE(section.label);
    const NetworkDescription d = LogSweep(2, source, 1e3, 50, source);
    ElementMatrices m;
    section.build(m);
    SweepResults r;
    RunSweep(d, m, r);
    const BodeValues bode = ComputeBodeValues(d, m, r);
    const double expected = FirstOrderDelay(section.t, Omega(source));
    EXPECT_NEAR(bode.groupDelay.back(), expected, kRelative * expected);
  }
}

// Where y22 = 0 (two nodes, nothing at node 2) H has no phase, and the sweep stores NaN.
TEST(GroupDelay, NotANumberWhereTheOutputAdmittanceIsZero) {
  const NetworkDescription d = testcircuit::Sweep(2, 100.0, 200.0, 1, 150.0);
  ElementMatrices m;
  StampResistor(m, 1, 0, 1000.0);
  const std::vector<double> f = SweepFrequencies(d);
  const std::vector<double> tau = GroupDelay(d, m, f);
  ASSERT_EQ(tau.size(), 4u);
  for (double value : tau) EXPECT_TRUE(std::isnan(value));
}

TEST(GroupDelay, SingularInternalBlockThrowsAsTheSweepDoes) {
  const NetworkDescription d = testcircuit::Sweep(3, 100.0, 200.0, 1, 150.0);
  ElementMatrices m;
  StampResistor(m, 1, 2, 1000.0);  // node 3 has nothing connected
  const std::vector<double> f = SweepFrequencies(d);
  try {
    GroupDelay(d, m, f);
    FAIL() << "no error";
  } catch (const FatalErrorException& e) {
    EXPECT_EQ(e.code(), ErrorCode::MatrixNotInvertible);
  }
}

// Each point alone: the same bits one at a time as four side by side in the AVX2 lanes, on one
// thread as on several. The fifteen-node ladder takes the lanes throughout. In the second
// circuit node 3 has nothing on its diagonal, only the output of a transconductance stage
// driven from node 4, so the inversion exchanges rows at every point and the lanes fall back;
// a third stage drives node 2 from node 3, where the load is R and C. Node 4 is held at 0 V,
// so H = -(gm3 G14 / gm1) / (Gt + j omega C) with Gt = G42 + G2 + gm3 G42 / gm1, a
// first-order section of T = C / Gt.
TEST(GroupDelay, SameBitsOnEveryPath) {
  std::vector<Case> cases;
  {
    Case c{"fifteen-node ladder", {}, {}, nullptr};
    testcircuit::BuildFifteenNodeLadder(c.network, c.matrices);
    cases.push_back(c);
  }
  {
    Case c{"row exchange at every point", LogSweep(4, 10, 1e5, 13, 1000), {}, nullptr};
    const double ideal = std::numeric_limits<double>::infinity();
    StampOpAmp(c.matrices, 3, 0, 4, ideal, 1.0, 2e-3);
    StampOpAmp(c.matrices, 4, 0, 3, ideal, 1.0, 5e-3);
    StampResistor(c.matrices, 1, 4, 1000.0);
    StampResistor(c.matrices, 4, 2, 470.0);
    StampResistor(c.matrices, 2, 0, 1000.0);
    StampOpAmp(c.matrices, 3, 0, 2, ideal, 1.0, 1e-3);
    StampCapacitor(c.matrices, 2, 0, 1e-7);
    const double g42 = 1.0 / 470.0;
    const double t = 1e-7 / (g42 + 1e-3 + 1e-3 * g42 / 2e-3);
    c.expected = [t](double omega) { return FirstOrderDelay(t, omega); };
    ExpectDelayAtEveryPoint(c);
    cases.push_back(c);
  }
  const SweepExecution executions[] = {
      {SweepLanes::Avx2, 1},
      {SweepLanes::Scalar, 3},
      {SweepLanes::Avx2, 3},
      {SweepLanes::Avx2, 7},
      {},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const std::vector<double> f = SweepFrequencies(c.network);
    const std::vector<double> alone =
        GroupDelay(c.network, c.matrices, f, SweepExecution{SweepLanes::Scalar, 1});
    for (double tau : alone) ASSERT_TRUE(std::isfinite(tau));
    for (const SweepExecution& execution : executions) {
      SCOPED_TRACE("lanes " + std::to_string(static_cast<int>(execution.lanes)) + ", threads " +
                   std::to_string(execution.threads));
      EXPECT_TRUE(bits::SameAll(alone, GroupDelay(c.network, c.matrices, f, execution)));
    }
  }
}

}  // namespace
