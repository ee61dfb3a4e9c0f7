#include "app/shell/file_watch.h"

#include <wx/config.h>
#include <wx/evtloop.h>
#include <wx/filename.h>

#include "app/explored_model.h"
#include "app/shell/shell_resources.h"
#include "app/shell/view_access.h"

namespace {
constexpr const char* kReloadFailedText =
    "Fehler beim Neuladen; die letzten g\xFCltigen Ergebnisse werden grau gezeigt";
}  // namespace

bool ReadWatchFileSetting(const wxConfigBase* profile) {
  return profile == nullptr || profile->ReadBool(kWatchFileSetting, true);
}

void WriteWatchFileSetting(wxConfigBase* profile, bool enabled) {
  if (profile == nullptr) return;
  profile->Write(kWatchFileSetting, enabled);
  profile->Flush();
}

FileWatch::FileWatch(ViewAccess& view) : view_(view), quiet_(this) {
  Bind(wxEVT_TIMER, [this](wxTimerEvent&) { ReloadNow(); });
  Bind(wxEVT_FSWATCHER, &FileWatch::OnFileSystemEvent, this);
}

FileWatch::~FileWatch() {
  quiet_.Stop();
}

void FileWatch::SetEnabled(bool enabled) {
  enabled_ = enabled;
  Rewatch();
}

void FileWatch::Follow(const std::string& path) {
  error_.reset();
  path_ = path;
  Rewatch();
}

void FileWatch::FollowFailed(const std::string& path, const ReloadError& error) {
  Follow(path);
  error_ = error;
  view_.ShowStatus(kReloadFailedText);
  view_.Repaint();
}

void FileWatch::Rewatch() {
  if (!enabled_) quiet_.Stop();
  watcher_.reset();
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
  // Folders, not the file: a save by renaming replaces the file the watch would hang on.
  wxFileName folder = wxFileName::DirName(file.GetPath());
  folder.MakeAbsolute();
  const int events =
      wxFSW_EVENT_CREATE | wxFSW_EVENT_DELETE | wxFSW_EVENT_RENAME | wxFSW_EVENT_MODIFY;
  watcher_->Add(folder, events);
  for (const wxFileName& models : {wxFileName::DirName(folder.GetPath() + "/database"),
                                   wxFileName::DirName(wxFileName::GetCwd() + "/database")}) {
    if (models.DirExists()) watcher_->Add(models, events);
  }
}

bool FileWatch::Concerns(const wxFileName& changed) const {
  wxFileName file(wxString::FromUTF8(path_));
  file.MakeAbsolute();
  wxFileName absolute = changed;
  absolute.MakeAbsolute();
  if (absolute.GetFullPath() == file.GetFullPath()) return true;
  // Model files: anything in a database folder.
  return absolute.GetDirs().size() > 0 && absolute.GetDirs().back() == "database";
}

void FileWatch::OnFileSystemEvent(wxFileSystemWatcherEvent& event) {
  if (event.GetChangeType() & (wxFSW_EVENT_WARNING | wxFSW_EVENT_ERROR)) return;
  if (Concerns(event.GetPath()) || Concerns(event.GetNewPath())) Changed();
}

void FileWatch::Changed() {
  if (!enabled_ || path_.empty()) return;
  quiet_.StartOnce(kQuietMs);
}

void FileWatch::ReloadNow() {
  if (path_.empty()) return;
  ++reloads_;
  AnalysisModel next;
  ViewSettings settings;
  try {
    next.Analyse(path_);
    // The view's own choices stay, except where the save changed the file's value of them.
    settings = ChoicesAfterReread(view_.Settings(), view_.Model().network(), next.network());
    next.SweepOn(settings.frequencyAxis);
    (void)ExploredModel(next, settings);
  } catch (const FatalErrorException& error) {
    // compat: W25 an error found by a live reload is not fatal; Open, Refresh keep the fatal path
    error_ = ReloadErrorOf(error);
    view_.ShowStatus(kReloadFailedText);
    view_.Repaint();
    return;
  }
  error_.reset();
  view_.ReplaceModel(std::move(next), settings);
  view_.ShowStatus(kIdleText);
  view_.Repaint();
}
