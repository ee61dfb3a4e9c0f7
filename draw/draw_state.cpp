#include "draw/draw_state.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

void SetDrawTarget(DrawState& state, DeviceContext& target) {
  if (state.target != &target) state.currentFont = 0;
  state.target = &target;
}

void SetDrawArea(DrawState& state, int left, int top, int right, int bottom) {
  state.area = {left, top, right, bottom};
}

void GetDrawAreaSize(const DrawState& state, int& width, int& height) {
  width = state.area.right - state.area.left;
  height = state.area.bottom - state.area.top;
}

void SetLineColor(DrawState& state, ColorWord color) {
  state.lineColor = color;
  state.textColor = color;
}

void SetFillColor(DrawState& state, ColorWord color) { state.fillColor = color; }

void SetLineStyle(DrawState& state, int penStyle) { state.penStyle = penStyle; }

void DrawLine(DrawState& state, int x1, int y1, int x2, int y2) {
  DeviceContext& dc = *state.target;
  GdiObject pen = dc.CreatePen(state.penStyle, state.penWidth, state.lineColor);
  GdiObject previousPen = dc.SelectObject(pen);
  dc.MoveTo(x1, y1);
  dc.LineTo(x2, y2);
  dc.SelectObject(previousPen);
  dc.DeleteObject(pen);
}

namespace {
template <typename Shape>
void DrawFilledShape(DrawState& state, Shape shape) {
  DeviceContext& dc = *state.target;
  GdiObject brush = dc.CreateSolidBrush(state.fillColor);
  GdiObject pen = dc.CreatePen(state.penStyle, state.penWidth, state.lineColor);
  GdiObject previousPen = dc.SelectObject(pen);
  GdiObject previousBrush = dc.SelectObject(brush);
  shape(dc);
  dc.SelectObject(previousPen);
  dc.SelectObject(previousBrush);
  dc.DeleteObject(pen);
  dc.DeleteObject(brush);
}
}  // namespace

void DrawEllipse(DrawState& state, int left, int top, int right, int bottom) {
  DrawFilledShape(state, [&](DeviceContext& dc) { dc.Ellipse(left, top, right, bottom); });
}

void DrawRectangle(DrawState& state, int left, int top, int right, int bottom) {
  DrawFilledShape(state, [&](DeviceContext& dc) { dc.Rectangle(left, top, right, bottom); });
}

void DrawText(DrawState& state, int x, int y, const char* format, ...) {
  char buffer[256];
  va_list arguments;
  va_start(arguments, format);
  std::vsnprintf(buffer, sizeof buffer, format, arguments);
  va_end(arguments);
  DeviceContext& dc = *state.target;
  dc.SetTextColor(state.textColor);
  dc.SetBkMode(kBackgroundTransparent);
  dc.TextOut(x, y, buffer, static_cast<int>(std::strlen(buffer)));
}

void SelectFont(DrawState& state, const char* face, int height) {
  DeviceContext& dc = *state.target;
  FontParams params;
  params.height = height;
  params.width = 0;
  params.escapement = 0;
  params.orientation = 0;
  params.weight = 100;
  params.italic = false;
  params.underline = false;
  params.strikeOut = false;
  params.charSet = 1;
  params.outPrecision = 4;
  params.clipPrecision = 0x20;
  params.quality = 1;
  params.pitchAndFamily = 0;
  params.face = face;
  GdiObject font = dc.CreateFont(params);
  if (font != 0) {
    dc.SelectObject(font);
    if (state.currentFont != 0) dc.DeleteObject(state.currentFont);
    state.currentFont = font;
  }
  dc.SetBkMode(kBackgroundTransparent);
}

int TextWidth(DrawState& state, const char* text) {
  return state.target->GetTextExtent(text, static_cast<int>(std::strlen(text))).width;
}

void SetClipBox(DrawState& state, int left, int top, int right, int bottom) {
  state.target->SetClipBox(left, top, right, bottom);
}

void ClearClipBox(DrawState& state) { state.target->ResetClip(); }
