#include "analysis/sweep.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "analysis/sweep_internal.h"
#include "bit_compare.h"
#include "circuit_builder.h"
#include "errors/errors.h"
#include "netlist/stamps.h"
#include "reference_engine.h"

namespace {

using namespace testcircuit;

// The input and results of one analysis run, as the application keeps them, and the scratch
// of one point for the tests that drive the steps one by one.
struct Engine {
  NetworkDescription network;
  ElementMatrices matrices;
  ComplexNodeMatrix nodeMatrix;
  TwoPortY twoPort;
  SweepResults results;

  SweepContext Context() { return SweepContext{network, matrices, nodeMatrix, twoPort, results}; }
  void Run() { RunSweep(network, matrices, results); }
};

ErrorCode RunExpectingError(Engine& engine) {
  try {
    engine.Run();
  } catch (const FatalErrorException& e) {
    return e.code();
  }
  ADD_FAILURE() << "no error raised";
  return ErrorCode::FileNotFound;
}

const double kOmega1000 = FrequencyOf1000RadPerSecond();

// The results of a run, and the node matrix and two-port of its last point as the steps
// build them from a fresh scratch.
void ExpectSameRun(const reference::Run& expected, const Engine& actual) {
  EXPECT_TRUE(bits::SameAll(expected.results.frequencies, actual.results.frequencies));
  EXPECT_TRUE(bits::SameAll(expected.results.magnitude, actual.results.magnitude));
  EXPECT_TRUE(bits::SameAll(expected.results.phaseDeg, actual.results.phaseDeg));
  EXPECT_TRUE(bits::Same(expected.results.outputAmplitude, actual.results.outputAmplitude));
  EXPECT_TRUE(bits::Same(expected.results.outputPhaseRad, actual.results.outputPhaseRad));

  SweepResults lastPoint = actual.results;
  ComplexNodeMatrix nodeMatrix;
  TwoPortY twoPort;
  SweepContext context{actual.network, actual.matrices, nodeMatrix, twoPort, lastPoint};
  AnalysePoint(context, static_cast<int>(lastPoint.frequencies.size()) - 1);
  EXPECT_TRUE(bits::Same(expected.twoPort.y11, twoPort.y11));
  EXPECT_TRUE(bits::Same(expected.twoPort.y12, twoPort.y12));
  EXPECT_TRUE(bits::Same(expected.twoPort.y21, twoPort.y21));
  EXPECT_TRUE(bits::Same(expected.twoPort.y22, twoPort.y22));
  for (std::size_t k = 0; k < expected.nodeMatrix.entries.size(); ++k) {
    EXPECT_TRUE(bits::Same(expected.nodeMatrix.entries[k], nodeMatrix.entries[k])) << k;
  }
}

// --- Frequency grid ------------------------------------------------------------------

TEST(FrequencyGrid, Cases) {
  struct Case {
    const char* label;
    double start, end;
    int n;
    double source;
    std::vector<double> expected;
  };
  const Case cases[] = {
      {"N=3 from 100 to 500", 100, 500, 3, 300, {100, 200, 300, 400, 500, 300}},
      {"N=0: start, end, source", 10, 20, 0, 15, {10, 20, 15}},
      {"start equals end: step 0", 1000, 1000, 4, 1000, {1000, 1000, 1000, 1000, 1000, 1000, 1000}},
      // Running sum of the step 0.1 (computed in double precision outside this program): the
      // points drift from 0.1 * k, and the end is stored, not accumulated.
      {"running sum of 0.1",
       0.1,
       1.0,
       8,
       0.5,
       {0.1, 0.2, 0.30000000000000004, 0.4, 0.5, 0.6, 0.7, 0.7999999999999999, 0.8999999999999999,
        1.0, 0.5}},
      {"source frequency at the start", 0.0001, 2, 1, 0.0001, {0.0001, 1.00005, 2, 0.0001}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    Engine e;
    e.network = Sweep(2, c.start, c.end, c.n, c.source);
    SweepContext context = e.Context();
    BuildFrequencyGrid(context);
    EXPECT_TRUE(bits::SameAll(c.expected, e.results.frequencies));
  }
}

TEST(FrequencyGrid, RunSweepProducesArraysOfNPlusThree) {
  for (int n : {0, 1, 7, 798}) {
    SCOPED_TRACE(n);
    Engine e;
    e.network = Sweep(2, 10, 1e5, n, 1000);
    StampResistor(e.matrices, 1, 2, 1000);
    StampResistor(e.matrices, 2, 0, 1000);
    e.Run();
    const std::size_t count = static_cast<std::size_t>(n) + 3;
    EXPECT_EQ(count, e.results.frequencies.size());
    EXPECT_EQ(count, e.results.magnitude.size());
    EXPECT_EQ(count, e.results.phaseDeg.size());
    EXPECT_EQ(10.0, e.results.frequencies.front());
    EXPECT_EQ(1e5, e.results.frequencies[count - 2]);
    EXPECT_EQ(1000.0, e.results.frequencies.back());
  }
}

TEST(FrequencyGrid, NextRunReplacesResultsWhole) {
  Engine e;
  e.network = Sweep(2, 10, 1e5, 20, 1000);
  StampResistor(e.matrices, 1, 2, 1000);
  StampResistor(e.matrices, 2, 0, 1000);
  e.Run();
  e.network.pointCount = 2;
  e.network.startFrequency = 100;
  e.Run();
  EXPECT_TRUE(
      bits::SameAll(std::vector<double>{100, 33400, 66700, 1e5, 1000}, e.results.frequencies));
  EXPECT_EQ(5u, e.results.magnitude.size());
}

// --- Node matrix ---------------------------------------------------------------------

TEST(NodeMatrix, EntriesCombineConductanceCapacitanceAndInductance) {
  Engine e;
  e.network = Sweep(3, kOmega1000, kOmega1000, 0, kOmega1000);
  ASSERT_EQ(1000.0, kOmega1000 * 6.2831853);
  e.matrices.g(1, 1) = 0.003;
  e.matrices.c(1, 1) = 2e-6;         // +0.002 at 1000 rad/s
  e.matrices.inverseL(1, 1) = -1.0;  // -0.001: an inductive susceptance is negative
  e.matrices.g(2, 3) = -0.5;
  e.matrices.c(3, 2) = 1e-3;         // +1
  e.matrices.inverseL(3, 3) = 4000;  // +4
  // Stamps at ground and above the node count never enter.
  e.matrices.g(0, 0) = 99;
  e.matrices.g(0, 1) = 99;
  e.matrices.c(4, 4) = 99;
  e.matrices.inverseL(1, 4) = 99;
  SweepContext context = e.Context();
  BuildFrequencyGrid(context);
  BuildNodeMatrix(context, 0);
  const ComplexNodeMatrix& y = e.nodeMatrix;
  EXPECT_EQ(0.003, y.at(0, 0).re);
  EXPECT_DOUBLE_EQ(0.001, y.at(0, 0).im);
  EXPECT_EQ(-0.5, y.at(1, 2).re);
  EXPECT_EQ(0.0, y.at(1, 2).im);
  EXPECT_EQ(0.0, y.at(2, 1).re);
  EXPECT_DOUBLE_EQ(1.0, y.at(2, 1).im);
  EXPECT_DOUBLE_EQ(4.0, y.at(2, 2).im);
  for (int i = 0; i < kComplexNodeMatrixSize; ++i) {
    for (int j = 0; j < kComplexNodeMatrixSize; ++j) {
      if (i < 3 && j < 3) continue;
      SCOPED_TRACE(std::to_string(i) + "," + std::to_string(j));
      EXPECT_TRUE(bits::Same(Complex{0.0, 0.0}, y.at(i, j)));
    }
  }
}

TEST(NodeMatrix, EntriesBeyondTheNodeCountAreNeverRead) {
  Engine clean;
  BuildExampleAmplifier(clean.network, clean.matrices);
  clean.Run();

  // Every point through the steps, on a scratch whose entries beyond the four nodes hold
  // garbage from the start.
  Engine dirty;
  BuildExampleAmplifier(dirty.network, dirty.matrices);
  SweepContext context = dirty.Context();
  for (int i = 0; i < kComplexNodeMatrixSize; ++i) {
    for (int j = 0; j < kComplexNodeMatrixSize; ++j) {
      if (i >= 4 || j >= 4) dirty.nodeMatrix.at(i, j) = {1e9, -1e9};
    }
  }
  BuildFrequencyGrid(context);
  dirty.results.magnitude.assign(dirty.results.frequencies.size(), 0.0);
  dirty.results.phaseDeg.assign(dirty.results.frequencies.size(), 0.0);
  for (std::size_t k = 0; k < dirty.results.frequencies.size(); ++k) {
    AnalysePoint(context, static_cast<int>(k));
  }
  EXPECT_TRUE(bits::SameAll(clean.results.magnitude, dirty.results.magnitude));
  EXPECT_TRUE(bits::SameAll(clean.results.phaseDeg, dirty.results.phaseDeg));
}

// --- Two-port ------------------------------------------------------------------------

TEST(TwoPort, TwoNodesCopiesTheFourEntries) {
  Engine e;
  e.network = Sweep(2, kOmega1000, kOmega1000, 0, kOmega1000);
  e.matrices.g(1, 1) = 1;
  e.matrices.g(1, 2) = 2;
  e.matrices.g(2, 1) = 3;
  e.matrices.g(2, 2) = 4;
  e.matrices.c(1, 2) = 5e-3;          // 5 at 1000 rad/s
  e.matrices.inverseL(2, 1) = -6000;  // -6
  SweepContext context = e.Context();
  BuildFrequencyGrid(context);
  e.results.magnitude.assign(3, 0.0);
  e.results.phaseDeg.assign(3, 0.0);
  AnalysePoint(context, 0);
  EXPECT_EQ(1.0, e.twoPort.y11.re);
  EXPECT_EQ(0.0, e.twoPort.y11.im);
  EXPECT_EQ(2.0, e.twoPort.y12.re);
  EXPECT_DOUBLE_EQ(5.0, e.twoPort.y12.im);
  EXPECT_EQ(3.0, e.twoPort.y21.re);
  EXPECT_DOUBLE_EQ(-6.0, e.twoPort.y21.im);
  EXPECT_EQ(4.0, e.twoPort.y22.re);
  EXPECT_TRUE(bits::Same(e.nodeMatrix.at(1, 0), e.twoPort.y21));
  EXPECT_TRUE(bits::Same(e.nodeMatrix.at(0, 1), e.twoPort.y12));
}

TEST(TwoPort, InternalNodeIsEliminated) {
  // 1 kohm from 1 to 3 and from 3 to 2: node 3 sees 2 mS to the ports, so the two-port is
  // that of a 2 kohm series resistor: y11 = y22 = 0.5 mS, y12 = y21 = -0.5 mS.
  Engine e;
  e.network = Sweep(3, 100, 100, 0, 100);
  StampResistor(e.matrices, 1, 3, 1000);
  StampResistor(e.matrices, 3, 2, 1000);
  SweepContext context = e.Context();
  BuildFrequencyGrid(context);
  BuildNodeMatrix(context, 0);
  ReduceToTwoPort(context);
  EXPECT_NEAR(0.0005, e.twoPort.y11.re, 1e-18);
  EXPECT_NEAR(-0.0005, e.twoPort.y12.re, 1e-18);
  EXPECT_NEAR(-0.0005, e.twoPort.y21.re, 1e-18);
  EXPECT_NEAR(0.0005, e.twoPort.y22.re, 1e-18);
  EXPECT_EQ(0.0, e.twoPort.y21.im);
}

TEST(TwoPort, ReductionMatchesLiteralFormBitForBit) {
  std::mt19937_64 rng(77);
  std::uniform_real_distribution<double> unit(-1.0, 1.0);
  std::uniform_int_distribution<int> pick(0, 9);
  const double inf = std::numeric_limits<double>::infinity();
  int compared = 0;
  for (int n = 3; n <= kComplexNodeMatrixSize; ++n) {
    for (int trial = 0; trial < 60; ++trial) {
      SCOPED_TRACE("n=" + std::to_string(n) + " trial=" + std::to_string(trial));
      Engine e;
      e.network.nodeCount = n;
      for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
          Complex& c = e.nodeMatrix.at(i, j);
          const int p = pick(rng);
          if (trial % 3 == 1 && p < 5)
            c = {0.0, i == j ? unit(rng) : 0.0};
          else if (trial % 3 == 2 && p == 0)
            c = {-0.0, -0.0};
          else
            c = {unit(rng), unit(rng)};
        }
      }
      if (trial % 10 == 9) e.nodeMatrix.at(pick(rng) % n, pick(rng) % n).im = inf;
      ComplexNodeMatrix before = e.nodeMatrix;
      bool expectedThrew = false;
      bool actualThrew = false;
      TwoPortY expected{};
      try {
        expected = reference::Reduce(e.nodeMatrix, n);
      } catch (const FatalErrorException&) {
        expectedThrew = true;
      }
      try {
        SweepContext context = e.Context();
        ReduceToTwoPort(context);
      } catch (const FatalErrorException&) {
        actualThrew = true;
      }
      ASSERT_EQ(expectedThrew, actualThrew);
      if (expectedThrew) continue;
      ASSERT_TRUE(bits::Same(expected.y11, e.twoPort.y11));
      ASSERT_TRUE(bits::Same(expected.y12, e.twoPort.y12));
      ASSERT_TRUE(bits::Same(expected.y21, e.twoPort.y21));
      ASSERT_TRUE(bits::Same(expected.y22, e.twoPort.y22));
      // The node matrix is read, never changed.
      for (std::size_t k = 0; k < before.entries.size(); ++k) {
        ASSERT_TRUE(bits::Same(before.entries[k], e.nodeMatrix.entries[k]));
      }
      ++compared;
    }
  }
  EXPECT_GT(compared, 500);
}

