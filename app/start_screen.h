#pragma once

#include "draw/canvas.h"
#include "draw/layout.h"

// compat: W7 screen texts
inline constexpr const char* kWelcomeNotice = "Welcome. Please select network data file";

// Laid out in plain pixels around the window centre, so the start screen keeps its size.
void ShowNotice(Canvas& canvas, const ScreenLayout& layout, const char* text);
void DrawStartScreen(Canvas& canvas, const ScreenLayout& layout);
void DrawLogo(Canvas& canvas, const ScreenLayout& layout);
