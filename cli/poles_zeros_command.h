#pragma once

#include <cstdio>
#include <string>
#include <vector>

// vizerad-cli poles-zeros FILE [--format text|json]: the poles, zeros and gain of the H that
// analyse prints of FILE, from the node matrices.

// Parses the command's arguments (arguments[0] is "poles-zeros") and runs it: the results to
// `out` (the console line of an error too), warnings, an error's detail and failed writes to
// `err`, with analyse's exit statuses.
int RunPolesZerosCli(const std::vector<std::string>& arguments, std::FILE* out, std::FILE* err);