TEST(TwoPort, SignedZerosFollowTheWrittenOrder) {
  // One internal node: Yinv = 1/(1, 0) = (1, +0); P1(1, 0) = 0 + (1, 0)(1, +0) = (1, +0);
  // P2(1, 0) = 0 + (1, +0)(-0, +0) = 0 + (-0, +0) = (+0, +0), since every sum starts from
  // (+0, +0); y21 = (-0, -0) - (+0, +0) = (-0, -0). Seeding P2 with its first product instead
  // would leave -0 there and turn y21 into (+0, -0).
  Engine e;
  e.network.nodeCount = 3;
  e.nodeMatrix.at(0, 0) = {1, 0};
  e.nodeMatrix.at(1, 1) = {1, 0};
  e.nodeMatrix.at(2, 2) = {1, 0};
  e.nodeMatrix.at(1, 2) = {1, 0};
  e.nodeMatrix.at(2, 0) = {-0.0, 0.0};
  e.nodeMatrix.at(1, 0) = {-0.0, -0.0};
  SweepContext context = e.Context();
  ReduceToTwoPort(context);
  EXPECT_TRUE(bits::Same(Complex{-0.0, -0.0}, e.twoPort.y21));
  EXPECT_TRUE(bits::Same(reference::Reduce(e.nodeMatrix, 3).y21, e.twoPort.y21));
}

