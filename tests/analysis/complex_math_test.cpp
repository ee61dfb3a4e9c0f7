#include "analysis/complex_math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "bit_compare.h"

namespace {

struct BinaryCase {
  const char* label;
  Complex a;
  Complex b;
  Complex expected;
};

TEST(ComplexMath, AddSubMulOnHandValues) {
  const BinaryCase adds[] = {
      {"(1,2)+(3,4)", {1, 2}, {3, 4}, {4, 6}},
      {"(1.5,-2)+(-1.5,2)", {1.5, -2}, {-1.5, 2}, {0, 0}},
  };
  for (const auto& c : adds) {
    SCOPED_TRACE(c.label);
    EXPECT_TRUE(bits::Same(c.expected, ComplexAdd(c.a, c.b)));
  }
  const BinaryCase subs[] = {
      {"(5,3)-(2,1)", {5, 3}, {2, 1}, {3, 2}},
      {"(2,1)-(5,3): the first operand is the minuend", {2, 1}, {5, 3}, {-3, -2}},
  };
  for (const auto& c : subs) {
    SCOPED_TRACE(c.label);
    EXPECT_TRUE(bits::Same(c.expected, ComplexSub(c.a, c.b)));
  }
  const BinaryCase muls[] = {
      {"j*j", {0, 1}, {0, 1}, {-1, 0}},
      {"(2,3)*(4,5)", {2, 3}, {4, 5}, {-7, 22}},
      {"(1,1)*(1,-1)", {1, 1}, {1, -1}, {2, 0}},
      {"(0.5,0)*(0,-4)", {0.5, 0}, {0, -4}, {0, -2}},
  };
  for (const auto& c : muls) {
    SCOPED_TRACE(c.label);
    Complex r = ComplexMul(c.a, c.b);
    EXPECT_EQ(c.expected.re, r.re);
    EXPECT_EQ(c.expected.im, r.im);
  }
}

TEST(ComplexMath, DivisionOnHandValues) {
  const BinaryCase cases[] = {
      {"(3,4)/(3,4) is exactly one", {3, 4}, {3, 4}, {1.0, 0.0}},
      {"(1,2)/(3,4)", {1, 2}, {3, 4}, {0.44, 0.08}},
      {"1/j = -j", {1, 0}, {0, 1}, {0, -1}},
      {"(1+j)/(1-j) = j", {1, 1}, {1, -1}, {0, 1}},
      {"(2,0)/(1,0)", {2, 0}, {1, 0}, {2, 0}},
      {"(1,0)/(2,0): the first operand is the dividend", {1, 0}, {2, 0}, {0.5, 0}},
      {"(-6,8)/(0,-2)", {-6, 8}, {0, -2}, {-4, -3}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    Complex r = ComplexDiv(c.a, c.b);
    EXPECT_EQ(c.expected.re, r.re);
    EXPECT_EQ(c.expected.im, r.im);
  }
  // (3,4)/(3,4): the imaginary numerator is 12 - 12, a positive zero.
  EXPECT_FALSE(std::signbit(ComplexDiv({3, 4}, {3, 4}).im));
}

TEST(ComplexMath, DivisionByZeroGivesNotANumberWithoutError) {
  const Complex dividends[] = {{1, 2}, {0, 0}, {-3, 0}, {0, 7}};
  for (const Complex& a : dividends) {
    SCOPED_TRACE(std::to_string(a.re) + "," + std::to_string(a.im));
    Complex r = ComplexDiv(a, {0, 0});
    EXPECT_TRUE(std::isnan(r.re));
    EXPECT_TRUE(std::isnan(r.im));
  }
}

TEST(ComplexMath, DivisionIsNotRescaled) {
  // |b|^2 overflows: the textbook formula gives inf/inf, where a rescaled one would give 1.
  Complex huge = ComplexDiv({1e200, 0}, {1e200, 0});
  EXPECT_TRUE(std::isnan(huge.re));
  // |b|^2 underflows to zero: a finite quotient 1 becomes inf and NaN.
  Complex tiny = ComplexDiv({1e-200, 0}, {1e-200, 0});
  EXPECT_TRUE(std::isnan(tiny.re));
  Complex small = ComplexDiv({1, 0}, {1e-170, 0});
  EXPECT_TRUE(std::isinf(small.re));
}

TEST(ComplexMath, OperandsArePassedByValue) {
  Complex a{1, 2};
  Complex b{3, 4};
  (void)ComplexDiv(a, b);
  (void)ComplexMul(a, b);
  EXPECT_EQ(1.0, a.re);
  EXPECT_EQ(2.0, a.im);
  EXPECT_EQ(3.0, b.re);
  EXPECT_EQ(4.0, b.im);
}

TEST(ComplexMath, MatrixIndexIsRowMajor) {
  struct Case {
    int i, j, columns, expected;
  };
  const Case cases[] = {{1, 0, 2, 2}, {0, 1, 2, 1}, {0, 0, 7, 0}, {2, 3, 5, 13}, {12, 12, 13, 168}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.i) + "," + std::to_string(c.j) + " of " +
                 std::to_string(c.columns));
    EXPECT_EQ(c.expected, MatrixIndex(c.i, c.j, c.columns));
  }
}

