#pragma once

// vizerad-cli run in the test's own process, its two streams captured, for the tests of
// several suites.

#include <cstdio>
#include <string>
#include <vector>

#include "cli/commands.h"

struct CliRun {
  int status = -1;
  std::string out;
  std::string err;
};

// The whole of a temporary stream, which is closed.
inline std::string Drain(std::FILE* file) {
  std::rewind(file);
  std::string text;
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;) text.append(buffer, n);
  std::fclose(file);
  return text;
}

// The whole program (RunCli) on `arguments`.
inline CliRun RunWith(const std::vector<std::string>& arguments) {
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  CliRun run;
  run.status = RunCli(arguments, out, err);
  run.out = Drain(out);
  run.err = Drain(err);
  return run;
}
