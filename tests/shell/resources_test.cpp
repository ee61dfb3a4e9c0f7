/*
 * Pins the shell's resource tables and their text helpers to literal expected values: menus,
 * accelerators, status bar texts, command numbers and the Windows-1252 conversion. The expected
 * rows are written out here and not computed from the tables, so a changed byte, number or
 * position shows up as a failure. The menu and accelerator tests compare table sizes with fatal
 * assertions before they index, because a shorter table would be read past its end.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/shell/shell_resources.h"

namespace {

// Walks a flat list of rows and compares command, text and prompt with the table. The rows number
// 9, 14 and 1 per popup, like the sizes asserted below, so an added menu item needs both a row and
// a new size.
TEST(ShellResources, MenuTextsAreTheResourceBytes) {
  const auto& menu = MainMenuResource();
  ASSERT_EQ(menu.size(), 3u);
  EXPECT_STREQ(menu[0].title, "&Datei");
  EXPECT_STREQ(menu[1].title, "&Ansicht");
  EXPECT_STREQ(menu[2].title, "&?");

  // Popup and item are zero-based indices into the menu, so the order of the rows is free: item 13
  // of popup 1 stands between items 9 and 10. A null prompt skips the prompt comparison.
  struct Expected {
    std::size_t popup, item;
    int command;
    const char* text;  // nullptr for a separator
    const char* prompt;
  };
  // The bytes are Windows-1252. A hex escape takes in every hex digit that follows, so a literal
  // is split where the next letter is one: \xD6 and ffnet in one literal would read as \xD6ff,
  // while in \xD6& the ampersand ends the escape.
  const Expected cases[] = {
      {0, 0, 57601, "\xD6&ffnen...\tStrg+O",
       "\xD6"
       "ffnet ein bestehendes Dokument.\n\xD6"
       "ffnen"},
      {0, 1, 32771, "&Refresh  \tStrg+R", "Aktualisiert die Anzeige"},
      {0, 2, 32776, "Bild &exportieren...", "Speichert die Anzeige als PNG-, SVG- oder PDF-Datei"},
      {0, 3, 32777, "&Daten exportieren...", "Speichert die Ergebnisse als CSV- oder JSON-Datei"},
      {0, 4, 0, nullptr, nullptr},
      {0, 5, 57607, "Drucken...\tStrg+P", "Druckt das aktive Dokument.\nDrucken"},
      {0, 6, 57609, "Seitenansicht", "Zeigt ganze Seiten an.\nSeitenansicht"},
      {0, 7, 0, nullptr, nullptr},
      {0, 8, 57665, "&Beenden",
       "Verl\xE4\xDF"
       "t die Anwendung; fragt, ob Dokumente gespeichert werden sollen.\nBeenden"},
      {1, 0, 32772, "Darstellungmodus umschalten \tStrg+M",
       "Wechselt zwischen den Darstellungsmodi (0 -> 1 -> 2)"},
      {1, 1, 32773, "&Warnungen...", "Zeigt die Warnungen zur gelesenen Netzwerkdatei\nWarnungen"},
      {1, 2, 32774,
       "Zoom zur\xFC"
       "cksetzen\tStrg+0",
       "Zeigt wieder den Frequenzbereich der Datei"},
      {1, 3, 32775, "Datei beobachten",
       "Liest die Datei neu, sobald sie sich auf der Platte \xE4ndert"},
      {1, 4, 32778, "Logarithmische Frequenzachse\tStrg+L",
       "Zeigt die Frequenz logarithmisch und tastet in gleichen Verh\xE4"
       "ltnissen ab"},
      {1, 5, 32779, "Betrag in dB\tStrg+D", "Zeigt den Betrag als 20 log |H| in dB"},
      {1, 6, 32780, "Nach Fehlern weiterarbeiten",
       "Zeigt nach einem Fehler in der Datei die letzten g\xFCltigen Ergebnisse grau, statt das "
       "Programm zu beenden"},
      {1, 7, 32781, "Eingang eigene Skala",
       "Zeigt die Eingangsspannung im Oszilloskop auf einer eigenen Skala am rechten Rand"},
      {1, 8, 32782, "Impedanzen",
       "Zeigt Eingangs- und Ausgangsimpedanz in Betrag und Phase an Stelle der \xDC"
       "bertragungsfunktion"},
      {1, 9, 32783, "Messwerte",
       "Zeigt Resonanz, -3-dB-Grenzen, Bandbreite, G\xFCte, Durchg\xE4nge und Steigungen im "
       "Informationsfeld und markiert sie im Betragsdiagramm"},
      {1, 13, 32786, "Toleranzen...",
       "Zeigt das Band der Kurven, die Bauteiltoleranzen ergeben (Monte Carlo)"},
      {1, 10, 32784, "Pol-Nullstellen",
       "Zeigt die Pole und Nullstellen von H(s) an der Stelle des Oszilloskops"},
      {1, 11, 32787, "Empfindlichkeiten",
       "Zeigt die f\xFCnf gr\xF6\xDFten Empfindlichkeiten von H bei der Frequenz unter der Maus, "
       "sonst bei der Quellfrequenz"},
      {1, 12, 32785, "Element variieren...",
       "Zeigt die Kurven f\xFCr mehrere Werte eines Elements \xFC"
       "bereinander"},
      {2, 0, 57664,
       "Inf&o \xFC"
       "ber QELMO",
       nullptr},
  };
  ASSERT_EQ(menu[0].items.size(), 9u);
  ASSERT_EQ(menu[1].items.size(), 14u);
  EXPECT_FALSE(menu[1].items[0].check);
  EXPECT_FALSE(menu[1].items[2].check);
  EXPECT_TRUE(menu[1].items[4].check);
  EXPECT_TRUE(menu[1].items[5].check);
  EXPECT_TRUE(menu[1].items[6].check);
  EXPECT_TRUE(menu[1].items[7].check);
  EXPECT_TRUE(menu[1].items[8].check);
  EXPECT_TRUE(menu[1].items[9].check);
  EXPECT_TRUE(menu[1].items[10].check);
  EXPECT_TRUE(menu[1].items[11].check);
  EXPECT_FALSE(menu[1].items[12].check);
  EXPECT_FALSE(menu[1].items[13].check);
  ASSERT_EQ(menu[2].items.size(), 1u);
  for (const Expected& expected : cases) {
    SCOPED_TRACE("popup " + std::to_string(expected.popup) + " item " +
                 std::to_string(expected.item));
    const MenuItemResource& item = menu[expected.popup].items[expected.item];
    EXPECT_EQ(item.command, expected.command);
    if (expected.text == nullptr) {
      EXPECT_EQ(item.text, nullptr);
      continue;
    }
    ASSERT_NE(item.text, nullptr);
    EXPECT_EQ(std::string(item.text), std::string(expected.text));
    if (expected.prompt != nullptr) {
      EXPECT_EQ(std::string(item.prompt), expected.prompt);
    }
  }
  // The About prompt's short form.
  const std::string about = menu[2].items[0].prompt;
  // Only the part from the line feed on is compared, so the long prompt before it may change
  // freely. Without a line feed, find returns npos and substr throws, which also fails the test.
  EXPECT_EQ(about.substr(about.find('\n')), "\nInfo");
}

TEST(ShellResources, OpenTextIsWindows1252) {
  // "Ö" is the single byte 0xD6; the two blanks before the Refresh tab and the one before the
  // display-mode tab are part of the texts.
  const std::string open = MainMenuResource()[0].items[0].text;
  // Where char is signed the byte 0xD6 reads as -42 and would not equal 214, hence the cast.
  EXPECT_EQ(static_cast<unsigned char>(open[0]), 0xD6);
  // X stands for the one-byte letter and the added 1 for the ampersand: 16 + 1 = 17 bytes. In
  // UTF-8 the letter would take two bytes and the text 18.
  EXPECT_EQ(open.size(), std::string("Xffnen...\tStrg+O").size() + 1);
  // find gives the index of the first blank: after the ampersand and 7 letters that is 8, and
  // below, after 16 letters, a blank and 10 letters, it is 27.
  EXPECT_EQ(std::string(MainMenuResource()[0].items[1].text).find("  \t"), 8u);
  EXPECT_EQ(std::string(MainMenuResource()[1].items[0].text).find(" \t"), 27u);
}

TEST(ShellResources, StatusBarTexts) {
  EXPECT_STREQ(kIdleText, "Bereit");
  EXPECT_STREQ(kCapsLockText, "UF");
  EXPECT_STREQ(kNumLockText, "NUM");
  EXPECT_STREQ(kScrollLockText, "RF");
}

// Compares row by row, so the order of the table counts as well as its 18 entries. A command with
// two keys, such as 57643 under Ctrl+Z and Alt+Back, has a row for each.
TEST(ShellResources, AcceleratorTableHoldsEveryKey) {
  struct Key {
    const char* name;
    int flags, key, command;
  };
  const Key expected[] = {
      {"Ctrl+O", wxACCEL_CTRL, 'O', 57601},  {"Ctrl+R", wxACCEL_CTRL, 'R', 32771},
      {"Ctrl+M", wxACCEL_CTRL, 'M', 32772},  {"Ctrl+L", wxACCEL_CTRL, 'L', 32778},
      {"Ctrl+D", wxACCEL_CTRL, 'D', 32779},  {"Ctrl+N", wxACCEL_CTRL, 'N', 57600},
      {"Ctrl+S", wxACCEL_CTRL, 'S', 57603},  {"Ctrl+P", wxACCEL_CTRL, 'P', 57607},
      {"Ctrl+Z", wxACCEL_CTRL, 'Z', 57643},  {"Alt+Back", wxACCEL_ALT, WXK_BACK, 57643},
      {"Ctrl+X", wxACCEL_CTRL, 'X', 57635},  {"Shift+Del", wxACCEL_SHIFT, WXK_DELETE, 57635},
      {"Ctrl+C", wxACCEL_CTRL, 'C', 57634},  {"Ctrl+Ins", wxACCEL_CTRL, WXK_INSERT, 57634},
      {"Ctrl+V", wxACCEL_CTRL, 'V', 57637},  {"Shift+Ins", wxACCEL_SHIFT, WXK_INSERT, 57637},
      {"F6", wxACCEL_NORMAL, WXK_F6, 57680}, {"Shift+F6", wxACCEL_SHIFT, WXK_F6, 57681},
  };
  const auto& table = AcceleratorTableResource();
  ASSERT_EQ(table.size(), std::size(expected));
  for (std::size_t i = 0; i < table.size(); ++i) {
    SCOPED_TRACE(expected[i].name);
    EXPECT_EQ(table[i].flags, expected[i].flags);
    EXPECT_EQ(table[i].keyCode, expected[i].key);
    EXPECT_EQ(table[i].command, expected[i].command);
  }
}

// The program's own numbers are not shifted by one fixed amount: 32771 less its offset 1 is 32770,
// but 32781 less its offset 14 is 32767. Offsets 3 and 4 belong to 57680 and 57681.
TEST(ShellResources, CommandNumbersMapToToolkitIds) {
  // Menu identifiers must stay below 0x7FFF; the program's own commands are mapped there.
  struct Case {
    int command;
    int id;
  };
  const Case cases[] = {
      {57600, wxID_NEW},
      {57601, wxID_OPEN},
      {57603, wxID_SAVE},
      {57606, wxID_PRINT_SETUP},
      {57607, wxID_PRINT},
      {57609, wxID_PREVIEW},
      {57634, wxID_COPY},
      {57635, wxID_CUT},
      {57637, wxID_PASTE},
      {57643, wxID_UNDO},
      {57664, wxID_ABOUT},
      {57665, wxID_EXIT},
      {32771, wxID_HIGHEST + 1},
      {32772, wxID_HIGHEST + 2},
      {57680, wxID_HIGHEST + 3},
      {57681, wxID_HIGHEST + 4},
      // "Eingang eigene Skala", after the identifiers the window had before it.
      {32781, wxID_HIGHEST + 14},
      // "Messwerte".
      {32783, wxID_HIGHEST + 16},
      // "Toleranzen...".
      {32786, wxID_HIGHEST + 19},
      // "Pol-Nullstellen".
      {32784, wxID_HIGHEST + 17},
      // "Empfindlichkeiten", clear of the identifiers other items took meanwhile.
      {32787, wxID_HIGHEST + 20},
      // "Element variieren...".
      {32785, wxID_HIGHEST + 18},
      {12345, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    EXPECT_EQ(WxIdForCommand(c.command), c.id);
    // 32771 is already above 0x7FFF, which is 32767, so passing the command number through
    // unchanged would fail here. The unknown 12345 has to give 0.
    EXPECT_LT(WxIdForCommand(c.command), 0x7FFF);
  }
}

// The key text is what follows the tab. Strg and Umschalt count as modifiers and a single letter
// as the key; a text without a tab, an English modifier, a missing key or the key name Pos1 has to
// be rejected.
TEST(ShellResources, MenuAcceleratorsReadTheGermanControlKey) {
  struct Case {
    const char* text;
    bool parsed;
    int flags;
    int key;
  };
  const Case cases[] = {
      {"\xD6&ffnen...\tStrg+O", true, wxACCEL_CTRL, 'O'},
      {"&Refresh  \tStrg+R", true, wxACCEL_CTRL, 'R'},
      {"Darstellungmodus umschalten \tStrg+M", true, wxACCEL_CTRL, 'M'},
      {"x\tStrg+Umschalt+F", true, wxACCEL_CTRL | wxACCEL_SHIFT, 'F'},
      {"&Beenden", false, 0, 0},
      {"x\tCtrl+O", false, 0, 0},
      {"x\tStrg+", false, 0, 0},
      {"x\tStrg+Pos1", false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    wxAcceleratorEntry entry;
    ASSERT_EQ(ParseMenuAccelerator(c.text, entry), c.parsed);
    // entry is compared only after a successful parse; what a rejected text leaves in it is not
    // laid down here.
    if (!c.parsed) continue;
    EXPECT_EQ(entry.GetFlags(), c.flags);
    EXPECT_EQ(entry.GetKeyCode(), c.key);
  }
  // The label ends right at the tab and keeps the two blanks before it; PromptPart cuts at the
  // line feed in the same way. A text without its separator comes back whole.
  EXPECT_EQ(MenuLabelPart("&Refresh  \tStrg+R"), "&Refresh  ");
  EXPECT_EQ(MenuLabelPart("&Beenden"), "&Beenden");
  EXPECT_EQ(PromptPart("Verl\xE4\xDF"
                       "t die Anwendung.\nBeenden"),
            "Verl\xE4\xDF"
            "t die Anwendung.");
  EXPECT_EQ(PromptPart("Aktualisiert die Anzeige"), "Aktualisiert die Anzeige");
}

TEST(ShellResources, Windows1252ReachesTheToolkitAsUnicode) {
  EXPECT_EQ(FromWindows1252("\xD6"
                            "ffnen"),
            wxString(L"\u00D6ffnen"));
  EXPECT_EQ(FromWindows1252("Verl\xE4\xDF"
                            "t"),
            wxString(L"Verl\u00E4\u00DFt"));
  EXPECT_EQ(FromWindows1252("Inf&o \xFC"
                            "ber QELMO"),
            wxString(L"Inf&o \u00FCber QELMO"));
}

}  // namespace
