#pragma once

#include <string>
#include <vector>

// Reads the first n numbers (3 for an operational amplifier, 4 for a transistor) of the model
// file "./database/" + name + ".dat", relative to the current directory. Numbers are decimal
// ("%lf" form without unit letters), separated by any white space; text after the n-th number
// is not read. Stops with code 7 (FatalError) when the name could lead outside ./database/
// (empty, "." or "..", or holding '/' or '\\'), when the file cannot be opened, or when it
// does not begin with n readable numbers. Names of any length are accepted.
std::vector<double> LoadModelParameters(const std::string& name, int n);
