#pragma once

#include <cmath>

// The logarithm and power of the Bode axes and the logarithmic grid. The browser build's C
// library rounds some results differently from glibc's, which the desktop uses; there they are
// computed in quadruple precision and rounded once, which gives glibc's double wherever glibc's
// is correctly rounded.
#if defined(__EMSCRIPTEN__)
inline double Log10(double x) {
  return static_cast<double>(log10l(static_cast<long double>(x)));
}
inline double Pow(double x, double y) {
  return static_cast<double>(powl(static_cast<long double>(x), static_cast<long double>(y)));
}
#else
inline double Log10(double x) {
  return std::log10(x);
}
inline double Pow(double x, double y) {
  return std::pow(x, y);
}
#endif
