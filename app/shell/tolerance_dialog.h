#pragma once

#include <wx/dialog.h>

#include <functional>
#include <optional>
#include <string>

#include "app/tolerance_settings.h"

class wxButton;
class wxChoice;
class wxStaticText;
class wxTextCtrl;

// Ansicht -> "Toleranzen...": the tolerances whose band of runs the Bode charts draw behind
// the file's curve (the list, the number of runs, the distribution and the seed). OK takes
// them once they are read and the file has what they name (else the reason stands in the
// dialog, which stays open); "Zurücksetzen" clears them, back to the one curve.
class ToleranceDialog : public wxDialog {
 public:
  // `check` says what is wrong with settings for the file shown, empty when nothing is.
  ToleranceDialog(wxWindow* parent, const std::optional<ToleranceSettings>& current,
                  std::function<std::string(const ToleranceSettings&)> check);

  // What OK does: true, with the outcome Chosen, when the fields are taken; else false with the
  // reason in Message(), and the dialog stays.
  bool Accept();
  // What "Zurücksetzen" does: the outcome Cleared.
  void Clear();
  enum class Outcome { Unchanged, Chosen, Cleared };
  Outcome Result() const { return outcome_; }
  // The settings Accept took.
  const std::optional<ToleranceSettings>& Chosen() const { return chosen_; }

  wxTextCtrl* List() const { return list_; }
  wxTextCtrl* Runs() const { return runs_; }
  wxChoice* Distribution() const { return distribution_; }
  wxTextCtrl* Seed() const { return seed_; }
  wxStaticText* Message() const { return message_; }
  wxButton* OkButton() const { return okButton_; }
  wxButton* ClearButton() const { return clearButton_; }

 private:
  std::function<std::string(const ToleranceSettings&)> check_;
  std::optional<ToleranceSettings> chosen_;
  Outcome outcome_ = Outcome::Unchanged;
  wxTextCtrl* list_ = nullptr;
  wxTextCtrl* runs_ = nullptr;
  wxChoice* distribution_ = nullptr;
  wxTextCtrl* seed_ = nullptr;
  wxStaticText* message_ = nullptr;
  wxButton* okButton_ = nullptr;
  wxButton* clearButton_ = nullptr;
};
