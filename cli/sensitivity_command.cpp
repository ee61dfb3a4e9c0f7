#include "cli/sensitivity_command.h"

#include <cmath>

#include "app/output/diagnostics.h"
#include "app/output/sensitivity_formats.h"
#include "app/result_checks.h"
#include "app/sensitivity_table.h"
#include "cli/commands.h"
#include "netlist/line_reader.h"

int RunSensitivityCommand(const SensitivityOptions& options, std::FILE* out, std::FILE* err) {
  // The file read and swept as analyse does it, so that its errors and warnings are analyse's;
  // the sensitivities then come from the file's own matrices.
  // compat: L89 analyse's errors, warnings and failed writes
  return RunShownFileCommand(options.inputPath, {}, {}, out, err, [&](const ShownModel& shown) {
    const double frequency = options.frequency.value_or(shown.model.network().sourceFrequency);
    const SensitivityTable table = SensitivityTableAt(shown.model, frequency);
    return options.format == SensitivityFormat::Json
               ? FormatSensitivityJson(table, options.inputPath)
               : FormatSensitivityText(table);
  });
}

namespace {
// A frequency read as the file reads a value line, unit letter included ("2k", "470m"): empty
// unless it reads as written and gives a finite number above 0.
std::optional<double> ParseAt(const std::string& text) {
  if (!RealLineWarning(text).empty()) return std::nullopt;
  const double value = ConvertRealLine(text);
  if (!std::isfinite(value) || !(value > 0)) return std::nullopt;
  return value;
}
}  // namespace

// compat: L89 --at read as the file reads numbers; a bad value is a usage error
int RunSensitivityCli(const std::vector<std::string>& arguments, std::FILE* out, std::FILE* err) {
  SensitivityOptions options;
  std::optional<std::string> file;
  for (std::size_t i = 1; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    const bool hasValue = i + 1 < arguments.size();
    if (argument == "--format") {
      if (!hasValue) return UsageError(err, "--format needs text or json");
      const std::string& value = arguments[++i];
      if (value == "text") {
        options.format = SensitivityFormat::Text;
      } else if (value == "json") {
        options.format = SensitivityFormat::Json;
      } else {
        return UsageError(err, "unknown format '" + EscapeControls(value) + "'");
      }
    } else if (argument == "--at") {
      options.frequency = hasValue ? ParseAt(arguments[i + 1]) : std::nullopt;
      if (!options.frequency) {
        return UsageError(err,
                          "--at needs a frequency above 0 in Hz, such as 2000 or 2k (unit "
                          "letters p n u m k M G)");
      }
      if (!WithinComputedRange(*options.frequency)) {
        return UsageError(err, "--at " + EscapeControls(arguments[i + 1]) +
                                   " is out of range: the analysis computes from " +
                                   FormatValue(kLowestComputedValue) + " to " +
                                   FormatValue(kHighestComputedValue) + " Hz");
      }
      ++i;
    } else {
      const std::string refused = TakeFileArgument(argument, file);
      if (!refused.empty()) return UsageError(err, refused);
    }
  }
  if (!file || file->empty()) return UsageError(err, "no FILE given");
  options.inputPath = *file;
  return RunSensitivityCommand(options, out, err);
}
