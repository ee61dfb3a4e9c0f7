// The two-port between node 1 and node 2: its parameter sets against closed forms of small
// circuits worked by hand, its y against the literal reference engine bit for bit, the
// sweep's H against -y21/(y22 + YL), and every way of spreading the points alike.

#include "analysis/two_port_parameters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <functional>
#include <iterator>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "analysis/sweep.h"
#include "analysis/sweep_internal.h"
#include "bit_compare.h"
#include "circuit_builder.h"
#include "errors/errors.h"
#include "netlist/reader.h"
#include "netlist/stamps.h"
#include "reference_engine.h"

namespace {

using namespace testcircuit;
using Number = std::complex<double>;

constexpr double kTwoPiOfTheEngine = 6.2831853;
const double kOmega1000 = FrequencyOf1000RadPerSecond();

// A circuit as the reader leaves it: the description with its port impedances, the matrices
// of its elements alone, and the same with the ports stamped after them (load, then source).
struct Circuit {
  std::string label;
  NetworkDescription network;
  ElementMatrices elements;
  ElementMatrices stamped;
};

Circuit Make(std::string label, NetworkDescription network, Complex source, Complex load,
             const std::function<void(ElementMatrices&)>& stamp) {
  Circuit c;
  c.label = std::move(label);
  c.network = network;
  c.network.sourceImpedance = source;
  c.network.loadImpedance = load;
  stamp(c.elements);
  c.stamped = c.elements;
  StampPortImpedance(c.stamped, load, 2);
  StampPortImpedance(c.stamped, source, 1);
  return c;
}

constexpr Complex kNoLoad{-1.0, 0.0};
constexpr Complex kIdealSource{0.0, 0.0};

TwoPortPoint PointAt(const Circuit& c, double frequency, double z0 = 50.0) {
  const TwoPortSweep sweep = SweepTwoPort(c.network, c.elements, {frequency}, z0);
  return sweep.points.at(0);
}

Number Of(Complex value) {
  return Number(value.re, value.im);
}

// |actual - expected| within `relative` of |expected| (or of 1e-300 for an expected 0).
::testing::AssertionResult Near(Number expected, Complex actual, double relative = 1e-12) {
  const double error = std::abs(Of(actual) - expected);
  if (error <= relative * std::max(std::abs(expected), 1e-300)) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure()
         << "expected (" << expected.real() << ", " << expected.imag() << "), got (" << actual.re
         << ", " << actual.im << "), relative error " << error / std::abs(expected);
}

bool NoValue(Complex value) {
  return std::isnan(value.re) && std::isnan(value.im);
}

// --- Closed forms ------------------------------------------------------------------------

// A series resistor alone: y = g [[1, -1], [-1, 1]] exists, z does not (det y = 0 exactly);
// S11 = S22 = R / (R + 2 Z0), S21 = S12 = 2 Z0 / (R + 2 Z0); Zin = R + RL, Zout = R + RS.
TEST(TwoPortParameters, SeriesResistor) {
  const double r = 1000.0, rs = 600.0, rl = 10000.0, z0 = 50.0;
  const Circuit c = Make("series resistor", Sweep(2, 10, 1e5, 0, 1000), {rs, 0.0}, {rl, 0.0},
                         [&](ElementMatrices& m) { StampResistor(m, 1, 2, r); });
  const TwoPortPoint p = PointAt(c, 1000.0, z0);
  const double g = 1.0 / r;
  EXPECT_TRUE(bits::Same(Complex{g, 0.0}, p.y.y11));
  EXPECT_TRUE(bits::Same(Complex{-g, 0.0}, p.y.y12));
  EXPECT_TRUE(bits::Same(Complex{-g, 0.0}, p.y.y21));
  EXPECT_TRUE(bits::Same(Complex{g, 0.0}, p.y.y22));
  for (const Complex z : {p.z.z11, p.z.z12, p.z.z21, p.z.z22}) EXPECT_TRUE(NoValue(z));
  EXPECT_TRUE(Near(r / (r + 2 * z0), p.s.s11));
  EXPECT_TRUE(Near(r / (r + 2 * z0), p.s.s22));
  EXPECT_TRUE(Near(2 * z0 / (r + 2 * z0), p.s.s21));
  EXPECT_TRUE(Near(2 * z0 / (r + 2 * z0), p.s.s12));
  EXPECT_TRUE(Near(r + rl, p.zin));
  EXPECT_TRUE(Near(r + rs, p.zout));

  // The same resistor from an ideal source and without a load: Zout = R, Zin does not exist.
  const Circuit ideal =
      Make("series resistor, ideal source, no load", Sweep(2, 10, 1e5, 0, 1000), kIdealSource,
           kNoLoad, [&](ElementMatrices& m) { StampResistor(m, 1, 2, r); });
  const TwoPortPoint q = PointAt(ideal, 1000.0, z0);
  EXPECT_TRUE(Near(r, q.zout));
  EXPECT_TRUE(NoValue(q.zin));
}

// Port impedances with a reactance are stamped in parallel, X > 0 as X henrys and X < 0 as
// |X| farads: for a series resistor Zin = R + 1/YL and Zout = R + 1/YS with
// YL = 1/RL - j/(w XL) and YS = 1/RS + j w |XS|; a source of 0 ohm with a reactance is that
// reactance alone.
TEST(TwoPortParameters, PortReactancesAreStampedAsTheFileSays) {
  const double r = 1000.0, w = 1000.0;
  struct Case {
    const char* label;
    Complex source;
    Complex load;
    Number ys;
    Number yl;
  };
  const Case cases[] = {
      {"RS - jXS, RL + jXL",
       {600.0, -1e-6},
       {10000.0, 2.0},
       Number(1.0 / 600, w * 1e-6),
       Number(1e-4, -1.0 / (w * 2.0))},
      {"RS + jXS, RL - jXL",
       {600.0, 0.5},
       {10000.0, -3e-7},
       Number(1.0 / 600, -1.0 / (w * 0.5)),
       Number(1e-4, w * 3e-7)},
      {"0 + jXS, 0 - jXL",
       {0.0, 0.25},
       {0.0, -2e-6},
       Number(0.0, -1.0 / (w * 0.25)),
       Number(0.0, w * 2e-6)},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.label);
    const Circuit c = Make(k.label, Sweep(2, 10, 1e5, 0, kOmega1000), k.source, k.load,
                           [&](ElementMatrices& m) { StampResistor(m, 1, 2, r); });
    const TwoPortPoint p = PointAt(c, kOmega1000);
    EXPECT_TRUE(Near(r + 1.0 / k.yl, p.zin, 1e-9));
    EXPECT_TRUE(Near(r + 1.0 / k.ys, p.zout, 1e-9));
  }
}

