// The window program driven through the toolkit's own event routing, with the Open dialog,
// the boxes and the end of the process replaced, and every paint recorded.
#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/display.h>
#include <wx/filehistory.h>
#include <wx/menu.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "app/error_report.h"
#include "app/reload.h"
#include "app/shell/about_dialog.h"
#include "app/shell/element_step_dialog.h"
#include "app/shell/network_document.h"
#include "app/shell/shell_resources.h"
#include "app/shell/view_switches.h"
#include "app/shell/warnings_dialog.h"
#include "app/start_screen.h"
#include "errors/errors.h"
#include "shell_test_support.h"

namespace shell_test {
namespace {

// Which screen a recorded paint shows, told by the texts only that screen draws.
std::string ScreenOf(const PaintLog& log, std::size_t paint) {
  const bool magnitude = log.HasText(paint, "Magnitude");
  const bool oscilloscope = log.HasText(paint, "Oscilloscope");
  const bool info = log.HasText(paint, "Network Informations");
  if (log.HasText(paint, kWelcomeNotice)) return "welcome";
  if (log.HasText(paint, kErrorNotice)) return "error";
  if (log.HasText(paint, "Window size is too small")) return "too small";
  if (magnitude && oscilloscope && info) return "mode 0";
  if (magnitude && !oscilloscope && info) return "mode 1";
  if (!magnitude && oscilloscope && info) return "mode 2";
  return "unknown";
}

std::string WithDisplayMode(const std::string& path, int mode) {
  std::string text = ReadFile(path);
  const std::string key = "/Darstellungsmodus\n";
  const std::size_t at = text.find(key);
  if (at == std::string::npos) return text + key + std::to_string(mode) + "\n";
  return text.substr(0, at) + key + std::to_string(mode) + "\n";
}

wxString Title(MainFrame& frame) {
  return frame.GetTitle();
}

class ShellCommands : public ShellFixture {
 protected:
  // Opens `path` through the Open command and waits for the repaint that analyses it.
  void OpenAndPaint(const std::string& path) {
    fake.fileAnswers.push_back(wxString(path));
    const int before = PaintCount();
    ASSERT_TRUE(SendCommand(57601));
    ASSERT_TRUE(WaitForPaint(before));
    ASSERT_TRUE(PumpUntil([&] { return !Session().pendingPath.has_value(); }));
  }
  std::size_t LastPaint() const { return fake.paints->paints.size() - 1; }

