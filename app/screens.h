#pragma once

// The screens: the one screen for a size and a display mode, drawn from a model and the view
// settings alone, and the curves the Bode charts take.

#include <vector>

#include "analysis/sweep.h"
#include "app/analysis_model.h"
#include "app/stepped_curves.h"
#include "app/view_session.h"
#include "app/view_settings.h"
#include "charts/curves.h"
#include "draw/canvas.h"
#include "draw/layout.h"

inline constexpr int kMinimumWidth = 480;
inline constexpr int kMinimumHeight = 300;

// The one screen for the session's client size: the too-small screen, the start screen before
// the first completed run, else the screen of the display mode. Draws from the model and the
// settings only; reads no file and changes neither.
void DrawScreen(Canvas& canvas, const ViewSession& session, const AnalysisModel& model,
                const ViewSettings& settings);
// What the Bode charts draw besides the file's curve: the band of tolerances behind it, the
// stepped curves of an element step over it (none: nullptr).
struct ToleranceBand;
struct ScreenOverlays {
  const ToleranceBand* tolerances = nullptr;
  const SteppedCurves* stepped = nullptr;
};
// The same with those overlays.
void DrawScreen(Canvas& canvas, const ViewSession& session, const AnalysisModel& model,
                const ViewSettings& settings, const ScreenOverlays& overlays);

struct BodeCurves {
  std::vector<CurvePoint> magnitudeCurve;
  std::vector<CurvePoint> phaseCurve;
};
// The N + 2 sweep points of the results; the source-frequency point is left out.
BodeCurves BuildCurves(const SweepResults& results);
// The curves the Bode charts of the settings draw: those of BuildCurves, with the phase
// unwrapped (UnwrapPhase) on the engineer's chart of a log axis or a magnitude in dB.
BodeCurves ChartCurves(const SweepResults& results, const ViewSettings& settings);
// The magnitude curve as a decibel chart takes it: each y as 20 log10 |H|.
std::vector<CurvePoint> InDecibels(std::vector<CurvePoint> magnitudeCurve);
// The scales a Bode chart is drawn on: the settings' frequency axis, on the magnitude chart
// the decibel axis where the settings ask for it, and the engineer's chart for both charts
// when the settings ask for either.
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
