#pragma once

#include <wx/app.h>
#include <wx/docview.h>
#include <wx/fileconf.h>
#include <wx/weakref.h>

#include <memory>

#include "app/shell/main_frame.h"
#include "app/shell/shell_context.h"
#include "app/shell/shell_options.h"

// The document manager of the one single-document template: a recent-file list of four
// entries and the German untitled name. The program keeps one document and one view for its
// whole life: the first request creates them, later ones renew the same document.
class NetworkDocManager : public wxDocManager {
 public:
  NetworkDocManager();
  wxFileHistory* OnCreateFileHistory() override;
  wxString MakeNewDocumentName() override;
  // New (wxDOC_NEW) renews the open document; a file (the recent-file list) is taken through
  // the view's OpenFile as the document's name.
  wxDocument* CreateDocument(const wxString& path, long flags = 0) override;
};

// The application object. It owns what the program has once per process (`Context()`), the
// document manager and the profile, from `StartUp` to `ShutDown`.
class VizeradApp : public wxApp {
 public:
  VizeradApp();

  // Reads the command line and the test switches of the environment, then starts up.
  bool OnInit() override;
  int OnExit() override;

  // Start-up with the given options: profile, template, main window, the document with the
  // command line's file pending, the window shown maximised and painted (the paint analyses
  // that file). False ends the program.
  bool StartUp(const ShellOptions& options);
  // Saves the recent-file list and releases the document manager; the main window must be
  // gone already.
  void ShutDown();

  ShellContext& Context() { return context_; }
  // The main window; nullptr before start-up and once the toolkit has deleted it.
  MainFrame* MainWindow() const { return frame_.get(); }
  wxDocManager* DocManager() const { return docManager_.get(); }
  wxDocTemplate* DocTemplate() const { return docTemplate_; }
  // The profile: the recent-file list and the view's remembered switches.
  wxConfigBase* Profile() const { return profile_.get(); }
  // Where the profile (the recent-file list) is kept.
  static wxString ProfilePath();

 private:
  // Opens the profile, making its folder if need be, and loads the recent-file list from it
  // (four entries, see NetworkDocManager).
  void LoadProfile();
  // The one document and its view, with the command line's file opened in it if one was
  // named. False when the document cannot be made or that file not taken.
  bool CreateStartDocument();
  void OnAbout(wxCommandEvent& event);

  ShellContext context_;
  std::unique_ptr<NetworkDocManager> docManager_;
  std::unique_ptr<wxFileConfig> profile_;
  wxDocTemplate* docTemplate_ = nullptr;  // owned by the document manager
  // Owned by the toolkit, which deletes it some time after it was closed; the reference
  // becomes null then.
  // compat: W21 forgotten once the toolkit has deleted the window
  wxWeakRef<MainFrame> frame_;
};

// The running VizeradApp's profile; nullptr when the running application is another one or has
// no profile open.
wxConfigBase* ProgramProfile();
