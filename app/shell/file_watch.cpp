#include "app/shell/file_watch.h"

#include <wx/config.h>
#include <wx/evtloop.h>
#include <wx/filename.h>

#include <algorithm>
#include <exception>
#include <filesystem>
#include <memory>
#include <system_error>
#include <utility>

#include "app/explored_model.h"
#include "app/shell/shell_resources.h"
#include "app/shell/view_access.h"

namespace {
constexpr const char* kReloadFailedText =
    "Fehler beim Neuladen; die letzten g\xFCltigen Ergebnisse werden grau gezeigt";

// Whether the model swept and checked for `a` serves `b` as well.
bool SameModelChoices(const ViewSettings& a, const ViewSettings& b) {
  return a.frequencyAxis == b.frequencyAxis && SameExploration(a, b);
}
}  // namespace

// What a worker's read gives the window's thread.
struct FileWatch::ReadResult {
  std::optional<AnalysisModel> model;
  // The view's choices the model was swept and checked for.
  ViewSettings settings;
  std::optional<ReloadError> error;
  // Anything but the engine's errors, for the window's thread to throw.
  std::exception_ptr unexpected;
};

bool ReadWatchFileSetting(const wxConfigBase* profile) {
  return profile == nullptr || profile->ReadBool(kWatchFileSetting, true);
}

void WriteWatchFileSetting(wxConfigBase* profile, bool enabled) {
  if (profile == nullptr) return;
  profile->Write(kWatchFileSetting, enabled);
  profile->Flush();
}

std::vector<std::string> LinkChain(const std::string& path) {
  namespace fs = std::filesystem;
  // Each file by its folder with the folder's own links resolved, so that "../real/x" from a
  // linked folder is taken where the system takes it.
  const auto placed = [](const fs::path& file) {
    std::error_code ignored;
    const fs::path folder =
        fs::weakly_canonical(fs::absolute(file, ignored).parent_path(), ignored);
    return (folder / file.filename()).lexically_normal();
  };
  std::vector<std::string> chain;
  fs::path at = placed(fs::path(path));
  for (;;) {
    const std::string text = at.string();
    if (std::find(chain.begin(), chain.end(), text) != chain.end()) break;
    chain.push_back(text);
    std::error_code error;
    if (!fs::is_symlink(fs::symlink_status(at, error)) || error) break;
    const fs::path target = fs::read_symlink(at, error);
    if (error) break;
    at = placed(target.is_absolute() ? target : at.parent_path() / target);
  }
  return chain;
}

std::chrono::milliseconds ReloadSchedule::Changed(Clock::time_point now) {
  if (!firstUnread_) firstUnread_ = now;
  // compat: W51 the quiet time restarts with every change, but no reload waits longer than the
  // longest wait after the first change it will read.
  const auto left =
      std::chrono::duration_cast<std::chrono::milliseconds>(*firstUnread_ + kLongestWait - now);
  return std::clamp(left, std::chrono::milliseconds(0), kQuiet);
}

FileWatch::FileWatch(ViewAccess& view) : view_(view), quiet_(this) {
  Bind(wxEVT_TIMER, [this](wxTimerEvent&) { ReloadNow(); });
  Bind(wxEVT_FSWATCHER, &FileWatch::OnFileSystemEvent, this);
}

FileWatch::~FileWatch() {
  quiet_.Stop();
  // The worker's last act is to queue its result here, which the handler's own end drops.
  if (worker_.joinable()) worker_.join();
}

void FileWatch::SetEnabled(bool enabled) {
  enabled_ = enabled;
  ++changes_;
  Rewatch();
}

void FileWatch::Follow(const std::string& path) {
  error_.reset();
  path_ = path;
  ++changes_;
  Rewatch();
}

void FileWatch::FollowFailed(const std::string& path, const ReloadError& error) {
  Follow(path);
  error_ = error;
  view_.ShowStatus(kReloadFailedText);
  view_.Repaint();
}

void FileWatch::Rewatch() {
  if (!enabled_) {
    quiet_.Stop();
    schedule_.Reset();
  }
  watcher_.reset();
  files_.clear();
  const int generation = ++rewatches_;
  // The toolkit's watcher hangs on the running event loop; outside one it waits for it,
  // unless a later call has set the watch up by then.
  if (wxEventLoopBase::GetActive() == nullptr) {
    CallAfter([this, generation] {
      if (generation == rewatches_) Rewatch();
    });
    return;
  }
  if (!enabled_ || path_.empty()) return;
  const wxFileName file(wxString::FromUTF8(path_));
  if (!file.FileExists()) return;
  watcher_ = std::make_unique<wxFileSystemWatcher>();
  watcher_->SetOwner(this);
  const int events =
      wxFSW_EVENT_CREATE | wxFSW_EVENT_DELETE | wxFSW_EVENT_RENAME | wxFSW_EVENT_MODIFY;
  std::vector<wxString> folders;
  const auto watchFolder = [&](const wxFileName& folder) {
    if (!folder.DirExists()) return;
    if (std::find(folders.begin(), folders.end(), folder.GetFullPath()) != folders.end()) return;
    folders.push_back(folder.GetFullPath());
    watcher_->Add(folder, events);
  };
  // Folders, not the files: a save by renaming replaces the file the watch would hang on.
  // compat: W50 a file opened through a symbolic link: the link's folder and the folder of
  // every file the link leads to, so that a save of the target (in place or by renaming onto
  // it) is seen as well as a link set to another file.
  files_ = LinkChain(path_);
  for (const std::string& watched : files_) {
    watchFolder(wxFileName::DirName(wxFileName(wxString::FromUTF8(watched)).GetPath()));
  }
  wxFileName folder = wxFileName::DirName(file.GetPath());
  folder.MakeAbsolute();
  for (const wxFileName& models : {wxFileName::DirName(folder.GetPath() + "/database"),
                                   wxFileName::DirName(wxFileName::GetCwd() + "/database")}) {
    watchFolder(models);
  }
}

