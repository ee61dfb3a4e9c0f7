#pragma once

#include "draw/device_context.h"

// The window's client rectangle in pixels.
struct DrawArea {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
};

// The drawing layer's state: where to draw and with which colours. Colours and pen style
// carry over from one repaint to the next, so every routine sets what it needs first.
struct DrawState {
  DeviceContext* target = nullptr;  // not owned
  DrawArea area;
  ColorWord lineColor = RgbWord(0, 0, 0);
  ColorWord textColor = RgbWord(0, 0, 0);
  ColorWord fillColor = RgbWord(255, 255, 255);
  int penStyle = kPenSolid;
  int penWidth = 1;
  // The font the layer created and selected into `target`; released once it is replaced.
  GdiObject currentFont = 0;
};

// A new target drops the layer's font without touching the old device, which may be gone;
// a device frees every object it still holds when it is destroyed.
void SetDrawTarget(DrawState& state, DeviceContext& target);
void SetDrawArea(DrawState& state, int left, int top, int right, int bottom);
void GetDrawAreaSize(const DrawState& state, int& width, int& height);
void SetLineColor(DrawState& state, ColorWord color);  // lines and text alike
void SetFillColor(DrawState& state, ColorWord color);
void SetLineStyle(DrawState& state, int penStyle);      // kPenSolid or kPenDotted
void DrawLine(DrawState& state, int x1, int y1, int x2, int y2);
void DrawEllipse(DrawState& state, int left, int top, int right, int bottom);
void DrawRectangle(DrawState& state, int left, int top, int right, int bottom);
// printf-style text, formatted into at most 255 characters, top-left corner at (x, y).
void DrawText(DrawState& state, int x, int y, const char* format, ...)
    __attribute__((format(printf, 4, 5)));
void SelectFont(DrawState& state, const char* face, int height);
int TextWidth(DrawState& state, const char* text);
// Output clipped to the pixel box left..right-1, top..bottom-1 until ClearClipBox.
void SetClipBox(DrawState& state, int left, int top, int right, int bottom);
void ClearClipBox(DrawState& state);
