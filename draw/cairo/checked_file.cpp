#include "draw/cairo/checked_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace {
// Larger pieces than this go to the file without passing through the buffer.
constexpr std::size_t kBufferSize = std::size_t(64) << 10;
}  // namespace

CheckedFile::CheckedFile(const std::string& path) {
  fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd_ < 0) error_ = errno;
  buffer_.reserve(kBufferSize);
}

CheckedFile::~CheckedFile() {
  if (fd_ >= 0) ::close(fd_);
}

bool CheckedFile::Write(const void* data, std::size_t size) {
  if (fd_ < 0 || !ok()) return false;
  const char* bytes = static_cast<const char*>(data);
  if (buffer_.size() + size > kBufferSize && !Flush()) return false;
  if (size >= kBufferSize) return WriteThrough(bytes, size);
  buffer_.append(bytes, size);
  return true;
}

bool CheckedFile::Close() {
  if (fd_ < 0) return false;
  Flush();
  const int fd = fd_;
  fd_ = -1;
  if (::close(fd) != 0 && ok()) error_ = errno;
  return ok();
}

bool CheckedFile::WriteThrough(const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t written = ::write(fd_, data, size);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      // A regular file takes at least one byte of a write that does not fail.
      error_ = written < 0 ? errno : EIO;
      return false;
    }
    data += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

bool CheckedFile::Flush() {
  if (!ok()) return false;
  const bool written = WriteThrough(buffer_.data(), buffer_.size());
  buffer_.clear();
  return written;
}