// R from node 1 to node 2 and C from node 2 to ground, at w R C = 1 (1 kohm, 1 uF, 1000 rad/s):
// y11 = g, y12 = y21 = -g, y22 = g + j w C; z11 = R - j R, z12 = z21 = z22 = -j R. S is the
// matrix (Z - Z0)(Z + Z0)^-1 of these z.
TEST(TwoPortParameters, SeriesResistorAndShuntCapacitor) {
  const double r = 1000.0, z0 = 75.0;
  const Circuit c = Make("RC low-pass", Sweep(2, 1, 2000, 0, kOmega1000), kIdealSource, kNoLoad,
                         [&](ElementMatrices& m) {
                           StampResistor(m, 1, 2, r);
                           StampCapacitor(m, 2, 0, 1e-6);
                         });
  const TwoPortPoint p = PointAt(c, kOmega1000, z0);
  EXPECT_TRUE(Near(1e-3, p.y.y11));
  EXPECT_TRUE(Near(-1e-3, p.y.y12));
  EXPECT_TRUE(Near(-1e-3, p.y.y21));
  EXPECT_TRUE(Near(Number(1e-3, 1e-3), p.y.y22, 1e-9));
  const Number z11(r, -r), z12(0.0, -r);
  EXPECT_TRUE(Near(z11, p.z.z11, 1e-9));
  EXPECT_TRUE(Near(z12, p.z.z12, 1e-9));
  EXPECT_TRUE(Near(z12, p.z.z21, 1e-9));
  EXPECT_TRUE(Near(z12, p.z.z22, 1e-9));
  // (Z - Z0)(Z + Z0)^-1 for Z = [[a, b], [b, b]].
  const Number a = z11, b = z12;
  const Number pa = a + z0, pb = b + z0, ma = a - z0, mb = b - z0;
  const Number det = pa * pb - b * b;
  EXPECT_TRUE(Near((ma * pb - b * b) / det, p.s.s11, 1e-9));
  EXPECT_TRUE(Near((-ma * b + b * pa) / det, p.s.s12, 1e-9));
  EXPECT_TRUE(Near((b * pb - mb * b) / det, p.s.s21, 1e-9));
  EXPECT_TRUE(Near((-b * b + mb * pa) / det, p.s.s22, 1e-9));
  // No load: Zin = z11; the ideal source shorts node 1: Zout = R || 1/(j w C) = (1 - j) R / 2.
  EXPECT_TRUE(Near(z11, p.zin, 1e-9));
  EXPECT_TRUE(Near(Number(r / 2, -r / 2), p.zout, 1e-9));
}

