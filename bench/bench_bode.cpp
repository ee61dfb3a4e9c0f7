// The Bode features against what they must not cost.
// - BM_LadderSweepOnAxis/<axis>: RunSweep of bench/data/ladder15.txt (801 points, a 13 x 13
//   block each), default execution, on the linear grid (0) and the logarithmic one (1): the
//   logarithmic sweep should cost what the linear one costs.
// - BM_FrequencyGrid/<axis>: the grid alone (SweepFrequencies), 801 points.
// - BM_BodeValues: dB, unwrapped phase and group delay of that sweep, the two extra points of
//   the source frequency's group delay included.
// - BM_RedrawAfterScaleChange/<axis>/<dB>: one repaint after a scale change, DrawScreen of
//   examples/two-stage-amplifier.txt in mode 0 at 1920 x 1080 on a cairo image surface (the
//   sweep on the axis done before, as the repaint after the frequency-axis item does it
//   once): within the repaint target of 8 ms.

#include <benchmark/benchmark.h>

#include <string>

#include "analysis/bode_values.h"
#include "analysis/sweep.h"
#include "app/analysis_model.h"
#include "app/screens.h"
#include "app/view_session.h"
#include "app/view_settings.h"
#include "draw/cairo/cairo_canvas.h"
#include "netlist/reader.h"

namespace {

struct ReadFile {
  NetworkDescription network;
  ElementMatrices matrices;
};

ReadFile Read(const char* relative) {
  ReadFile read;
  ReadNetworkFile(std::string(VIZERAD_SOURCE_DIR) + "/" + relative, read.network, read.matrices);
  return read;
}

FrequencyAxis AxisOf(const benchmark::State& state) {
  return state.range(0) == 1 ? FrequencyAxis::Logarithmic : FrequencyAxis::Linear;
}

void BM_LadderSweepOnAxis(benchmark::State& state) {
  ReadFile read = Read("bench/data/ladder15.txt");
  read.network.frequencyAxis = AxisOf(state);
  SweepResults results;
  for (auto _ : state) {
    RunSweep(read.network, read.matrices, results);
    benchmark::DoNotOptimize(results.magnitude.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_LadderSweepOnAxis)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_FrequencyGrid(benchmark::State& state) {
  ReadFile read = Read("bench/data/ladder15.txt");
  read.network.frequencyAxis = AxisOf(state);
  for (auto _ : state) {
    std::vector<double> grid = SweepFrequencies(read.network);
    benchmark::DoNotOptimize(grid.data());
  }
}
BENCHMARK(BM_FrequencyGrid)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_BodeValues(benchmark::State& state) {
  ReadFile read = Read("bench/data/ladder15.txt");
  read.network.frequencyAxis = FrequencyAxis::Logarithmic;
  SweepResults results;
  RunSweep(read.network, read.matrices, results);
  for (auto _ : state) {
    BodeValues values = ComputeBodeValues(read.network, read.matrices, results);
    benchmark::DoNotOptimize(values.groupDelay.data());
  }
}
BENCHMARK(BM_BodeValues)->Unit(benchmark::kMicrosecond);

void BM_RedrawAfterScaleChange(benchmark::State& state) {
  constexpr int kWidth = 1920;
  constexpr int kHeight = 1080;
  AnalysisModel model;
  model.Analyse(std::string(VIZERAD_SOURCE_DIR) + "/examples/two-stage-amplifier.txt");
  ViewSettings settings = ViewSettingsFromFile(model.network());
  settings.displayMode = 0;
  settings.frequencyAxis = AxisOf(state);
  settings.magnitudeScale = state.range(1) == 1 ? MagnitudeScale::Decibel : MagnitudeScale::Linear;
  model.SweepOn(settings.frequencyAxis);
  ViewSession session;
  session.layout = MakeScreenLayout(kWidth, kHeight);
  session.loaded = true;
  auto surface = RenderSurface::Create(RenderFormat::Png, kWidth, kHeight, "");
  for (auto _ : state) {
    DrawScreen(surface->GetCanvas(), session, model, settings);
    benchmark::DoNotOptimize(surface->PixelAt(kWidth / 2, kHeight / 2));
  }
}
BENCHMARK(BM_RedrawAfterScaleChange)
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
