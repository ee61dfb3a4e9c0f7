// Live reload of the open file: real file-system events, the quiet time, the non-fatal error.
#include "app/shell/file_watch.h"

#include <wx/config.h>

#include <chrono>
#include <cstdio>
#include <filesystem>

#include "app/shell/shell_resources.h"
#include "shell_test_support.h"

namespace shell_test {
namespace {

std::string WithCapacitor(const std::string& text, const std::string& value) {
  std::string changed = text;
  const std::size_t at = changed.find("2 0 1u");
  if (at != std::string::npos) changed.replace(at, 6, "2 0 " + value);
  return changed;
}

// The text with comment lines of about `bytes` bytes in all before the resistors, as a
// generator's long header: the results stay those of the text, the read takes long.
std::string Padded(const std::string& text, std::size_t bytes) {
  const std::string line =
      "# generated netlist, this line and many like it only make the file long ........\n";
  std::string padding;
  padding.reserve(bytes + line.size());
  while (padding.size() < bytes) padding += line;
  std::string padded = text;
  padded.insert(padded.find("/Widerstaende\n"), padding);
  return padded;
}

// Large enough that a read takes a good part of a second, far longer than a key or a file
// event takes to be handled.
constexpr std::size_t kLargeFileBytes = 48u << 20;

class FileWatchTest : public ShellFixture {
 protected:
  void OpenCopy() {
    original = ReadFile(ExampleFile("rc-lowpass.txt"));
    ASSERT_NE(original.find("2 0 1u"), std::string::npos);
    path = dir.Write("filter.txt", original);
    fake.fileAnswers.push_back(wxString(path));
    const int before = PaintCount();
    ASSERT_TRUE(SendCommand(57601));
    ASSERT_TRUE(WaitForPaint(before));
    ASSERT_TRUE(PumpUntil([&] { return Session().loaded && View().Watch().Followed() == path; }));
  }
  // Saves as an editor that writes a new file and renames it onto the old one.
  void SaveByRenaming(const std::string& text) {
    const std::string temporary = dir.Write("filter.txt.new", text);
    std::filesystem::rename(temporary, path);
  }
  double SourceMagnitude() { return Model().results().magnitude.back(); }
  // A reload asked for by hand, and its result taken (or that of the read a file event asked
  // for after it).
  void ReloadAndWait() {
    View().Watch().ReloadNow();
    ASSERT_TRUE(
        PumpUntil([&] { return !View().Watch().Reloading() && !View().Watch().ReloadDue(); }));
  }
  // Waits for the source frequency's |H| to come within 1e-6 of `expected`.
  bool ShowsMagnitude(double expected) {
    return PumpUntil([&] { return std::abs(SourceMagnitude() - expected) < 1e-6; }, 3000);
  }

