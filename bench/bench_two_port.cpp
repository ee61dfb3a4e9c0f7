// The two-port's sweep against analyse's, on bench/data/ladder15.txt (15 nodes, 801 points, a
// 13 x 13 inversion each):
// - BM_AnalyseSweep/<threads>, BM_TwoPortSweep/<threads>: RunSweep and SweepTwoPort (with the
//   elements stamped again without the ports, as the command does) on the ladder read once,
//   four points per AVX2 register, on 1 thread or the default execution (threads 0).
// - BM_AnalyseCsv, BM_TwoPortCsv: the text each command prints for the ladder, from results
//   computed once (analyse's with its Bode values).
// - BM_AnalyseProcess, BM_TwoPortProcess: the whole vizerad-cli analyse and two-port processes
//   on the ladder, output to /dev/null; they differ mostly by the size of what they print
//   (7 numbers a row against 30).

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <string>
#include <vector>

#include "analysis/bode_values.h"
#include "analysis/sweep.h"
#include "analysis/two_port_parameters.h"
#include "app/output/result_formats.h"
#include "app/output/two_port_formats.h"
#include "netlist/network.h"
#include "netlist/reader.h"
#include "process_runner.h"

namespace {

const std::string kCli = VIZERAD_CLI_PATH;
const std::string kLadder = std::string(VIZERAD_SOURCE_DIR) + "/bench/data/ladder15.txt";

struct Ladder {
  NetworkDescription network;
  ElementMatrices matrices;
  std::vector<double> frequencies;
};

const Ladder& LadderFromFile() {
  static const Ladder ladder = [] {
    Ladder read;
    ReadNetworkFile(kLadder, read.network, read.matrices);
    read.frequencies = SweepFrequencies(read.network);
    return read;
  }();
  return ladder;
}

SweepExecution ExecutionOf(const benchmark::State& state) {
  return SweepExecution{SweepLanes::Automatic, static_cast<int>(state.range(0))};
}

void BM_AnalyseSweep(benchmark::State& state) {
  const Ladder& ladder = LadderFromFile();
  SweepResults results;
  for (auto _ : state) {
    RunSweep(ladder.network, ladder.matrices, results, ExecutionOf(state));
    benchmark::DoNotOptimize(results.magnitude.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_AnalyseSweep)
    ->ArgName("threads")
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_TwoPortSweep(benchmark::State& state) {
  const Ladder& ladder = LadderFromFile();
  for (auto _ : state) {
    const TwoPortSweep sweep = SweepTwoPort(ladder.network, WithoutPortImpedances(ladder.matrices),
                                            ladder.frequencies, 50.0, ExecutionOf(state));
    benchmark::DoNotOptimize(sweep.points.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_TwoPortSweep)
    ->ArgName("threads")
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_AnalyseCsv(benchmark::State& state) {
  const Ladder& ladder = LadderFromFile();
  SweepResults results;
  RunSweep(ladder.network, ladder.matrices, results);
  const BodeValues bode = ComputeBodeValues(ladder.network, ladder.matrices, results);
  for (auto _ : state) {
    const std::string text = FormatCsv(results, bode);
    benchmark::DoNotOptimize(text.data());
  }
}
BENCHMARK(BM_AnalyseCsv)->Unit(benchmark::kMillisecond);

void BM_TwoPortCsv(benchmark::State& state) {
  const Ladder& ladder = LadderFromFile();
  const TwoPortSweep sweep = SweepTwoPort(ladder.network, WithoutPortImpedances(ladder.matrices),
                                          ladder.frequencies, 50.0);
  for (auto _ : state) {
    const std::string text = FormatTwoPortCsv(sweep);
    benchmark::DoNotOptimize(text.data());
  }
}
BENCHMARK(BM_TwoPortCsv)->Unit(benchmark::kMillisecond);

void BM_AnalyseProcess(benchmark::State& state) {
  RunProcess(state, {kCli, "analyse", kLadder});
}
BENCHMARK(BM_AnalyseProcess)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

void BM_TwoPortProcess(benchmark::State& state) {
  RunProcess(state, {kCli, "two-port", kLadder});
}
BENCHMARK(BM_TwoPortProcess)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
