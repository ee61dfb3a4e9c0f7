// The cairo canvas drawing a busy full frame: how long one repaint of primitives takes.

#include <benchmark/benchmark.h>
#include <cairo/cairo.h>

#include <cstdint>
#include <memory>

#include "draw/cairo/cairo_canvas.h"
#include "draw/panels.h"
#include "draw/primitives.h"

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

// A fixed pseudo-random sequence, so every run draws the same frame.
class Sequence {
 public:
  int Next(int limit) {
    state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<int>((state_ >> 33) % static_cast<std::uint64_t>(limit));
  }

 private:
  std::uint64_t state_ = 0x9E3779B97F4A7C15ULL;
};

// 2000 lines (a third axis-parallel, the rest diagonal, some dotted), 100 texts in the five
// faces, 100 raised and sunken boxes and 100 ellipses, over a cleared background.
void DrawFrame(Canvas& canvas) {
  ClearBackground(canvas, MakeScreenLayout(kWidth, kHeight));
  // One value of the sequence per statement, so that every compiler draws the same frame.
  Sequence random;
  for (int i = 0; i < 100; ++i) {
    const int x = random.Next(kWidth - 200), y = random.Next(kHeight - 100);
    const int bottom = y + 20 + random.Next(80);
    const int right = x + 50 + random.Next(150);
    if (i % 2 == 0) {
      DrawSunkenBox(canvas, x, y, right, bottom);
    } else {
      DrawRaisedBox(canvas, x, y, right, bottom);
    }
  }
  for (int i = 0; i < 2000; ++i) {
    const int blue = random.Next(256);
    const int red = random.Next(256);
    const Pen pen{RgbWord(red, 0, blue), i % 10 == 0 ? kPenDotted : kPenSolid};
    const int x1 = random.Next(kWidth), y1 = random.Next(kHeight);
    if (i % 3 == 0) {
      canvas.Line({x1, y1}, {random.Next(kWidth), y1}, pen);
      continue;
    }
    const int y2 = random.Next(kHeight);
    const int x2 = i % 3 == 1 ? random.Next(kWidth) : x1 + random.Next(40) - 20;
    canvas.Line({x1, y1}, {x2, y2}, pen);
  }
  for (int i = 0; i < 100; ++i) {
    const int x = random.Next(kWidth - 100), y = random.Next(kHeight - 100);
    const int size = i % 4 == 0 ? 60 : 4;
    canvas.Ellipse({x, y, x + size, y + size}, {RgbWord(191, 0, 0)}, kWhite);
  }
  const char* faces[] = {"Arial", "Times New Roman", "Arial Black", "Symbol", "font"};
  for (int i = 0; i < 100; ++i) {
    const TextStyle style{{faces[i % 5], 12 + i % 20}, kBlack};
    const int y = random.Next(kHeight - 40);
    const int x = random.Next(kWidth - 300);
    DrawText(canvas, x, y, style, "%s %d %.2lf\xB0", "Frequency", i, i * 1.25);
  }
}

void BM_FullFrameImageSurface(benchmark::State& state) {
  auto surface = RenderSurface::Create(RenderFormat::Png, kWidth, kHeight, "");
  for (auto _ : state) {
    DrawFrame(surface->GetCanvas());
    benchmark::DoNotOptimize(surface->PixelAt(kWidth / 2, kHeight / 2));
  }
}
BENCHMARK(BM_FullFrameImageSurface)->Unit(benchmark::kMillisecond);

// A new surface and canvas per frame, as a window does per paint: includes matching and
// loading the faces.
void BM_FullFrameNewSurface(benchmark::State& state) {
  for (auto _ : state) {
    auto surface = RenderSurface::Create(RenderFormat::Png, kWidth, kHeight, "");
    DrawFrame(surface->GetCanvas());
    benchmark::DoNotOptimize(surface->PixelAt(kWidth / 2, kHeight / 2));
  }
}
BENCHMARK(BM_FullFrameNewSurface)->Unit(benchmark::kMillisecond);

// The path of a window's paint context: a cairo context the canvas does not own, drawn
// through cairo rectangles.
void BM_FullFrameForeignContext(benchmark::State& state) {
  cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight);
  cairo_t* cr = cairo_create(image);
  for (auto _ : state) {
    std::unique_ptr<Canvas> canvas = CreateCairoCanvas(cr);
    DrawFrame(*canvas);
    canvas.reset();
    cairo_surface_flush(image);
  }
  cairo_destroy(cr);
  cairo_surface_destroy(image);
}
BENCHMARK(BM_FullFrameForeignContext)->Unit(benchmark::kMillisecond);

// What a new canvas costs before its first frame: matching and loading the five faces.
void BM_NewCanvasFirstTextInEveryFace(benchmark::State& state) {
  cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 200, 50);
  cairo_t* cr = cairo_create(image);
  const char* faces[] = {"Arial", "Times New Roman", "Arial Black", "Symbol", "font"};
  for (auto _ : state) {
    std::unique_ptr<Canvas> canvas = CreateCairoCanvas(cr);
    for (const char* face : faces) canvas->Text({5, 5}, "x", {face, 17}, kBlack);
  }
  cairo_destroy(cr);
  cairo_surface_destroy(image);
}
BENCHMARK(BM_NewCanvasFirstTextInEveryFace)->Unit(benchmark::kMicrosecond);

void BM_FullFramePdf(benchmark::State& state) {
  for (auto _ : state) {
    auto surface = RenderSurface::Create(RenderFormat::Pdf, kWidth, kHeight, "/dev/null");
    DrawFrame(surface->GetCanvas());
    benchmark::DoNotOptimize(surface->Finish());
  }
}
BENCHMARK(BM_FullFramePdf)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
