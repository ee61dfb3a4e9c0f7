#pragma once

#include "charts/axes.h"
#include "draw/layout.h"
#include "netlist/network.h"

// Where a chart puts frequencies along its x axis: its rectangle and the mapping its frame
// returned (DrawBodeChart's result), and whether the axis is logarithmic.
struct FrequencyAxisPlacement {
  FrequencyAxis axis = FrequencyAxis::Linear;
  ChartMapping mapping;
  RefRect rect;
  double scaleX = 1.0;
};

// The x data value of a frequency on a chart: f itself on a linear axis, log10 f on a
// logarithmic one (not finite for f <= 0).
double FrequencyAxisValue(double frequency, FrequencyAxis axis);

// A frequency in hertz as the pixel x (not truncated) at which the chart draws it, the very
// expression its curves and marker are placed with; and back. The pair is exact inverses up
// to rounding.
double FrequencyToPixelX(double frequency, const FrequencyAxisPlacement& placement);
double PixelXToFrequency(double pixelX, const FrequencyAxisPlacement& placement);
