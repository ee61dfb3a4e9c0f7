#pragma once

#include <cstdio>
#include <functional>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "app/element_step.h"
#include "app/output/output_options.h"
#include "app/shown_model.h"
#include "app/tolerance_settings.h"
#include "errors/errors.h"

// Exit statuses of vizerad-cli.
// compat: L3 exit status 0/1/2/3
inline constexpr int kExitOk = 0;
inline constexpr int kExitFatalError = 1;  // an ErrorCode, reported by its console line
inline constexpr int kExitUsage = 2;
inline constexpr int kExitOutputFailed = 3;  // the output file or standard output failed

// The whole usage, which --help prints.
const char* UsageText();
// Reports a usage error on `err`: "vizerad-cli: REASON" and a line that points to --help.
// Returns kExitUsage.
int UsageError(std::FILE* err, const std::string& reason);

// The fatal error of a file whose reading and analysis ran out of memory: ErrorCode::OutOfMemory
// with a detail that names the file.
FatalErrorException OutOfMemoryError(const std::string& file);

// Runs `work`, the reading and analysis of `file`; running out of memory there becomes the
// file's OutOfMemoryError, reported as any other error of the file. What the work took is given
// back by then, so that the report has room.
template <typename Work>
void OutOfMemoryAsFileError(const std::string& file, Work&& work) {
  try {
    work();
  } catch (const std::bad_alloc&) {
    throw OutOfMemoryError(file);
  }
}

// A file's fatal error as the commands report it: the console line on `out`, then on `err` the
// warnings made before it and the error's detail. Returns kExitFatalError.
int ReportFileError(const FatalErrorException& error, const ReadWarnings& warnings, std::FILE* out,
                    std::FILE* err);

// A command that writes what is shown of one file on `out`, as analyse does: the file read and
// swept (running out of memory is the file's error), shown with the options, and `format`
// gives the text. An error prints the console line on `out` and the warnings and the detail on
// `err` (kExitFatalError); else the warnings (the reader's and those about the results) go to
// `err` and the text to `out` (kExitOutputFailed when it cannot be written).
int RunShownFileCommand(const std::string& path, const ScaleOverrides& overrides,
                        const ExploreOptions& explore, std::FILE* out, std::FILE* err,
                        const std::function<std::string(const ShownModel&)>& format);

// The commands behind `vizerad-cli analyse` and `vizerad-cli render`, on already parsed
// arguments. Output goes to `out` (the console line of an error included); warnings, the
// detail of an error and failed writes are reported on `err`.
int RunAnalyseCommand(const std::string& path, OutputFormat format, std::FILE* out, std::FILE* err,
                      const ScaleOverrides& overrides = {}, const ExploreOptions& explore = {});

struct RenderOptions {
  std::string inputPath;  // empty: the start screen
  std::string outputPath;
  int width = 1512;
  int height = 936;
  int mode = -1;  // -1: the file's own display mode; else the view's, the file's stays
  ExploreOptions explore;
  ScaleOverrides scales;
  bool inputOwnScale = false;  // --input-own-scale: the window's "Eingang eigene Skala"
  bool impedances = false;     // --impedances: the window's "Impedanzen"
  bool measurements = false;   // --measurements: the window's "Messwerte"
  std::optional<ToleranceSettings> tolerances;  // --monte-carlo: the band of the runs
  bool polesZeros = false;                      // --poles-zeros: the window's "Pol-Nullstellen"
  bool sensitivities = false;                   // --sensitivity: the window's "Empfindlichkeiten"
  std::optional<ElementStep> step;  // --step NAME=VALUES: the window's "Element variieren..."
};
int RunRenderCommand(const RenderOptions& options, std::FILE* out, std::FILE* err);

// --frequency-axis, --magnitude-scale, --source-frequency and --range at arguments[i], as
// analyse and render take them: true when arguments[i] is one of them (i then stands on its
// value), with `error` set when the value is refused.
bool ParseSweepOption(const std::vector<std::string>& arguments, std::size_t& i,
                      ScaleOverrides& scales, ExploreOptions& explore, std::string& error);

// An argument of a command of one FILE that none of its options took: the FILE, unless one was
// given already. Empty when taken, else the usage error's reason: "unknown option '-x'" for an
// option (its control characters escaped), "more than one FILE given" for a second FILE.
std::string TakeFileArgument(const std::string& argument, std::optional<std::string>& file);

// Parses argv and runs the command: the whole program. Out of memory where no file is to blame
// ends it with "vizerad-cli: out of memory" and kExitFatalError.
int RunCli(const std::vector<std::string>& arguments, std::FILE* out, std::FILE* err);
