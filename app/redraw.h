#pragma once

#include <vector>

#include "app/program_state.h"
#include "charts/curves.h"
#include "draw/canvas.h"

inline constexpr int kMinimumWidth = 480;
inline constexpr int kMinimumHeight = 300;

// Every repaint: takes the client size from the recorded draw area, runs the analysis when a
// file is pending, then draws exactly one screen onto `canvas`. Throws FatalErrorException
// from the run.
void RedrawView(ProgramState& state, Canvas& canvas);

struct BodeCurves {
  std::vector<CurvePoint> magnitudeCurve;
  std::vector<CurvePoint> phaseCurve;
};
// The N + 2 sweep points of the last run; the special-frequency point is left out.
BodeCurves BuildCurves(const ProgramState& state);

void DrawScreenMode0(ProgramState& state, Canvas& canvas);
void DrawScreenMode1(ProgramState& state, Canvas& canvas);
void DrawScreenMode2(ProgramState& state, Canvas& canvas);
void DrawTooSmallScreen(ProgramState& state, Canvas& canvas);