  TempDir dir;
  std::string original;
  std::string path;
};

TEST_F(FileWatchTest, SaveOnDiskShowsTheNewResultsBadSaveIsNotFatal) {
  ASSERT_TRUE(StartApp());
  OpenCopy();
  const double before = SourceMagnitude();
  const int runs = Session().runCount;

  dir.Write("filter.txt", WithCapacitor(original, "100n"));
  ASSERT_TRUE(PumpUntil([&] { return SourceMagnitude() != before; }, 3000));
  // At the source frequency wRC was 1; with a tenth of the capacitance |H| = 1/sqrt(1.01).
  EXPECT_NEAR(SourceMagnitude(), 1 / std::sqrt(1.01), 1e-6);
  EXPECT_EQ(Session().runCount, runs);

  // A bad save, by renaming: the program lives on with the last good results and the error.
  const double good = SourceMagnitude();
  std::string bad = original;
  bad.replace(bad.find("2 0 1u"), 6, "2 0 -1u");
  SaveByRenaming(bad);
  ASSERT_TRUE(PumpUntil([&] { return View().Watch().Error().has_value(); }, 3000));
  EXPECT_EQ(View().Watch().Error()->consoleLine,
            "Errorcode: 5 String: Config file: capacity specification not correct");
  EXPECT_NE(View().Watch().Error()->detail.find("filter.txt:"), std::string::npos);
  EXPECT_EQ(SourceMagnitude(), good);
  EXPECT_TRUE(fake.exitStatuses.empty());
  EXPECT_TRUE(fake.boxes.empty());
  const std::size_t paint = RepaintNow();
  EXPECT_TRUE(fake.paints->HasText(paint, View().Watch().Error()->consoleLine));
  EXPECT_NE(Frame().StatusBar()->GetStatusText(0), "Bereit");

  // The next good save shows its results and takes the error away.
  SaveByRenaming(original);
  ASSERT_TRUE(PumpUntil([&] { return !View().Watch().Error().has_value(); }, 3000));
  EXPECT_NEAR(SourceMagnitude(), 1 / std::sqrt(2.0), 1e-6);
  EXPECT_EQ(Frame().StatusBar()->GetStatusText(0), "Bereit");
}

TEST_F(FileWatchTest, ViewChoicesStayUnlessTheSaveChangesTheFilesOwn) {
  ASSERT_TRUE(StartApp());
  OpenCopy();
  ASSERT_TRUE(SendCommand(kCommandSwitchDisplayMode));
  ASSERT_TRUE(View().Interaction().Key(WXK_HOME, false));
  ASSERT_EQ(Settings().displayMode, 1);
  const double home = *Settings().sourceFrequency;

  // Another capacitor: mode and source stay as the user set them.
  dir.Write("filter.txt", WithCapacitor(original, "100n"));
  ReloadAndWait();
  EXPECT_EQ(Settings().displayMode, 1);
  ASSERT_TRUE(Settings().sourceFrequency.has_value());
  EXPECT_EQ(*Settings().sourceFrequency, home);
  EXPECT_EQ(Model().results().frequencies.back(), Model().network().sourceFrequency);

  // The file's own display mode and frequency changed: the file's values are taken.
  std::string changed = WithCapacitor(original, "100n");
  const std::size_t mode = changed.find("/Darstellungsmodus\n0\n");
  ASSERT_NE(mode, std::string::npos);
  changed.replace(mode, 21, "/Darstellungsmodus\n2\n");
  const std::size_t frequency = changed.find("/Frequenz\n159.155\n");
  ASSERT_NE(frequency, std::string::npos);
  changed.replace(frequency, 18, "/Frequenz\n1000\n");
  dir.Write("filter.txt", changed);
  ReloadAndWait();
  ASSERT_FALSE(View().Watch().Error().has_value()) << View().Watch().Error()->detail;
  EXPECT_EQ(Settings().displayMode, 2);
  EXPECT_FALSE(Settings().sourceFrequency.has_value());
  EXPECT_EQ(Model().network().sourceFrequency, 1000.0);
}

TEST_F(FileWatchTest, ChangesWithinTheQuietTimeGiveOneReloadOfTheLastState) {
  ASSERT_TRUE(StartApp());
  OpenCopy();
  const int reloads = View().Watch().ReloadCount();
  for (const char* value : {"470n", "220n", "100n"}) {
    dir.Write("filter.txt", WithCapacitor(original, value));
    View().Watch().Changed();
  }
  ASSERT_TRUE(PumpUntil([&] { return View().Watch().ReloadCount() > reloads; }, 3000));
  PumpFor(3 * FileWatch::kQuietMs);
  // The three saves and their events came within one quiet time: one read, of the last.
  EXPECT_EQ(View().Watch().ReloadCount(), reloads + 1);
  EXPECT_NEAR(SourceMagnitude(), 1 / std::sqrt(1.01), 1e-6);
}

// A generator that writes the file twelve to twenty times a second: the screen follows it
// while it writes, and shows its last state when it stops.
TEST_F(FileWatchTest, AStreamOfSavesIsShownWhileItLastsAndItsLastStateAfterIt) {
  ASSERT_TRUE(StartApp());
  OpenCopy();
  const int reloads = View().Watch().ReloadCount();
  // Capacitances of 990n, 980n, ... ; each save comes well within the quiet time of the last.
  const auto capacitance = [](int save) { return std::to_string(1000 - 10 * save) + "n"; };
  const auto start = std::chrono::steady_clock::now();
  int saves = 0;
  while (std::chrono::steady_clock::now() - start < std::chrono::milliseconds(1600)) {
    ++saves;
    dir.Write("filter.txt", WithCapacitor(original, capacitance(saves)));
    PumpFor(FileWatch::kQuietMs / 2);
  }
  const int duringTheStream = View().Watch().ReloadCount() - reloads;
  const double shownDuringTheStream = SourceMagnitude();
  // 1.6 s of saves: a reload at least every half second, so three; two leave room for a slow
  // machine, none is what a quiet time without a limit gives.
  EXPECT_GE(duringTheStream, 2) << saves << " saves";
  EXPECT_GT(shownDuringTheStream, 1 / std::sqrt(2.0) + 1e-3) << "the first state is still shown";

  // The last save's |H| at the source frequency of 159.155 Hz: 1/sqrt(1 + (wRC)^2) with
  // R = 1 kOhm and C its capacitance.
  const double wRC = 2 * M_PI * 159.155 * 1e3 * (1000 - 10 * saves) * 1e-9;
  EXPECT_TRUE(PumpUntil([&] {
    return std::abs(SourceMagnitude() - 1 / std::sqrt(1 + wRC * wRC)) < 1e-9;
  })) << "the last save is not shown";
  const int atTheEnd = View().Watch().ReloadCount();
  PumpFor(3 * FileWatch::kLongestWaitMs);
  EXPECT_EQ(View().Watch().ReloadCount(), atTheEnd);
}

// When the reloads of a stream come: a quiet time after each change, but no later than the
// longest wait after the first change not yet read.
TEST(ReloadSchedule, QuietTimeAfterTheLastChangeButNoLongerThanTheLongestWait) {
  using std::chrono::milliseconds;
  ASSERT_EQ(ReloadSchedule::kQuiet, milliseconds(120));
  ASSERT_EQ(ReloadSchedule::kLongestWait, milliseconds(500));
  const ReloadSchedule::Clock::time_point t0{};
  ReloadSchedule schedule;
  // A change every 100 ms, from 0 ms: the reload due at 500 ms, not 120 ms after the last.
  struct Case {
    int at;
    int wait;
  };
  for (const Case& change : {Case{0, 120}, Case{100, 120}, Case{200, 120}, Case{300, 120},
                             Case{400, 100}, Case{450, 50}, Case{499, 1}, Case{500, 0}}) {
    SCOPED_TRACE("change at " + std::to_string(change.at) + " ms");
    EXPECT_EQ(schedule.Changed(t0 + milliseconds(change.at)), milliseconds(change.wait));
  }
  // A change seen after the wait is over, before the reload started, waits no more.
  EXPECT_EQ(schedule.Changed(t0 + milliseconds(530)), milliseconds(0));
  // The reload starts at 530 ms: the next change waits anew, the full quiet time.
  schedule.Reset();
  EXPECT_EQ(schedule.Changed(t0 + milliseconds(560)), milliseconds(120));
  EXPECT_EQ(schedule.Changed(t0 + milliseconds(1000)), milliseconds(60));
}

// A save of a large file: while it is read, the window answers the keys, the message pane
// says that the file is being read, and the old results stay until the new ones are there.
TEST_F(FileWatchTest, TheWindowAnswersKeysWhileALargeFileIsRead) {
  ASSERT_TRUE(StartApp());
  OpenCopy();
  const int reloads = View().Watch().ReloadCount();
  ASSERT_FALSE(Settings().sourceFrequency.has_value());
  dir.Write("filter.txt", Padded(WithCapacitor(original, "100n"), kLargeFileBytes));
  ASSERT_TRUE(PumpUntil([&] { return View().Watch().Reloading(); }, 3000));
  EXPECT_EQ(Frame().StatusBar()->GetStatusText(0), "Datei wird neu gelesen...");

  // Home through the frame's key handling, as a key press reaches it.
  auto* home = new wxKeyEvent(wxEVT_CHAR_HOOK);
  home->m_keyCode = WXK_HOME;
  Frame().GetEventHandler()->QueueEvent(home);
  ASSERT_TRUE(PumpUntil([&] { return Settings().sourceFrequency.has_value(); }));
  // The key was answered while the read ran: the old results are still shown.
  EXPECT_TRUE(View().Watch().Reloading()) << "the key waited for the read";
  EXPECT_EQ(View().Watch().ReloadCount(), reloads);
  EXPECT_NEAR(SourceMagnitude(), 1 / std::sqrt(2.0), 1e-6);
  // The pointer leaving the charts sets the idle text; the pane still says what runs.
  View().Interaction().PointerLeft();
  EXPECT_EQ(Frame().StatusBar()->GetStatusText(0), "Datei wird neu gelesen...");
  const double home1Hz = *Settings().sourceFrequency;
  EXPECT_EQ(home1Hz, 1.0);

  ASSERT_TRUE(PumpUntil([&] { return View().Watch().ReloadCount() > reloads; }, 30000));
  ASSERT_TRUE(
      PumpUntil([&] { return !View().Watch().Reloading() && !View().Watch().ReloadDue(); }));
  EXPECT_FALSE(View().Watch().Error().has_value());
  // The new results, and the source the key chose during the read kept.
  EXPECT_NEAR(SourceMagnitude(), 1 / std::sqrt(1.01), 1e-6);
  ASSERT_TRUE(Settings().sourceFrequency.has_value());
  EXPECT_EQ(*Settings().sourceFrequency, home1Hz);
  EXPECT_EQ(Frame().StatusBar()->GetStatusText(0), "Bereit");
}

// A save that comes while a read runs: that read may have seen the file half written, and its
// result is dropped; the read the save asks for shows the file as the save left it.
TEST_F(FileWatchTest, AReadThatALaterSaveOvertookIsDropped) {
  ASSERT_TRUE(StartApp());
  OpenCopy();
  const int reloads = View().Watch().ReloadCount();
  const int dropped = View().Watch().DroppedCount();
  dir.Write("filter.txt", Padded(WithCapacitor(original, "470n"), kLargeFileBytes));
  ASSERT_TRUE(PumpUntil([&] { return View().Watch().Reloading(); }, 3000));
  dir.Write("filter.txt", WithCapacitor(original, "100n"));
  ASSERT_TRUE(PumpUntil(
      [&] {
        return View().Watch().ReloadCount() > reloads && !View().Watch().Reloading() &&
               !View().Watch().ReloadDue();
      },
      30000));
  EXPECT_EQ(View().Watch().DroppedCount(), dropped + 1);
  EXPECT_EQ(View().Watch().ReloadCount(), reloads + 1);
  EXPECT_FALSE(View().Watch().Error().has_value());
  EXPECT_NEAR(SourceMagnitude(), 1 / std::sqrt(1.01), 1e-6);
  EXPECT_EQ(Frame().StatusBar()->GetStatusText(0), "Bereit");
}

TEST_F(FileWatchTest, SwitchedOffNothingIsReadAndTheSwitchIsRemembered) {
  ASSERT_TRUE(StartApp());
  OpenCopy();
  ASSERT_TRUE(View().Watch().Enabled());
  ASSERT_TRUE(SendCommand(kCommandWatchFile));
  EXPECT_FALSE(View().Watch().Enabled());
  ASSERT_NE(App().Profile(), nullptr);
  EXPECT_FALSE(App().Profile()->ReadBool(kWatchFileSetting, true));
  const double before = SourceMagnitude();
  dir.Write("filter.txt", WithCapacitor(original, "100n"));
  PumpFor(4 * FileWatch::kQuietMs);
  EXPECT_EQ(SourceMagnitude(), before);
  ASSERT_TRUE(SendCommand(kCommandWatchFile));
  EXPECT_TRUE(View().Watch().Enabled());
  EXPECT_TRUE(App().Profile()->ReadBool(kWatchFileSetting, false));
}

// An editor's project that keeps its netlists in one folder and links them from another:
// the window opens the link, the editor saves the file the link names.
TEST_F(FileWatchTest, SavesOfTheFileASymbolicLinkNamesAreSeen) {
  ASSERT_TRUE(StartApp());
  original = ReadFile(ExampleFile("rc-lowpass.txt"));
  ASSERT_NE(original.find("2 0 1u"), std::string::npos);
  std::filesystem::create_directory(dir.path() + "/real");
  std::filesystem::create_directory(dir.path() + "/links");
  const std::string target = dir.Write("real/filter.txt", original);
  path = dir.path() + "/links/filter.txt";
  std::filesystem::create_symlink("../real/filter.txt", path);
  fake.fileAnswers.push_back(wxString(path));
  const int before = PaintCount();
  ASSERT_TRUE(SendCommand(57601));
  ASSERT_TRUE(WaitForPaint(before));
  ASSERT_TRUE(PumpUntil([&] { return Session().loaded && View().Watch().Followed() == path; }));
  ASSERT_TRUE(PumpUntil([&] { return View().Watch().WatchedFiles().size() == 2; }));
  EXPECT_EQ(View().Watch().WatchedFiles().back(), std::filesystem::canonical(target).string());
  // The corner of 1 kOhm and 1 uF at the source frequency: |H| = 1/sqrt(2).
  EXPECT_NEAR(SourceMagnitude(), 1 / std::sqrt(2.0), 1e-6);

  // The target written in place: a tenth of the capacitance, |H| = 1/sqrt(1.01).
  dir.Write("real/filter.txt", WithCapacitor(original, "100n"));
  EXPECT_TRUE(ShowsMagnitude(1 / std::sqrt(1.01))) << "a save of the link's target was not seen";

  // The target replaced by renaming a new file onto it: ten times the capacitance,
  // |H| = 1/sqrt(101).
  std::filesystem::rename(dir.Write("real/filter.txt.new", WithCapacitor(original, "10u")), target);
  EXPECT_TRUE(ShowsMagnitude(1 / std::sqrt(101.0)))
      << "a save by renaming onto the link's target was not seen";

  // The link set to another file (a new link renamed onto it): that file is shown, and its own
  // saves are seen from then on.
  const std::string other = dir.Write("real/other.txt", WithCapacitor(original, "100n"));
  std::filesystem::create_symlink("../real/other.txt", path + ".new");
  std::filesystem::rename(path + ".new", path);
  EXPECT_TRUE(ShowsMagnitude(1 / std::sqrt(1.01))) << "the link set to another file was not seen";
  ASSERT_TRUE(PumpUntil([&] {
    return View().Watch().WatchedFiles().back() == std::filesystem::canonical(other).string();
  }));
  dir.Write("real/other.txt", original);
  EXPECT_TRUE(ShowsMagnitude(1 / std::sqrt(2.0))) << "a save of the link's new target was not seen";
  EXPECT_TRUE(fake.boxes.empty());
}

TEST(LinkChain, FollowsEachLinkFromItsOwnFolderAndStopsAtACycle) {
  TempDir dir;
  namespace fs = std::filesystem;
  const std::string root = fs::canonical(dir.path()).string();
  fs::create_directory(root + "/a");
  fs::create_directory(root + "/b");
  dir.Write("b/net.txt", "x");
  // a/first -> ../b/second (relative to a/), b/second -> net.txt (relative to b/).
  fs::create_symlink("../b/second", root + "/a/first");
  fs::create_symlink("net.txt", root + "/b/second");
  EXPECT_EQ(LinkChain(root + "/a/first"),
            (std::vector<std::string>{root + "/a/first", root + "/b/second", root + "/b/net.txt"}));
  // A plain file is its own chain.
  EXPECT_EQ(LinkChain(root + "/b/net.txt"), std::vector<std::string>{root + "/b/net.txt"});
  // Two links naming each other: each once.
  fs::create_symlink("loop2", root + "/a/loop1");
  fs::create_symlink("loop1", root + "/a/loop2");
  EXPECT_EQ(LinkChain(root + "/a/loop1"),
            (std::vector<std::string>{root + "/a/loop1", root + "/a/loop2"}));
  // A file in a linked folder is placed where the folder leads.
  fs::create_directory_symlink(root + "/b", root + "/c");
  EXPECT_EQ(LinkChain(root + "/c/net.txt"), std::vector<std::string>{root + "/b/net.txt"});
}

// The reload as the view sees it, without a window: the message pane's exact texts, and the
// document's model replaced by a good read only.
TEST(FileWatchOnAView, BadReadKeepsTheModelGoodReadReplacesItAndThePaneSaysWhich) {
  REQUIRE_DISPLAY();
  TempDir dir;
  const std::string original = ReadFile(ExampleFile("rc-lowpass.txt"));
  const std::string path = dir.Write("filter.txt", original);
  FakeView view;
  view.model.Analyse(path);
  FileWatch watch(view);
  // Reloads are asked for by hand here, not by the file system.
  watch.SetEnabled(false);
  watch.Follow(path);

  std::string bad = original;
  bad.replace(bad.find("2 0 1u"), 6, "2 0 -1u");
  dir.Write("filter.txt", bad);
  watch.ReloadNow();
  EXPECT_TRUE(watch.Reloading());
  ASSERT_TRUE(PumpUntil([&] { return !watch.Reloading(); }));
  ASSERT_TRUE(watch.Error().has_value());
  EXPECT_EQ(view.replacedModels, 0);
  // The corner of 1 kOhm and 1 uF is still shown: |H| = 1/sqrt(2) at the source frequency.
  EXPECT_NEAR(view.model.results().magnitude.back(), 1 / std::sqrt(2.0), 1e-6);
  EXPECT_EQ(view.statusTexts, (std::vector<std::string>{"Datei wird neu gelesen...",
                                                        "Fehler beim Neuladen; die letzten g\xFC"
                                                        "ltigen Ergebnisse werden grau gezeigt"}));
  EXPECT_EQ(view.repaints, 1);

  dir.Write("filter.txt", WithCapacitor(original, "100n"));
  watch.ReloadNow();
  ASSERT_TRUE(PumpUntil([&] { return !watch.Reloading(); }));
  EXPECT_FALSE(watch.Error().has_value());
  EXPECT_EQ(view.replacedModels, 1);
  EXPECT_NEAR(view.model.results().magnitude.back(), 1 / std::sqrt(1.01), 1e-6);
  EXPECT_EQ(view.statusTexts.size(), 4u);
  EXPECT_EQ(view.statusTexts[2], "Datei wird neu gelesen...");
  EXPECT_EQ(view.statusTexts.back(), "Bereit");
  EXPECT_EQ(view.repaints, 2);
  EXPECT_EQ(watch.ReloadCount(), 2);
  EXPECT_EQ(watch.DroppedCount(), 0);
}

}  // namespace
}  // namespace shell_test