// The divider R1 = 1 kohm from node 1 to node 2, R2 = 1 kohm from node 2 to ground, directly
// and through an internal node (R1 as 400 + 600 ohm). Every set from its circuit:
// z11 = R1 + R2, z12 = z21 = z22 = R2; Zin = R1 + R2 || RL, Zout = R2 || (R1 + RS);
// S11 = (Zin' - Z0)/(Zin' + Z0) with Zin' = R1 + R2 || Z0, S22 likewise with
// Zout' = R2 || (R1 + Z0), S21 = S12 = 2 (R2 || Z0) / (Z0 + Zin').
TEST(TwoPortParameters, VoltageDividerEverySet) {
  const double r1 = 1000.0, r2 = 1000.0, rs = 600.0, rl = 10000.0, z0 = 50.0;
  auto parallel = [](double a, double b) { return a * b / (a + b); };
  const Circuit direct = Make("divider, 2 nodes", Sweep(2, 10, 1e5, 3, 1000), {rs, 0.0}, {rl, 0.0},
                              [&](ElementMatrices& m) {
                                StampResistor(m, 1, 2, r1);
                                StampResistor(m, 2, 0, r2);
                              });
  const Circuit internal = Make("divider through node 3", Sweep(3, 10, 1e5, 3, 1000), {rs, 0.0},
                                {rl, 0.0}, [&](ElementMatrices& m) {
                                  StampResistor(m, 1, 3, 400.0);
                                  StampResistor(m, 3, 2, 600.0);
                                  StampResistor(m, 2, 0, r2);
                                });
  for (const Circuit* c : {&direct, &internal}) {
    SCOPED_TRACE(c->label);
    const TwoPortPoint p = PointAt(*c, 1000.0, z0);
    EXPECT_TRUE(Near(1.0 / r1, p.y.y11));
    EXPECT_TRUE(Near(-1.0 / r1, p.y.y12));
    EXPECT_TRUE(Near(-1.0 / r1, p.y.y21));
    EXPECT_TRUE(Near(1.0 / r1 + 1.0 / r2, p.y.y22));
    EXPECT_TRUE(Near(r1 + r2, p.z.z11));
    EXPECT_TRUE(Near(r2, p.z.z12));
    EXPECT_TRUE(Near(r2, p.z.z21));
    EXPECT_TRUE(Near(r2, p.z.z22));
    const double zinMatched = r1 + parallel(r2, z0);
    const double zoutMatched = parallel(r2, r1 + z0);
    EXPECT_TRUE(Near((zinMatched - z0) / (zinMatched + z0), p.s.s11));
    EXPECT_TRUE(Near((zoutMatched - z0) / (zoutMatched + z0), p.s.s22));
    EXPECT_TRUE(Near(2 * parallel(r2, z0) / (z0 + zinMatched), p.s.s21));
    EXPECT_TRUE(Near(2 * parallel(r2, z0) / (z0 + zinMatched), p.s.s12));
    EXPECT_TRUE(Near(r1 + parallel(r2, rl), p.zin));
    EXPECT_TRUE(Near(parallel(r2, r1 + rs), p.zout));
  }
}

