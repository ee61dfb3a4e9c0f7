#include "draw/panels.h"

#include <utility>

namespace {
struct Edge {
  ColorWord color;
  int x1, y1, x2, y2;
};

template <std::size_t N>
void DrawEdges(DrawState& state, const Edge (&edges)[N]) {
  for (const Edge& edge : edges) {
    SetLineColor(state, edge.color);
    DrawLine(state, edge.x1, edge.y1, edge.x2, edge.y2);
  }
}

ColorWord GradientColor(double accumulated) {
  return RgbWord(30, 30, static_cast<int>(81 + accumulated));
}
}  // namespace

void DrawSunkenBox(DrawState& state, int l, int t, int r, int b) {
  SetFillColor(state, kWhite);
  SetLineColor(state, kWhite);
  DrawRectangle(state, l, t, r, b);
  // The outer right edge runs on to b + 1 because the line leaves out its end pixel.
  const Edge edges[] = {
      {kGreyEdge, l, t, r, t},                  {kDarkEdge, l + 1, t + 1, r - 1, t + 1},
      {kGreyEdge, l, t, l, b},                  {kDarkEdge, l + 1, t + 1, l + 1, b - 1},
      {kLightEdge, r, t, r, b + 1},             {kPaleEdge, r - 1, t + 1, r - 1, b - 1},
      {kLightEdge, l, b, r, b},                 {kPaleEdge, l + 1, b - 1, r, b - 1},
  };
  DrawEdges(state, edges);
}

void DrawRaisedBox(DrawState& state, int l, int t, int r, int b) {
  SetFillColor(state, kPanelGrey);
  SetLineColor(state, kPanelGrey);
  DrawRectangle(state, l, t, r, b);
  const Edge edges[] = {
      {kDarkEdge, l, b, r, b},                  {kDarkEdge, r, t, r, b + 1},
      {kGreyEdge, r - 1, t + 1, r - 1, b - 1},  {kGreyEdge, l + 1, b - 1, r, b - 1},
      {kMidEdge, l, t, r, t},                   {kMidEdge, l, t, l, b},
      {kLightEdge, l + 1, t + 1, r - 1, t + 1}, {kLightEdge, l + 1, t + 1, l + 1, b - 1},
  };
  DrawEdges(state, edges);
}

void ClearBackground(DrawState& state, const ScreenLayout& layout) {
  DrawRaisedBox(state, 0, 0, layout.width - 1, layout.height - 1);
}

void DrawGradientBar(DrawState& state, int x1, int y1, int x2, int y2, int direction) {
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  if (direction == 0) {
    const int n = x2 - x1;
    if (n == 0) return;
    double a = 0.0;
    for (int x = x1; x < x2; ++x) {
      SetLineColor(state, GradientColor(a));
      DrawLine(state, x, y1, x, y2);
      a += 160.0 / n;
    }
  } else {
    const int n = y2 - y1;
    if (n == 0) return;
    double a = 160.0;
    for (int y = y1; y < y2; ++y) {
      SetLineColor(state, GradientColor(a));
      DrawLine(state, x1, y, x2, y);
      a -= 160.0 / n;
    }
  }
}

namespace {
void DrawCaption(DrawState& state, const ScreenLayout& layout, int left, int top,
                 const char* caption) {
  SetLineColor(state, kWhite);
  SelectFont(state, "Arial", static_cast<int>(layout.scaleX * 14));
  DrawText(state, static_cast<int>(layout.scaleX * (left + 10)),
           static_cast<int>(layout.scaleY * (top + 2)), "%s", caption);
}
}  // namespace

void DrawTitleBar(DrawState& state, const ScreenLayout& layout, int left, int top, int right,
                  int bottom, const char* caption) {
  DrawGradientBar(state, ScaleX(layout, left), ScaleY(layout, top), ScaleX(layout, right),
                  ScaleY(layout, bottom), 0);
  DrawCaption(state, layout, left, top, caption);
}

void DrawTitleBarFramed(DrawState& state, const ScreenLayout& layout, int left, int top,
                        int right, int bottom, const char* caption) {
  const int L = ScaleX(layout, left);
  const int T = ScaleY(layout, top);
  const int R = ScaleX(layout, right);
  const int B = ScaleY(layout, bottom);
  DrawGradientBar(state, L, T, R, B, 0);
  SetLineColor(state, kGreyEdge);
  DrawLine(state, L, T, R, T);
  SetLineColor(state, kDarkEdge);
  DrawLine(state, L, T, L, B);
  SetLineColor(state, kLightEdge);
  DrawLine(state, R, T, R, B);
  DrawCaption(state, layout, left, top, caption);
}
