#include "cli/two_port_command.h"

#include <cmath>

#include "app/analysis_model.h"
#include "app/error_report.h"
#include "app/output/diagnostics.h"
#include "app/result_checks.h"
#include "app/shown_model.h"
#include "app/view_settings.h"
#include "cli/commands.h"
#include "errors/errors.h"
#include "netlist/line_reader.h"

// compat: L63 unit letters as in the file; 0, negative or what the file would read otherwise
// refused
std::optional<double> ParseReferenceImpedance(const std::string& text) {
  if (!RealLineWarning(text).empty()) return std::nullopt;
  const double value = ConvertRealLine(text);
  if (!std::isfinite(value) || !(value > 0)) return std::nullopt;
  return value;
}

int RunTwoPortCommand(const TwoPortOptions& options, std::FILE* out, std::FILE* err) {
  // The file read and swept as analyse does it, so that the grid, the errors and the warnings
  // are analyse's; running out of memory is the file's error, as there.
  // compat: L30, L61 analyse's errors, warnings and failed writes
  return RunShownFileCommand(options.inputPath, options.scales, options.explore, out, err,
                             [&](const ShownModel& shown) {
                               const TwoPortSweep sweep = ShownTwoPort(shown, options.z0);
                               return FormatTwoPort(options.format, sweep, options.inputPath,
                                                    shown.description.circuitName);
                             });
}

// compat: L63 analyse's scale and explore options; bad values are usage errors
int RunTwoPortCli(const std::vector<std::string>& arguments, std::FILE* out, std::FILE* err) {
  TwoPortOptions options;
  std::optional<std::string> file;
  for (std::size_t i = 1; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    const bool hasValue = i + 1 < arguments.size();
    std::string error;
    if (ParseSweepOption(arguments, i, options.scales, options.explore, error)) {
      if (!error.empty()) return UsageError(err, error);
    } else if (argument == "--format") {
      if (!hasValue) return UsageError(err, "--format needs csv, json or touchstone");
      const std::string& value = arguments[++i];
      if (value == "csv") {
        options.format = TwoPortFormat::Csv;
      } else if (value == "json") {
        options.format = TwoPortFormat::Json;
      } else if (value == "touchstone") {
        options.format = TwoPortFormat::Touchstone;
      } else {
        return UsageError(err, "unknown format '" + EscapeControls(value) + "'");
      }
    } else if (argument == "--z0") {
      const std::optional<double> z0 =
          hasValue ? ParseReferenceImpedance(arguments[i + 1]) : std::nullopt;
      if (!z0) {
        return UsageError(err,
                          "--z0 needs a resistance above 0 in ohms, such as 50 or 1k (unit "
                          "letters p n u m k M G)");
      }
      if (!WithinComputedRange(*z0)) {
        return UsageError(err, "--z0 " + EscapeControls(arguments[i + 1]) +
                                   " is out of range: the analysis computes from " +
                                   FormatValue(kLowestComputedValue) + " to " +
                                   FormatValue(kHighestComputedValue) + " ohm");
      }
      options.z0 = *z0;
      ++i;
    } else {
      const std::string refused = TakeFileArgument(argument, file);
      if (!refused.empty()) return UsageError(err, refused);
    }
  }
  if (!file || file->empty()) return UsageError(err, "no FILE given");
  options.inputPath = *file;
  return RunTwoPortCommand(options, out, err);
}
