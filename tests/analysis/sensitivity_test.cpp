// The sensitivities of H from the adjoint network: each stamp's derivative against differences
// of the stamp itself, closed forms of small circuits, and central differences of H computed in
// quadruple precision by an engine of this file's own on generated networks.

#include "analysis/sensitivity.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <complex>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "circuit_builder.h"
#include "errors/errors.h"
#include "netlist/stamps.h"

namespace {

using testcircuit::Sweep;

constexpr double kTwoPi = 6.2831853;                     // the program's 2 pi
constexpr double kDegreesPerRadian = 57.29577957855229;  // the program's 180 / pi

// An element stamped by the netlist's own stamps and listed, as the reader does it.
void Add(ElementMatrices& m, const StampedElement& e) {
  const auto [a, b, c] = e.nodes;
  const auto [v0, v1, v2, v3] = e.values;
  switch (e.kind) {
    case ElementKind::Resistor: StampResistor(m, a, b, v0); break;
    case ElementKind::Capacitor: StampCapacitor(m, a, b, v0); break;
    case ElementKind::Inductor: StampInductor(m, a, b, v0); break;
    case ElementKind::Transistor: StampTransistor(m, a, b, c, v0, v1, v2, v3); break;
    case ElementKind::OpAmp: StampOpAmp(m, a, b, c, v0, v1, v2); break;
  }
  m.elements.push_back(e);
}

StampedElement Two(ElementKind kind, int a, int b, double value) {
  StampedElement e;
  e.kind = kind;
  e.nodes = {a, b, 0};
  e.values = {value, 0.0, 0.0, 0.0};
  return e;
}
StampedElement R(int a, int b, double value) {
  return Two(ElementKind::Resistor, a, b, value);
}
StampedElement C(int a, int b, double value) {
  return Two(ElementKind::Capacitor, a, b, value);
}
StampedElement L(int a, int b, double value) {
  return Two(ElementKind::Inductor, a, b, value);
}
StampedElement Transistor(int base, int collector, int emitter, double h11, double h12, double h21,
                          double h22) {
  StampedElement e;
  e.kind = ElementKind::Transistor;
  e.nodes = {base, collector, emitter};
  e.values = {h11, h12, h21, h22};
  return e;
}
StampedElement OpAmp(int plus, int minus, int output, double rIn, double divisor, double dividend) {
  StampedElement e;
  e.kind = ElementKind::OpAmp;
  e.nodes = {plus, minus, output};
  e.values = {rIn, divisor, dividend, 0.0};
  return e;
}

// Y = G + j(wC + Linv/w) of a single element's stamp, nodes 1 … 15.
using DenseY = std::array<std::array<std::complex<double>, 16>, 16>;
DenseY StampedY(const StampedElement& e, double omega) {
  ElementMatrices m;
  Add(m, e);
  DenseY y{};
  for (int i = 1; i < 16; ++i) {
    for (int j = 1; j < 16; ++j) {
      y[i][j] = {m.g(i, j), omega * m.c(i, j) + m.inverseL(i, j) / omega};
    }
  }
  return y;
}

DenseY Expanded(const StampDerivative& d) {
  DenseY y{};
  for (int t = 0; t < d.count; ++t) {
    const StampDerivativeTerm& term = d.terms[static_cast<std::size_t>(t)];
    const std::complex<double> v{term.value.re, term.value.im};
    const int rows[2] = {term.rowPlus, term.rowMinus};
    const int columns[2] = {term.columnPlus, term.columnMinus};
    for (int r = 0; r < 2; ++r) {
      for (int s = 0; s < 2; ++s) {
        if (rows[r] != 0 && columns[s] != 0) y[rows[r]][columns[s]] += (r == s ? 1.0 : -1.0) * v;
      }
    }
  }
  return y;
}

// Each stamp's derivative against the central difference of the netlist's stamp itself, entry
// by entry over nodes 1 … 15. The stamps are rational in each parameter: a step of 1e-3 of it
// leaves about 1e-6 of an entry's derivative, and the rounding of the stamped entries (up to
// |Y| ~ 1e-16 / 1e-3 of the parameter) comes on top.
TEST(StampDerivative, AgreesWithDifferencesOfTheStamp) {
  struct Case {
    const char* name;
    StampedElement element;
  };
  const Case cases[] = {
      {"resistor 1-2", R(1, 2, 4700.0)},
      {"resistor to ground", R(3, 0, 47.0)},
      {"capacitor 2-5", C(2, 5, 2.2e-9)},
      {"capacitor to ground", C(0, 4, 1e-6)},
      {"inductor 3-4", L(3, 4, 1e-3)},
      {"inductor to ground", L(2, 0, 33e-6)},
      {"transistor, emitter at ground", Transistor(3, 4, 0, 2700.0, 1.5e-4, 220.0, 18e-6)},
      {"transistor, no terminal at ground", Transistor(5, 2, 7, 1200.0, 3e-4, 90.0, 40e-6)},
      {"transistor, collector at ground", Transistor(2, 0, 3, 800.0, 2e-4, 150.0, 1e-5)},
      {"op-amp follower", OpAmp(4, 2, 2, 1e6, 75.0, 2e5)},
      {"op-amp, inverting input at ground", OpAmp(3, 0, 5, 2e5, 20.0, 1e5)},
  };
  const double omega = 12345.0;
  for (const Case& c : cases) {
    const int count = SensitivityParameterCount(c.element.kind);
    for (int p = 0; p < count; ++p) {
      SCOPED_TRACE(std::string(c.name) + ", parameter " + std::to_string(p));
      const double x = c.element.values[static_cast<std::size_t>(p)];
      const double step = x * 1e-3;
      StampedElement up = c.element, down = c.element;
      up.values[static_cast<std::size_t>(p)] = x + step;
      down.values[static_cast<std::size_t>(p)] = x - step;
      const DenseY yUp = StampedY(up, omega), yDown = StampedY(down, omega);
      const DenseY derivative = Expanded(StampDerivativeOf(c.element, p, omega));
      bool changes = false;
      for (int i = 1; i < 16; ++i) {
        for (int j = 1; j < 16; ++j) {
          const std::complex<double> difference = (yUp[i][j] - yDown[i][j]) / (2.0 * step);
          const double rounding =
              1e-12 * std::max(std::abs(yUp[i][j]), std::abs(yDown[i][j])) / std::fabs(x);
          const double tolerance = 1e-5 * std::abs(difference) + rounding;
          EXPECT_NEAR(derivative[i][j].real(), difference.real(), tolerance)
              << "entry " << i << "," << j;
          EXPECT_NEAR(derivative[i][j].imag(), difference.imag(), tolerance)
              << "entry " << i << "," << j;
          if (std::abs(difference) > rounding) changes = true;
        }
      }
      EXPECT_TRUE(changes) << "the parameter changes no entry";
    }
  }
}

struct Expected {
  int element;
  int parameter;
  double magnitude;
  double phaseDeg;
};

struct ClosedForm {
  std::string name;
  NetworkDescription network;
  ElementMatrices matrices;
  double frequency;
  std::vector<Expected> expected;
};

std::vector<ClosedForm> ClosedForms() {
  std::vector<ClosedForm> forms;
  // RC low-pass, H = 1/(1 + jwRC): S_R = S_C = -(wRC)²/(1 + (wRC)²), phase -wRC/(1 + (wRC)²).
  for (const double wrc : {0.01, 0.5, 1.0, 3.0, 100.0}) {
    ClosedForm f{
        "RC low-pass, wRC = " + std::to_string(wrc), Sweep(2, 1.0, 1e6, 10, 100.0), {}, 0.0, {}};
    const double r = 1000.0, c = 1e-6;
    f.frequency = wrc / (r * c) / kTwoPi;
    Add(f.matrices, R(1, 2, r));
    Add(f.matrices, C(2, 0, c));
    // The source's internal impedance enters no sensitivity.
    StampPortImpedance(f.matrices, Complex{50.0, 0.0}, 1);
    const double s = -(wrc * wrc) / (1.0 + wrc * wrc);
    const double phase = -wrc / (1.0 + wrc * wrc) * kDegreesPerRadian;
    f.expected = {{0, 0, s, phase}, {1, 0, s, phase}};
    forms.push_back(f);
  }
  // RL high-pass, H = jwL/(R + jwL): L d ln H/dL = R/(R + jwL) = -R d ln H/dR.
  for (const double ratio : {0.1, 1.0, 10.0}) {  // wL/R
    ClosedForm f{"RL high-pass, wL/R = " + std::to_string(ratio),
                 Sweep(2, 1.0, 1e6, 10, 100.0),
                 {},
                 0.0,
                 {}};
    const double r = 220.0, l = 10e-3;
    f.frequency = ratio * r / l / kTwoPi;
    Add(f.matrices, R(1, 2, r));
    Add(f.matrices, L(2, 0, l));
    const double denominator = 1.0 + ratio * ratio;
    const double s = 1.0 / denominator, phase = -ratio / denominator * kDegreesPerRadian;
    f.expected = {{0, 0, -s, -phase}, {1, 0, s, phase}};
    forms.push_back(f);
  }
  {
    // A divider, H = R2/(R1 + R2): S_R1 = -R1/(R1 + R2), S_R2 = R1/(R1 + R2).
    ClosedForm f{"divider 1k over 3k", Sweep(2, 1.0, 1e3, 10, 100.0), {}, 100.0, {}};
    Add(f.matrices, R(1, 2, 1000.0));
    Add(f.matrices, R(2, 0, 3000.0));
    f.expected = {{0, 0, -0.25, 0.0}, {1, 0, 0.25, 0.0}};
    forms.push_back(f);
  }
  {
    // The same through an internal node, with a resistor to a node above the node count that
    // acts as ground, and the load stamped: H = R3/(R1 + R2 + R3), R3 = 2k || 2k || 1k load.
    ClosedForm f{"divider through node 3", Sweep(3, 1.0, 1e3, 10, 100.0), {}, 100.0, {}};
    Add(f.matrices, R(1, 3, 1000.0));
    Add(f.matrices, R(3, 2, 1000.0));
    Add(f.matrices, R(2, 0, 2000.0));
    Add(f.matrices, R(2, 5, 2000.0));
    StampPortImpedance(f.matrices, Complex{1000.0, 0.0}, 2);
    // R3 = 500 ohm, H = 500/2500: S_R1 = S_R2 = -1000/2500; R3's own sensitivity 2000/2500
    // shared by each 2k resistor in proportion to its conductance, a quarter of 1/500.
    f.expected = {
        {0, 0, -0.4, 0.0}, {1, 0, -0.4, 0.0}, {2, 0, 0.8 * 0.25, 0.0}, {3, 0, 0.8 * 0.25, 0.0}};
    forms.push_back(f);
  }
  {
    // A common-emitter stage, base at node 1, collector at node 2 with Rc to ground:
    // H = -h21/D, D = h11 (h22 + 1/Rc) - h12 h21. S_h11 = -h11 (h22 + 1/Rc)/D,
    // S_h12 = S_h21 - 1 = h12 h21/D, S_h22 = -h11 h22/D, S_Rc = h11/(Rc D).
    const double h11 = 2700.0, h12 = 1.5e-4, h21 = 220.0, h22 = 18e-6, rc = 4700.0;
    ClosedForm f{"common-emitter stage", Sweep(2, 1.0, 1e3, 10, 100.0), {}, 100.0, {}};
    Add(f.matrices, Transistor(1, 2, 0, h11, h12, h21, h22));
    Add(f.matrices, R(2, 0, rc));
    const double d = h11 * (h22 + 1.0 / rc) - h12 * h21;
    f.expected = {{0, 0, -h11 * (h22 + 1.0 / rc) / d, 0.0},
                  {0, 1, h12 * h21 / d, 0.0},
                  {0, 2, 1.0 + h12 * h21 / d, 0.0},
                  {0, 3, -h11 * h22 / d, 0.0},
                  {1, 0, h11 / (rc * d), 0.0}};
    forms.push_back(f);
  }
  {
    // A transconductance stage: input at node 1 to ground, output into R: H = gm R with
    // gm = dividend/divisor; rIn hangs on node 1 alone and enters nothing.
    ClosedForm f{"op-amp transconductance stage", Sweep(2, 1.0, 1e3, 10, 100.0), {}, 100.0, {}};
    Add(f.matrices, OpAmp(1, 0, 2, 1e6, 75.0, 2e5));
    Add(f.matrices, R(2, 0, 10.0));
    f.expected = {{0, 0, 0.0, 0.0}, {0, 1, -1.0, 0.0}, {0, 2, 1.0, 0.0}, {1, 0, 1.0, 0.0}};
    forms.push_back(f);
  }
  return forms;
}

TEST(Sensitivity, ClosedFormsOfSmallCircuits) {
  for (const ClosedForm& f : ClosedForms()) {
    SCOPED_TRACE(f.name);
    const SensitivityPoint point = ComputeSensitivities(f.network, f.matrices, f.frequency);
    ASSERT_EQ(point.point.frequency, f.frequency);
    for (const Expected& e : f.expected) {
      SCOPED_TRACE("element " + std::to_string(e.element) + ", parameter " +
                   std::to_string(e.parameter));
      const ParameterSensitivity* found = nullptr;
      for (const ParameterSensitivity& p : point.parameters) {
        if (p.element == static_cast<std::size_t>(e.element) && p.parameter == e.parameter) {
          found = &p;
        }
      }
      ASSERT_NE(found, nullptr);
      EXPECT_NEAR(found->magnitude, e.magnitude, 1e-12 * std::max(1.0, std::fabs(e.magnitude)));
      EXPECT_NEAR(found->phaseDeg, e.phaseDeg, 1e-10 * std::max(1.0, std::fabs(e.phaseDeg)));
      EXPECT_EQ(found->value, f.matrices.elements[static_cast<std::size_t>(e.element)]
                                  .values[static_cast<std::size_t>(e.parameter)]);
    }
  }
}

// Every parameter of every element once, in the elements' order and then their values'.
TEST(Sensitivity, ListsEveryParameterOfEveryElementInOrder) {
  NetworkDescription d;
  ElementMatrices m;
  testcircuit::BuildExampleAmplifier(d, m);
  ElementMatrices listed;
  Add(listed, R(3, 0, 47000.0));
  Add(listed, R(4, 0, 4700.0));
  Add(listed, C(1, 3, 10e-6));
  Add(listed, Transistor(3, 4, 0, 2700.0, 1.5e-4, 220.0, 18e-6));
  Add(listed, OpAmp(4, 2, 2, 1e6, 75.0, 2e5));
  StampPortImpedance(listed, Complex{10000.0, 0.0}, 2);
  StampPortImpedance(listed, Complex{50.0, 0.0}, 1);
  const SensitivityPoint point = ComputeSensitivities(d, listed, 1000.0);
  const std::vector<std::pair<std::size_t, int>> order = {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {3, 1},
                                                          {3, 2}, {3, 3}, {4, 0}, {4, 1}, {4, 2}};
  ASSERT_EQ(point.parameters.size(), order.size());
  for (std::size_t i = 0; i < order.size(); ++i) {
    EXPECT_EQ(point.parameters[i].element, order[i].first) << i;
    EXPECT_EQ(point.parameters[i].parameter, order[i].second) << i;
  }
  // The point is the sweep's: the same matrices analysed at the source frequency.
  const PointResult alone = AnalyseAtFrequency(d, m, 1000.0);
  EXPECT_EQ(point.point.magnitude, alone.magnitude);
  EXPECT_EQ(point.point.phaseDeg, alone.phaseDeg);
  const double magnitude = std::hypot(point.transfer.re, point.transfer.im);
  EXPECT_NEAR(magnitude, alone.magnitude, 1e-12 * alone.magnitude);
}

TEST(Sensitivity, UndefinedTransferGivesNaNAndABadInternalBlockTheSweepsError) {
  {
    // Nothing at node 2: y22 = 0, H is not defined; the sweep stores NaN there.
    NetworkDescription d = Sweep(2, 1.0, 1e3, 10, 100.0);
    ElementMatrices m;
    Add(m, R(1, 0, 1000.0));
    const SensitivityPoint point = ComputeSensitivities(d, m, 100.0);
    ASSERT_EQ(point.parameters.size(), 1u);
    EXPECT_TRUE(std::isnan(point.parameters[0].magnitude));
    EXPECT_TRUE(std::isnan(point.parameters[0].phaseDeg));
    EXPECT_TRUE(std::isnan(point.point.magnitude));
  }
  {
    // Node 3 declared and left unconnected: the sweep's error 20.
    NetworkDescription d = Sweep(3, 1.0, 1e3, 10, 100.0);
    ElementMatrices m;
    Add(m, R(1, 2, 1000.0));
    Add(m, R(2, 0, 1000.0));
    try {
      ComputeSensitivities(d, m, 100.0);
      FAIL() << "no error";
    } catch (const FatalErrorException& error) {
      EXPECT_EQ(error.code(), ErrorCode::MatrixNotInvertible);
    }
  }
}

TEST(Sensitivity, OrderedByMagnitudeLargestFirstTiesInFileOrderNaNLast) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  std::vector<ParameterSensitivity> parameters;
  const double magnitudes[] = {0.25, -0.75, nan, 0.75, -0.25, 0.0, 1.0};
  for (std::size_t i = 0; i < std::size(magnitudes); ++i) {
    ParameterSensitivity p;
    p.element = i;
    p.magnitude = magnitudes[i];
    parameters.push_back(p);
  }
  const std::vector<ParameterSensitivity> sorted = ByMagnitudeSensitivity(parameters);
  const std::vector<std::size_t> expected = {6, 1, 3, 0, 4, 5, 2};
  ASSERT_EQ(sorted.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(sorted[i].element, expected[i]) << i;
}

// ---- Central differences in quadruple precision on generated networks ----

// The reference's arithmetic: 113 bits. Long double's 64 (x87) do not suffice: the generated
// networks' op-amps (gm of up to 1000 S beside megohms) give node matrices conditioned up to
// 1e14, and a central difference in 64 bits then missed 1e-7 on about one network in a hundred,
// where it disagreed with this one and the program did not.
#if defined(__SIZEOF_FLOAT128__)
using Real = __float128;
#else
using Real = long double;  // quadruple where long double is (aarch64 and the like)
#endif
using Wide = std::complex<Real>;
Real Size(Wide w) {
  const Real re = w.real(), im = w.imag();
  return (re < 0 ? -re : re) + (im < 0 ? -im : im);
}
using WideY = std::array<std::array<Wide, 16>, 16>;

// The node matrix as the sweep forms it from the three real matrices, each entry
// G + j(Linv/w + wC) in double (the model whose H the program computes), held in Real.
WideY NodeMatrixOf(const ElementMatrices& m, double frequency) {
  const double omega = frequency * kTwoPi;
  WideY y{};
  for (int i = 1; i < 16; ++i) {
    for (int j = 1; j < 16; ++j) {
      y[i][j] = Wide(m.g(i, j), m.inverseL(i, j) / omega + omega * m.c(i, j));
    }
  }
  return y;
}

// `sign` times one element's admittances, written in Real from its circuit:
// conductance, jwC, 1/(jwL), the transistor's y parameters between base, collector and
// emitter, the op-amp's input resistance and its current gm (V+ - V-) out of the output node.
void AddWideStamp(WideY& y, const StampedElement& e, const std::array<Real, 4>& v, Real omega,
                  Real sign) {
  auto branch = [&](int a, int b, Wide admittance) {
    admittance *= sign;
    y[a][a] += admittance;
    y[b][b] += admittance;
    y[a][b] -= admittance;
    y[b][a] -= admittance;
  };
  const auto [a, b, c] = e.nodes;
  switch (e.kind) {
    case ElementKind::Resistor: branch(a, b, Real(1.0) / v[0]); break;
    case ElementKind::Capacitor: branch(a, b, Wide(Real(0.0), omega * v[0])); break;
    case ElementKind::Inductor: branch(a, b, Real(1.0) / Wide(Real(0.0), omega * v[0])); break;
    case ElementKind::Transistor: {
      const Real h11 = v[0], h12 = v[1], h21 = v[2], h22 = v[3];
      const Real yp[2][2] = {{Real(1.0) / h11, -h12 / h11}, {h21 / h11, h22 - h12 * h21 / h11}};
      const int terminals[2] = {a, b};
      for (int r = 0; r < 2; ++r) {
        for (int s = 0; s < 2; ++s) {
          const Real entry = sign * yp[r][s];
          y[terminals[r]][terminals[s]] += entry;
          y[terminals[r]][c] -= entry;
          y[c][terminals[s]] -= entry;
          y[c][c] += entry;
        }
      }
      break;
    }
    case ElementKind::OpAmp: {
      branch(a, b, Real(1.0) / v[0]);
      const Real gm = sign * v[2] / v[1];
      y[c][a] -= gm;
      y[c][b] += gm;
      break;
    }
  }
}

// A v = rhs for A the nodes 2 … n of y (a node above n is ground), by Gaussian elimination
// with partial pivoting in Real; rhs and v are indexed by node - 2.
std::vector<Wide> SolveNodes(const WideY& y, int n, std::vector<Wide> rhs) {
  const int size = n - 1;
  std::vector<std::vector<Wide>> a(static_cast<std::size_t>(size),
                                   std::vector<Wide>(static_cast<std::size_t>(size) + 1));
  for (int i = 0; i < size; ++i) {
    for (int j = 0; j < size; ++j) a[i][j] = y[i + 2][j + 2];
    a[i][size] = rhs[static_cast<std::size_t>(i)];
  }
  for (int k = 0; k < size; ++k) {
    int pivot = k;
    for (int i = k + 1; i < size; ++i) {
      if (Size(a[i][k]) > Size(a[pivot][k])) pivot = i;
    }
    std::swap(a[k], a[pivot]);
    for (int i = k + 1; i < size; ++i) {
      const Wide factor = a[i][k] / a[k][k];
      for (int j = k; j <= size; ++j) a[i][j] -= factor * a[k][j];
    }
  }
  std::vector<Wide> v(static_cast<std::size_t>(size));
  for (int i = size - 1; i >= 0; --i) {
    Wide sum = a[i][size];
    for (int j = i + 1; j < size; ++j) sum -= a[i][j] * v[j];
    v[i] = sum / a[i][i];
  }
  return v;
}

// The node voltages 0 … 15 with U1 = 1 and no outside current into nodes 2 … n; H is node 2's.
std::array<Wide, 16> NodeVoltages(const WideY& y, int n) {
  std::vector<Wide> drive;
  for (int node = 2; node <= n; ++node) drive.push_back(-y[node][1]);
  const std::vector<Wide> v = SolveNodes(y, n, drive);
  std::array<Wide, 16> voltages{};
  voltages[1] = Real(1.0);
  for (int node = 2; node <= n; ++node) voltages[node] = v[static_cast<std::size_t>(node - 2)];
  return voltages;
}

// H(y + dy) - H(y) without the cancellation of two nearly equal H: from Y x = 0 (rows 2 … n)
// before and after, (A + dA) (x' - x) = -dY x exactly, solved for x' - x.
Wide TransferChange(const WideY& y, const WideY& dy, int n) {
  const std::array<Wide, 16> x = NodeVoltages(y, n);
  WideY moved = y;
  std::vector<Wide> rhs;
  for (int i = 2; i <= n; ++i) {
    Wide sum = Real(0.0);
    for (int j = 1; j <= n; ++j) {
      sum += dy[i][j] * x[j];
      moved[i][j] += dy[i][j];
    }
    rhs.push_back(-sum);
  }
  return SolveNodes(moved, n, rhs)[0];
}

// A small generator of its own: 64-bit LCG, values spread log-uniformly.
class Random {
 public:
  explicit Random(std::uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 1) {}
  std::uint64_t Next() {
    state_ = state_ * 6364136223846793005ull + 1442695040888963407ull;
    return state_ >> 11;
  }
  double Uniform() { return static_cast<double>(Next()) / 9007199254740992.0; }
  int Below(int count) { return static_cast<int>(Uniform() * count); }
  double LogUniform(double lo, double hi) { return lo * std::pow(hi / lo, Uniform()); }

