#include "spice/spice_number.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <system_error>

namespace {

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

bool SameDouble(double a, double b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

// Longest mantissa tried. Beyond 18 digits ngspice's running sum no longer reaches every double,
// but a few more digits still find some values that shorter texts miss.
constexpr int kMaxDigits = 21;
// Neighbours of the nearest digit string tried on each side, at each length.
constexpr int kNeighbours = 20;

// The digit string plus k, at the same length and without a leading zero; empty when the sum
// would change the length or fall below zero.
std::string AddToDigits(const std::string& digits, int k) {
  std::string result = digits;
  int carry = k;
  for (std::size_t i = result.size(); i-- > 0 && carry != 0;) {
    int digit = (result[i] - '0') + carry;
    carry = 0;
    while (digit < 0) {
      digit += 10;
      --carry;
    }
    while (digit > 9) {
      digit -= 10;
      ++carry;
    }
    result[i] = static_cast<char>('0' + digit);
  }
  if (carry != 0 || result[0] == '0') {
    return std::string();
  }
  return result;
}

// "d.ddde+XX": the digits with the point after the first one; exponent belongs to the first.
std::string Render(bool negative, const std::string& digits, int exponent) {
  std::string text;
  if (negative) text += '-';
  text += digits[0];
  if (digits.size() > 1) {
    text += '.';
    text.append(digits, 1, std::string::npos);
  }
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "e%c%02d", exponent < 0 ? '-' : '+',
                exponent < 0 ? -exponent : exponent);
  text += buffer;
  return text;
}

// The significant digits and the exponent of the first one, of the positive finite value
// rounded to n digits; n = 0 gives the shortest digits that read back correctly rounded.
void Digits(double value, int n, std::string& digits, int& exponent) {
  char buffer[64];
  const std::to_chars_result result =
      n == 0 ? std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific)
             : std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific,
                             n - 1);
  const std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
  const std::size_t e = text.find('e');
  digits.clear();
  for (std::size_t i = 0; i < e; ++i) {
    if (IsDigit(text[i])) digits += text[i];
  }
  exponent = 0;
  std::from_chars(text.data() + e + 1 + (text[e + 1] == '+' ? 1 : 0), text.data() + text.size(),
                  exponent);
}

bool ReadsBackCorrectlyRounded(std::string_view text, double value) {
  double back = 0.0;
  const std::from_chars_result result =
      std::from_chars(text.data(), text.data() + text.size(), back);
  return result.ec == std::errc() && SameDouble(back, value);
}

}  // namespace

double ReadAsNgspice(std::string_view text) {
  std::size_t i = 0;
  auto at = [&](std::size_t k) { return k < text.size() ? text[k] : '\0'; };
  double sign = 1.0;
  if (at(i) == '+') {
    ++i;
  } else if (at(i) == '-') {
    sign = -1.0;
    ++i;
  }
  // The character code is added and the code of '0' taken away in two rounded steps, as
  // ngspice's "10 * mantis + *here - '0'" does once the mantissa passes 2^53.
  double mantissa = 0.0;
  int exponent = 0;
  while (IsDigit(at(i))) {
    mantissa = (10.0 * mantissa + static_cast<double>(at(i))) - static_cast<double>('0');
    ++i;
  }
  if (at(i) == '.') {
    ++i;
    while (IsDigit(at(i))) {
      mantissa = (10.0 * mantissa + static_cast<double>(at(i))) - static_cast<double>('0');
      --exponent;
      ++i;
    }
  }
  if (at(i) == 'e' || at(i) == 'E') {
    ++i;
    int exponentSign = 1;
    if (at(i) == '+') {
      ++i;
    } else if (at(i) == '-') {
      exponentSign = -1;
      ++i;
    }
    int written = 0;
    while (IsDigit(at(i))) {
      if (written < 100000) written = 10 * written + (at(i) - '0');
      ++i;
    }
    exponent += exponentSign * written;
  }
  return sign * mantissa * std::pow(10.0, static_cast<double>(exponent));
}

std::string FormatSpiceNumber(double value) {
  if (std::isnan(value)) return "nan";
  if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
  const bool negative = std::signbit(value);
  if (value == 0.0) return negative ? "-0" : "0";
  const double magnitude = std::fabs(value);

  std::string shortestDigits;
  int shortestExponent = 0;
  Digits(magnitude, 0, shortestDigits, shortestExponent);
  // No text with fewer digits than the shortest correctly rounded one reads back under strtod:
  // those lengths are searched only for a text that ngspice alone reads exactly.
  const int shortest = static_cast<int>(shortestDigits.size());
  std::string ngspiceOnly;
  auto search = [&](int fromDigits, int toDigits, bool bothReaders) {
    std::string digits;
    int exponent = 0;
    for (int n = fromDigits; n <= toDigits; ++n) {
      Digits(magnitude, n, digits, exponent);
      for (int step = 0; step <= 2 * kNeighbours; ++step) {
        // 0, -1, +1, -2, +2, ...: the nearest strings first.
        const int k = (step % 2 == 0) ? -(step / 2) : (step + 1) / 2;
        const std::string candidate = AddToDigits(digits, k);
        if (candidate.empty()) continue;
        const std::string text = Render(negative, candidate, exponent);
        if (!SameDouble(ReadAsNgspice(text), value)) continue;
        if (bothReaders && ReadsBackCorrectlyRounded(text, value)) return text;
        if (ngspiceOnly.empty()) ngspiceOnly = text;
        if (!bothReaders) return text;
      }
    }
    return std::string();
  };
  std::string text = search(shortest, kMaxDigits, true);
  if (text.empty() && ngspiceOnly.empty()) text = search(1, shortest - 1, false);
  if (!text.empty()) return text;
  if (!ngspiceOnly.empty()) return ngspiceOnly;
  return Render(negative, shortestDigits, shortestExponent);
}

bool IsExactInSpice(double value) {
  return std::isfinite(value) && SameDouble(ReadAsNgspice(FormatSpiceNumber(value)), value);
}
