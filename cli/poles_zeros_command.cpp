#include "cli/poles_zeros_command.h"

#include <optional>

#include "app/output/poles_zeros_formats.h"
#include "cli/commands.h"
#include "errors/errors.h"

// compat: L72 text by default, json on asking; a file analyse stops on stops here the same way
int RunPolesZerosCli(const std::vector<std::string>& arguments, std::FILE* out, std::FILE* err) {
  PolesZerosFormat format = PolesZerosFormat::Text;
  std::optional<std::string> file;
  for (std::size_t i = 1; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if (argument == "--format") {
      if (i + 1 >= arguments.size()) return UsageError(err, "--format needs text or json");
      const std::string& value = arguments[++i];
      if (value == "text") {
        format = PolesZerosFormat::Text;
      } else if (value == "json") {
        format = PolesZerosFormat::Json;
      } else {
        return UsageError(err, "unknown format '" + EscapeControls(value) + "'");
      }
    } else {
      const std::string refused = TakeFileArgument(argument, file);
      if (!refused.empty()) return UsageError(err, refused);
    }
  }
  if (!file || file->empty()) return UsageError(err, "no FILE given");
  // The file read and swept as analyse does it: its errors and warnings are analyse's.
  return RunShownFileCommand(*file, {}, {}, out, err, [&](const ShownModel& shown) {
    try {
      return FormatPolesZeros(format, ShownPolesAndZeros(shown), *file,
                              shown.description.circuitName);
    } catch (const FatalErrorException& error) {
      // The engine does not know the file; its detail names it as the reader's do.
      if (!error.hasDetail() || !error.detail().file.empty()) throw;
      Diagnostic detail = error.detail();
      detail.file = *file;
      throw FatalErrorException(error.code(), detail);
    }
  });
}
