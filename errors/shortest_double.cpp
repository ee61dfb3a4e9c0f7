#include "errors/shortest_double.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 170000
#define VIZERAD_TO_CHARS_DOUBLE 0
#else
#define VIZERAD_TO_CHARS_DOUBLE 1
#endif

namespace {

// Significant digits and the decimal exponent of d1.d2d3... x 10^exponent.
struct Decimal {
  std::string digits;
  int exponent = 0;
};

Decimal Scientific(double magnitude, int precision) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*e", precision - 1, magnitude);
  Decimal decimal;
  const char* p = buffer;
  for (; *p != 'e'; ++p) {
    if (*p != '.') decimal.digits.push_back(*p);
  }
  decimal.exponent = std::atoi(p + 1);
  return decimal;
}

double ValueOf(const Decimal& decimal) {
  const std::string text =
      decimal.digits + "e" +
      std::to_string(decimal.exponent - static_cast<int>(decimal.digits.size()) + 1);
  return std::strtod(text.c_str(), nullptr);
}

// The digits one unit in the last place away (step +1 or -1); empty when that leaves the
// digit count.
Decimal Neighbour(const Decimal& decimal, int step) {
  Decimal next = decimal;
  int i = static_cast<int>(next.digits.size()) - 1;
  if (step > 0) {
    while (i >= 0 && next.digits[i] == '9') next.digits[i--] = '0';
    if (i < 0) return {};
    ++next.digits[i];
  } else {
    while (i >= 0 && next.digits[i] == '0') next.digits[i--] = '9';
    if (i < 0 || (i == 0 && next.digits[0] == '1' && next.digits.size() > 1 &&
                  next.digits.find_first_not_of('9', 1) == std::string::npos)) {
      return {};
    }
    --next.digits[i];
  }
  return next;
}

// The fewest digits that read back as `magnitude`; of several such, the nearest.
Decimal Shortest(double magnitude) {
  for (int precision = 1; precision <= 17; ++precision) {
    const Decimal rounded = Scientific(magnitude, precision);
    if (ValueOf(rounded) == magnitude) return rounded;
    // Next to a power of two the rounding interval is lopsided: a neighbour of the rounded
    // digits can read back where the rounded ones do not.
    for (int step : {-1, 1}) {
      const Decimal other = Neighbour(rounded, step);
      if (!other.digits.empty() && ValueOf(other) == magnitude) return other;
    }
  }
  return Scientific(magnitude, 17);
}

std::string Trimmed(Decimal decimal) {
  while (decimal.digits.size() > 1 && decimal.digits.back() == '0') decimal.digits.pop_back();
  return decimal.digits;
}

}  // namespace

std::string ShortestDoubleByPrintf(double value) {
  std::string text;
  if (std::signbit(value)) text.push_back('-');
  const double magnitude = std::fabs(value);
  if (magnitude == 0.0) {
    text.push_back('0');
    return text;
  }
  const Decimal decimal = Shortest(magnitude);
  const std::string digits = Trimmed(decimal);
  const std::size_t count = digits.size();
  const int exponent = decimal.exponent;

  std::string plain;
  if (exponent >= 0) {
    const std::size_t whole = static_cast<std::size_t>(exponent) + 1;
    if (count <= whole) {
      // A whole number is written with all its digits, as exact as the double is.
      char integer[320];
      std::snprintf(integer, sizeof integer, "%.0f", magnitude);
      plain.append(integer);
    } else {
      plain.append(digits, 0, whole).append(1, '.').append(digits, whole, std::string::npos);
    }
  } else {
    plain.append("0.").append(static_cast<std::size_t>(-exponent - 1), '0').append(digits);
  }

  std::string scientific(1, digits[0]);
  if (count > 1) scientific.append(1, '.').append(digits, 1, std::string::npos);
  char power[16];
  std::snprintf(power, sizeof power, "e%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
  scientific.append(power);

  text.append(plain.size() <= scientific.size() ? plain : scientific);
  return text;
}

std::string ShortestDouble(double value) {
#if VIZERAD_TO_CHARS_DOUBLE
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
#else
  return ShortestDoubleByPrintf(value);
#endif
}
