#pragma once

#include <vector>

#include "netlist/complex.h"

// A row-major block of Complex values; its dimensions travel beside it.
using ComplexMatrix = std::vector<Complex>;

Complex ComplexAdd(Complex a, Complex b);
Complex ComplexSub(Complex a, Complex b);
Complex ComplexMul(Complex a, Complex b);
// The textbook quotient without scaling; a zero divisor gives non-finite parts.
Complex ComplexDiv(Complex a, Complex b);
int MatrixIndex(int i, int j, int columns);
void MakeIdentity(ComplexMatrix& m, int n);
// rows x inner times inner x columns; sums taken in increasing inner index from zero.
ComplexMatrix MatrixProduct(const ComplexMatrix& a, const ComplexMatrix& b, int rows, int inner,
                            int columns);
