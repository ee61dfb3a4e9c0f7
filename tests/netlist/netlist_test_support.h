#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "errors/errors.h"
#include "netlist/line_reader.h"

namespace netlist_test {

// A fresh directory under the system's temporary folder, removed with everything in it when
// the object goes away.
class TempDir {
 public:
  TempDir() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "vizerad-netlist-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
      ADD_FAILURE() << "mkdtemp failed";
    }
    path_ = pattern;
  }
  ~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }

  // Writes bytes exactly as given (no line-end translation); returns the file's path.
  std::string Write(const std::string& name, const std::string& bytes) const {
    const std::filesystem::path file = path_ / name;
    std::filesystem::create_directories(file.parent_path());
    std::FILE* stream = std::fopen(file.c_str(), "wb");
    if (stream == nullptr) {
      ADD_FAILURE() << "cannot write " << file;
      return file.string();
    }
    std::fwrite(bytes.data(), 1, bytes.size(), stream);
    std::fclose(stream);
    return file.string();
  }

 private:
  std::filesystem::path path_;
};

// Makes dir the current directory for the object's lifetime (model files resolve against it).
class ScopedCurrentDir {
 public:
  explicit ScopedCurrentDir(const std::filesystem::path& dir)
      : previous_(std::filesystem::current_path()) {
    std::filesystem::current_path(dir);
  }
  ~ScopedCurrentDir() {
    std::error_code ignored;
    std::filesystem::current_path(previous_, ignored);
  }
  ScopedCurrentDir(const ScopedCurrentDir&) = delete;
  ScopedCurrentDir& operator=(const ScopedCurrentDir&) = delete;

 private:
  std::filesystem::path previous_;
};

// A reader over the given bytes, through an anonymous temporary file.
inline std::FILE* StreamWith(const std::string& bytes) {
  std::FILE* stream = std::tmpfile();
  if (stream == nullptr) {
    ADD_FAILURE() << "tmpfile failed";
    return nullptr;
  }
  std::fwrite(bytes.data(), 1, bytes.size(), stream);
  std::rewind(stream);
  return stream;
}

// Runs action and returns the ErrorCode it stops with; fails the test when it does not stop,
// or when the exception's text is not the code's message.
inline int FatalCodeOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const FatalErrorException& error) {
    EXPECT_STREQ(error.what(), ErrorMessage(error.code()));
    return static_cast<int>(error.code());
  }
  return 0;
}

// What a fatal error said: its code (0 when the action did not stop), and its detail as the
// user reads it ("FILE:LINE: TEXT"). Fails the test when the exception's text is not the
// code's message.
struct CaughtError {
  int code = 0;
  std::string detail;
};
inline CaughtError CaughtErrorOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const FatalErrorException& error) {
    EXPECT_STREQ(error.what(), ErrorMessage(error.code()));
    return {static_cast<int>(error.code()), FormatDiagnostic(error.detail())};
  }
  return {};
}

// The warnings as the user reads them, "FILE:LINE: TEXT" each.
inline std::vector<std::string> WarningLines(const ReadWarnings& warnings) {
  std::vector<std::string> lines;
  for (const Diagnostic& warning : warnings.listed()) {
    lines.push_back(FormatDiagnostic(warning));
  }
  return lines;
}

}  // namespace netlist_test
