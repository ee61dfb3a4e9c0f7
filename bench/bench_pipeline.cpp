// Reading plus sweep of the largest circuit, and full repaints of each display mode.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <memory>
#include <string>

#include "app/analysis_model.h"
#include "app/redraw.h"
#include "draw/cairo/cairo_canvas.h"

namespace {

const std::string kSource = VIZERAD_SOURCE_DIR;

void BM_ReadAndSweep15Nodes(benchmark::State& state) {
  AnalysisModel model;
  const std::string path = kSource + "/bench/data/ladder15.txt";
  for (auto _ : state) {
    model.Analyse(path);
    benchmark::DoNotOptimize(model.results().magnitude.data());
  }
}
BENCHMARK(BM_ReadAndSweep15Nodes)->Unit(benchmark::kMillisecond);

// One repaint at 1920 x 1080 of the example in the given display mode, into an image surface.
void BM_Repaint1920x1080(benchmark::State& state) {
  if (chdir((kSource + "/examples").c_str()) != 0) {
    state.SkipWithError("no examples folder");
    return;
  }
  AnalysisModel model;
  ViewSettings settings;
  ViewSession session;
  DrawState draw;
  std::unique_ptr<RenderSurface> surface = RenderSurface::Create(RenderFormat::Png, 1920, 1080, "");
  SetDrawArea(draw, 0, 0, 1920, 1080);
  Canvas& canvas = surface->GetCanvas();
  session.pendingPath = "amplifier.txt";
  RedrawView(draw, canvas, session, model, settings);
  settings.displayMode = static_cast<int>(state.range(0));
  for (auto _ : state) {
    RedrawView(draw, canvas, session, model, settings);
    benchmark::DoNotOptimize(surface->PixelAt(960, 540));
  }
}
BENCHMARK(BM_Repaint1920x1080)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
