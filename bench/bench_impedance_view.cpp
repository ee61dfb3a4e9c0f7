// The impedance view ("Impedanzen") against the Bode charts of H: one repaint of the mode-0
// screen and one mouse move over its magnitude chart (readout, repaint, overlay) on the 15-node
// ladder at 1920 x 1080. The view computes the two-port of the kept model's points at each
// draw and each readout; H's charts read the kept results.
#include <benchmark/benchmark.h>

#include <memory>
#include <optional>
#include <string>

#include "app/analysis_model.h"
#include "app/readout.h"
#include "app/screens.h"
#include "draw/cairo/cairo_canvas.h"

namespace {
const std::string kSource = VIZERAD_SOURCE_DIR;

struct Screen {
  Screen(bool impedances) {
    model.Analyse(kSource + "/bench/data/ladder15.txt");
    settings.impedances = impedances;
    session.layout = MakeScreenLayout(1920, 1080);
    session.loaded = true;
    surface = RenderSurface::Create(RenderFormat::Png, 1920, 1080, "");
  }
  AnalysisModel model;
  ViewSettings settings;
  ViewSession session;
  std::unique_ptr<RenderSurface> surface;
};

// state.range(0): 0 the Bode charts of H, 1 the impedance view.
void BM_Repaint1920x1080(benchmark::State& state) {
  Screen screen(state.range(0) == 1);
  for (auto _ : state) {
    DrawScreen(screen.surface->GetCanvas(), screen.session, screen.model, screen.settings);
    benchmark::DoNotOptimize(screen.surface->PixelAt(960, 540));
  }
}
BENCHMARK(BM_Repaint1920x1080)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_CursorUpdate1920x1080(benchmark::State& state) {
  Screen screen(state.range(0) == 1);
  Canvas& canvas = screen.surface->GetCanvas();
  const ScreenLayout& layout = screen.session.layout;
  int x = ScaleX(layout, 60);
  const int y = ScaleY(layout, 120);
  for (auto _ : state) {
    const std::optional<Readout> readout = ReadoutAt(layout, screen.model, screen.settings, x, y);
    DrawScreen(canvas, screen.session, screen.model, screen.settings);
    if (readout) DrawReadoutOverlay(canvas, layout, *readout);
    benchmark::DoNotOptimize(screen.surface->PixelAt(x, y));
    x = x < ScaleX(layout, 340) ? x + 3 : ScaleX(layout, 60);
  }
}
BENCHMARK(BM_CursorUpdate1920x1080)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
