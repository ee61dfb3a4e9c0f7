#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// The numbered fatal errors. Every one of them ends a run; the top level of each program
// decides how it is shown (console line, error screen, message box, exit status).
enum class ErrorCode : int {
  FileNotFound = 1,
  AmplitudeNotDefined = 2,
  FrequencyNotDefined = 3,
  InvalidResistor = 4,
  InvalidCapacitor = 5,
  InvalidInductor = 6,
  ModelFileNotFound = 7,
  InvalidOpAmp = 8,
  InvalidTransistor = 9,
  StartFrequencyNotDefined = 10,
  EndFrequencyNotDefined = 11,
  PointCountNotDefined = 12,
  NodeCountNotDefined = 13,
  NegativeImpedance = 14,
  ShortCircuitLoad = 15,
  SourceFrequencyOutOfRange = 16,
  NegativeFrequency = 17,
  MatrixNotInvertible = 20,
  FrequencyAxisNotCorrect = 21,
  MagnitudeAxisNotCorrect = 22,
  // The process could not get the memory that reading and analysing a file needed.
  OutOfMemory = 23,
};

// The fixed message of a code, exactly as the user sees it.
const char* ErrorMessage(ErrorCode code);

// "\n\nErrorcode: %d String: %s\n" with the code and its message.
std::string ConsoleLine(ErrorCode code);

// Where and what, so that a user can act on a message: the file (empty when none), the line
// counted from 1 (0 when the message concerns no single line) and the text, which says what was
// found and what was expected.
struct Diagnostic {
  std::string file;
  int line = 0;
  std::string text;
};

// "FILE:LINE: TEXT", leaving out what is unknown ("FILE: TEXT", "TEXT"); with a label, the
// label and ": " stand before the text ("FILE:LINE: warning: TEXT").
std::string FormatDiagnostic(const Diagnostic& diagnostic, std::string_view label = {});

// The warnings of one read: the guesses the reader made where a file says something it cannot
// mean, in the order they were made. A warning never changes a result. The first kMaxListed
// are kept and the rest only counted, so that no input makes the list grow without bound.
class ReadWarnings {
 public:
  static constexpr std::size_t kMaxListed = 200;

  void Add(Diagnostic warning);
  const std::vector<Diagnostic>& listed() const { return listed_; }
  // Warnings beyond the first kMaxListed.
  std::size_t notListed() const { return notListed_; }
  bool empty() const { return listed_.empty(); }

 private:
  std::vector<Diagnostic> listed_;
  std::size_t notListed_ = 0;
};

// Carries an ErrorCode out of the core to the program's top level. what() is always the code's
// fixed message; the optional detail says where and what, beside it. Errors of the network and
// model files fill file and line; an error of the analysis may give only the text (the nodes
// that are connected to nothing, for a block that cannot be inverted).
class FatalErrorException : public std::runtime_error {
 public:
  explicit FatalErrorException(ErrorCode code);
  FatalErrorException(ErrorCode code, Diagnostic detail);
  ErrorCode code() const { return code_; }
  // Empty text when nothing is known beyond the message.
  const Diagnostic& detail() const { return detail_; }
  bool hasDetail() const { return !detail_.text.empty(); }

 private:
  ErrorCode code_;
  Diagnostic detail_;
};

// Never return: throw FatalErrorException.
[[noreturn]] void FatalError(ErrorCode code);
[[noreturn]] void FatalError(ErrorCode code, Diagnostic detail);

// Texts for messages. QuoteText puts text between single quotes with control characters (C0,
// DEL and, in UTF-8 or Windows-1252 text, the C1 range) written as \xNN, so that no file can
// send a terminal command through a message. FormatValue gives the shortest text that reads
// back as the same double.
// EscapeControls does the same without the quotes, for file names built from a file's text.
std::string QuoteText(std::string_view text);
std::string EscapeControls(std::string_view text);
std::string FormatValue(double value);
