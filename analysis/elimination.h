#pragma once

// The Gauss-Jordan elimination of the inversion kernel as one body for two kinds of number:
// `double` (one frequency point) and `Lanes` (four frequency points side by side, one per
// lane). Each lane goes through exactly the operations, in exactly the order, that the
// `double` body applies to its one point, so a lane's bits equal those of the point analysed
// alone. Internal to analysis/.
//
// Every function here is forced inline: it is compiled into each caller in the caller's
// instruction set (the baseline and AVX2 variants of the kernel, the AVX2 lane path), and
// no out-of-line copy in a wider instruction set can leak to a processor without it. For the
// same reason the functions take their Lanes by pointer or reference, never by value.

#include <algorithm>
#include <cstddef>
#include <type_traits>

#include "errors/errors.h"

namespace elimination {

// Four doubles operated on lane by lane (a GCC vector type: +, -, *, / and comparisons act
// on each lane separately, as one instruction where the instruction set has it).
typedef double Lanes __attribute__((vector_size(4 * sizeof(double))));
inline constexpr int kLaneCount = 4;

#define VIZERAD_ELIMINATION_STEP __attribute__((always_inline)) inline

// Whether every lane's entry differs from exactly (0, 0), NaN counting as non-zero: then the
// pivot rule takes the diagonal in every lane.
VIZERAD_ELIMINATION_STEP bool EveryLaneNonZero(const Lanes& re, const Lanes& im) {
  const auto nonZero = (re != 0.0) | (im != 0.0);
  return nonZero[0] && nonZero[1] && nonZero[2] && nonZero[3];
}

// row <- row / p, entry by entry as the complex quotient: (a.re p.re + a.im p.im) / d and
// (a.im p.re - a.re p.im) / d. The divisor's squared magnitude d is the same expression for
// every entry, so it is evaluated once. p must not live in the row.
template <typename Real>
VIZERAD_ELIMINATION_STEP void DivideRow(Real* __restrict rowRe, Real* __restrict rowIm, int width,
                                        const Real& pRe, const Real& pIm) {
  const Real d = pIm * pIm + pRe * pRe;
  for (int j = 0; j < width; ++j) {
    const Real aRe = rowRe[j];
    const Real aIm = rowIm[j];
    rowRe[j] = (aRe * pRe + aIm * pIm) / d;
    rowIm[j] = (aIm * pRe - aRe * pIm) / d;
  }
}

// target <- target - source * f, entry by entry: the complex product s * f (re: s.re f.re -
// s.im f.im, im: s.re f.im + s.im f.re), then the difference. f must not live in the target.
template <typename Real>
VIZERAD_ELIMINATION_STEP void SubtractScaledRow(Real* __restrict targetRe,
                                                Real* __restrict targetIm,
                                                const Real* __restrict sourceRe,
                                                const Real* __restrict sourceIm, int width,
                                                const Real& fRe, const Real& fIm) {
  for (int j = 0; j < width; ++j) {
    const Real productRe = sourceRe[j] * fRe - sourceIm[j] * fIm;
    const Real productIm = sourceRe[j] * fIm + sourceIm[j] * fRe;
    targetRe[j] = targetRe[j] - productRe;
    targetIm[j] = targetIm[j] - productIm;
  }
}

// Four target rows t = 0..3 against one source row, each entry of each target exactly as
// SubtractScaledRow does it, with the factor (fRe[t], fIm[t]). The source entries are loaded
// once for all four targets, which is where the time goes. No factor may live in a target.
template <typename Real>
VIZERAD_ELIMINATION_STEP void SubtractScaledRowFromFour(
    Real* __restrict target0Re, Real* __restrict target0Im, Real* __restrict target1Re,
    Real* __restrict target1Im, Real* __restrict target2Re, Real* __restrict target2Im,
    Real* __restrict target3Re, Real* __restrict target3Im, const Real (&fRe)[4],
    const Real (&fIm)[4], const Real* __restrict sourceRe, const Real* __restrict sourceIm,
    int width) {
  const Real f0Re = fRe[0], f1Re = fRe[1], f2Re = fRe[2], f3Re = fRe[3];
  const Real f0Im = fIm[0], f1Im = fIm[1], f2Im = fIm[2], f3Im = fIm[3];
  for (int j = 0; j < width; ++j) {
    const Real sRe = sourceRe[j];
    const Real sIm = sourceIm[j];
    const Real product0Re = sRe * f0Re - sIm * f0Im;
    const Real product0Im = sRe * f0Im + sIm * f0Re;
    const Real product1Re = sRe * f1Re - sIm * f1Im;
    const Real product1Im = sRe * f1Im + sIm * f1Re;
    const Real product2Re = sRe * f2Re - sIm * f2Im;
    const Real product2Im = sRe * f2Im + sIm * f2Re;
    const Real product3Re = sRe * f3Re - sIm * f3Im;
    const Real product3Im = sRe * f3Im + sIm * f3Re;
    target0Re[j] = target0Re[j] - product0Re;
    target0Im[j] = target0Im[j] - product0Im;
    target1Re[j] = target1Re[j] - product1Re;
    target1Im[j] = target1Im[j] - product1Im;
    target2Re[j] = target2Re[j] - product2Re;
    target2Im[j] = target2Im[j] - product2Im;
    target3Re[j] = target3Re[j] - product3Re;
    target3Im[j] = target3Im[j] - product3Im;
  }
}

// The elimination on the augmented layout of inversion_kernel.h. For `double` it returns true
// or throws FatalErrorException (MatrixNotInvertible) on an exactly zero column. For `Lanes`
// it returns false as soon as a column needs the pivot search in any lane (the diagonal entry
// is exactly (0, 0) there); the block is then left half reduced, and the caller analyses
// those points one by one instead.
template <typename Real>
VIZERAD_ELIMINATION_STEP bool Eliminate(int n, Real* re, Real* im) {
  const int width = 2 * n;
  auto at = [width](int row, int column) {
    return static_cast<std::size_t>(row) * static_cast<std::size_t>(width) +
           static_cast<std::size_t>(column);
  };

  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) {
      re[at(i, n + j)] = Real{} + (i == j ? 1.0 : 0.0);
      im[at(i, n + j)] = Real{};
    }
  }

  for (int c = 0; c < n; ++c) {
    if constexpr (std::is_same_v<Real, double>) {
      // Pivot: the diagonal unless its real part is exactly zero; then the first row from c
      // on whose entry is not exactly (0, 0). No magnitude search, no tolerance.
      // compat: E6 exact-zero pivot only
      int pivotRow = c;
      if (re[at(c, c)] == 0.0) {
        pivotRow = -1;
        for (int r = c; r < n; ++r) {
          if (re[at(r, c)] != 0.0 || im[at(r, c)] != 0.0) {
            pivotRow = r;
            break;
          }
        }
        // compat: E7 code 20 for an unconnected node
        if (pivotRow < 0) FatalError(ErrorCode::MatrixNotInvertible);
      }
      if (pivotRow != c) {
        std::swap_ranges(re + at(c, 0), re + at(c, width), re + at(pivotRow, 0));
        std::swap_ranges(im + at(c, 0), im + at(c, width), im + at(pivotRow, 0));
      }
    } else {
      // Row c is the pivot row in every lane exactly when no lane's diagonal entry is (0, 0).
      if (!EveryLaneNonZero(re[at(c, c)], im[at(c, c)])) return false;
    }

    // The pivot and each factor are taken before the row they come from changes. The rows
    // below are independent of each other, so taking four at once changes no operation.
    const Real pRe = re[at(c, c)];
    const Real pIm = im[at(c, c)];
    DivideRow(re + at(c, 0), im + at(c, 0), width, pRe, pIm);

    int r = c + 1;
    for (; r + 3 < n; r += 4) {
      const Real fRe[4] = {re[at(r, c)], re[at(r + 1, c)], re[at(r + 2, c)], re[at(r + 3, c)]};
      const Real fIm[4] = {im[at(r, c)], im[at(r + 1, c)], im[at(r + 2, c)], im[at(r + 3, c)]};
      SubtractScaledRowFromFour(re + at(r, 0), im + at(r, 0), re + at(r + 1, 0), im + at(r + 1, 0),
                                re + at(r + 2, 0), im + at(r + 2, 0), re + at(r + 3, 0),
                                im + at(r + 3, 0), fRe, fIm, re + at(c, 0), im + at(c, 0), width);
    }
    for (; r < n; ++r) {
      const Real fRe = re[at(r, c)];
      const Real fIm = im[at(r, c)];
      SubtractScaledRow(re + at(r, 0), im + at(r, 0), re + at(c, 0), im + at(c, 0), width, fRe,
                        fIm);
    }
  }

  for (int i = n - 1; i >= 1; --i) {
    int e = 0;
    for (; e + 3 < i; e += 4) {
      const Real fRe[4] = {re[at(e, i)], re[at(e + 1, i)], re[at(e + 2, i)], re[at(e + 3, i)]};
      const Real fIm[4] = {im[at(e, i)], im[at(e + 1, i)], im[at(e + 2, i)], im[at(e + 3, i)]};
      SubtractScaledRowFromFour(re + at(e, 0), im + at(e, 0), re + at(e + 1, 0), im + at(e + 1, 0),
                                re + at(e + 2, 0), im + at(e + 2, 0), re + at(e + 3, 0),
                                im + at(e + 3, 0), fRe, fIm, re + at(i, 0), im + at(i, 0), width);
    }
    for (; e < i; ++e) {
      const Real fRe = re[at(e, i)];
      const Real fIm = im[at(e, i)];
      SubtractScaledRow(re + at(e, 0), im + at(e, 0), re + at(i, 0), im + at(i, 0), width, fRe,
                        fIm);
    }
  }
  return true;
}

#undef VIZERAD_ELIMINATION_STEP

}  // namespace elimination
