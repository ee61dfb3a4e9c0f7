#pragma once

// The lines of vizerad-cli's Monte Carlo output (--format jsonl): the file's object, one object
// a run, the envelope.

#include <span>
#include <string>
#include <vector>

#include "analysis/bode_values.h"
#include "app/shown_model.h"
#include "app/tolerances.h"
#include "errors/errors.h"

// {"nominal": analyse's object of the file}, one line without its line break.
std::string NominalLine(const ShownModel& shown);
// {"run": RUN, "values": {NAME: value, ...}, then the members of analyse's object of the run}
// with `bode`, the run's ShownBodeValues.
std::string RunLine(int run, std::span<const ToleranceDraw> draws,
                    std::span<const ParameterEdit> edits, const ShownModel& shown,
                    const BodeValues& bode);
// A run whose analysis stopped: "run", "values", then "error": {"code", "message", "detail"}.
std::string FailedRunLine(int run, std::span<const ToleranceDraw> draws,
                          std::span<const ParameterEdit> edits, const FatalErrorException& error);
// {"envelope": {"points": [{"k", "frequency_hz", "magnitude_min", "magnitude_max",
// "phase_min_deg", "phase_max_deg"}, ...]}} at the frequencies of analyse's points.
std::string EnvelopeLine(const ToleranceEnvelope& envelope, std::span<const double> frequencies);
