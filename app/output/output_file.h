#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>

// An output file that appears whole or not at all, where the target allows it:
//   - a new name, or an existing regular file: written under a fresh name in the target's
//     folder (so that the rename stays within one file system) and renamed over the target
//     only when it is complete. Until then the target keeps what it held; a temporary file
//     that is not committed is removed when this object ends. A regular file keeps its
//     permission bits, and its owner and group where the process may set them;
//   - a symbolic link: the same for the file it points at, which is created if it does not
//     exist; the link stays as it is;
//   - anything else that exists (a device such as /dev/null, a FIFO, a terminal): written
//     directly, as the shell's `>` would, since renaming over it would replace it.
// An existing file that the process may not open for writing is an error, as it is for `>`:
// whether the folder could take a new file does not matter.
// A signal that ends the process (SIGINT, SIGTERM, SIGHUP, SIGPIPE, SIGXFSZ, SIGABRT, where it
// is not ignored or handled already) removes the temporary files that are not committed, and
// then ends the process as it would have: the first TemporaryOutput installs the handler.
class TemporaryOutput {
 public:
  // Finds where the output goes and, for a file to be replaced, creates the temporary file
  // exclusively (never opening a file that is already there, a link included). On failure
  // path() is empty and error() says why.
  explicit TemporaryOutput(const std::string& target);
  ~TemporaryOutput();
  TemporaryOutput(const TemporaryOutput&) = delete;
  TemporaryOutput& operator=(const TemporaryOutput&) = delete;

  // Where the output is to be written: the temporary file, or the target itself when it is
  // written directly. Empty when the output could not be begun.
  const std::string& path() const { return path_; }
  const std::string& error() const { return error_; }
  // True when path() is the target itself, which nothing can take back.
  bool direct() const { return direct_; }

  // Gives the temporary file the replaced file's mode and owner, flushes it to disk and
  // renames it over the target. False, with error(), when that fails; the temporary file is
  // then removed and the target untouched. For a target written directly there is nothing
  // left to do.
  bool Commit();

 private:
  std::string target_;  // the file that is replaced: the target, or the file its link names
  std::string path_;
  std::string error_;
  bool direct_ = false;
  bool replacesFile_ = false;  // an existing regular file, whose mode and owner are kept
  mode_t mode_ = 0;
  uid_t owner_ = 0;
  gid_t group_ = 0;
  bool committed_ = false;
  int pending_ = -1;  // the entry in the list of files that a signal removes
};

// Writes text to path through a TemporaryOutput. False with error set when anything fails.
bool WriteFileAtomically(const std::string& path, std::string_view text, std::string& error);
