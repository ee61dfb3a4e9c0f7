#pragma once

// A complex number in rectangular form. The arithmetic lives in analysis/complex_math.h;
// the network description only stores values of this type (source and load impedance).
struct Complex {
  double re = 0.0;
  double im = 0.0;
};
