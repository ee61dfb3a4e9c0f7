#pragma once

#include "netlist/complex.h"

Complex ComplexSub(Complex a, Complex b);
// The textbook quotient without scaling; a zero divisor gives non-finite parts.
Complex ComplexDiv(Complex a, Complex b);
