#pragma once

#include <wx/accel.h>
#include <wx/defs.h>
#include <wx/string.h>

#include <cstddef>
#include <string_view>
#include <vector>

// The window program's resources: command numbers, menus, accelerators and status-bar texts.
// Texts are kept as the Windows-1252 bytes the program was written with and converted only
// where they reach the toolkit.

// The program's own command numbers and the framework's pane commands.
inline constexpr int kCommandRefresh = 32771;
inline constexpr int kCommandSwitchDisplayMode = 32772;
// The list of the reader's warnings (Ansicht menu).
inline constexpr int kCommandShowWarnings = 32773;
inline constexpr int kCommandResetZoom = 32774;
inline constexpr int kCommandWatchFile = 32775;
inline constexpr int kCommandExportImage = 32776;
inline constexpr int kCommandExportData = 32777;
inline constexpr int kCommandLogFrequencyAxis = 32778;
inline constexpr int kCommandMagnitudeInDb = 32779;
inline constexpr int kCommandContinueAfterErrors = 32780;
inline constexpr int kCommandInputOwnScale = 32781;
inline constexpr int kCommandImpedances = 32782;
inline constexpr int kCommandMeasurements = 32783;
// The band of tolerances (Ansicht menu, "Toleranzen...").
inline constexpr int kCommandTolerances = 32786;
inline constexpr int kCommandPolesZeros = 32784;
// "Empfindlichkeiten": the table of the largest sensitivities of H (Ansicht menu).
inline constexpr int kCommandSensitivities = 32787;
inline constexpr int kCommandElementStep = 32785;
inline constexpr int kCommandNextPane = 57680;
inline constexpr int kCommandPreviousPane = 57681;
// Their toolkit identifiers: menu identifiers must stay below 0x7FFF, so these get numbers of
// their own above the stock range.
inline constexpr int kIdRefresh = wxID_HIGHEST + 1;
inline constexpr int kIdSwitchDisplayMode = wxID_HIGHEST + 2;
inline constexpr int kIdNextPane = wxID_HIGHEST + 3;
inline constexpr int kIdPreviousPane = wxID_HIGHEST + 4;
// The Exit menu item's own identifier: GTK gives an item with the stock exit identifier the
// stock key Ctrl+Q, which the program does not have. The frame passes it on as wxID_EXIT.
inline constexpr int kIdExitMenuItem = wxID_HIGHEST + 5;
inline constexpr int kIdShowWarnings = wxID_HIGHEST + 6;
inline constexpr int kIdResetZoom = wxID_HIGHEST + 7;
inline constexpr int kIdWatchFile = wxID_HIGHEST + 8;
inline constexpr int kIdExportImage = wxID_HIGHEST + 9;
inline constexpr int kIdExportData = wxID_HIGHEST + 10;
inline constexpr int kIdLogFrequencyAxis = wxID_HIGHEST + 11;
inline constexpr int kIdMagnitudeInDb = wxID_HIGHEST + 12;
inline constexpr int kIdContinueAfterErrors = wxID_HIGHEST + 13;
inline constexpr int kIdInputOwnScale = wxID_HIGHEST + 14;
inline constexpr int kIdImpedances = wxID_HIGHEST + 15;
inline constexpr int kIdMeasurements = wxID_HIGHEST + 16;
inline constexpr int kIdTolerances = wxID_HIGHEST + 19;
inline constexpr int kIdPolesZeros = wxID_HIGHEST + 17;
inline constexpr int kIdSensitivities = wxID_HIGHEST + 20;
inline constexpr int kIdElementStep = wxID_HIGHEST + 18;

// A command number as the toolkit's identifier: the framework's standard numbers are the
// stock identifiers, the others the identifiers above. 0 for a number the program does not
// know.
int WxIdForCommand(int commandNumber);

// Windows-1252 bytes as a toolkit string.
wxString FromWindows1252(std::string_view text);

