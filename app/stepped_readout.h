#pragma once

#include <optional>

#include "app/analysis_model.h"
#include "app/readout.h"
#include "app/stepped_curves.h"
#include "app/view_settings.h"
#include "draw/layout.h"

// The readout where stepped curves are drawn: of the curves on the Bode chart under the mouse
// (the file's and the stepped ones), the one whose drawn line passes nearest the pointer's row
// at the readout's frequency, within kNearCurvePixels: its values replace the file's and its
// name ("R3 = 2.2k", "R3 = 1k (file)") heads the readout. Away from every curve, and on the
// oscilloscope, the readout stays the file's, unnamed.
inline constexpr int kNearCurvePixels = 12;

Readout NameCurveUnder(Readout readout, const ScreenLayout& layout, const AnalysisModel& shown,
                       const SteppedCurves& stepped, const ViewSettings& settings, int py);
