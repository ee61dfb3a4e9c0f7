#include "charts/frequency_axis.h"

#include <cmath>

#include "analysis/libm.h"

namespace {
// The pixel of the axis origin and the pixels per data unit, as DrawCurve has them.
double OriginPixel(const FrequencyAxisPlacement& placement) {
  // The 40 reference units are added before scaling: left 10 and scaleX 2 put the origin at pixel
  // 100.
  return (placement.rect.left + 40) * placement.scaleX;
}
double PixelsPerUnit(const FrequencyAxisPlacement& placement) {
  return placement.mapping.refPerUnitX * placement.scaleX;
}
}  // namespace

// compat: C23 curves and marker over log10 f
double FrequencyAxisValue(double frequency, FrequencyAxis axis) {
  return axis == FrequencyAxis::Logarithmic ? Log10(frequency) : frequency;
}

double FrequencyToPixelX(double frequency, const FrequencyAxisPlacement& placement) {
  const double value = FrequencyAxisValue(frequency, placement.axis);
  // The distance runs from the value to the origin, hence the minus sign.
  return OriginPixel(placement) -
         SignedDistance(value, placement.mapping.originX) * PixelsPerUnit(placement);
}

double PixelXToFrequency(double pixelX, const FrequencyAxisPlacement& placement) {
  const double value =
      placement.mapping.originX + (pixelX - OriginPixel(placement)) / PixelsPerUnit(placement);
  return placement.axis == FrequencyAxis::Logarithmic ? Pow(10.0, value) : value;
}