// compat: W1 three product names
inline constexpr const char* kAppName = "pelu1";          // string 57344
inline constexpr const char* kNewDocumentName = "Pelu1";  // template string 128
inline constexpr const char* kDocumentTypeId = "Pelu1.Document";
inline constexpr const char* kDocumentTypeName = "Pelu1 Document";
// compat: W1 three product names
inline constexpr const char* kUntitledName = "Unbenannt";  // the framework's untitled form
inline constexpr const char* kOpenedTitleSuffix = " - Vizerad";
inline constexpr const char* kIdleText = "Bereit";    // string 57345
inline constexpr const char* kCapsLockText = "UF";    // 59137
inline constexpr const char* kNumLockText = "NUM";    // 59138
inline constexpr const char* kScrollLockText = "RF";  // 59139
// The message pane while a live reload reads the file.
inline constexpr const char* kReloadingText = "Datei wird neu gelesen...";
inline constexpr const char* kWarningsCaption = "Warnungen";
inline constexpr const char* kNoWarningsText = "Keine Warnungen.";
// The tolerances' dialog.
inline constexpr const char* kToleranceCaption = "Toleranzen";
inline constexpr const char* kToleranceListLabel = "Toleranzen (R=5%,C=10%,R3=1%):";
inline constexpr const char* kToleranceRunsLabel = "L\xE4ufe:";
inline constexpr const char* kToleranceDistributionLabel = "Verteilung:";
inline constexpr const char* kToleranceSeedLabel = "Startwert:";
inline constexpr const char* kToleranceUniformText = "gleichverteilt";
inline constexpr const char* kToleranceGaussText = "Gau\xDF (sigma = t/3)";
inline constexpr const char* kToleranceClearText =
    "Zur\xFC"
    "cksetzen";
// "Element variieren...": the dialog's caption and the hint under its fields.
inline constexpr const char* kElementStepCaption = "Element variieren";
inline constexpr const char* kElementStepHint =
    "Werte: 1k,2.2k,4.7k oder lin:1k:10k:5 oder log:1k:100k:5 (h\xF6"
    "chstens 50)";

// The status-bar pane's text for the reader's warnings about the analysed file: "1 Warnung",
// "N Warnungen", and empty when there are none.
wxString WarningCountText(std::size_t count);
// The status-bar prompt of the recent-file entries of the Datei menu.
inline constexpr const char* kRecentFilePrompt =
    "\xD6"
    "ffnet dieses Dokument.";
// How many recent files the list keeps and the Datei menu shows.
inline constexpr int kRecentFileCount = 4;

// One item of a popup menu; `text` is 0 for a separator. The prompt is the status-bar prompt
// and the short name, separated by "\n".
struct MenuItemResource {
  int command = 0;
  const char* text = nullptr;
  const char* prompt = nullptr;
  bool check = false;  // a check item, on or off
};
struct PopupResource {
  const char* title;
  std::vector<MenuItemResource> items;
};
// Menu 128.
const std::vector<PopupResource>& MainMenuResource();

// Accelerator table 128: key, modifiers and command number (not yet mapped to wx identifiers).
struct AcceleratorResource {
  int flags;  // wxACCEL_CTRL, wxACCEL_SHIFT, wxACCEL_ALT or wxACCEL_NORMAL
  int keyCode;
  int command;
};
const std::vector<AcceleratorResource>& AcceleratorTableResource();

// The key of a menu text's accelerator part ("\tStrg+O"): the resource language names the
// Control key "Strg", which the toolkit does not parse. false when the text has no part after
// a tab or the part is not understood.
bool ParseMenuAccelerator(std::string_view text, wxAcceleratorEntry& entry);
// The text before the tab, mnemonic ampersand kept.
std::string_view MenuLabelPart(std::string_view text);
// The status-bar prompt of a prompt text: the part before "\n".
std::string_view PromptPart(std::string_view prompt);