// The op-amp follower (non-inverting input node 1, output and inverting input node 2): the
// stamp gives y11 = r, y12 = -r, y21 = -r - gm, y22 = r + gm with r = 1/rIn. From an ideal
// source Zout = 1/(r + gm), about 1/gm; from RS it is (r + GS) / ((r + gm) GS), and
// Zin = (r + gm + GL) / (r GL) with the load, rIn raised by the loop gain.
TEST(TwoPortParameters, OpAmpFollowerOutputImpedanceFromItsTransconductance) {
  const double rIn = 1e6, gm = 2e5 / 75.0, rs = 600.0, rl = 10000.0;
  const double r = 1.0 / rIn, gs = 1.0 / rs, gl = 1.0 / rl;
  auto follower = [&](ElementMatrices& m) { StampOpAmp(m, 1, 2, 2, rIn, 75.0, 2e5); };
  const Circuit ideal =
      Make("follower, ideal source", Sweep(2, 10, 1e5, 0, 1000), kIdealSource, {rl, 0.0}, follower);
  const TwoPortPoint p = PointAt(ideal, 1000.0);
  EXPECT_TRUE(Near(r, p.y.y11));
  EXPECT_TRUE(Near(-r, p.y.y12));
  EXPECT_TRUE(Near(-r - gm, p.y.y21));
  EXPECT_TRUE(Near(r + gm, p.y.y22));
  EXPECT_TRUE(Near(1.0 / (r + gm), p.zout));
  EXPECT_NEAR(p.zout.re * gm, 1.0, 1e-9);
  // y11 - y12 y21 / (y22 + GL) cancels all but GL / gm of r: some 7 of 16 digits are lost.
  EXPECT_TRUE(Near((r + gm + gl) / (r * gl), p.zin, 1e-7));

  const Circuit fromRs =
      Make("follower, 600 ohm source", Sweep(2, 10, 1e5, 0, 1000), {rs, 0.0}, {rl, 0.0}, follower);
  EXPECT_TRUE(Near((r + gs) / ((r + gm) * gs), PointAt(fromRs, 1000.0).zout));
}

// A transconductance from node 1 into node 2 with nothing else at node 2 and no load: y12 = 0
// and y22 = 0, so z, Zin and Zout (from the ideal source) do not exist, while S does:
// S11 = (rIn - Z0)/(rIn + Z0), S22 = 1, S12 = 0, S21 = 2 gm Z0 / (1 + Z0/rIn).
TEST(TwoPortParameters, SetsThatDoNotExistAreNaNAndTheOthersStay) {
  const double rIn = 1e3, gm = 2e-3, z0 = 50.0;
  const Circuit c =
      Make("transconductance, open output", Sweep(2, 10, 1e5, 0, 1000), kIdealSource, kNoLoad,
           [&](ElementMatrices& m) { StampOpAmp(m, 1, 0, 2, rIn, 1.0, gm); });
  const TwoPortPoint p = PointAt(c, 1000.0, z0);
  EXPECT_TRUE(bits::Same(Complex{0.0, 0.0}, p.y.y22));
  for (const Complex z : {p.z.z11, p.z.z12, p.z.z21, p.z.z22, p.zin, p.zout}) {
    EXPECT_TRUE(NoValue(z));
  }
  EXPECT_TRUE(Near((rIn - z0) / (rIn + z0), p.s.s11));
  EXPECT_TRUE(Near(1.0, p.s.s22));
  EXPECT_TRUE(Near(2 * gm * z0 / (1 + z0 / rIn), p.s.s21));
  EXPECT_TRUE(bits::Same(0.0, std::abs(p.s.s12.re)));
  EXPECT_TRUE(bits::Same(0.0, std::abs(p.s.s12.im)));
}

