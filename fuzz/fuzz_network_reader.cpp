// Feeds arbitrary bytes to ReadNetworkFile. Every input must either read or stop with an
// ErrorCode; anything else (a crash, a sanitizer report, a hang, another exception, a message
// holding a raw control character) is a bug.
//
// The program works in a private temporary directory holding database/ with a few model files,
// so entries that take their parameters from a model file are reached too.

#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "errors/errors.h"
#include "netlist/network.h"
#include "netlist/reader.h"

namespace {

void WriteFile(const std::filesystem::path& path, const void* data, std::size_t size) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) {
    std::perror(path.c_str());
    std::abort();
  }
  if (size > 0 && std::fwrite(data, 1, size, file) != size) {
    std::perror(path.c_str());
    std::abort();
  }
  std::fclose(file);
}

void WriteText(const std::filesystem::path& path, const std::string& text) {
  WriteFile(path, text.data(), text.size());
}

std::filesystem::path& WorkDir() {
  static std::filesystem::path dir;
  return dir;
}

void RemoveWorkDir() {
  std::error_code ignored;
  std::filesystem::remove_all(WorkDir(), ignored);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  std::string pattern = (std::filesystem::temp_directory_path() / "vizerad-fuzz-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) {
    std::perror("mkdtemp");
    std::abort();
  }
  WorkDir() = pattern;
  std::filesystem::create_directory(WorkDir() / "database");
  WriteText(WorkDir() / "database" / "OP1.dat", "1e6 75 2e5\n");
  WriteText(WorkDir() / "database" / "T1.dat", "2.7e3 1.5e-4 220 18e-6\n");
  WriteText(WorkDir() / "database" / "Z.dat", "0 0 0 0\n");
  WriteText(WorkDir() / "database" / "S.dat", "1 2\n");
  std::filesystem::current_path(WorkDir());
  std::atexit(RemoveWorkDir);
  return 0;
}

// A message may quote any text of the file, but never a control character as it is: it could
// be a terminal command.
void CheckMessage(const Diagnostic& diagnostic) {
  for (char c : diagnostic.file + diagnostic.text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) {
      std::abort();
    }
  }
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const char* kInput = "input.txt";
  WriteFile(kInput, data, size);
  NetworkDescription description;
  ElementMatrices matrices;
  ReadWarnings warnings;
  try {
    ReadNetworkFile(kInput, description, matrices, warnings);
  } catch (const FatalErrorException& error) {
    const int code = static_cast<int>(error.code());
    if (code < 1 || code > 17) {
      std::abort();  // the reader raises only the file and model codes
    }
    CheckMessage(error.detail());
  }
  if (warnings.listed().size() > ReadWarnings::kMaxListed) {
    std::abort();
  }
  for (const Diagnostic& warning : warnings.listed()) {
    CheckMessage(warning);
  }
  return 0;
}
