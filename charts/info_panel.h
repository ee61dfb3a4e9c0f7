#pragma once

#include "analysis/sweep.h"
#include "draw/canvas.h"
#include "draw/layout.h"
#include "netlist/network.h"

struct DisplayFrequency {
  double value = 0.0;
  const char* prefix = " ";  // " ", "k", "M" or "G"
};

DisplayFrequency ScaleFrequencyForDisplay(double frequency);

// The "Axes" line of a panel: the scales the charts use, as "log / dB", "lin / dB" or
// "log / linear"; none (nullptr) when both are the default linear ones.
const char* AxesText(FrequencyAxis frequencyAxis, MagnitudeScale magnitudeScale);

// The "Network Informations" panel of each display mode; rectangle in reference units. With
// an axes text the panel adds the line "Axes : <text>" in free space.
void DrawInfoPanelMode0(Canvas& canvas, const ScreenLayout& layout,
                        const NetworkDescription& network, const SweepResults& results, int x1,
                        int y1, int x2, int y2, const char* axesText = nullptr);
void DrawInfoPanelMode1(Canvas& canvas, const ScreenLayout& layout,
                        const NetworkDescription& network, const SweepResults& results, int x1,
                        int y1, int x2, int y2, const char* axesText = nullptr);
void DrawInfoPanelMode2(Canvas& canvas, const ScreenLayout& layout,
                        const NetworkDescription& network, const SweepResults& results, int x1,
                        int y1, int x2, int y2, const char* axesText = nullptr);
