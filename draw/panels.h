#pragma once

#include "draw/canvas.h"
#include "draw/layout.h"

// The three-dimensional decorations, in fixed colours.

inline constexpr ColorWord kWhite = RgbWord(255, 255, 255);
inline constexpr ColorWord kBlack = RgbWord(0, 0, 0);
inline constexpr ColorWord kPanelGrey = RgbWord(200, 200, 200);
inline constexpr ColorWord kLightEdge = RgbWord(240, 240, 240);
inline constexpr ColorWord kPaleEdge = RgbWord(210, 210, 210);
inline constexpr ColorWord kMidEdge = RgbWord(180, 180, 180);
inline constexpr ColorWord kGreyEdge = RgbWord(128, 128, 128);
inline constexpr ColorWord kDarkEdge = RgbWord(80, 80, 80);
inline constexpr ColorWord kDarkRed = RgbWord(191, 0, 0);

// Pixels.
void DrawSunkenBox(Canvas& canvas, int left, int top, int right, int bottom);
void DrawRaisedBox(Canvas& canvas, int left, int top, int right, int bottom);
// The raised box over the whole client area (0, 0)-(W - 1, H - 1).
void ClearBackground(Canvas& canvas, const ScreenLayout& layout);
// Direction 0 ramps blue from left to right, any other direction from top (light) to bottom.
void DrawGradientBar(Canvas& canvas, int x1, int y1, int x2, int y2, int direction);

// Reference units.
void DrawTitleBar(Canvas& canvas, const ScreenLayout& layout, int left, int top, int right,
                  int bottom, const char* caption);
void DrawTitleBarFramed(Canvas& canvas, const ScreenLayout& layout, int left, int top, int right,
                        int bottom, const char* caption);
