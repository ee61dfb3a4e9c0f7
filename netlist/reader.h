#pragma once

#include <string>

#include "netlist/network.h"

// Reads and tests one network data file: restores the defaults, reads the file section by
// section, stamps every element as it is read and finishes with the closing tests and the
// source and load stamps. Model files resolve against ./database/ of the current directory.
// Throws FatalErrorException (netlist/errors.h) on any error.
void ReadNetworkFile(const std::string& path, NetworkDescription& description,
                     ElementMatrices& matrices);

void SetNetworkDefaults(NetworkDescription& description);
