// One sensitivity evaluation against one single-point evaluation, at the source frequency:
// - BM_OnePoint/<circuit>: AnalyseAtFrequency, the sweep's steps for one point (node matrix,
//   inversion of the internal block, two-port, H).
// - BM_Sensitivity/<circuit>: ComputeSensitivities, that point again plus one factorisation,
//   the network's and the adjoint's solves each refined once, and every element parameter's
//   product; its time over BM_OnePoint's is the cost of the sensitivities in single points.
// - BM_SensitivityTable/<circuit>: the table the front ends list (names, ordered by |S|).
// Circuits: 0 examples/amplifier.txt (4 nodes, 10 parameters), 1 bench/data/ladder15.txt
// (15 nodes, a 14 x 14 factorisation).

#include <benchmark/benchmark.h>

#include <string>

#include "analysis/one_point.h"
#include "analysis/sensitivity.h"
#include "app/analysis_model.h"
#include "app/sensitivity_table.h"

namespace {

const std::string kFiles[] = {
    std::string(VIZERAD_SOURCE_DIR) + "/examples/amplifier.txt",
    std::string(VIZERAD_SOURCE_DIR) + "/bench/data/ladder15.txt",
};

const AnalysisModel& Model(int index) {
  static AnalysisModel models[2];
  static bool read[2] = {false, false};
  if (!read[index]) {
    models[index].Analyse(kFiles[index]);
    read[index] = true;
  }
  return models[index];
}

void BM_OnePoint(benchmark::State& state) {
  const AnalysisModel& model = Model(static_cast<int>(state.range(0)));
  const double f = model.network().sourceFrequency;
  for (auto _ : state) {
    PointResult point = AnalyseAtFrequency(model.network(), model.matrices(), f);
    benchmark::DoNotOptimize(point);
  }
}
BENCHMARK(BM_OnePoint)->Arg(0)->Arg(1);

void BM_Sensitivity(benchmark::State& state) {
  const AnalysisModel& model = Model(static_cast<int>(state.range(0)));
  const double f = model.network().sourceFrequency;
  for (auto _ : state) {
    SensitivityPoint point = ComputeSensitivities(model.network(), model.matrices(), f);
    benchmark::DoNotOptimize(point.parameters.data());
    benchmark::ClobberMemory();
  }
  state.counters["parameters"] = static_cast<double>(
      ComputeSensitivities(model.network(), model.matrices(), f).parameters.size());
}
BENCHMARK(BM_Sensitivity)->Arg(0)->Arg(1);

void BM_SensitivityTable(benchmark::State& state) {
  const AnalysisModel& model = Model(static_cast<int>(state.range(0)));
  const double f = model.network().sourceFrequency;
  for (auto _ : state) {
    SensitivityTable table = SensitivityTableAt(model, f);
    benchmark::DoNotOptimize(table.rows.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_SensitivityTable)->Arg(0)->Arg(1);

}  // namespace

BENCHMARK_MAIN();
