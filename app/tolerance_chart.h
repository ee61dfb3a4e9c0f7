#pragma once

// The band of a tolerance run as the Bode charts of the settings draw it.

#include "analysis/sweep.h"
#include "app/tolerance_band.h"
#include "app/view_settings.h"
#include "charts/curve_band.h"

struct ChartBands {
  CurveBand magnitude;
  CurveBand phase;
};
// The N + 2 sweep points of the band (the source point left out) in the units of the charts:
// |H| or dB; the unwrapped phase on the engineer's chart, and on a linear one moved by the
// multiple of 360 degrees that takes the file's unwrapped phase to its phase as the chart shows
// it, point by point, so that the band lies around the file's curve.
ChartBands MakeChartBands(const ToleranceBand& band, const SweepResults& nominal,
                          const ViewSettings& settings);
