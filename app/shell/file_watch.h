#pragma once

#include <wx/event.h>
#include <wx/fswatcher.h>
#include <wx/timer.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/reload.h"

class ViewAccess;
class wxConfigBase;

// When the reload after a change of the watched files comes: a quiet time after the last
// change, so that the several events of one save give one read, but never later than the
// longest wait after the first change not yet read, so that a stream of saves (an editor
// that saves on every key, a generator writing ten times a second) still shows its states.
class ReloadSchedule {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr std::chrono::milliseconds kQuiet{120};
  static constexpr std::chrono::milliseconds kLongestWait{500};

  // A change seen at `now`: how long from now until the reload.
  std::chrono::milliseconds Changed(Clock::time_point now);
  // The reload starts, or the one pending is dropped: a later change waits anew.
  void Reset() { firstUnread_.reset(); }

 private:
  std::optional<Clock::time_point> firstUnread_;
};

// Live reload: while on, the open network file and the model folders it may read from
// (database/ beside it and ./database/) are watched; a change, a new file or a rename onto
// the file (an editor that saves by renaming) reads the file again after a short quiet time.
// A file opened through a symbolic link is watched at the link and at every file the link
// leads to, so that a save of the target is seen too. An error found so is not fatal: the
// last good results stay, greyed, with the error line.
class FileWatch : public wxEvtHandler {
 public:
  // Quiet time after the last change before the file is read: an editor's save arrives as
  // several events. While changes keep coming, the file is read at the latest kLongestWaitMs
  // after the first change not yet read.
  static constexpr int kQuietMs = static_cast<int>(ReloadSchedule::kQuiet.count());
  static constexpr int kLongestWaitMs = static_cast<int>(ReloadSchedule::kLongestWait.count());

  explicit FileWatch(ViewAccess& view);
  ~FileWatch() override;

  // "Datei beobachten".
  void SetEnabled(bool enabled);
  bool Enabled() const { return enabled_; }
  // The file of a completed Open or Refresh run: watched from now on, any reload error gone.
  void Follow(const std::string& path);
  const std::string& Followed() const { return path_; }
  // The file of an Open or Refresh run that failed, when the window goes on after errors:
  // watched from now on, with the run's error shown over the last good results as a reload's.
  void FollowFailed(const std::string& path, const ReloadError& error);

  // A change of a watched file was seen: a reload follows after the quiet time; a further
  // change in that time (or during the reload) starts the time again, so the last state of
  // the file is the one shown, up to the longest wait after the first change not yet read.
  void Changed();
  // Reads the followed file again now, into the document's model on success. The view keeps
  // its display mode, zoom and source frequency unless the save changed the file's own
  // display mode, sweep range or "Frequenz": then the file's value is taken.
  void ReloadNow();

  // The files a change of which concerns the followed file: the file itself and, when it is a
  // symbolic link, every link and file it leads to (absolute), as watched now.
  const std::vector<std::string>& WatchedFiles() const { return files_; }

  // The error of the last reload, if it failed.
  const std::optional<ReloadError>& Error() const { return error_; }
  // Reloads done (good and bad).
  int ReloadCount() const { return reloads_; }

 private:
  void Rewatch();
  void OnFileSystemEvent(wxFileSystemWatcherEvent& event);
  bool Concerns(const wxFileName& changed) const;

  ViewAccess& view_;
  bool enabled_ = true;
  std::string path_;
  std::vector<std::string> files_;
  std::unique_ptr<wxFileSystemWatcher> watcher_;
  wxTimer quiet_;
  ReloadSchedule schedule_;
  std::optional<ReloadError> error_;
  int reloads_ = 0;
  int rewatches_ = 0;
};

// Where "Datei beobachten" is kept in the profile, and its value there: on when absent, and
// when there is no profile, to which nothing is written then.
inline constexpr const char* kWatchFileSetting = "/Ansicht/DateiBeobachten";
bool ReadWatchFileSetting(const wxConfigBase* profile);
void WriteWatchFileSetting(wxConfigBase* profile, bool enabled);

// The file at `path` and, while it is a symbolic link, the file it names, and so on to the
// file that is not a link: absolute, each relative link taken from its own folder. A chain
// that comes back to a file already listed ends there.
std::vector<std::string> LinkChain(const std::string& path);
