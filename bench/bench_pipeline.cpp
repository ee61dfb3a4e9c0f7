// Reading plus sweep of the largest circuit, and full repaints of each display mode.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <memory>
#include <string>

#include "app/analysis_run.h"
#include "app/redraw.h"
#include "draw/cairo/cairo_canvas.h"

namespace {

const std::string kSource = VIZERAD_SOURCE_DIR;

void BM_ReadAndSweep15Nodes(benchmark::State& state) {
  auto program = std::make_unique<ProgramState>();
  const std::string path = kSource + "/bench/data/ladder15.txt";
  for (auto _ : state) {
    AnalyseFile(path, *program);
    benchmark::DoNotOptimize(program->results.magnitude.data());
  }
}
BENCHMARK(BM_ReadAndSweep15Nodes)->Unit(benchmark::kMillisecond);

// One repaint at 1920 x 1080 of the example in the given display mode, into an image surface.
void BM_Repaint1920x1080(benchmark::State& state) {
  if (chdir((kSource + "/examples").c_str()) != 0) {
    state.SkipWithError("no examples folder");
    return;
  }
  auto program = std::make_unique<ProgramState>();
  std::unique_ptr<RenderSurface> surface = RenderSurface::Create(RenderFormat::Png, 1920, 1080, "");
  SetDrawArea(program->draw, 0, 0, 1920, 1080);
  program->view.pendingPath = "amplifier.txt";
  RedrawView(*program, surface->GetCanvas());
  program->network.displayMode = static_cast<int>(state.range(0));
  for (auto _ : state) {
    RedrawView(*program, surface->GetCanvas());
    benchmark::DoNotOptimize(surface->PixelAt(960, 540));
  }
}
BENCHMARK(BM_Repaint1920x1080)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
