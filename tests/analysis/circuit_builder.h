#pragma once

// Sweep descriptions and example circuits for the analysis tests. The elements go in through
// the netlist's own stamps, so these tests do not need the network file reader.

#include "netlist/network.h"
#include "netlist/stamps.h"

namespace testcircuit {

// A sweep description with everything the engine reads.
inline NetworkDescription Sweep(int nodeCount, double start, double end, int pointCount,
                                double sourceFrequency, double amplitude = 1.0) {
  NetworkDescription d;
  d.nodeCount = nodeCount;
  d.startFrequency = start;
  d.endFrequency = end;
  d.pointCount = pointCount;
  d.sourceFrequency = sourceFrequency;
  d.amplitude = amplitude;
  return d;
}

// The frequency at which 2*pi*f, with the program's truncated 2*pi, is exactly 1000 rad/s.
inline double FrequencyOf1000RadPerSecond() {
  return 1000.0 / 6.2831853;
}

// The example amplifier: coupling capacitor, base divider to ground, a transistor stage and
// an op-amp follower at the output, source 50 ohm and load 10 kohm.
inline void BuildExampleAmplifier(NetworkDescription& d, ElementMatrices& m) {
  d = Sweep(4, 10.0, 100000.0, 200, 1000.0, 0.1);
  StampResistor(m, 3, 0, 47000.0);
  StampResistor(m, 4, 0, 4700.0);
  StampCapacitor(m, 1, 3, 10e-6);
  StampTransistor(m, 3, 4, 0, 2700.0, 1.5e-4, 220.0, 18e-6);
  StampOpAmp(m, 4, 2, 2, 1e6, 75.0, 2e5);
  StampPortImpedance(m, Complex{10000.0, 0.0}, 2);  // load
  StampPortImpedance(m, Complex{50.0, 0.0}, 1);     // source resistance
}

// Fifteen nodes: a ladder of series resistors and inductors with capacitors to ground, a
// transistor stage in the middle and an op-amp follower driving the output node 2.
inline void BuildFifteenNodeLadder(NetworkDescription& d, ElementMatrices& m) {
  d = Sweep(15, 10.0, 1e6, 798, 1000.0, 0.5);
  StampResistor(m, 1, 3, 1000.0);
  for (int node = 3; node < 15; ++node) {
    if (node % 3 == 0) {
      StampInductor(m, node, node + 1, 1e-3 * node);
    } else {
      StampResistor(m, node, node + 1, 220.0 * node);
    }
    StampCapacitor(m, node, 0, 1e-9 * node);
    StampResistor(m, node, 0, 10000.0 + 1000.0 * node);
  }
  StampCapacitor(m, 15, 0, 4.7e-9);
  StampResistor(m, 15, 0, 3300.0);
  StampTransistor(m, 8, 9, 10, 2700.0, 1.5e-4, 220.0, 18e-6);
  StampResistor(m, 10, 0, 470.0);
  StampCapacitor(m, 3, 12, 2.2e-8);
  StampOpAmp(m, 15, 2, 2, 1e6, 75.0, 2e5);
  StampPortImpedance(m, Complex{10000.0, 0.0}, 2);
  StampPortImpedance(m, Complex{50.0, 0.0}, 1);
}

}  // namespace testcircuit
