#pragma once

#include <wx/dialog.h>

#include <optional>
#include <string>
#include <vector>

#include "app/element_step.h"

class wxButton;
class wxComboBox;
class wxTextCtrl;

// "Element variieren...": the element parameter to step (a list of the file's names, or typed)
// and its values as --step takes them ("1k,2.2k,4.7k", "log:1k:100k:5"). OK with the values
// left empty, or "Keine", returns to the file's one curve.
class ElementStepDialog : public wxDialog {
 public:
  // `parametersUtf8`: every parameter of the file (StepParameterNames), in UTF-8.
  ElementStepDialog(wxWindow* parent, const std::vector<std::string>& parametersUtf8,
                    const std::optional<ElementStep>& current);

  wxComboBox* Element() const { return element_; }
  wxTextCtrl* Values() const { return values_; }
  wxButton* OkButton() const { return okButton_; }
  wxButton* NoneButton() const { return noneButton_; }

  // What the fields ask for after OK: nothing when the values are empty, else the step as
  // --step reads NAME=VALUES, or the message of what is wrong.
  struct Choice {
    std::optional<ElementStep> step;
    std::string error;  // UTF-8
  };
  Choice Chosen() const;

 private:
  wxComboBox* element_ = nullptr;
  wxTextCtrl* values_ = nullptr;
  wxButton* okButton_ = nullptr;
  wxButton* noneButton_ = nullptr;
};
