/*
 * Asks for an element parameter and its values and turns the two fields into an element step. The
 * constructor fills the fields from the current step; after the dialog closes with wxID_OK,
 * Chosen() reads them back and yields a step, an error text, or neither. Both OK and "Keine" close
 * with wxID_OK, so an empty choice is what tells the caller that no step is wanted.
 */
#include "app/shell/element_step_dialog.h"

#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/strconv.h>
#include <wx/textctrl.h>

#include "app/shell/shell_resources.h"
#include "draw/text_encoding.h"

// compat: W71 "Element variieren...": element and values, OK or "Keine"
ElementStepDialog::ElementStepDialog(wxWindow* parent,
                                     const std::vector<std::string>& parametersUtf8,
                                     const std::optional<ElementStep>& current)
    : wxDialog(parent, wxID_ANY, FromWindows1252(kElementStepCaption)) {
  wxArrayString choices;
  for (const std::string& name : parametersUtf8) choices.Add(wxString::FromUTF8(name));
  // The current step holds its name in Windows-1252 and needs converting, while the list is UTF-8
  // already. Without a step the first parameter is preselected, or nothing if the list is empty.
  const wxString element = current ? wxString::FromUTF8(Windows1252ToUtf8(current->element))
                           : choices.empty() ? wxString()
                                             : choices[0];
  // Without wxCB_READONLY a name outside the list can be typed too, so the text is checked only
  // when Chosen() parses it.
  element_ = new wxComboBox(this, wxID_ANY, element, wxDefaultPosition, wxDefaultSize, choices,
                            wxCB_DROPDOWN);
  values_ = new wxTextCtrl(this, wxID_ANY,
                           current ? wxString::FromUTF8(StepValuesText(current->values)) : "");
  values_->SetMinSize(ConvertDialogToPixels(wxSize(160, -1)));
  okButton_ = new wxButton(this, wxID_OK, "OK");
  okButton_->SetDefault();
  noneButton_ = new wxButton(this, wxID_ANY, "Keine");
  auto* cancel = new wxButton(this, wxID_CANCEL, "Abbrechen");
  noneButton_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
    // Clearing the values is what makes Chosen() return the empty choice.
    values_->Clear();
    EndModal(wxID_OK);
  });

  auto* grid = new wxFlexGridSizer(2, wxSize(8, 6));
  grid->AddGrowableCol(1);
  grid->Add(new wxStaticText(this, wxID_ANY, "Element:"), wxSizerFlags().CenterVertical());
  grid->Add(element_, wxSizerFlags().Expand());
  grid->Add(new wxStaticText(this, wxID_ANY, "Werte:"), wxSizerFlags().CenterVertical());
  grid->Add(values_, wxSizerFlags().Expand());
  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  buttons->Add(noneButton_, wxSizerFlags().Border(wxRIGHT));
  buttons->AddStretchSpacer();
  buttons->Add(okButton_, wxSizerFlags().Border(wxRIGHT));
  buttons->Add(cancel);
  auto* column = new wxBoxSizer(wxVERTICAL);
  column->Add(grid, wxSizerFlags().Expand().Border());
  column->Add(new wxStaticText(this, wxID_ANY, FromWindows1252(kElementStepHint)),
              wxSizerFlags().Border(wxLEFT | wxRIGHT));
  column->Add(buttons, wxSizerFlags().Expand().Border());
  SetSizerAndFit(column);
  CentreOnParent();
}

ElementStepDialog::Choice ElementStepDialog::Chosen() const {
  const std::string values = values_->GetValue().utf8_string();
  // Values of nothing but spaces count as none, whatever the element field holds, and give no
  // error.
  if (values.find_first_not_of(' ') == std::string::npos) return {};
  // The file's names are Windows-1252 bytes.
  const wxCharBuffer bytes = element_->GetValue().mb_str(wxCSConv(wxFONTENCODING_CP1252));
  // The buffer can be null when the conversion fails, and a std::string must not be built from
  // null.
  const std::string element = bytes.data() != nullptr ? std::string(bytes.data()) : std::string();
  // The fields are joined into one text for the parser: element R1 with value 100 becomes
  // "R1=100".
  ElementStepRead read = ReadElementStep(element + "=" + values);
  if (!read.step) return {std::nullopt, Windows1252ToUtf8(read.error)};
  return {std::move(read.step), {}};
}
