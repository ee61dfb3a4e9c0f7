#include "app/shell/network_document.h"

#include <wx/filename.h>

#include "app/shell/shell_resources.h"

wxIMPLEMENT_DYNAMIC_CLASS(NetworkDocument, wxDocument);

bool NetworkDocument::OnNewDocument() {
  if (!wxDocument::OnNewDocument()) return false;
  SetTitle(FromWindows1252(kUntitledName));
  for (wxView* view : GetViewsVector()) view->OnChangeFilename();
  UpdateAllViews();
  return true;
}

bool NetworkDocument::TakeFileName(const wxString& path) {
  // The file's own name shows in the title, not the untitled one.
  const wxString title = GetTitle();
  SetTitle(wxEmptyString);
  if (!OnOpenDocument(path)) {
    SetTitle(title);
    return false;
  }
  return true;
}

bool NetworkDocument::DoOpenDocument(const wxString& file) {
  return wxFileName::IsFileReadable(file);
}

// compat: W12 Save and Save As store nothing and ask for no file. The framework's Save As dialog
// crashed on the untitled document (Ctrl+S on the start screen), and its save wrote the empty
// document over the file the user picked or over the command-line file.
bool NetworkDocument::Save() {
  return true;
}

bool NetworkDocument::SaveAs() {
  return true;
}

bool NetworkDocument::OnSaveDocument(const wxString&) {
  return true;
}

bool NetworkDocument::DoSaveDocument(const wxString&) {
  return true;
}