  TempDir dir;
};

TEST_F(ShellCommands, StartsWithTheWelcomeScreenAndTheFrameworkTitle) {
  ASSERT_TRUE(StartApp());
  EXPECT_TRUE(Frame().IsShown());
  EXPECT_EQ(Title(Frame()), "Unbenannt - pelu1");
  EXPECT_EQ(ScreenOf(*fake.paints, LastPaint()), "welcome");
  EXPECT_EQ(Session().runCount, 0);
  EXPECT_FALSE(Session().loaded);
  EXPECT_FALSE(Session().pendingPath.has_value());
  // The view fills the frame's client area, and the draw area is the view's client size.
  const wxSize client = Frame().Canvas()->GetClientSize();
  EXPECT_EQ(client, Frame().GetClientSize());
  EXPECT_EQ(Session().layout.width, client.x);
  EXPECT_EQ(Session().layout.height, client.y);
}

TEST_F(ShellCommands, StatusBarHasTheMessagePaneAndThreeIndicators) {
  ASSERT_TRUE(StartApp());
  wxStatusBar* bar = Frame().StatusBar();
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(Frame().GetStatusBar(), bar);
  ASSERT_EQ(bar->GetFieldsCount(), 5);
  EXPECT_EQ(bar->GetStatusText(0), "Bereit");
  // The warnings pane after the indicators is empty and takes no room before any file.
  EXPECT_EQ(bar->GetStatusText(MainFrame::kWarningsPane), "");
  wxRect warnings;
  ASSERT_TRUE(bar->GetFieldRect(MainFrame::kWarningsPane, warnings));
  EXPECT_LE(warnings.width, 2);
  // Each indicator pane is wide enough for its text; the message pane takes the rest.
  const char* indicators[] = {"UF", "NUM", "RF"};
  for (int pane = 1; pane < 4; ++pane) {
    SCOPED_TRACE(indicators[pane - 1]);
    wxRect rect;
    ASSERT_TRUE(bar->GetFieldRect(pane, rect));
    EXPECT_GE(rect.width, bar->GetTextExtent(indicators[pane - 1]).x);
  }
  wxRect message;
  ASSERT_TRUE(bar->GetFieldRect(0, message));
  EXPECT_GT(message.width, Frame().GetClientSize().x / 2);
}

TEST_F(ShellCommands, MenuPromptShowsInTheMessagePaneWhileHighlighted) {
  ASSERT_TRUE(StartApp());
  struct Case {
    int command;
    wxString prompt;
  };
  const Case cases[] = {
      {57601, wxString(L"\u00D6ffnet ein bestehendes Dokument.")},
      {32771, "Aktualisiert die Anzeige"},
      {32772, "Wechselt zwischen den Darstellungsmodi (0 -> 1 -> 2)"},
      {32778,
       wxString(L"Zeigt die Frequenz logarithmisch und tastet in gleichen Verh\u00E4ltnissen ab")},
      {32779, "Zeigt den Betrag als 20 log |H| in dB"},
      // -1: the Exit item, which has an identifier of its own.
      {-1, wxString(
               L"Verl\u00E4\u00DFt die Anwendung; fragt, ob Dokumente gespeichert werden sollen.")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    const int id = c.command == -1 ? kIdExitMenuItem : WxIdForCommand(c.command);
    wxMenuEvent highlight(wxEVT_MENU_HIGHLIGHT, id);
    highlight.SetEventObject(&Frame());
    Frame().GetEventHandler()->ProcessEvent(highlight);
    EXPECT_EQ(Frame().StatusBar()->GetStatusText(0), c.prompt);
  }
}

TEST_F(ShellCommands, MenuBarIsMenu128) {
  ASSERT_TRUE(StartApp());
  wxMenuBar* bar = Frame().GetMenuBar();
  ASSERT_NE(bar, nullptr);
  ASSERT_EQ(bar->GetMenuCount(), 3u);
  EXPECT_EQ(bar->GetMenuLabel(0), "&Datei");
  EXPECT_EQ(bar->GetMenuLabel(1), "&Ansicht");
  EXPECT_EQ(bar->GetMenuLabel(2), "&?");

  struct Item {
    int menu;
    std::size_t position;
    int id;
    wxString label;  // mnemonic kept, key part left out
    int accelFlags;  // 0 and key 0: no accelerator
    int accelKey;
  };
  // Recent files from earlier runs of this profile come between the second separator and
  // Beenden, with a separator of their own.
  const std::size_t recent = std::min<std::size_t>(App().DocManager()->GetHistoryFilesCount(), 4);
  const std::size_t exitPosition = recent == 0 ? 8 : 9 + recent;
  const Item items[] = {
      {0, 0, wxID_OPEN, wxString(L"\u00D6&ffnen..."), wxACCEL_CTRL, 'O'},
      {0, 1, WxIdForCommand(32771), "&Refresh  ", wxACCEL_CTRL, 'R'},
      {0, 2, kIdExportImage, "Bild &exportieren...", 0, 0},
      {0, 3, kIdExportData, "&Daten exportieren...", 0, 0},
      {0, 5, wxID_PRINT, "Drucken...", wxACCEL_CTRL, 'P'},
      {0, 6, wxID_PREVIEW, "Seitenansicht", 0, 0},
      {0, exitPosition, kIdExitMenuItem, "&Beenden", 0, 0},
      {1, 0, WxIdForCommand(32772), "Darstellungmodus umschalten ", wxACCEL_CTRL, 'M'},
      {1, 1, WxIdForCommand(32773), "&Warnungen...", 0, 0},
      {1, 2, kIdResetZoom, wxString(L"Zoom zur\u00FCcksetzen"), wxACCEL_CTRL, '0'},
      {1, 3, kIdWatchFile, "Datei beobachten", 0, 0},
      {1, 4, WxIdForCommand(32778), "Logarithmische Frequenzachse", wxACCEL_CTRL, 'L'},
      {1, 5, WxIdForCommand(32779), "Betrag in dB", wxACCEL_CTRL, 'D'},
      {1, 6, kIdContinueAfterErrors, "Nach Fehlern weiterarbeiten", 0, 0},
      {1, 7, kIdInputOwnScale, "Eingang eigene Skala", 0, 0},
      {1, 8, kIdImpedances, "Impedanzen", 0, 0},
      {1, 9, kIdMeasurements, "Messwerte", 0, 0},
      {1, 13, kIdTolerances, "Toleranzen...", 0, 0},
      {1, 10, kIdPolesZeros, "Pol-Nullstellen", 0, 0},
      {1, 11, kIdSensitivities, "Empfindlichkeiten", 0, 0},
      {1, 12, kIdElementStep, "Element variieren...", 0, 0},
      {2, 0, wxID_ABOUT, wxString(L"Inf&o \u00FCber QELMO"), 0, 0},
  };
  EXPECT_EQ(bar->GetMenu(0)->GetMenuItemCount(), exitPosition + 1);
  EXPECT_TRUE(bar->GetMenu(0)->FindItemByPosition(4)->IsSeparator());
  EXPECT_TRUE(bar->GetMenu(0)->FindItemByPosition(7)->IsSeparator());
  EXPECT_EQ(bar->GetMenu(1)->GetMenuItemCount(), 14u);
  EXPECT_FALSE(bar->GetMenu(1)->FindItemByPosition(0)->IsCheckable());
  EXPECT_TRUE(bar->GetMenu(1)->FindItemByPosition(4)->IsCheckable());
  EXPECT_TRUE(bar->GetMenu(1)->FindItemByPosition(5)->IsCheckable());
  EXPECT_TRUE(bar->GetMenu(1)->FindItemByPosition(3)->IsCheckable());
  EXPECT_TRUE(bar->GetMenu(1)->FindItemByPosition(6)->IsCheckable());
  EXPECT_TRUE(bar->GetMenu(1)->FindItemByPosition(7)->IsCheckable());
  EXPECT_TRUE(bar->GetMenu(1)->FindItemByPosition(8)->IsCheckable());
  EXPECT_TRUE(bar->GetMenu(1)->FindItemByPosition(9)->IsCheckable());
  EXPECT_TRUE(bar->GetMenu(1)->FindItemByPosition(10)->IsCheckable());
  EXPECT_TRUE(bar->GetMenu(1)->FindItemByPosition(11)->IsCheckable());
  EXPECT_FALSE(bar->GetMenu(1)->FindItemByPosition(12)->IsCheckable());
  EXPECT_FALSE(bar->GetMenu(1)->FindItemByPosition(13)->IsCheckable());
  EXPECT_EQ(bar->GetMenu(2)->GetMenuItemCount(), 1u);
  for (const Item& item : items) {
    SCOPED_TRACE(item.label.utf8_string());
    wxMenuItem* menuItem = bar->GetMenu(item.menu)->FindItemByPosition(item.position);
    ASSERT_NE(menuItem, nullptr);
    EXPECT_EQ(menuItem->GetId(), item.id);
    EXPECT_EQ(menuItem->GetItemLabel().BeforeFirst('\t'), item.label);
    std::unique_ptr<wxAcceleratorEntry> accel(menuItem->GetAccel());
    if (item.accelKey == 0) {
      EXPECT_EQ(accel, nullptr);
    } else {
      ASSERT_NE(accel, nullptr);
      EXPECT_EQ(accel->GetFlags(), item.accelFlags);
      EXPECT_EQ(accel->GetKeyCode(), item.accelKey);
    }
  }
}

TEST_F(ShellCommands, FrameAcceleratorTableHoldsEveryKey) {
  ASSERT_TRUE(StartApp());
  const wxAcceleratorTable* table = Frame().GetAcceleratorTable();
  ASSERT_NE(table, nullptr);
  ASSERT_TRUE(table->IsOk());
  struct Key {
    const char* name;
    int key;
    bool control, shift, alt;
    int id;
  };
  const Key keys[] = {
      {"Ctrl+O", 'O', true, false, false, wxID_OPEN},
      {"Ctrl+R", 'R', true, false, false, WxIdForCommand(32771)},
      {"Ctrl+M", 'M', true, false, false, WxIdForCommand(32772)},
      {"Ctrl+L", 'L', true, false, false, WxIdForCommand(32778)},
      {"Ctrl+D", 'D', true, false, false, WxIdForCommand(32779)},
      {"Ctrl+N", 'N', true, false, false, wxID_NEW},
      {"Ctrl+S", 'S', true, false, false, wxID_SAVE},
      {"Ctrl+P", 'P', true, false, false, wxID_PRINT},
      {"Ctrl+Z", 'Z', true, false, false, wxID_UNDO},
      {"Alt+Back", WXK_BACK, false, false, true, wxID_UNDO},
      {"Ctrl+X", 'X', true, false, false, wxID_CUT},
      {"Shift+Delete", WXK_DELETE, false, true, false, wxID_CUT},
      {"Ctrl+C", 'C', true, false, false, wxID_COPY},
      {"Ctrl+Insert", WXK_INSERT, true, false, false, wxID_COPY},
      {"Ctrl+V", 'V', true, false, false, wxID_PASTE},
      {"Shift+Insert", WXK_INSERT, false, true, false, wxID_PASTE},
      {"F6", WXK_F6, false, false, false, WxIdForCommand(57680)},
      {"Shift+F6", WXK_F6, false, true, false, WxIdForCommand(57681)},
      {"O alone", 'O', false, false, false, -1},
      {"Ctrl+Q", 'Q', true, false, false, -1},
  };
  for (const Key& key : keys) {
    SCOPED_TRACE(key.name);
    wxKeyEvent press(wxEVT_KEY_DOWN);
    press.m_keyCode = key.key;
    press.m_controlDown = key.control;
    press.m_shiftDown = key.shift;
    press.m_altDown = key.alt;
    EXPECT_EQ(table->GetCommand(press), key.id);
  }
}

TEST_F(ShellCommands, UnhandledKeysReachNobody) {
  ASSERT_TRUE(StartApp());
  const ViewSession before = Session();
  // Ctrl+C (57634) copies the screen; the export tests hold it.
  for (int command : {57680, 57681, 57635, 57637}) {
    SCOPED_TRACE(command);
    EXPECT_FALSE(SendCommand(command));
  }
  EXPECT_EQ(Session().pendingPath, before.pendingPath);
  EXPECT_EQ(Session().runCount, before.runCount);
}

TEST_F(ShellCommands, OpenSetsTitleAndPendingPathAndTheNextPaintAnalyses) {
  const std::string path = dir.Write("filter.txt", ReadFile(ExampleFile("rc-lowpass.txt")));
  ASSERT_TRUE(StartApp());
  fake.fileAnswers.push_back(wxString(path));
  const int paintsBefore = PaintCount();
  ASSERT_TRUE(SendCommand(57601));
  EXPECT_EQ(fake.fileDialogs, 1);
  // The command itself neither reads nor computes.
  EXPECT_EQ(Session().pendingPath, path);
  EXPECT_EQ(Session().runCount, 0);
  EXPECT_EQ(Title(Frame()), "filter.txt - Vizerad");

  ASSERT_TRUE(WaitForPaint(paintsBefore));
  EXPECT_EQ(Session().runCount, 1);
  EXPECT_TRUE(Session().loaded);
  EXPECT_FALSE(Session().pendingPath.has_value());
  EXPECT_EQ(Session().lastLoadedPath, path);
  // rc-lowpass sweeps 400 interior points: 403 results with the source frequency.
  EXPECT_EQ(Model().results().frequencies.size(), 403u);
  EXPECT_EQ(ScreenOf(*fake.paints, LastPaint()), "mode 0");
  // The run counter is written at (0, 0) before the screen covers it.
  const DrawCall* counter = fake.paints->paints[LastPaint()].empty()
                                ? nullptr
                                : &fake.paints->paints[LastPaint()].front();
  ASSERT_NE(counter, nullptr);
  EXPECT_EQ(counter->kind, DrawCall::Kind::Text);
  EXPECT_EQ(counter->text, "1");
  EXPECT_EQ(counter->x1, 0);
  EXPECT_EQ(counter->y1, 0);
  EXPECT_TRUE(fake.boxes.empty());
  EXPECT_TRUE(fake.exitStatuses.empty());
}

TEST_F(ShellCommands, CancellingOpenChangesNothing) {
  const std::string path = dir.Write("filter.txt", ReadFile(ExampleFile("rc-lowpass.txt")));
  ASSERT_TRUE(StartApp());
  OpenAndPaint(path);
  const wxString title = Title(Frame());
  const ViewSession before = Session();
  const std::size_t paintsBefore = fake.paints->paints.size();

  ASSERT_TRUE(SendCommand(57601));  // nothing queued: the dialog is cancelled
  EXPECT_EQ(fake.fileDialogs, 2);
  PumpFor(150);
  EXPECT_EQ(Title(Frame()), title);
  EXPECT_EQ(Session().pendingPath, before.pendingPath);
  EXPECT_EQ(Session().lastLoadedPath, before.lastLoadedPath);
  EXPECT_EQ(Session().runCount, before.runCount);
  // Nothing asked for a repaint.
  EXPECT_EQ(fake.paints->paints.size(), paintsBefore);
}

TEST_F(ShellCommands, ThreeModeSwitchesShowOneTwoZeroWithoutReading) {
  const std::string path = dir.Write("filter.txt", ReadFile(ExampleFile("rc-lowpass.txt")));
  ASSERT_TRUE(StartApp());
  OpenAndPaint(path);
  ASSERT_EQ(Settings().displayMode, 0);
  const char* expected[] = {"mode 1", "mode 2", "mode 0"};
  for (int press = 0; press < 3; ++press) {
    SCOPED_TRACE(expected[press]);
    const int before = PaintCount();
    ASSERT_TRUE(SendCommand(32772));
    EXPECT_EQ(Settings().displayMode, (press + 1) % 3);
    ASSERT_TRUE(WaitForPaint(before));
    EXPECT_EQ(ScreenOf(*fake.paints, LastPaint()), expected[press]);
    EXPECT_EQ(Session().runCount, 1);
  }
}

TEST_F(ShellCommands, ScaleItemsStartFromTheFileSweepAgainOrOnlyRedraw) {
  std::string text = ReadFile(ExampleFile("rc-lowpass.txt"));  // 1 Hz to 10 kHz, N = 400
  text += "/Betragsachse\ndB\n";
  const std::string path = dir.Write("bode.txt", text);
  ASSERT_TRUE(StartApp());
  OpenAndPaint(path);
  wxMenu* view = Frame().GetMenuBar()->GetMenu(1);
  const auto checked = [&](int command) {
    Frame().UpdateWindowUI();
    return view->IsChecked(WxIdForCommand(command));
  };
  EXPECT_EQ(Settings().magnitudeScale, MagnitudeScale::Decibel);
  EXPECT_FALSE(checked(32778));
  EXPECT_TRUE(checked(32779));
  const std::vector<double> linear = Model().results().frequencies;
  EXPECT_EQ(linear[1], 1.0 + 9999.0 / 401.0);

  // The frequency axis: the next repaint sweeps in equal ratios, without reading the file.
  int before = PaintCount();
  ASSERT_TRUE(SendCommand(32778));
  ASSERT_TRUE(WaitForPaint(before));
  EXPECT_TRUE(checked(32778));
  EXPECT_EQ(Session().runCount, 1);
  const std::vector<double>& log = Model().results().frequencies;
  ASSERT_EQ(log.size(), 403u);
  EXPECT_NEAR(log[1], std::pow(10.0, 4.0 / 401.0), 1e-12);
  EXPECT_EQ(log[401], 10000.0);

  // The magnitude scale only redraws: the same results.
  before = PaintCount();
  const std::vector<double> magnitude = Model().results().magnitude;
  ASSERT_TRUE(SendCommand(32779));
  ASSERT_TRUE(WaitForPaint(before));
  EXPECT_FALSE(checked(32779));
  EXPECT_EQ(Settings().magnitudeScale, MagnitudeScale::Linear);
  EXPECT_EQ(Model().results().magnitude, magnitude);
  EXPECT_EQ(Session().runCount, 1);

  // Refresh returns to the file's scales.
  before = PaintCount();
  ASSERT_TRUE(SendCommand(32771));
  ASSERT_TRUE(WaitForPaint(before));
  ASSERT_TRUE(PumpUntil([&] { return Session().runCount == 2; }));
  EXPECT_EQ(Settings().frequencyAxis, FrequencyAxis::Linear);
  EXPECT_EQ(Settings().magnitudeScale, MagnitudeScale::Decibel);
  EXPECT_EQ(Model().results().frequencies, linear);
  EXPECT_FALSE(checked(32778));
  EXPECT_TRUE(checked(32779));
}

TEST_F(ShellCommands, ModeSwitchFromValuesOutsideTheCycle) {
  ASSERT_TRUE(StartApp());
  struct Case {
    int from, to;
  };
  const Case cases[] = {{0, 1}, {1, 2}, {2, 0}, {5, 0}, {3, 0}, {-1, 0}, {-3, -2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.from) + " -> " + std::to_string(c.to));
    Settings().displayMode = c.from;
    ASSERT_TRUE(SendCommand(32772));
    EXPECT_EQ(Settings().displayMode, c.to);
  }
}

TEST_F(ShellCommands, RefreshReadsTheFileAgainAndRestoresItsMode) {
  const std::string path =
      dir.Write("mode1.txt", WithDisplayMode(ExampleFile("rc-lowpass.txt"), 1));
  ASSERT_TRUE(StartApp());
  OpenAndPaint(path);
  ASSERT_EQ(Settings().displayMode, 1);
  EXPECT_EQ(ScreenOf(*fake.paints, LastPaint()), "mode 1");
  const wxString title = Title(Frame());
  ASSERT_TRUE(SendCommand(32772));
  ASSERT_TRUE(SendCommand(32772));
  ASSERT_EQ(Settings().displayMode, 0);
  // The switch changes the view's mode; the model keeps the file's.
  EXPECT_EQ(Model().network().displayMode, 1);

  const int before = PaintCount();
  ASSERT_TRUE(SendCommand(32771));
  EXPECT_EQ(Session().pendingPath, path);
  ASSERT_TRUE(WaitForPaint(before));
  ASSERT_TRUE(PumpUntil([&] { return Session().runCount == 2; }));
  EXPECT_EQ(Settings().displayMode, 1);
  EXPECT_EQ(ScreenOf(*fake.paints, LastPaint()), "mode 1");
  EXPECT_EQ(Title(Frame()), title);
}

// A file on the command line (or from a file manager) only named the document: the start screen
// still asked for a file, and Refresh then read the empty path.
TEST_F(ShellCommands, CommandLineFileIsOpenedAsOpenOpensIt) {
  const std::string path = dir.Write("filter.txt", ReadFile(ExampleFile("rc-lowpass.txt")));
  struct Case {
    const char* name;
    std::string argument;
  };
  const Case cases[] = {
      {"full path", path},
      {"relative to the current directory",
       std::filesystem::relative(path, std::filesystem::current_path()).string()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StopApp();
    fake = FakeShell{};
    ASSERT_TRUE(StartApp(wxString(c.argument)));
    ASSERT_TRUE(PumpUntil([&] { return Session().loaded; }));
    EXPECT_EQ(Title(Frame()), "filter.txt - Vizerad");
    EXPECT_EQ(Session().runCount, 1);
    EXPECT_FALSE(Session().pendingPath.has_value());
    EXPECT_EQ(Session().lastLoadedPath, path);
    EXPECT_EQ(Model().results().frequencies.size(), 403u);
    EXPECT_EQ(ScreenOf(*fake.paints, LastPaint()), "mode 0");
    EXPECT_TRUE(fake.boxes.empty());
    // Refresh reads the same file again.
    const int before = PaintCount();
    ASSERT_TRUE(SendCommand(32771));
    ASSERT_TRUE(WaitForPaint(before));
    ASSERT_TRUE(PumpUntil([&] { return Session().runCount == 2; }));
    EXPECT_EQ(ScreenOf(*fake.paints, LastPaint()), "mode 0");
    EXPECT_TRUE(fake.exitStatuses.empty());
    // The opened file goes to the recent-file list.
    wxFileHistory* history = App().DocManager()->GetFileHistory();
    ASSERT_NE(history, nullptr);
    EXPECT_EQ(history->GetMaxFiles(), 4);
    ASSERT_GE(history->GetCount(), 1u);
    EXPECT_EQ(history->GetHistoryFile(0), wxString(path));
  }
}

TEST_F(ShellCommands, RecentFileListIsKeptInTheUsersProfile) {
  const std::string path = dir.Write("filter.txt", ReadFile(ExampleFile("rc-lowpass.txt")));
  ASSERT_TRUE(StartApp(wxString(path)));
  StopApp();
  const std::string profile = VizeradApp::ProfilePath().utf8_string();
  const char* configHome = std::getenv("XDG_CONFIG_HOME");
  ASSERT_NE(configHome, nullptr);
  EXPECT_EQ(profile, std::string(configHome) + "/vizerad/vizerad.conf");
  EXPECT_NE(ReadFile(profile).find(path), std::string::npos) << ReadFile(profile);

  ASSERT_TRUE(StartApp());
  wxFileHistory* history = App().DocManager()->GetFileHistory();
  ASSERT_GE(history->GetCount(), 1u);
  EXPECT_EQ(history->GetHistoryFile(0), wxString(path));
  // The Datei menu lists it from the start.
  wxMenuItem* first = Frame().GetMenuBar()->GetMenu(0)->FindChildItem(wxID_FILE1);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->GetItemLabel(), "&1 " + wxString(path));
}

// The recent-file entries of the Datei menu, top to bottom, and whether they sit between a
// separator and Beenden with a separator of their own.
std::vector<wxString> RecentFileLabels(MainFrame& frame, bool* placed) {
  wxMenu* file = frame.GetMenuBar()->GetMenu(0);
  std::vector<wxString> labels;
  std::size_t first = 0;
  for (std::size_t i = 0; i < file->GetMenuItemCount(); ++i) {
    wxMenuItem* item = file->FindItemByPosition(i);
    if (item->GetId() < wxID_FILE1 || item->GetId() > wxID_FILE9) continue;
    if (labels.empty()) first = i;
    labels.push_back(item->GetItemLabel());
  }
  const std::size_t after = first + labels.size();
  *placed = !labels.empty() && first > 0 && file->FindItemByPosition(first - 1)->IsSeparator() &&
            after + 1 < file->GetMenuItemCount() &&
            file->FindItemByPosition(after)->IsSeparator() &&
            file->FindItemByPosition(after + 1)->GetId() == kIdExitMenuItem;
  return labels;
}

// Regression: a file chosen in the Open dialog never entered the recent-file list, and no
// menu showed the list.
TEST_F(ShellCommands, OpenListsTheLastFourFilesAboveBeenden) {
  std::vector<std::string> paths;
  for (const char* name : {"a.txt", "b.txt", "c&d.txt", "e.txt", "f.txt"}) {
    paths.push_back(dir.Write(name, ReadFile(ExampleFile("rc-lowpass.txt"))));
  }
  ASSERT_TRUE(StartApp());
  // None left from earlier tests of this run.
  while (App().DocManager()->GetHistoryFilesCount() > 0) {
    App().DocManager()->RemoveFileFromHistory(0);
  }
  Frame().UpdateRecentFileMenu();
  bool none = false;
  EXPECT_TRUE(RecentFileLabels(Frame(), &none).empty());
  // Open, Refresh, the two exports, printing and preview, two separators, Beenden.
  EXPECT_EQ(Frame().GetMenuBar()->GetMenu(0)->GetMenuItemCount(), 9u);
  OpenAndPaint(paths[0]);
  bool placed = false;
  std::vector<wxString> labels = RecentFileLabels(Frame(), &placed);
  ASSERT_EQ(labels.size(), 1u);
  EXPECT_TRUE(placed);
  EXPECT_EQ(labels[0], "&1 " + wxString(paths[0]));

  for (std::size_t i = 1; i < paths.size(); ++i) OpenAndPaint(paths[i]);
  labels = RecentFileLabels(Frame(), &placed);
  EXPECT_TRUE(placed);
  // Newest first; the oldest of five is gone; an ampersand shows as itself.
  wxString ampersand = wxString(paths[2]);
  ampersand.Replace("&", "&&");
  const std::vector<wxString> expected = {"&1 " + wxString(paths[4]), "&2 " + wxString(paths[3]),
                                          "&3 " + ampersand, "&4 " + wxString(paths[1])};
  EXPECT_EQ(labels, expected);

  // Opening a listed file again moves it to the top.
  OpenAndPaint(paths[1]);
  labels = RecentFileLabels(Frame(), &placed);
  ASSERT_EQ(labels.size(), 4u);
  EXPECT_EQ(labels[0], "&1 " + wxString(paths[1]));
  EXPECT_EQ(labels[1], "&2 " + wxString(paths[4]));
  // Each entry's prompt names what it does.
  const wxMenuItem* entry = Frame().GetMenuBar()->GetMenu(0)->FindChildItem(wxID_FILE1);
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->GetHelp(), wxString(L"\u00D6ffnet dieses Dokument."));
}

// Regression: the message pane went blank when the pointer left the items of an open menu.
TEST_F(ShellCommands, MessagePaneShowsBereitWhenNoItemIsHighlighted) {
  ASSERT_TRUE(StartApp());
  auto highlight = [&](int id) {
    wxMenuEvent event(wxEVT_MENU_HIGHLIGHT, id);
    event.SetEventObject(&Frame());
    Frame().GetEventHandler()->ProcessEvent(event);
    return Frame().StatusBar()->GetStatusText(0);
  };
  struct Case {
    const char* name;
    int id;
    wxString text;
  };
  const Case cases[] = {
      {"Open", wxID_OPEN, wxString(L"\u00D6ffnet ein bestehendes Dokument.")},
      {"no item", wxID_NONE, "Bereit"},
      {"Refresh", WxIdForCommand(32771), "Aktualisiert die Anzeige"},
      {"a separator", wxID_SEPARATOR, "Bereit"},
      {"Drucken", wxID_PRINT, "Druckt das aktive Dokument."},
      {"no item again", wxID_NONE, "Bereit"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(highlight(c.id), c.text);
  }
  // The menu closes: the pane shows what it showed before the menu opened.
  wxMenuEvent close(wxEVT_MENU_CLOSE, wxID_ANY, Frame().GetMenuBar()->GetMenu(0));
  close.SetEventObject(&Frame());
  Frame().GetEventHandler()->ProcessEvent(close);
  EXPECT_EQ(Frame().StatusBar()->GetStatusText(0), "Bereit");
}

// A missing command-line file ended the start-up with status 255 and no word.
TEST_F(ShellCommands, MissingCommandLineFileTakesTheErrorPath) {
  testing::internal::CaptureStdout();
  ASSERT_TRUE(StartApp(wxString(dir.path() + "/missing.txt")));
  ASSERT_TRUE(PumpUntil([&] { return !fake.exitStatuses.empty(); }));
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(out, "\n\nErrorcode: 1 String: Config file: File not found\n");
  EXPECT_EQ(Title(Frame()), "missing.txt - Vizerad");
  EXPECT_EQ(ScreenOf(*fake.paints, LastPaint()), "error");
  ASSERT_EQ(fake.boxes.size(), 1u);
  EXPECT_EQ(fake.boxes[0].caption, "Error");
  EXPECT_EQ(fake.boxes[0].text,
            "Config file: File not found\n\n" + dir.path() + "/missing.txt: does not exist");
  EXPECT_EQ(fake.events, (std::vector<std::string>{"box", "box answered", "exit 1"}));
}

TEST_F(ShellCommands, NewDocumentKeepsTheSessionAndRedraws) {
  const std::string path = dir.Write("filter.txt", ReadFile(ExampleFile("rc-lowpass.txt")));
  ASSERT_TRUE(StartApp());
  OpenAndPaint(path);
  ASSERT_TRUE(SendCommand(32772));
  const ViewSession before = Session();
  const std::vector<double> magnitude = Model().results().magnitude;
  const int before_paints = PaintCount();
  const NetworkDocument* documentBefore = &Document();
  const NetworkView* viewBefore = &View();

  ASSERT_TRUE(SendCommand(57600));
  EXPECT_EQ(Title(Frame()), "Unbenannt - pelu1");
  ASSERT_TRUE(WaitForPaint(before_paints));
  EXPECT_EQ(Session().pendingPath, before.pendingPath);
  EXPECT_EQ(Session().lastLoadedPath, before.lastLoadedPath);
  EXPECT_EQ(Session().loaded, before.loaded);
  EXPECT_EQ(Session().runCount, before.runCount);
  EXPECT_EQ(Settings().displayMode, 1);
  EXPECT_EQ(Model().results().magnitude, magnitude);
  EXPECT_EQ(ScreenOf(*fake.paints, LastPaint()), "mode 1");
  // Still exactly one document: the same one, drawn by the same view, which keep the model
  // and the view's state.
  ASSERT_EQ(App().DocManager()->GetDocumentsVector().size(), 1u);
  ASSERT_NE(Frame().Canvas()->View(), nullptr);
  EXPECT_EQ(&Document(), documentBefore);
  EXPECT_EQ(&View(), viewBefore);
}

// Regression: a recent file only named the document (as the command line does) and was
// neither read nor shown.
TEST_F(ShellCommands, RecentFileOpensAsOpenDoes) {
  const std::string analysed = dir.Write("filter.txt", ReadFile(ExampleFile("rc-lowpass.txt")));
  const std::string recent = dir.Write("recent.txt", ReadFile(ExampleFile("rl-highpass.txt")));
  ASSERT_TRUE(StartApp());
  OpenAndPaint(analysed);
  wxFileHistory* history = App().DocManager()->GetFileHistory();
  ASSERT_NE(history, nullptr);
  history->AddFileToHistory(wxString(recent));
  const ViewSession before = Session();
  const std::vector<double> magnitude = Model().results().magnitude;

  // The first entry of the list, as its menu item would send it.
  wxCommandEvent command(wxEVT_MENU, history->GetBaseId());
  command.SetEventObject(&Frame());
  const int paints = PaintCount();
  ASSERT_TRUE(Frame().GetEventHandler()->ProcessEvent(command));
  EXPECT_EQ(Title(Frame()), "recent.txt - Vizerad");
  EXPECT_EQ(history->GetHistoryFile(0), wxString(recent));
  ASSERT_EQ(App().DocManager()->GetDocumentsVector().size(), 1u);
  EXPECT_EQ(Session().pendingPath, recent);
  // The next repaint reads and analyses it.
  ASSERT_TRUE(WaitForPaint(paints));
  ASSERT_TRUE(PumpUntil([&] { return !Session().pendingPath.has_value(); }));
  EXPECT_EQ(Session().lastLoadedPath, recent);
  EXPECT_EQ(Session().runCount, before.runCount + 1);
  EXPECT_NE(Model().results().magnitude, magnitude);
  EXPECT_EQ(ScreenOf(*fake.paints, LastPaint()), "mode 0");
  bool placed = false;
  const std::vector<wxString> labels = RecentFileLabels(Frame(), &placed);
  ASSERT_FALSE(labels.empty());
  EXPECT_EQ(labels.front(), "&1 " + wxString(recent));
}

// Ctrl+S crashed in the framework's Save As dialog (on the start screen, after New and after
// Open), and the framework's save would have written the empty document over the file picked
// in that dialog or over the command-line file: a network data file lost.
TEST_F(ShellCommands, SaveAndSaveAsStoreNothingAndTouchNoFile) {
  const std::string content = ReadFile(ExampleFile("rc-lowpass.txt"));
  struct Case {
    const char* name;
    bool commandLineFile;
    bool openFile;
    bool newDocument;
  };
  const Case cases[] = {
      {"start screen", false, false, false},
      {"command-line file", true, false, false},
      {"after Open", false, true, false},
      {"after New", false, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StopApp();
    fake = FakeShell{};
    const std::string path = dir.Write("filter.txt", content);
    ASSERT_TRUE(
        StartApp(c.commandLineFile ? std::optional<wxString>(wxString(path)) : std::nullopt));
    if (c.openFile) OpenAndPaint(path);
    if (c.newDocument) {
      ASSERT_TRUE(SendCommand(57600));
    }
    const ViewSession before = Session();
    const wxString title = Title(Frame());
    const auto files = [&] {
      std::vector<std::string> names;
      for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        names.push_back(entry.path().filename().string());
      }
      std::sort(names.begin(), names.end());
      return names;
    };
    const std::vector<std::string> filesBefore = files();

    struct Command {
      const char* name;
      int id;
    };
    for (const Command& command :
         {Command{"Save (Ctrl+S)", wxID_SAVE}, Command{"Save As", wxID_SAVEAS}}) {
      SCOPED_TRACE(command.name);
      wxCommandEvent event(wxEVT_MENU, command.id);
      event.SetEventObject(&Frame());
      EXPECT_TRUE(Frame().GetEventHandler()->ProcessEvent(event));
      PumpFor(50);
      // No dialog came up, and the window is the only one.
      EXPECT_EQ(fake.fileDialogs, c.openFile ? 1 : 0);
      EXPECT_EQ(wxTopLevelWindows.size(), 1u);
    }
    // The framework's storing under a name, as its save would have called it.
    EXPECT_TRUE(Document().OnSaveDocument(wxString(path)));

    EXPECT_EQ(ReadFile(path), content);
    EXPECT_EQ(files(), filesBefore);
    ASSERT_NE(App().MainWindow(), nullptr);
    EXPECT_FALSE(Document().IsModified());
    EXPECT_EQ(Title(Frame()), title);
    EXPECT_EQ(Session().pendingPath, before.pendingPath);
    EXPECT_EQ(Session().lastLoadedPath, before.lastLoadedPath);
    EXPECT_EQ(Session().runCount, before.runCount);
    EXPECT_TRUE(fake.exitStatuses.empty());
  }
}

TEST_F(ShellCommands, ResizingRedrawsTheWholeViewAtTheNewSize) {
  const std::string path = dir.Write("filter.txt", ReadFile(ExampleFile("rc-lowpass.txt")));
  ASSERT_TRUE(StartApp());
  OpenAndPaint(path);
  struct Case {
    int width, height;
    const char* screen;
  };
  const Case cases[] = {{900, 700, "mode 0"}, {420, 260, "too small"}, {1000, 640, "mode 0"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    const int before = PaintCount();
    Frame().SetSize(c.width, c.height);
    ASSERT_TRUE(PumpUntil([&] {
      return PaintCount() > before &&
             Session().layout.width == Frame().Canvas()->GetClientSize().x &&
             Session().layout.height == Frame().Canvas()->GetClientSize().y;
    }));
    const wxSize client = Frame().Canvas()->GetClientSize();
    EXPECT_LT(client.x, c.width + 1);
    EXPECT_EQ(ScreenOf(*fake.paints, LastPaint()), c.screen);
    // The background box spans the whole new client area: (0, 0)-(W - 1, H - 1).
    bool background = false;
    for (const DrawCall& call : fake.paints->paints[LastPaint()]) {
      if (call.kind == DrawCall::Kind::Rectangle && call.x1 == 0 && call.y1 == 0 &&
          call.x2 == client.x - 1 && call.y2 == client.y - 1) {
        background = true;
      }
    }
    EXPECT_TRUE(background);
    EXPECT_EQ(Session().runCount, 1);
  }
}

TEST_F(ShellCommands, AboutShowsTheInfoDialog) {
  ASSERT_TRUE(StartApp());
  wxString version;
  bool iconOk = false;
  int okId = 0;
  bool okDefault = false;
  fake.inspectDialog = [&](wxDialog& dialog) {
    auto& info = dynamic_cast<AboutDialog&>(dialog);
    version = info.VersionText()->GetLabel();
    iconOk = info.Icon()->GetBitmap().IsOk();
    okId = info.OkButton()->GetId();
    okDefault = info.GetDefaultItem() == info.OkButton();
    EXPECT_EQ(info.OkButton()->GetLabel(), "OK");
    // The OK button sits right of the text, the icon left of it.
    EXPECT_LT(info.Icon()->GetPosition().x, info.VersionText()->GetPosition().x);
    EXPECT_LT(info.VersionText()->GetPosition().x, info.OkButton()->GetPosition().x);
  };
  EXPECT_TRUE(SendCommand(57664));
  ASSERT_EQ(fake.dialogTitles.size(), 1u);
  EXPECT_EQ(fake.dialogTitles[0], wxString(L"Info \u00FCber pelu1"));
  EXPECT_EQ(version, "QELMO v 1.0");
  EXPECT_TRUE(iconOk);
  EXPECT_EQ(okId, wxID_OK);
  EXPECT_TRUE(okDefault);
}

TEST_F(ShellCommands, ExitClosesTheMainWindow) {
  ASSERT_TRUE(StartApp());
  MainFrame* frame = App().MainWindow();
  EXPECT_TRUE(SendCommand(57665));
  EXPECT_TRUE(PumpUntil([&] {
    return std::find(wxTopLevelWindows.begin(), wxTopLevelWindows.end(), frame) ==
           wxTopLevelWindows.end();
  }));
  // The application forgets the window the toolkit deleted (it used to keep the pointer, and
  // the fixture's StopApp read the freed window through it).
  EXPECT_EQ(App().MainWindow(), nullptr);
  EXPECT_TRUE(App().DocManager()->GetDocumentsVector().empty());
}

TEST_F(ShellCommands, ExitMenuItemClosesTheMainWindowToo) {
  ASSERT_TRUE(StartApp());
  MainFrame* frame = App().MainWindow();
  wxCommandEvent command(wxEVT_MENU, kIdExitMenuItem);
  command.SetEventObject(frame);
  EXPECT_TRUE(frame->GetEventHandler()->ProcessEvent(command));
  EXPECT_TRUE(PumpUntil([&] {
    return std::find(wxTopLevelWindows.begin(), wxTopLevelWindows.end(), frame) ==
           wxTopLevelWindows.end();
  }));
  // The application forgets the window the toolkit deleted (it used to keep the pointer, and
  // the fixture's StopApp read the freed window through it).
  EXPECT_EQ(App().MainWindow(), nullptr);
}

TEST_F(ShellCommands, FatalErrorDrawsTheErrorScreenThenOneBoxThenExitsWithOne) {
  ASSERT_TRUE(StartApp());
  // Refresh before anything was loaded: the empty path is pending and cannot be read.
  testing::internal::CaptureStdout();
  const int before = PaintCount();
  ASSERT_TRUE(SendCommand(32771));
  EXPECT_EQ(Session().pendingPath, std::string());
  ASSERT_TRUE(WaitForPaint(before));
  ASSERT_TRUE(PumpUntil([&] { return !fake.exitStatuses.empty(); }));
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(out, "\n\nErrorcode: 1 String: Config file: File not found\n");
  EXPECT_EQ(ScreenOf(*fake.paints, LastPaint()), "error");
  ASSERT_EQ(fake.boxes.size(), 1u);
  EXPECT_EQ(fake.boxes[0].type, kMessageBoxOk);
  EXPECT_EQ(fake.boxes[0].caption, "Error");
  // The empty path has no name to show; the detail says what is wrong with it.
  EXPECT_EQ(fake.boxes[0].text, "Config file: File not found\n\ndoes not exist");
  EXPECT_EQ(fake.events, (std::vector<std::string>{"box", "box answered", "exit 1"}));
  EXPECT_TRUE(Errors().errorBoxShown);
}

// "Eingang eigene Skala" is off unless switched on, and remembered in the profile: on, the
// oscilloscope shows u_out on its frame's axis and u_in on a second one at the right, through
// every run of a file and the next start; off, the one voltage axis of before.
TEST_F(ShellCommands, InputOwnScaleIsOffUntilSwitchedOnAndRemembered) {
  ASSERT_TRUE(StartApp());
  wxMenuItem* item = Frame().GetMenuBar()->FindItem(kIdInputOwnScale);
  ASSERT_NE(item, nullptr);
  EXPECT_FALSE(item->IsChecked());
  EXPECT_FALSE(ReadViewSwitch(App().Profile(), kInputOwnScaleSetting));
  OpenAndPaint(ExampleFile("amplifier.txt"));
  std::size_t paint = RepaintNow();
  EXPECT_TRUE(fake.paints->HasText(paint, "U in [ V]"));
  EXPECT_FALSE(fake.paints->HasText(paint, "u_in in [ V]"));

  ASSERT_TRUE(SendCommand(32781));
  EXPECT_TRUE(item->IsChecked());
  EXPECT_TRUE(Settings().inputOwnScale);
  EXPECT_TRUE(ReadViewSwitch(App().Profile(), kInputOwnScaleSetting));
  paint = RepaintNow();
  // The amplifier's 37 V output on the frame's axis, its 0.1 V input on its own.
  EXPECT_TRUE(fake.paints->HasText(paint, "u_out in [ V]"));
  EXPECT_TRUE(fake.paints->HasText(paint, "u_in in [ V]"));
  EXPECT_TRUE(fake.paints->HasText(paint, "0.080"));
  EXPECT_FALSE(fake.paints->HasText(paint, "U in [ V]"));
  // Refresh reads the file anew and keeps the switch.
  const int before = PaintCount();
  ASSERT_TRUE(SendCommand(kCommandRefresh));
  ASSERT_TRUE(WaitForPaint(before));
  ASSERT_TRUE(PumpUntil([&] { return !Session().pendingPath; }));
  EXPECT_TRUE(Settings().inputOwnScale);
  EXPECT_TRUE(fake.paints->HasText(RepaintNow(), "u_in in [ V]"));

  // Remembered: the next start finds it on, and the first file shows it.
  StopApp();
  ASSERT_TRUE(StartApp());
  item = Frame().GetMenuBar()->FindItem(kIdInputOwnScale);
  ASSERT_NE(item, nullptr);
  EXPECT_TRUE(item->IsChecked());
  OpenAndPaint(ExampleFile("amplifier.txt"));
  EXPECT_TRUE(fake.paints->HasText(RepaintNow(), "u_in in [ V]"));
  ASSERT_TRUE(SendCommand(32781));
  EXPECT_FALSE(item->IsChecked());
  EXPECT_FALSE(ReadViewSwitch(App().Profile(), kInputOwnScaleSetting));
  paint = RepaintNow();
  EXPECT_TRUE(fake.paints->HasText(paint, "U in [ V]"));
  EXPECT_FALSE(fake.paints->HasText(paint, "u_in in [ V]"));
}

// "Impedanzen" is off unless switched on, and remembered in the profile: on, the Bode charts
// show Zin and Zout and the panel their values, through a run of the file and the next start;
// off, H's charts of before.
TEST_F(ShellCommands, ImpedancesIsOffUntilSwitchedOnAndRemembered) {
  EXPECT_EQ(WxIdForCommand(32782), wxID_HIGHEST + 15);
  ASSERT_TRUE(StartApp());
  wxMenuItem* item = Frame().GetMenuBar()->FindItem(kIdImpedances);
  ASSERT_NE(item, nullptr);
  EXPECT_FALSE(item->IsChecked());
  EXPECT_FALSE(ReadViewSwitch(App().Profile(), kImpedancesSetting));
  OpenAndPaint(ExampleFile("common-emitter.txt"));
  std::size_t paint = RepaintNow();
  EXPECT_TRUE(fake.paints->HasText(paint, "Magnitude"));
  EXPECT_FALSE(fake.paints->HasText(paint, "Impedance phase"));

  ASSERT_TRUE(SendCommand(32782));
  EXPECT_TRUE(item->IsChecked());
  EXPECT_TRUE(Settings().impedances);
  EXPECT_TRUE(ReadViewSwitch(App().Profile(), kImpedancesSetting));
  paint = RepaintNow();
  EXPECT_TRUE(fake.paints->HasText(paint, "Impedance"));
  EXPECT_TRUE(fake.paints->HasText(paint, "Impedance phase"));
  EXPECT_TRUE(fake.paints->HasText(paint, "Zout"));
  EXPECT_TRUE(fake.paints->HasText(paint, "2.62 k"));
  EXPECT_FALSE(fake.paints->HasText(paint, "Magnitude"));
  const int before = PaintCount();
  ASSERT_TRUE(SendCommand(kCommandRefresh));
  ASSERT_TRUE(WaitForPaint(before));
  ASSERT_TRUE(PumpUntil([&] { return !Session().pendingPath; }));
  EXPECT_TRUE(Settings().impedances);
  EXPECT_TRUE(fake.paints->HasText(RepaintNow(), "Impedance phase"));

  StopApp();
  ASSERT_TRUE(StartApp());
  item = Frame().GetMenuBar()->FindItem(kIdImpedances);
  ASSERT_NE(item, nullptr);
  EXPECT_TRUE(item->IsChecked());
  OpenAndPaint(ExampleFile("common-emitter.txt"));
  EXPECT_TRUE(fake.paints->HasText(RepaintNow(), "Impedance phase"));
  ASSERT_TRUE(SendCommand(32782));
  EXPECT_FALSE(item->IsChecked());
  EXPECT_FALSE(ReadViewSwitch(App().Profile(), kImpedancesSetting));
  paint = RepaintNow();
  EXPECT_TRUE(fake.paints->HasText(paint, "Magnitude"));
  EXPECT_FALSE(fake.paints->HasText(paint, "Zout"));
}

// "Pol-Nullstellen" is off unless switched on, and remembered in the profile: on, the
// pole-zero chart stands in the oscilloscope's place and the panel lists the dominant poles,
// through every run of a file and the next start; off, the oscilloscope of before.
TEST_F(ShellCommands, PolesZerosIsOffUntilSwitchedOnAndRemembered) {
  ASSERT_TRUE(StartApp());
  wxMenuItem* item = Frame().GetMenuBar()->FindItem(kIdPolesZeros);
  ASSERT_NE(item, nullptr);
  EXPECT_FALSE(item->IsChecked());
  EXPECT_FALSE(ReadViewSwitch(App().Profile(), kPolesZerosSetting));
  OpenAndPaint(ExampleFile("rc-lowpass.txt"));
  std::size_t paint = RepaintNow();
  EXPECT_TRUE(fake.paints->HasText(paint, "Oscilloscope"));
  EXPECT_FALSE(fake.paints->HasText(paint, "Poles and Zeros"));

  ASSERT_TRUE(SendCommand(32784));
  EXPECT_TRUE(item->IsChecked());
  EXPECT_TRUE(Settings().polesZeros);
  EXPECT_TRUE(ReadViewSwitch(App().Profile(), kPolesZerosSetting));
  paint = RepaintNow();
  EXPECT_TRUE(fake.paints->HasText(paint, "Poles and Zeros"));
  EXPECT_FALSE(fake.paints->HasText(paint, "Oscilloscope"));
  // The Bode charts stay; the low-pass's one pole at 1/(2 pi RC) in the panel.
  EXPECT_TRUE(fake.paints->HasText(paint, "Magnitude"));
  EXPECT_TRUE(fake.paints->HasText(paint, "159.15  Hz, real"));
  const int before = PaintCount();
  ASSERT_TRUE(SendCommand(kCommandRefresh));
  ASSERT_TRUE(WaitForPaint(before));
  ASSERT_TRUE(PumpUntil([&] { return !Session().pendingPath; }));
  EXPECT_TRUE(Settings().polesZeros);
  EXPECT_TRUE(fake.paints->HasText(RepaintNow(), "Poles and Zeros"));

  StopApp();
  ASSERT_TRUE(StartApp());
  item = Frame().GetMenuBar()->FindItem(kIdPolesZeros);
  ASSERT_NE(item, nullptr);
  EXPECT_TRUE(item->IsChecked());
  OpenAndPaint(ExampleFile("rc-lowpass.txt"));
  EXPECT_TRUE(fake.paints->HasText(RepaintNow(), "Poles and Zeros"));
  ASSERT_TRUE(SendCommand(32784));
  EXPECT_FALSE(item->IsChecked());
  EXPECT_FALSE(ReadViewSwitch(App().Profile(), kPolesZerosSetting));
  EXPECT_TRUE(fake.paints->HasText(RepaintNow(), "Oscilloscope"));
}

// "Empfindlichkeiten" is off unless switched on, and remembered in the profile: on, the
// information panel shows the table of the five largest at the source frequency, through a
// new run of the file and the next start; off, no table.
TEST_F(ShellCommands, SensitivitiesAreOffUntilSwitchedOnAndRemembered) {
  const std::string heading = "Sensitivities at 1000.00  Hz";
  ASSERT_TRUE(StartApp());
  wxMenuItem* item = Frame().GetMenuBar()->FindItem(kIdSensitivities);
  ASSERT_NE(item, nullptr);
  EXPECT_FALSE(item->IsChecked());
  EXPECT_FALSE(ReadViewSwitch(App().Profile(), kSensitivitiesSetting));
  OpenAndPaint(ExampleFile("amplifier.txt"));
  EXPECT_FALSE(fake.paints->HasText(RepaintNow(), heading));

  ASSERT_TRUE(SendCommand(32787));
  EXPECT_TRUE(item->IsChecked());
  EXPECT_TRUE(Settings().sensitivities);
  EXPECT_TRUE(ReadViewSwitch(App().Profile(), kSensitivitiesSetting));
  std::size_t paint = RepaintNow();
  EXPECT_TRUE(fake.paints->HasText(paint, heading));
  EXPECT_TRUE(fake.paints->HasText(paint, "T1.h21"));
  const int before = PaintCount();
  ASSERT_TRUE(SendCommand(kCommandRefresh));
  ASSERT_TRUE(WaitForPaint(before));
  ASSERT_TRUE(PumpUntil([&] { return !Session().pendingPath; }));
  EXPECT_TRUE(Settings().sensitivities);
  EXPECT_TRUE(fake.paints->HasText(RepaintNow(), heading));

  StopApp();
  ASSERT_TRUE(StartApp());
  item = Frame().GetMenuBar()->FindItem(kIdSensitivities);
  ASSERT_NE(item, nullptr);
  EXPECT_TRUE(item->IsChecked());
  OpenAndPaint(ExampleFile("amplifier.txt"));
  EXPECT_TRUE(fake.paints->HasText(RepaintNow(), heading));
  ASSERT_TRUE(SendCommand(32787));
  EXPECT_FALSE(item->IsChecked());
  EXPECT_FALSE(ReadViewSwitch(App().Profile(), kSensitivitiesSetting));
  EXPECT_FALSE(fake.paints->HasText(RepaintNow(), heading));
}

// "Element variieren...": the dialog lists the file's parameters and takes a step, whose
// curves and legend the next paint shows; a value the file's reader refuses is said in a box
// and changes nothing; OK with the values emptied returns to the one curve.
TEST_F(ShellCommands, ElementStepDialogStepsAnElementAndClearingReturnsToOneCurve) {
  ASSERT_TRUE(StartApp());
  OpenAndPaint(ExampleFile("common-emitter.txt"));
  wxArrayString listed;
  std::string element = "BC547.h21";
  std::string values = "50,400";
  fake.inspectDialog = [&](wxDialog& dialog) {
    auto& step = dynamic_cast<ElementStepDialog&>(dialog);
    listed = step.Element()->GetStrings();
    step.Element()->SetValue(wxString::FromUTF8(element));
    step.Values()->SetValue(wxString::FromUTF8(values));
  };
  ASSERT_TRUE(SendCommand(kCommandElementStep));
  EXPECT_EQ(fake.dialogTitles.back(), "Element variieren");
  const std::vector<wxString> names(listed.begin(), listed.end());
  EXPECT_EQ(names, (std::vector<wxString>{"R1", "R2", "C1", "BC547.h11", "BC547.h12", "BC547.h21",
                                          "BC547.h22"}));
  ASSERT_TRUE(Settings().elementStep.has_value());
  EXPECT_EQ(Settings().elementStep->element, "BC547.h21");
  EXPECT_EQ(Settings().elementStep->values, (std::vector<double>{50, 400}));
  std::size_t paint = RepaintNow();
  EXPECT_TRUE(fake.paints->HasText(paint, "BC547.h21 (file: 220)"));
  EXPECT_TRUE(fake.paints->HasText(paint, "400"));

  // A resistance of 0 is no value the reader takes: a box, and the step stays.
  element = "R1";
  values = "1k,0";
  const std::size_t boxes = fake.boxes.size();
  ASSERT_TRUE(SendCommand(kCommandElementStep));
  ASSERT_EQ(fake.boxes.size(), boxes + 1);
  EXPECT_EQ(fake.boxes.back().text,
            "'R1' cannot be 0: a resistor value greater than 0 is needed, not 0 ohm");
  EXPECT_EQ(Settings().elementStep->element, "BC547.h21");

  // The dialog opens with the step shown; emptied, it returns to the one curve.
  std::string shownElement, shownValues;
  fake.inspectDialog = [&](wxDialog& dialog) {
    auto& step = dynamic_cast<ElementStepDialog&>(dialog);
    shownElement = step.Element()->GetValue().utf8_string();
    shownValues = step.Values()->GetValue().utf8_string();
    step.Values()->SetValue("");
  };
  ASSERT_TRUE(SendCommand(kCommandElementStep));
  EXPECT_EQ(shownElement, "BC547.h21");
  EXPECT_EQ(shownValues, "50,400");
  EXPECT_FALSE(Settings().elementStep.has_value());
  paint = RepaintNow();
  EXPECT_FALSE(fake.paints->HasText(paint, "BC547.h21 (file: 220)"));
}

// "Nach Fehlern weiterarbeiten" is off unless switched on, and remembered in the profile; on,
// the box's OK of an error in an opened file returns to the last good results, greyed under the
// error's line, as a live reload that failed shows them, instead of ending the process.
TEST_F(ShellCommands, ContinueAfterErrorsReturnsToTheLastGoodResultsGreyedAfterOk) {
  const std::string good = ReadFile(ExampleFile("rc-lowpass.txt"));
  std::string text = good;
  text.replace(text.find("\n1 2 1k\n"), 8, "\n1 2 -1k\n");
  const std::string bad = dir.Write("bad.txt", text);
  ASSERT_TRUE(StartApp());
  wxMenuItem* item = Frame().GetMenuBar()->FindItem(kIdContinueAfterErrors);
  ASSERT_NE(item, nullptr);
  EXPECT_FALSE(item->IsChecked());
  EXPECT_FALSE(ReadContinueAfterErrorsSetting(App().Profile()));
  ASSERT_TRUE(SendCommand(32780));
  EXPECT_TRUE(item->IsChecked());
  EXPECT_TRUE(ReadContinueAfterErrorsSetting(App().Profile()));
  // Remembered: the next start finds it on.
  StopApp();
  ASSERT_TRUE(StartApp());
  item = Frame().GetMenuBar()->FindItem(kIdContinueAfterErrors);
  ASSERT_NE(item, nullptr);
  EXPECT_TRUE(item->IsChecked());

  OpenAndPaint(ExampleFile("rc-lowpass.txt"));
  const std::size_t points = Model().results().frequencies.size();
  testing::internal::CaptureStdout();
  fake.fileAnswers.push_back(wxString(bad));
  ASSERT_TRUE(SendCommand(57601));
  ASSERT_TRUE(PumpUntil([&] { return fake.events.size() >= 2; }));
  PumpFor(300);
  const std::string consoleLine =
      "Errorcode: 4 String: Config file: resistent specification not correct";
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "\n\n" + consoleLine + "\n");
  // One box, answered, and the process goes on.
  ASSERT_EQ(fake.boxes.size(), 1u);
  EXPECT_EQ(fake.events, (std::vector<std::string>{"box", "box answered"}));
  EXPECT_TRUE(fake.exitStatuses.empty());
  EXPECT_FALSE(Errors().reported.has_value());
  // The last good results stay; the failed file is the one followed and read by Refresh.
  EXPECT_EQ(Model().results().frequencies.size(), points);
  EXPECT_FALSE(Session().pendingPath.has_value());
  EXPECT_EQ(Session().lastLoadedPath, bad);
  EXPECT_EQ(View().Watch().Followed(), bad);
  EXPECT_EQ(Frame().StatusBar()->GetStatusText(0),
            wxString::FromUTF8("Fehler beim Neuladen; die letzten g\xC3\xBCltigen Ergebnisse "
                               "werden grau gezeigt"));
  const std::size_t paint = RepaintNow();
  EXPECT_TRUE(fake.paints->HasText(paint, consoleLine));
  EXPECT_TRUE(fake.paints->HasText(
      paint,
      bad + ":21: '1 2 -1k' (R1) gives the resistor value -1000 ohm, and a value greater than 0 "
            "is needed; expected: node node value, as in 1 3 10k"));
  EXPECT_TRUE(fake.paints->HasText(paint, "RC low-pass 1k / 1u"));
  EXPECT_FALSE(fake.paints->HasText(paint, kErrorNotice));
  for (const DrawCall& call : fake.paints->paints[paint]) {
    if (call.kind == DrawCall::Kind::Text && call.text == "Magnitude") {
      EXPECT_EQ(call.color, GreyingCanvas::Grey(RgbWord(255, 255, 255)));
    }
  }

  // Mended on disk, the file shows up as a live reload shows it; a second error asks again.
  std::ofstream(bad, std::ios::binary) << good;
  View().Watch().ReloadNow();
  ASSERT_TRUE(
      PumpUntil([&] { return !View().Watch().Reloading() && !View().Watch().ReloadDue(); }));
  EXPECT_FALSE(View().Watch().Error().has_value());
  EXPECT_EQ(Frame().StatusBar()->GetStatusText(0), "Bereit");
  std::ofstream(bad, std::ios::binary) << text;
  testing::internal::CaptureStdout();
  const int before = PaintCount();
  ASSERT_TRUE(SendCommand(32771));
  ASSERT_TRUE(WaitForPaint(before));
  ASSERT_TRUE(PumpUntil([&] { return fake.events.size() >= 4; }));
  PumpFor(200);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "\n\n" + consoleLine + "\n");
  EXPECT_EQ(fake.boxes.size(), 2u);
  EXPECT_TRUE(fake.exitStatuses.empty());
  EXPECT_TRUE(View().Watch().Error().has_value());
}

// The closing file dialog uncovers the window a few milliseconds after the paint that raised
// the error, while the box is open. That repaint used to read the file again, write the console
// line a second time and end the process before anyone saw the box.
TEST_F(ShellCommands, RepaintBehindTheErrorBoxDrawsTheErrorScreenWithoutReadingAgain) {
  const std::string good = dir.Write("filter.txt", ReadFile(ExampleFile("rc-lowpass.txt")));
  struct Case {
    const char* name;
    // Makes the next paint raise the error; what the test window shows before does not matter.
    std::function<void()> provoke;
    const char* consoleLine;
  };
  const Case cases[] = {
      {"Refresh before any file", [this] { ASSERT_TRUE(SendCommand(32771)); },
       "\n\nErrorcode: 1 String: Config file: File not found\n"},
      {"Open of a file without an amplitude",
       [this] {
         fake.fileAnswers.push_back(wxString(dir.Write("bad.txt", "/Frequenz\n1k\n")));
         ASSERT_TRUE(SendCommand(57601));
       },
       "\n\nErrorcode: 2 String: Config file: Amplitude not defined\n"},
      {"Refresh after the file was deleted",
       [&] {
         OpenAndPaint(dir.Write("gone.txt", ReadFile(good)));
         std::filesystem::remove(dir.path() + "/gone.txt");
         ASSERT_TRUE(SendCommand(32771));
       },
       "\n\nErrorcode: 1 String: Config file: File not found\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StopApp();
    fake = FakeShell{};
    ASSERT_TRUE(StartApp());
    std::vector<std::size_t> paintsBehindTheBox;
    wxSize sizeBehindTheBox;
    int runsBehindTheBox = -1;
    fake.whileBoxOpen = [&] {
      const int runs = Session().runCount;
      // Uncovered, then resized, behind the open box.
      paintsBehindTheBox.push_back(RepaintNow());
      Frame().SetSize(900, 700);
      const int before = PaintCount();
      EXPECT_TRUE(PumpUntil([&] {
        return PaintCount() > before && Frame().Canvas()->GetClientSize() ==
                                            wxSize(Session().layout.width, Session().layout.height);
      }));
      paintsBehindTheBox.push_back(LastPaint());
      sizeBehindTheBox = Frame().Canvas()->GetClientSize();
      runsBehindTheBox = Session().runCount - runs;
    };
    testing::internal::CaptureStdout();
    c.provoke();
    ASSERT_TRUE(PumpUntil([&] { return !fake.exitStatuses.empty(); }));
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out.substr(out.size() - std::min(out.size(), std::strlen(c.consoleLine))),
              c.consoleLine);
    EXPECT_EQ(CountOccurrences(out, "Errorcode:"), 1) << out;
    // The process ends once, when the box is answered.
    EXPECT_EQ(fake.events, (std::vector<std::string>{"box", "box answered", "exit 1"}));
    EXPECT_EQ(fake.boxes.size(), 1u);
    ASSERT_EQ(paintsBehindTheBox.size(), 2u);
    for (std::size_t paint : paintsBehindTheBox) EXPECT_EQ(ScreenOf(*fake.paints, paint), "error");
    // Nothing was read again behind the box.
    EXPECT_EQ(runsBehindTheBox, 0);
    // The screen behind the box is laid out for the new size: its background spans it.
    bool background = false;
    for (const DrawCall& call : fake.paints->paints[paintsBehindTheBox[1]]) {
      background =
          background || (call.kind == DrawCall::Kind::Rectangle && call.x1 == 0 && call.y1 == 0 &&
                         call.x2 == sizeBehindTheBox.x - 1 && call.y2 == sizeBehindTheBox.y - 1);
    }
    EXPECT_TRUE(background);
  }
}

// A fatal error from a line of a file showed only its fixed message: the box now says where and
// what under it, in UTF-8 whatever the file's own bytes are.
TEST_F(ShellCommands, ErrorBoxNamesWhereAndWhatUnderTheMessage) {
  const std::string good = ReadFile(ExampleFile("rc-lowpass.txt"));
  const std::string resistor = "1 2 1k\n";
  ASSERT_NE(good.find(resistor), std::string::npos);
  const auto withResistor = [&](const std::string& line) {
    std::string text = good;
    text.replace(text.find(resistor), resistor.size(), line);
    return text;
  };
  // The offending line, then the name the element would have had.
  const std::string expected =
      " (R1) has no resistor value, and a value greater than 0 is needed; expected: node node "
      "value, as in 1 3 10k";
  struct Case {
    const char* name;
    std::string content;
    std::string quoted;  // the offending line as the box shows it
  };
  const Case cases[] = {
      {"no value", withResistor("1 2\n"), "'1 2'"},
      {"a Windows-1252 letter", withResistor("1 2 x\xE4\n"), "'1 2 x\xC3\xA4'"},
      {"a UTF-8 letter", withResistor("1 2 x\xC3\xA4\n"), "'1 2 x\xC3\xA4'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StopApp();
    fake = FakeShell{};
    const std::string path = dir.Write("r.txt", c.content);
    ASSERT_TRUE(StartApp());
    testing::internal::CaptureStdout();
    fake.fileAnswers.push_back(wxString(path));
    ASSERT_TRUE(SendCommand(57601));
    ASSERT_TRUE(PumpUntil([&] { return !fake.exitStatuses.empty(); }));
    // The console line stays as it is: the message alone.
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "\n\nErrorcode: 4 String: Config file: resistent specification not correct\n");
    ASSERT_EQ(fake.boxes.size(), 1u);
    EXPECT_EQ(fake.boxes[0].text, "Config file: resistent specification not correct\n\n" + path +
                                      ":21: " + c.quoted + expected);
    EXPECT_EQ(fake.exitStatuses, std::vector<int>{1});
  }
}

// The reader's guesses (a unit letter that is none, text after a number) were silent: the
// status bar counts them for the analysed file, and the Ansicht menu lists them.
TEST_F(ShellCommands, WarningsAreCountedInTheStatusBarAndListedFromTheViewMenu) {
  const std::string good = ReadFile(ExampleFile("rc-lowpass.txt"));
  const auto edited = [](std::string text, const std::string& from, const std::string& to) {
    text.replace(text.find(from), from.size(), to);
    return text;
  };
  const std::string oneWarning = edited(good, "\n1 2 1k\n", "\n1 2 1K\n");
  const std::string twoWarnings = edited(oneWarning, "\n159.155\n", "\n159,155\n");
  struct Case {
    const char* name;
    std::string content;
    const char* count;
    std::vector<std::string> lines;  // after the file's path
  };
  const Case cases[] = {
      {"two warnings",
       twoWarnings,
       "2 Warnungen",
       {":8: '159,155' reads as 159: ',155' is not read (a decimal point is written '.')",
        ":21: resistor value '1K' reads as 1: 'K' is no unit letter; did you mean k?"}},
      {"one warning",
       oneWarning,
       "1 Warnung",
       {":21: resistor value '1K' reads as 1: 'K' is no unit letter; did you mean k?"}},
      {"none", good, "", {}},
  };
  ASSERT_TRUE(StartApp());
  wxStatusBar* bar = Frame().StatusBar();
  int file = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir.Write("w" + std::to_string(++file) + ".txt", c.content);
    OpenAndPaint(path);
    EXPECT_EQ(bar->GetStatusText(MainFrame::kWarningsPane), c.count);
    wxRect pane;
    ASSERT_TRUE(bar->GetFieldRect(MainFrame::kWarningsPane, pane));
    if (*c.count == '\0') {
      EXPECT_LE(pane.width, 2);
    } else {
      EXPECT_GE(pane.width, bar->GetTextExtent(c.count).x);
    }
    // The results are what the file gives without the guesses' warnings.
    EXPECT_EQ(Model().results().frequencies.size(), 403u);

    wxString listed;
    fake.inspectDialog = [&](wxDialog& dialog) {
      listed = dynamic_cast<WarningsDialog&>(dialog).List()->GetValue();
    };
    const std::size_t dialogsBefore = fake.dialogTitles.size();
    EXPECT_TRUE(SendCommand(32773));
    ASSERT_EQ(fake.dialogTitles.size(), dialogsBefore + 1);
    EXPECT_EQ(fake.dialogTitles.back(), "Warnungen");
    std::string expectedText;
    for (const std::string& line : c.lines) {
      if (!expectedText.empty()) expectedText += "\n";
      expectedText += path + line;
    }
    if (c.lines.empty()) expectedText = "Keine Warnungen.";
    EXPECT_EQ(listed.utf8_string(), expectedText);
  }
}

