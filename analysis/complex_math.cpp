#include "analysis/complex_math.h"

#include <cstddef>

Complex ComplexAdd(Complex a, Complex b) {
  return Complex{a.re + b.re, a.im + b.im};
}

Complex ComplexSub(Complex a, Complex b) {
  return Complex{a.re - b.re, a.im - b.im};
}

Complex ComplexMul(Complex a, Complex b) {
  return Complex{a.re * b.re - a.im * b.im, a.re * b.im + a.im * b.re};
}

Complex ComplexDiv(Complex a, Complex b) {
  // No rescaling: a zero divisor yields inf/NaN parts, which the callers pass on unchanged.
  const double d = b.im * b.im + b.re * b.re;
  return Complex{(a.re * b.re + a.im * b.im) / d, (a.im * b.re - a.re * b.im) / d};
}

int MatrixIndex(int i, int j, int columns) {
  return i * columns + j;
}

void MakeIdentity(ComplexMatrix& m, int n) {
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) {
      m[static_cast<std::size_t>(MatrixIndex(i, j, n))] =
          i == j ? Complex{1.0, 0.0} : Complex{0.0, 0.0};
    }
  }
}

ComplexMatrix MatrixProduct(const ComplexMatrix& a, const ComplexMatrix& b, int rows, int inner,
                            int columns) {
  ComplexMatrix result(static_cast<std::size_t>(rows > 0 && columns > 0 ? rows * columns : 0),
                       Complex{0.0, 0.0});
  for (int i = 0; i < rows; ++i) {
    for (int j = 0; j < columns; ++j) {
      Complex& sum = result[static_cast<std::size_t>(MatrixIndex(i, j, columns))];
      // Each sum starts from (0, 0) and takes its products in increasing k: the signs of
      // zero results depend on that order.
      for (int k = 0; k < inner; ++k) {
        sum = ComplexAdd(sum, ComplexMul(a[static_cast<std::size_t>(MatrixIndex(i, k, inner))],
                                         b[static_cast<std::size_t>(MatrixIndex(k, j, columns))]));
      }
    }
  }
  return result;
}
