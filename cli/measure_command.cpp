/*
 * Turns the argument list into an output form, sweep settings and one path, then leaves reading,
 * sweeping and writing to RunShownFileCommand. Parsing ends before that call, so a usage error
 * returns without the file being opened. The lambda passed along gets the shown model and gives
 * back the whole text of the figures, as JSON or plain text.
 */
#include "cli/measure_command.h"

#include <optional>

#include "app/output/diagnostics.h"
#include "app/output/measurement_formats.h"
#include "app/output/output_options.h"
#include "cli/commands.h"

// compat: L68 analyse's scale and explore options, errors, warnings and failed writes
int RunMeasureCli(const std::vector<std::string>& arguments, std::FILE* out, std::FILE* err) {
  bool json = false;
  ScaleOverrides scales;
  ExploreOptions explore;
  std::optional<std::string> file;
  for (std::size_t i = 1; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    std::string error;
    // True means the argument was a scale or explore option, even one with a bad value; only a
    // non-empty error tells the two apart.
    if (ParseSweepOption(arguments, i, scales, explore, error)) {
      if (!error.empty()) return UsageError(err, error);
    } else if (argument == "--format") {
      if (i + 1 >= arguments.size()) return UsageError(err, "--format needs text or json");
      const std::string& value = arguments[++i];
      if (value == "text") {
        json = false;
      } else if (value == "json") {
        json = true;
      } else {
        return UsageError(err, "unknown format '" + EscapeControls(value) + "'");
      }
    } else {
      const std::string refused = TakeFileArgument(argument, file);
      if (!refused.empty()) return UsageError(err, refused);
    }
  }
  if (!file || file->empty()) return UsageError(err, "no FILE given");
  const std::string path = *file;
  return RunShownFileCommand(path, scales, explore, out, err, [&](const ShownModel& shown) {
    const BodeMeasurements measured = ShownMeasurements(shown);
    return json ? FormatMeasurementsJson(measured, path) : FormatMeasurementsText(measured, path);
  });
}