// examples/common-emitter.txt: base node 1, collector node 2 with Rc = 4.7 kohm, emitter node
// 3 with Re = 1 kohm || Ce = 100 uF; h11 = 2.7k, h12 = 1.5e-4, h21 = 220, h22 = 18 uS; load
// 10 kohm. Zin from the hybrid equations of the branches with the base current 1 A:
// ube = h11 ib + h12 uce, ic = h21 ib + h22 uce, ue = Ze (ib + ic), uc = -(Rc || RL) ic.
TEST(TwoPortParameters, CommonEmitterInputImpedanceFromItsBranchEquations) {
  NetworkDescription network;
  ElementMatrices read;
  ReadNetworkFile(std::string(VIZERAD_SOURCE_DIR) + "/examples/common-emitter.txt", network, read);
  const ElementMatrices elements = WithoutPortImpedances(read);
  const double h11 = 2.7e3, h12 = 1.5e-4, h21 = 220.0, h22 = 18e-6;
  const double rc = 4.7e3, re = 1e3, ce = 100e-6, rl = 10e3;
  const std::vector<double> frequencies = {1.0, 7.5, 31.0, 1000.0, 1e5};
  const TwoPortSweep sweep = SweepTwoPort(network, elements, frequencies, 50.0);
  for (std::size_t k = 0; k < frequencies.size(); ++k) {
    SCOPED_TRACE("f = " + std::to_string(frequencies[k]));
    const double w = frequencies[k] * kTwoPiOfTheEngine;
    const Number ze = 1.0 / (1.0 / re + Number(0.0, w * ce));
    const double collectorLoad = rc * rl / (rc + rl);
    const Number ic = (h21 - h22 * ze) / (1.0 + h22 * (collectorLoad + ze));
    const Number ue = ze * (1.0 + ic);
    const Number uce = -collectorLoad * ic - ue;
    const Number ub = h11 + h12 * uce + ue;
    EXPECT_TRUE(Near(ub, sweep.points[k].zin, 1e-9));
  }
}

// --- The sweep's own numbers -------------------------------------------------------------

ComplexNodeMatrix NodeMatrixOf(const ElementMatrices& m, int n, double frequency) {
  const double w = frequency * kTwoPiOfTheEngine;
  ComplexNodeMatrix y;
  for (int i = 1; i <= n; ++i) {
    for (int j = 1; j <= n; ++j) {
      y.at(i - 1, j - 1) = Complex{m.g(i, j), m.inverseL(i, j) / w + w * m.c(i, j)};
    }
  }
  return y;
}

TwoPortY ReferenceTwoPort(const ElementMatrices& m, int n, double frequency) {
  const ComplexNodeMatrix y = NodeMatrixOf(m, n, frequency);
  if (n >= 3) return reference::Reduce(y, n);
  return TwoPortY{y.at(0, 0), y.at(0, 1), y.at(1, 0), y.at(1, 1)};
}