// Regression: a file's warnings showed only as a small count at the far right of the status
// bar; the message pane said "Bereit" as if nothing had been guessed.
TEST_F(ShellCommands, OpenedFileShowsItsFirstWarningInTheMessagePane) {
  std::string text = ReadFile(ExampleFile("rc-lowpass.txt"));
  text.replace(text.find("\n1 2 1k\n"), 8, "\n1 2 1K\n");
  const std::string warned = dir.Write("warned.txt", text);
  text.replace(text.find("\n159.155\n"), 9, "\n159,155\n");
  const std::string twice = dir.Write("twice.txt", text);
  struct Case {
    const char* name;
    std::string path;
    const char* message;
  };
  const Case cases[] = {
      {"one warning", warned,
       "warned.txt:21: resistor value '1K' reads as 1: 'K' is no unit letter; did you mean k?"},
      {"the first of two", twice,
       "twice.txt:8: '159,155' reads as 159: ',155' is not read (a decimal point is written '.')"},
      {"none", ExampleFile("rc-lowpass.txt"), "Bereit"},
      {"one warning again", warned,
       "warned.txt:21: resistor value '1K' reads as 1: 'K' is no unit letter; did you mean k?"},
  };
  ASSERT_TRUE(StartApp());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OpenAndPaint(c.path);
    EXPECT_EQ(Frame().StatusBar()->GetStatusText(0).utf8_string(), c.message);
  }
  // The readout takes the pane while the pointer is on a chart; leaving it brings the warning
  // back, not "Bereit".
  const wxSize client = Frame().Canvas()->GetClientSize();
  View().Interaction().PointerMoved(client.x * 190 / 756, client.y * 120 / 468);
  ASSERT_TRUE(View().Interaction().CurrentReadout().has_value());
  EXPECT_NE(Frame().StatusBar()->GetStatusText(0).utf8_string(), cases[3].message);
  View().Interaction().PointerLeft();
  EXPECT_EQ(Frame().StatusBar()->GetStatusText(0).utf8_string(), cases[3].message);
  // A repaint without a run leaves the pane alone.
  Frame().StatusBar()->SetStatusText("readout", 0);
  RepaintNow();
  EXPECT_EQ(Frame().StatusBar()->GetStatusText(0), "readout");
}