// --- Transfer function -----------------------------------------------------------------

TEST(Transfer, PhaseAndMagnitudeOfGivenTwoPorts) {
  struct Case {
    const char* label;
    Complex y21, y22;
    double magnitude, phaseDeg;
    double phaseTolerance;  // 0: exact
  };
  const Case cases[] = {
      {"H = 1", {-1, 0}, {1, 0}, 1.0, 0.0, 0},
      {"H = -1: exactly 180", {1, 0}, {1, 0}, 1.0, 180.0, 0},
      {"H = -1-j", {1, 1}, {1, 0}, 1.4142135623730951, -134.99999994857998, 0},
      {"H = -1+j", {1, -1}, {1, 0}, 1.4142135623730951, 134.99999994857998, 0},
      {"H = 1+j: 45 with the truncated pi",
       {-1, -1},
       {1, 0},
       1.4142135623730951,
       45.000000051419995,
       0},
      {"H = 1-j", {-1, 1}, {1, 0}, 1.4142135623730951, -45.000000051419995, 0},
      // The real part of H is a negative zero here; it still counts as zero.
      {"H = +j: exactly 90", {1, 0}, {0, 1}, 1.0, 90.0, 0},
      {"H = -j: exactly -90", {-1, 0}, {0, 1}, 1.0, -90.0, 0},
      {"H = -2j from y22 = j/2", {-1, 0}, {0, 0.5}, 2.0, -90.0, 0},
      {"H = 0 keeps +90", {0, 0}, {1, 0}, 0.0, 90.0, 0},
      // atan2(-1, 0.75) = -53.13010235415598 degrees; the truncated pi moves it by < 1e-7.
      {"H = 3/4 - j: fourth quadrant", {-3, 4}, {4, 0}, 1.25, -53.13010235415598, 1e-7},
      {"H = -3/4 - j: third quadrant", {3, 4}, {4, 0}, 1.25, -126.86989764584402, 1e-6},
      {"H = -3/4 + j: second quadrant", {3, -4}, {4, 0}, 1.25, 126.86989764584402, 1e-6},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    Engine e;
    e.results.magnitude.assign(2, -7.0);
    e.results.phaseDeg.assign(2, -7.0);
    e.twoPort.y11 = {123, 456};  // not read
    e.twoPort.y12 = {789, 0};    // not read
    e.twoPort.y21 = c.y21;
    e.twoPort.y22 = c.y22;
    SweepContext context = e.Context();
    ComputeTransfer(context, 1);
    EXPECT_EQ(c.magnitude, e.results.magnitude[1]);
    if (c.phaseTolerance == 0) {
      EXPECT_EQ(c.phaseDeg, e.results.phaseDeg[1]);
    } else {
      EXPECT_NEAR(c.phaseDeg, e.results.phaseDeg[1], c.phaseTolerance);
    }
    EXPECT_EQ(-7.0, e.results.magnitude[0]);
    EXPECT_EQ(-7.0, e.results.phaseDeg[0]);
  }
}

