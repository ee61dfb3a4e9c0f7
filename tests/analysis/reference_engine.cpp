/*
 * Computes a network's frequency response with plain loops, so that rounding depends only on the
 * order of operations written here. Sweep lays out the frequency grid, fills the node matrix at
 * each point and has Reduce fold the internal nodes into a two-port when there are three or more
 * nodes. Reduce relies on Invert and Product, and these do their arithmetic through Add, Sub, Mul
 * and Div. Reordering or regrouping terms can change the last bits of a result.
 */
#include "reference_engine.h"

#include <cmath>
#include <cstddef>

#include "errors/errors.h"

namespace reference {

namespace {

std::size_t Index(int i, int j, int columns) {
  // Row-major: i = 1, j = 2 with 3 columns gives element 5.
  return static_cast<std::size_t>(i * columns + j);
}

}  // namespace

Complex Add(Complex a, Complex b) {
  return {a.re + b.re, a.im + b.im};
}
Complex Sub(Complex a, Complex b) {
  return {a.re - b.re, a.im - b.im};
}
Complex Mul(Complex a, Complex b) {
  return {a.re * b.re - a.im * b.im, a.re * b.im + a.im * b.re};
}
Complex Div(Complex a, Complex b) {
  // The squared size of b, unscaled: (1,2)/(3,4) has d = 25 and gives (0.44, 0.08). A zero b
  // raises no error; a finite a then yields NaN in both parts.
  double d = b.im * b.im + b.re * b.re;
  double re = (a.re * b.re + a.im * b.im) / d;
  double im = (a.im * b.re - a.re * b.im) / d;
  return {re, im};
}

// Each row operation on m is repeated on r, which starts as the identity, so r holds the inverse
// once m has been reduced to the identity.
ComplexMatrix Invert(ComplexMatrix& m, int n) {
  ComplexMatrix r(static_cast<std::size_t>(n * n));
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) r[Index(i, j, n)] = i == j ? Complex{1.0, 0.0} : Complex{0.0, 0.0};
  }
  for (int c = 0; c < n; ++c) {
    int pivot = -1;
    // A diagonal with a non-zero real part is taken however small it is. Otherwise the first
    // non-zero entry from row c down is used, so a diagonal of (0,5) finds itself and no rows are
    // swapped.
    if (m[Index(c, c, n)].re != 0.0) {
      pivot = c;
    } else {
      for (int row = c; row < n; ++row) {
        if (m[Index(row, c, n)].re != 0.0 || m[Index(row, c, n)].im != 0.0) {
          pivot = row;
          break;
        }
      }
    }
    // This call must not return, as a pivot of -1 would index outside the matrix.
    if (pivot < 0) FatalError(ErrorCode::MatrixNotInvertible);
    if (pivot != c) {
      for (int j = 0; j < n; ++j) {
        Complex t = m[Index(c, j, n)];
        m[Index(c, j, n)] = m[Index(pivot, j, n)];
        m[Index(pivot, j, n)] = t;
        t = r[Index(c, j, n)];
        r[Index(c, j, n)] = r[Index(pivot, j, n)];
        r[Index(pivot, j, n)] = t;
      }
    }
    // Copied because the loop overwrites this entry at j = c while later columns still need the
    // old value.
    Complex p = m[Index(c, c, n)];
    for (int j = 0; j < n; ++j) {
      m[Index(c, j, n)] = Div(m[Index(c, j, n)], p);
      r[Index(c, j, n)] = Div(r[Index(c, j, n)], p);
    }
    for (int row = c + 1; row < n; ++row) {
      Complex f = m[Index(row, c, n)];
      for (int j = 0; j < n; ++j) {
        m[Index(row, j, n)] = Sub(m[Index(row, j, n)], Mul(m[Index(c, j, n)], f));
        r[Index(row, j, n)] = Sub(r[Index(row, j, n)], Mul(r[Index(c, j, n)], f));
      }
    }
  }
  // The diagonal is now 1 and everything below it 0, so clearing upwards from the last column
  // needs no further division.
  for (int i = n - 1; i >= 1; --i) {
    for (int e = 0; e < i; ++e) {
      Complex f = m[Index(e, i, n)];
      for (int j = 0; j < n; ++j) {
        m[Index(e, j, n)] = Sub(m[Index(e, j, n)], Mul(m[Index(i, j, n)], f));
        r[Index(e, j, n)] = Sub(r[Index(e, j, n)], Mul(r[Index(i, j, n)], f));
      }
    }
  }
  return r;
}

ComplexMatrix Product(const ComplexMatrix& a, const ComplexMatrix& b, int rows, int inner,
                      int columns) {
  ComplexMatrix result(static_cast<std::size_t>(rows * columns), Complex{0.0, 0.0});
  for (int i = 0; i < rows; ++i) {
    for (int j = 0; j < columns; ++j) {
      for (int k = 0; k < inner; ++k) {
        result[Index(i, j, columns)] =
            Add(result[Index(i, j, columns)], Mul(a[Index(i, k, inner)], b[Index(k, j, columns)]));
      }
    }
  }
  return result;
}

