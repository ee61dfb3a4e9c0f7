#include "app/shell/shell_resources.h"

#include <string>

#include "draw/text_encoding.h"

int WxIdForCommand(int commandNumber) {
  switch (commandNumber) {
    case 57600: return wxID_NEW;
    case 57601: return wxID_OPEN;
    case 57602: return wxID_CLOSE;
    case 57603: return wxID_SAVE;
    case 57604: return wxID_SAVEAS;
    case 57606: return wxID_PRINT_SETUP;
    case 57607: return wxID_PRINT;
    case 57609: return wxID_PREVIEW;
    case 57634: return wxID_COPY;
    case 57635: return wxID_CUT;
    case 57637: return wxID_PASTE;
    case 57643: return wxID_UNDO;
    case 57664: return wxID_ABOUT;
    case 57665: return wxID_EXIT;
    case kCommandRefresh: return kIdRefresh;
    case kCommandSwitchDisplayMode: return kIdSwitchDisplayMode;
    case kCommandShowWarnings: return kIdShowWarnings;
    case kCommandResetZoom: return kIdResetZoom;
    case kCommandWatchFile: return kIdWatchFile;
    case kCommandExportImage: return kIdExportImage;
    case kCommandExportData: return kIdExportData;
    case kCommandLogFrequencyAxis: return kIdLogFrequencyAxis;
    case kCommandMagnitudeInDb: return kIdMagnitudeInDb;
    case kCommandContinueAfterErrors: return kIdContinueAfterErrors;
    case kCommandInputOwnScale: return kIdInputOwnScale;
    case kCommandImpedances: return kIdImpedances;
    case kCommandMeasurements: return kIdMeasurements;
    case kCommandTolerances: return kIdTolerances;
    case kCommandPolesZeros: return kIdPolesZeros;
    case kCommandSensitivities: return kIdSensitivities;
    case kCommandElementStep: return kIdElementStep;
    case kCommandNextPane: return kIdNextPane;
    case kCommandPreviousPane: return kIdPreviousPane;
    default: return 0;
  }
}

wxString FromWindows1252(std::string_view text) {
  // A byte above 0x7F grows to several: 0xD6 becomes the two bytes 0xC3 0x96. The length is
  // therefore taken from the converted string, not from `text`.
  const std::string utf8 = Windows1252ToUtf8(text);
  return wxString::FromUTF8(utf8.data(), utf8.size());
}

// compat: W1, W8 German resource texts; QELMO menu item
const std::vector<PopupResource>& MainMenuResource() {
  // Hex escapes are split from the following letters, which would otherwise extend them.
  static const std::vector<PopupResource> menu = {
      {"&Datei",
       {{57601,
         "\xD6"
         "&ffnen...\tStrg+O",
         "\xD6"
         "ffnet ein bestehendes Dokument.\n\xD6"
         "ffnen"},
        {kCommandRefresh, "&Refresh  \tStrg+R", "Aktualisiert die Anzeige"},
        // compat: W23 menu 128 gains the export, zoom and file-watch items
        {kCommandExportImage, "Bild &exportieren...",
         "Speichert die Anzeige als PNG-, SVG- oder PDF-Datei"},
        {kCommandExportData, "&Daten exportieren...",
         "Speichert die Ergebnisse als CSV- oder JSON-Datei"},
        {0, nullptr, nullptr},
        // compat: W11, W16 printing is in the menu; the recent files follow as the frame adds them.
        {57607, "Drucken...\tStrg+P", "Druckt das aktive Dokument.\nDrucken"},
        {57609, "Seitenansicht", "Zeigt ganze Seiten an.\nSeitenansicht"},
        {0, nullptr, nullptr},
        {57665, "&Beenden",
         "Verl\xE4\xDF"
         "t die Anwendung; fragt, ob Dokumente gespeichert werden sollen.\nBeenden"}}},
      {"&Ansicht",
       {{kCommandSwitchDisplayMode, "Darstellungmodus umschalten \tStrg+M",
         "Wechselt zwischen den Darstellungsmodi (0 -> 1 -> 2)"},
        {kCommandShowWarnings, "&Warnungen...",
         "Zeigt die Warnungen zur gelesenen Netzwerkdatei\nWarnungen"},
        {kCommandResetZoom,
         "Zoom zur\xFC"
         "cksetzen\tStrg+0",
         "Zeigt wieder den Frequenzbereich der Datei"},
        {kCommandWatchFile, "Datei beobachten",
         "Liest die Datei neu, sobald sie sich auf der Platte \xE4ndert"},
        {kCommandLogFrequencyAxis, "Logarithmische Frequenzachse\tStrg+L",
         "Zeigt die Frequenz logarithmisch und tastet in gleichen Verh\xE4"
         "ltnissen ab",
         true},
        {kCommandMagnitudeInDb, "Betrag in dB\tStrg+D", "Zeigt den Betrag als 20 log |H| in dB",
         true},
        // compat: W47 a switch: after a file's error the box's OK returns to the window.
        {kCommandContinueAfterErrors, "Nach Fehlern weiterarbeiten",
         "Zeigt nach einem Fehler in der Datei die letzten g\xFCltigen Ergebnisse grau, statt "
         "das Programm zu beenden",
         true},
        // compat: W61 a switch: the oscilloscope's input on a scale of its own
        {kCommandInputOwnScale, "Eingang eigene Skala",
         "Zeigt die Eingangsspannung im Oszilloskop auf einer eigenen Skala am rechten Rand", true},
        // compat: W62 a switch: the Bode charts show Zin and Zout
        {kCommandImpedances, "Impedanzen",
         "Zeigt Eingangs- und Ausgangsimpedanz in Betrag und Phase an Stelle der "
         "\xDC"
         "bertragungsfunktion",
         true},
        // compat: W66 a switch: the figures of the Bode plot in the panel and on the chart
        {kCommandMeasurements, "Messwerte",
         "Zeigt Resonanz, -3-dB-Grenzen, Bandbreite, G\xFCte, Durchg\xE4nge und Steigungen im "
         "Informationsfeld und markiert sie im Betragsdiagramm",
         true},
        // compat: W68 a switch: the pole-zero chart in the oscilloscope's place
        {kCommandPolesZeros, "Pol-Nullstellen",
         "Zeigt die Pole und Nullstellen von H(s) an der Stelle des Oszilloskops", true},
        // compat: W78 a switch: the five largest sensitivities of H in the information panel
        {kCommandSensitivities, "Empfindlichkeiten",
         "Zeigt die f\xFCnf gr\xF6\xDFten Empfindlichkeiten von H bei der Frequenz unter der "
         "Maus, sonst bei der Quellfrequenz",
         true},
        // compat: W71 curves for several values of one element
        {kCommandElementStep, "Element variieren...",
         "Zeigt die Kurven f\xFCr mehrere Werte eines Elements \xFC"
         "bereinander"},
        // compat: W75 the band of the tolerances' runs behind the Bode curves
        {kCommandTolerances, "Toleranzen...",
         "Zeigt das Band der Kurven, die Bauteiltoleranzen ergeben (Monte Carlo)"}}},
      {"&?",
       {{57664,
         "Inf&o \xFC"
         "ber QELMO",
         "Zeigt Programminformationen und die Versionsnummer an\nInfo"}}},
  };
  return menu;
}

