#pragma once

#include <wx/event.h>
#include <wx/fswatcher.h>
#include <wx/timer.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>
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
// leads to, so that a save of the target is seen too. The file is read and analysed on a
// worker thread, so that the window answers while a large file is read; the result is taken
// on the window's thread. An error found so is not fatal: the last good results stay,
// greyed, with the error line.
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
  // Starts reading the followed file again, on a worker thread that sees nothing of the
  // view but copies; the window's thread takes its result into the document's model on
  // success. The view keeps its display mode, zoom and source frequency (as they are when
  // the read ends) unless the save changed the file's own display mode, sweep range or
  // "Frequenz": then the file's value is taken. A result is dropped when a change was seen
  // after its read began, since it may have read a file half written: the read that change
  // asks for follows. Asked while a read runs, the next read starts when that one ends.
  void ReloadNow();
  // A read started by ReloadNow runs, or its result waits for the window's thread. The
  // message pane says so meanwhile.
  bool Reloading() const { return worker_.joinable(); }
  // A reload waits for its quiet time, or for the read that runs.
  bool ReloadDue() const { return quiet_.IsRunning() || again_; }

  // The files a change of which concerns the followed file: the file itself and, when it is a
  // symbolic link, every link and file it leads to (absolute), as watched now.
  const std::vector<std::string>& WatchedFiles() const { return files_; }

  // The error of the last reload, if it failed.
  const std::optional<ReloadError>& Error() const { return error_; }
  // Reads whose result was taken (good and bad), and those dropped for a later change.
  int ReloadCount() const { return reloads_; }
  int DroppedCount() const { return dropped_; }

 private:
  void Rewatch();
  void OnFileSystemEvent(wxFileSystemWatcherEvent& event);
  bool Concerns(const wxFileName& changed) const;
  struct ReadResult;
  // On the window's thread: the result of the read that began at change `generation`.
  void Take(int generation, ReadResult& result);
  // The message pane's text when nothing runs: the error line's note or the idle text.
  void ShowRestingStatus();

  ViewAccess& view_;
  bool enabled_ = true;
  std::string path_;
  std::vector<std::string> files_;
  std::unique_ptr<wxFileSystemWatcher> watcher_;
  wxTimer quiet_;
  ReloadSchedule schedule_;
  std::optional<ReloadError> error_;
  int reloads_ = 0;
  int dropped_ = 0;
  int rewatches_ = 0;
  // Counts the changes seen and the files followed; a read's result is taken only while the
  // count is the one at its start.
  int changes_ = 0;
  // The one read that runs; joined on the window's thread when its result is taken, and by
  // the destructor.
  std::thread worker_;
  bool again_ = false;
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
