/*
 * Hands the arguments after the program name to RunCli and returns its status.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "cli/commands.h"

int main(int argc, char** argv) {
  std::vector<std::string> arguments(argv + 1, argv + argc);
  return RunCli(arguments, stdout, stderr);
}
