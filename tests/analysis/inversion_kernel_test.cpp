/*
 * Checks complex matrix inversion by elimination, first on small matrices with known inverses,
 * error cases and extreme pivots, then on random matrices against reference::Invert. InvertWith is
 * the common path: it spreads a square block into separate real and imaginary arrays, runs a
 * kernel on them and splits the result into the inverse and the reduced left half. The
 * hand-written cases go through InvertAugmented, while the random comparison also runs the
 * baseline kernel and, where the processor supports it, the AVX2 kernel. That comparison covers
 * both halves, so a kernel must reproduce the rounding of the reference and not just come close.
 */
#include "analysis/inversion_kernel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "bit_compare.h"
#include "errors/errors.h"
#include "reference_engine.h"

namespace {

using Kernel = void (*)(int, double*, double*);

// Runs one compiled variant of the elimination on a block: the block goes into the M half of
// the augmented layout, the R half starts out as garbage the kernel must overwrite.
ComplexMatrix InvertWith(Kernel kernel, ComplexMatrix& m, int n) {
  const std::size_t size = static_cast<std::size_t>(n);
  // Each augmented row holds n columns of the matrix followed by n columns of the inverse. For n =
  // 2 the width is 4, so element (1,0) sits at index 4 and the matching inverse element at index
  // 6.
  const std::size_t width = 2 * size;
  std::vector<double> re(size * width, -1.0);
  std::vector<double> im(size * width, -1.0);
  for (std::size_t i = 0; i < size; ++i) {
    for (std::size_t j = 0; j < size; ++j) {
      re[i * width + j] = m[i * size + j].re;
      im[i * width + j] = m[i * size + j].im;
    }
  }
  // A kernel that raises an error leaves here before anything is copied back, so the caller's m
  // keeps its original values.
  kernel(n, re.data(), im.data());
  ComplexMatrix inverse(size * size);
  for (std::size_t i = 0; i < size; ++i) {
    for (std::size_t j = 0; j < size; ++j) {
      // The reduced left half replaces the caller's matrix. A test that needs the original
      // afterwards must pass in a copy.
      m[i * size + j] = {re[i * width + j], im[i * width + j]};
      inverse[i * size + j] = {re[i * width + size + j], im[i * width + size + j]};
    }
  }
  return inverse;
}

// The kernel the sweep calls, which picks its variant by the processor.
ComplexMatrix InvertBlock(ComplexMatrix& m, int n) {
  return InvertWith(InvertAugmented, m, n);
}

// Takes the elements row by row. The imaginary parts are positive zeros, which matters wherever
// results are compared by bits.
ComplexMatrix Real(std::initializer_list<double> values) {
  ComplexMatrix m;
  for (double v : values) m.push_back({v, 0.0});
  return m;
}

// Takes the matrix by value because InvertBlock needs a modifiable one and the callers hold const
// cases. Both the error code and the exact message text are part of the check.
void ExpectNotInvertible(ComplexMatrix m, int n) {
  try {
    (void)InvertBlock(m, n);
    ADD_FAILURE() << "no error raised";
  } catch (const FatalErrorException& e) {
    EXPECT_EQ(ErrorCode::MatrixNotInvertible, e.code());
    EXPECT_STREQ(
        "Matrix-Multiplication: Unable to create inverse. Possible cause: too many independend "
        "nodes",
        e.what());
  }
}

struct ExactCase {
  const char* label;
  ComplexMatrix m;
  int n;
  ComplexMatrix expected;
};

// Elements are compared with exact equality, which accepts a zero of either sign. In the scaling
// case [[0,2],[4,0]], the exchange brings (4,0 | 0,1) to the top; dividing by 4 and 2 then leaves
// 0.25 and 0.5 in the right half.
TEST(InvertAugmented, ExactInversesWorkedByHand) {
  const ExactCase cases[] = {
      {"1x1 real", {{2, 0}}, 1, {{0.5, 0}}},
      {"1x1 imaginary, taken as pivot without exchange", {{0, 2}}, 1, {{0, -0.5}}},
      {"1x1 negative", {{-4, 0}}, 1, {{-0.25, 0}}},
      {"exchange of rows 0 and 1", Real({0, 1, 1, 0}), 2, Real({0, 1, 1, 0})},
      {"exchange with scaling", Real({0, 2, 4, 0}), 2, Real({0, 0.25, 0.5, 0})},
      {"diagonal",
       {{2, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 4}, {0, 0}, {0, 0}, {0, 0}, {-8, 0}},
       3,
       {{0.5, 0}, {0, 0}, {0, 0}, {0, 0}, {0, -0.25}, {0, 0}, {0, 0}, {0, 0}, {-0.125, 0}}},
      // Column 0 pivots on (0, 5); row 1 becomes (0, 1) | (0, 0.2), 1 after elimination.
      {"imaginary pivot above a real row",
       {{0, 5}, {0, 0}, {1, 0}, {1, 0}},
       2,
       {{0, -0.2}, {0, 0}, {0, 0.2}, {1, 0}}},
      // Upper triangular: the backward phase alone produces the off-diagonal entry.
      {"upper triangular", Real({1, 2, 0, 1}), 2, Real({1, -2, 0, 1})},
      {"lower triangular", Real({1, 0, 3, 1}), 2, Real({1, 0, -3, 1})},
      // Permutation needing two exchanges: rows (0,0,1), (1,0,0), (0,1,0).
      {"cyclic permutation", Real({0, 0, 1, 1, 0, 0, 0, 1, 0}), 3,
       Real({0, 1, 0, 0, 0, 1, 1, 0, 0})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    ComplexMatrix work = c.m;
    ComplexMatrix r = InvertBlock(work, c.n);
    ASSERT_EQ(c.expected.size(), r.size());
    for (std::size_t i = 0; i < r.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(c.expected[i].re, r[i].re);
      EXPECT_EQ(c.expected[i].im, r[i].im);
    }
  }
}

// The determinant is 4*6 - 7*2 = 10, so the inverse is [[6,-7],[-2,4]] divided by 10. Tenths have
// no exact binary form, hence the tolerance; the imaginary parts never leave zero and are compared
// exactly.
TEST(InvertAugmented, FourSevenTwoSix) {
  ComplexMatrix m = Real({4, 7, 2, 6});
  ComplexMatrix r = InvertBlock(m, 2);
  const double expected[4] = {0.6, -0.7, -0.2, 0.4};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(expected[i], r[i].re, 1e-15);
    EXPECT_EQ(0.0, r[i].im);
  }
}

// Looks at what InvertWith writes back into m: after the elimination the left half must be the
// identity, up to rounding.
TEST(InvertAugmented, WorkingMatrixIsLeftReduced) {
  ComplexMatrix m = {{4, 1}, {7, 0}, {0, 0}, {2, 0}, {6, -1}, {1, 1}, {0, 3}, {1, 0}, {5, 0}};
  (void)InvertBlock(m, 3);
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      SCOPED_TRACE(std::to_string(i) + "," + std::to_string(j));
      EXPECT_NEAR(i == j ? 1.0 : 0.0, m[i * 3 + j].re, 1e-15);
      EXPECT_NEAR(0.0, m[i * 3 + j].im, 1e-15);
    }
  }
}

