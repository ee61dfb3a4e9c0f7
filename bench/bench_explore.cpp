// The window's explore gestures: one mouse move over a chart (readout, the screen from the kept
// results and the overlay on top) and one step of the source frequency (the one new point).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "app/analysis_model.h"
#include "app/explored_model.h"
#include "app/readout.h"
#include "app/screens.h"
#include "draw/cairo/cairo_canvas.h"

namespace {
const std::string kSource = VIZERAD_SOURCE_DIR;

// What the window does at each mouse move over the mode-0 magnitude chart at 1920 x 1080:
// the readout under the mouse, then the repaint it asks for, which draws the screen from the
// kept results and the cursor and label over it. No file is read and nothing is swept.
void BM_CursorUpdate1920x1080(benchmark::State& state) {
  AnalysisModel model;
  model.Analyse(kSource + "/bench/data/ladder15.txt");
  ViewSettings settings;
  ViewSession session;
  session.layout = MakeScreenLayout(1920, 1080);
  session.loaded = true;
  std::unique_ptr<RenderSurface> surface = RenderSurface::Create(RenderFormat::Png, 1920, 1080, "");
  Canvas& canvas = surface->GetCanvas();
  int x = ScaleX(session.layout, 60);
  const int y = ScaleY(session.layout, 120);
  for (auto _ : state) {
    const std::optional<Readout> readout = ReadoutAt(session.layout, model, settings, x, y);
    DrawScreen(canvas, session, model, settings);
    if (readout) DrawReadoutOverlay(canvas, session.layout, *readout);
    benchmark::DoNotOptimize(surface->PixelAt(x, y));
    x = x < ScaleX(session.layout, 340) ? x + 3 : ScaleX(session.layout, 60);
  }
}
BENCHMARK(BM_CursorUpdate1920x1080)->Unit(benchmark::kMillisecond);

// A step of the source frequency on the 15-node ladder: the explored model with the one new
// point, against the whole sweep it saves.
void BM_SourceStep15Nodes(benchmark::State& state) {
  AnalysisModel model;
  model.Analyse(kSource + "/bench/data/ladder15.txt");
  ViewSettings settings;
  std::size_t k = 0;
  const std::vector<double>& grid = model.results().frequencies;
  for (auto _ : state) {
    settings.sourceFrequency = grid[k];
    const AnalysisModel shown = ExploredModel(model, settings);
    benchmark::DoNotOptimize(shown.results().outputAmplitude);
    k = (k + 1) % (grid.size() - 1);
  }
}
BENCHMARK(BM_SourceStep15Nodes)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
