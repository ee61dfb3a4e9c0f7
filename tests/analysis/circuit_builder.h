#pragma once

// Small helpers that put elements into ElementMatrices for the analysis tests, written out
// from the element stamps (admittance convention G*V = I injected) so that these tests do
// not need the network file reader.

#include "netlist/network.h"

namespace testcircuit {

inline void AddResistor(ElementMatrices& m, int a, int b, double ohms) {
  const double g = 1.0 / ohms;
  m.g(a, a) += g;
  m.g(b, b) += g;
  m.g(a, b) -= g;
  m.g(b, a) -= g;
}

inline void AddCapacitor(ElementMatrices& m, int a, int b, double farads) {
  m.c(a, a) += farads;
  m.c(b, b) += farads;
  m.c(a, b) -= farads;
  m.c(b, a) -= farads;
}

inline void AddInductor(ElementMatrices& m, int a, int b, double henrys) {
  const double s = 1.0 / henrys;
  m.linv(a, a) -= s;
  m.linv(b, b) -= s;
  m.linv(a, b) += s;
  m.linv(b, a) += s;
}

// Input resistance rIn between p and n; a current gm * (V(p) - V(n)) from ground into o.
inline void AddOpAmp(ElementMatrices& m, int p, int n, int o, double rIn, double gm) {
  const double r = 1.0 / rIn;
  m.g(p, p) += r;
  m.g(n, n) += r;
  m.g(p, n) -= r;
  m.g(n, p) -= r;
  m.g(o, p) -= gm;
  m.g(o, n) += gm;
}

// Indefinite admittance matrix of a transistor given by its common-emitter h-parameters.
// Entries in the row or column of a grounded terminal are left out, as the program does.
inline void AddTransistor(ElementMatrices& m, int b, int c, int e, double h11, double h12,
                          double h21, double h22) {
  const double dh = h11 * h22 - h12 * h21;
  const int nodes[3] = {b, c, e};
  const double y[3][3] = {
      {1.0, -h12, h12 - 1.0}, {h21, dh, -h21 - dh}, {-1.0 - h21, h12 - dh, 1.0 - h12 + h21 + dh}};
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      if (nodes[i] == 0 || nodes[j] == 0) continue;
      m.g(nodes[i], nodes[j]) += y[i][j] / h11;
    }
  }
}

// A sweep description with everything the engine reads.
inline NetworkDescription Sweep(int nodeCount, double start, double end, int pointCount,
                                double special, double amplitude = 1.0) {
  NetworkDescription d;
  d.nodeCount = nodeCount;
  d.startFrequency = start;
  d.endFrequency = end;
  d.pointCount = pointCount;
  d.specialFrequency = special;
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
  AddResistor(m, 3, 0, 47000.0);
  AddResistor(m, 4, 0, 4700.0);
  AddCapacitor(m, 1, 3, 10e-6);
  AddTransistor(m, 3, 4, 0, 2700.0, 1.5e-4, 220.0, 18e-6);
  AddOpAmp(m, 4, 2, 2, 1e6, 2e5 / 75.0);
  m.g(2, 2) += 1.0 / 10000.0;  // load
  m.g(1, 1) += 1.0 / 50.0;     // source resistance
}

// Fifteen nodes: a ladder of series resistors and inductors with capacitors to ground, a
// transistor stage in the middle and an op-amp follower driving the output node 2.
inline void BuildFifteenNodeLadder(NetworkDescription& d, ElementMatrices& m) {
  d = Sweep(15, 10.0, 1e6, 798, 1000.0, 0.5);
  AddResistor(m, 1, 3, 1000.0);
  for (int node = 3; node < 15; ++node) {
    if (node % 3 == 0) {
      AddInductor(m, node, node + 1, 1e-3 * node);
    } else {
      AddResistor(m, node, node + 1, 220.0 * node);
    }
    AddCapacitor(m, node, 0, 1e-9 * node);
    AddResistor(m, node, 0, 10000.0 + 1000.0 * node);
  }
  AddCapacitor(m, 15, 0, 4.7e-9);
  AddResistor(m, 15, 0, 3300.0);
  AddTransistor(m, 8, 9, 10, 2700.0, 1.5e-4, 220.0, 18e-6);
  AddResistor(m, 10, 0, 470.0);
  AddCapacitor(m, 3, 12, 2.2e-8);
  AddOpAmp(m, 15, 2, 2, 1e6, 2e5 / 75.0);
  m.g(2, 2) += 1.0 / 10000.0;
  m.g(1, 1) += 1.0 / 50.0;
}

}  // namespace testcircuit
