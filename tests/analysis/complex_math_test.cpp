/*
 * Checks complex subtraction and division on hand-worked values, then pins down what division does
 * when the squared magnitude of the divisor is zero, overflows or underflows. Subtraction is
 * compared by bit pattern, so the sign of a zero counts. Division is compared by value, with a
 * separate sign check for one zero result.
 */
#include "analysis/complex_math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "bit_compare.h"

namespace {

struct BinaryCase {
  const char* label;
  Complex a;
  Complex b;
  Complex expected;
};

// The last case fixes the zero rules of IEEE arithmetic: -0 minus 0 stays -0, while 0 minus -0 is
// +0.
TEST(ComplexMath, SubtractionOnHandValues) {
  const BinaryCase subs[] = {
      {"(5,3)-(2,1)", {5, 3}, {2, 1}, {3, 2}},
      {"(2,1)-(5,3): the first operand is the minuend", {2, 1}, {5, 3}, {-3, -2}},
      {"(-0,0)-(0,-0): signed zeros", {-0.0, 0.0}, {0.0, -0.0}, {-0.0, 0.0}},
  };
  for (const auto& c : subs) {
    SCOPED_TRACE(c.label);
    EXPECT_TRUE(bits::Same(c.expected, ComplexSub(c.a, c.b)));
  }
}

// For (1,2)/(3,4) the divisor's squared magnitude is 25, giving (3+8)/25 = 0.44 and (6-4)/25 =
// 0.08.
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

// Both numerators are sums of products with zero, so each part is 0/0 whatever the finite
// dividend.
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
  // The square of 1e-170 underflows to zero but the real numerator stays 1e-170, so the result is
  // infinite instead of NaN.
  Complex small = ComplexDiv({1, 0}, {1e-170, 0});
  EXPECT_TRUE(std::isinf(small.re));
}

TEST(ComplexMath, OperandsArePassedByValue) {
  Complex a{1, 2};
  Complex b{3, 4};
  (void)ComplexDiv(a, b);
  (void)ComplexSub(a, b);
  EXPECT_EQ(1.0, a.re);
  EXPECT_EQ(2.0, a.im);
  EXPECT_EQ(3.0, b.re);
  EXPECT_EQ(4.0, b.im);
}

}  // namespace
