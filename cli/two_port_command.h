#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "analysis/two_port_parameters.h"
#include "app/output/output_options.h"
#include "app/output/two_port_formats.h"

// vizerad-cli two-port FILE [--format csv|json|touchstone] [--z0 R] and analyse's scale and
// explore options: the two-port between node 1 and node 2 at every point of the grid analyse
// prints.

struct TwoPortOptions {
  std::string inputPath;
  TwoPortFormat format = TwoPortFormat::Csv;
  double z0 = kDefaultReferenceImpedance;  // ohm
  ScaleOverrides scales;
  ExploreOptions explore;
};

// A reference impedance in ohms read as the file reads a value line, unit letter included
// ("50", "1k", "75.5"): empty unless the text reads as written and gives a finite number above 0.
std::optional<double> ParseReferenceImpedance(const std::string& text);

// The command on parsed options: results to `out`, as analyse writes them (the console line
// of an error too); warnings, an error's detail and failed writes on `err`.
int RunTwoPortCommand(const TwoPortOptions& options, std::FILE* out, std::FILE* err);

// Parses the command's arguments (arguments[0] is "two-port") and runs it.
int RunTwoPortCli(const std::vector<std::string>& arguments, std::FILE* out, std::FILE* err);