std::vector<Circuit> EngineCircuits() {
  std::vector<Circuit> circuits;
  circuits.push_back(Make("example amplifier", Sweep(4, 10.0, 100000.0, 200, 1000.0, 0.1),
                          {50.0, 0.0}, {10000.0, 0.0}, [](ElementMatrices& m) {
                            StampResistor(m, 3, 0, 47000.0);
                            StampResistor(m, 4, 0, 4700.0);
                            StampCapacitor(m, 1, 3, 10e-6);
                            StampTransistor(m, 3, 4, 0, 2700.0, 1.5e-4, 220.0, 18e-6);
                            StampOpAmp(m, 4, 2, 2, 1e6, 75.0, 2e5);
                          }));
  // Files as the reader leaves them: its matrices, and the elements stamped again.
  for (const char* file : {"bench/data/ladder15.txt", "examples/two-stage-amplifier.txt"}) {
    Circuit c;
    c.label = file;
    ReadNetworkFile(std::string(VIZERAD_SOURCE_DIR) + "/" + file, c.network, c.stamped);
    c.elements = WithoutPortImpedances(c.stamped);
    circuits.push_back(c);
  }
  circuits.push_back(Make("RL - jX ports, inductors and a transistor, 5 nodes",
                          Sweep(5, 3.0, 3e5, 45, 777.0), {220.0, 4e-3}, {4700.0, -2e-8},
                          [](ElementMatrices& m) {
                            StampResistor(m, 1, 3, 330.0);
                            StampInductor(m, 3, 4, 2e-3);
                            StampCapacitor(m, 4, 0, 47e-9);
                            StampTransistor(m, 4, 5, 0, 2700.0, 1.5e-4, 220.0, 18e-6);
                            StampResistor(m, 5, 2, 1000.0);
                            StampResistor(m, 5, 0, 3300.0);
                            StampCapacitor(m, 2, 0, 1e-9);
                          }));
  return circuits;
}

// y of the elements alone and the stamped diagonal against the reference engine's reduction,
// bit for bit: the same kernel and the same products in the same order.
TEST(TwoPortParameters, ReductionIsTheReferenceEnginesBitForBit) {
  for (const Circuit& c : EngineCircuits()) {
    SCOPED_TRACE(c.label);
    const std::vector<double> frequencies = SweepFrequencies(c.network);
    const TwoPortSweep sweep = SweepTwoPort(c.network, c.elements, frequencies, 50.0);
    ASSERT_EQ(sweep.points.size(), frequencies.size());
    for (std::size_t k = 0; k < frequencies.size(); ++k) {
      SCOPED_TRACE("point " + std::to_string(k));
      const int n = c.network.nodeCount;
      const TwoPortY bare = ReferenceTwoPort(c.elements, n, frequencies[k]);
      const TwoPortY full = ReferenceTwoPort(c.stamped, n, frequencies[k]);
      const TwoPortPoint& p = sweep.points[k];
      ASSERT_TRUE(bits::Same(bare.y11, p.y.y11));
      ASSERT_TRUE(bits::Same(bare.y12, p.y.y12));
      ASSERT_TRUE(bits::Same(bare.y21, p.y.y21));
      ASSERT_TRUE(bits::Same(bare.y22, p.y.y22));
      ASSERT_TRUE(bits::Same(full.y11, p.y11WithSource));
      ASSERT_TRUE(bits::Same(full.y22, p.y22WithLoad));
    }
  }
}

// H = -y21 / (y22 + YL): with y22 + YL as the sweep forms it, the sweep's bits; with YL from
// the load's closed form added to y22, within 1e-12.
TEST(TwoPortParameters, SweepsTransferIsMinusY21OverY22PlusYL) {
  for (const Circuit& c : EngineCircuits()) {
    SCOPED_TRACE(c.label);
    SweepResults results;
    RunSweep(c.network, c.stamped, results);
    const TwoPortSweep sweep = SweepTwoPort(c.network, c.elements, results.frequencies, 50.0);
    const Complex load = c.network.loadImpedance;
    for (std::size_t k = 0; k < results.frequencies.size(); ++k) {
      SCOPED_TRACE("point " + std::to_string(k));
      const TwoPortPoint& p = sweep.points[k];
      const Transfer exact = TransferOf(p.y.y21, p.y22WithLoad);
      ASSERT_TRUE(bits::Same(results.magnitude[k], exact.magnitude));
      ASSERT_TRUE(bits::Same(results.phaseDeg[k], exact.phaseDeg));

      const double w = results.frequencies[k] * kTwoPiOfTheEngine;
      const double gl = load.re > 0 ? 1.0 / load.re : 0.0;
      const double bl = load.im > 0 ? -1.0 / (w * load.im) : load.im < 0 ? w * -load.im : 0.0;
      const Number y22PlusYL = Of(p.y.y22) + Number(gl, bl);
      const Number h = -Of(p.y.y21) / y22PlusYL;
      ASSERT_NEAR(std::abs(h) / results.magnitude[k], 1.0, 1e-12);
      const Transfer summed = TransferOf(p.y.y21, Complex{y22PlusYL.real(), y22PlusYL.imag()});
      ASSERT_NEAR(summed.phaseDeg, results.phaseDeg[k], 1e-9);
    }
  }
}

