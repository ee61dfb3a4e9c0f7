// The printf-built shortest text of a double, which the browser build uses, against known
// texts and against std::to_chars.

#include "errors/shortest_double.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

namespace {

std::string ToChars(double value) {
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

struct KnownText {
  double value;
  const char* text;
};

// Written down by hand: the fewest digits that read back, plain unless the exponent form is
// shorter, plain on a tie.
const KnownText kKnown[] = {
    {0.0, "0"},
    {-0.0, "-0"},
    {1.0, "1"},
    {-2.5, "-2.5"},
    {0.1, "0.1"},
    {1.0 / 3.0, "0.3333333333333333"},
    {1234.5, "1234.5"},
    {1e20, "1e+20"},
    {123456.0, "123456"},
    {1e5, "1e+05"},
    {-16103276411517024256.0, "-16103276411517024256"},
    {1e6, "1e+06"},
    {0.001, "0.001"},
    {0.0001, "1e-04"},
    {1.5e-7, "1.5e-07"},
    {6.02214076e23, "6.02214076e+23"},
    {5e-324, "5e-324"},
    {1.7976931348623157e308, "1.7976931348623157e+308"},
    {2.2250738585072014e-308, "2.2250738585072014e-308"},
    {9007199254740993.0, "9007199254740992"},
    {8.98846567431158e307, "8.98846567431158e+307"},
};

TEST(ShortestDouble, KnownValuesGiveTheirHandWrittenText) {
  for (const KnownText& known : kKnown) {
    SCOPED_TRACE(known.text);
    EXPECT_EQ(ShortestDoubleByPrintf(known.value), known.text);
    EXPECT_EQ(ShortestDouble(known.value), known.text);
  }
}

TEST(ShortestDouble, PrintfTextEqualsToCharsOverManyBitPatterns) {
  // Every exponent, with mantissas from a fixed generator, plus the powers of two, where the
  // rounding interval is lopsided.
  std::uint64_t state = 0x9E3779B97F4A7C15u;
  int checked = 0;
  for (int i = 0; i < 40000; ++i) {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    const double value = std::bit_cast<double>(state);
    if (!std::isfinite(value)) continue;
    ASSERT_EQ(ShortestDoubleByPrintf(value), ToChars(value)) << "bits " << state;
    ++checked;
  }
  for (int exponent = -1074; exponent <= 1023; ++exponent) {
    const double power = std::ldexp(1.0, exponent);
    ASSERT_EQ(ShortestDoubleByPrintf(power), ToChars(power)) << "2^" << exponent;
    const double above = std::nextafter(power, std::numeric_limits<double>::infinity());
    ASSERT_EQ(ShortestDoubleByPrintf(above), ToChars(above)) << "above 2^" << exponent;
    const double below = std::nextafter(power, 0.0);
    ASSERT_EQ(ShortestDoubleByPrintf(below), ToChars(below)) << "below 2^" << exponent;
  }
  EXPECT_GT(checked, 39000);
}

}  // namespace
