#pragma once

#include <optional>

#include "app/analysis_model.h"
#include "app/view_settings.h"
#include "draw/layout.h"

// What the screens show when the user moved the source frequency or zoomed: the file's model
// with the zoomed range swept again (the file's point count, a new grid from lo to hi) and
// the source frequency's point analysed alone. The file's model itself when the settings
// hold neither, so that an untouched view draws exactly what the file gives. Throws
// FatalErrorException from the engine.
AnalysisModel ExploredModel(const AnalysisModel& model, const ViewSettings& settings);

// The frequency of the sweep point `steps` points above (below, for a negative count) the
// source frequency of `results`: Right and Left step by one, with Shift by ten. A source
// frequency between two points counts the first step to its neighbour. Stops at the first
// and the last sweep point. Empty results give nothing.
std::optional<double> SteppedSourceFrequency(const SweepResults& results, int steps);
// The first or the last sweep point (Home, End).
std::optional<double> EndSourceFrequency(const SweepResults& results, bool last);

// The range after one wheel notch at frequency f: halved around f (zoomIn) or doubled, kept
// within the file's sweep range; on a logarithmic axis in decades, as the axis shows them.
ViewSettings::FrequencyRange ZoomAround(const ViewSettings::FrequencyRange& shown, double f,
                                        bool zoomIn, const ViewSettings::FrequencyRange& file,
                                        FrequencyAxis axis = FrequencyAxis::Linear);
// The file's own sweep range.
ViewSettings::FrequencyRange FileRange(const NetworkDescription& network);

// Whether the Bode charts of the view's display mode, at the layout, can show a zoom to
// `range` of the file's model: a sweep of the file's point count over it gives distinct
// frequencies (and, on a logarithmic axis, distinct log10 f), and the frequency axis labels it
// with at least two distinct labels
// that do not run into each other, or are no wider than those of the file's own range.
bool ZoomShowable(const ViewSettings::FrequencyRange& range, const AnalysisModel& model,
                  const ViewSettings& settings, const ScreenLayout& layout);
// The narrowest range from `wanted` towards `from` (both ends moved together, on the axis'
// scale) that ZoomShowable accepts: `wanted` when it is accepted, `from` when nothing
// narrower than `from` by more than a hundredth of the way is. `wanted` lies within `from`.
ViewSettings::FrequencyRange FlooredZoom(const ViewSettings::FrequencyRange& wanted,
                                         const ViewSettings::FrequencyRange& from,
                                         const AnalysisModel& model, const ViewSettings& settings,
                                         const ScreenLayout& layout);
