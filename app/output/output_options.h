#pragma once

#include <optional>

#include "app/view_settings.h"
#include "netlist/network.h"

// What a caller may ask of an output beyond the file: the result format, and the view's
// choices given from outside the file (vizerad-cli's options, the page's controls).

enum class OutputFormat { Csv, Json, JsonLines };

// What the window's explore gestures change: a moved source frequency and a zoomed range.
// Neither given: the file's own analysis.
struct ExploreOptions {
  std::optional<double> sourceFrequency;
  std::optional<ViewSettings::FrequencyRange> range;
};

// The axis scales; each replaces the file's when present.
struct ScaleOverrides {
  std::optional<FrequencyAxis> frequencyAxis;
  std::optional<MagnitudeScale> magnitudeScale;
};

// The view's settings with the options in place of the file's values.
// compat: L11 the options stand in for the file's keywords
inline ViewSettings WithOptions(ViewSettings settings, const ScaleOverrides& scales,
                                const ExploreOptions& explore) {
  if (scales.frequencyAxis) settings.frequencyAxis = *scales.frequencyAxis;
  if (scales.magnitudeScale) settings.magnitudeScale = *scales.magnitudeScale;
  settings.sourceFrequency = explore.sourceFrequency;
  settings.frequencyRange = explore.range;
  return settings;
}
