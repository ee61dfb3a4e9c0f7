// A window-style repaint at 1920 x 1080 with an element stepped through ten values: the curves
// kept between repaints (as the window keeps them), drawn over the file's with their legend.
// Also the first repaint after the step is set, which sweeps the ten edited circuits.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <memory>
#include <string>

#include "app/analysis_model.h"
#include "app/redraw.h"
#include "draw/cairo/cairo_canvas.h"

namespace {

const std::string kSource = VIZERAD_SOURCE_DIR;

ElementStep TenValues() {
  ElementStep step;
  step.element = "R5";
  for (int i = 0; i < 10; ++i) step.values.push_back(1e3 * (1 + i));
  return step;
}

// The repaint the window does on every paint event once the step's curves exist.
void BM_SteppedRepaint1920x1080(benchmark::State& state) {
  if (chdir((kSource + "/examples").c_str()) != 0) {
    state.SkipWithError("no examples folder");
    return;
  }
  AnalysisModel model;
  ViewSettings settings;
  ViewSession session;
  DrawState draw;
  ExploredModelCache explored;
  std::unique_ptr<RenderSurface> surface = RenderSurface::Create(RenderFormat::Png, 1920, 1080, "");
  SetDrawArea(draw, 0, 0, 1920, 1080);
  Canvas& canvas = surface->GetCanvas();
  session.pendingPath = "two-stage-amplifier.txt";
  RedrawView(draw, canvas, session, model, settings, explored);
  settings.displayMode = static_cast<int>(state.range(0));
  settings.elementStep = TenValues();
  RedrawView(draw, canvas, session, model, settings, explored);
  for (auto _ : state) {
    RedrawView(draw, canvas, session, model, settings, explored);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_SteppedRepaint1920x1080)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// The same repaint without a step, for comparison.
void BM_PlainRepaint1920x1080(benchmark::State& state) {
  if (chdir((kSource + "/examples").c_str()) != 0) {
    state.SkipWithError("no examples folder");
    return;
  }
  AnalysisModel model;
  ViewSettings settings;
  ViewSession session;
  DrawState draw;
  ExploredModelCache explored;
  std::unique_ptr<RenderSurface> surface = RenderSurface::Create(RenderFormat::Png, 1920, 1080, "");
  SetDrawArea(draw, 0, 0, 1920, 1080);
  Canvas& canvas = surface->GetCanvas();
  session.pendingPath = "two-stage-amplifier.txt";
  RedrawView(draw, canvas, session, model, settings, explored);
  for (auto _ : state) {
    RedrawView(draw, canvas, session, model, settings, explored);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_PlainRepaint1920x1080)->Unit(benchmark::kMillisecond);

// The first repaint after the step is set: the ten edited circuits swept, then drawn.
void BM_SteppedFirstRepaint1920x1080(benchmark::State& state) {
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
  session.pendingPath = "two-stage-amplifier.txt";
  RedrawView(draw, canvas, session, model, settings);
  settings.elementStep = TenValues();
  for (auto _ : state) {
    ExploredModelCache explored;
    RedrawView(draw, canvas, session, model, settings, explored);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_SteppedFirstRepaint1920x1080)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
