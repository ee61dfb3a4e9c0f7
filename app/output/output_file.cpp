#include "app/output/output_file.h"

#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <mutex>

namespace {

// The signals whose default action ends the process and that a user or the system sends to a
// running program: Ctrl+C, kill, a closed terminal, a reader that went away, `ulimit -f`, and
// abort (an exception that nothing caught).
constexpr std::array kEndingSignals = {SIGINT, SIGTERM, SIGHUP, SIGPIPE, SIGXFSZ, SIGABRT};

// The temporary files of this process that are neither committed nor removed, for the handler
// of kEndingSignals: a signal handler reaches no object of a caller, so this list is the
// process's own, the outputs' one process-wide state. It holds a few paths in fixed storage,
// written by whichever thread makes a temporary file and read by the handler, on any thread,
// without a lock: each slot has a sequence number that is odd while the slot holds no complete
// path, and the handler removes a path only when the number was the same, and even, before and
// after it copied the path. So it never acts on a path it read in part.
class PendingTemporaryFiles {
 public:
  static PendingTemporaryFiles& OfThisProcess() {
    static PendingTemporaryFiles files;
    return files;
  }

  // Lists path and returns its slot; -1 when every slot is taken or the path is too long,
  // and the file is then removed only by its owner.
  int Add(const std::string& path) {
    std::call_once(installed_, InstallHandler);
    if (path.size() >= kPathLength) return -1;
    for (std::size_t i = 0; i < slots_.size(); ++i) {
      Slot& slot = slots_[i];
      bool taken = false;
      if (!slot.taken.compare_exchange_strong(taken, true)) continue;
      std::atomic_thread_fence(std::memory_order_release);
      for (std::size_t k = 0; k < path.size(); ++k) {
        slot.path[k].store(path[k], std::memory_order_relaxed);
      }
      slot.path[path.size()].store('\0', std::memory_order_relaxed);
      slot.sequence.fetch_add(1, std::memory_order_release);
      return static_cast<int>(i);
    }
    return -1;
  }

  void Remove(int index) {
    if (index < 0) return;
    Slot& slot = slots_[static_cast<std::size_t>(index)];
    slot.sequence.fetch_add(1, std::memory_order_release);
    slot.taken.store(false, std::memory_order_release);
  }

  // Removes every file listed; async-signal-safe (lock-free atomics and unlink only).
  void UnlinkAll() {
    for (Slot& slot : slots_) {
      const unsigned before = slot.sequence.load(std::memory_order_acquire);
      if (before % 2 != 0) continue;
      char path[kPathLength];
      for (std::size_t k = 0; k < kPathLength; ++k) {
        path[k] = slot.path[k].load(std::memory_order_relaxed);
        if (path[k] == '\0') break;
      }
      path[kPathLength - 1] = '\0';
      std::atomic_thread_fence(std::memory_order_acquire);
      if (slot.sequence.load(std::memory_order_relaxed) == before) ::unlink(path);
    }
  }

 private:
  static constexpr std::size_t kPathLength = PATH_MAX;
  struct Slot {
    std::atomic<bool> taken{false};
    std::atomic<unsigned> sequence{1};
    std::array<std::atomic<char>, kPathLength> path{};
  };

  static void RemoveAndEnd(int signal) {
    const int saved = errno;
    OfThisProcess().UnlinkAll();
    // The signal's own action then ends the process, once this handler returns: the exit status
    // stays the signal's, a core dump included.
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    ::sigaction(signal, &action, nullptr);
    ::raise(signal);
    errno = saved;
  }

  // Only where the signal would end the process: a signal that is ignored (`trap '' XFSZ`,
  // `nohup`) stays ignored, and a handler of someone else's stays in place.
  static void InstallHandler() {
    struct sigaction action {};
    action.sa_handler = RemoveAndEnd;
    sigemptyset(&action.sa_mask);
    for (const int signal : kEndingSignals) sigaddset(&action.sa_mask, signal);
    for (const int signal : kEndingSignals) {
      struct sigaction before {};
      if (::sigaction(signal, nullptr, &before) != 0) continue;
      if ((before.sa_flags & SA_SIGINFO) == 0 && before.sa_handler == SIG_DFL) {
        ::sigaction(signal, &action, nullptr);
      }
    }
  }

  static_assert(std::atomic<unsigned>::is_always_lock_free &&
                std::atomic<char>::is_always_lock_free);
  std::array<Slot, 16> slots_{};
  std::once_flag installed_;
};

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
  // compat: O11 a signal that ends the process removes the temporary file
  pending_ = PendingTemporaryFiles::OfThisProcess().Add(path_);
}

// The file goes before its entry, so that no moment leaves it without one.
TemporaryOutput::~TemporaryOutput() {
  if (!path_.empty() && !direct_ && !committed_) ::unlink(path_.c_str());
  PendingTemporaryFiles::OfThisProcess().Remove(pending_);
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
  PendingTemporaryFiles::OfThisProcess().Remove(pending_);
  pending_ = -1;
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
