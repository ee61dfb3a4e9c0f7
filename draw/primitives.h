#pragma once

// Thin free functions over a canvas for the screens: printf-style text and text widths.

#include "draw/canvas.h"

// The font and colour of a run of texts, held by a screen while it draws them.
struct TextStyle {
  Font font;
  ColorWord color = 0;
};

// printf-style text, formatted into at most 255 characters, top-left corner at (x, y).
void DrawText(Canvas& canvas, int x, int y, const TextStyle& style, const char* format, ...)
    __attribute__((format(printf, 5, 6)));
int TextWidth(Canvas& canvas, const Font& font, const char* text);
