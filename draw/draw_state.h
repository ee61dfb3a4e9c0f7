#pragma once

// The window's client rectangle in pixels.
struct DrawArea {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
};

// What the drawing layer keeps between repaints: only the client rectangle, which the view
// records before every repaint. Colours, pens and fonts travel with each drawing call.
struct DrawState {
  DrawArea area;
};

void SetDrawArea(DrawState& state, int left, int top, int right, int bottom);
void GetDrawAreaSize(const DrawState& state, int& width, int& height);
