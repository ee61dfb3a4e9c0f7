#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "draw/canvas.h"

// The product canvas: draws with cairo by the pixel rules of draw/canvas.h. This header does
// not expose cairo; a context is passed as an opaque cairo_t pointer.

// Draws onto a cairo context owned by the caller (a window's paint context, a printed page).
std::unique_ptr<Canvas> CreateCairoCanvas(void* cairoContext);

enum class RenderFormat { Png, Svg, Pdf };

// An owned surface of width x height pixels (a PDF page of width x height points).
class RenderSurface {
 public:
  // nullptr when the surface cannot be made. `path` is written by Finish (PNG) or as the
  // drawing goes (SVG, PDF); it may be empty for a PNG that is only probed.
  static std::unique_ptr<RenderSurface> Create(RenderFormat format, int width, int height,
                                               const std::string& path);
  virtual ~RenderSurface() = default;
  virtual Canvas& GetCanvas() = 0;
  // Flushes and writes the file; false when it could not be written.
  virtual bool Finish() = 0;
  // Image surfaces only: the pixel (x, y) as 0x00RRGGBB.
  virtual std::uint32_t PixelAt(int x, int y) = 0;
};
