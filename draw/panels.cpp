#include "draw/panels.h"

#include <algorithm>
#include <utility>

#include "draw/primitives.h"

namespace {
// One border line with its own colour; (x2, y2) is the end point that the line leaves out.
struct Edge {
  ColorWord color;
  int x1, y1, x2, y2;
};

template <std::size_t N>
void DrawEdges(Canvas& canvas, const Edge (&edges)[N]) {
  // Edges are drawn in table order, so where two meet in a corner the later entry decides the
  // pixel.
  for (const Edge& edge : edges) canvas.Line({edge.x1, edge.y1}, {edge.x2, edge.y2}, {edge.color});
}

ColorWord GradientColor(double accumulated) {
  // The callers keep the ramp between 0 and 160, so blue runs from 81 to 241 and fits its byte.
  return RgbWord(30, 30, static_cast<int>(81 + accumulated));
}

// A plain filled box: outline and inside in one colour.
void DrawFace(Canvas& canvas, int l, int t, int r, int b, ColorWord color) {
  canvas.Rectangle({l, t, r, b}, {color}, color);
}
}  // namespace

// compat: D2 end pixel left out
void DrawSunkenBox(Canvas& canvas, int l, int t, int r, int b) {
  DrawFace(canvas, l, t, r, b, kWhite);
  // The outer right edge runs on to b + 1 because the line leaves out its end pixel.
  const Edge edges[] = {
      {kGreyEdge, l, t, r, t},      {kDarkEdge, l + 1, t + 1, r - 1, t + 1},
      {kGreyEdge, l, t, l, b},      {kDarkEdge, l + 1, t + 1, l + 1, b - 1},
      {kLightEdge, r, t, r, b + 1}, {kPaleEdge, r - 1, t + 1, r - 1, b - 1},
      {kLightEdge, l, b, r, b},     {kPaleEdge, l + 1, b - 1, r, b - 1},
  };
  DrawEdges(canvas, edges);
}

// compat: D2 end pixel left out
void DrawRaisedBox(Canvas& canvas, int l, int t, int r, int b) {
  DrawFace(canvas, l, t, r, b, kPanelGrey);
  const Edge edges[] = {
      {kDarkEdge, l, b, r, b},
      {kDarkEdge, r, t, r, b + 1},
      {kGreyEdge, r - 1, t + 1, r - 1, b - 1},
      {kGreyEdge, l + 1, b - 1, r, b - 1},
      {kMidEdge, l, t, r, t},
      {kMidEdge, l, t, l, b},
      {kLightEdge, l + 1, t + 1, r - 1, t + 1},
      {kLightEdge, l + 1, t + 1, l + 1, b - 1},
  };
  DrawEdges(canvas, edges);
}

void ClearBackground(Canvas& canvas, const ScreenLayout& layout) {
  // The box draws lines on its right and bottom coordinates themselves, so W - 1 and H - 1 put
  // them on the last visible pixels.
  DrawRaisedBox(canvas, 0, 0, layout.width - 1, layout.height - 1);
}

// compat: D3 running 160/n
void DrawGradientBar(Canvas& canvas, int x1, int y1, int x2, int y2, int direction) {
  // Sorting the corners also fixes the ramp's direction: it starts at the smaller coordinate
  // whichever way the caller passed them.
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  if (direction == 0) {
    const int n = x2 - x1;
    if (n == 0) return;
    double a = 0.0;
    for (int x = x1; x < x2; ++x) {
      canvas.Line({x, y1}, {x, y2}, {GradientColor(a)});
      // The step is added up, not computed from the index. With n = 320 it is 0.5, so after
      // truncation blue rises one level every two columns.
      a += 160.0 / n;
    }
  } else {
    const int n = y2 - y1;
    if (n == 0) return;
    // The vertical ramp starts at blue 241 and falls; the last row still has one step left, so it
    // stays above 81.
    double a = 160.0;
    for (int y = y1; y < y2; ++y) {
      canvas.Line({x1, y}, {x2, y}, {GradientColor(a)});
      a -= 160.0 / n;
    }
  }
}

namespace {
// compat: D9 font height by scaleX
// compat: C71 no taller than its bar
// The caption's font follows the horizontal scale, but its cell never reaches below the bar:
// in a window much wider than 756:468 it would run into what lies under the bar.
void DrawCaption(Canvas& canvas, const ScreenLayout& layout, int left, int top, int bottom,
                 const char* caption) {
  const int room = ScaleY(layout, bottom) - ScaleY(layout, top + 2);
  const int height = std::min(static_cast<int>(layout.scaleX * 14), room);
  const TextStyle style{{"Arial", height}, kWhite};
  DrawText(canvas, static_cast<int>(layout.scaleX * (left + 10)),
           static_cast<int>(layout.scaleY * (top + 2)), style, "%s", caption);
}
}  // namespace

void DrawTitleBar(Canvas& canvas, const ScreenLayout& layout, int left, int top, int right,
                  int bottom, const char* caption) {
  DrawGradientBar(canvas, ScaleX(layout, left), ScaleY(layout, top), ScaleX(layout, right),
                  ScaleY(layout, bottom), 0);
  DrawCaption(canvas, layout, left, top, bottom, caption);
}

void DrawTitleBarFramed(Canvas& canvas, const ScreenLayout& layout, int left, int top, int right,
                        int bottom, const char* caption) {
  const int L = ScaleX(layout, left);
  const int T = ScaleY(layout, top);
  const int R = ScaleX(layout, right);
  const int B = ScaleY(layout, bottom);
  DrawGradientBar(canvas, L, T, R, B, 0);
  canvas.Line({L, T}, {R, T}, {kGreyEdge});
  canvas.Line({L, T}, {L, B}, {kDarkEdge});
  canvas.Line({R, T}, {R, B}, {kLightEdge});
  DrawCaption(canvas, layout, left, top, bottom, caption);
}
