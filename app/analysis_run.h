#pragma once

#include "app/analysis_model.h"
#include "app/view_session.h"
#include "app/view_settings.h"
#include "draw/canvas.h"

// The run of a repaint while a file is pending: counts the run and writes the count at (0, 0)
// on `canvas`, analyses the pending file into `model`, starts `settings` from the file, then
// records the file as the last loaded one. Throws FatalErrorException; on an error nothing
// changes but the count.
void RunAnalysis(Canvas& canvas, ViewSession& session, AnalysisModel& model,
                 ViewSettings& settings);
