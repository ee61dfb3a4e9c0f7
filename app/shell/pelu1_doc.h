#pragma once

#include <wx/docview.h>

// The document holds nothing: a new document is the framework's default, loading and storing
// read and write nothing, and it is never modified.
class CPelu1Doc : public wxDocument {
 public:
  CPelu1Doc() = default;

  // The framework's default, then the untitled name the frame title shows.
  bool OnNewDocument() override;

 protected:
  // Opening needs a readable file, but nothing of it is read.
  bool DoOpenDocument(const wxString& file) override;
  // Writes an empty file.
  bool DoSaveDocument(const wxString& file) override;

 private:
  wxDECLARE_DYNAMIC_CLASS(CPelu1Doc);
  wxDECLARE_NO_COPY_CLASS(CPelu1Doc);
};
