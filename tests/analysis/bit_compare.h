#pragma once

// Bit-for-bit comparison of doubles: signed zeros, infinities and NaN bits count.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "netlist/complex.h"

namespace bits {

inline std::uint64_t Of(double value) {
  std::uint64_t b;
  std::memcpy(&b, &value, sizeof b);
  return b;
}

inline std::string Describe(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.17g (0x%016llx)", value,
                static_cast<unsigned long long>(Of(value)));
  return text;
}

// anyNaN: any two NaNs count as equal. When two NaNs of different sign or payload meet in
// one operation, IEEE 754 leaves open which one comes out, and the compiler may order the
// operands of a commutative operation either way; so only NaN-ness is comparable then.
inline ::testing::AssertionResult Same(double expected, double actual, bool anyNaN = false) {
  if (std::memcmp(&expected, &actual, sizeof(double)) == 0) return ::testing::AssertionSuccess();
  if (anyNaN && std::isnan(expected) && std::isnan(actual)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "expected " << Describe(expected) << ", got " << Describe(actual);
}

inline ::testing::AssertionResult Same(Complex expected, Complex actual, bool anyNaN = false) {
  auto re = Same(expected.re, actual.re, anyNaN);
  if (!re) return ::testing::AssertionFailure() << "re: " << re.message();
  auto im = Same(expected.im, actual.im, anyNaN);
  if (!im) return ::testing::AssertionFailure() << "im: " << im.message();
  return ::testing::AssertionSuccess();
}

template <typename T>
::testing::AssertionResult SameAll(const std::vector<T>& expected, const std::vector<T>& actual,
                                   bool anyNaN = false) {
  if (expected.size() != actual.size()) {
    return ::testing::AssertionFailure()
           << "size " << expected.size() << " against " << actual.size();
  }
  for (std::size_t i = 0; i < expected.size(); ++i) {
    auto one = Same(expected[i], actual[i], anyNaN);
    if (!one) return ::testing::AssertionFailure() << "index " << i << ": " << one.message();
  }
  return ::testing::AssertionSuccess();
}

}  // namespace bits
