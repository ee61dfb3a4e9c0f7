#pragma once

// The figures of a Bode plot (analysis/measurements.h) as text and JSON, for vizerad-cli
// measure and the measurements member of analyse's JSON.

#include <nlohmann/json.hpp>
#include <string>

#include "analysis/measurements.h"
#include "app/shown_model.h"

// The figures of what is shown, measured over the range of its sweep. Throws
// FatalErrorException as MeasureBode does.
BodeMeasurements ShownMeasurements(const ShownModel& shown);

// The figures as one object: "peak" ({"frequency_hz", "magnitude", "magnitude_db", "at_edge"}
// or null), "lower_3db_hz", "upper_3db_hz", "bandwidth_hz", "q" (null where absent),
// "unity_gain_hz" and "phase_180_hz" (lists, [] when empty) and "slope_db_per_decade"
// ({"start", "end"}). A number that is not finite is null.
nlohmann::ordered_json MeasurementsJson(const BodeMeasurements& measured);

// analyse's JSON object with the figures as its member "measurements" after "points": the
// other members stay as they are, "warnings" (when there are any) last.
nlohmann::ordered_json WithMeasurements(nlohmann::ordered_json analysis,
                                        const BodeMeasurements& measured);

// What vizerad-cli measure prints: the object with "file" and "range_hz": [f1, f2] first, or a
// readable table of one figure a line with its unit, "–" for what is absent. Numbers in the
// JSON are the shortest text that reads back to the same double, in the table ten digits.
std::string FormatMeasurementsJson(const BodeMeasurements& measured, const std::string& file);
std::string FormatMeasurementsText(const BodeMeasurements& measured, const std::string& file);
