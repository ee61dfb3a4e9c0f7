#include "netlist/line_reader.h"

#include <locale.h>
#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace {

// Number conversion must not depend on the process locale: a window toolkit may switch
// LC_NUMERIC to a locale whose decimal separator is a comma.
locale_t CLocale() {
  static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return locale;
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// White space as the C locale's isspace sees it.
bool IsSpace(char c) {
  return c == ' ' || (c >= '\t' && c <= '\r');
}

// The value line search shared by all value readers: passes over empty lines and comment
// lines, hands back a keyword line, or finds the value line.
ValueOutcome FindValueLine(NetworkFileReader& reader, std::size_t maxChars, std::string& line) {
  for (;;) {
    if (reader.AtEndOfFile()) {
      return ValueOutcome::NoValue;
    }
    if (!reader.ReadChunk(maxChars, line)) {
      continue;
    }
    StripLineEnd(line);
    if (line.empty() || line[0] == '#') {
      continue;
    }
    if (line[0] == '/') {
      reader.currentKeyword = line.substr(1, kKeywordLength);
      return ValueOutcome::KeywordMet;
    }
    return ValueOutcome::Stored;
  }
}

}  // namespace

NetworkFileReader::NetworkFileReader(std::FILE* stream) : stream_(stream) {}

NetworkFileReader::~NetworkFileReader() {
  std::fclose(stream_);
}

bool NetworkFileReader::AtEndOfFile() const {
  return std::feof(stream_) != 0 || std::ferror(stream_) != 0;
}

bool NetworkFileReader::ReadChunk(std::size_t maxChars, std::string& line) {
  line.clear();
  std::size_t count = 0;
  bool nulSeen = false;
  while (count < maxChars) {
    int c = std::getc(stream_);
    if (c == EOF) {
      break;
    }
    if (c == '\r') {
      const int next = std::getc(stream_);
      if (next == '\n') {
        c = '\n';
      } else if (next != EOF) {
        std::ungetc(next, stream_);
      }
    }
    ++count;
    if (c == '\0') {
      nulSeen = true;
    }
    if (!nulSeen) {
      line.push_back(static_cast<char>(c));
    }
    if (c == '\n') {
      break;
    }
  }
  return count > 0;
}

void StripLineEnd(std::string& line) {
  const std::size_t end = line.find_first_of("\r\n");
  if (end != std::string::npos) {
    line.resize(end);
  }
}

bool FindNextKeyword(NetworkFileReader& reader) {
  std::string line;
  for (;;) {
    if (reader.AtEndOfFile()) {
      return false;
    }
    if (!reader.ReadChunk(kKeywordChunk, line)) {
      continue;
    }
    StripLineEnd(line);
    if (!line.empty() && line[0] == '/') {
      reader.currentKeyword = line.substr(1, kKeywordLength);
      return true;
    }
  }
}

double SiMultiplier(char unit) {
  switch (unit) {
    case 'p': return 1e-12;
    case 'n': return 1e-9;
    case 'u': return 1e-6;
    case 'm': return 1e-3;
    case 'k': return 1e3;
    case 'M': return 1e6;
    case 'G': return 1e9;
    default: return 1.0;
  }
}

NumberScan ScanNumber(std::string_view text, std::size_t start) {
  const std::size_t size = text.size();
  std::size_t p = start;
  while (p < size && IsSpace(text[p])) {
    ++p;
  }
  const std::size_t numberStart = p;
  if (p < size && (text[p] == '+' || text[p] == '-')) {
    ++p;
  }
  std::size_t digits = 0;
  while (p < size && IsDigit(text[p])) {
    ++p;
    ++digits;
  }
  if (p < size && text[p] == '.') {
    std::size_t q = p + 1;
    while (q < size && IsDigit(text[q])) {
      ++q;
      ++digits;
    }
    if (digits > 0) {
      p = q;
    }
  }
  if (digits == 0) {
    return NumberScan{0.0, start};
  }
  if (p < size && (text[p] == 'e' || text[p] == 'E')) {
    std::size_t q = p + 1;
    if (q < size && (text[q] == '+' || text[q] == '-')) {
      ++q;
    }
    if (q < size && IsDigit(text[q])) {
      while (q < size && IsDigit(text[q])) {
        ++q;
      }
      p = q;
    }
  }
  const std::string number(text.substr(numberStart, p - numberStart));
  const locale_t locale = CLocale();
  const double value = locale != static_cast<locale_t>(nullptr)
                           ? strtod_l(number.c_str(), nullptr, locale)
                           : std::strtod(number.c_str(), nullptr);
  return NumberScan{value, p};
}