// The reader's matrices are the elements stamped again with the ports stamped after them.
TEST(TwoPortParameters, WithoutPortImpedancesGivesTheReadersMatricesBeforeThePorts) {
  for (const char* name : {"amplifier.txt", "common-emitter.txt", "two-stage-amplifier.txt",
                           "active-bandpass.txt", "rc-lowpass.txt", "rl-highpass.txt"}) {
    SCOPED_TRACE(name);
    NetworkDescription network;
    ElementMatrices read;
    ReadNetworkFile(std::string(VIZERAD_SOURCE_DIR) + "/examples/" + name, network, read);
    ElementMatrices elements = WithoutPortImpedances(read);
    EXPECT_EQ(elements.elements.size(), read.elements.size());
    StampPortImpedance(elements, network.loadImpedance, 2);
    StampPortImpedance(elements, network.sourceImpedance, 1);
    EXPECT_TRUE(bits::SameAll(std::vector<double>(read.G.begin(), read.G.end()),
                              std::vector<double>(elements.G.begin(), elements.G.end())));
    EXPECT_TRUE(bits::SameAll(std::vector<double>(read.C.begin(), read.C.end()),
                              std::vector<double>(elements.C.begin(), elements.C.end())));
    EXPECT_TRUE(bits::SameAll(
        std::vector<double>(read.inverseInductance.begin(), read.inverseInductance.end()),
        std::vector<double>(elements.inverseInductance.begin(), elements.inverseInductance.end())));
  }
}

TEST(TwoPortParameters, StampsNothingAsStampPortImpedance) {
  struct Case {
    Complex z;
    bool nothing;
  };
  const Case cases[] = {{{0.0, 0.0}, true},   {{-1.0, 0.0}, true},  {{-0.5, 0.0}, true},
                        {{50.0, 0.0}, false}, {{0.0, 1e-3}, false}, {{0.0, -1e-6}, false},
                        {{-1.0, 2.0}, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.z.re) + " " + std::to_string(c.z.im));
    EXPECT_EQ(StampsNothing(c.z), c.nothing);
    ElementMatrices m;
    StampPortImpedance(m, c.z, 1);
    const bool stamped = m.g(1, 1) != 0.0 || m.c(1, 1) != 0.0 || m.inverseL(1, 1) != 0.0;
    EXPECT_EQ(!stamped, c.nothing);
  }
}

// --- Ways of spreading the points --------------------------------------------------------

void ExpectSamePoint(const TwoPortPoint& a, const TwoPortPoint& b) {
  const Complex left[] = {a.y.y11, a.y.y12, a.y.y21,       a.y.y22,        a.z.z11, a.z.z12,
                          a.z.z21, a.z.z22, a.s.s11,       a.s.s12,        a.s.s21, a.s.s22,
                          a.zin,   a.zout,  a.y22WithLoad, a.y11WithSource};
  const Complex right[] = {b.y.y11, b.y.y12, b.y.y21,       b.y.y22,        b.z.z11, b.z.z12,
                           b.z.z21, b.z.z22, b.s.s11,       b.s.s12,        b.s.s21, b.s.s22,
                           b.zin,   b.zout,  b.y22WithLoad, b.y11WithSource};
  for (std::size_t i = 0; i < std::size(left); ++i) {
    SCOPED_TRACE("value " + std::to_string(i));
    ASSERT_TRUE(bits::Same(left[i], right[i], true));
  }
}

