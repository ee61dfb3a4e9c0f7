#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "cli/commands.h"

// `vizerad-cli analyse FILE...`: every file analysed on its own, several at a time, and the
// results written in the order of `files` as each is ready. `format` is Csv (one table with
// a leading file column) or JsonLines (one object a line, "file" first). A file that fails
// gets an "error" member (JsonLines) or no rows and a line on `err` (Csv); the others go on.
// The scale and explore options apply to every file, as they would to each one alone.
// Returns kExitOk, kExitFatalError when any file failed, or kExitOutputFailed.
int RunAnalyseFilesCommand(const std::vector<std::string>& files, OutputFormat format,
                           std::FILE* out, std::FILE* err, unsigned threads = 0,
                           const ScaleOverrides& overrides = {},
                           const ExploreOptions& explore = {});