// Regression: the list was 320 dialog units wide whatever its lines were, and cut each line at
// its right edge, hiding the hint what was meant ("did you mean k?") behind it.
TEST_F(ShellCommands, WarningsListShowsWholeLines) {
  TempDir parent;
  const std::string folder = parent.path() + "/a-folder-of-measured-networks-with-a-long-name";
  std::filesystem::create_directory(folder);
  std::string text = ReadFile(ExampleFile("rc-lowpass.txt"));
  text.replace(text.find("\n1 2 1k\n"), 8, "\n1 2 1K\n");
  text.replace(text.find("\n159.155\n"), 9, "\n159,155\n");
  const std::string path = folder + "/rc-lowpass-with-two-guesses.txt";
  std::ofstream(path, std::ios::binary) << text;
  ASSERT_TRUE(StartApp());
  OpenAndPaint(path);
  const wxRect screen = wxDisplay(&Frame()).GetClientArea();
  std::vector<wxString> lines;
  int listWidth = 0;
  wxRect shown;
  fake.inspectDialog = [&](wxDialog& dialog) {
    wxTextCtrl* list = dynamic_cast<WarningsDialog&>(dialog).List();
    dialog.Show();
    PumpFor(300);
    for (int i = 0; i < list->GetNumberOfLines(); ++i) {
      const wxString line = list->GetLineText(i);
      lines.push_back(line);
      listWidth = list->GetClientSize().x;
      EXPECT_LE(list->GetTextExtent(line).x, listWidth) << line;
    }
    shown = dialog.GetScreenRect();
    dialog.Hide();
  };
  ASSERT_TRUE(SendCommand(32773));
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1].utf8_string(), path +
                                        ":21: resistor value '1K' reads as 1: 'K' is no unit "
                                        "letter; did you mean k?");
  // Wider than before, and still on the screen.
  EXPECT_GT(listWidth, wxDialog(&Frame(), wxID_ANY, "").ConvertDialogToPixels(wxSize(320, 0)).x);
  EXPECT_TRUE(screen.Contains(shown))
      << shown.x << "," << shown.y << " " << shown.width << "x" << shown.height;
}

