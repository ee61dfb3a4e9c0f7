#include "app/output/output_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace {

bool WriteAll(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t written = ::write(fd, text.data(), text.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    text.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

}  // namespace

// compat: L9 written under a temporary name in the target's folder, then renamed over it
TemporaryOutput::TemporaryOutput(const std::string& target) : target_(target) {
  const std::filesystem::path file(target);
  const std::filesystem::path folder =
      file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
  int fd = -1;
  std::filesystem::path temporary;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    temporary = folder /
                (".vizerad-" + std::to_string(::getpid()) + "-" + std::to_string(attempt) + ".tmp");
    fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) {
    error_ = std::strerror(errno);
    return;
  }
  ::close(fd);
  path_ = temporary.string();
}

TemporaryOutput::~TemporaryOutput() {
  if (!path_.empty() && !committed_) ::unlink(path_.c_str());
}

bool TemporaryOutput::Commit() {
  if (path_.empty()) return false;
  const int fd = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
  bool ok = fd >= 0 && ::fsync(fd) == 0;
  int saved = errno;
  if (fd >= 0) ::close(fd);
  if (ok && ::rename(path_.c_str(), target_.c_str()) != 0) {
    ok = false;
    saved = errno;
  }
  if (!ok) {
    error_ = std::strerror(saved);
    return false;
  }
  committed_ = true;
  return true;
}

bool WriteFileAtomically(const std::string& path, std::string_view text, std::string& error) {
  TemporaryOutput output(path);
  if (output.path().empty()) {
    error = output.error();
    return false;
  }
  const int fd = ::open(output.path().c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
  bool ok = fd >= 0 && WriteAll(fd, text);
  const int saved = errno;
  if (fd >= 0 && ::close(fd) != 0 && ok) {
    error = std::strerror(errno);
    return false;
  }
  if (!ok) {
    error = std::strerror(saved);
    return false;
  }
  if (!output.Commit()) {
    error = output.error();
    return false;
  }
  return true;
}
