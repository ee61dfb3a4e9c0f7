#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "app/element_step.h"
#include "app/output/output_options.h"

// `vizerad-cli elements FILE [--format text|json]`, from its arguments (the command word
// first): every element's name (netlist/element_names.h) with its nodes, its value or
// parameters and its file line. The file is read as analyse reads it (its error: the console
// line on `out`, the detail on `err`, status 1; its warnings on `err`), but not swept.
int RunElementsCommand(const std::vector<std::string>& arguments, std::FILE* out, std::FILE* err);

// `vizerad-cli analyse FILE --step NAME=VALUES`: analyse's output once for each value, with the
// file's NAME set to it. csv: analyse's table behind a leading column step_value; jsonl: one
// object per value, analyse's with "step": {"element", "value"} behind "file". A value whose
// sweep stops gives its error (jsonl: an object with "error"; csv: no rows, the error on
// `err`) and status 1. The name and the values are checked once the file is read: a name
// the file does not have, or a value the reader would refuse, is a usage error (status 2).
int RunSteppedAnalyseCommand(const std::string& path, OutputFormat format, const ElementStep& step,
                             std::FILE* out, std::FILE* err, const ScaleOverrides& overrides,
                             const ExploreOptions& explore);
