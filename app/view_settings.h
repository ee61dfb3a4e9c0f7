#pragma once

#include <cstdint>
#include <optional>

#include "app/element_step.h"
#include "app/tolerance_settings.h"
#include "netlist/network.h"

// How the view shows the model. The view owns them; the model and the file never hold them.
// A completed run starts them from the file, the view's commands change them without reading.
struct ViewSettings {
  // 1 and 2 select those screens, any other value draws mode 0.
  std::int32_t displayMode = 0;
  // The axis scales. The model's sweep follows the frequency axis (AnalysisModel::SweepOn);
  // the magnitude scale only changes the drawing.
  FrequencyAxis frequencyAxis = FrequencyAxis::Linear;
  MagnitudeScale magnitudeScale = MagnitudeScale::Linear;

  // The source frequency the user moved to, in hertz; absent: the file's "Frequenz".
  std::optional<double> sourceFrequency;
  // The frequency range the user zoomed to, swept with the file's point count; absent: the
  // file's start and end frequency.
  struct FrequencyRange {
    double lo = 0.0;
    double hi = 0.0;
  };
  std::optional<FrequencyRange> frequencyRange;

  // "Eingang eigene Skala": the oscilloscope draws u_in on a scale of its own at the right
  // edge. A switch of the view alone, which no file sets: a completed run keeps it.
  bool inputOwnScale = false;

  // "Impedanzen": the Bode charts show |Zin| and |Zout| and their phases in place of H, and the
  // panel their values at the source frequency. A switch of the view alone, as the one above.
  bool impedances = false;
  // "Messwerte": the information panel lists the figures of the Bode plot (MeasureBode) and the
  // magnitude chart marks the peak and the -3 dB corners. A switch of the view alone, which no
  // file sets: a completed run keeps it.
  bool measurements = false;
  // Tolerances: the Bode charts draw the band of their runs behind the file's curve. A choice
  // of the view alone, which no file sets: a completed run keeps it.
  std::optional<ToleranceSettings> tolerances;
  // "Pol-Nullstellen": the pole-zero chart in the oscilloscope's place (modes 0 and 2), the
  // information panel listing the dominant poles. A switch of the view alone, as above.
  bool polesZeros = false;
  // "Empfindlichkeiten": the five largest sensitivities of H in the information panel, at the
  // readout's frequency while the pointer reads a Bode chart, else at the source frequency.
  // A switch of the view alone, as inputOwnScale.
  bool sensitivities = false;
  // "Element variieren...": one element parameter stepped through a few values, drawn as
  // curves over the file's own; absent: the one curve. A choice of the view alone, which no
  // file sets: a completed run (opening a file, Refresh) returns to the one curve, since the
  // names belong to the file; a reread of the same file (ChoicesAfterReread) keeps it.
  std::optional<ElementStep> elementStep;
};

// The settings a view takes after a completed run of `network`: the file's display mode and
// axis scales.
ViewSettings ViewSettingsFromFile(const NetworkDescription& network);

// The view's choices after the shown file was read again (saved on disk, edited in the page):
// each stays unless the new text changed the file's own value of it. The display mode and the
// axis scales then take the file's new value, a moved source frequency returns to the file's
// when "Frequenz" changed, a zoom to the file's range when the start or end frequency did.
ViewSettings ChoicesAfterReread(ViewSettings view, const NetworkDescription& before,
                                const NetworkDescription& after);

// The display-mode command: 0 -> 1 -> 2 -> 0. A value above 2 goes to 0, a negative one counts
// up towards 0.
void SwitchDisplayMode(ViewSettings& settings);

// The check items of the view menu: logarithmic frequency axis on or off, magnitude in dB on
// or off.
void ToggleFrequencyAxis(ViewSettings& settings);
void ToggleMagnitudeScale(ViewSettings& settings);
