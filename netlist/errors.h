#pragma once

#include <stdexcept>
#include <string>

// The numbered fatal errors. Every one of them ends a run; the top level of each program
// decides how it is shown (console line, error screen, message box, exit status).
enum class ErrorCode : int {
  FileNotFound = 1,
  AmplitudeNotDefined = 2,
  FrequencyNotDefined = 3,
  ResistorSpecification = 4,
  CapacitorSpecification = 5,
  InductorSpecification = 6,
  ModelFileNotFound = 7,
  OpAmpSpecification = 8,
  TransistorSpecification = 9,
  StartFrequencyNotDefined = 10,
  EndFrequencyNotDefined = 11,
  PointCountNotDefined = 12,
  NodeCountNotDefined = 13,
  NegativeImpedance = 14,
  ShortCircuitLoad = 15,
  SpecialFrequencyOutOfRange = 16,
  NegativeFrequency = 17,
  MatrixNotInvertible = 20,
};

// The fixed message of a code, exactly as the user sees it.
const char* ErrorMessage(ErrorCode code);

// "\n\nErrorcode: %d String: %s\n" with the code and its message.
std::string ConsoleLine(ErrorCode code);

// Carries an ErrorCode out of the core to the program's top level.
class FatalErrorException : public std::runtime_error {
 public:
  explicit FatalErrorException(ErrorCode code);
  ErrorCode code() const { return code_; }

 private:
  ErrorCode code_;
};

// Never returns: throws FatalErrorException.
[[noreturn]] void FatalError(ErrorCode code);
