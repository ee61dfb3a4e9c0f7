/*
 * Starts the view's display choices from a file, carries them across a re-read of it and changes
 * them on the view's commands. The functions work only on the settings handed to them, so sweeping
 * or redrawing afterwards is left to the caller.
 */
#include "app/view_settings.h"

ViewSettings ViewSettingsFromFile(const NetworkDescription& network) {
  // Fields not set here keep their defaults, so a caller that wants to keep a switch such as
  // inputOwnScale must carry it over itself.
  ViewSettings settings;
  settings.displayMode = network.displayMode;
  settings.frequencyAxis = network.frequencyAxis;
  settings.magnitudeScale = network.magnitudeScale;
  return settings;
}

// compat: W25, B2 a re-read keeps the view's choices unless the file's own value changed
ViewSettings ChoicesAfterReread(ViewSettings view, const NetworkDescription& before,
                                const NetworkDescription& after) {
  // Compares the two file versions, not the view: with mode 2 chosen over a file's 1, a re-read 1
  // keeps 2, while a re-read 0 gives 0.
  if (after.displayMode != before.displayMode) view.displayMode = after.displayMode;
  if (after.frequencyAxis != before.frequencyAxis) view.frequencyAxis = after.frequencyAxis;
  if (after.magnitudeScale != before.magnitudeScale) view.magnitudeScale = after.magnitudeScale;
  if (after.sourceFrequency != before.sourceFrequency) view.sourceFrequency.reset();
  if (after.startFrequency != before.startFrequency || after.endFrequency != before.endFrequency) {
    view.frequencyRange.reset();
  }
  return view;
}

// compat: W5 above 2 becomes 0, negative counts up
void SwitchDisplayMode(ViewSettings& settings) {
  settings.displayMode += 1;
  if (settings.displayMode > 2) settings.displayMode = 0;
}

void ToggleFrequencyAxis(ViewSettings& settings) {
  settings.frequencyAxis = settings.frequencyAxis == FrequencyAxis::Logarithmic
                               ? FrequencyAxis::Linear
                               : FrequencyAxis::Logarithmic;
}

void ToggleMagnitudeScale(ViewSettings& settings) {
  settings.magnitudeScale = settings.magnitudeScale == MagnitudeScale::Decibel
                                ? MagnitudeScale::Linear
                                : MagnitudeScale::Decibel;
}
