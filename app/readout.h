#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/analysis_model.h"
#include "app/screen_arrangement.h"
#include "app/view_settings.h"
#include "draw/canvas.h"
#include "draw/layout.h"

// The differences of a Bode readout from the reference cursor's values: the frequency in
// hertz, |H| in dB (on either magnitude scale) and the phase in degrees.
struct ReadoutDelta {
  double frequency = 0.0;
  double magnitudeDb = 0.0;
  double phaseDeg = 0.0;
};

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
  // On a Bode chart while a reference cursor is set within the sweep's range.
  std::optional<ReadoutDelta> delta;
  // In the impedance view, on a Bode chart: |Zin| and |Zout| read off their curves (ohms, or
  // dB ohm where `decibel`) and their phases in degrees; H's values above are then not read.
  struct Impedances {
    double zinMagnitude = 0.0;
    double zoutMagnitude = 0.0;
    double zinPhaseDeg = 0.0;
    double zoutPhaseDeg = 0.0;
  };
  std::optional<Impedances> impedances;
  // The curve read where several are drawn (stepped curves): "R3 = 2.2k", the first line.
  std::string curve;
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

// The Bode values at frequency f as the charts draw them, as ReadoutAt reads them under a
// cursor at f (kind Magnitude, no pixels); nothing outside the sweep's range or without
// results.
std::optional<Readout> ReadoutAtFrequency(const AnalysisModel& shown, const ViewSettings& settings,
                                          double f);
// |H| of a Bode readout in dB: read off the dB curve, or 20 log10 |H| (-inf for 0).
double ReadoutDecibels(const Readout& readout);
// `readout` minus `reference`, both Bode readouts.
ReadoutDelta DeltaFrom(const Readout& readout, const Readout& reference);

// Where a Bode chart of the screen shows a frequency: the pixel column and the plot's top and
// bottom row.
struct ChartColumn {
  int x = 0;
  int top = 0;
  int bottom = 0;
};
// The columns of frequency f on the Bode charts of the screen the settings choose, in the
// order they are drawn; none where f lies outside the sweep's range.
std::vector<ChartColumn> FrequencyColumns(const ScreenLayout& layout, const AnalysisModel& shown,
                                          const ViewSettings& settings, double f);

// The readout's lines in the Windows-1252 bytes the canvas draws. On a Bode chart each value
// has five significant digits: "f = 1.2346 kHz", "|H| = 0.70711", with dB "|H| = -3.0103 dB",
// "phi = -45.000 °", and with a delta "delta f = 200.00 Hz", "delta |H| = -1.2041 dB",
// "delta phi = -8.1301 °"; in the impedance view "|Zin| = 2.6200 kOhm" (or "|Zin| =
// 68.367 dBOhm"), "|Zout| = ...", "phi Zin = -7.2900 °", "phi Zout = ...", without deltas
// (the line of the status bar has no ohm sign); on the oscilloscope four: "t = 250 us", "u_in = 500
// mV", "u_out = -2 mV".
std::vector<std::string> ReadoutLines(const Readout& readout);
// The same on one line, for the status bar.
std::string ReadoutStatusText(const Readout& readout);

// Drawn on top of the finished screen: the thin cursor line and the label beside it.
void DrawReadoutOverlay(Canvas& canvas, const ScreenLayout& layout, const Readout& readout);
// The reference cursor: a dotted line down each column, from the plot's top to its bottom.
void DrawReferenceLines(Canvas& canvas, const std::vector<ChartColumn>& columns);
// The band of a zoom selection being dragged, between two pixel columns of a chart.
void DrawZoomSelection(Canvas& canvas, int x1, int x2, int top, int bottom);
