#pragma once

// The magnitude and phase of an impedance, as the impedance view draws and lists them.

#include <cmath>
#include <limits>
#include <numbers>

#include "netlist/complex.h"

// |Z| in ohms; NaN where a part of Z is not finite (a set that does not exist there).
inline double ImpedanceMagnitude(Complex z) {
  if (!std::isfinite(z.re) || !std::isfinite(z.im)) return std::numeric_limits<double>::quiet_NaN();
  return std::hypot(z.re, z.im);
}

// The phase of Z in degrees, -180 ... 180 (atan2); NaN where a part of Z is not finite.
inline double ImpedancePhaseDeg(Complex z) {
  if (!std::isfinite(z.re) || !std::isfinite(z.im)) return std::numeric_limits<double>::quiet_NaN();
  return std::atan2(z.im, z.re) * (180.0 / std::numbers::pi);
}
