#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

// vizerad-cli sensitivity FILE [--at F] [--format text|json]: the sensitivity of H to every
// element parameter at the source frequency (or F), ordered by |S|.

enum class SensitivityFormat { Text, Json };

struct SensitivityOptions {
  std::string inputPath;
  std::optional<double> frequency;  // hertz; none: the file's source frequency
  SensitivityFormat format = SensitivityFormat::Text;
};

// The command on parsed options: the table to `out` (the console line of an error too), as
// analyse writes them; warnings, an error's detail and failed writes on `err`.
int RunSensitivityCommand(const SensitivityOptions& options, std::FILE* out, std::FILE* err);

// Parses the command's arguments (arguments[0] is "sensitivity") and runs it.
int RunSensitivityCli(const std::vector<std::string>& arguments, std::FILE* out, std::FILE* err);
