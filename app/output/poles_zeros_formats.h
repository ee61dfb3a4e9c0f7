#pragma once

// The poles and zeros of what is shown as text: the table and factored H(s) of
// vizerad-cli poles-zeros, and its JSON object. Free of any drawing backend.

#include <string>

#include "analysis/poles_zeros.h"
#include "app/shown_model.h"

enum class PolesZerosFormat { Text, Json };

// The poles, zeros and gain of the H the shown model's file gives (FindPolesAndZeros on the
// file's own sweep). Throws FatalErrorException as FindPolesAndZeros does.
PolesAndZeros ShownPolesAndZeros(const ShownModel& shown);

// {"file", "gain", "poles": [ROOT], "zeros": [ROOT], "zeros_at_infinity"}, ROOT
// {"real", "imag", "frequency_hz", "q", "multiplicity"}: s in rad/s, q null for a real root
// or one on the imaginary axis; a number that is not finite is null.
std::string FormatPolesZerosJson(const PolesAndZeros& roots, const std::string& file);
// A table of the poles and of the zeros (f, Q or "real", multiplicity, s), the zeros at
// infinity and H(s) in factored form, for a person to read.
std::string FormatPolesZerosText(const PolesAndZeros& roots, const std::string& file,
                                 const std::string& circuitName);
// H(s) = K * ... with a factor (s + a) a real root, (s^2 + b s + c) a complex pair and s^m
// the roots at 0; "1" for an empty side.
std::string FactoredForm(const PolesAndZeros& roots);

std::string FormatPolesZeros(PolesZerosFormat format, const PolesAndZeros& roots,
                             const std::string& file, const std::string& circuitName);
