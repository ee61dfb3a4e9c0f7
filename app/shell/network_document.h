#pragma once

#include <wx/docview.h>

#include "app/analysis_model.h"

// The document owns the analysed model of the last completed run, which its view draws. The
// model is produced by the repaint that finds a file pending, not by loading: loading reads
// nothing, storing stores nothing, and the document is never modified.
class NetworkDocument : public wxDocument {
 public:
  NetworkDocument() = default;

  // The framework's default, then the untitled name the frame title shows; the view is drawn
  // anew. The model stays.
  bool OnNewDocument() override;

  // The file becomes the document's name, as the framework's opening of a document does;
  // nothing of it is read. False when it cannot be read; nothing changes then.
  bool TakeFileName(const wxString& path);

  AnalysisModel& Model() { return model_; }
  const AnalysisModel& Model() const { return model_; }

  // Save, Save As and the framework's storing under a name: the document holds nothing to
  // store, so each succeeds without a dialog and without touching any file (a network data
  // file named on the command line or picked in a dialog stays as it is).
  bool Save() override;
  bool SaveAs() override;
  bool OnSaveDocument(const wxString& file) override;

 protected:
  // Opening needs a readable file, but nothing of it is read.
  bool DoOpenDocument(const wxString& file) override;
  // Writes nothing.
  bool DoSaveDocument(const wxString& file) override;

 private:
  AnalysisModel model_;

  wxDECLARE_DYNAMIC_CLASS(NetworkDocument);
  wxDECLARE_NO_COPY_CLASS(NetworkDocument);
};
