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

// The "Network Informations" panel of each display mode; rectangle in reference units.
void DrawInfoPanelMode0(Canvas& canvas, const ScreenLayout& layout,
                        const NetworkDescription& network, const SweepResults& results, int x1,
                        int y1, int x2, int y2);
void DrawInfoPanelMode1(Canvas& canvas, const ScreenLayout& layout,
                        const NetworkDescription& network, const SweepResults& results, int x1,
                        int y1, int x2, int y2);
void DrawInfoPanelMode2(Canvas& canvas, const ScreenLayout& layout,
                        const NetworkDescription& network, const SweepResults& results, int x1,
                        int y1, int x2, int y2);