std::int32_t TruncateToInt32(double value) {
  if (std::isnan(value)) {
    return 0;
  }
  const double truncated = std::trunc(value);
  if (truncated >= 2147483647.0) {
    return std::numeric_limits<std::int32_t>::max();
  }
  if (truncated <= -2147483648.0) {
    return std::numeric_limits<std::int32_t>::min();
  }
  return static_cast<std::int32_t>(truncated);
}

double ConvertRealLine(std::string_view line) {
  // The unit letter is the last character of the line, wherever it stands.
  const char last = line.empty() ? '\0' : line.back();
  return ScanNumber(line, 0).value * SiMultiplier(last);
}

std::int32_t ConvertIntLine(std::string_view line) {
  return TruncateToInt32(ScanNumber(line, 0).value);
}

void ConvertComplexText(std::string_view text, Complex& target) {
  if (text == "NULL") {
    return;
  }
  const auto charAt = [](std::string_view s, std::size_t i) { return i < s.size() ? s[i] : '\0'; };

  double sign = 1.0;
  double imaginary = 0.0;
  const NumberScan realScan = ScanNumber(text, 0);
  const double real = realScan.value * SiMultiplier(charAt(text, realScan.end));
  // The character behind the number (unit letter or not) stays first in the rest.
  std::string_view rest = text.substr(realScan.end);
  const char c0 = charAt(rest, 0);
  const char c1 = charAt(rest, 1);
  if (c0 == '+' || c0 == '-' || c1 == '+' || c1 == '-') {
    if (c0 == '-' || c1 == '-') {
      sign = -1.0;
    }
    if (c1 == 'j') {
      rest.remove_prefix(2);
    }
    if (charAt(rest, 2) == 'j') {
      rest.remove_prefix(3);
    }
    const NumberScan imaginaryScan = ScanNumber(rest, 0);
    imaginary = imaginaryScan.value * SiMultiplier(charAt(rest, imaginaryScan.end));
  }
  target.re = real;
  target.im = sign * imaginary;
}

ValueOutcome ReadRealValue(NetworkFileReader& reader, double& target) {
  std::string line;
  const ValueOutcome outcome = FindValueLine(reader, kNumberChunk, line);
  if (outcome == ValueOutcome::KeywordMet) {
    target = -1.0;
  } else if (outcome == ValueOutcome::Stored) {
    target = ConvertRealLine(line);
  }
  return outcome;
}

ValueOutcome ReadIntValue(NetworkFileReader& reader, std::int32_t& target) {
  std::string line;
  const ValueOutcome outcome = FindValueLine(reader, kNumberChunk, line);
  if (outcome == ValueOutcome::KeywordMet) {
    target = -1;
  } else if (outcome == ValueOutcome::Stored) {
    target = ConvertIntLine(line);
  }
  return outcome;
}

ValueOutcome ReadTextValue(NetworkFileReader& reader, std::string& target) {
  std::string line;
  const ValueOutcome outcome = FindValueLine(reader, kTextChunk, line);
  if (outcome == ValueOutcome::KeywordMet) {
    target = "NULL";
  } else if (outcome == ValueOutcome::Stored) {
    line.resize(std::min(line.size(), kTextLength));
    target = line;
  }
  return outcome;
}

ValueOutcome ReadComplexValue(NetworkFileReader& reader, Complex& target) {
  std::string text;
  const ValueOutcome outcome = ReadTextValue(reader, text);
  if (outcome == ValueOutcome::Stored) {
    ConvertComplexText(text, target);
  }
  return outcome;
}
