#include "netlist/line_reader.h"

#include <locale.h>
#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "errors/errors.h"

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

// Warnings about how the line just read was cut, for a line that is used: a NUL byte, a CR
// that is no line end, and a chunk that continues a line longer than the chunk size.
void WarnAboutLineRead(NetworkFileReader& reader, std::string_view raw, std::size_t maxChars) {
  const int line = reader.LineNumber();
  if (reader.FirstNulOfLine()) {
    reader.Warn(line, "a NUL byte cuts this line short: the text behind it is not read");
  }
  const std::size_t cr = raw.find('\r');
  if (cr != std::string_view::npos) {
    std::string rest;
    for (char c : raw.substr(cr)) {
      if (c != '\r' && c != '\n') rest.push_back(c);
    }
    if (!rest.empty()) {
      reader.Warn(line, "a CR inside this line ends it: " + QuoteText(rest) +
                            " is not read (was the file written with CR line ends?)");
    }
  }
  if (!reader.ChunkStartedLine()) {
    reader.Warn(line, "this line is longer than " + std::to_string(maxChars) +
                          " characters: its rest is read as a line of its own");
  }
}

// The value line search shared by all value readers: passes over empty lines and comment
// lines, hands back a keyword line, or finds the value line.
// compat: F22 value lines in 89/88 chunks
ValueOutcome FindValueLine(NetworkFileReader& reader, std::size_t maxChars, std::string& line) {
  for (;;) {
    if (reader.AtEndOfFile()) {
      return ValueOutcome::NoValue;
    }
    if (!reader.ReadChunk(maxChars, line)) {
      continue;
    }
    const std::string raw = line;
    StripLineEnd(line);
    // compat: F23 # only in column 1
    if (line.empty() || line[0] == '#') {
      if (line.empty() && reader.ChunkHadNul()) {
        WarnAboutLineRead(reader, raw, maxChars);
      }
      continue;
    }
    WarnAboutLineRead(reader, raw, maxChars);
    reader.SetLastLine(line);
    if (line[0] == '/') {
      reader.currentKeyword = line.substr(1, kKeywordLength);
      return ValueOutcome::KeywordMet;
    }
    return ValueOutcome::Stored;
  }
}

bool IsUnitLetter(char c) {
  return SiMultiplier(c) != 1.0;
}

bool IsAsciiLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool IsBlankText(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return IsSpace(c); });
}

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
  return text;
}

// The micro sign or the Greek mu, in UTF-8 or in Windows-1252, at the start of text.
bool StartsWithMicro(std::string_view text) {
  return text.starts_with("\xC2\xB5") || text.starts_with("\xCE\xBC") ||
         (!text.empty() && text[0] == '\xB5');
}

// "; did you mean k?" for a letter that is a unit letter in the other case.
std::string UnitSuggestion(std::string_view text) {
  if (StartsWithMicro(text)) {
    return "; did you mean u?";
  }
  switch (text.empty() ? '\0' : text[0]) {
    case 'K': return "; did you mean k?";
    case 'U': return "; did you mean u?";
    case 'N': return "; did you mean n?";
    case 'P': return "; did you mean p?";
    case 'g': return "; did you mean G?";
    default: return "; the unit letters are p n u m k M G";
  }
}

// The character that text begins with, whole when it is a UTF-8 or Windows-1252 micro sign.
std::string_view FirstCharacter(std::string_view text) {
  if (text.starts_with("\xC2\xB5") || text.starts_with("\xCE\xBC")) return text.substr(0, 2);
  return text.substr(0, 1);
}

std::string CommaHint(std::string_view dropped) {
  return dropped.size() > 1 && dropped[0] == ',' && IsDigit(dropped[1])
             ? " (a decimal point is written '.')"
             : "";
}

std::string NotANumber(std::string_view text) {
  if (IsBlankText(text)) {
    return "a value line of blanks reads as 0";
  }
  return QuoteText(text) + " is not a number: it reads as 0";
}

std::string ComplexValueText(Complex value) {
  std::string text = FormatValue(value.re);
  text += std::signbit(value.im) ? " - j" : " + j";
  text += FormatValue(std::fabs(value.im));
  return text;
}

