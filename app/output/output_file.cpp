#include "app/output/output_file.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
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

// The links the system follows in one path before it gives up with ELOOP.
constexpr int kMaximumLinks = 40;

// Follows `path` through symbolic links to the name of the file they point at, which need not
// exist (a link to a file still to be made); a link's relative target stands beside the link.
// False with errno when a link cannot be read or the chain does not end.
bool FollowLinks(std::string& path) {
  for (int hops = 0; hops < kMaximumLinks; ++hops) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) return errno == ENOENT;
    if (!S_ISLNK(info.st_mode)) return true;
    char text[PATH_MAX];
    const ssize_t length = ::readlink(path.c_str(), text, sizeof text);
    if (length < 0) return false;
    if (static_cast<std::size_t>(length) >= sizeof text) {
      errno = ENAMETOOLONG;
      return false;
    }
    const std::filesystem::path link(path);
    const std::filesystem::path named(std::string(text, static_cast<std::size_t>(length)));
    // Not normalised: "folder/../x" must pass through what `folder` really is.
    path = named.is_absolute() || !link.has_parent_path() ? named.string()
                                                          : (link.parent_path() / named).string();
  }
  errno = ELOOP;
  return false;
}

}  // namespace

// compat: L9, O10 a regular file is replaced by a rename, through its link; a device or FIFO
// is written in place; a file that `>` could not open is an error
TemporaryOutput::TemporaryOutput(const std::string& target) : target_(target) {
  struct stat info {};
  if (::stat(target.c_str(), &info) == 0) {
    if (S_ISDIR(info.st_mode)) {
      error_ = std::strerror(EISDIR);
      return;
    }
    bool direct = !S_ISREG(info.st_mode);
    if (!direct) {
      if (!FollowLinks(target_)) {
        error_ = std::strerror(errno);
        return;
      }
      // A link that the system follows but whose text names no file any more, such as
      // /proc/self/fd/1 of a file that was deleted, is written through as it is.
      struct stat named {};
      direct = ::stat(target_.c_str(), &named) != 0 || named.st_dev != info.st_dev ||
               named.st_ino != info.st_ino;
    }
    if (direct) {
      if (::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) {
        error_ = std::strerror(errno);
        return;
      }
      target_ = target;
      path_ = target;
      direct_ = true;
      return;
    }
    // What the shell's `>` would be told: the rename would need only the folder's permission.
    const int probe = ::open(target_.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (probe < 0) {
      error_ = std::strerror(errno);
      return;
    }
    ::close(probe);
    replacesFile_ = true;
    mode_ = info.st_mode & (S_IRWXU | S_IRWXG | S_IRWXO);
    owner_ = info.st_uid;
    group_ = info.st_gid;
  } else if (errno != ENOENT || !FollowLinks(target_)) {
    error_ = std::strerror(errno);
    return;
  }

  const std::filesystem::path file(target_);
  const std::filesystem::path folder =
      file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
  // A file that replaces another starts readable by its owner alone and takes the other's mode
  // when it is complete; a new file is made as `>` makes it.
  const mode_t mode = replacesFile_ ? S_IRUSR | S_IWUSR : 0666;
  int fd = -1;
  std::filesystem::path temporary;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    temporary = folder /
                (".vizerad-" + std::to_string(::getpid()) + "-" + std::to_string(attempt) + ".tmp");
    fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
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
  if (!path_.empty() && !direct_ && !committed_) ::unlink(path_.c_str());
}

bool TemporaryOutput::Commit() {
  if (path_.empty()) return false;
  if (direct_) {
    committed_ = true;
    return true;
  }
  const int fd = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
  bool ok = fd >= 0;
  int saved = errno;
  if (ok && replacesFile_) {
    // The owner first, since a change of owner may clear mode bits. Where the process may not
    // give the file away, it keeps at least the group if it can.
    if (::fchown(fd, owner_, group_) != 0) (void)::fchown(fd, static_cast<uid_t>(-1), group_);
    if (::fchmod(fd, mode_) != 0) {
      ok = false;
      saved = errno;
    }
  }
  if (ok && ::fsync(fd) != 0) {
    ok = false;
    saved = errno;
  }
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
  const int fd = ::open(output.path().c_str(), O_WRONLY | O_TRUNC | O_NOCTTY | O_CLOEXEC);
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
