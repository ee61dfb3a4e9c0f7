#pragma once

#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "analysis/sweep.h"
#include "netlist/network.h"
#include "errors/errors.h"

// Exit statuses of vizerad-cli.
// compat: L3 exit status 0/1/2/3
inline constexpr int kExitOk = 0;
inline constexpr int kExitFatalError = 1;  // an ErrorCode, reported by its console line
inline constexpr int kExitUsage = 2;
inline constexpr int kExitOutputFailed = 3;  // the output file or standard output failed

const char* UsageText();

// Shortest text that reads back to the same double; "nan", "inf", "-inf" for the rest.
std::string FormatNumber(double value);

// The sweep as CSV: header, then one row per point k = 0 .. N + 2.
std::string FormatCsv(const SweepResults& results);
// The description's scalars, the source response and every point as one JSON object; the
// reader's warnings, when there are any, as its last member "warnings".
std::string FormatJson(const NetworkDescription& network, const SweepResults& results,
                       const ReadWarnings& warnings = ReadWarnings{});
// The same object, not yet written out.
nlohmann::ordered_json AnalysisJson(const NetworkDescription& network, const SweepResults& results,
                                    const ReadWarnings& warnings = ReadWarnings{});

// The commands behind `vizerad-cli analyse` and `vizerad-cli render`, on already parsed
// arguments. Output goes to `out` (the console line of an error included); warnings, the
// detail of an error and failed writes are reported on `err`.
enum class OutputFormat { Csv, Json, JsonLines };
int RunAnalyseCommand(const std::string& path, OutputFormat format, std::FILE* out,
                      std::FILE* err);

struct RenderOptions {
  std::string inputPath;  // empty: the start screen
  std::string outputPath;
  int width = 1512;
  int height = 936;
  int mode = -1;  // -1: the file's own display mode; else the view's, the file's stays
};
int RunRenderCommand(const RenderOptions& options, std::FILE* out, std::FILE* err);

// Parses argv and runs the command: the whole program.
int RunCli(const std::vector<std::string>& arguments, std::FILE* out, std::FILE* err);
