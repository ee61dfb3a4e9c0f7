/*
 * Formats printf-style text in a fixed stack buffer for the canvas to draw, and measures the width
 * of text taken as it stands.
 */
#include "draw/primitives.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

// compat: D7, D11 255 chars, transparent
void DrawText(Canvas& canvas, int x, int y, const TextStyle& style, const char* format, ...) {
  char buffer[256];
  va_list arguments;
  va_start(arguments, format);
  // Longer output is cut to 255 characters.
  std::vsnprintf(buffer, sizeof buffer, format, arguments);
  va_end(arguments);
  canvas.Text({x, y}, std::string_view(buffer, std::strlen(buffer)), style.font, style.color);
}

int TextWidth(Canvas& canvas, const Font& font, const char* text) {
  return canvas.MeasureText(text, font).width;
}
