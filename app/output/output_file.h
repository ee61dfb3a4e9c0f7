#pragma once

#include <string>
#include <string_view>

// An output file that appears whole or not at all: it is written under a fresh name in the
// target's folder (so that the rename stays within one file system) and renamed over the
// target only when it is complete. Until then the target keeps what it held; a temporary file
// that is not committed is removed when this object ends.
class TemporaryOutput {
 public:
  // Creates the temporary file exclusively (never opening a file that is already there, a
  // link included). On failure path() is empty and error() says why.
  explicit TemporaryOutput(const std::string& target);
  ~TemporaryOutput();
  TemporaryOutput(const TemporaryOutput&) = delete;
  TemporaryOutput& operator=(const TemporaryOutput&) = delete;

  // Where the output is to be written; empty when it could not be created.
  const std::string& path() const { return path_; }
  const std::string& error() const { return error_; }

  // Flushes the written file to disk and renames it over the target. False, with error(),
  // when that fails; the temporary file is then removed and the target untouched.
  bool Commit();

 private:
  std::string target_;
  std::string path_;
  std::string error_;
  bool committed_ = false;
};

// Writes text to path through a TemporaryOutput. False with error set when anything fails.
bool WriteFileAtomically(const std::string& path, std::string_view text, std::string& error);
