#pragma once

// The sensitivities of H as vizerad-cli sensitivity writes them: a readable table, or JSON.

#include <string>

#include "app/sensitivity_table.h"

// {"file", "frequency_hz", "elements": [{"name", "parameter", "value", "magnitude_sensitivity",
// "phase_sensitivity_deg"}]} in the table's order, names as UTF-8, null for a value that is
// not finite.
std::string FormatSensitivityJson(const SensitivityTable& table, const std::string& file);

// A heading with the frequency, |H| and its phase, then one line a parameter: the element, the
// parameter, its value, S, the dB per 1 % (S · 0.0868589) and the phase sensitivity in
// degrees, in columns.
std::string FormatSensitivityText(const SensitivityTable& table);