// compat: W8 German resource texts
const std::vector<AcceleratorResource>& AcceleratorTableResource() {
  // The keys stand here and again in the menu texts, as with Ctrl+O for 57601, so a changed key
  // has to be changed in both. Some commands, such as 57643, have keys but no menu item, and some
  // have two keys.
  static const std::vector<AcceleratorResource> table = {
      {wxACCEL_CTRL, 'O', 57601},
      {wxACCEL_CTRL, 'R', kCommandRefresh},
      {wxACCEL_CTRL, 'M', kCommandSwitchDisplayMode},
      {wxACCEL_CTRL, 'L', kCommandLogFrequencyAxis},
      {wxACCEL_CTRL, 'D', kCommandMagnitudeInDb},
      {wxACCEL_CTRL, 'N', 57600},
      {wxACCEL_CTRL, 'S', 57603},
      {wxACCEL_CTRL, 'P', 57607},
      {wxACCEL_CTRL, 'Z', 57643},
      {wxACCEL_ALT, WXK_BACK, 57643},
      {wxACCEL_CTRL, 'X', 57635},
      {wxACCEL_SHIFT, WXK_DELETE, 57635},
      {wxACCEL_CTRL, 'C', 57634},
      {wxACCEL_CTRL, WXK_INSERT, 57634},
      {wxACCEL_CTRL, 'V', 57637},
      {wxACCEL_SHIFT, WXK_INSERT, 57637},
      {wxACCEL_NORMAL, WXK_F6, kCommandNextPane},
      {wxACCEL_SHIFT, WXK_F6, kCommandPreviousPane},
  };
  return table;
}

wxString WarningCountText(std::size_t count) {
  if (count == 0) return wxString();
  if (count == 1) return "1 Warnung";
  return wxString::Format("%zu Warnungen", count);
}

std::string_view MenuLabelPart(std::string_view text) {
  // Without a tab, find gives npos and substr returns the whole text. The result is a view into
  // the caller's characters and must not outlive them.
  return text.substr(0, text.find('\t'));
}

std::string_view PromptPart(std::string_view prompt) {
  return prompt.substr(0, prompt.find('\n'));
}

// Takes the modifiers off the front one by one until a single key is left: "Strg+O" sets
// wxACCEL_CTRL, then leaves "O". The names are compared exactly, so "Ctrl" or "strg" is refused.
// `entry` is written only on success.
bool ParseMenuAccelerator(std::string_view text, wxAcceleratorEntry& entry) {
  const std::size_t tab = text.find('\t');
  if (tab == std::string_view::npos) return false;
  std::string_view keys = text.substr(tab + 1);
  int flags = wxACCEL_NORMAL;
  for (;;) {
    const std::size_t plus = keys.find('+');
    // A plus in last place ends the loop instead of counting as a separator. "Strg++" thus leaves
    // "+" as the key, which the letter and digit test below refuses.
    if (plus == std::string_view::npos || plus + 1 == keys.size()) break;
    const std::string_view modifier = keys.substr(0, plus);
    if (modifier == "Strg") {
      flags |= wxACCEL_CTRL;
    } else if (modifier == "Umschalt") {
      flags |= wxACCEL_SHIFT;
    } else if (modifier == "Alt") {
      flags |= wxACCEL_ALT;
    } else {
      return false;
    }
    keys.remove_prefix(plus + 1);
  }
  // One letter or digit; the menus name no other key.
  if (keys.size() != 1) return false;
  const char key = keys[0];
  const bool letter = key >= 'A' && key <= 'Z';
  const bool digit = key >= '0' && key <= '9';
  if (!letter && !digit) return false;
  // The command is left at 0, because the text names only the key; the caller has to supply the
  // identifier.
  entry.Set(flags, key, 0);
  return true;
}