// Names of units that may stand behind a value (and its unit letter) without being read.
bool IsUnitName(std::string_view text) {
  for (std::string_view name :
       {"Ohm", "ohm", "\xCE\xA9", "\xE2\x84\xA6", "F", "H", "S", "V", "A", "Hz"}) {
    if (text == name) return true;
  }
  return false;
}

// The complex parse, with the positions the warnings need. Arithmetic as the conversion's.
struct ComplexParse {
  Complex value;
  bool realRead = false;       // a number was read for the real part
  bool signSeen = false;       // an imaginary part was asked for by a sign
  bool imaginaryRead = false;  // and a number read for it
  std::string_view tail;       // text behind the last number read
};

ComplexParse ParseComplex(std::string_view text) {
  const auto charAt = [](std::string_view s, std::size_t i) { return i < s.size() ? s[i] : '\0'; };
  ComplexParse parse;
  double sign = 1.0;
  double imaginary = 0.0;
  const NumberScan realScan = ScanNumber(text, 0);
  parse.realRead = realScan.end > 0;
  const double real = realScan.value * SiMultiplier(charAt(text, realScan.end));
  // The character behind the number (unit letter or not) stays first in the rest.
  std::string_view rest = text.substr(realScan.end);
  parse.tail = rest;
  const char c0 = charAt(rest, 0);
  const char c1 = charAt(rest, 1);
  if (c0 == '+' || c0 == '-' || c1 == '+' || c1 == '-') {
    parse.signSeen = true;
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
    parse.imaginaryRead = imaginaryScan.end > 0;
    imaginary = imaginaryScan.value * SiMultiplier(charAt(rest, imaginaryScan.end));
    parse.tail = rest.substr(imaginaryScan.end);
  }
  parse.value.re = real;
  parse.value.im = sign * imaginary;
  return parse;
}

}  // namespace

std::string TooLargeWarning(std::string_view text, double value) {
  return std::isinf(value)
             ? QuoteText(Trim(text)) + " is too large: it reads as " + FormatValue(value)
             : "";
}

NetworkFileReader::NetworkFileReader(std::FILE* stream) : stream_(stream) {}

NetworkFileReader::~NetworkFileReader() {
  std::fclose(stream_);
}

// compat: F24, F34 eof set by last read; read error is the end
bool NetworkFileReader::AtEndOfFile() const {
  return std::feof(stream_) != 0 || std::ferror(stream_) != 0;
}

// compat: F25, F27 CR LF one line end; NUL ends line
bool NetworkFileReader::ReadChunk(std::size_t maxChars, std::string& line) {
  line.clear();
  std::size_t count = 0;
  bool nulSeen = false;
  bool lineEnded = false;
  bool endReached = false;
  while (count < maxChars) {
    int c = std::getc(stream_);
    if (c == EOF) {
      endReached = true;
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
      lineEnded = true;
      break;
    }
  }
  if (count == 0) {
    return false;
  }
  chunkLine_ = linesDone_ + 1;
  chunkStartedLine_ = atLineStart_;
  chunkEndedLine_ = lineEnded || endReached;
  chunkHadNul_ = nulSeen;
  atLineStart_ = lineEnded;
  if (lineEnded) {
    ++linesDone_;
  }
  return true;
}

void StripLineEnd(std::string& line) {
  const std::size_t end = line.find_first_of("\r\n");
  if (end != std::string::npos) {
    line.resize(end);
  }
}

// compat: F1, F22 unknown keyword passed over; 59 chunks, 58 keyword
bool FindNextKeyword(NetworkFileReader& reader, PassedOver* passed) {
  std::string line;
  for (;;) {
    if (reader.AtEndOfFile()) {
      return false;
    }
    if (!reader.ReadChunk(kKeywordChunk, line)) {
      continue;
    }
    const std::string raw = line;
    StripLineEnd(line);
    if (!line.empty() && line[0] == '/') {
      WarnAboutLineRead(reader, raw, kKeywordChunk);
      reader.SetLastLine(line);
      reader.currentKeyword = line.substr(1, kKeywordLength);
      return true;
    }
    if (line.empty() && reader.ChunkHadNul()) {
      WarnAboutLineRead(reader, raw, kKeywordChunk);
    }
    if (passed != nullptr && reader.ChunkStartedLine() && !line.empty() && line[0] != '#') {
      if (passed->count == 0) {
        passed->firstLine = reader.LineNumber();
        passed->firstText = line;
      }
      ++passed->count;
    }
  }
}

