#include "netlist/input_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

InputFile OpenInputFile(const std::string& path) {
  InputFile result;
  // O_NONBLOCK: opening a FIFO without a writer would otherwise wait for one.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    const int error = errno;
    result.missing = error == ENOENT || error == ENOTDIR;
    result.failure = result.missing ? "does not exist" : std::strerror(error);
    return result;
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    result.failure = std::strerror(errno);
    ::close(fd);
    return result;
  }
  // compat: F41 devices and FIFOs are refused (codes 1 and 7) instead of being read.
  if (!S_ISREG(info.st_mode)) {
    result.failure = S_ISDIR(info.st_mode) ? "is a directory, not a file"
                                           : "is not a regular file (a device, FIFO or socket)";
    ::close(fd);
    return result;
  }
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0) {
    ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  }
  result.stream = ::fdopen(fd, "r");
  if (result.stream == nullptr) {
    result.failure = std::strerror(errno);
    ::close(fd);
  }
  return result;
}
