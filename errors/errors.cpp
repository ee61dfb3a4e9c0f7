/*
 * Turns error codes, places in files and raw values into texts for the user, and carries fatal
 * errors upward as exceptions. FatalError throws an exception whose what() is the fixed text from
 * ErrorMessage, while the detail travels beside it; FormatDiagnostic can join such a detail, or a
 * listed warning, into one line. It escapes nothing itself, so text from a file has to pass
 * through QuoteText or EscapeControls before it goes into a Diagnostic. The formatting functions
 * keep no state; ReadWarnings alone accumulates.
 */
#include "errors/errors.h"

#include <cmath>
#include <cstdio>
#include <utility>

#include "errors/shortest_double.h"
#include "errors/utf8.h"

// compat: F37 message spelling
const char* ErrorMessage(ErrorCode code) {
  switch (code) {
    case ErrorCode::FileNotFound: return "Config file: File not found";
    case ErrorCode::AmplitudeNotDefined: return "Config file: Amplitude not defined";
    case ErrorCode::FrequencyNotDefined: return "Config file: Frequency not defined";
    case ErrorCode::InvalidResistor: return "Config file: resistent specification not correct";
    case ErrorCode::InvalidCapacitor: return "Config file: capacity specification not correct";
    case ErrorCode::InvalidInductor: return "Config file: inductivity specification not correct";
    case ErrorCode::ModelFileNotFound: return "External database: File not found.";
    case ErrorCode::InvalidOpAmp: return "Config file: OP-amp specification not correct";
    case ErrorCode::InvalidTransistor: return "Config file: Transistor specification not correct";
    case ErrorCode::StartFrequencyNotDefined: return "Config file: Start frequency not defined";
    case ErrorCode::EndFrequencyNotDefined: return "Config file: End frequency not definded";
    case ErrorCode::PointCountNotDefined: return "Config file: Anzahl_Stuetzwerte not defined";
    case ErrorCode::NodeCountNotDefined:
      return "Config file: Number of independend nodes not defined";
    case ErrorCode::NegativeImpedance: return "Config file: Sign of Rl or Ri can't be negativ";
    case ErrorCode::ShortCircuitLoad: return "Config file: Short circuit (Rl = 0)!";
    case ErrorCode::SourceFrequencyOutOfRange: return "Config file: Special frequency out of range";
    case ErrorCode::NegativeFrequency: return "Config file: Sign of frequency can't be negativ";
    case ErrorCode::MatrixNotInvertible:
      return "Matrix-Multiplication: Unable to create inverse. Possible cause: too many "
             "independend nodes";
    case ErrorCode::FrequencyAxisNotCorrect: return "Config file: Frequency axis not correct";
    case ErrorCode::MagnitudeAxisNotCorrect: return "Config file: Magnitude axis not correct";
    // compat: L30 running out of memory is an error of the file, with a code of its own
    case ErrorCode::OutOfMemory: return "Out of memory";
  }
  // Reached only for a number that is no enumerator; callers still get a valid, empty string
  // rather than null.
  return "";
}

// compat: F38 console line format
std::string ConsoleLine(ErrorCode code) {
  // The longest message has 91 characters and the frame with a two-digit code adds 25, so 117
  // bytes with the terminator. A message too long for the buffer would be cut and lose its closing
  // newline.
  char buffer[160];
  std::snprintf(buffer, sizeof buffer, "\n\nErrorcode: %d String: %s\n", static_cast<int>(code),
                ErrorMessage(code));
  return buffer;
}

FatalErrorException::FatalErrorException(ErrorCode code)
    : std::runtime_error(ErrorMessage(code)), code_(code) {}

FatalErrorException::FatalErrorException(ErrorCode code, Diagnostic detail)
    : std::runtime_error(ErrorMessage(code)), code_(code), detail_(std::move(detail)) {}

void FatalError(ErrorCode code) {
  throw FatalErrorException(code);
}

void FatalError(ErrorCode code, Diagnostic detail) {
  throw FatalErrorException(code, std::move(detail));
}

std::string FormatDiagnostic(const Diagnostic& diagnostic, std::string_view label) {
  std::string text;
  if (!diagnostic.file.empty()) {
    text += diagnostic.file;
    if (diagnostic.line > 0) {
      text += ':';
      text += std::to_string(diagnostic.line);
    }
    text += ": ";
  }
  if (!label.empty()) {
    text += label;
    text += ": ";
  }
  text += diagnostic.text;
  return text;
}

// compat: F44 the first 200 warnings are kept and the rest counted
void ReadWarnings::Add(Diagnostic warning) {
  if (listed_.size() < kMaxListed) {
    listed_.push_back(std::move(warning));
  } else {
    ++notListed_;
  }
}

namespace {

// The byte must be unsigned: a negative char would give a negative index into kHex. 0x1B is
// written as \x1B.
void AppendEscaped(std::string& out, unsigned char byte) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  out += "\\x";
  out.push_back(kHex[byte >> 4]);
  out.push_back(kHex[byte & 0x0F]);
}

}  // namespace

std::string QuoteText(std::string_view text) {
  std::string quoted = "'";
  quoted += EscapeControls(text);
  quoted += '\'';
  return quoted;
}

// compat: F44 control characters from a file are written as \xNN
std::string EscapeControls(std::string_view text) {
  // Judged once for the whole text, because 0x81 is a control in Windows-1252 but an ordinary
  // continuation byte in UTF-8 (C5 81). A single invalid byte makes the whole text count as
  // Windows-1252.
  const bool utf8 = IsUtf8(text);
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte < 0x20 || byte == 0x7F) {
      AppendEscaped(out, byte);
    } else if (utf8 && byte == 0xC2 && i + 1 < text.size() &&
               static_cast<unsigned char>(text[i + 1]) < 0xA0) {
      // U+0080 to U+009F
      AppendEscaped(out, static_cast<unsigned char>(text[i + 1]));
      // Skips the second byte, which is the code point's own number and is already written: C2 85
      // gives \x85. Without the skip, 85 would be copied raw on the next pass.
      ++i;
    } else if (!utf8 &&
               (byte == 0x81 || byte == 0x8D || byte == 0x8F || byte == 0x90 || byte == 0x9D)) {
      // The five bytes that Windows-1252 leaves to the C1 controls.
      AppendEscaped(out, byte);
    } else {
      out.push_back(static_cast<char>(byte));
    }
  }
  return out;
}

std::string FormatValue(double value) {
  // ShortestDouble takes finite values only, so these cases must leave first.
  if (std::isnan(value)) return "nan";
  if (std::isinf(value)) return value > 0 ? "infinity" : "-infinity";
  return ShortestDouble(value);
}
