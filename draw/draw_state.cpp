/*
 * Stores the client rectangle and derives its size as plain edge differences, so reversed edges
 * give negative sizes.
 */
#include "draw/draw_state.h"

void SetDrawArea(DrawState& state, int left, int top, int right, int bottom) {
  state.area = {left, top, right, bottom};
}

void GetDrawAreaSize(const DrawState& state, int& width, int& height) {
  width = state.area.right - state.area.left;
  height = state.area.bottom - state.area.top;
}
