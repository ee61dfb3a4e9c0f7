#pragma once

#include <wx/docview.h>

#include "app/analysis_model.h"

// The document owns the analysed model of the last completed run, which its view draws. The
// model is produced by the repaint that finds a file pending, not by loading: loading and
// storing read and write nothing, and the document is never modified.
class CPelu1Doc : public wxDocument {
 public:
  CPelu1Doc() = default;

  // The framework's default, then the untitled name the frame title shows; the view is drawn
  // anew. The model stays.
  bool OnNewDocument() override;

  // The file becomes the document's name, as the framework's opening of a document does;
  // nothing of it is read. False when it cannot be read; nothing changes then.
  bool TakeFileName(const wxString& path);

  AnalysisModel& Model() { return model_; }
  const AnalysisModel& Model() const { return model_; }

 protected:
  // Opening needs a readable file, but nothing of it is read.
  bool DoOpenDocument(const wxString& file) override;
  // Writes an empty file.
  bool DoSaveDocument(const wxString& file) override;

 private:
  AnalysisModel model_;

  wxDECLARE_DYNAMIC_CLASS(CPelu1Doc);
  wxDECLARE_NO_COPY_CLASS(CPelu1Doc);
};
