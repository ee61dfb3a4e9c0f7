#pragma once

// The two-port of what is shown as text: the CSV table and the JSON object of
// vizerad-cli two-port, and its S parameters as a Touchstone file. Free of any drawing backend.

#include <string>

#include "analysis/two_port_parameters.h"
#include "app/shown_model.h"

enum class TwoPortFormat { Csv, Json, Touchstone };

// The two-port of the shown model at each of its points (the sweep, then the source frequency),
// for the reference impedance z0 (ohm, finite and above 0). Throws FatalErrorException as
// SweepTwoPort does.
TwoPortSweep ShownTwoPort(const ShownModel& shown, double z0);

// The parameters of each point as CSV and JSON name them, in their order:
// y11 y12 y21 y22 z11 z12 z21 z22 s11 s21 s12 s22 zin zout.
inline constexpr const char* kTwoPortParameterNames[] = {"y11", "y12", "y21", "y22", "z11",
                                                         "z12", "z21", "z22", "s11", "s21",
                                                         "s12", "s22", "zin", "zout"};

// Header `k,frequency_hz,y11_re,y11_im,...,zout_im`, then one row per point in the sweep's
// order (the source frequency last). Numbers as FormatNumber writes them, "nan" where a set
// does not exist.
std::string FormatTwoPortCsv(const TwoPortSweep& sweep);
// {"file", "z0", "points": [{"k", "frequency_hz", "y11_re", "y11_im", ...}]}, the points as
// the CSV's rows, null for a value that is not finite.
std::string FormatTwoPortJson(const TwoPortSweep& sweep, const std::string& file);
// A Touchstone 1.1 two-port file: a comment header naming `file` and `circuitName`, the option
// line "# HZ S RI R <Z0>", then "f S11 S21 S12 S22" (real and imaginary parts) for the sweep's
// points alone, each number in the shortest form that reads back to the same double. The
// frequencies must ascend: a point at or below the one written before it is left out, so a
// sweep whose start equals its end gives one row.
std::string FormatTouchstone(const TwoPortSweep& sweep, const std::string& file,
                             const std::string& circuitName);

std::string FormatTwoPort(TwoPortFormat format, const TwoPortSweep& sweep, const std::string& file,
                          const std::string& circuitName);
