#pragma once

// A cairo image surface with the drawing layer pointed at it, and pixel probes.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "draw/cairo/cairo_device.h"
#include "draw/draw_state.h"

// A pixel as PixelAt reports it: 0x00RRGGBB.
constexpr std::uint32_t Rgb(int red, int green, int blue) {
  return (static_cast<std::uint32_t>(red) << 16) | (static_cast<std::uint32_t>(green) << 8) |
         static_cast<std::uint32_t>(blue);
}
constexpr std::uint32_t kWhitePixel = Rgb(255, 255, 255);
constexpr std::uint32_t kBlackPixel = Rgb(0, 0, 0);
constexpr std::uint32_t kGreyPixel = Rgb(100, 100, 100);
constexpr ColorWord kGreyWord = 0x00646464;  // (100, 100, 100)

inline std::string PixelName(std::uint32_t pixel) {
  char text[16];
  std::snprintf(text, sizeof text, "#%06X", static_cast<unsigned>(pixel));
  return text;
}

// Inked pixels: those that differ from a known background.
struct InkBox {
  int count = 0;
  int left = 0, top = 0, right = -1, bottom = -1;  // inclusive bounds; empty when count is 0
};

class Canvas {
 public:
  Canvas(int width, int height)
      : width_(width),
        height_(height),
        surface_(RenderSurface::Create(RenderFormat::Png, width, height, "")) {
    if (surface_ == nullptr) {
      ADD_FAILURE() << "no image surface";
      return;
    }
    SetDrawTarget(state, surface_->Device());
    SetDrawArea(state, 0, 0, width, height);
  }

  bool ok() const { return surface_ != nullptr; }
  DeviceContext& device() { return surface_->Device(); }
  std::uint32_t At(int x, int y) { return surface_->PixelAt(x, y); }

  // Paints the whole canvas in one colour, leaving the layer's colours as they were.
  void Fill(ColorWord color) {
    const ColorWord line = state.lineColor;
    const ColorWord fill = state.fillColor;
    SetLineColor(state, color);
    SetFillColor(state, color);
    DrawRectangle(state, 0, 0, width_, height_);
    SetLineColor(state, line);
    SetFillColor(state, fill);
  }

  // Pixels in x0..x1-1, y0..y1-1 that differ from `background`.
  InkBox Ink(int x0, int y0, int x1, int y1, std::uint32_t background) {
    InkBox box;
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) {
        if (At(x, y) == background) continue;
        if (box.count == 0) {
          box.left = box.right = x;
          box.top = box.bottom = y;
        }
        ++box.count;
        box.left = std::min(box.left, x);
        box.right = std::max(box.right, x);
        box.top = std::min(box.top, y);
        box.bottom = std::max(box.bottom, y);
      }
    }
    return box;
  }
  InkBox Ink(std::uint32_t background) { return Ink(0, 0, width_, height_, background); }

  int width() const { return width_; }
  int height() const { return height_; }

  DrawState state;

 private:
  int width_;
  int height_;
  std::unique_ptr<RenderSurface> surface_;
};
