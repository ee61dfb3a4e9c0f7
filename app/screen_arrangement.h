#pragma once

#include <vector>

#include "charts/axes.h"

// The charts a display-mode screen shows.
enum class ChartKind { Magnitude, Phase, Oscilloscope };
struct ScreenChart {
  ChartKind kind;
  RefRect rect;
  int periods = 0;  // the oscilloscope's
};

// The "Network Informations" panel's corners, in the whole reference units the panels take.
struct PanelRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
};

// Where the screen of a display mode puts its parts, in reference units: the charts in the
// order the screen draws them, and the information panel drawn after them. The screens draw
// from this and the readout hit-tests it, so that both always agree. Modes other than 1 and 2
// are arranged as mode 0, as DrawScreen draws them.
struct ScreenArrangement {
  std::vector<ScreenChart> charts;
  PanelRect infoPanel;
};
ScreenArrangement ArrangeScreen(int displayMode);

// The charts of ArrangeScreen(displayMode) alone.
std::vector<ScreenChart> ScreenCharts(int displayMode);
