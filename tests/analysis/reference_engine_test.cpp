// The literal reference engine is the measure every optimised path is held to; these hand
// values keep the reference itself honest.

#include "reference_engine.h"

#include <gtest/gtest.h>

#include "bit_compare.h"

namespace {

struct BinaryCase {
  const char* label;
  Complex a;
  Complex b;
  Complex expected;
};

TEST(ReferenceEngine, AddAndMulOnHandValues) {
  const BinaryCase adds[] = {
      {"(1,2)+(3,4)", {1, 2}, {3, 4}, {4, 6}},
      {"(1.5,-2)+(-1.5,2)", {1.5, -2}, {-1.5, 2}, {0, 0}},
  };
  for (const auto& c : adds) {
    SCOPED_TRACE(c.label);
    EXPECT_TRUE(bits::Same(c.expected, reference::Add(c.a, c.b)));
  }
  const BinaryCase muls[] = {
      {"j*j", {0, 1}, {0, 1}, {-1, 0}},
      {"(2,3)*(4,5)", {2, 3}, {4, 5}, {-7, 22}},
      {"(1,1)*(1,-1)", {1, 1}, {1, -1}, {2, 0}},
      {"(0.5,0)*(0,-4)", {0.5, 0}, {0, -4}, {0, -2}},
  };
  for (const auto& c : muls) {
    SCOPED_TRACE(c.label);
    Complex r = reference::Mul(c.a, c.b);
    EXPECT_EQ(c.expected.re, r.re);
    EXPECT_EQ(c.expected.im, r.im);
  }
}

TEST(ReferenceEngine, ProductWithoutInnerDimensionIsZero) {
  ComplexMatrix none;
  ComplexMatrix r = reference::Product(none, none, 2, 0, 3);
  ASSERT_EQ(6u, r.size());
  for (const Complex& e : r) EXPECT_TRUE(bits::Same(Complex{0.0, 0.0}, e));
}

TEST(ReferenceEngine, ProductOfTwoByThreeAndThreeByTwo) {
  // [[1,2,3],[4,5,6]] * [[7,8],[9,10],[11,12]] = [[58,64],[139,154]].
  const ComplexMatrix a = {{1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}};
  const ComplexMatrix b = {{7, 0}, {8, 0}, {9, 0}, {10, 0}, {11, 0}, {12, 0}};
  ComplexMatrix r = reference::Product(a, b, 2, 3, 2);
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

TEST(ReferenceEngine, ProductOfComplexBlocks) {
  // Row (1+j, 2j) times column (2, j): (2+2j) + (-2) = 2j.
  // Row (1, -j) times column (2, j):  2 + 1 = 3.
  // Row (1+j, 2j) times column (0, 1-j): 2j + 2 = 2+2j.
  const ComplexMatrix a = {{1, 1}, {0, 2}, {1, 0}, {0, -1}};
  const ComplexMatrix b = {{2, 0}, {0, 0}, {0, 1}, {1, -1}};
  ComplexMatrix r = reference::Product(a, b, 2, 2, 2);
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

TEST(ReferenceEngine, ProductSumsStartFromPositiveZero) {
  // (-1)*(0) is (-0, +0); added to the starting (0, 0) it becomes +0. A sum seeded with the
  // first product would keep the negative zero.
  const ComplexMatrix a = {{-1, 0}};
  const ComplexMatrix b = {{0, 0}};
  ComplexMatrix r = reference::Product(a, b, 1, 1, 1);
  ASSERT_EQ(1u, r.size());
  EXPECT_TRUE(bits::Same(Complex{0.0, 0.0}, r[0]));
}

TEST(ReferenceEngine, ProductTakesTermsInIncreasingInnerIndex) {
  // 1e17 + 1 - 1e17 is 0 in this order (1 is lost next to 1e17); in another order it is 1.
  const ComplexMatrix a = {{1e17, 0}, {1, 0}, {-1e17, 0}};
  const ComplexMatrix b = {{1, 0}, {1, 0}, {1, 0}};
  ComplexMatrix r = reference::Product(a, b, 1, 3, 1);
  EXPECT_EQ(0.0, r[0].re);
  const ComplexMatrix a2 = {{1e17, 0}, {-1e17, 0}, {1, 0}};
  EXPECT_EQ(1.0, reference::Product(a2, b, 1, 3, 1)[0].re);
}

}  // namespace