bool FileWatch::Concerns(const wxFileName& changed) const {
  wxFileName absolute = changed;
  absolute.MakeAbsolute();
  for (const std::string& watched : files_) {
    if (absolute.GetFullPath() == wxString::FromUTF8(watched)) return true;
  }
  // Model files: anything in a database folder.
  return absolute.GetDirs().size() > 0 && absolute.GetDirs().back() == "database";
}

void FileWatch::OnFileSystemEvent(wxFileSystemWatcherEvent& event) {
  if (event.GetChangeType() & (wxFSW_EVENT_WARNING | wxFSW_EVENT_ERROR)) return;
  if (Concerns(event.GetPath()) || Concerns(event.GetNewPath())) Changed();
}

void FileWatch::Changed() {
  if (!enabled_ || path_.empty()) return;
  ++changes_;
  const std::chrono::milliseconds wait = schedule_.Changed(ReloadSchedule::Clock::now());
  // The toolkit's timer takes whole milliseconds, at least one.
  quiet_.StartOnce(std::max(1, static_cast<int>(wait.count())));
}

void FileWatch::ReloadNow() {
  quiet_.Stop();
  schedule_.Reset();
  if (path_.empty()) return;
  if (Reloading()) {
    again_ = true;
    return;
  }
  // A link set to another file: that file is watched from now on. A file that is gone keeps
  // the watch it had, which sees it come back.
  if (enabled_ && wxFileName::FileExists(wxString::FromUTF8(path_)) && LinkChain(path_) != files_) {
    Rewatch();
  }
  // compat: W52 the file is read and analysed on a worker; the window answers meanwhile and
  // the message pane says that the file is being read.
  view_.ShowStatus(kReloadingText);
  const int generation = changes_;
  auto result = std::make_shared<ReadResult>();
  result->settings = view_.Settings();
  worker_ = std::thread([this, generation, result, path = path_, before = view_.Model().network()] {
    try {
      AnalysisModel next;
      next.Analyse(path);
      // The view's own choices stay, except where the save changed the file's value of them.
      result->settings = ChoicesAfterReread(result->settings, before, next.network());
      next.SweepOn(result->settings.frequencyAxis);
      (void)ExploredModel(next, result->settings);
      result->model = std::move(next);
    } catch (const FatalErrorException& error) {
      result->error = ReloadErrorOf(error);
    } catch (...) {
      result->unexpected = std::current_exception();
    }
    CallAfter([this, generation, result] { Take(generation, *result); });
  });
}

void FileWatch::Take(int generation, ReadResult& result) {
  worker_.join();
  const bool again = std::exchange(again_, false);
  if (result.unexpected) std::rethrow_exception(result.unexpected);
  if (generation != changes_) {
    // A later change asked for a read of its own: it is due or follows now.
    ++dropped_;
    if (again) {
      ReloadNow();
    } else if (!ReloadDue()) {
      ShowRestingStatus();
    }
    return;
  }
  ++reloads_;
  // compat: W25 an error found by a live reload is not fatal; Open, Refresh keep the fatal path
  if (result.error) {
    error_ = result.error;
  } else {
    try {
      // The user may have changed the view while the file was read: the choices are those of
      // the view now, and the model follows them where the read did not.
      AnalysisModel& next = *result.model;
      const ViewSettings settings =
          ChoicesAfterReread(view_.Settings(), view_.Model().network(), next.network());
      if (!SameModelChoices(settings, result.settings)) {
        next.SweepOn(settings.frequencyAxis);
        (void)ExploredModel(next, settings);
      }
      error_.reset();
      view_.ReplaceModel(std::move(next), settings);
    } catch (const FatalErrorException& error) {
      error_ = ReloadErrorOf(error);
    }
  }
  ShowRestingStatus();
  view_.Repaint();
  if (again) ReloadNow();
}

void FileWatch::ShowRestingStatus() {
  view_.ShowStatus(error_ ? kReloadFailedText : kIdleText);
}