TwoPortY Reduce(const ComplexNodeMatrix& y, int n) {
  const int m = n - 2;
  // Indices 0 and 1 are the two ports; internal nodes start at index 2, hence the offsets below.
  ComplexMatrix yii(static_cast<std::size_t>(m * m));
  ComplexMatrix ypp(4);
  ComplexMatrix yip(static_cast<std::size_t>(m * 2));
  ComplexMatrix ypi(static_cast<std::size_t>(2 * m));
  for (int a = 0; a < m; ++a) {
    for (int b = 0; b < m; ++b) yii[Index(a, b, m)] = y.at(a + 2, b + 2);
  }
  for (int r = 0; r < 2; ++r) {
    for (int s = 0; s < 2; ++s) ypp[Index(r, s, 2)] = y.at(r, s);
  }
  for (int a = 0; a < m; ++a) {
    for (int s = 0; s < 2; ++s) yip[Index(a, s, 2)] = y.at(a + 2, s);
  }
  for (int r = 0; r < 2; ++r) {
    for (int b = 0; b < m; ++b) ypi[Index(r, b, m)] = y.at(r, b + 2);
  }
  // Invert destroys yii, which is not read again.
  ComplexMatrix yinv = Invert(yii, m);
  ComplexMatrix p1 = Product(ypi, yinv, 2, m, m);
  ComplexMatrix p2 = Product(p1, yip, 2, m, 2);
  TwoPortY t;
  t.y11 = Sub(ypp[0], p2[0]);
  t.y12 = Sub(ypp[1], p2[1]);
  t.y21 = Sub(ypp[2], p2[2]);
  t.y22 = Sub(ypp[3], p2[3]);
  return t;
}

Run Sweep(const NetworkDescription& network, const ElementMatrices& matrices) {
  Run run;
  const int count = network.pointCount + 3;
  const int n = network.nodeCount;
  std::vector<double>& f = run.results.frequencies;
  f.resize(static_cast<std::size_t>(count));
  f[0] = network.startFrequency;
  // With start 100, end 1000 and pointCount 8, the step is 100: f[1] to f[8] run from 200 to 900,
  // f[9] is 1000 and f[10] the source frequency.
  double step = (network.endFrequency - network.startFrequency) / (network.pointCount + 1);
  for (int k = 1; k <= network.pointCount; ++k)
    f[static_cast<std::size_t>(k)] = f[static_cast<std::size_t>(k - 1)] + step;
  // Assigned directly, so that rounding accumulated in the steps does not shift the end point.
  f[static_cast<std::size_t>(network.pointCount + 1)] = network.endFrequency;
  f[static_cast<std::size_t>(network.pointCount + 2)] = network.sourceFrequency;
  run.results.magnitude.resize(static_cast<std::size_t>(count));
  run.results.phaseDeg.resize(static_cast<std::size_t>(count));
  for (int k = 0; k < count; ++k) {
    double omega = f[static_cast<std::size_t>(k)] * 6.2831853;
    for (int i = 1; i <= n; ++i) {
      for (int j = 1; j <= n; ++j) {
        // The element matrices count nodes from 1, the node matrix from 0.
        run.nodeMatrix.at(i - 1, j - 1) =
            Complex{matrices.g(i, j), matrices.inverseL(i, j) / omega + omega * matrices.c(i, j)};
      }
    }
    if (n < 3) {
      run.twoPort = TwoPortY{run.nodeMatrix.at(0, 0), run.nodeMatrix.at(0, 1),
                             run.nodeMatrix.at(1, 0), run.nodeMatrix.at(1, 1)};
    } else {
      run.twoPort = Reduce(run.nodeMatrix, n);
    }
    // With no current into port 2, y21 V1 + y22 V2 = 0, so H = V2/V1 = -y21/y22.
    Complex q = Div(run.twoPort.y21, run.twoPort.y22);
    Complex h{q.re * (-1.0), q.im * (-1.0)};
    double phase;
    if (h.re == 0.0) {
      phase = h.im < 0.0 ? -1.570796325 : 1.570796325;
    } else {
      phase = std::atan(h.im / h.re);
      // atan covers only the right half-plane: h = (-1,1) gives -45 degrees and becomes 135, while
      // (-1,-1) gives 45 and becomes -135.
      if (h.re < 0.0) {
        if (h.im >= 0.0) {
          phase = phase + 3.14159265;
        } else {
          phase = phase - 3.14159265;
        }
      }
    }
    run.results.magnitude[static_cast<std::size_t>(k)] = std::sqrt(h.im * h.im + h.re * h.re);
    run.results.phaseDeg[static_cast<std::size_t>(k)] = phase * 57.29577957855229;
  }
  // The last grid point is the source frequency, so its entries give the output for the actual
  // source.
  run.results.outputAmplitude =
      run.results.magnitude[static_cast<std::size_t>(count - 1)] * network.amplitude;
  run.results.outputPhaseRad =
      run.results.phaseDeg[static_cast<std::size_t>(count - 1)] * 0.017453292500000002;
  return run;
}

}  // namespace reference
