#pragma once

#include <wx/dialog.h>

class wxStaticBitmap;
class wxStaticText;
class wxButton;

// The About box (dialog template 100): caption, program icon, version text and an OK button,
// placed in dialog units so it scales with the dialog font.
class AboutDialog : public wxDialog {
 public:
  explicit AboutDialog(wxWindow* parent);

  wxStaticBitmap* Icon() const { return icon_; }
  wxStaticText* VersionText() const { return versionText_; }
  wxButton* OkButton() const { return okButton_; }

 private:
  wxStaticBitmap* icon_ = nullptr;
  wxStaticText* versionText_ = nullptr;
  wxButton* okButton_ = nullptr;
};
