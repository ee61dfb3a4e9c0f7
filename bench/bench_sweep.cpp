// RunSweep on fifteen-node circuits with N = 798: 801 points, a 13 x 13 inversion each.
// - BM_RunSweepFifteenNodes: a circuit stamped in code, the default execution.
// - BM_LadderSweep/<lanes>/<threads>: bench/data/ladder15.txt (the file `vizerad-cli analyse`
//   is measured on), read once, swept one point at a time (lanes 0) or four points per AVX2
//   register (lanes 1) on 1 to 8 threads; BM_LadderSweepAutomatic: the default execution.
// - BM_LadderSweepPoints/<N>/<threads>, BM_LadderSweepNodes/<nodes>/<threads>: the same
//   ladder with fewer points or fewer independent nodes (the nodes above act as ground), AVX2
//   lanes, for the amount of work from which threads pay.

#include <benchmark/benchmark.h>

#include <string>

#include "analysis/sweep.h"
#include "netlist/network.h"
#include "netlist/reader.h"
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

struct Ladder {
  NetworkDescription network;
  ElementMatrices matrices;
};

const Ladder& LadderFromFile() {
  static const Ladder ladder = [] {
    Ladder read;
    ReadNetworkFile(std::string(VIZERAD_SOURCE_DIR) + "/bench/data/ladder15.txt", read.network,
                    read.matrices);
    return read;
  }();
  return ladder;
}

void SweepLadder(benchmark::State& state, const NetworkDescription& network,
                 SweepExecution execution) {
  if (!SweepLanesAvailable(execution.lanes)) {
    state.SkipWithError("this processor has no AVX2");
    return;
  }
  const Ladder& ladder = LadderFromFile();
  SweepResults results;
  for (auto _ : state) {
    RunSweep(network, ladder.matrices, results, execution);
    benchmark::DoNotOptimize(results.magnitude.data());
    benchmark::ClobberMemory();
  }
  state.counters["points"] = static_cast<double>(results.frequencies.size());
}

void BM_LadderSweep(benchmark::State& state) {
  const SweepLanes lanes = state.range(0) == 0 ? SweepLanes::Scalar : SweepLanes::Avx2;
  SweepLadder(state, LadderFromFile().network,
              SweepExecution{lanes, static_cast<int>(state.range(1))});
}
BENCHMARK(BM_LadderSweep)
    ->ArgNames({"lanes", "threads"})
    ->ArgsProduct({{0, 1}, {1, 2, 3, 4, 6, 8}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_LadderSweepAutomatic(benchmark::State& state) {
  SweepLadder(state, LadderFromFile().network, SweepExecution{});
}
BENCHMARK(BM_LadderSweepAutomatic)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LadderSweepPoints(benchmark::State& state) {
  NetworkDescription network = LadderFromFile().network;
  network.pointCount = static_cast<int>(state.range(0));
  SweepLadder(state, network, SweepExecution{SweepLanes::Avx2, static_cast<int>(state.range(1))});
}
BENCHMARK(BM_LadderSweepPoints)
    ->ArgNames({"N", "threads"})
    ->ArgsProduct({{45, 97, 197, 397, 597}, {1, 2, 3, 4}})
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

void BM_LadderSweepNodes(benchmark::State& state) {
  NetworkDescription network = LadderFromFile().network;
  network.nodeCount = static_cast<int>(state.range(0));
  SweepLadder(state, network, SweepExecution{SweepLanes::Avx2, static_cast<int>(state.range(1))});
}
BENCHMARK(BM_LadderSweepNodes)
    ->ArgNames({"nodes", "threads"})
    ->ArgsProduct({{2, 3, 5, 8, 11}, {1, 2, 4}})
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
