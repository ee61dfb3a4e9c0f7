// The figures of a Bode plot (MeasureBode) and what they cost:
// - BM_Measure/<file>: MeasureBode on a completed sweep of each example that has figures to
//   refine and of bench/data/ladder15.txt (15 nodes, 801 points), with the counter
//   `evaluations`, the single-point evaluations of H beyond the sweep (at most 50 a file).
// - BM_MeasureProcess, BM_AnalyseCsvProcess: the whole vizerad-cli measure process against the
//   whole analyse --format csv process on the ladder, output to /dev/null.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "analysis/measurements.h"
#include "analysis/sweep.h"
#include "netlist/network.h"
#include "netlist/reader.h"
#include "process_runner.h"

namespace {

const std::string kCli = VIZERAD_CLI_PATH;
const std::string kSource = VIZERAD_SOURCE_DIR;
const std::string kLadder = kSource + "/bench/data/ladder15.txt";

const std::vector<std::string> kFiles = {
    kLadder,
    kSource + "/examples/active-bandpass.txt",
    kSource + "/examples/two-stage-amplifier.txt",
    kSource + "/examples/rc-lowpass.txt",
    kSource + "/examples/amplifier.txt",
};

void BM_Measure(benchmark::State& state) {
  const std::string& file = kFiles[static_cast<std::size_t>(state.range(0))];
  NetworkDescription network;
  ElementMatrices matrices;
  ReadNetworkFile(file, network, matrices);
  SweepResults results;
  RunSweep(network, matrices, results);
  state.SetLabel(file.substr(file.rfind('/') + 1));
  int evaluations = 0;
  for (auto _ : state) {
    const BodeMeasurements measured = MeasureBode(network, matrices, results);
    evaluations = measured.evaluations;
    benchmark::DoNotOptimize(measured);
  }
  state.counters["evaluations"] = evaluations;
}
BENCHMARK(BM_Measure)->DenseRange(0, 4)->Unit(benchmark::kMicrosecond);

void BM_MeasureProcess(benchmark::State& state) {
  RunProcess(state, {kCli, "measure", kLadder});
}
BENCHMARK(BM_MeasureProcess)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

void BM_AnalyseCsvProcess(benchmark::State& state) {
  RunProcess(state, {kCli, "analyse", kLadder, "--format", "csv"});
}
BENCHMARK(BM_AnalyseCsvProcess)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
