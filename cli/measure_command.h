#pragma once

#include <cstdio>
#include <string>
#include <vector>

// vizerad-cli measure FILE [--format text|json] and analyse's scale and explore options: the
// figures of the Bode plot (peak, -3 dB corners, bandwidth, Q, 0 dB and -180 degree crossings,
// slopes at the ends) over the range analyse sweeps. Parses the command's arguments
// (arguments[0] is "measure") and runs it: the figures to `out`, as analyse writes its results
// (the console line of an error too); warnings, an error's detail and failed writes on `err`.
int RunMeasureCli(const std::vector<std::string>& arguments, std::FILE* out, std::FILE* err);
