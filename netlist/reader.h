#pragma once

#include <cstdint>
#include <string>

#include "errors/errors.h"
#include "netlist/network.h"

// Reads and tests one network data file: restores the defaults, reads the file section by
// section, stamps every element as it is read and finishes with the closing tests and the
// source and load stamps. Model files are looked for in database/ beside the file, then in
// ./database/ of the current directory (ModelFolders, netlist/model_files.h). Only a regular
// file is read. Throws FatalErrorException (netlist/errors.h) on any error; its detail names
// the file, the line and what was expected.
//
// The reader's guesses (a letter that is no unit letter, text it does not read, a keyword that
// is no keyword, a section given twice, a count or a name it cuts, a negative load, a zero
// resistance, a node above the node count, ...) are added to warnings, in the order they were made,
// also when an error follows. They never change a result: the same file gives the same description
// and matrices with or without them.
void ReadNetworkFile(const std::string& path, NetworkDescription& description,
                     ElementMatrices& matrices, ReadWarnings& warnings);
// The same, for callers that do not show the warnings.
void ReadNetworkFile(const std::string& path, NetworkDescription& description,
                     ElementMatrices& matrices);

void SetNetworkDefaults(NetworkDescription& description);

// The most interior sweep points a file gives: a larger count is cut to this one.
inline constexpr std::int32_t kMaxPointCount = 798;