// Regression: the warnings pane got its text while it was still 0 pixels wide, and painting it
// clipped to a rectangle of negative width ("*** BUG *** In pixman_region32_init_rect: Invalid
// rectangle passed" on standard error).
TEST_F(ShellCommands, WarningsPaneAppearsWithoutAnInvalidRectangle) {
  std::string text = ReadFile(ExampleFile("rc-lowpass.txt"));
  text.replace(text.find("\n1 2 1k\n"), 8, "\n1 2 1K\n");
  const std::string warned = dir.Write("warned.txt", text);
  ASSERT_TRUE(StartApp());
  wxStatusBar* bar = Frame().StatusBar();
  testing::internal::CaptureStderr();
  for (const std::string& path : {warned, ExampleFile("rc-lowpass.txt"), warned}) {
    SCOPED_TRACE(path);
    OpenAndPaint(path);
    // The status bar paints its panes as they are now.
    bar->Refresh();
    bar->Update();
    PumpFor(100);
    wxRect pane;
    ASSERT_TRUE(bar->GetFieldRect(MainFrame::kWarningsPane, pane));
    for (int i = 0; i < bar->GetFieldsCount(); ++i) {
      wxRect field;
      ASSERT_TRUE(bar->GetFieldRect(i, field));
      EXPECT_GE(field.width, 0) << "pane " << i;
    }
  }
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(err.find("pixman"), std::string::npos) << err;
  EXPECT_EQ(err.find("Invalid rectangle"), std::string::npos) << err;
}