// Node 3 resonates to exactly (0, 0) at 1000 rad/s and is reached only through
// transconductances: the block there needs a row exchange, so that point's group of four
// leaves the lanes.
Circuit ResonantCircuit() {
  const double step = std::ldexp(1.0, -10);
  const double start = kOmega1000 - 5 * step;
  return Make("row exchange at point 5", Sweep(4, start, start + 10 * step, 9, 1e5), {50.0, 0.0},
              {1000.0, 0.0}, [](ElementMatrices& m) {
                const double ideal = std::numeric_limits<double>::infinity();
                StampInductor(m, 3, 0, 1.0);
                StampCapacitor(m, 3, 0, 1e-6);
                StampOpAmp(m, 3, 0, 4, ideal, 1.0, 2e-3);
                StampOpAmp(m, 4, 0, 3, ideal, 1.0, 5e-3);
                StampResistor(m, 1, 4, 1000.0);
                StampResistor(m, 4, 0, 2200.0);
                StampResistor(m, 4, 2, 470.0);
                StampResistor(m, 2, 0, 1000.0);
              });
}

TEST(TwoPortParameters, EveryWayOfSpreadingThePointsGivesTheSameBits) {
  std::vector<Circuit> circuits = EngineCircuits();
  circuits.push_back(ResonantCircuit());
  const SweepExecution executions[] = {{SweepLanes::Avx2, 1},
                                       {SweepLanes::Scalar, 3},
                                       {SweepLanes::Avx2, 2},
                                       {SweepLanes::Avx2, 7},
                                       {SweepLanes::Automatic, 0}};
  for (const Circuit& c : circuits) {
    SCOPED_TRACE(c.label);
    const std::vector<double> frequencies = SweepFrequencies(c.network);
    const TwoPortSweep expected =
        SweepTwoPort(c.network, c.elements, frequencies, 50.0, {SweepLanes::Scalar, 1});
    for (const SweepExecution& execution : executions) {
      SCOPED_TRACE("lanes " + std::to_string(static_cast<int>(execution.lanes)) + ", threads " +
                   std::to_string(execution.threads));
      const TwoPortSweep actual = SweepTwoPort(c.network, c.elements, frequencies, 50.0, execution);
      ASSERT_EQ(expected.points.size(), actual.points.size());
      for (std::size_t k = 0; k < expected.points.size(); ++k) {
        SCOPED_TRACE("point " + std::to_string(k));
        ExpectSamePoint(expected.points[k], actual.points[k]);
      }
    }
  }
}

// --- Errors ------------------------------------------------------------------------------

TEST(TwoPortParameters, FailsWhereTheSweepFails) {
  // Node 3 holds only 1 H and 1 uF to ground: at exactly 1000 rad/s its column is zero.
  const Circuit c = Make("isolated tank at node 3", Sweep(3, 10, 1e5, 9, 1000), kIdealSource,
                         kNoLoad, [](ElementMatrices& m) {
                           StampInductor(m, 3, 0, 1.0);
                           StampCapacitor(m, 3, 0, 1e-6);
                           StampResistor(m, 1, 2, 1000.0);
                           StampCapacitor(m, 2, 0, 1e-7);
                         });
  for (const SweepExecution execution :
       {SweepExecution{SweepLanes::Scalar, 1}, SweepExecution{SweepLanes::Avx2, 3}}) {
    try {
      SweepTwoPort(c.network, c.elements, {10.0, 20.0, kOmega1000, 40.0, 50.0, 60.0}, 50.0,
                   execution);
      ADD_FAILURE() << "no error";
    } catch (const FatalErrorException& error) {
      EXPECT_EQ(error.code(), ErrorCode::MatrixNotInvertible);
    }
  }
  for (const int nodeCount : {1, 16}) {
    NetworkDescription network = c.network;
    network.nodeCount = nodeCount;
    try {
      SweepTwoPort(network, c.elements, {10.0}, 50.0);
      ADD_FAILURE() << "no error for " << nodeCount << " nodes";
    } catch (const FatalErrorException& error) {
      EXPECT_EQ(error.code(), ErrorCode::NodeCountNotDefined);
    }
  }
}

}  // namespace