// compat: F7 m milli, M mega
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

// compat: F26 decimal only, C locale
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

// compat: F11 saturating int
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

// compat: F5 unit letter = last char
double ConvertRealLine(std::string_view line) {
  // The unit letter is the last character of the line, wherever it stands.
  const char last = line.empty() ? '\0' : line.back();
  return ScanNumber(line, 0).value * SiMultiplier(last);
}

// compat: F10 truncate, no unit
std::int32_t ConvertIntLine(std::string_view line) {
  return TruncateToInt32(ScanNumber(line, 0).value);
}

// compat: F12 complex syntax quirks
void ConvertComplexText(std::string_view text, Complex& target) {
  if (text == "NULL") {
    return;
  }
  target = ParseComplex(text).value;
}

// compat: F43 every guess below keeps its old value ("1K" reads as 1); only the warning is new.
std::string RealLineWarning(std::string_view line) {
  const NumberScan scan = ScanNumber(line, 0);
  if (scan.end == 0) {
    return NotANumber(line);
  }
  const double value = ConvertRealLine(line);
  const std::string_view rest = line.substr(scan.end);
  const std::string reads = QuoteText(line) + " reads as " + FormatValue(value) + ": ";
  if (IsBlankText(rest)) {
    return TooLargeWarning(line, value);
  }
  const char last = line.back();
  if (IsUnitLetter(last)) {
    const std::string_view between = Trim(rest.substr(0, rest.size() - 1));
    if (between.empty()) {
      return TooLargeWarning(line, value);
    }
    return reads + QuoteText(between) +
           " is not read; the unit letter is the last character of the line, here " +
           std::string(1, last);
  }
  const std::string_view text = Trim(rest);
  if (text.size() == 1 && IsUnitLetter(text[0])) {
    return reads + "the blank at the end of the line cancels the unit letter " + std::string(text);
  }
  if (text == FirstCharacter(text) && (IsAsciiLetter(text[0]) || StartsWithMicro(text))) {
    return reads + QuoteText(text) + " is no unit letter" + UnitSuggestion(text);
  }
  const std::string unitHint =
      IsUnitLetter(text[0]) ? "; a unit letter counts only as the last character of the line" : "";
  return reads + QuoteText(text) + " is not read" + CommaHint(text) + unitHint;
}

std::string IntLineWarning(std::string_view line) {
  const NumberScan scan = ScanNumber(line, 0);
  if (scan.end == 0) {
    return NotANumber(line);
  }
  std::string_view rest = line.substr(scan.end);
  if (IsBlankText(rest)) {
    return "";
  }
  const std::string_view text = Trim(rest);
  std::string warning = QuoteText(line) + " reads as " + std::to_string(ConvertIntLine(line)) +
                        ": " + QuoteText(text) + " is not read";
  if (text.size() == 1 && IsUnitLetter(text[0])) {
    warning += "; a count or number takes no unit letter";
  }
  return warning + CommaHint(text);
}

std::string ComplexTextWarning(std::string_view text) {
  if (text == "NULL") {
    return "";
  }
  const ComplexParse parse = ParseComplex(text);
  const std::string reads = QuoteText(text) + " reads as " + ComplexValueText(parse.value) + ": ";
  if (!parse.realRead && !parse.signSeen) {
    return NotANumber(text);
  }
  if (parse.signSeen && !parse.imaginaryRead) {
    return reads +
           "no number stands behind the sign; write R+jX or R-jX without blanks, "
           "for example 100+j10m";
  }
  std::string_view tail = parse.tail;
  if (tail.empty() || IsSpace(tail[0]) || IsUnitLetter(tail[0]) ||
      (parse.signSeen && tail[0] == 'j')) {
    // The one character behind the last number is a unit letter, a blank, or the j of 10j.
    const bool passed = !tail.empty();
    if (passed) tail.remove_prefix(1);
    if (IsBlankText(tail) || (passed && IsUnitName(Trim(tail)))) {
      if (std::isinf(parse.value.re) || std::isinf(parse.value.im)) {
        return QuoteText(text) + " is too large: it reads as " + ComplexValueText(parse.value);
      }
      return "";
    }
    return reads + QuoteText(Trim(tail)) +
           " is not read; a unit letter stands right behind its number";
  }
  if (IsAsciiLetter(tail[0]) || StartsWithMicro(tail)) {
    const std::string_view letter = FirstCharacter(tail);
    return reads + QuoteText(letter) + " is no unit letter" + UnitSuggestion(letter);
  }
  return reads + QuoteText(Trim(tail)) + " is not read" + CommaHint(tail);
}

