#pragma once

#include <cstdio>
#include <string>

// Opens an input file for reading, but only a regular file (symbolic links are followed). A
// device, FIFO, socket or directory is refused without a single byte being read and without
// waiting on a FIFO that has no writer: such a file could be read for ever or block the
// program. The kind is taken from the opened descriptor, so the file that is tested is the
// file that is read.
struct InputFile {
  std::FILE* stream = nullptr;  // owned by the caller; null when refused or not opened
  bool missing = false;         // it does not exist (nor its folder)
  std::string failure;          // why not, for a message: "does not exist", "is a directory", ...
};
InputFile OpenInputFile(const std::string& path);
