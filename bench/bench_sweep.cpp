// RunSweep on a fifteen-node circuit with N = 798: 801 points, a 13 x 13 inversion each;
// once on matrices set up in code, once read from a network file first.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "analysis/sweep.h"
#include "netlist/network.h"
#include "netlist/reader.h"

namespace {

void AddResistor(ElementMatrices& m, int a, int b, double ohms) {
  const double g = 1.0 / ohms;
  m.g(a, a) += g;
  m.g(b, b) += g;
  m.g(a, b) -= g;
  m.g(b, a) -= g;
}

void AddCapacitor(ElementMatrices& m, int a, int b, double farads) {
  m.c(a, a) += farads;
  m.c(b, b) += farads;
  m.c(a, b) -= farads;
  m.c(b, a) -= farads;
}

void AddInductor(ElementMatrices& m, int a, int b, double henrys) {
  const double s = 1.0 / henrys;
  m.linv(a, a) -= s;
  m.linv(b, b) -= s;
  m.linv(a, b) += s;
  m.linv(b, a) += s;
}

// Transistor b, c, e with common-emitter h-parameters; no terminal at ground.
void AddTransistor(ElementMatrices& m, int b, int c, int e, double h11, double h12, double h21,
                   double h22) {
  const double dh = h11 * h22 - h12 * h21;
  const int nodes[3] = {b, c, e};
  const double y[3][3] = {
      {1.0, -h12, h12 - 1.0}, {h21, dh, -h21 - dh}, {-1.0 - h21, h12 - dh, 1.0 - h12 + h21 + dh}};
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) m.g(nodes[i], nodes[j]) += y[i][j] / h11;
  }
}

void AddOpAmp(ElementMatrices& m, int p, int n, int o, double rIn, double gm) {
  const double r = 1.0 / rIn;
  m.g(p, p) += r;
  m.g(n, n) += r;
  m.g(p, n) -= r;
  m.g(n, p) -= r;
  m.g(o, p) -= gm;
  m.g(o, n) += gm;
}

// Input at node 1, a ladder of resistors and inductors with capacitors and resistors to
// ground over nodes 3..15, a transistor stage inside, an op-amp follower driving node 2.
void BuildFifteenNodeCircuit(NetworkDescription& d, ElementMatrices& m) {
  d.circuitName = "Fifteen-node ladder";
  d.amplitude = 0.5;
  d.specialFrequency = 1000.0;
  d.startFrequency = 10.0;
  d.endFrequency = 1e6;
  d.pointCount = 798;
  d.nodeCount = 15;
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
  m.g(2, 2) += 1.0 / 10000.0;  // load
  m.g(1, 1) += 1.0 / 50.0;     // source resistance
}

void BM_RunSweepFifteenNodes(benchmark::State& state) {
  NetworkDescription network;
  ElementMatrices matrices;
  BuildFifteenNodeCircuit(network, matrices);
  ComplexNodeMatrix nodeMatrix;
  TwoPortY twoPort;
  SweepResults results;
  SweepContext context{network, matrices, nodeMatrix, twoPort, results};
  for (auto _ : state) {
    ClearNodeMatrix(nodeMatrix);
    RunSweep(context);
    benchmark::DoNotOptimize(results.magnitude.data());
    benchmark::ClobberMemory();
  }
  state.counters["points"] = static_cast<double>(results.frequencies.size());
}
BENCHMARK(BM_RunSweepFifteenNodes)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
