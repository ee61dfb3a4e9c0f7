#pragma once

// The numbers of a run as text, shared by vizerad-cli, the window's exports and the browser
// page. Free of any drawing backend.

#include <string>

#include "analysis/bode_values.h"
#include "analysis/sweep.h"
#include "app/output/output_options.h"
#include "app/shown_model.h"
#include "errors/errors.h"
#include "netlist/network.h"

// Shortest text that reads back to the same double; "nan", "inf", "-inf" for the rest.
std::string FormatNumber(double value);

// The sweep as CSV: header, then one row per point k = 0 .. N + 2: k, frequency, magnitude,
// phase, then the Bode values magnitude_db, phase_unwrapped_deg, group_delay_s (an entry
// `bode` lacks is written as nan).
std::string FormatCsv(const SweepResults& results, const BodeValues& bode);
// The description's scalars with the axis scales, the source response and every point with
// its Bode values as one JSON object; the reader's warnings, when there are any, as its last
// member "warnings".
std::string FormatJson(const NetworkDescription& network, const SweepResults& results,
                       const BodeValues& bode, const ReadWarnings& warnings = ReadWarnings{});

// A CSV field: the text as it is, or quoted (inner quotes doubled) when it holds a comma, a
// quote or a line break.
std::string CsvField(const std::string& text);

// The Bode values of what is shown, computed on its description. Throws FatalErrorException
// when the points beside the source frequency cannot be analysed.
BodeValues ShownBodeValues(const ShownModel& shown);
// What is shown as vizerad-cli analyse writes it: the CSV table or the JSON object (one
// object on one line for JsonLines, without the line break). Throws as ShownBodeValues.
std::string FormatResults(OutputFormat format, const ShownModel& shown);
