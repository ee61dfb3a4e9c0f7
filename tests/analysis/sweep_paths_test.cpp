// The sweep's ways of spreading its points (one at a time, four per AVX2 register, over
// threads) against each other and against the literal reference engine: every bit of every
// result the same, and a failing run failing at the same point with the same error.

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstdio>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "analysis/sweep.h"
#include "analysis/sweep_internal.h"
#include "analysis/sweep_lanes.h"
#include "bit_compare.h"
#include "circuit_builder.h"
#include "errors/errors.h"
#include "netlist/stamps.h"
#include "reference_engine.h"

namespace {

using namespace testcircuit;

const char* const kNotInvertible =
    "Matrix-Multiplication: Unable to create inverse. Possible cause: too many independend nodes";

const double kOmega1000 = FrequencyOf1000RadPerSecond();

struct Circuit {
  std::string label;
  NetworkDescription network;
  ElementMatrices matrices;
};

struct Path {
  const char* label;
  SweepExecution execution;
};

// Every path but the one point at a time on the calling thread, which the others are held to.
const SweepExecution kOneByOne{SweepLanes::Scalar, 1};
const Path kPaths[] = {
    {"AVX2 lanes, one thread", {SweepLanes::Avx2, 1}},
    {"one by one, two threads", {SweepLanes::Scalar, 2}},
    {"one by one, three threads", {SweepLanes::Scalar, 3}},
    {"AVX2 lanes, two threads", {SweepLanes::Avx2, 2}},
    {"AVX2 lanes, three threads", {SweepLanes::Avx2, 3}},
    {"AVX2 lanes, seven threads", {SweepLanes::Avx2, 7}},
    {"AVX2 lanes, sixteen threads", {SweepLanes::Avx2, 16}},
    {"automatic", {}},
};

void NoteMissingAvx2() {
  if (!SweepLanesAvailable(SweepLanes::Avx2)) {
    std::printf("This processor has no AVX2: the lane paths run one point at a time here.\n");
  }
}

// What one path makes of a circuit: the results, or where and how it failed.
struct Outcome {
  SweepResults results;
  bool failed = false;
  std::size_t failedPoint = 0;
  ErrorCode code = ErrorCode::FileNotFound;
  std::string message;
};

Outcome RunPath(const Circuit& circuit, const SweepExecution& execution) {
  Outcome outcome;
  try {
    RunSweep(circuit.network, circuit.matrices, outcome.results, execution);
    return outcome;
  } catch (const FatalErrorException& error) {
    outcome.failed = true;
    outcome.code = error.code();
    outcome.message = error.what();
  }
  // The failing point, from the same path on the grid of the run.
  SweepResults grid;
  ComplexNodeMatrix nodeMatrix;
  TwoPortY twoPort;
  SweepContext context{circuit.network, circuit.matrices, nodeMatrix, twoPort, grid};
  BuildFrequencyGrid(context);
  grid.magnitude.assign(grid.frequencies.size(), 0.0);
  grid.phaseDeg.assign(grid.frequencies.size(), 0.0);
  const std::optional<PointFailure> failure =
      AnalysePoints(circuit.network, circuit.matrices, grid, execution);
  if (failure) {
    outcome.failedPoint = failure->point;
  } else {
    ADD_FAILURE() << "RunSweep failed, but its points did not";
  }
  return outcome;
}

void ExpectSameResults(const SweepResults& expected, const SweepResults& actual) {
  EXPECT_TRUE(bits::SameAll(expected.frequencies, actual.frequencies));
  EXPECT_TRUE(bits::SameAll(expected.magnitude, actual.magnitude));
  EXPECT_TRUE(bits::SameAll(expected.phaseDeg, actual.phaseDeg));
  EXPECT_TRUE(bits::Same(expected.outputAmplitude, actual.outputAmplitude));
  EXPECT_TRUE(bits::Same(expected.outputPhaseRad, actual.outputPhaseRad));
}

// Every path gives the one-by-one outcome, which in turn is the reference engine's.
void ExpectEveryPathAlike(const Circuit& circuit) {
  SCOPED_TRACE(circuit.label);
  const Outcome expected = RunPath(circuit, kOneByOne);
  bool referenceFailed = false;
  try {
    ExpectSameResults(reference::Sweep(circuit.network, circuit.matrices).results,
                      expected.results);
  } catch (const FatalErrorException& error) {
    referenceFailed = true;
    EXPECT_EQ(ErrorCode::MatrixNotInvertible, error.code());
  }
  EXPECT_EQ(referenceFailed, expected.failed);
  for (const Path& path : kPaths) {
    SCOPED_TRACE(path.label);
    const Outcome actual = RunPath(circuit, path.execution);
    ASSERT_EQ(expected.failed, actual.failed);
    if (expected.failed) {
      EXPECT_EQ(expected.failedPoint, actual.failedPoint);
      EXPECT_EQ(expected.code, actual.code);
      EXPECT_EQ(expected.message, actual.message);
    } else {
      ExpectSameResults(expected.results, actual.results);
    }
  }
}

// --- Circuits ----------------------------------------------------------------------------

// Node 3 holds 1 H and 1 uF to ground and nothing else on its diagonal: at exactly 1000 rad/s
// its admittance is exactly (0, 0). Node 3 reaches node 4 and back only through
// transconductances of op-amps with ideal inputs (the infinite input resistance stamps
// zeros), so row and column 3 stay non-zero there and the block is still invertible: column
// 3 then needs a row exchange. At any other frequency the diagonal is (0, X), X != 0.
void StampResonantNodeCoupledToNodeFour(ElementMatrices& m) {
  const double ideal = std::numeric_limits<double>::infinity();
  StampInductor(m, 3, 0, 1.0);
  StampCapacitor(m, 3, 0, 1e-6);
  StampOpAmp(m, 3, 0, 4, ideal, 1.0, 2e-3);
  StampOpAmp(m, 4, 0, 3, ideal, 1.0, 5e-3);
  StampResistor(m, 1, 4, 1000.0);
  StampResistor(m, 4, 0, 2200.0);
  StampResistor(m, 4, 2, 470.0);
  StampResistor(m, 2, 0, 1000.0);
}

// The same tank at node 3 with nothing else there: at exactly 1000 rad/s row and column 3
// are exactly zero, a singular block; at any other frequency node 3 is merely isolated.
void StampIsolatedResonantNode(ElementMatrices& m) {
  StampInductor(m, 3, 0, 1.0);
  StampCapacitor(m, 3, 0, 1e-6);
  StampResistor(m, 1, 2, 1000.0);
  StampCapacitor(m, 2, 0, 1e-7);
}

// A grid of N = count - 3 points whose point `resonant` lies at exactly 1000 rad/s: steps of
// 2^-10 Hz around it, so that the running sum is exact.
NetworkDescription SweepThroughResonanceAt(int nodeCount, int pointCount, int resonant,
                                           double sourceFrequency) {
  const double step = std::ldexp(1.0, -10);
  const double start = kOmega1000 - resonant * step;
  return Sweep(nodeCount, start, start + (pointCount + 1) * step, pointCount, sourceFrequency);
}

Circuit RandomCircuit(int n, std::mt19937_64& rng) {
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  std::uniform_int_distribution<int> node(0, std::min(15, n + 1));
  Circuit c;
  c.label = "random, " + std::to_string(n) + " nodes";
  // Point counts that leave every remainder after the groups of four.
  c.network = Sweep(n, 1 + 100 * unit(rng), 1e4 + 1e6 * unit(rng), 30 + n, 5000, 0.3);
  for (int k = 1; k <= n; ++k) StampResistor(c.matrices, k, 0, 100 + 1e5 * unit(rng));
  for (int k = 0; k < 3 * n; ++k) {
    int a = node(rng);
    int b = node(rng);
    if (a == b) b = (a + 1) % 16;
    switch (k % 5) {
      case 0: StampResistor(c.matrices, a, b, 10 + 1e4 * unit(rng)); break;
      case 1: StampCapacitor(c.matrices, a, b, 1e-9 + 1e-6 * unit(rng)); break;
      case 2: StampInductor(c.matrices, a, b, 1e-4 + 1e-1 * unit(rng)); break;
      case 3:
        if (a != 0 && (a + 2) % 16 != 0) {
          StampTransistor(c.matrices, a, b, (a + 2) % 16, 1000 + 5000 * unit(rng), 1e-4 * unit(rng),
                          50 + 300 * unit(rng), 1e-5 * unit(rng));
        }
        break;
      case 4:
        StampOpAmp(c.matrices, a, b, node(rng), 1e5 + 1e6 * unit(rng), 75.0, 2e5 * unit(rng));
        break;
    }
  }
  StampPortImpedance(c.matrices, Complex{10000 * unit(rng), -1e-6 * unit(rng)}, 2);
  StampPortImpedance(c.matrices, Complex{50.0, 1e-3 * unit(rng)}, 1);
  return c;
}

TEST(SweepPaths, EveryPathGivesTheSameBits) {
  NoteMissingAvx2();
  std::vector<Circuit> circuits;
  auto add = [&](std::string label, NetworkDescription network, auto stamp) {
    Circuit c;
    c.label = std::move(label);
    c.network = network;
    stamp(c.matrices);
    circuits.push_back(std::move(c));
  };
  add("resistive divider, 2 nodes, N = 0", Sweep(2, 10, 1e5, 0, 1000), [](ElementMatrices& m) {
    StampResistor(m, 1, 2, 1000);
    StampResistor(m, 2, 0, 1000);
  });
  add("RC low-pass, 2 nodes, N = 1", Sweep(2, 1, 2000, 1, 159), [](ElementMatrices& m) {
    StampResistor(m, 1, 2, 1000);
    StampCapacitor(m, 2, 0, 1e-6);
  });
  add("RL high-pass, 2 nodes, N = 2", Sweep(2, 1, 2000, 2, 159), [](ElementMatrices& m) {
    StampResistor(m, 1, 2, 1000);
    StampInductor(m, 2, 0, 1.0);
  });
  add("transconductance into a capacitor: purely imaginary H",
      Sweep(2, kOmega1000, kOmega1000, 5, kOmega1000), [](ElementMatrices& m) {
        StampOpAmp(m, 1, 0, 2, 1e6, 1.0, 0.002);
        StampCapacitor(m, 2, 0, 1e-6);
      });
  add("common-emitter stage: negative real H", Sweep(2, 10, 1e5, 8, 1000), [](ElementMatrices& m) {
    StampTransistor(m, 1, 2, 0, 2700, 1.5e-4, 220, 18e-6);
    StampResistor(m, 2, 0, 4700);
  });
  add("common-emitter stage with emitter network, 3 nodes", Sweep(3, 10, 1e5, 40, 1000),
      [](ElementMatrices& m) {
        StampTransistor(m, 1, 2, 3, 2700, 1.5e-4, 220, 18e-6);
        StampResistor(m, 2, 0, 4700);
        StampResistor(m, 3, 0, 470);
        StampCapacitor(m, 3, 0, 10e-6);
      });
  add("nothing at node 2: y22 = 0 and NaN everywhere", Sweep(2, 10, 1000, 5, 100),
      [](ElementMatrices& m) { StampResistor(m, 1, 0, 50); });
  add("overflowing capacitance: infinities and NaN in the block", Sweep(4, 10, 1e5, 9, 1000),
      [](ElementMatrices& m) {
        StampResistor(m, 1, 3, 1000);
        StampCapacitor(m, 3, 4, 1e308);
        StampResistor(m, 4, 2, 1000);
        StampResistor(m, 2, 0, 1000);
      });
  {
    Circuit amplifier;
    amplifier.label = "example amplifier, 4 nodes, N = 200";
    BuildExampleAmplifier(amplifier.network, amplifier.matrices);
    circuits.push_back(amplifier);
    Circuit ladder;
    ladder.label = "fifteen-node ladder, N = 798";
    BuildFifteenNodeLadder(ladder.network, ladder.matrices);
    circuits.push_back(ladder);
  }
  add("pivot without exchange at every point: a capacitor alone on node 3's diagonal",
      Sweep(4, 10, 1e5, 13, 1000), [](ElementMatrices& m) {
        const double ideal = std::numeric_limits<double>::infinity();
        StampCapacitor(m, 3, 0, 1e-6);
        StampOpAmp(m, 3, 0, 4, ideal, 1.0, 2e-3);
        StampOpAmp(m, 4, 0, 3, ideal, 1.0, 5e-3);
        StampResistor(m, 1, 4, 1000.0);
        StampResistor(m, 4, 2, 470.0);
        StampResistor(m, 2, 0, 1000.0);
      });
  add("row exchange at every point: nothing on node 3's diagonal", Sweep(4, 10, 1e5, 13, 1000),
      [](ElementMatrices& m) {
        const double ideal = std::numeric_limits<double>::infinity();
        StampOpAmp(m, 3, 0, 4, ideal, 1.0, 2e-3);
        StampOpAmp(m, 4, 0, 3, ideal, 1.0, 5e-3);
        StampResistor(m, 1, 4, 1000.0);
        StampResistor(m, 4, 2, 470.0);
        StampResistor(m, 2, 0, 1000.0);
      });
  add("row exchange at the source frequency only, the last lane of the last group",
      Sweep(4, 10, 1e5, 9, kOmega1000), StampResonantNodeCoupledToNodeFour);
  add("row exchange at point 5 only, the second lane of its group",
      SweepThroughResonanceAt(4, 9, 5, 1e5), StampResonantNodeCoupledToNodeFour);
  std::mt19937_64 rng(8086);
  for (int n = 2; n <= kComplexNodeMatrixSize; ++n) circuits.push_back(RandomCircuit(n, rng));

  for (const Circuit& circuit : circuits) ExpectEveryPathAlike(circuit);
}

TEST(SweepPaths, RowExchangeFallsBackInItsGroupOnly) {
  if (!SweepLanesHaveAvx2()) GTEST_SKIP() << "this processor has no AVX2";
  struct Case {
    const char* label;
    NetworkDescription network;
    std::size_t resonant;
  };
  const Case cases[] = {
      {"at the source frequency", Sweep(4, 10, 1e5, 9, kOmega1000), 11},
      {"at point 5", SweepThroughResonanceAt(4, 9, 5, 1e5), 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    ElementMatrices matrices;
    StampResonantNodeCoupledToNodeFour(matrices);
    SweepResults oneByOne;
    RunSweep(c.network, matrices, oneByOne, kOneByOne);
    ASSERT_EQ(12u, oneByOne.frequencies.size());
    for (std::size_t k = 0; k < 12; ++k) {
      EXPECT_EQ(k == c.resonant, oneByOne.frequencies[k] * 6.2831853 == 1000.0) << k;
    }
    // The group holding the resonant point leaves the lanes; the others stay and give the
    // bits of the points one by one.
    for (std::size_t group = 0; group < 3; ++group) {
      SCOPED_TRACE("group " + std::to_string(group));
      double magnitude[4] = {-1, -1, -1, -1};
      double phase[4] = {-1, -1, -1, -1};
      const bool inLanes = AnalyseFourPointsAvx2(
          c.network, matrices, &oneByOne.frequencies[4 * group], magnitude, phase);
      EXPECT_EQ(group != c.resonant / 4, inLanes);
      for (int lane = 0; lane < 4; ++lane) {
        if (inLanes) {
          EXPECT_TRUE(bits::Same(oneByOne.magnitude[4 * group + lane], magnitude[lane]));
          EXPECT_TRUE(bits::Same(oneByOne.phaseDeg[4 * group + lane], phase[lane]));
        } else {
          EXPECT_EQ(-1.0, magnitude[lane]);  // nothing written
          EXPECT_EQ(-1.0, phase[lane]);
        }
      }
    }
    for (double m : oneByOne.magnitude) EXPECT_TRUE(std::isfinite(m));
  }
}

TEST(SweepPaths, SingularPointIsReportedWhereTheAscendingRunStops) {
  NoteMissingAvx2();
  struct Case {
    const char* label;
    NetworkDescription network;
    void (*stamp)(ElementMatrices&);
    std::size_t failedPoint;
  };
  const Case cases[] = {
      {"isolated node 3 at every point", Sweep(3, 10, 1e5, 40, 1000),
       [](ElementMatrices& m) {
         StampResistor(m, 1, 2, 1000);
         StampResistor(m, 2, 0, 1000);
       },
       0},
      {"resonant node 3 at the start frequency", Sweep(3, kOmega1000, 1e5, 40, 1000),
       StampIsolatedResonantNode, 0},
      {"resonant node 3 at point 5 only", SweepThroughResonanceAt(3, 9, 5, 1e5),
       StampIsolatedResonantNode, 5},
      {"resonant node 3 at the source frequency only, in the tail after the groups",
       Sweep(3, 10, 1e5, 40, kOmega1000), StampIsolatedResonantNode, 42},
      {"resonant node 3 at the source frequency only, in the last group",
       Sweep(3, 10, 1e5, 41, kOmega1000), StampIsolatedResonantNode, 43},
      {"resonant at point 150 and at the source frequency: the lower one",
       SweepThroughResonanceAt(3, 200, 150, kOmega1000), StampIsolatedResonantNode, 150},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Circuit circuit{c.label, c.network, {}};
    c.stamp(circuit.matrices);
    const Outcome oneByOne = RunPath(circuit, kOneByOne);
    ASSERT_TRUE(oneByOne.failed);
    EXPECT_EQ(c.failedPoint, oneByOne.failedPoint);
    EXPECT_EQ(ErrorCode::MatrixNotInvertible, oneByOne.code);
    EXPECT_EQ(kNotInvertible, oneByOne.message);
    ExpectEveryPathAlike(circuit);

    // A failed run leaves the previous results as they were, on every path.
    for (const Path& path : kPaths) {
      SCOPED_TRACE(path.label);
      SweepResults kept;
      kept.magnitude = {42.0};
      EXPECT_THROW(RunSweep(circuit.network, circuit.matrices, kept, path.execution),
                   FatalErrorException);
      EXPECT_EQ(std::vector<double>{42.0}, kept.magnitude);
      EXPECT_TRUE(kept.frequencies.empty());
    }
  }
}

TEST(SweepPaths, OffTheResonanceTheIsolatedNodeChangesNothing) {
  // Away from 1000 rad/s the tank only adds a decoupled node: the transfer is that of the
  // RC low-pass alone, 1/(1 + jwRC), on every path.
  Circuit circuit{"isolated tank", Sweep(3, 10, 1e5, 41, 1000), {}};
  StampIsolatedResonantNode(circuit.matrices);
  for (const Path& path : kPaths) {
    SCOPED_TRACE(path.label);
    const Outcome outcome = RunPath(circuit, path.execution);
    ASSERT_FALSE(outcome.failed);
    for (std::size_t k = 0; k < outcome.results.frequencies.size(); ++k) {
      SCOPED_TRACE(k);
      const double wrc = outcome.results.frequencies[k] * 2 * 3.141592653589793 * 1e-4;
      EXPECT_NEAR(1 / std::sqrt(1 + wrc * wrc), outcome.results.magnitude[k], 1e-7);
    }
  }
}

}  // namespace
