#pragma once

// The JSON object of a run before it is written out, for outputs that embed it.

#include <nlohmann/json.hpp>

#include "analysis/bode_values.h"
#include "analysis/sweep.h"
#include "app/shown_model.h"
#include "errors/errors.h"
#include "netlist/network.h"

// The object FormatJson (cli/result_formats.h) writes.
nlohmann::ordered_json AnalysisJson(const NetworkDescription& network, const SweepResults& results,
                                    const BodeValues& bode,
                                    const ReadWarnings& warnings = ReadWarnings{});
// The same for what is shown, with the figures of its Bode plot as "measurements" after the
// points (MeasurementsJson) and the warnings about its file last. Throws as ShownBodeValues.
nlohmann::ordered_json ResultsJson(const ShownModel& shown);
