#include "app/shell/warnings_dialog.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

#include "app/shell/shell_resources.h"

WarningsDialog::WarningsDialog(wxWindow* parent, const std::vector<std::string>& linesUtf8)
    : wxDialog(parent, wxID_ANY, FromWindows1252(kWarningsCaption), wxDefaultPosition,
               wxDefaultSize, wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER) {
  wxString text;
  for (const std::string& line : linesUtf8) {
    if (!text.empty()) text += '\n';
    text += wxString::FromUTF8(line);
  }
  if (linesUtf8.empty()) text = FromWindows1252(kNoWarningsText);

  list_ = new wxTextCtrl(this, wxID_ANY, text, wxDefaultPosition, wxDefaultSize,
                         wxTE_MULTILINE | wxTE_READONLY | wxTE_DONTWRAP | wxHSCROLL);
  list_->SetMinSize(ConvertDialogToPixels(wxSize(320, 120)));
  okButton_ = new wxButton(this, wxID_OK, "OK");
  okButton_->SetDefault();
  SetAffirmativeId(wxID_OK);

  auto* column = new wxBoxSizer(wxVERTICAL);
  column->Add(list_, wxSizerFlags(1).Expand().Border());
  column->Add(okButton_, wxSizerFlags().Right().Border(wxLEFT | wxRIGHT | wxBOTTOM));
  SetSizerAndFit(column);
  CentreOnParent();
}
