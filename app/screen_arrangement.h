#pragma once

#include <vector>

#include "charts/axes.h"

// The charts a display-mode screen shows.
enum class ChartKind { Magnitude, Phase, Oscilloscope, PoleZero };
struct ScreenChart {
  ChartKind kind;
  RefRect rect;
  int periods = 0;  // the oscilloscope's
};

// Where the screen of a display mode puts its parts, in reference units: the charts in the
// order the screen draws them, and the "Network Informations" panel drawn after them (its
// corners are whole units, as the panels take them). The screens draw from this and the
// readout hit-tests it, so that both always agree. Modes other than 1 and 2 are arranged as
// mode 0, as DrawScreen draws them.
struct ScreenArrangement {
  std::vector<ScreenChart> charts;
  RefRect infoPanel;
};
// With `polesZeros` the pole-zero chart takes the oscilloscope's place; the Bode charts stay.
ScreenArrangement ArrangeScreen(int displayMode, bool polesZeros = false);

// The charts of ArrangeScreen(displayMode, polesZeros) alone.
std::vector<ScreenChart> ScreenCharts(int displayMode, bool polesZeros = false);
