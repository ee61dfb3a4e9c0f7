// The cairo device drawing a busy full frame: how long one repaint of primitives takes.

#include <benchmark/benchmark.h>
#include <cairo/cairo.h>

#include <cstdint>
#include <memory>

#include "draw/cairo/cairo_device.h"
#include "draw/draw_state.h"
#include "draw/panels.h"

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
void DrawFrame(DeviceContext& device) {
  DrawState state;
  SetDrawTarget(state, device);
  SetDrawArea(state, 0, 0, kWidth, kHeight);
  ClearBackground(state, MakeScreenLayout(kWidth, kHeight));
  Sequence random;
  for (int i = 0; i < 100; ++i) {
    const int x = random.Next(kWidth - 200), y = random.Next(kHeight - 100);
    if (i % 2 == 0) {
      DrawSunkenBox(state, x, y, x + 50 + random.Next(150), y + 20 + random.Next(80));
    } else {
      DrawRaisedBox(state, x, y, x + 50 + random.Next(150), y + 20 + random.Next(80));
    }
  }
  for (int i = 0; i < 2000; ++i) {
    SetLineColor(state, RgbWord(random.Next(256), 0, random.Next(256)));
    SetLineStyle(state, i % 10 == 0 ? 2 : 0);
    const int x1 = random.Next(kWidth), y1 = random.Next(kHeight);
    switch (i % 3) {
      case 0: DrawLine(state, x1, y1, random.Next(kWidth), y1); break;
      case 1: DrawLine(state, x1, y1, random.Next(kWidth), random.Next(kHeight)); break;
      default: DrawLine(state, x1, y1, x1 + random.Next(40) - 20, random.Next(kHeight)); break;
    }
  }
  SetLineStyle(state, 0);
  for (int i = 0; i < 100; ++i) {
    SetLineColor(state, RgbWord(191, 0, 0));
    SetFillColor(state, kWhite);
    const int x = random.Next(kWidth - 100), y = random.Next(kHeight - 100);
    const int size = i % 4 == 0 ? 60 : 4;
    DrawEllipse(state, x, y, x + size, y + size);
  }
  const char* faces[] = {"Arial", "Times New Roman", "Arial Black", "Symbol", "font"};
  for (int i = 0; i < 100; ++i) {
    SelectFont(state, faces[i % 5], 12 + i % 20);
    SetLineColor(state, kBlack);
    DrawText(state, random.Next(kWidth - 300), random.Next(kHeight - 40), "%s %d %.2lf\xB0",
             "Frequency", i, i * 1.25);
  }
}

void BM_FullFrameImageSurface(benchmark::State& state) {
  auto surface = RenderSurface::Create(RenderFormat::Png, kWidth, kHeight, "");
  for (auto _ : state) {
    DrawFrame(surface->Device());
    benchmark::DoNotOptimize(surface->PixelAt(kWidth / 2, kHeight / 2));
  }
}
BENCHMARK(BM_FullFrameImageSurface)->Unit(benchmark::kMillisecond);

// A new surface and device per frame, as a window does per paint: includes matching and
// loading the faces.
void BM_FullFrameNewSurface(benchmark::State& state) {
  for (auto _ : state) {
    auto surface = RenderSurface::Create(RenderFormat::Png, kWidth, kHeight, "");
    DrawFrame(surface->Device());
    benchmark::DoNotOptimize(surface->PixelAt(kWidth / 2, kHeight / 2));
  }
}
BENCHMARK(BM_FullFrameNewSurface)->Unit(benchmark::kMillisecond);

// The path of a window's paint context: a cairo context the device does not own, drawn
// through cairo rectangles.
void BM_FullFrameForeignContext(benchmark::State& state) {
  cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight);
  cairo_t* cr = cairo_create(image);
  for (auto _ : state) {
    std::unique_ptr<DeviceContext> device = CreateCairoDevice(cr);
    DrawFrame(*device);
    device.reset();
    cairo_surface_flush(image);
  }
  cairo_destroy(cr);
  cairo_surface_destroy(image);
}
BENCHMARK(BM_FullFrameForeignContext)->Unit(benchmark::kMillisecond);

// What a new device costs before its first frame: matching and loading the five faces.
void BM_NewDeviceFirstTextInEveryFace(benchmark::State& state) {
  cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 200, 50);
  cairo_t* cr = cairo_create(image);
  const char* faces[] = {"Arial", "Times New Roman", "Arial Black", "Symbol", "font"};
  for (auto _ : state) {
    std::unique_ptr<DeviceContext> device = CreateCairoDevice(cr);
    DrawState draw;
    SetDrawTarget(draw, *device);
    for (const char* face : faces) {
      SelectFont(draw, face, 17);
      DrawText(draw, 5, 5, "x");
    }
  }
  cairo_destroy(cr);
  cairo_surface_destroy(image);
}
BENCHMARK(BM_NewDeviceFirstTextInEveryFace)->Unit(benchmark::kMicrosecond);

void BM_FullFramePdf(benchmark::State& state) {
  for (auto _ : state) {
    auto surface = RenderSurface::Create(RenderFormat::Pdf, kWidth, kHeight, "/dev/null");
    DrawFrame(surface->Device());
    benchmark::DoNotOptimize(surface->Finish());
  }
}
BENCHMARK(BM_FullFramePdf)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
