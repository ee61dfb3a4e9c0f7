#pragma once

// The table of the largest sensitivities of H that the window and the page show in the
// information panel when the view's "Empfindlichkeiten" is on.

#include <cstddef>
#include <optional>

#include "app/analysis_model.h"
#include "app/sensitivity_table.h"
#include "charts/axes.h"
#include "draw/canvas.h"
#include "draw/layout.h"

// How many rows the table shows.
inline constexpr std::size_t kShownSensitivities = 5;

// Where the table stands in the information panel of a display mode, reference units: beside
// the panel's values in modes 0 and 2, below them in mode 1 (any other mode draws mode 0).
RefRect SensitivityArea(int displayMode);

// The kShownSensitivities largest of `model` at `frequency` (Hz); nothing where the frequency's
// internal block cannot be inverted (the table then says so).
std::optional<SensitivityTable> ShownSensitivities(const AnalysisModel& model, double frequency);

// The table in its area: a sunken white box, as the charts' plot areas, the frequency, then a
// row a parameter: the element (with ".h21", ".rIn" … for a transistor's or op-amp's
// parameter), S, dB per 1 % and the phase sensitivity in degrees. Drawn whole, over whatever the
// area held, so that the readout's overlay can draw it again for another frequency.
void DrawSensitivityTable(Canvas& canvas, const ScreenLayout& layout, int displayMode,
                          double frequency, const std::optional<SensitivityTable>& table);
