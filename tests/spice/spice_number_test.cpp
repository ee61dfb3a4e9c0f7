#include "spice/spice_number.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <regex>
#include <string>

namespace {

bool Same(double a, double b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

// Texts and the doubles ngspice 39 made of them in a deck (measured with a VCVS of that gain;
// NgspicePeer.NumbersReadAsNgspiceReadsThem measures them again where ngspice is installed).
TEST(ReadAsNgspice, GathersTheDigitsAsNgspiceDoes) {
  struct Case {
    const char* text;
    double value;
  };
  const Case cases[] = {
      {"942450283.8346", 942450283.8346001},           // strtod: 942450283.8346
      {"775958.56765975838", 775958.5676597581},       // strtod: 775958.56765975838
      {"113.20596553993839", 113.2059655399384},       // strtod: 113.20596553993839
      {"2.9005229254609510e+01", 29.005229254609514},  // strtod: 29.00522925460951
      {"543760859.69216955", 543760859.6921697},       // strtod: 543760859.69216955
      {"3.690836159600996e+04", 36908.361596009956},   // strtod: 36908.36159600996
      {"4.7e+03", 4700.0},
      {"-2.5", -2.5},
      {"+5", 5.0},
      {".5", 0.5},
      {"1e+05", 100000.0},
      {"12abc", 12.0},
      {"0", 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const double read = ReadAsNgspice(c.text);
    EXPECT_TRUE(Same(read, c.value)) << "read " << read;
  }
  EXPECT_TRUE(std::signbit(ReadAsNgspice("-0")));
}

TEST(FormatSpiceNumber, WritesPlainExponentFormsThatNgspiceReadsBack) {
  struct Case {
    double value;
    const char* text;
  };
  const Case cases[] = {
      {4700.0, "4.7e+03"},
      {100000.0, "1e+05"},
      {50.0, "5e+01"},
      {-2.5, "-2.5e+00"},
      // 1.5e-04 would read as 15 * 10^-5, a double away from 1.5e-4; 150 * 10^-6 is exact.
      {1.5e-4, "1.50e-04"},
      {0.0, "0"},
      {-0.0, "-0"},
      {1e300, "1e+300"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(FormatSpiceNumber(c.value), c.text);
    EXPECT_TRUE(IsExactInSpice(c.value));
  }
  EXPECT_EQ(FormatSpiceNumber(NAN), "nan");
  EXPECT_EQ(FormatSpiceNumber(INFINITY), "inf");
  EXPECT_EQ(FormatSpiceNumber(-INFINITY), "-inf");
  EXPECT_FALSE(IsExactInSpice(NAN));
  EXPECT_FALSE(IsExactInSpice(INFINITY));
}

// Over many doubles: the form never holds a scale letter; strtod reads every text back but for
// the few ngspice-only ones; ngspice reads back all but a small fraction, and IsExactInSpice
// tells which. A writer that gave %.17g alone would miss about a third.
TEST(FormatSpiceNumber, ReadsBackExactlyForAlmostEveryDouble) {
  const std::regex form(R"(-?[1-9](\.[0-9]+)?e[+-][0-9]{2,3})");
  std::uint64_t state = 42;
  int ngspiceMisses = 0;
  int strtodMisses = 0;
  constexpr int kCount = 20000;
  for (int i = 0; i < kCount; ++i) {
    state = state * 6364136223846793005ull + 1442695040888963407ull;
    const double mantissa = 1.0 + static_cast<double>(state >> 11) * 0x1p-53 * 9.0;
    const int exponent = static_cast<int>((state >> 3) % 61) - 30;
    const double value = (state & 1 ? -1.0 : 1.0) * mantissa * std::pow(10.0, exponent);
    const std::string text = FormatSpiceNumber(value);
    ASSERT_TRUE(std::regex_match(text, form)) << text;
    double back = 0.0;
    std::from_chars(text.data(), text.data() + text.size(), back);
    const bool ngspiceExact = Same(ReadAsNgspice(text), value);
    EXPECT_EQ(ngspiceExact, IsExactInSpice(value)) << text;
    if (!ngspiceExact) ++ngspiceMisses;
    if (!Same(back, value)) {
      ++strtodMisses;
      EXPECT_TRUE(ngspiceExact) << text << ": neither reader reads it back";
    }
  }
  EXPECT_LT(ngspiceMisses, kCount / 100);
  EXPECT_LT(strtodMisses, kCount / 100);
}

}  // namespace
