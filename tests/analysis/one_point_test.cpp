#include "analysis/one_point.h"

#include <gtest/gtest.h>

#include <string>

#include "analysis/sweep.h"
#include "bit_compare.h"
#include "circuit_builder.h"
#include "errors/errors.h"

namespace {

using testcircuit::Sweep;

struct Circuit {
  const char* name;
  NetworkDescription network;
  ElementMatrices matrices;
};

std::vector<Circuit> Circuits() {
  std::vector<Circuit> circuits;
  {
    Circuit c{"low-pass, two nodes", Sweep(2, 10.0, 1000.0, 10, 159.0), {}};
    StampResistor(c.matrices, 1, 2, 1000.0);
    StampCapacitor(c.matrices, 2, 0, 1e-6);
    circuits.push_back(c);
  }
  {
    Circuit c{"example amplifier, four nodes", {}, {}};
    testcircuit::BuildExampleAmplifier(c.network, c.matrices);
    circuits.push_back(c);
  }
  {
    Circuit c{"fifteen-node ladder", {}, {}};
    testcircuit::BuildFifteenNodeLadder(c.network, c.matrices);
    circuits.push_back(c);
  }
  return circuits;
}

// The one point at every sweep frequency and at the source frequency has the bits of that
// point of the full sweep, whichever lanes the sweep took for it.
TEST(AnalyseAtFrequency, SameBitsAsThePointOfAFullSweep) {
  for (const Circuit& circuit : Circuits()) {
    SCOPED_TRACE(circuit.name);
    SweepResults sweep;
    RunSweep(circuit.network, circuit.matrices, sweep);
    for (std::size_t k = 0; k < sweep.frequencies.size(); ++k) {
      const PointResult point =
          AnalyseAtFrequency(circuit.network, circuit.matrices, sweep.frequencies[k]);
      ASSERT_TRUE(bits::Same(sweep.magnitude[k], point.magnitude)) << "point " << k;
      ASSERT_TRUE(bits::Same(sweep.phaseDeg[k], point.phaseDeg)) << "point " << k;
      ASSERT_TRUE(bits::Same(sweep.frequencies[k], point.frequency)) << "point " << k;
    }
  }
}

// The RC corner: wRC = 1 gives |H| = 1/sqrt(2) and -45 degrees (with the truncated pi).
TEST(AnalyseAtFrequency, LowPassCornerFollowsTheClosedForm) {
  Circuit c{"", Sweep(2, 10.0, 1000.0, 10, 159.0), {}};
  StampResistor(c.matrices, 1, 2, 1000.0);
  StampCapacitor(c.matrices, 2, 0, 1e-6);
  const PointResult point =
      AnalyseAtFrequency(c.network, c.matrices, testcircuit::FrequencyOf1000RadPerSecond());
  EXPECT_NEAR(point.magnitude, 0.7071067811865476, 1e-15);
  EXPECT_NEAR(point.phaseDeg, -45.000000051419995, 1e-12);
}

// Moving the source gives what a sweep of the file with that "Frequenz" gives, to the bit:
// the last point, the output amplitude and phase; the sweep points stay.
TEST(MoveSourceFrequency, SameAsASweepWithThatSourceFrequency) {
  for (const Circuit& circuit : Circuits()) {
    SCOPED_TRACE(circuit.name);
    for (const double f : {circuit.network.startFrequency, 1234.5, circuit.network.endFrequency}) {
      SCOPED_TRACE(f);
      SweepResults moved;
      RunSweep(circuit.network, circuit.matrices, moved);
      MoveSourceFrequency(circuit.network, circuit.matrices, moved, f);

      NetworkDescription network = circuit.network;
      network.sourceFrequency = f;
      SweepResults expected;
      RunSweep(network, circuit.matrices, expected);
      ASSERT_EQ(moved.frequencies.size(), expected.frequencies.size());
      for (std::size_t k = 0; k < expected.frequencies.size(); ++k) {
        ASSERT_TRUE(bits::Same(expected.frequencies[k], moved.frequencies[k])) << k;
        ASSERT_TRUE(bits::Same(expected.magnitude[k], moved.magnitude[k])) << k;
        ASSERT_TRUE(bits::Same(expected.phaseDeg[k], moved.phaseDeg[k])) << k;
      }
      EXPECT_TRUE(bits::Same(expected.outputAmplitude, moved.outputAmplitude));
      EXPECT_TRUE(bits::Same(expected.outputPhaseRad, moved.outputPhaseRad));
    }
  }
}

// A node with nothing connected makes the internal block singular: the one point reports
// it as the sweep does, and the results stay as they were.
TEST(MoveSourceFrequency, SingularBlockThrowsAndKeepsTheResults) {
  NetworkDescription network = Sweep(3, 100.0, 500.0, 3, 300.0);
  ElementMatrices matrices;
  StampResistor(matrices, 1, 2, 1000.0);
  StampResistor(matrices, 2, 0, 1000.0);
  SweepResults results;
  results.frequencies = {100, 200, 300, 400, 500, 300};
  results.magnitude.assign(6, 0.25);
  results.phaseDeg.assign(6, 10.0);
  try {
    MoveSourceFrequency(network, matrices, results, 250.0);
    FAIL() << "no error";
  } catch (const FatalErrorException& error) {
    EXPECT_EQ(error.code(), ErrorCode::MatrixNotInvertible);
    EXPECT_STREQ(ErrorMessage(error.code()),
                 "Matrix-Multiplication: Unable to create inverse. Possible cause: too many "
                 "independend nodes");
  }
  EXPECT_EQ(results.frequencies[5], 300.0);
  EXPECT_EQ(results.magnitude[5], 0.25);
}

}  // namespace
