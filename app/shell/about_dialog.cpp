/*
 * Builds the dialog entirely in its constructor: a client area and three child controls placed by
 * hand, without a sizer, in dialog units turned to pixels; the children belong to the dialog
 * window, which deletes them, so the stored pointers own nothing.
 */
#include "app/shell/about_dialog.h"

#include <wx/button.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

#include "app/shell/program_icon.h"
#include "app/shell/shell_resources.h"

namespace {
// compat: W1 three product names
constexpr const char* kCaption =
    "Info \xFC"
    "ber pelu1";
constexpr const char* kVersionText = "QELMO v 1.0";
constexpr int kIconPixels = 32;
}  // namespace

AboutDialog::AboutDialog(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, FromWindows1252(kCaption), wxDefaultPosition, wxDefaultSize,
               wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX) {
  // Template 100 in dialog units: 217 x 55; icon at (11, 17), text at (40, 10) 119 x 8,
  // OK at (178, 7) 32 x 14.
  const auto at = [this](int x, int y) { return ConvertDialogToPixels(wxPoint(x, y)); };
  const auto sized = [this](int w, int h) { return ConvertDialogToPixels(wxSize(w, h)); };
  SetClientSize(sized(217, 55));

  // The position follows the dialog font, but the size is in plain pixels, so the icon stays 32 x
  // 32 at any font size.
  icon_ = new wxStaticBitmap(this, wxID_ANY, ProgramIcon(kIconPixels), at(11, 17),
                             wxSize(kIconPixels, kIconPixels));
  versionText_ = new wxStaticText(this, wxID_ANY, FromWindows1252(kVersionText), at(40, 10),
                                  sized(119, 8), wxALIGN_LEFT | wxST_NO_AUTORESIZE);
  okButton_ = new wxButton(this, wxID_OK, "OK", at(178, 7), sized(32, 14));
  okButton_->SetDefault();
  SetAffirmativeId(wxID_OK);
  CentreOnParent();
}
