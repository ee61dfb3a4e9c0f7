/*
 * Builds a modal form whose fields start from the current settings, and turns its input into an
 * outcome the caller reads afterwards. OK passes the raw texts through the form reader and then
 * through the caller's check, and the dialog closes only when both report no error. Clearing and
 * accepting both end with wxID_OK, so the caller has to tell them apart by the outcome.
 */
#include "app/shell/tolerance_dialog.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "app/shell/shell_resources.h"
#include "app/tolerances.h"

namespace {
// The command line's reasons without its option names.
wxString Reason(std::string text) {
  // Only a prefix at the very start is cut, so "--tolerance: abc" becomes "abc" while an option
  // name further on stays.
  for (const char* prefix : {"--tolerance: ", "--tolerance "}) {
    if (text.rfind(prefix, 0) == 0) text.erase(0, std::string(prefix).size());
  }
  return wxString::FromUTF8(text);
}
}  // namespace

// compat: W75 the tolerances' dialog: list, runs, distribution, seed; OK checks them
ToleranceDialog::ToleranceDialog(wxWindow* parent, const std::optional<ToleranceSettings>& current,
                                 std::function<std::string(const ToleranceSettings&)> check)
    : wxDialog(parent, wxID_ANY, FromWindows1252(kToleranceCaption)), check_(std::move(check)) {
  // Without current settings the form starts with a sample list and 100 runs; distribution and
  // seed keep the struct's defaults.
  const ToleranceSettings shown = current.value_or(ToleranceSettings{"R=5%,C=10%", 100});
  list_ = new wxTextCtrl(this, wxID_ANY, wxString::FromUTF8(shown.list));
  list_->SetMinSize(ConvertDialogToPixels(wxSize(180, -1)));
  runs_ = new wxTextCtrl(this, wxID_ANY, std::to_string(shown.runs));
  distribution_ = new wxChoice(this, wxID_ANY);
  distribution_->Append(FromWindows1252(kToleranceUniformText));
  distribution_->Append(FromWindows1252(kToleranceGaussText));
  // The index follows the order of the two Append calls, and Accept maps it back: 1 is Gauss,
  // everything else uniform.
  distribution_->SetSelection(shown.distribution == ToleranceDistribution::Gauss ? 1 : 0);
  seed_ = new wxTextCtrl(this, wxID_ANY, std::to_string(shown.seed));
  message_ = new wxStaticText(this, wxID_ANY, wxString());

  auto* grid = new wxFlexGridSizer(2, wxSize(8, 6));
  grid->AddGrowableCol(1);
  auto row = [&](const char* label, wxWindow* field) {
    grid->Add(new wxStaticText(this, wxID_ANY, FromWindows1252(label)),
              wxSizerFlags().CenterVertical());
    grid->Add(field, wxSizerFlags().Expand());
  };
  row(kToleranceListLabel, list_);
  row(kToleranceRunsLabel, runs_);
  row(kToleranceDistributionLabel, distribution_);
  row(kToleranceSeedLabel, seed_);

  okButton_ = new wxButton(this, wxID_OK, "OK");
  okButton_->SetDefault();
  clearButton_ = new wxButton(this, wxID_CLEAR, FromWindows1252(kToleranceClearText));
  auto* cancel = new wxButton(this, wxID_CANCEL, "Abbrechen");
  // The handler does not skip the event, so the toolkit's own OK handling, which would close the
  // dialog, never runs after a refusal.
  okButton_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
    if (Accept()) EndModal(wxID_OK);
  });
  clearButton_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
    Clear();
    EndModal(wxID_OK);
  });
  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  buttons->Add(clearButton_, wxSizerFlags().Border(wxRIGHT));
  buttons->AddStretchSpacer();
  buttons->Add(okButton_, wxSizerFlags().Border(wxRIGHT));
  buttons->Add(cancel);

  auto* column = new wxBoxSizer(wxVERTICAL);
  column->Add(grid, wxSizerFlags().Expand().Border());
  column->Add(message_, wxSizerFlags().Expand().Border(wxLEFT | wxRIGHT));
  column->Add(buttons, wxSizerFlags().Expand().Border());
  SetSizerAndFit(column);
  CentreOnParent();
}

void ToleranceDialog::Clear() {
  chosen_.reset();
  outcome_ = Outcome::Cleared;
}

bool ToleranceDialog::Accept() {
  const ToleranceFormResult form =
      ReadToleranceForm(list_->GetValue().utf8_string(), runs_->GetValue().utf8_string(),
                        distribution_->GetSelection() == 1 ? ToleranceDistribution::Gauss
                                                           : ToleranceDistribution::Uniform,
                        seed_->GetValue().utf8_string());
  std::string error = form.error;
  // The check sees only settings that were read without error; the dereference relies on the
  // reader filling them whenever its error is empty.
  if (error.empty()) error = check_(*form.settings);
  if (!error.empty()) {
    message_->SetLabel(Reason(error));
    // The message was empty when the dialog was first fitted, so it is laid out and sized again to
    // show the reason.
    Layout();
    Fit();
    return false;
  }
  chosen_ = form.settings;
  outcome_ = Outcome::Chosen;
  return true;
}
