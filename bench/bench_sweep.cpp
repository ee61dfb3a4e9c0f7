// RunSweep on a fifteen-node circuit with N = 798: 801 points, a 13 x 13 inversion each;
// the matrices stamped in code.

#include <benchmark/benchmark.h>

#include "analysis/sweep.h"
#include "netlist/network.h"
#include "netlist/stamps.h"

namespace {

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
  StampPortImpedance(m, Complex{10000.0, 0.0}, 2);  // load
  StampPortImpedance(m, Complex{50.0, 0.0}, 1);     // source resistance
}

void BM_RunSweepFifteenNodes(benchmark::State& state) {
  NetworkDescription network;
  ElementMatrices matrices;
  BuildFifteenNodeCircuit(network, matrices);
  SweepResults results;
  for (auto _ : state) {
    RunSweep(network, matrices, results);
    benchmark::DoNotOptimize(results.magnitude.data());
    benchmark::ClobberMemory();
  }
  state.counters["points"] = static_cast<double>(results.frequencies.size());
}
BENCHMARK(BM_RunSweepFifteenNodes)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
