#pragma once

// The numbers of a run as text, shared by vizerad-cli and the browser page. Free of any
// drawing backend.

#include <string>

#include "analysis/sweep.h"
#include "errors/errors.h"
#include "netlist/network.h"

// Shortest text that reads back to the same double; "nan", "inf", "-inf" for the rest.
std::string FormatNumber(double value);

// The sweep as CSV: header, then one row per point k = 0 .. N + 2.
std::string FormatCsv(const SweepResults& results);
// The description's scalars, the source response and every point as one JSON object; the
// reader's warnings, when there are any, as its last member "warnings".
std::string FormatJson(const NetworkDescription& network, const SweepResults& results,
                       const ReadWarnings& warnings = ReadWarnings{});
