#pragma once

#include <vector>

#include "analysis/sweep.h"
#include "app/analysis_model.h"
#include "app/shown_model.h"
#include "app/view_session.h"
#include "app/view_settings.h"
#include "charts/curves.h"
#include "draw/canvas.h"
#include "draw/draw_state.h"
#include "draw/layout.h"

inline constexpr int kMinimumWidth = 480;
inline constexpr int kMinimumHeight = 300;

// Every repaint, in two steps: takes the client size from the recorded draw area and, when a
// file is pending, runs the analysis (RunAnalysis) into `model` and `settings`; then draws
// exactly one screen of what is shown (ShowModel, which sweeps the model again when the
// settings' frequency axis is not the one it was swept on, and explores it when the settings
// hold a moved source or a zoom) with DrawShown onto `canvas`. Throws FatalErrorException from
// the run or the sweeps, before anything but the run count is drawn.
void RedrawView(const DrawState& draw, Canvas& canvas, ViewSession& session, AnalysisModel& model,
                ViewSettings& settings, ExploredModelCache& explored);
// The same for a caller that keeps no explored model between repaints.
void RedrawView(const DrawState& draw, Canvas& canvas, ViewSession& session, AnalysisModel& model,
                ViewSettings& settings);

// The one screen for the session's client size: the too-small screen, the start screen before
// the first completed run, else the screen of the display mode. Draws from the model and the
// settings only; reads no file and changes neither.
void DrawScreen(Canvas& canvas, const ViewSession& session, const AnalysisModel& model,
                const ViewSettings& settings);

struct BodeCurves {
  std::vector<CurvePoint> magnitudeCurve;
  std::vector<CurvePoint> phaseCurve;
};
// The N + 2 sweep points of the results; the special-frequency point is left out.
BodeCurves BuildCurves(const SweepResults& results);
// The magnitude curve as a decibel chart takes it: each y as 20 log10 |H|.
std::vector<CurvePoint> InDecibels(std::vector<CurvePoint> magnitudeCurve);
// The scales a Bode chart is drawn on: the settings' frequency axis, and on the magnitude
// chart the decibel axis where the settings ask for it.
ChartScales BodeChartScales(const ViewSettings& settings, bool magnitude);

// The Bode charts follow the settings' axis scales, the panel names them when they are not the
// linear defaults.
void DrawScreenMode0(Canvas& canvas, const ScreenLayout& layout, const AnalysisModel& model,
                     const ViewSettings& settings);
void DrawScreenMode1(Canvas& canvas, const ScreenLayout& layout, const AnalysisModel& model,
                     const ViewSettings& settings);
void DrawScreenMode2(Canvas& canvas, const ScreenLayout& layout, const AnalysisModel& model,
                     const ViewSettings& settings);
// The same with the linear scales of the default settings.
void DrawScreenMode0(Canvas& canvas, const ScreenLayout& layout, const AnalysisModel& model);
void DrawScreenMode1(Canvas& canvas, const ScreenLayout& layout, const AnalysisModel& model);
void DrawScreenMode2(Canvas& canvas, const ScreenLayout& layout, const AnalysisModel& model);
void DrawTooSmallScreen(Canvas& canvas, const ScreenLayout& layout);
