#pragma once

// The Monte Carlo output of vizerad-cli in the test's own process, and what the tests compare
// it with: analyse of the file with a run's values edited in.

#include <cstdio>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/output/output_options.h"
#include "cli/commands.h"
#include "cli/tolerance_command.h"
#include "tests/cli/in_process_cli.h"

struct ToleranceOutput {
  int status = -1;
  std::string text;
  std::string err;
  nlohmann::json nominal;
  std::vector<nlohmann::json> runs;
  nlohmann::json envelope;
};

inline ToleranceOutput ReadToleranceLines(int status, std::string text, std::string err) {
  ToleranceOutput output;
  output.status = status;
  output.text = std::move(text);
  output.err = std::move(err);
  std::istringstream lines(output.text);
  for (std::string line; std::getline(lines, line);) {
    nlohmann::json object = nlohmann::json::parse(line);
    if (object.contains("nominal")) {
      output.nominal = object["nominal"];
    } else if (object.contains("envelope")) {
      output.envelope = object["envelope"];
    } else {
      output.runs.push_back(std::move(object));
    }
  }
  return output;
}

inline ToleranceOutput RunTolerances(const std::string& path, const ToleranceSettings& settings,
                                     unsigned threads = 0, const ScaleOverrides& scales = {},
                                     const ExploreOptions& explore = {}) {
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  const int status = RunToleranceCommand(path, settings, scales, explore, out, err, threads);
  std::string text = Drain(out);
  return ReadToleranceLines(status, std::move(text), Drain(err));
}

// analyse FILE --format json with the same options, as a JSON value.
inline nlohmann::json AnalyseJson(const std::string& path, const ScaleOverrides& scales = {},
                                  const ExploreOptions& explore = {}) {
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  const int status = RunAnalyseCommand(path, OutputFormat::Json, out, err, scales, explore);
  const std::string text = Drain(out);
  Drain(err);
  if (status != kExitOk) return nlohmann::json();
  return nlohmann::json::parse(text);
}

// The run's object without "run" and "values": what analyse gives of its edited file.
inline nlohmann::json RunResults(nlohmann::json run) {
  run.erase("run");
  run.erase("values");
  return run;
}
