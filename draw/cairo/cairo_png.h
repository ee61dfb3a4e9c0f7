#pragma once

#include <string>

typedef struct _cairo_surface cairo_surface_t;
class CheckedFile;

// Writes an RGB24 image surface as an 8-bit RGB PNG. Screens are large areas of flat colour:
// every row gets the UP filter and the fastest deflate, and a large image is deflated in up
// to four horizontal strips on threads of their own, which together form one zlib stream.
// The pixels do not depend on the number of strips; the bytes of the file do. `strips` 0
// chooses by the size and the usable cores; more strips than rows give one strip a row.
// False when the surface is not such an image or a write failed (the file's error() then
// says why); the caller closes the file.
bool WriteImageSurfacePng(cairo_surface_t* surface, CheckedFile& file, unsigned strips = 0);
// The same into a file at path, created or truncated, and closed.
bool WriteImageSurfacePng(cairo_surface_t* surface, const std::string& path, unsigned strips = 0);

// The number of strips for an image of this size on `cores` usable cores.
unsigned PngStripCount(int width, int height, unsigned cores);
