#pragma once

// The redraw driver: what every repaint of the window, the page and `vizerad-cli render` does.

#include "app/analysis_model.h"
#include "app/shown_model.h"
#include "app/view_session.h"
#include "app/view_settings.h"
#include "draw/canvas.h"
#include "draw/draw_state.h"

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
