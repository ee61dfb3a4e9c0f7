#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace spice_test {

struct ProcessResult {
  int status = -1;  // exit status; -1 when the program could not run or was killed
  std::string out;
  std::string err;
};

// Runs program with arguments (no shell) in directory, standard input empty, standard output
// and standard error caught in files under scratch. Safe to call from several threads.
ProcessResult RunProcess(const std::filesystem::path& program,
                         const std::vector<std::string>& arguments,
                         const std::filesystem::path& directory,
                         const std::filesystem::path& scratch);

// The executable of that name on PATH, if there is one.
std::optional<std::filesystem::path> FindOnPath(const std::string& name);

std::string ReadFile(const std::filesystem::path& path);
void WriteFile(const std::filesystem::path& path, const std::string& text);

// A fresh folder under the system's temporary folder, removed with its contents at the end.
class ScratchDir {
 public:
  ScratchDir();
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace spice_test
