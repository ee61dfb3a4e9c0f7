#pragma once

#include <wx/dialog.h>

#include <string>
#include <vector>

class wxButton;
class wxTextCtrl;

// The reader's warnings about the analysed file, one line each ("FILE:LINE: TEXT"), in a
// read-only text that can be scrolled and copied; "Keine Warnungen." when there are none. The
// list is as wide as its longest line up to nine tenths of the screen; longer lines wrap.
class WarningsDialog : public wxDialog {
 public:
  WarningsDialog(wxWindow* parent, const std::vector<std::string>& linesUtf8);

  wxTextCtrl* List() const { return list_; }
  wxButton* OkButton() const { return okButton_; }

 private:
  wxTextCtrl* list_ = nullptr;
  wxButton* okButton_ = nullptr;
};
