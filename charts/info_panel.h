#pragma once

#include <string>
#include <vector>

#include "analysis/poles_zeros.h"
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
// an axes text the panel adds the line "Axes : <text>" in free space. With dominant poles
// (the pole-zero chart in the oscilloscope's place) the panels of modes 0 and 2 list the
// first two with f and Q where the oscilloscope's legend stands.
void DrawInfoPanelMode0(Canvas& canvas, const ScreenLayout& layout,
                        const NetworkDescription& network, const SweepResults& results, int x1,
                        int y1, int x2, int y2, const char* axesText = nullptr);
void DrawInfoPanelMode0(Canvas& canvas, const ScreenLayout& layout,
                        const NetworkDescription& network, const SweepResults& results, int x1,
                        int y1, int x2, int y2, const char* axesText,
                        const std::vector<PoleZeroRoot>* dominantPoles);
void DrawInfoPanelMode1(Canvas& canvas, const ScreenLayout& layout,
                        const NetworkDescription& network, const SweepResults& results, int x1,
                        int y1, int x2, int y2, const char* axesText = nullptr);
void DrawInfoPanelMode2(Canvas& canvas, const ScreenLayout& layout,
                        const NetworkDescription& network, const SweepResults& results, int x1,
                        int y1, int x2, int y2, const char* axesText = nullptr);

// An impedance as the panel lists it: the magnitude with its prefix ("2.70 k"), then the ohm
// sign (the "Symbol" face's Omega, which Windows-1252 lacks), then the phase (", -3.10\xB0").
// Without the sign, and "not defined" alone, where Z is not finite.
struct ImpedanceText {
  std::string magnitude;
  bool ohm = true;
  std::string phase;
};
ImpedanceText PanelImpedanceText(Complex z);

// The impedance view's rows "Zin" and "Zout" with their values at the source frequency, in the
// panel of display mode 0 (a second column beside the frequency and phase rows) or 1 (below
// the marker's legend); the rectangle as the mode's panel takes it. Mode 2 shows no Bode charts
// and so no impedance view: nothing is drawn there.
void DrawImpedanceRows(Canvas& canvas, const ScreenLayout& layout, int displayMode, int x1, int y1,
                       int x2, int y2, Complex zin, Complex zout);
void DrawInfoPanelMode2(Canvas& canvas, const ScreenLayout& layout,
                        const NetworkDescription& network, const SweepResults& results, int x1,
                        int y1, int x2, int y2, const char* axesText,
                        const std::vector<PoleZeroRoot>* dominantPoles);
