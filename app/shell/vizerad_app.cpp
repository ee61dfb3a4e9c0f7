#include "app/shell/vizerad_app.h"

#include <wx/display.h>
#include <wx/filehistory.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/stdpaths.h>

#include <cstdlib>
#include <vector>

#include "app/shell/about_dialog.h"
#include "app/shell/main_frame.h"
#include "app/shell/network_document.h"
#include "app/shell/network_view.h"
#include "app/shell/shell_resources.h"

// Initialised here rather than by the base, so that the history it creates is this class's.
NetworkDocManager::NetworkDocManager() : wxDocManager(0, false) {
  SetMaxDocsOpen(1);
  Initialize();
}

wxFileHistory* NetworkDocManager::OnCreateFileHistory() {
  return new wxFileHistory(kRecentFileCount);
}

wxString NetworkDocManager::MakeNewDocumentName() {
  return FromWindows1252(kUntitledName);
}

wxDocument* NetworkDocManager::CreateDocument(const wxString& path, long flags) {
  wxDocument* const document = GetCurrentDocument();
  if (document == nullptr) return wxDocManager::CreateDocument(path, flags);
  // compat: W12, W18 New keeps the analysis, the session and the view settings; only the document's
  // name returns to the untitled one.
  if ((flags & wxDOC_NEW) != 0) return document->OnNewDocument() ? document : nullptr;
  auto* view = dynamic_cast<NetworkView*>(document->GetFirstView());
  if (view == nullptr || !view->OpenFile(FileRequest::DocumentName(path))) return nullptr;
  return document;
}

VizeradApp::VizeradApp() {
  SetAppName(FromWindows1252(kAppName));
  Bind(wxEVT_MENU, &VizeradApp::OnAbout, this, wxID_ABOUT);
}

bool VizeradApp::OnInit() {
  std::vector<wxString> arguments;
  for (int i = 0; i < argc; ++i) arguments.push_back(argv[i]);
  return StartUp(ParseShellOptions(arguments, [](const char* name) { return std::getenv(name); }));
}

int VizeradApp::OnExit() {
  ShutDown();
  return wxApp::OnExit();
}

wxConfigBase* ProgramProfile() {
  auto* app = dynamic_cast<VizeradApp*>(wxTheApp);
  return app != nullptr ? app->Profile() : nullptr;
}

wxString VizeradApp::ProfilePath() {
  wxStandardPaths& paths = wxStandardPaths::Get();
  paths.SetFileLayout(wxStandardPaths::FileLayout_XDG);
  return wxFileName(paths.GetUserConfigDir() + "/vizerad", "vizerad.conf").GetFullPath();
}

void VizeradApp::LoadProfile() {
  const wxString path = ProfilePath();
  wxFileName::Mkdir(wxFileName(path).GetPath(), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
  profile_ = std::make_unique<wxFileConfig>(GetAppName(), wxEmptyString, path, wxEmptyString,
                                            wxCONFIG_USE_LOCAL_FILE);
  docManager_->FileHistoryLoad(*profile_);
}

bool VizeradApp::StartUp(const ShellOptions& options) {
  context_.options = options;
  TraceLine(context_, "init");
  // The toolkit's dialogs are themed three-dimensional already; nothing to enable.
  docManager_ = std::make_unique<NetworkDocManager>();
  // GTK hands a copied picture to other programs as PNG, which the toolkit encodes.
  if (wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr) wxImage::AddHandler(new wxPNGHandler);
  InstallErrorReporting(context_);
  if (context_.options.autoOpenPath) {
    // The Open dialog answers once with the given path, later ones are the real dialog.
    auto dialog = context_.seams.chooseFile;
    auto pending = std::make_shared<std::optional<wxString>>(context_.options.autoOpenPath);
    context_.seams.chooseFile = [dialog, pending](wxWindow* owner) {
      if (*pending) return std::exchange(*pending, std::nullopt);
      return dialog(owner);
    };
  }
  LoadProfile();

  docTemplate_ = new wxDocTemplate(
      docManager_.get(), FromWindows1252(kNewDocumentName), wxEmptyString, wxEmptyString,
      wxEmptyString, FromWindows1252(kDocumentTypeId), FromWindows1252(kDocumentTypeName),
      CLASSINFO(NetworkDocument), CLASSINFO(NetworkView));

  frame_ = new MainFrame(docManager_.get(), context_,
                         ReadWindowSizeSetting(profile_.get(), wxDisplay().GetClientArea()));
  if (!frame_->IsCreated()) {
    frame_->Destroy();
    frame_ = nullptr;
    return false;
  }
  SetTopWindow(frame_.get());

  if (!CreateStartDocument()) {
    frame_->Destroy();
    frame_ = nullptr;
    return false;
  }

  // Shown maximised; a display without a window manager ignores the request, so the window
  // is given the whole work area first.
  frame_->SetSize(wxDisplay(frame_.get()).GetClientArea());
  frame_->Show();
  frame_->Maximize();
  frame_->Update();
  return true;
}

bool VizeradApp::CreateStartDocument() {
  wxDocument* document = docManager_->CreateNewDocument();
  if (document == nullptr) return false;
  const std::optional<wxString>& file = context_.options.file;
  if (!file) return true;
  auto* view = dynamic_cast<NetworkView*>(document->GetFirstView());
  if (view != nullptr && view->OpenFile(FileRequest::CommandLine(*file))) return true;
  document->DeleteAllViews();
  return false;
}

void VizeradApp::ShutDown() {
  if (docManager_ && profile_) {
    docManager_->FileHistorySave(*profile_);
    profile_->Flush();
  }
  docManager_.reset();
  profile_.reset();
  docTemplate_ = nullptr;
  frame_ = nullptr;
}

void VizeradApp::OnAbout(wxCommandEvent&) {
  AboutDialog dialog(frame_);
  context_.seams.showModal(dialog);
}
