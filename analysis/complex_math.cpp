#include "analysis/complex_math.h"

Complex ComplexSub(Complex a, Complex b) {
  return Complex{a.re - b.re, a.im - b.im};
}

// compat: E5, E8 operation order; zero divisor gives NaN
Complex ComplexDiv(Complex a, Complex b) {
  // No rescaling: a zero divisor yields inf/NaN parts, which the callers pass on unchanged.
  const double d = b.im * b.im + b.re * b.re;
  return Complex{(a.re * b.re + a.im * b.im) / d, (a.im * b.re - a.re * b.im) / d};
}
