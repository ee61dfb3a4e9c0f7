/*
 * Turns an error code into its fixed text and carries it to a handler as an exception.
 * ErrorMessage is the one source of wording: the console line and the exception's what() both take
 * their text from it, so a changed message shows in both.
 */
#include "netlist/errors.h"

#include <cstdio>

const char* ErrorMessage(ErrorCode code) {
  switch (code) {
    case ErrorCode::FileNotFound: return "Config file: File not found";
    case ErrorCode::AmplitudeNotDefined: return "Config file: Amplitude not defined";
    case ErrorCode::FrequencyNotDefined: return "Config file: Frequency not defined";
    case ErrorCode::ResistorSpecification: return "Config file: resistent specification not correct";
    case ErrorCode::CapacitorSpecification: return "Config file: capacity specification not correct";
    case ErrorCode::InductorSpecification: return "Config file: inductivity specification not correct";
    case ErrorCode::ModelFileNotFound: return "External database: File not found.";
    case ErrorCode::OpAmpSpecification: return "Config file: OP-amp specification not correct";
    case ErrorCode::TransistorSpecification: return "Config file: Transistor specification not correct";
    case ErrorCode::StartFrequencyNotDefined: return "Config file: Start frequency not defined";
    case ErrorCode::EndFrequencyNotDefined: return "Config file: End frequency not definded";
    case ErrorCode::PointCountNotDefined: return "Config file: Anzahl_Stuetzwerte not defined";
    case ErrorCode::NodeCountNotDefined: return "Config file: Number of independend nodes not defined";
    case ErrorCode::NegativeImpedance: return "Config file: Sign of Rl or Ri can't be negativ";
    case ErrorCode::ShortCircuitLoad: return "Config file: Short circuit (Rl = 0)!";
    case ErrorCode::SpecialFrequencyOutOfRange: return "Config file: Special frequency out of range";
    case ErrorCode::NegativeFrequency: return "Config file: Sign of frequency can't be negativ";
    case ErrorCode::MatrixNotInvertible:
      return "Matrix-Multiplication: Unable to create inverse. Possible cause: too many independend nodes";
  }
  // Reached only by a value that is none of the enumerators, such as a cast integer. The empty
  // string keeps the result non-null, which both the %s conversion and the runtime_error
  // constructor need.
  return "";
}

std::string ConsoleLine(ErrorCode code) {
  // The longest message has 91 characters; with the frame and a two-digit code the line takes 116,
  // plus the terminator. Beyond 159 characters snprintf would cut the text and lose the final
  // newline.
  char buffer[160];
  std::snprintf(buffer, sizeof buffer, "\n\nErrorcode: %d String: %s\n", static_cast<int>(code),
                ErrorMessage(code));
  return buffer;
}

// The base class keeps its own copy of the message.
FatalErrorException::FatalErrorException(ErrorCode code)
    : std::runtime_error(ErrorMessage(code)), code_(code) {}

// Must leave by throwing, since returning from a [[noreturn]] function is undefined behaviour.
void FatalError(ErrorCode code) { throw FatalErrorException(code); }
