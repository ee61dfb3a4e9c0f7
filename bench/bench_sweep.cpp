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
#include "tests/analysis/circuit_builder.h"

namespace {

// The tests' fifteen-node ladder, stamped in code.
void BM_RunSweepFifteenNodes(benchmark::State& state) {
  NetworkDescription network;
  ElementMatrices matrices;
  testcircuit::BuildFifteenNodeLadder(network, matrices);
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