// Results that are not finite (nan from 4e307 Hz on, where omega overflows) were shown as
// "nan" and empty charts without a word; the count and the list are those of the model shown,
// so a moved source frequency brings its own.
TEST_F(ShellCommands, ResultsThatAreNotFiniteAreCountedAndListedForTheModelShown) {
  const std::string path =
      dir.Write("far.txt",
                "/Amplitude\n1\n/Frequenz\n1\n/Anfangsfrequenz\n1\n/Endfrequenz\n1e308\n"
                "/Anzahl_Stuetzwerte\n4\n/unabhaengige_Knoten\n2\n/Widerstaende\n1 2 1k\nNULL\n"
                "/Kapazitaeten\n2 0 1u\nNULL\n");
  ASSERT_TRUE(StartApp());
  wxStatusBar* bar = Frame().StatusBar();
  const auto listed = [&] {
    wxString text;
    fake.inspectDialog = [&](wxDialog& dialog) {
      text = dynamic_cast<WarningsDialog&>(dialog).List()->GetValue();
    };
    EXPECT_TRUE(SendCommand(32773));
    return text.utf8_string();
  };
  const auto expected = [&](int notFinite, int outside) {
    return path + ": H is not finite at " + std::to_string(notFinite) +
           " of 7 points: the frequency there is outside 1e-150 ... 1e+150 Hz\n" + path +
           ": the frequency is out of range at " + std::to_string(outside) +
           " of 7 points (from 2e+307 to 1e+308 Hz, outside 1e-150 ... 1e+150 Hz): their "
           "results show the limits of the arithmetic, not the circuit";
  };
  OpenAndPaint(path);
  EXPECT_EQ(bar->GetStatusText(MainFrame::kWarningsPane), "2 Warnungen");
  EXPECT_EQ(listed(), expected(4, 5));

  // End puts the source frequency on the last sweep point, 1e308 Hz.
  ASSERT_TRUE(View().Interaction().Key(WXK_END, false));
  RepaintNow();
  EXPECT_EQ(bar->GetStatusText(MainFrame::kWarningsPane), "2 Warnungen");
  EXPECT_EQ(listed(), expected(5, 6));
  ASSERT_TRUE(View().Interaction().Key(WXK_ESCAPE, false));
  RepaintNow();
  EXPECT_EQ(listed(), expected(4, 5));
}