TEST(Transfer, ZeroOutputAdmittanceIsStoredAsNotANumber) {
  // Nothing at node 2 and no load: y22 = 0 at every point.
  Engine e;
  e.network = Sweep(2, 10, 1000, 5, 100, 2.0);
  StampResistor(e.matrices, 1, 0, 50);
  e.Run();
  for (std::size_t k = 0; k < e.results.magnitude.size(); ++k) {
    SCOPED_TRACE(k);
    EXPECT_TRUE(std::isnan(e.results.magnitude[k]));
    EXPECT_TRUE(std::isnan(e.results.phaseDeg[k]));
  }
  EXPECT_TRUE(std::isnan(e.results.outputAmplitude));
  EXPECT_TRUE(std::isnan(e.results.outputPhaseRad));
  ExpectSameRun(reference::Sweep(e.network, e.matrices), e);
}

TEST(Transfer, SourceResponseAtTheSpecialFrequency) {
  struct Case {
    const char* label;
    double amplitude, magnitude, phaseDeg;
    double outputAmplitude, outputPhaseRad;
  };
  const Case cases[] = {
      {"A = 2, |H| = 0.5, 180 degrees", 2.0, 0.5, 180.0, 1.0, 3.14159265},
      {"-90 degrees", 0.1, 1.0, -90.0, 0.1, -1.570796325},
      {"0 degrees", 3.0, 0.25, 0.0, 0.75, 0.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    Engine e;
    e.network = Sweep(2, 1, 2, 1, 1.5, c.amplitude);
    e.results.magnitude = {9, 9, 9, c.magnitude};
    e.results.phaseDeg = {9, 9, 9, c.phaseDeg};
    SweepContext context = e.Context();
    ComputeSourceResponse(context);
    EXPECT_EQ(c.outputAmplitude, e.results.outputAmplitude);
    EXPECT_EQ(c.outputPhaseRad, e.results.outputPhaseRad);
  }
}

// --- Circuits with hand-derived transfer functions -------------------------------------

TEST(Circuits, ResistiveDividers) {
  struct Case {
    const char* label;
    int nodeCount;
    void (*build)(ElementMatrices&);
    double magnitude;
  };
  const Case cases[] = {
      {"1k/1k, two nodes", 2,
       [](ElementMatrices& m) {
         StampResistor(m, 1, 2, 1000);
         StampResistor(m, 2, 0, 1000);
       },
       0.5},
      {"1k + 1k through node 3, 1k to ground: 1/3", 3,
       [](ElementMatrices& m) {
         StampResistor(m, 1, 3, 1000);
         StampResistor(m, 3, 2, 1000);
         StampResistor(m, 2, 0, 1000);
       },
       1.0 / 3.0},
      {"ladder 1k-1k with 1k shunts at 3 and 2: 1/5", 3,
       // Node 2: (V2 - V3) + V2 = 0, so V3 = 2 V2; node 3: (V3 - V1) + V3 + (V3 - V2) = 0,
       // so 6 V2 = V1 + V2 and V2 = V1/5.
       [](ElementMatrices& m) {
         StampResistor(m, 1, 3, 1000);
         StampResistor(m, 3, 0, 1000);
         StampResistor(m, 3, 2, 1000);
         StampResistor(m, 2, 0, 1000);
       },
       0.2},
      {"node beyond the node count acts as ground", 2,
       [](ElementMatrices& m) {
         StampResistor(m, 1, 2, 1000);
         StampResistor(m, 2, 5, 1000);
       },
       0.5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    Engine e;
    e.network = Sweep(c.nodeCount, 10, 1e5, 10, 1000);
    c.build(e.matrices);
    e.Run();
    for (std::size_t k = 0; k < e.results.magnitude.size(); ++k) {
      SCOPED_TRACE(k);
      EXPECT_NEAR(c.magnitude, e.results.magnitude[k], 1e-15);
      EXPECT_EQ(0.0, e.results.phaseDeg[k]);
    }
  }
}

TEST(Circuits, CornerOfRcLowPassAndRlHighPass) {
  // At 1000 rad/s: 1 kohm with 1 uF or 1 H to ground at node 2 gives H = 0.5 -+ 0.5j exactly.
  ASSERT_EQ(1000.0, kOmega1000 * 6.2831853);
  struct Case {
    const char* label;
    bool inductor;
    double phaseDeg;
  };
  const Case cases[] = {{"low-pass", false, -45.000000051419995},
                        {"high-pass", true, 45.000000051419995}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    Engine e;
    e.network = Sweep(2, kOmega1000, kOmega1000, 0, kOmega1000, 2.0);
    StampResistor(e.matrices, 1, 2, 1000);
    if (c.inductor)
      StampInductor(e.matrices, 2, 0, 1.0);
    else
      StampCapacitor(e.matrices, 2, 0, 1e-6);
    e.Run();
    for (std::size_t k = 0; k < 3; ++k) {
      SCOPED_TRACE(k);
      EXPECT_EQ(0.7071067811865476, e.results.magnitude[k]);  // 1/sqrt(2)
      EXPECT_EQ(c.phaseDeg, e.results.phaseDeg[k]);
    }
    EXPECT_EQ(2.0 * 0.7071067811865476, e.results.outputAmplitude);
    EXPECT_DOUBLE_EQ(c.phaseDeg * 0.017453292500000002, e.results.outputPhaseRad);
  }
}

// Phase in degrees of a complex value; the program's truncated pi shifts its angles by less
// than 4e-7 degrees from these.
double ArgDegrees(std::complex<double> h) {
  return std::arg(h) * 180.0 / 3.141592653589793;
}

TEST(Circuits, RcLowPassAndRlHighPassOverTheSweep) {
  const double r = 1000, cap = 1e-6, l = 1.0;
  for (bool inductor : {false, true}) {
    SCOPED_TRACE(inductor ? "RL high-pass" : "RC low-pass");
    Engine e;
    e.network = Sweep(2, 1, 2000, 60, 159);
    StampResistor(e.matrices, 1, 2, r);
    if (inductor)
      StampInductor(e.matrices, 2, 0, l);
    else
      StampCapacitor(e.matrices, 2, 0, cap);
    e.Run();
    for (std::size_t k = 0; k < e.results.frequencies.size(); ++k) {
      SCOPED_TRACE(k);
      const double w = e.results.frequencies[k] * 2 * 3.141592653589793;
      // Low-pass 1/(1 + jwRC); high-pass jwL/(R + jwL).
      const std::complex<double> h =
          inductor ? std::complex<double>(0, w * l) / std::complex<double>(r, w * l)
                   : 1.0 / std::complex<double>(1, w * r * cap);
      EXPECT_NEAR(std::abs(h), e.results.magnitude[k], 1e-7 * std::abs(h));
      EXPECT_NEAR(ArgDegrees(h), e.results.phaseDeg[k], 1e-5);
    }
  }
}

TEST(Circuits, OpAmpFollowers) {
  struct Case {
    const char* label;
    double rIn, gm, load, seriesR;
    int nodeCount;
  };
  const Case cases[] = {
      {"OP1 model, 1 kohm load", 1e6, 2e5 / 75, 1000, 0, 2},
      {"weak op-amp, 10 ohm load", 1e4, 0.5, 10, 0, 2},
      {"through a source resistor at node 3", 1e6, 2e5 / 75, 1000, 10000, 3},
      {"weak op-amp through node 3", 5e3, 0.01, 100, 2e3, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // Follower: p at the input, n and o at node 2, load to ground. With r = 1/rIn and
    // GL = 1/load, node 2 gives (r + gm)(V2 - Vp) + GL V2 = 0, so V2/Vp = (r+gm)/(r+gm+GL).
    // With a series resistor Rs from node 1 to p = node 3, node 3 gives
    // Vp = (gs V1 + r V2)/(gs + r); substituting, V2/V1 = K/(K + GL), K = (r+gm) gs/(gs+r).
    const double r = 1 / c.rIn;
    const double gl = 1 / c.load;
    double expected;
    Engine e;
    e.network = Sweep(c.nodeCount, 10, 1e5, 12, 1000);
    if (c.nodeCount == 2) {
      StampOpAmp(e.matrices, 1, 2, 2, c.rIn, 1.0, c.gm);
      expected = (r + c.gm) / (r + c.gm + gl);
    } else {
      StampResistor(e.matrices, 1, 3, c.seriesR);
      StampOpAmp(e.matrices, 3, 2, 2, c.rIn, 1.0, c.gm);
      const double gs = 1 / c.seriesR;
      const double k = (r + c.gm) * gs / (gs + r);
      expected = k / (k + gl);
    }
    StampPortImpedance(e.matrices, Complex{c.load, 0.0}, 2);
    e.Run();
    for (std::size_t k = 0; k < e.results.magnitude.size(); ++k) {
      SCOPED_TRACE(k);
      EXPECT_NEAR(expected, e.results.magnitude[k], 1e-14);
      EXPECT_NEAR(0.0, e.results.phaseDeg[k], 1e-12);
    }
  }
  // The ideal limit gm*RL/(1 + gm*RL) with an almost infinite input resistance.
  Engine ideal;
  ideal.network = Sweep(2, 10, 1e5, 3, 1000);
  StampOpAmp(ideal.matrices, 1, 2, 2, 1e300, 1.0, 0.2);
  StampPortImpedance(ideal.matrices, Complex{50.0, 0.0}, 2);
  ideal.Run();
  EXPECT_NEAR(0.2 * 50 / (1 + 0.2 * 50), ideal.results.magnitude[0], 1e-15);
}

TEST(Circuits, TransconductanceIntoCapacitorLagsByNinetyDegrees) {
  // An op-amp with its inverting input at ground drives gm*V1 into a capacitor: H = gm/(jwC),
  // purely -j. Into an inductor instead: H = gm * jwL, purely +j.
  ASSERT_EQ(1000.0, kOmega1000 * 6.2831853);
  for (bool inductor : {false, true}) {
    SCOPED_TRACE(inductor ? "inductor" : "capacitor");
    Engine e;
    e.network = Sweep(2, kOmega1000, kOmega1000, 0, kOmega1000, 1.0);
    StampOpAmp(e.matrices, 1, 0, 2, 1e6, 1.0, 0.002);
    if (inductor)
      StampInductor(e.matrices, 2, 0, 0.5);
    else
      StampCapacitor(e.matrices, 2, 0, 1e-6);
    e.Run();
    // |H| = 0.002/(1000 * 1e-6) = 2, or 0.002 * 1000 * 0.5 = 1.
    EXPECT_DOUBLE_EQ(inductor ? 1.0 : 2.0, e.results.magnitude[0]);
    EXPECT_EQ(inductor ? 90.0 : -90.0, e.results.phaseDeg[0]);
    EXPECT_EQ(inductor ? 1.570796325 : -1.570796325, e.results.outputPhaseRad);
  }
}

struct HParameters {
  double h11, h12, h21, h22;
};

TEST(Circuits, CommonEmitterStageFromHParameters) {
  // Emitter at ground, collector load RL. From u1 = h11 i1 + h12 u2, i2 = h21 i1 + h22 u2 and
  // i2 = -u2/RL: i1 = -(1/RL + h22) u2 / h21, hence
  //   u1 = u2 (h12 - h11 (1/RL + h22)/h21) and
  //   u2/u1 = h21 / (h12 h21 - h11 h22 - h11/RL) = -h21 RL / (h11 + dH RL),
  // dH = h11 h22 - h12 h21. A negative real gain: the phase is exactly 180 degrees.
  struct Case {
    const char* label;
    HParameters h;
    double rl;
  };
  const Case cases[] = {
      {"example transistor, 4.7k", {2700, 1.5e-4, 220, 18e-6}, 4700},
      {"no feedback, no output conductance", {1000, 0, 100, 0}, 2200},
      {"strong output conductance", {5000, 5e-4, 50, 1e-3}, 10000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    Engine e;
    e.network = Sweep(2, 10, 1e5, 8, 1000);
    StampTransistor(e.matrices, 1, 2, 0, c.h.h11, c.h.h12, c.h.h21, c.h.h22);
    StampResistor(e.matrices, 2, 0, c.rl);
    e.Run();
    const double dh = c.h.h11 * c.h.h22 - c.h.h12 * c.h.h21;
    const double gain = c.h.h21 * c.rl / (c.h.h11 + dh * c.rl);
    for (std::size_t k = 0; k < e.results.magnitude.size(); ++k) {
      SCOPED_TRACE(k);
      EXPECT_NEAR(gain, e.results.magnitude[k], 1e-12 * gain);
      EXPECT_EQ(180.0, e.results.phaseDeg[k]);
    }
  }
}

TEST(Circuits, CommonEmitterStageWithEmitterNetwork) {
  // Base at node 1, collector at node 2 with RL, emitter at node 3 with RE parallel CE to
  // ground (admittance Ye). Unknowns i_b, V2, V3 for V1 = 1, from the h-parameter equations
  // (u_be = V1 - V3, u_ce = V2 - V3, i_c = -V2/RL, i_b + i_c = Ye V3):
  //   h11 i_b + h12 V2 + (1 - h12) V3 = 1
  //   h21 i_b + (h22 + 1/RL) V2 - h22 V3 = 0
  //   i_b - V2/RL - Ye V3 = 0
  // solved by Cramer's rule. Without CE and with h12 = h22 = 0 this is the textbook
  // -h21 RL / (h11 + (1 + h21) RE).
  struct Case {
    const char* label;
    HParameters h;
    double rl, re, ce;
  };
  const Case cases[] = {
      {"ideal transistor, unbypassed", {1000, 0, 100, 0}, 4700, 100, 0},
      {"example transistor, unbypassed", {2700, 1.5e-4, 220, 18e-6}, 4700, 470, 0},
      {"example transistor, bypassed by 10 uF", {2700, 1.5e-4, 220, 18e-6}, 4700, 470, 10e-6},
  };
  using C = std::complex<double>;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    Engine e;
    e.network = Sweep(3, 10, 1e5, 40, 1000);
    StampTransistor(e.matrices, 1, 2, 3, c.h.h11, c.h.h12, c.h.h21, c.h.h22);
    StampResistor(e.matrices, 2, 0, c.rl);
    StampResistor(e.matrices, 3, 0, c.re);
    if (c.ce > 0) StampCapacitor(e.matrices, 3, 0, c.ce);
    e.Run();
    if (c.ce == 0 && c.h.h12 == 0 && c.h.h22 == 0) {
      const double textbook = c.h.h21 * c.rl / (c.h.h11 + (1 + c.h.h21) * c.re);
      EXPECT_NEAR(textbook, e.results.magnitude[0], 1e-12 * textbook);
      EXPECT_EQ(180.0, e.results.phaseDeg[0]);
    }
    for (std::size_t k = 0; k < e.results.magnitude.size(); ++k) {
      SCOPED_TRACE(k);
      const double w = e.results.frequencies[k] * 2 * 3.141592653589793;
      const C ye = C(1 / c.re, w * c.ce);
      const C a[3][3] = {{c.h.h11, c.h.h12, 1 - c.h.h12},
                         {c.h.h21, c.h.h22 + 1 / c.rl, -c.h.h22},
                         {1, -1 / c.rl, -ye}};
      const C rhs[3] = {1, 0, 0};
      auto det = [](const C m[3][3]) {
        return m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
               m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
               m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
      };
      C a2[3][3];
      for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) a2[i][j] = j == 1 ? rhs[i] : a[i][j];
      }
      const C v2 = det(a2) / det(a);
      EXPECT_NEAR(std::abs(v2), e.results.magnitude[k], 1e-9 * std::abs(v2));
      double phase = ArgDegrees(v2);
      double actual = e.results.phaseDeg[k];
      // +180 and -180 are the same angle; arg and the program may pick different ends.
      if (std::fabs(phase - actual) > 180) phase += phase < 0 ? 360 : -360;
      EXPECT_NEAR(phase, actual, 1e-5);
    }
  }
}

TEST(Circuits, SourceImpedanceDoesNotChangeTheTransfer) {
  for (bool ladder : {false, true}) {
    SCOPED_TRACE(ladder ? "fifteen nodes" : "example amplifier");
    Engine plain;
    Engine withSource;
    if (ladder) {
      BuildFifteenNodeLadder(plain.network, plain.matrices);
      BuildFifteenNodeLadder(withSource.network, withSource.matrices);
    } else {
      BuildExampleAmplifier(plain.network, plain.matrices);
      BuildExampleAmplifier(withSource.network, withSource.matrices);
    }
    plain.network.pointCount = withSource.network.pointCount = 50;
    withSource.matrices.g(1, 1) += 1.0 / 600;
    withSource.matrices.c(1, 1) += 1e-6;
    withSource.matrices.inverseL(1, 1) -= 1e3;
    plain.Run();
    withSource.Run();
    EXPECT_TRUE(bits::SameAll(plain.results.magnitude, withSource.results.magnitude));
    EXPECT_TRUE(bits::SameAll(plain.results.phaseDeg, withSource.results.phaseDeg));
  }
}

// --- Failures --------------------------------------------------------------------------

TEST(Failures, IsolatedInternalNodeIsFatal) {
  struct Case {
    const char* label;
    int nodeCount;
  };
  const Case cases[] = {{"node 3 declared, nothing connected", 3},
                        {"nodes 3 and 4 declared, node 4 unconnected", 4},
                        {"node count far above the circuit", 9}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    Engine e;
    e.network = Sweep(c.nodeCount, 10, 1e5, 5, 1000);
    StampResistor(e.matrices, 1, 2, 1000);
    StampResistor(e.matrices, 2, 0, 1000);
    if (c.nodeCount >= 4) StampResistor(e.matrices, 3, 0, 1000);
    // A previous run's results survive the failed run.
    e.results.magnitude = {42.0};
    EXPECT_EQ(ErrorCode::MatrixNotInvertible, RunExpectingError(e));
    EXPECT_EQ(std::vector<double>{42.0}, e.results.magnitude);
  }
}

TEST(Failures, CountsOutsideTheEngineRangeAreRejected) {
  struct Case {
    const char* label;
    int nodeCount, pointCount;
    ErrorCode code;
  };
  const Case cases[] = {
      {"one node", 1, 5, ErrorCode::NodeCountNotDefined},
      {"sixteen nodes", 16, 5, ErrorCode::NodeCountNotDefined},
      {"negative node count", -1, 5, ErrorCode::NodeCountNotDefined},
      {"negative point count", 2, -1, ErrorCode::PointCountNotDefined},
      {"very negative point count", 2, -1000, ErrorCode::PointCountNotDefined},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    Engine e;
    e.network = Sweep(c.nodeCount, 10, 1e5, c.pointCount, 1000);
    StampResistor(e.matrices, 1, 2, 1000);
    StampResistor(e.matrices, 2, 0, 1000);
    EXPECT_EQ(c.code, RunExpectingError(e));
  }
}

TEST(Failures, CapacitorOnlyInternalNodeIsNotSingular) {
  Engine e;
  e.network = Sweep(3, 10, 1e5, 5, 1000);
  StampCapacitor(e.matrices, 1, 3, 1e-6);
  StampCapacitor(e.matrices, 3, 2, 1e-6);
  StampResistor(e.matrices, 2, 0, 1000);
  e.Run();
  for (double m : e.results.magnitude) EXPECT_TRUE(std::isfinite(m));
}

// --- Whole runs against the literal engine ----------------------------------------------

TEST(WholeRun, ExampleCircuitsMatchLiteralEngineBitForBit) {
  for (bool ladder : {false, true}) {
    SCOPED_TRACE(ladder ? "fifteen-node ladder, N = 798" : "example amplifier");
    Engine e;
    if (ladder)
      BuildFifteenNodeLadder(e.network, e.matrices);
    else
      BuildExampleAmplifier(e.network, e.matrices);
    e.Run();
    ExpectSameRun(reference::Sweep(e.network, e.matrices), e);
    for (double m : e.results.magnitude) EXPECT_TRUE(std::isfinite(m));
  }
}

TEST(WholeRun, RandomCircuitsMatchLiteralEngineBitForBit) {
  std::mt19937_64 rng(4711);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  for (int trial = 0; trial < 120; ++trial) {
    const int n = 2 + trial % 14;
    SCOPED_TRACE("trial " + std::to_string(trial) + " n=" + std::to_string(n));
    std::uniform_int_distribution<int> node(0, std::min(15, n + 1));
    Engine e;
    e.network = Sweep(n, 1 + 100 * unit(rng), 1e4 + 1e6 * unit(rng), trial % 40, 5000, 0.3);
    // A path to ground at every node keeps most blocks invertible; the rest is random.
    for (int k = 1; k <= n; ++k) StampResistor(e.matrices, k, 0, 100 + 1e5 * unit(rng));
    const int elements = 3 * n;
    for (int k = 0; k < elements; ++k) {
      int a = node(rng);
      int b = node(rng);
      if (a == b) b = (a + 1) % 16;
      switch (k % 5) {
        case 0: StampResistor(e.matrices, a, b, 10 + 1e4 * unit(rng)); break;
        case 1: StampCapacitor(e.matrices, a, b, 1e-9 + 1e-6 * unit(rng)); break;
        case 2: StampInductor(e.matrices, a, b, 1e-4 + 1e-1 * unit(rng)); break;
        case 3:
          if (a != 0 && !(b == 0 && (a + 2) % 16 == 0)) {
            StampTransistor(e.matrices, a, b, (a + 2) % 16, 1000 + 5000 * unit(rng),
                            1e-4 * unit(rng), 50 + 300 * unit(rng), 1e-5 * unit(rng));
          }
          break;
        case 4:
          StampOpAmp(e.matrices, a, b, node(rng), 1e5 + 1e6 * unit(rng), 1.0, 10 * unit(rng));
          break;
      }
    }
    bool expectedThrew = false;
    reference::Run expected;
    try {
      expected = reference::Sweep(e.network, e.matrices);
    } catch (const FatalErrorException&) {
      expectedThrew = true;
    }
    if (expectedThrew) {
      EXPECT_EQ(ErrorCode::MatrixNotInvertible, RunExpectingError(e));
      continue;
    }
    e.Run();
    ExpectSameRun(expected, e);
  }
}

}  // namespace
