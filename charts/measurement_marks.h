#pragma once

// The figures of a Bode plot (analysis/measurements.h) on the screens: marks on the magnitude
// chart and the lines of the information panel.

#include "analysis/measurements.h"
#include "charts/axes.h"
#include "draw/canvas.h"
#include "draw/layout.h"

// The peak and the -3 dB corners on the magnitude chart that DrawBodeChart drew into `rect`
// with `mapping` and `scales`: a small filled square at each (in dB on a decibel chart, over
// log10 f on a logarithmic axis) with a short label, "peak" or "-3 dB", beside it. A mark
// outside the plot frame is not drawn.
void DrawMeasurementMarks(Canvas& canvas, const ScreenLayout& layout, const RefRect& rect,
                          const ChartMapping& mapping, ChartScales scales,
                          const BodeMeasurements& measured);

// The figures as panel lines, one a row from `firstRow` (row k at y1 + 40 + 15 k, reference
// units, as the panel's own rows), the label at x, its colon at colonX and the value after it,
// clipped at x2: peak frequency and |H| (in dB too), the corners, bandwidth, Q, the 0 dB and
// -180 degree crossings and the slopes at the ends. An absent figure reads "–".
void DrawMeasurementLines(Canvas& canvas, const ScreenLayout& layout,
                          const BodeMeasurements& measured, int x, int colonX, int y1, int x2,
                          int firstRow);

// The number of lines DrawMeasurementLines draws.
inline constexpr int kMeasurementLineCount = 10;
