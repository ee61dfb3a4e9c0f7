// The poles and zeros of bench/data/ladder15.txt (15 nodes, N = 798):
// - BM_FindPolesAndZeros: FindPolesAndZeros alone on the read and swept ladder;
// - BM_AnalyseProcess, BM_PolesZerosProcess: the whole vizerad-cli analyse and poles-zeros
//   processes on it, from spawn to exit. poles-zeros reads and sweeps the file as analyse does
//   (for its errors and its gain) and then solves the pencils; its target is 1.5 x analyse.
#include <benchmark/benchmark.h>

#include <string>

#include "analysis/poles_zeros.h"
#include "analysis/sweep.h"
#include "netlist/reader.h"
#include "process_runner.h"

namespace {

const std::string kCli = VIZERAD_CLI_PATH;
const std::string kLadder = std::string(VIZERAD_SOURCE_DIR) + "/bench/data/ladder15.txt";

void BM_FindPolesAndZeros(benchmark::State& state) {
  NetworkDescription network;
  ElementMatrices matrices;
  SweepResults results;
  ReadNetworkFile(kLadder, network, matrices);
  RunSweep(network, matrices, results);
  for (auto _ : state) {
    PolesAndZeros roots = FindPolesAndZeros(network, matrices, results);
    benchmark::DoNotOptimize(roots);
  }
}
BENCHMARK(BM_FindPolesAndZeros)->Unit(benchmark::kMicrosecond);

void BM_AnalyseProcess(benchmark::State& state) {
  RunProcess(state, {kCli, "analyse", kLadder});
}
BENCHMARK(BM_AnalyseProcess)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

void BM_PolesZerosProcess(benchmark::State& state) {
  RunProcess(state, {kCli, "poles-zeros", kLadder});
}
BENCHMARK(BM_PolesZerosProcess)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