TEST_F(ShellCommands, LongestMessageReachesTheBoxWhole) {
  // Three nodes, the third connected to nothing: its block cannot be inverted (code 20).
  std::string text = ReadFile(ExampleFile("rc-lowpass.txt"));
  const std::string key = "/unabhaengige_Knoten\n2\n";
  ASSERT_NE(text.find(key), std::string::npos);
  text.replace(text.find(key), key.size(), "/unabhaengige_Knoten\n3\n");
  const std::string path = dir.Write("singular.txt", text);
  ASSERT_TRUE(StartApp());
  testing::internal::CaptureStdout();
  fake.fileAnswers.push_back(wxString(path));
  ASSERT_TRUE(SendCommand(57601));
  ASSERT_TRUE(PumpUntil([&] { return !fake.exitStatuses.empty(); }));
  const std::string out = testing::internal::GetCapturedStdout();
  const std::string message =
      "Matrix-Multiplication: Unable to create inverse. Possible cause: too many independend "
      "nodes";
  ASSERT_EQ(message.size(), 91u);
  EXPECT_EQ(out, "\n\nErrorcode: 20 String: " + message + "\n");
  ASSERT_EQ(fake.boxes.size(), 1u);
  // The message whole, then which node makes the block singular.
  EXPECT_EQ(
      fake.boxes[0].text,
      message + "\n\n" + path + ": node 3 is not connected to ground or the rest of the network");
  EXPECT_EQ(fake.exitStatuses, std::vector<int>{1});
}

}  // namespace
}  // namespace shell_test
