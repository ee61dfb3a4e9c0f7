#pragma once

// A cairo image surface with its canvas, and pixel probes.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "draw/cairo/cairo_canvas.h"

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

class PixelCanvas {
 public:
  PixelCanvas(int width, int height)
      : width_(width),
        height_(height),
        surface_(RenderSurface::Create(RenderFormat::Png, width, height, "")) {
    if (surface_ == nullptr) ADD_FAILURE() << "no image surface";
  }

  bool ok() const { return surface_ != nullptr; }
  Canvas& draw() { return surface_->GetCanvas(); }
  std::uint32_t At(int x, int y) { return surface_->PixelAt(x, y); }

  // Paints the whole image in one colour.
  void Fill(ColorWord color) { draw().Rectangle({0, 0, width_, height_}, {color}, color); }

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

 private:
  int width_;
  int height_;
  std::unique_ptr<RenderSurface> surface_;
};
