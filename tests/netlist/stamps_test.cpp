/*
 * Checks the functions that add one circuit element at a time to the node matrices of conductance,
 * capacitance and inverse inductance. Each test starts from its own ElementMatrices, stamps one or
 * two elements, and compares the result with values worked out by hand. Most comparisons go
 * through NonZero, which reduces a matrix to its occupied positions, so an entry in the wrong
 * place fails just as a wrong value does. Apart from the clearing test, the tests stamp without
 * clearing first and so also rely on a new ElementMatrices being all zero.
 */
#include "netlist/stamps.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>
#include <utility>

#include "netlist/network.h"

namespace {

using Matrix = std::array<double, kNodeMatrixSize * kNodeMatrixSize>;
using Entries = std::map<std::pair<int, int>, double>;

// Every non-zero entry of a matrix, keyed by (row, column).
Entries NonZero(const Matrix& m) {
  Entries entries;
  for (int i = 0; i < kNodeMatrixSize; ++i) {
    for (int j = 0; j < kNodeMatrixSize; ++j) {
      // Row-major index: row i, column j. Contributions that cancel to exactly 0.0 count as no
      // entry, while a NaN counts as one because it compares unequal to 0.0.
      if (m[i * kNodeMatrixSize + j] != 0.0) {
        entries[{i, j}] = m[i * kNodeMatrixSize + j];
      }
    }
  }
  return entries;
}

bool AllZero(const Matrix& m) {
  return NonZero(m).empty();
}

// The equal sizes together with the lookup of each expected position prove that both sets of
// positions are the same. An expected value of 0.0 can therefore never match; leave such an entry
// out of the list. A relative of 0.0 asks for exact equality, otherwise the tolerance scales with
// the value: 1e-12 on an entry of 0.08 allows 8e-14.
void ExpectEntries(const Matrix& m, const Entries& expected, double relative) {
  const Entries actual = NonZero(m);
  ASSERT_EQ(actual.size(), expected.size());
  for (const auto& [position, value] : expected) {
    SCOPED_TRACE(testing::Message()
                 << "entry (" << position.first << ", " << position.second << ")");
    ASSERT_EQ(actual.count(position), 1u);
    if (relative == 0.0) {
      EXPECT_EQ(actual.at(position), value);
    } else {
      EXPECT_NEAR(actual.at(position), value, std::fabs(value) * relative);
    }
  }
}

TEST(ClearElementMatrices, ZeroesAllThreeMatrices) {
  ElementMatrices m;
  // Non-zero fills, so that the test cannot pass merely because a new object starts at zero.
  m.G.fill(1.5);
  m.C.fill(-2.0);
  m.inverseInductance.fill(3.0);
  ClearElementMatrices(m);
  EXPECT_TRUE(AllZero(m.G));
  EXPECT_TRUE(AllZero(m.C));
  EXPECT_TRUE(AllZero(m.inverseInductance));
}

TEST(StampResistor, OneKilohmBetweenNodesOneAndTwo) {
  ElementMatrices m;
  StampResistor(m, 1, 2, 1000.0);
  ExpectEntries(m.G, {{{1, 1}, 0.001}, {{2, 2}, 0.001}, {{1, 2}, -0.001}, {{2, 1}, -0.001}}, 0.0);
  EXPECT_TRUE(AllZero(m.C));
  EXPECT_TRUE(AllZero(m.inverseInductance));
}

TEST(StampResistor, ParallelResistorsAddUp) {
  ElementMatrices m;
  StampResistor(m, 1, 2, 1000.0);
  // The nodes are swapped on purpose: a resistor has no direction, and the second stamp must add
  // to the first instead of replacing it, 0.001 + 0.001 = 0.002.
  StampResistor(m, 2, 1, 1000.0);
  ExpectEntries(m.G, {{{1, 1}, 0.002}, {{2, 2}, 0.002}, {{1, 2}, -0.002}, {{2, 1}, -0.002}}, 0.0);
}

TEST(StampResistor, ToGroundAlsoTouchesRowAndColumnZero) {
  ElementMatrices m;
  StampResistor(m, 3, 0, 250.0);
  ExpectEntries(m.G, {{{3, 3}, 0.004}, {{0, 0}, 0.004}, {{3, 0}, -0.004}, {{0, 3}, -0.004}}, 0.0);
}

TEST(StampCapacitor, OneMicrofaradFromNodeTwoToGround) {
  ElementMatrices m;
  StampCapacitor(m, 2, 0, 1e-6);
  EXPECT_EQ(m.c(2, 2), 1e-6);
  EXPECT_EQ(m.c(2, 0), -1e-6);
  EXPECT_EQ(m.c(0, 2), -1e-6);
  EXPECT_EQ(m.c(0, 0), 1e-6);
  EXPECT_EQ(NonZero(m.C).size(), 4u);
  EXPECT_TRUE(AllZero(m.G));
  EXPECT_TRUE(AllZero(m.inverseInductance));
}

TEST(StampCapacitor, BetweenTwoNodes) {
  ElementMatrices m;
  StampCapacitor(m, 1, 3, 1e-5);
  ExpectEntries(m.C, {{{1, 1}, 1e-5}, {{3, 3}, 1e-5}, {{1, 3}, -1e-5}, {{3, 1}, -1e-5}}, 0.0);
}

TEST(StampInductor, TenMillihenryCarriesTheSignOfOneOverJOmegaL) {
  ElementMatrices m;
  StampInductor(m, 1, 2, 0.01);
  // 1/(jωL) equals -j/(ωL), so the matrix holds the factor of j/ω: -1/0.01 = -100 on the diagonal
  // and +100 off it, the opposite signs to a resistor or capacitor.
  ExpectEntries(m.inverseInductance,
                {{{1, 1}, -100.0}, {{2, 2}, -100.0}, {{1, 2}, 100.0}, {{2, 1}, 100.0}}, 0.0);
  EXPECT_TRUE(AllZero(m.G));
  EXPECT_TRUE(AllZero(m.C));
}

TEST(StampOpAmp, InputResistanceAndTransconductance) {
  ElementMatrices m;
  // rIn 1 megohm, gm = 2e5 / 75 = 2666.666... siemens; output node 3 connected to nothing.
  StampOpAmp(m, 1, 2, 3, 1e6, 75.0, 2e5);
  ExpectEntries(m.G,
                {{{1, 1}, 1e-6},
                 {{2, 2}, 1e-6},
                 {{1, 2}, -1e-6},
                 {{2, 1}, -1e-6},
                 {{3, 1}, -2666.6666666666667},
                 {{3, 2}, 2666.6666666666667}},
                1e-15);
  EXPECT_EQ(m.g(3, 3), 0.0);
}

TEST(StampOpAmp, FollowerOutputOnInvertingInput) {
  ElementMatrices m;
  // Output tied to the inverting input: gm lands on (o, o) through the (o, n) entry only.
  StampOpAmp(m, 4, 2, 2, 1e6, 75.0, 2e5);
  // Row 2 is both the inverting input and the output, so input conductance and gm add up in one
  // entry. The tolerance of 1e-9 absorbs the rounding of that sum yet is far below 1e-6, so a lost
  // input conductance would still be noticed.
  EXPECT_NEAR(m.g(2, 2), 1e-6 + 2666.6666666666667, 1e-9);
  EXPECT_NEAR(m.g(2, 4), -1e-6 - 2666.6666666666667, 1e-9);
  EXPECT_EQ(m.g(4, 4), 1e-6);
  EXPECT_EQ(m.g(4, 2), -1e-6);
}

TEST(StampOpAmp, NodeZeroEntriesAreAddedToo) {
  ElementMatrices m;
  // The divisor comes before the dividend in the argument list: gm = 5.0 / 1.0 = 5.
  StampOpAmp(m, 1, 0, 2, 1000.0, 1.0, 5.0);
  ExpectEntries(m.G,
                {{{1, 1}, 0.001},
                 {{0, 0}, 0.001},
                 {{1, 0}, -0.001},
                 {{0, 1}, -0.001},
                 {{2, 1}, -5.0},
                 {{2, 0}, 5.0}},
                0.0);
}

// h11 2.7 kilohm, h12 1.5e-4, h21 220, h22 18 microsiemens: deltaH = 0.0486 - 0.033 = 0.0156.
constexpr double kH11 = 2700.0, kH12 = 1.5e-4, kH21 = 220.0, kH22 = 18e-6;
// In these names the first letter is the row and the second the column, for base, collector and
// emitter. deltaH is h11 * h22 - h12 * h21.
constexpr double kBB = 1.0 / 2700.0;        // 1 / h11
constexpr double kBC = -1.5e-4 / 2700.0;    // -h12 / h11
constexpr double kBE = -0.99985 / 2700.0;   // (h12 - 1) / h11
constexpr double kCB = 220.0 / 2700.0;      // h21 / h11
constexpr double kCC = 0.0156 / 2700.0;     // deltaH / h11
constexpr double kCE = -220.0156 / 2700.0;  // (-h21 - deltaH) / h11
constexpr double kEB = -221.0 / 2700.0;     // (-1 - h21) / h11
constexpr double kEC = -0.01545 / 2700.0;   // (h12 - deltaH) / h11
constexpr double kEE = 221.01545 / 2700.0;  // (1 - h12 + h21 + deltaH) / h11

TEST(StampTransistor, EmitterAtGroundAddsFourEntries) {
  ElementMatrices m;
  StampTransistor(m, 3, 4, 0, kH11, kH12, kH21, kH22);
  // Unlike the two-terminal elements and the op-amp, a transistor leaves row and column 0
  // untouched; any entry there would break the count of four.
  ExpectEntries(m.G, {{{3, 3}, kBB}, {{3, 4}, kBC}, {{4, 3}, kCB}, {{4, 4}, kCC}}, 1e-12);
}

TEST(StampTransistor, CollectorAtGroundAddsFourEntries) {
  ElementMatrices m;
  StampTransistor(m, 1, 0, 2, kH11, kH12, kH21, kH22);
  ExpectEntries(m.G, {{{1, 1}, kBB}, {{1, 2}, kBE}, {{2, 1}, kEB}, {{2, 2}, kEE}}, 1e-12);
}

TEST(StampTransistor, NoTerminalAtGroundAddsNineEntriesThatSumToZero) {
  ElementMatrices m;
  StampTransistor(m, 1, 2, 3, kH11, kH12, kH21, kH22);
  ExpectEntries(m.G,
                {{{1, 1}, kBB},
                 {{1, 2}, kBC},
                 {{1, 3}, kBE},
                 {{2, 1}, kCB},
                 {{2, 2}, kCC},
                 {{2, 3}, kCE},
                 {{3, 1}, kEB},
                 {{3, 2}, kEC},
                 {{3, 3}, kEE}},
                1e-12);
  // Each row sums to zero because equal voltages on all three terminals drive no current, and each
  // column because the terminal currents cancel. For the base row: 1 - h12 + (h12 - 1) = 0.
  for (int k = 1; k <= 3; ++k) {
    SCOPED_TRACE(testing::Message() << "row and column " << k);
    EXPECT_NEAR(m.g(k, 1) + m.g(k, 2) + m.g(k, 3), 0.0, 1e-15);
    EXPECT_NEAR(m.g(1, k) + m.g(2, k) + m.g(3, k), 0.0, 1e-15);
  }
}

TEST(StampTransistor, ZeroH11GivesInfiniteEntries) {
  ElementMatrices m;
  StampTransistor(m, 1, 2, 0, 0.0, 0.0, 100.0, 1e-5);
  // Division by a zero h11 is passed on as infinity, not reported. Only the entries with non-zero
  // numerators, 1 and h21 = 100, are checked; the numerators -h12 and deltaH are both 0 here.
  EXPECT_TRUE(std::isinf(m.g(1, 1)));
  EXPECT_TRUE(std::isinf(m.g(2, 1)));
}

struct PortCase {
  const char* label;
  // The imaginary part is no reactance in ohms: a positive one is an inductance in henries, a
  // negative one a capacitance in farads. The real part counts only when positive.
  Complex z;
  int node;
  double g, c, inverseL;  // expected (node, node) entries
};

TEST(StampPortImpedance, Table) {
  const PortCase cases[] = {
      {"50 ohms at node 1", {50.0, 0.0}, 1, 0.02, 0.0, 0.0},
      {"default load -1 stamps nothing", {-1.0, 0.0}, 2, 0.0, 0.0, 0.0},
      {"-0.5 stamps nothing", {-0.5, 0.0}, 2, 0.0, 0.0, 0.0},
      {"0 + j0 stamps nothing", {0.0, 0.0}, 1, 0.0, 0.0, 0.0},
      {"0 + j0.001: inductance of 1 mH", {0.0, 0.001}, 2, 0.0, 0.0, -1000.0},
      // Capacitive load: a capacitance of |X| farads, added as a positive number.
      {"0 - j1e-6: capacitance of 1 uF", {0.0, -1e-6}, 1, 0.0, 1e-6, 0.0},
      {"100 - j2e-6: conductance and capacitance", {100.0, -2e-6}, 2, 0.01, 2e-6, 0.0},
      {"1k + j0.5: conductance and inductance", {1000.0, 0.5}, 2, 0.001, 0.0, -2.0},
  };
  for (const PortCase& test : cases) {
    SCOPED_TRACE(test.label);
    ElementMatrices m;
    StampPortImpedance(m, test.z, test.node);
    EXPECT_EQ(m.g(test.node, test.node), test.g);
    EXPECT_EQ(m.c(test.node, test.node), test.c);
    EXPECT_EQ(m.inverseL(test.node, test.node), test.inverseL);
    // Each expected non-zero value stands for exactly one entry, so nothing may appear in row or
    // column 0 or at another node.
    EXPECT_EQ(NonZero(m.G).size() + NonZero(m.C).size() + NonZero(m.inverseInductance).size(),
              static_cast<std::size_t>((test.g != 0.0) + (test.c != 0.0) + (test.inverseL != 0.0)));
  }
}

TEST(StampPortImpedance, CapacitiveLoadAddsToExistingCapacitance) {
  ElementMatrices m;
  StampCapacitor(m, 1, 0, 3e-6);
  StampPortImpedance(m, Complex{0.0, -1e-6}, 1);
  // 3e-6 + 1e-6; the tolerance leaves room for about one rounding step at this size.
  EXPECT_NEAR(m.c(1, 1), 4e-6, 1e-21);
}

}  // namespace
