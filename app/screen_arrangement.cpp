#include "app/screen_arrangement.h"

#include "draw/layout.h"

namespace {
// compat: W6 integer halving
ScreenArrangement ArrangeModeScreen(int displayMode) {
  if (displayMode == 1) {
    // The Bode charts one above the other, wide; the panel down the right edge.
    return {
        .charts = {{ChartKind::Magnitude,
                    {10, 10, kReferenceWidth - 257, kReferenceHeight / 2 - 5}},
                   {ChartKind::Phase,
                    {10, kReferenceHeight / 2 + 5, kReferenceWidth - 257, kReferenceHeight - 10}}},
        .infoPanel = {kReferenceWidth - 247, 10, kReferenceWidth - 10, kReferenceHeight - 10}};
  }
  if (displayMode == 2) {
    // A large oscilloscope over three periods; the panel below it.
    return {.charts = {{ChartKind::Oscilloscope,
                        {kReferenceWidth - 745, 10, kReferenceWidth - 10, kReferenceHeight - 161},
                        3}},
            .infoPanel = {kReferenceWidth - 745, kReferenceHeight - 151, kReferenceWidth - 10,
                          kReferenceHeight - 10}};
  }
  // Four quarters: the Bode charts on the left, the oscilloscope over one period top right,
  // the panel bottom right.
  return {
      .charts = {{ChartKind::Magnitude,
                  {10, 10, kReferenceWidth / 2 - 5, kReferenceHeight / 2 - 5}},
                 {ChartKind::Phase,
                  {10, kReferenceHeight / 2 + 5, kReferenceWidth / 2 - 5, kReferenceHeight - 10}},
                 {ChartKind::Oscilloscope,
                  {kReferenceWidth / 2 + 5, 10, kReferenceWidth - 10, kReferenceHeight / 2 - 5},
                  1}},
      .infoPanel = {kReferenceWidth / 2 + 5, kReferenceHeight / 2 + 5, kReferenceWidth - 10,
                    kReferenceHeight - 10}};
}

}  // namespace

// compat: C86 the pole-zero chart in the oscilloscope's place
ScreenArrangement ArrangeScreen(int displayMode, bool polesZeros) {
  ScreenArrangement screen = ArrangeModeScreen(displayMode);
  if (polesZeros) {
    for (ScreenChart& chart : screen.charts) {
      if (chart.kind == ChartKind::Oscilloscope) chart.kind = ChartKind::PoleZero;
    }
  }
  return screen;
}

std::vector<ScreenChart> ScreenCharts(int displayMode, bool polesZeros) {
  return ArrangeScreen(displayMode, polesZeros).charts;
}