TEST(ComplexMath, MakeIdentityOverwritesTheBlock) {
  ComplexMatrix m(9, Complex{7, -7});
  MakeIdentity(m, 3);
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      SCOPED_TRACE(std::to_string(i) + "," + std::to_string(j));
      EXPECT_TRUE(bits::Same(i == j ? Complex{1.0, 0.0} : Complex{0.0, 0.0}, m[i * 3 + j]));
    }
  }
}

TEST(ComplexMath, MakeIdentityTouchesOnlyItsEntries) {
  ComplexMatrix m(6, Complex{7, -7});
  MakeIdentity(m, 2);
  EXPECT_TRUE(bits::Same(Complex{1, 0}, m[0]));
  EXPECT_TRUE(bits::Same(Complex{0, 0}, m[1]));
  EXPECT_TRUE(bits::Same(Complex{0, 0}, m[2]));
  EXPECT_TRUE(bits::Same(Complex{1, 0}, m[3]));
  EXPECT_TRUE(bits::Same(Complex{7, -7}, m[4]));
  EXPECT_TRUE(bits::Same(Complex{7, -7}, m[5]));

  for (int n : {0, -1}) {
    SCOPED_TRACE(n);
    ComplexMatrix untouched(4, Complex{7, -7});
    MakeIdentity(untouched, n);
    for (const Complex& e : untouched) EXPECT_TRUE(bits::Same(Complex{7, -7}, e));
  }
}

TEST(ComplexMath, ProductWithoutInnerDimensionIsZero) {
  ComplexMatrix none;
  ComplexMatrix r = MatrixProduct(none, none, 2, 0, 3);
  ASSERT_EQ(6u, r.size());
  for (const Complex& e : r) EXPECT_TRUE(bits::Same(Complex{0.0, 0.0}, e));
}

TEST(ComplexMath, ProductOfTwoByThreeAndThreeByTwo) {
  // [[1,2,3],[4,5,6]] * [[7,8],[9,10],[11,12]] = [[58,64],[139,154]].
  const ComplexMatrix a = {{1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}};
  const ComplexMatrix b = {{7, 0}, {8, 0}, {9, 0}, {10, 0}, {11, 0}, {12, 0}};
  ComplexMatrix r = MatrixProduct(a, b, 2, 3, 2);
  ASSERT_EQ(4u, r.size());
  const double expected[4] = {58, 64, 139, 154};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(expected[i], r[i].re);
    EXPECT_EQ(0.0, r[i].im);
  }
  // Operands stay as they were.
  EXPECT_EQ(1.0, a[0].re);
  EXPECT_EQ(12.0, b[5].re);
}

TEST(ComplexMath, ProductOfComplexBlocks) {
  // Row (1+j, 2j) times column (2, j): (2+2j) + (-2) = 2j.
  // Row (1, -j) times column (2, j):  2 + 1 = 3.
  // Row (1+j, 2j) times column (0, 1-j): 2j + 2 = 2+2j.
  const ComplexMatrix a = {{1, 1}, {0, 2}, {1, 0}, {0, -1}};
  const ComplexMatrix b = {{2, 0}, {0, 0}, {0, 1}, {1, -1}};
  ComplexMatrix r = MatrixProduct(a, b, 2, 2, 2);
  ASSERT_EQ(4u, r.size());
  EXPECT_EQ(0.0, r[0].re);
  EXPECT_EQ(2.0, r[0].im);
  EXPECT_EQ(2.0, r[1].re);
  EXPECT_EQ(2.0, r[1].im);
  EXPECT_EQ(3.0, r[2].re);
  EXPECT_EQ(0.0, r[2].im);
  // (1)(0) + (-j)(1-j) = -j + j^2 = -1 - j.
  EXPECT_EQ(-1.0, r[3].re);
  EXPECT_EQ(-1.0, r[3].im);
}

TEST(ComplexMath, ProductSumsStartFromPositiveZero) {
  // (-1)*(0) is (-0, +0); added to the starting (0, 0) it becomes +0. A sum seeded with the
  // first product would keep the negative zero.
  const ComplexMatrix a = {{-1, 0}};
  const ComplexMatrix b = {{0, 0}};
  ComplexMatrix r = MatrixProduct(a, b, 1, 1, 1);
  ASSERT_EQ(1u, r.size());
  EXPECT_TRUE(bits::Same(Complex{0.0, 0.0}, r[0]));
}

TEST(ComplexMath, ProductTakesTermsInIncreasingInnerIndex) {
  // 1e17 + 1 - 1e17 is 0 in this order (1 is lost next to 1e17); in another order it is 1.
  const ComplexMatrix a = {{1e17, 0}, {1, 0}, {-1e17, 0}};
  const ComplexMatrix b = {{1, 0}, {1, 0}, {1, 0}};
  ComplexMatrix r = MatrixProduct(a, b, 1, 3, 1);
  EXPECT_EQ(0.0, r[0].re);
  const ComplexMatrix a2 = {{1e17, 0}, {-1e17, 0}, {1, 0}};
  EXPECT_EQ(1.0, MatrixProduct(a2, b, 1, 3, 1)[0].re);
}

}  // namespace
