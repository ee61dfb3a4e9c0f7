#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "errors/errors.h"

// The longest number a model file may hold, in characters. A longer run of digits is no
// number anyone writes, and reading it whole would take memory in proportion.
inline constexpr std::size_t kMaxModelNumberLength = 100;

// The folders in which the model files of the network file at networkPath are looked for, in
// this order: database/ in the network file's folder, then database/ of the current directory
// (where stored setups keep them). One folder when both are the same path.
std::vector<std::filesystem::path> ModelFolders(const std::string& networkPath);

// Reads the first n numbers (3 for an operational amplifier, 4 for a transistor) of the model
// file name + ".dat" in the first of folders where that file exists. Numbers are decimal
// ("%lf" form without unit letters), separated by any white space; text after the n-th number
// is not read. Stops with code 7 (FatalError) when the name could lead outside the folder
// (empty, "." or "..", or holding '/' or '\\'), when no folder holds the file, when the file
// found is no regular file or cannot be opened, or when it does not begin with n readable
// numbers of at most kMaxModelNumberLength characters. The error's detail names the model
// file and, where there is one, its line; it has no file when the name or the search failed.
// Names of any length are accepted. A number too large for a double reads as infinity, with a
// warning at the model file and its line added to `warnings` (when given).
std::vector<double> LoadModelParameters(const std::string& name, int n,
                                        const std::vector<std::filesystem::path>& folders,
                                        std::vector<Diagnostic>* warnings = nullptr);