namespace {

// The glued run of characters behind a number, and the number with it, for the messages.
std::string_view GluedTail(std::string_view text, std::size_t from) {
  std::size_t end = from;
  while (end < text.size() && !IsSpace(text[end])) ++end;
  return text.substr(from, end - from);
}

std::string_view Token(std::string_view text, std::size_t start, std::size_t end) {
  return Trim(text.substr(start, end - start));
}

}  // namespace

std::string UnitLetterWarning(std::string_view text, std::size_t start, const NumberScan& scan,
                              double value) {
  if (scan.end == start) {
    return "";
  }
  const std::string_view tail = GluedTail(text, scan.end);
  if (tail.empty() || IsUnitLetter(tail[0]) || IsUnitName(tail)) {
    return TooLargeWarning(Token(text, start, scan.end + tail.size()), value);
  }
  if (IsAsciiLetter(tail[0]) || StartsWithMicro(tail)) {
    const std::string_view letter = FirstCharacter(tail);
    return QuoteText(Token(text, start, scan.end + tail.size())) + " reads as " +
           FormatValue(value) + ": " + QuoteText(letter) + " is no unit letter" +
           UnitSuggestion(letter);
  }
  return TooLargeWarning(Token(text, start, scan.end), value);
}

std::string ListNumberWarning(std::string_view text, std::size_t start, const NumberScan& scan,
                              double value) {
  if (scan.end == start) {
    return "";
  }
  std::string_view tail = GluedTail(text, scan.end);
  const std::string token(Token(text, start, scan.end + tail.size()));
  if (tail.empty()) {
    return TooLargeWarning(token, value);
  }
  if (IsUnitLetter(tail[0])) {
    const std::string_view after = tail.substr(1);
    if (after.empty() || IsUnitName(after)) {
      return TooLargeWarning(token, value);
    }
    return QuoteText(token) + " reads as " + FormatValue(value) + ": " + QuoteText(after) +
           " is not read" + CommaHint(after);
  }
  if (IsUnitName(tail)) {
    return TooLargeWarning(token, value);
  }
  if (IsAsciiLetter(tail[0]) || StartsWithMicro(tail)) {
    return UnitLetterWarning(text, start, scan, value);
  }
  return QuoteText(token) + " reads as " + FormatValue(value) + ": " + QuoteText(tail) +
         " is not read" + CommaHint(tail);
}

// compat: F3 exact -1 marker
ValueOutcome ReadRealValue(NetworkFileReader& reader, double& target) {
  std::string line;
  const ValueOutcome outcome = FindValueLine(reader, kNumberChunk, line);
  if (outcome == ValueOutcome::KeywordMet) {
    target = -1.0;
  } else if (outcome == ValueOutcome::Stored) {
    target = ConvertRealLine(line);
    if (std::string warning = RealLineWarning(line); !warning.empty()) {
      reader.Warn(reader.LineNumber(), std::move(warning));
    }
  }
  return outcome;
}

// compat: F3 exact -1 marker
ValueOutcome ReadIntValue(NetworkFileReader& reader, std::int32_t& target) {
  std::string line;
  const ValueOutcome outcome = FindValueLine(reader, kNumberChunk, line);
  if (outcome == ValueOutcome::KeywordMet) {
    target = -1;
  } else if (outcome == ValueOutcome::Stored) {
    target = ConvertIntLine(line);
    if (std::string warning = IntLineWarning(line); !warning.empty()) {
      reader.Warn(reader.LineNumber(), std::move(warning));
    }
  }
  return outcome;
}

// compat: F3, F21 NULL marker; 59 chars, not trimmed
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
    if (std::string warning = ComplexTextWarning(text); !warning.empty()) {
      reader.Warn(reader.LineNumber(), std::move(warning));
    }
  }
  return outcome;
}
