#include "analysis/inversion_kernel.h"

#include <algorithm>
#include <cstddef>

#include "netlist/errors.h"

namespace {

// The row operations are forced inline so that each compiled variant of the elimination below
// carries its own copy in its own instruction set.
#define VIZERAD_ROW_OPERATION __attribute__((always_inline)) inline

// row <- row / p, entry by entry as ComplexDiv does it. The divisor's squared magnitude is
// the same expression for every entry, so it is evaluated once.
VIZERAD_ROW_OPERATION void DivideRow(double* __restrict rowRe, double* __restrict rowIm, int width,
                                     double pRe, double pIm) {
  const double d = pIm * pIm + pRe * pRe;
  for (int j = 0; j < width; ++j) {
    const double aRe = rowRe[j];
    const double aIm = rowIm[j];
    rowRe[j] = (aRe * pRe + aIm * pIm) / d;
    rowIm[j] = (aIm * pRe - aRe * pIm) / d;
  }
}

// target <- target - source * f, entry by entry: the complex product s * f (re: s.re f.re -
// s.im f.im, im: s.re f.im + s.im f.re), then the difference.
VIZERAD_ROW_OPERATION void SubtractScaledRow(double* __restrict targetRe,
                                             double* __restrict targetIm,
                                             const double* __restrict sourceRe,
                                             const double* __restrict sourceIm, int width,
                                             double fRe, double fIm) {
  for (int j = 0; j < width; ++j) {
    const double productRe = sourceRe[j] * fRe - sourceIm[j] * fIm;
    const double productIm = sourceRe[j] * fIm + sourceIm[j] * fRe;
    targetRe[j] = targetRe[j] - productRe;
    targetIm[j] = targetIm[j] - productIm;
  }
}

// One body, compiled into both variants below.
VIZERAD_ROW_OPERATION void Eliminate(int n, double* re, double* im) {
  const int width = 2 * n;
  auto at = [width](int row, int column) {
    return static_cast<std::size_t>(row) * static_cast<std::size_t>(width) +
           static_cast<std::size_t>(column);
  };

  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) {
      re[at(i, n + j)] = i == j ? 1.0 : 0.0;
      im[at(i, n + j)] = 0.0;
    }
  }

  for (int c = 0; c < n; ++c) {
    // Pivot: the diagonal unless its real part is exactly zero; then the first row from c on
    // whose entry is not exactly (0, 0). No magnitude search, no tolerance.
    int pivotRow = c;
    if (re[at(c, c)] == 0.0) {
      pivotRow = -1;
      for (int r = c; r < n; ++r) {
        if (re[at(r, c)] != 0.0 || im[at(r, c)] != 0.0) {
          pivotRow = r;
          break;
        }
      }
      if (pivotRow < 0) FatalError(ErrorCode::MatrixNotInvertible);
    }
    if (pivotRow != c) {
      std::swap_ranges(re + at(c, 0), re + at(c, width), re + at(pivotRow, 0));
      std::swap_ranges(im + at(c, 0), im + at(c, width), im + at(pivotRow, 0));
    }

    DivideRow(re + at(c, 0), im + at(c, 0), width, re[at(c, c)], im[at(c, c)]);

    for (int r = c + 1; r < n; ++r) {
      SubtractScaledRow(re + at(r, 0), im + at(r, 0), re + at(c, 0), im + at(c, 0), width,
                        re[at(r, c)], im[at(r, c)]);
    }
  }

  for (int i = n - 1; i >= 1; --i) {
    for (int e = 0; e < i; ++e) {
      SubtractScaledRow(re + at(e, 0), im + at(e, 0), re + at(i, 0), im + at(i, 0), width,
                        re[at(e, i)], im[at(e, i)]);
    }
  }
}

#undef VIZERAD_ROW_OPERATION

}  // namespace

void InvertAugmentedBaseline(int n, double* re, double* im) {
  Eliminate(n, re, im);
}

// AVX2 alone does not enable fused multiply-add, and contraction is off: the wider lanes run
// exactly the operations of the baseline.
__attribute__((target("avx2"))) void InvertAugmentedAvx2(int n, double* re, double* im) {
  Eliminate(n, re, im);
}

bool InvertAugmentedHasAvx2() {
  return __builtin_cpu_supports("avx2");
}

void InvertAugmented(int n, double* re, double* im) {
  if (InvertAugmentedHasAvx2()) {
    InvertAugmentedAvx2(n, re, im);
  } else {
    InvertAugmentedBaseline(n, re, im);
  }
}
