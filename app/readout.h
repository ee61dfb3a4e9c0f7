#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/analysis_model.h"
#include "app/screen_arrangement.h"
#include "app/view_settings.h"
#include "draw/canvas.h"
#include "draw/layout.h"

// The values under the mouse on one chart, read from the curve as it is drawn.
struct Readout {
  ChartKind kind = ChartKind::Magnitude;
  int cursorX = 0;  // pixel column of the cursor line
  int plotTop = 0;
  int plotBottom = 0;
  // Bode charts: the frequency and H there. Oscilloscope: x is the time, the two voltages.
  double x = 0.0;
  double magnitude = 0.0;
  // With the magnitude in dB: the value read off the dB curve (magnitude is then 10^(dB/20)).
  bool decibel = false;
  double magnitudeDb = 0.0;
  double phaseDeg = 0.0;
  double inputVoltage = 0.0;
  double outputVoltage = 0.0;
};

// The readout at pixel (px, py) of the screen the settings choose, drawn from `shown` (the
// explored model); nothing when the pixel is over no chart's plot area or the screen shows
// no charts.
std::optional<Readout> ReadoutAt(const ScreenLayout& layout, const AnalysisModel& shown,
                                 const ViewSettings& settings, int px, int py);

// The frequency under the pixel column on a Bode chart of the screen, within the sweep's
// range; nothing off the Bode charts.
std::optional<double> FrequencyAt(const ScreenLayout& layout, const AnalysisModel& shown,
                                  const ViewSettings& settings, int px, int py);

// The readout's lines in the Windows-1252 bytes the canvas draws. On a Bode chart each value
// has five significant digits: "f = 1.2346 kHz", "|H| = 0.70711", with dB "|H| = -3.0103 dB",
// "phi = -45.000 °"; on the oscilloscope four: "t = 250 us", "u_in = 500 mV", "u_out = -2 mV".
std::vector<std::string> ReadoutLines(const Readout& readout);
// The same on one line, for the status bar.
std::string ReadoutStatusText(const Readout& readout);

// Drawn on top of the finished screen: the thin cursor line and the label beside it.
void DrawReadoutOverlay(Canvas& canvas, const ScreenLayout& layout, const Readout& readout);
// The band of a zoom selection being dragged, between two pixel columns of a chart.
void DrawZoomSelection(Canvas& canvas, int x1, int x2, int top, int bottom);