TEST(InvertAugmented, ProductWithOriginalIsIdentity) {
  const ComplexMatrix original = {{0.001, 0.5}, {-0.001, 0},   {0, 0},
                                  {-0.001, 0},  {0.003, -2},   {-0.002, 0.1},
                                  {0, 0},       {-0.002, 0.1}, {0.0021, 0.3}};
  // The inversion overwrites its input, so it works on a copy and the product below can use the
  // untouched original.
  ComplexMatrix work = original;
  ComplexMatrix r = InvertBlock(work, 3);
  ComplexMatrix p = reference::Product(original, r, 3, 3, 3);
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      SCOPED_TRACE(std::to_string(i) + "," + std::to_string(j));
      EXPECT_NEAR(i == j ? 1.0 : 0.0, p[i * 3 + j].re, 1e-12);
      EXPECT_NEAR(0.0, p[i * 3 + j].im, 1e-12);
    }
  }
}

// The error depends on finding no nonzero element for a pivot, which may show only after some
// steps. In [[1,2],[2,4]], subtracting twice row 0 from row 1 leaves (0,0), so column 1 has no
// pivot. In the isolated node case the first two columns succeed and the third fails.
TEST(InvertAugmented, ExactlyZeroColumnIsFatal) {
  struct Case {
    const char* label;
    ComplexMatrix m;
    int n;
  };
  const double nz = -0.0;
  const Case cases[] = {
      {"1x1 zero", {{0, 0}}, 1},
      {"1x1 negative zeros count as zero", {{nz, nz}}, 1},
      {"2x2 zero", Real({0, 0, 0, 0}), 2},
      {"column 1 left zero by the elimination", Real({1, 2, 2, 4}), 2},
      {"zero column 1 from the start", Real({1, 0, 2, 3, 0, 4, 5, 0, 6}), 3},
      {"zero last row", {{1, 1}, {2, 0}, {0, 0}, {0, 0}}, 2},
      {"isolated node in a 3x3 block", Real({2, -1, 0, -1, 2, 0, 0, 0, 0}), 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    ExpectNotInvertible(c.m, c.n);
  }
}

// The exact determinant is 0.09 - 0.09 = 0, yet the rounded pivot is not exactly zero and must be
// accepted. A tolerance in the singularity test would raise an error here; without one, the
// entries come out finite but above 1e15 in size.
TEST(InvertAugmented, NearlySingularIsInvertedWithoutError) {
  // Rounding leaves a pivot of about 1e-16 in column 1.
  ComplexMatrix m = Real({0.1, 0.3, 0.3, 0.9});
  ComplexMatrix r = InvertBlock(m, 2);
  for (const Complex& e : r) {
    EXPECT_TRUE(std::isfinite(e.re));
    EXPECT_GT(std::fabs(e.re), 1e15);
  }
}

TEST(InvertAugmented, TinyPivotIsUsedWithoutSearch) {
  // |p|^2 underflows to zero, so dividing by the pivot gives non-finite values. Any search for
  // a larger pivot (row 1 holds a 1) would give the finite inverse [[-1, 1], [1, ~0]].
  struct Case {
    const char* label;
    ComplexMatrix m;
  };
  const Case cases[] = {
      {"tiny real pivot", {{1e-200, 0}, {1, 0}, {1, 0}, {1, 0}}},
      {"tiny imaginary pivot, real part zero", {{0, 1e-200}, {1, 0}, {1, 0}, {1, 0}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    ComplexMatrix work = c.m;
    ComplexMatrix r = InvertBlock(work, 2);
    bool anyNonFinite = false;
    for (const Complex& e : r) {
      anyNonFinite = anyNonFinite || !std::isfinite(e.re) || !std::isfinite(e.im);
    }
    EXPECT_TRUE(anyNonFinite);
  }
}

TEST(InvertAugmented, ExchangeTakesFirstRowWithAnyNonZeroPart) {
  // Column 0: row 0 is (0, 0), row 1 is (0, 1e-200), row 2 is (1, 0). Row 1 is taken; its
  // pivot underflows, so the result is non-finite. Taking row 2 would give a finite inverse.
  ComplexMatrix m = {{0, 0}, {1, 0}, {0, 0}, {0, 1e-200}, {0, 0}, {1, 0}, {1, 0}, {0, 0}, {0, 0}};
  ComplexMatrix r = InvertBlock(m, 3);
  bool anyNonFinite = false;
  for (const Complex& e : r)
    anyNonFinite = anyNonFinite || !std::isfinite(e.re) || !std::isfinite(e.im);
  EXPECT_TRUE(anyNonFinite);

  // The same with a usable pivot (0, 2) in row 1: inverse of [[0,1,0],[2j,0,1],[1,0,0]].
  ComplexMatrix ok = {{0, 0}, {1, 0}, {0, 0}, {0, 2}, {0, 0}, {1, 0}, {1, 0}, {0, 0}, {0, 0}};
  // Row 1 moves to the top and is divided by 2j, giving (1, 0, -0.5j). Eliminating the 1 in the
  // last row leaves 0.5j there as the pivot of column 2, and its reciprocal is the -2j in the
  // expected inverse.
  ComplexMatrix inv = InvertBlock(ok, 3);
  // Inverse: [[0, 0, 1], [1, 0, 0], [0, 1, -2j]].
  const Complex expected[9] = {{0, 0}, {0, 0}, {1, 0}, {1, 0}, {0, 0},
                               {0, 0}, {0, 0}, {1, 0}, {0, -2}};
  for (int i = 0; i < 9; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(expected[i].re, inv[i].re);
    EXPECT_EQ(expected[i].im, inv[i].im);
  }
}

// The arrays hold marker values instead of being empty, so any write made for dimension zero would
// show.
TEST(InvertAugmented, ZeroDimensionTouchesNothing) {
  double re[2] = {7.0, -7.0};
  double im[2] = {-7.0, 7.0};
  InvertAugmented(0, re, im);
  EXPECT_EQ(7.0, re[0]);
  EXPECT_EQ(-7.0, re[1]);
  EXPECT_EQ(-7.0, im[0]);
  EXPECT_EQ(7.0, im[1]);
}

TEST(InvertAugmented, InverseHalfStartsFromTheIdentity) {
  // The identity inverts to itself only if the kernel overwrites the garbage the R half holds
  // on entry (InvertWith fills it with -1) with exact ones and positive zeros.
  for (int n : {1, 2, 5, 13}) {
    SCOPED_TRACE(n);
    ComplexMatrix identity(static_cast<std::size_t>(n * n), Complex{0.0, 0.0});
    for (int i = 0; i < n; ++i) identity[static_cast<std::size_t>(i * n + i)] = {1.0, 0.0};
    ComplexMatrix work = identity;
    EXPECT_TRUE(bits::SameAll(identity, InvertBlock(work, n)));
  }
}

// --- Bit-for-bit agreement with the literal elimination --------------------------------

double DefaultNaN() {
  // The NaN the hardware produces for invalid operations (its sign bit is set on x86).
  volatile double zero = 0.0;
  return zero / zero;
}

enum class Kind {
  Dense,
  Sparse,
  ZeroDiagonal,
  Tiny,
  Huge,
  NearlySingular,
  NonFinite,
  NodeLike,
  ZeroColumn,
  SignedZeros,
  MixedNaNs,
};

const char* KindName(Kind kind) {
  switch (kind) {
    case Kind::Dense: return "dense";
    case Kind::Sparse: return "sparse";
    case Kind::ZeroDiagonal: return "zero diagonal";
    case Kind::Tiny: return "tiny";
    case Kind::Huge: return "huge";
    case Kind::NearlySingular: return "nearly singular";
    case Kind::NonFinite: return "non-finite";
    case Kind::NodeLike: return "node-like";
    case Kind::ZeroColumn: return "zero column";
    case Kind::SignedZeros: return "signed zeros";
    case Kind::MixedNaNs: return "NaNs of both signs";
  }
  return "?";
}

// Fills the matrix with dense values in [-1, 1) and then overwrites some of them according to the
// kind. The generator is shared and advances with each call, so adding or reordering draws changes
// the matrices that follow. n must be at least 1, since the index range ends at n - 1.
ComplexMatrix RandomMatrix(Kind kind, int n, std::mt19937_64& rng) {
  std::uniform_real_distribution<double> unit(-1.0, 1.0);
  std::uniform_int_distribution<int> pick(0, 9);
  std::uniform_int_distribution<int> index(0, n - 1);
  ComplexMatrix m(static_cast<std::size_t>(n * n));
  for (Complex& e : m) e = {unit(rng), unit(rng)};
  auto at = [&](int i, int j) -> Complex& { return m[static_cast<std::size_t>(i * n + j)]; };
  switch (kind) {
    case Kind::Dense: break;
    case Kind::Sparse:
      for (Complex& e : m) {
        int p = pick(rng);
        // About 40% of the elements become zero, 10% purely imaginary and 10% purely real, so
        // pivots with just one nonzero part occur as well.
        if (p < 4)
          e = {0.0, 0.0};
        else if (p == 4)
          e.re = 0.0;
        else if (p == 5)
          e.im = 0.0;
      }
      break;
    case Kind::ZeroDiagonal:
      for (int i = 0; i < n; ++i) {
        // Six in ten diagonal elements lose their real part, and half of those become fully zero
        // and call for a row exchange. The others stay as purely imaginary pivots, which must be
        // taken where they are.
        if (pick(rng) < 6) at(i, i) = {0.0, pick(rng) < 5 ? 0.0 : unit(rng)};
        // For n = 1 the neighbouring column wraps around to 0, so this clears the diagonal element
        // itself.
        if (pick(rng) < 3) at(i, (i + 1) % n) = {0.0, 0.0};
      }
      break;
    case Kind::Tiny:
      for (Complex& e : m) {
        int p = pick(rng);
        // Squaring 1e-160 gives about 1e-320, a subnormal with few significant bits, while the
        // squares of the smaller scales underflow to zero. A pivot's squared magnitude can
        // therefore lose precision or vanish.
        if (p < 3)
          e = {e.re * 1e-160, e.im * 1e-160};
        else if (p == 3)
          e = {e.re * 1e-310, e.im * 1e-300};
        else if (p == 4)
          e = {e.re * 1e-200, 0.0};
      }
      break;
    case Kind::Huge:
      for (Complex& e : m) {
        int p = pick(rng);
        // Values near 1e150 have squares that still fit in a double, but squaring a value near
        // 1e300 overflows to infinity.
        if (p < 3)
          e = {e.re * 1e150, e.im * 1e150};
        else if (p == 3)
          e = {e.re * 1e300, e.im};
      }
      break;
    case Kind::NearlySingular:
      // A 1x1 matrix has no second row to make dependent and stays dense; n - 1 would also be a
      // zero divisor below.
      if (n >= 2) {
        int a = index(rng);
        // The offset from a lies between 1 and n - 1, so b is always another row. With n = 4, a =
        // 2 and a draw of 2, b is (2 + 1 + 2) % 4 = 1.
        int b = (a + 1 + index(rng) % (n - 1)) % n;
        const double s = 0.1 * (1 + pick(rng));
        // Row b becomes a multiple of row a between 0.1 and 1.0. The products are rounded, so
        // elimination usually leaves a tiny remainder instead of an exact zero.
        for (int j = 0; j < n; ++j) at(b, j) = {at(a, j).re * s, at(a, j).im * s};
      }
      break;
    case Kind::NonFinite: {
      const double inf = std::numeric_limits<double>::infinity();
      // Only the NaN the hardware itself produces, so that every NaN in play has the same bits.
      const double specials[4] = {inf, -inf, DefaultNaN(), 1e308};
      const int count = 1 + pick(rng) % 3;
      // The same element may be drawn more than once, so the matrix can hold fewer special values
      // than count. 1e308 is finite but overflows as soon as it is doubled.
      for (int k = 0; k < count; ++k) {
        Complex& e = at(index(rng), index(rng));
        if (pick(rng) < 5)
          e.re = specials[pick(rng) % 4];
        else
          e.im = specials[pick(rng) % 4];
      }
      break;
    }
    case Kind::NodeLike:
      // Symmetric node matrix of resistors and reactances with a dominant diagonal; many exact
      // zeros where nodes are not connected.
      for (int i = 0; i < n; ++i) at(i, i) = {0.0, 0.0};
      for (int i = 0; i < n; ++i) {
        for (int j = i + 1; j < n; ++j) {
          if (pick(rng) < 6) {
            at(i, j) = at(j, i) = {0.0, 0.0};
            continue;
          }
          const double g = (1 + pick(rng)) * 1e-3;
          const double b = unit(rng) * 1e-3;
          // Each connection enters negated off the diagonal and is added to both diagonal
          // elements, so every row sums to zero up to rounding.
          at(i, j) = at(j, i) = {-g, -b};
          at(i, i) = {at(i, i).re + g, at(i, i).im + b};
          at(j, j) = {at(j, j).re + g, at(j, j).im + b};
        }
        // Without this small extra term the matrix would be singular, and an unconnected node
        // would have an all-zero row. Two nodes joined by 0.003 get real diagonals of 0.0031
        // against -0.003 beside them.
        at(i, i) = {at(i, i).re + 1e-4, at(i, i).im + unit(rng) * 1e-6};
      }
      break;
    case Kind::ZeroColumn: {
      const int c = index(rng);
      // Subtracting multiples of other rows keeps the column at zero, so no pivot can be found for
      // it. Mixing the zero signs checks that -0.0 counts as zero too.
      for (int i = 0; i < n; ++i) at(i, c) = {0.0, pick(rng) < 5 ? 0.0 : -0.0};
      break;
    }
    case Kind::SignedZeros:
      // The sign of a zero result depends on the exact operations and their order, so these inputs
      // reveal a kernel that skips or rearranges a step even when the values agree.
      for (Complex& e : m) {
        int p = pick(rng);
        if (p < 2)
          e = {-0.0, -0.0};
        else if (p == 2)
          e = {-0.0, e.im};
        else if (p == 3)
          e = {e.re, -0.0};
        else if (p == 4)
          e = {0.0, -0.0};
      }
      break;
    case Kind::MixedNaNs: {
      // A positive quiet NaN (as strtod gives for "nan") next to the hardware's negative one.
      const double nans[2] = {std::numeric_limits<double>::quiet_NaN(), DefaultNaN()};
      // Both draws can hit the same element, in which case the second NaN replaces the first; for
      // n = 1 this always happens.
      for (int k = 0; k < 2; ++k) at(index(rng), index(rng)).re = nans[k];
      break;
    }
  }
  return m;
}

ComplexMatrix InvertWithBaseline(ComplexMatrix& m, int n) {
  return InvertWith(InvertAugmentedBaseline, m, n);
}
// Call this only after InvertAugmentedHasAvx2 has returned true, because a processor without AVX2
// cannot execute those instructions.
ComplexMatrix InvertWithAvx2(ComplexMatrix& m, int n) {
  return InvertWith(InvertAugmentedAvx2, m, n);
}

TEST(InvertAugmented, MatchesLiteralEliminationBitForBit) {
  struct Variant {
    const char* label;
    ComplexMatrix (*invert)(ComplexMatrix&, int);
  };
  std::vector<Variant> variants = {{"InvertAugmented", InvertBlock},
                                   {"baseline kernel", InvertWithBaseline}};
  if (InvertAugmentedHasAvx2()) {
    variants.push_back({"AVX2 kernel", InvertWithAvx2});
  } else {
    std::printf("This processor has no AVX2: only the baseline kernel is compared.\n");
  }
  const Kind kinds[] = {Kind::Dense,      Kind::Sparse,         Kind::ZeroDiagonal, Kind::Tiny,
                        Kind::Huge,       Kind::NearlySingular, Kind::NonFinite,    Kind::NodeLike,
                        Kind::ZeroColumn, Kind::SignedZeros,    Kind::MixedNaNs};
  // The fixed seed makes a failure repeatable with the same standard library, whose distributions
  // determine the actual values drawn.
  std::mt19937_64 rng(20240611);
  int compared = 0;
  int singular = 0;
  for (Kind kind : kinds) {
    for (int n = 1; n <= 16; ++n) {
      for (int trial = 0; trial < 25; ++trial) {
        SCOPED_TRACE(std::string(KindName(kind)) + " n=" + std::to_string(n) +
                     " trial=" + std::to_string(trial));
        // Drawn once per trial and copied for the reference and each variant, so all of them see
        // the same input and the set of variants has no effect on the random sequence.
        const ComplexMatrix original = RandomMatrix(kind, n, rng);
        ComplexMatrix expectedWork = original;
        ComplexMatrix expected;
        bool expectedThrew = false;
        try {
          expected = reference::Invert(expectedWork, n);
        } catch (const FatalErrorException& e) {
          expectedThrew = e.code() == ErrorCode::MatrixNotInvertible;
        }
        for (const Variant& variant : variants) {
          SCOPED_TRACE(variant.label);
          ComplexMatrix actualWork = original;
          ComplexMatrix actual;
          bool actualThrew = false;
          try {
            actual = variant.invert(actualWork, n);
          } catch (const FatalErrorException& e) {
            actualThrew = e.code() == ErrorCode::MatrixNotInvertible;
          }
          // Reference and variant must first agree on whether the matrix is invertible. If both
          // raise the error there is no result to compare, so the next variant follows.
          ASSERT_EQ(expectedThrew, actualThrew);
          if (expectedThrew) continue;
          // Every value bit for bit; with NaNs of different bits in play, which NaN comes out
          // of an operation is not determined, only that a NaN does.
          const bool anyNaN = kind == Kind::MixedNaNs;
          ASSERT_TRUE(bits::SameAll(expected, actual, anyNaN));
          // The left halves must match as well, which catches a difference in the reduction that
          // does not reach the inverse.
          ASSERT_TRUE(bits::SameAll(expectedWork, actualWork, anyNaN));
        }
        // Counts each matrix once, however many variants ran on it.
        if (expectedThrew) {
          ++singular;
        } else {
          ++compared;
        }
      }
    }
  }
  // The generator must really produce both outcomes.
  EXPECT_GT(compared, 3000);
  EXPECT_GT(singular, 300);
}

}  // namespace
