#include "app/shell/warnings_dialog.h"

#include <wx/button.h>
#include <wx/display.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

#include <algorithm>

#include "app/shell/shell_resources.h"

WarningsDialog::WarningsDialog(wxWindow* parent, const std::vector<std::string>& linesUtf8)
    : wxDialog(parent, wxID_ANY, FromWindows1252(kWarningsCaption), wxDefaultPosition,
               wxDefaultSize, wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER) {
  std::vector<wxString> lines;
  for (const std::string& line : linesUtf8) lines.push_back(wxString::FromUTF8(line));
  if (lines.empty()) lines.push_back(FromWindows1252(kNoWarningsText));
  wxString text;
  for (const wxString& line : lines) {
    if (!text.empty()) text += '\n';
    text += line;
  }

  // compat: W40 the list is as wide as its longest line, so that a line's end (the hint what
  // was meant) is not hidden behind the right edge; a line wider than the screen allows wraps.
  list_ = new wxTextCtrl(this, wxID_ANY, text, wxDefaultPosition, wxDefaultSize,
                         wxTE_MULTILINE | wxTE_READONLY | wxTE_WORDWRAP);
  int widest = 0;
  for (const wxString& line : lines) widest = std::max(widest, list_->GetTextExtent(line).x);
  const int lineHeight = list_->GetCharHeight();
  // The text's own padding and frame, and room for a vertical scroll bar.
  const int frame = 2 * lineHeight + wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, list_);
  const wxRect screen = wxDisplay(parent != nullptr ? parent : this).GetClientArea();
  const wxSize least = ConvertDialogToPixels(wxSize(320, 120));
  const int width = std::clamp(widest + frame, least.x, std::max(least.x, screen.width * 9 / 10));
  const int height = std::clamp(static_cast<int>(lines.size()) * lineHeight + frame, least.y,
                                std::max(least.y, screen.height / 2));
  list_->SetMinSize(wxSize(width, height));
  okButton_ = new wxButton(this, wxID_OK, "OK");
  okButton_->SetDefault();
  SetAffirmativeId(wxID_OK);

  auto* column = new wxBoxSizer(wxVERTICAL);
  column->Add(list_, wxSizerFlags(1).Expand().Border());
  column->Add(okButton_, wxSizerFlags().Right().Border(wxLEFT | wxRIGHT | wxBOTTOM));
  SetSizerAndFit(column);
  CentreOnParent();
}
