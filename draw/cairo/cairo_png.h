#pragma once

#include <string>

typedef struct _cairo_surface cairo_surface_t;

// Writes an RGB24 image surface as an 8-bit RGB PNG. Screens are large areas of flat colour,
// so one fixed row filter and a fast deflate level give small files several times faster
// than the encoder's exhaustive filter search.
bool WriteImageSurfacePng(cairo_surface_t* surface, const std::string& path);
