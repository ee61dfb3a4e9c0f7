#pragma once

// A literal, element-by-element rendering of the engine's arithmetic: plain vectors, one
// block per product, every operation through the four complex operations in the written
// order. The production code is optimised; the tests hold it to these bits.

#include <vector>

#include "analysis/sweep.h"
#include "netlist/complex.h"
#include "netlist/network.h"

// A row-major block of Complex values; its dimensions travel beside it.
using ComplexMatrix = std::vector<Complex>;

namespace reference {

Complex Add(Complex a, Complex b);
Complex Sub(Complex a, Complex b);
Complex Mul(Complex a, Complex b);
Complex Div(Complex a, Complex b);

// Gauss-Jordan inversion; m is overwritten with the reduced matrix.
ComplexMatrix Invert(ComplexMatrix& m, int n);
ComplexMatrix Product(const ComplexMatrix& a, const ComplexMatrix& b, int rows, int inner,
                      int columns);

// The Schur complement at nodes 1 and 2 of the first n rows and columns of y (n >= 3).
TwoPortY Reduce(const ComplexNodeMatrix& y, int n);

// The whole run: grid, every point, source response. Also returns the node matrix and the
// two-port of the last point.
struct Run {
  SweepResults results;
  ComplexNodeMatrix nodeMatrix;
  TwoPortY twoPort;
};
Run Sweep(const NetworkDescription& network, const ElementMatrices& matrices);

}  // namespace reference
