#include "app/shell/pelu1_doc.h"

#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/log.h>

#include "app/shell/shell_resources.h"

wxIMPLEMENT_DYNAMIC_CLASS(CPelu1Doc, wxDocument);

bool CPelu1Doc::OnNewDocument() {
  if (!wxDocument::OnNewDocument()) return false;
  SetTitle(FromWindows1252(kUntitledName));
  for (wxView* view : GetViewsVector()) view->OnChangeFilename();
  UpdateAllViews();
  return true;
}

bool CPelu1Doc::TakeFileName(const wxString& path) {
  // The file's own name shows in the title, not the untitled one.
  const wxString title = GetTitle();
  SetTitle(wxEmptyString);
  if (!OnOpenDocument(path)) {
    SetTitle(title);
    return false;
  }
  return true;
}

bool CPelu1Doc::DoOpenDocument(const wxString& file) {
  return wxFileName::IsFileReadable(file);
}

bool CPelu1Doc::DoSaveDocument(const wxString& file) {
  wxFFile out;
  // Quietly: a failure is reported by the framework's save command.
  wxLogNull quiet;
  return out.Open(file, "wb") && out.Close();
}
