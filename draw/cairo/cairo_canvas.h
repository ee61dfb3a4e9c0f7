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
  // drawing goes (SVG, PDF: it is created here); it may be empty for a surface that writes
  // no file.
  static std::unique_ptr<RenderSurface> Create(RenderFormat format, int width, int height,
                                               const std::string& path);
  virtual ~RenderSurface() = default;
  virtual Canvas& GetCanvas() = 0;
  // Flushes, writes and closes the file; false when any of it failed, a write late in the file
  // or the close included.
  virtual bool Finish() = 0;
  // After a failed Finish: the errno of the write, open or close that failed, or 0 when what
  // failed was no file operation.
  virtual int WriteError() const = 0;
  // Image surfaces only: the pixel (x, y) as 0x00RRGGBB.
  virtual std::uint32_t PixelAt(int x, int y) = 0;
};
