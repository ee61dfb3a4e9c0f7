#pragma once

// The table of the largest sensitivities of H that the window and the page show in the
// information panel when the view's "Empfindlichkeiten" is on.

#include <cstddef>
#include <optional>

#include "app/analysis_model.h"
#include "app/sensitivity_table.h"
#include "app/view_settings.h"
#include "charts/axes.h"
#include "draw/canvas.h"
#include "draw/layout.h"

// How many rows the table shows.
inline constexpr std::size_t kShownSensitivities = 5;

// Where the table stands in the information panel of a display mode, reference units: beside
// the panel's values in modes 0 and 2, below them in mode 1 (any other mode draws mode 0); below
// the first `rowsTaken` rows of the panel where the view's other lists take them.
RefRect SensitivityArea(int displayMode, int rowsTaken = 0);

// The panel rows the view's other lists take in the table's column: Zin and Zout (rows 2 and 3
// in mode 0, 11 and 12 in mode 1). The figures of "Messwerte" and the table do not both fit:
// the table takes the figures' place, and the panel leaves them out while it is shown.
int PanelRowsTakenBeside(const ViewSettings& settings, int displayMode);

// The kShownSensitivities largest of `model` at `frequency` (Hz); nothing where the frequency's
// internal block cannot be inverted (the table then says so).
std::optional<SensitivityTable> ShownSensitivities(const AnalysisModel& model, double frequency);

// The table in its area: a sunken white box, as the charts' plot areas, the frequency, then a
// row a parameter: the element (with ".h21", ".rIn" … for a transistor's or op-amp's
// parameter), S, dB per 1 % and the phase sensitivity in degrees. Drawn whole, over whatever the
// area held, so that the readout's overlay can draw it again for another frequency.
void DrawSensitivityTable(Canvas& canvas, const ScreenLayout& layout, int displayMode,
                          double frequency, const std::optional<SensitivityTable>& table,
                          int rowsTaken = 0);
