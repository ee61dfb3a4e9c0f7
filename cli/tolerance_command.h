#pragma once

// `vizerad-cli analyse FILE --monte-carlo RUNS --tolerance LIST [--distribution uniform|gauss]
// [--seed S]`, and the same options of render.

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "app/output/output_options.h"
#include "app/tolerance_settings.h"

// The tolerance options as given; Settings() checks them together.
struct ToleranceOptions {
  std::optional<int> runs;
  std::optional<std::string> list;
  std::optional<ToleranceDistribution> distribution;
  std::optional<std::uint64_t> seed;
  bool Given() const { return runs || list || distribution || seed; }
};

// --monte-carlo, --tolerance, --distribution and --seed at arguments[i]: true when it was one
// of them (i then stands on its value), with `error` set when the value is refused.
bool ParseToleranceOption(const std::vector<std::string>& arguments, std::size_t& i,
                          ToleranceOptions& options, std::string& error);
// The settings of options that were given: --monte-carlo and --tolerance both, the list read
// (not yet against a file). `error` set when they do not go together.
std::optional<ToleranceSettings> ToleranceSettingsOf(const ToleranceOptions& options,
                                                     std::string& error);

// The Monte Carlo runs of one file as JSON lines on `out`: the file's object, each run's, the
// envelope. A list that names what the file does not have is a usage error (kExitUsage), an
// error of the file its console line (kExitFatalError); a run whose analysis stops gets its
// error object in its place and the exit status 1. The runs go on up to `threads` threads
// (0: the processor's); the output is the same for every count.
int RunToleranceCommand(const std::string& path, const ToleranceSettings& tolerances,
                        const ScaleOverrides& overrides, const ExploreOptions& explore,
                        std::FILE* out, std::FILE* err, unsigned threads = 0);