 private:
  std::uint64_t state_;
};

struct Generated {
  NetworkDescription network;
  ElementMatrices matrices;
  double frequency = 0.0;
};

// A tree of resistors ties every node to ground or a lower node (node 2 to node 1), so that
// none floats; then elements of every kind between random nodes (ground and nodes above the
// count among them), a load, and the source's internal impedance. Every two-terminal element has an
// impedance of 10 ohm to 1 Mohm at the frequency, as circuits are built: a millihenry at 1 Hz
// beside 100 kohm would leave the network's H to the last bits of its matrices, which no difference
// can resolve.
Generated Generate(std::uint64_t seed) {
  Random random(seed);
  Generated g;
  const int n = 2 + random.Below(10);
  g.frequency = random.LogUniform(10.0, 1e6);
  g.network = Sweep(n, 1.0, 1e7, 10, 1000.0);
  const double omega = g.frequency * kTwoPi;
  auto impedance = [&] { return random.LogUniform(10.0, 1e6); };
  // Node 2 hangs on node 1, so that H is rarely 0.
  for (int node = 2; node <= n; ++node) {
    const int parent = node == 2 ? 1 : random.Below(node);
    Add(g.matrices, R(node, parent, random.LogUniform(100.0, 100e3)));
  }
  auto anyNode = [&] { return random.Below(n + 3); };  // 0 … n + 2
  const int extra = 2 + random.Below(2 * n);
  for (int i = 0; i < extra; ++i) {
    int a = anyNode(), b = anyNode();
    if (a == b) b = (a + 1) % (n + 1);
    switch (random.Below(6)) {
      case 0: Add(g.matrices, R(a, b, impedance())); break;
      case 1:
      case 2: Add(g.matrices, C(a, b, 1.0 / (omega * impedance()))); break;
      case 3: Add(g.matrices, L(a, b, impedance() / omega)); break;
      case 4: {
        int e = anyNode();
        if (e == a || e == b) e = 0;
        if (a == 0) a = 1 + random.Below(n);
        Add(g.matrices,
            Transistor(a, b, e, random.LogUniform(500.0, 10e3), random.LogUniform(1e-5, 1e-3),
                       random.LogUniform(20.0, 400.0), random.LogUniform(1e-6, 1e-4)));
        break;
      }
      default: {
        const int output = 1 + random.Below(n);
        Add(g.matrices, OpAmp(a, b, output, random.LogUniform(1e4, 1e7),
                              random.LogUniform(10.0, 100.0), random.LogUniform(1e2, 1e4)));
        // The output drives a resistor of its own, as an op-amp's output stage would.
        Add(g.matrices, R(output, 0, random.LogUniform(50.0, 5000.0)));
        break;
      }
    }
  }
  if (random.Below(2) == 0) {
    g.network.loadImpedance = {random.LogUniform(100.0, 1e5), 0.0};
    if (random.Below(2) == 0) g.network.loadImpedance.im = -1.0 / (omega * impedance());
    StampPortImpedance(g.matrices, g.network.loadImpedance, 2);
  }
  g.network.sourceImpedance = {random.LogUniform(1.0, 1000.0), 0.0};
  StampPortImpedance(g.matrices, g.network.sourceImpedance, 1);
  return g;
}

// Every parameter of every generated network against central differences of H in quadruple
// precision: the program's node matrix with the element's own admittances, written here, moved
// from p to p ± s. Within 1e-7 of S and of p dphi/dp (compared in radians, the two parts of
// p H'/H), or 1e-12 where they are at most 1e-6.
TEST(Sensitivity, AgreesWithQuadruplePrecisionCentralDifferencesOnGeneratedNetworks) {
  int checked = 0, leftOut = 0;
  for (std::uint64_t seed = 1; seed <= 300; ++seed) {
    const Generated g = Generate(seed);
    const int n = g.network.nodeCount;
    SCOPED_TRACE("seed " + std::to_string(seed) + ", " + std::to_string(n) + " nodes");
    const SensitivityPoint point = ComputeSensitivities(g.network, g.matrices, g.frequency);
    const WideY base = NodeMatrixOf(g.matrices, g.frequency);
    const Wide h = NodeVoltages(base, n)[2];
    if (Size(h) < 1e-9) {  // H about 0: no relative sensitivity to speak of
      ++leftOut;
      continue;
    }
    const Real omega = static_cast<Real>(g.frequency) * kTwoPi;
    for (const ParameterSensitivity& p : point.parameters) {
      SCOPED_TRACE("element " + std::to_string(p.element) + ", parameter " +
                   std::to_string(p.parameter));
      const StampedElement element = g.matrices.elements[p.element];
      std::array<Real, 4> values{};
      for (std::size_t k = 0; k < 4; ++k) values[k] = element.values[k];
      const Real x = p.value;
      auto difference = [&](Real relativeStep) {
        const Real step = x * relativeStep;
        std::array<Real, 4> up = values, down = values;
        up[static_cast<std::size_t>(p.parameter)] = x + step;
        down[static_cast<std::size_t>(p.parameter)] = x - step;
        WideY below = base;
        AddWideStamp(below, element, values, omega, -Real(1.0));
        AddWideStamp(below, element, down, omega, Real(1.0));
        WideY change{};
        AddWideStamp(change, element, up, omega, Real(1.0));
        AddWideStamp(change, element, down, omega, -Real(1.0));
        return TransferChange(below, change, n) / (Real(2.0) * step) / h * x;
      };
      // Richardson's extrapolation of the central differences of steps 4s, 2s and s cancels
      // their s² and s⁴ errors.
      const Wide d4 = difference(Real(4e-4)), d2 = difference(Real(2e-4)),
                 d1 = difference(Real(1e-4));
      const Wide e2 = (Real(4.0) * d2 - d4) / Real(3.0), e1 = (Real(4.0) * d1 - d2) / Real(3.0);
      const Wide relative = (Real(16.0) * e1 - e2) / Real(15.0);
      const double magnitude = static_cast<double>(relative.real());
      const double phase = static_cast<double>(relative.imag());
      auto tolerance = [](double expected) {
        return std::fabs(expected) <= 1e-6 ? 1e-12 : 1e-7 * std::fabs(expected);
      };
      EXPECT_NEAR(p.magnitude, magnitude, tolerance(magnitude));
      EXPECT_NEAR(p.phaseDeg / kDegreesPerRadian, phase, tolerance(phase));
      ++checked;
    }
  }
  // Nearly every network is compared.
  EXPECT_LT(leftOut, 15);
  EXPECT_GT(checked, 3000);
}

// The largest alone are the whole ordered list's first ones, equal |S| in file order and a NaN
// last among them: on generated networks, a ladder of equal resistors (every |S| tied in
// pairs) and a network whose H is not defined.
TEST(Sensitivity, LargestAreTheFirstOfTheOrderedList) {
  struct Case {
    std::string name;
    NetworkDescription network;
    ElementMatrices matrices;
    double frequency;
  };
  std::vector<Case> cases;
  for (std::uint64_t seed = 1; seed <= 40; ++seed) {
    Generated g = Generate(seed);
    cases.push_back({"seed " + std::to_string(seed), g.network, g.matrices, g.frequency});
  }
  {
    Case ladder{"equal resistors", Sweep(4, 1.0, 1e3, 10, 100.0), {}, 100.0};
    for (int node = 2; node <= 4; ++node) {
      Add(ladder.matrices, R(node - 1, node, 1000.0));
      Add(ladder.matrices, R(node, 0, 1000.0));
    }
    cases.push_back(ladder);
  }
  {
    Case undefined{"nothing at node 2", Sweep(2, 1.0, 1e3, 10, 100.0), {}, 100.0};
    Add(undefined.matrices, R(1, 0, 1000.0));
    Add(undefined.matrices, C(1, 0, 1e-6));
    cases.push_back(undefined);
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<ParameterSensitivity> all =
        ByMagnitudeSensitivity(ComputeSensitivities(c.network, c.matrices, c.frequency).parameters);
    for (const std::size_t count :
         {std::size_t{0}, std::size_t{1}, std::size_t{5}, all.size(), all.size() + 3}) {
      SCOPED_TRACE("count " + std::to_string(count));
      const SensitivityPoint largest =
          ComputeLargestSensitivities(c.network, c.matrices, c.frequency, count);
      ASSERT_EQ(largest.parameters.size(), std::min(count, all.size()));
      for (std::size_t i = 0; i < largest.parameters.size(); ++i) {
        EXPECT_EQ(largest.parameters[i].element, all[i].element) << i;
        EXPECT_EQ(largest.parameters[i].parameter, all[i].parameter) << i;
        EXPECT_EQ(std::isnan(largest.parameters[i].magnitude), std::isnan(all[i].magnitude));
        if (!std::isnan(all[i].magnitude)) {
          EXPECT_EQ(largest.parameters[i].magnitude, all[i].magnitude);
        }
      }
    }
  }
}

}  // namespace
