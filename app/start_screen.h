#pragma once

#include "draw/draw_state.h"
#include "draw/layout.h"

inline constexpr const char* kWelcomeNotice = "Welcome. Please select network data file";

// Laid out in plain pixels around the window centre, so the start screen keeps its size.
void ShowNotice(DrawState& state, const ScreenLayout& layout, const char* text);
void DrawStartScreen(DrawState& state, const ScreenLayout& layout);
void DrawLogo(DrawState& state, const ScreenLayout& layout);
