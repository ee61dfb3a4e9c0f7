// The real program as a child process under the test's display: real key presses, the real
// message box, screenshots compared with vizerad-cli's picture of the same file.
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "app/error_report.h"
#include "app/reload.h"
#include "app/start_screen.h"
#include "draw/cairo/cairo_canvas.h"
#include "shell_test_support.h"

namespace shell_test {
namespace {

constexpr int kTimeoutMs = 15000;

// A screen as the product canvas draws it into a picture of the view's size.
std::optional<Picture> Render(const std::function<void(Canvas&, const ScreenLayout&)>& draw,
                              int width, int height, const std::string& pngPath) {
  std::unique_ptr<RenderSurface> surface =
      RenderSurface::Create(RenderFormat::Png, width, height, pngPath);
  if (!surface) return std::nullopt;
  draw(surface->GetCanvas(), MakeScreenLayout(width, height));
  if (!surface->Finish()) return std::nullopt;
  return Picture::Load(pngPath);
}

// Pixels of the view in the screenshot that differ from `expected`, leaving out `hidden`.
struct Difference {
  long compared = 0;
  long differing = 0;
};
Difference Compare(const Picture& screen, const ViewGeometry& view, const Picture& expected,
                   const Rect& hidden, const Rect& region) {
  Difference result;
  for (int y = region.y; y < region.y + region.height; ++y) {
    for (int x = region.x; x < region.x + region.width; ++x) {
      const int sx = view.x + x;
      const int sy = view.y + y;
      if (sx >= screen.width() || sy >= screen.height() || hidden.Contains(sx, sy)) continue;
      ++result.compared;
      if (screen.At(sx, sy) != expected.At(x, y)) ++result.differing;
    }
  }
  return result;
}

class ShellProcess : public ::testing::Test {
 protected:
  void SetUp() override {
    REQUIRE_DISPLAY();
    for (const char* tool : {"xdotool", "import"}) {
      if (!HaveTool(tool)) GTEST_SKIP() << tool << " is not installed";
    }
  }
  std::map<std::string, std::string> Environment(const std::string& autoOpen = "") {
    std::map<std::string, std::string> environment = {{"VIZERAD_TRACE", "1"},
                                                      {"GSETTINGS_BACKEND", "memory"}};
    if (!autoOpen.empty()) environment["VIZERAD_AUTO_OPEN"] = autoOpen;
    return environment;
  }
  TempDir dir;
};

const char* kMissingLine = "\n\nErrorcode: 1 String: Config file: File not found\n";
const char* kNoAmplitudeLine = "\n\nErrorcode: 2 String: Config file: Amplitude not defined\n";

// Real key presses: Ctrl+O in the main window, the path typed into GTK's file dialog, Return.
void OpenWithKeys(ChildProcess& child, const std::string& main, const std::string& path) {
  RunCommand("xdotool windowfocus --sync " + main + " key ctrl+o");
  const std::string dialog = FindWindow(child.pid(),
                                        "^\xC3\x96"
                                        "ffnen$",
                                        true);
  ASSERT_FALSE(dialog.empty()) << "no Open dialog";
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  // Slowly: the dialog completes folder names while the path is typed.
  RunCommand("xdotool windowfocus --sync " + dialog + " type --delay 80 " + Quote(path));
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  RunCommand("xdotool key Return");
}

// The error box of the process is on the screen a second after `fatal` was traced and the
// process still runs; OK (Return on the box) then ends it with status 1, and the console line
// was written once.
void ExpectBoxUntilOk(ChildProcess& child, const std::string& consoleLine) {
  ASSERT_TRUE(child.WaitForErr("box caption=Error", kTimeoutMs)) << child.Err();
  std::this_thread::sleep_for(std::chrono::milliseconds(1000));
  ASSERT_TRUE(child.Running()) << "the window vanished behind the box\n" << child.Err();
  const std::string box = FindWindow(child.pid(), "^Error$", true);
  ASSERT_FALSE(box.empty()) << "no error box on the screen\n" << child.Err();
  EXPECT_TRUE(child.Running());
  RunCommand("xdotool windowfocus --sync " + box + " key Return");
  const std::optional<int> status = child.Wait(kTimeoutMs);
  ASSERT_TRUE(status.has_value()) << child.Err();
  EXPECT_EQ(*status, 1);
  EXPECT_EQ(child.Out(), consoleLine);
  EXPECT_EQ(CountOccurrences(child.Err(), "box caption="), 1);
  EXPECT_EQ(CountOccurrences(child.Err(), "box closed"), 1);
}

TEST_F(ShellProcess, BadFileShowsTheErrorScreenAndOneBoxThenEndsWithStatusOne) {
  ChildProcess child({VIZERAD_GUI_PATH}, dir.path(), Environment(dir.path() + "/missing.txt"));
  ASSERT_TRUE(child.WaitForErr("box caption=Error text=Config file: File not found", kTimeoutMs))
      << child.Err();
  const std::string box = FindWindow(child.pid(), "^Error$");
  ASSERT_FALSE(box.empty()) << child.Err();
  // Into the corner: the box, which names the missing file under the message, is wider than the
  // notice that it would hide.
  RunCommand("xdotool windowmove --sync " + box + " 0 0");
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  const std::optional<ViewGeometry> view = LastPaintGeometry(child.Err());
  ASSERT_TRUE(view.has_value()) << child.Err();
  const std::optional<Rect> boxRect = WindowRect(box);
  ASSERT_TRUE(boxRect.has_value());
  const std::optional<Picture> screen = TakeScreenshot(dir.path());
  ASSERT_TRUE(screen.has_value());

  // The window behind the box shows the error screen, not the welcome screen.
  const auto errorScreen = [](Canvas& canvas, const ScreenLayout& layout) {
    ErrorReporting noBox;
    ShowErrorScreen(canvas, layout, noBox, "unused");
  };
  const auto welcome = [](Canvas& canvas, const ScreenLayout& layout) {
    ShowNotice(canvas, layout, kWelcomeNotice);
  };
  const std::optional<Picture> expected =
      Render(errorScreen, view->width, view->height, dir.path() + "/error.png");
  const std::optional<Picture> other =
      Render(welcome, view->width, view->height, dir.path() + "/welcome.png");
  ASSERT_TRUE(expected && other);
  const Rect whole{0, 0, view->width, view->height};
  const Difference all = Compare(*screen, *view, *expected, *boxRect, whole);
  ASSERT_GT(all.compared, 100000);
  EXPECT_LE(all.differing, all.compared / 200) << all.differing << " of " << all.compared;
  // Where the two notices differ and the box leaves the window visible, it is the error one.
  long noticePixels = 0;
  long noticeMatches = 0;
  for (int y = 0; y < view->height; ++y) {
    for (int x = 0; x < view->width; ++x) {
      if (expected->At(x, y) == other->At(x, y)) continue;
      const int sx = view->x + x;
      const int sy = view->y + y;
      if (boxRect->Contains(sx, sy)) continue;
      ++noticePixels;
      if (screen->At(sx, sy) == expected->At(x, y)) ++noticeMatches;
    }
  }
  ASSERT_GT(noticePixels, 50) << "the box hides the whole notice";
  EXPECT_GE(noticeMatches * 10, noticePixels * 9) << noticeMatches << " of " << noticePixels;

  // OK ends the process with status 1.
  RunCommand("xdotool windowfocus --sync " + box + " key Return");
  const std::optional<int> status = child.Wait(kTimeoutMs);
  ASSERT_TRUE(status.has_value()) << child.Err();
  EXPECT_EQ(*status, 1);
  EXPECT_EQ(child.Out(), kMissingLine);
  EXPECT_EQ(CountOccurrences(child.Err(), "box caption="), 1);
  EXPECT_EQ(CountOccurrences(child.Err(), "box closed"), 1);
}

// A repaint behind the open box used to read the file again and end the process at once.
TEST_F(ShellProcess, RepaintBehindTheBoxDrawsTheErrorScreenAndTheBoxWaitsForOk) {
  ChildProcess child({VIZERAD_GUI_PATH}, dir.path(), Environment(dir.path() + "/missing.txt"));
  ASSERT_TRUE(child.WaitForErr("box caption=Error", kTimeoutMs)) << child.Err();
  ASSERT_FALSE(FindWindow(child.pid(), "^Error$").empty());
  const std::string main = FindWindow(child.pid(), "missing.txt - Vizerad$");
  ASSERT_FALSE(main.empty()) << child.Err();
  // A new size repaints the view behind the open box.
  RunCommand("xdotool windowsize " + main + " 900 700");
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  std::optional<ViewGeometry> view;
  while (child.Running() && std::chrono::steady_clock::now() < deadline) {
    view = LastPaintGeometry(child.Err());
    if (view && view->width <= 900) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_TRUE(view.has_value() && view->width <= 900) << child.Err();
  EXPECT_NE(child.Err().find("error screen again"), std::string::npos) << child.Err();
  ExpectBoxUntilOk(child, kMissingLine);
}

// The window vanished about 15 ms after the box was started, before anyone could see it: the
// closing file dialog, or the window itself, asked for a second repaint, which read the file
// again. Each way in with real keys: the box stays until OK.
TEST_F(ShellProcess, ErrorBoxIsSeenAfterKeysOpenOrRefreshABadFile) {
  const std::string good = ReadFile(ExampleFile("rc-lowpass.txt"));
  struct Case {
    const char* name;
    // The file opened with the keys.
    const char* fileName;
    const char* content;
    // Before Ctrl+R: what becomes of the opened file (empty: no Refresh).
    std::function<void(const std::string& path)> change;
    const char* consoleLine;
  };
  const Case cases[] = {
      {"Open through the file dialog", "bad.txt", "/Frequenz\n1k\n", nullptr, kNoAmplitudeLine},
      {"Refresh after an edit", "edited.txt", good.c_str(),
       [](const std::string& path) { std::ofstream(path, std::ios::trunc) << "/Frequenz\n1k\n"; },
       kNoAmplitudeLine},
      {"Refresh after deleting", "deleted.txt", good.c_str(),
       [](const std::string& path) { std::filesystem::remove(path); }, kMissingLine},
  };
  // Typed into the file dialog: a folder whose parents list few names, so that the dialog's
  // completion of folder names keeps up with the keys (the system's temporary folder may hold
  // hundreds of entries of the same prefix).
  const TempDir files(std::string(VIZERAD_BINARY_DIR) + "/tests");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = files.Write(c.fileName, c.content);
    ChildProcess child({VIZERAD_GUI_PATH}, dir.path(), Environment());
    ASSERT_TRUE(child.WaitForErr("paint-end n=1", kTimeoutMs)) << child.Err();
    const std::string main = FindWindow(child.pid(), "pelu1$", true);
    ASSERT_FALSE(main.empty());
    OpenWithKeys(child, main, path);
    if (c.change) {
      ASSERT_TRUE(child.WaitForErr("loaded=1", kTimeoutMs)) << child.Err();
      c.change(path);
      RunCommand("xdotool windowfocus --sync " + main + " key ctrl+r");
    }
    ExpectBoxUntilOk(child, c.consoleLine);
  }
}

// Ctrl+S crashed the program in the framework's Save As dialog, and the framework's save could
// write the empty document over the network data file.
TEST_F(ShellProcess, CtrlSLeavesTheFileAndTheProgramAlone) {
  const std::string content = ReadFile(ExampleFile("rc-lowpass.txt"));
  struct Case {
    const char* name;
    bool onCommandLine;  // else opened through the Open command
  };
  for (const Case& c : {Case{"command-line file", true}, Case{"after Open", false}}) {
    SCOPED_TRACE(c.name);
    TempDir folder;
    const std::string path = folder.Write("filter.txt", content);
    std::vector<std::string> argv = {VIZERAD_GUI_PATH};
    if (c.onCommandLine) argv.push_back(path);
    ChildProcess child(argv, folder.path(), Environment(c.onCommandLine ? "" : path));
    ASSERT_TRUE(child.WaitForErr(c.onCommandLine ? "paint-end n=1" : "loaded=1", kTimeoutMs))
        << child.Err();
    const std::string main = FindWindow(child.pid(), "^filter.txt - ", true);
    ASSERT_FALSE(main.empty()) << child.Err();
    RunCommand("xdotool windowfocus --sync " + main + " key ctrl+s");
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    EXPECT_TRUE(child.Running()) << child.Err();
    // No dialog: the main window is the program's only named window on the screen.
    std::string windows;
    RunCommand("xdotool search --onlyvisible --pid " + std::to_string(child.pid()) +
                   " --name . 2>/dev/null",
               &windows);
    EXPECT_EQ(windows, main + "\n");
    EXPECT_EQ(ReadFile(path), content);
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
      names.push_back(entry.path().filename().string());
    }
    EXPECT_EQ(names, std::vector<std::string>{"filter.txt"});
    child.Kill();
  }
}

// The window shows the pixels vizerad-cli draws for `file` in `mode` (with the `options`
// given) at the view's client size (the size of the last paint); `scratch` takes the pictures.
void ExpectWindowShowsTheCliPicture(ChildProcess& child, const std::string& file, int mode,
                                    const std::string& scratch, const std::string& options = "") {
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  const std::optional<ViewGeometry> view = LastPaintGeometry(child.Err());
  ASSERT_TRUE(view.has_value());
  const std::optional<Picture> screen = TakeScreenshot(scratch);
  ASSERT_TRUE(screen.has_value());
  const std::string png = scratch + "/cli.png";
  const std::string folder = std::filesystem::path(file).parent_path().string();
  const std::string command = "cd " + Quote(folder) + " && " + VIZERAD_CLI_PATH + " render " +
                              Quote(file) + " -o " + Quote(png) + " --size " +
                              std::to_string(view->width) + "x" + std::to_string(view->height) +
                              " --mode " + std::to_string(mode) + " " + options + " >/dev/null";
  ASSERT_EQ(RunCommand(command), 0) << command;
  const std::optional<Picture> expected = Picture::Load(png);
  ASSERT_TRUE(expected.has_value());
  ASSERT_EQ(expected->width(), view->width);
  // A few places of the layout first: background, chart areas, the info panel.
  const int w = view->width;
  const int h = view->height;
  const std::pair<int, int> probes[] = {{3, 3},
                                        {w / 4, h / 4},
                                        {w / 2, h / 2},
                                        {3 * w / 4, h / 4},
                                        {w / 4, 3 * h / 4},
                                        {3 * w / 4, 3 * h / 4},
                                        {w - 3, h - 3},
                                        {w / 10, h / 20}};
  for (const auto& [x, y] : probes) {
    SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
    EXPECT_EQ(screen->At(view->x + x, view->y + y), expected->At(x, y));
  }
  const Difference all = Compare(*screen, *view, *expected, Rect{}, Rect{0, 0, w, h});
  EXPECT_LE(all.differing, all.compared / 200) << all.differing << " of " << all.compared;
}

// The window after real key presses shows the pixels vizerad-cli draws for the same file at the
// same client size.
TEST_F(ShellProcess, KeysOpenAFileAndTheWindowMatchesTheCliPicture) {
  const std::string examples = std::string(VIZERAD_SOURCE_DIR) + "/examples";
  const std::string file = examples + "/amplifier.txt";
  ChildProcess child({VIZERAD_GUI_PATH}, examples, Environment());
  ASSERT_TRUE(child.WaitForErr("paint-end n=1", kTimeoutMs)) << child.Err();
  const std::string main = FindWindow(child.pid(), "pelu1$");
  ASSERT_FALSE(main.empty());
  OpenWithKeys(child, main, file);
  ASSERT_TRUE(child.WaitForErr("ran=1", kTimeoutMs)) << child.Err();
  ASSERT_EQ(FindWindow(child.pid(), "^amplifier.txt - Vizerad$"), main);

  struct Step {
    const char* name;
    const char* keys;  // pressed before the picture; empty for none
    int mode;
  };
  const Step steps[] = {{"after Open", "", 0}, {"after Ctrl+M", "ctrl+m", 1}};
  int paints = CountOccurrences(child.Err(), "paint-end");
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    if (*step.keys != '\0') {
      RunCommand(std::string("xdotool windowfocus --sync ") + main + " key " + step.keys);
      const std::string marker = "mode=" + std::to_string(step.mode);
      const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
      while (CountOccurrences(child.Err(), "paint-end") == paints &&
             std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      }
      ASSERT_NE(child.Err().rfind(marker), std::string::npos) << child.Err();
    }
    paints = CountOccurrences(child.Err(), "paint-end");
    ExpectWindowShowsTheCliPicture(child, file, step.mode, dir.path());
  }
  child.Kill();
}

// `vizerad FILE` named the document but showed the start screen; a double-click in a file
// manager starts the program the same way.
TEST_F(ShellProcess, CommandLineFileIsShownAsOpenShowsIt) {
  const std::string examples = std::string(VIZERAD_SOURCE_DIR) + "/examples";
  ChildProcess child({VIZERAD_GUI_PATH, "amplifier.txt"}, examples, Environment());
  ASSERT_TRUE(child.WaitForErr("loaded=1", kTimeoutMs)) << child.Err();
  EXPECT_FALSE(FindWindow(child.pid(), "^amplifier.txt - Vizerad$", true).empty());
  ExpectWindowShowsTheCliPicture(child, examples + "/amplifier.txt", 0, dir.path());
  EXPECT_EQ(child.Out(), "");
  child.Kill();
}

// Regression: the export dialogs suggested no name; Return in them now writes the network
// file's name with the format's ending beside it.
TEST_F(ShellProcess, ExportDialogsSuggestTheNetworkFilesNameWithTheFormatsEnding) {
  TempDir folder;
  const std::string file = folder.path() + "/filter.txt";
  std::filesystem::copy_file(ExampleFile("rc-lowpass.txt"), file);
  ChildProcess child({VIZERAD_GUI_PATH, file}, dir.path(), Environment());
  ASSERT_TRUE(child.WaitForErr("loaded=1", kTimeoutMs)) << child.Err();
  const std::string main = FindWindow(child.pid(), "^filter.txt - Vizerad$", true);
  ASSERT_FALSE(main.empty()) << child.Err();
  struct Export {
    const char* keys;  // the Datei menu, then the item's mnemonic
    const char* title;
    const char* written;
  };
  const Export exports[] = {{"alt+d e", "^Bild exportieren$", "/filter.png"},
                            {"alt+d d", "^Daten exportieren$", "/filter.csv"}};
  for (const Export& e : exports) {
    SCOPED_TRACE(e.title);
    RunCommand("xdotool windowfocus --sync " + main + " key --delay 150 " + e.keys);
    const std::string dialog = FindWindow(child.pid(), e.title, true);
    ASSERT_FALSE(dialog.empty()) << child.Err();
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    RunCommand("xdotool windowfocus --sync " + dialog + " key Return");
    const std::string written = folder.path() + e.written;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!std::filesystem::exists(written) && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_TRUE(std::filesystem::exists(written)) << written;
  }
  EXPECT_EQ(ReadFile(folder.path() + "/filter.png").substr(1, 3), "PNG");
  std::string csv;
  ASSERT_EQ(RunCommand(std::string(VIZERAD_CLI_PATH) + " analyse " + Quote(file), &csv), 0);
  EXPECT_EQ(ReadFile(folder.path() + "/filter.csv"), csv);
  child.Kill();
}

// With "Nach Fehlern weiterarbeiten" on in the profile, OK on the real box returns to the
// window: the error's line across the top, and the program goes on.
TEST_F(ShellProcess, ContinueAfterErrorsKeepsTheWindowAfterOk) {
  std::filesystem::create_directories(dir.path() + "/config/vizerad");
  std::ofstream(dir.path() + "/config/vizerad/vizerad.conf")
      << "[Ansicht]\nNachFehlernWeiterarbeiten=1\n";
  std::map<std::string, std::string> environment = Environment();
  environment["XDG_CONFIG_HOME"] = dir.path() + "/config";
  ChildProcess child({VIZERAD_GUI_PATH, dir.path() + "/missing.txt"}, dir.path(), environment);
  ASSERT_TRUE(child.WaitForErr("box caption=Error", kTimeoutMs)) << child.Err();
  const std::string box = FindWindow(child.pid(), "^Error$", true);
  ASSERT_FALSE(box.empty()) << child.Err();
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  RunCommand("xdotool windowfocus --sync " + box + " key Return");
  ASSERT_TRUE(child.WaitForErr("continue after error", kTimeoutMs)) << child.Err();
  const int paints = CountOccurrences(child.Err(), "paint-end");
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (CountOccurrences(child.Err(), "paint-end") == paints &&
         std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(1000));
  ASSERT_TRUE(child.Running()) << child.Err();
  EXPECT_EQ(child.Out(), kMissingLine);
  const std::optional<ViewGeometry> view = LastPaintGeometry(child.Err());
  ASSERT_TRUE(view.has_value());
  const std::optional<Picture> screen = TakeScreenshot(dir.path());
  ASSERT_TRUE(screen.has_value());
  // The error line's pale red across the top, the greyed start screen's grey below it.
  EXPECT_EQ(screen->At(view->x + view->width / 2, view->y + 15), 0xFFF0F0u);
  EXPECT_EQ(screen->At(view->x + 5, view->y + view->height - 5),
            GreyingCanvas::Grey(RgbWord(200, 200, 200)) & 0xFFFFFFu);
  child.Kill();
}

// With "Eingang eigene Skala" on in the profile, the window's oscilloscope shows the amplifier's
// 0.1 V input on its own scale beside the 37 V output, the pixels `vizerad-cli render
// --input-own-scale` draws.
TEST_F(ShellProcess, InputOwnScaleFromTheProfileShowsTheCliPicture) {
  std::filesystem::create_directories(dir.path() + "/config/vizerad");
  std::ofstream(dir.path() + "/config/vizerad/vizerad.conf") << "[Ansicht]\nEingangEigeneSkala=1\n";
  std::map<std::string, std::string> environment = Environment();
  environment["XDG_CONFIG_HOME"] = dir.path() + "/config";
  const std::string examples = std::string(VIZERAD_SOURCE_DIR) + "/examples";
  ChildProcess child({VIZERAD_GUI_PATH, "amplifier.txt"}, examples, environment);
  ASSERT_TRUE(child.WaitForErr("loaded=1", kTimeoutMs)) << child.Err();
  EXPECT_FALSE(FindWindow(child.pid(), "^amplifier.txt - Vizerad$", true).empty());
  ExpectWindowShowsTheCliPicture(child, examples + "/amplifier.txt", 0, dir.path(),
                                 "--input-own-scale");
  // And not the picture of the shared axis: the input's own axis stands at the grid's right
  // end, on the column of the frame's last grid line, black where that line is pale grey.
  const std::optional<ViewGeometry> view = LastPaintGeometry(child.Err());
  ASSERT_TRUE(view.has_value());
  const std::optional<Picture> screen = TakeScreenshot(dir.path());
  ASSERT_TRUE(screen.has_value());
  const ScreenLayout layout = MakeScreenLayout(view->width, view->height);
  // The mode-0 oscilloscope (383, 10)-(746, 229): the grid ends at 423 + 10 * 27.3 = 696.
  const int axis = ScaleX(layout, 696);
  int black = 0;
  for (int y = ScaleY(layout, 70); y < ScaleY(layout, 189); ++y) {
    black += screen->At(view->x + axis, view->y + y) == 0x000000u ? 1 : 0;
  }
  EXPECT_GT(black, ScaleY(layout, 100)) << "the input's axis at x = " << axis;
  child.Kill();
}

// "Impedanzen" ticked as a user ticks it, with the mouse on "Ansicht" and the keys to its
// item: the window shows the pixels of `vizerad-cli render --impedances`, and the profile keeps
// the switch.
TEST_F(ShellProcess, ImpedancesTickedInTheMenuShowsTheCliPicture) {
  std::filesystem::create_directories(dir.path() + "/config");
  std::map<std::string, std::string> environment = Environment();
  environment["XDG_CONFIG_HOME"] = dir.path() + "/config";
  const std::string examples = std::string(VIZERAD_SOURCE_DIR) + "/examples";
  ChildProcess child({VIZERAD_GUI_PATH, "common-emitter.txt"}, examples, environment);
  ASSERT_TRUE(child.WaitForErr("loaded=1", kTimeoutMs)) << child.Err();
  const std::string window = FindWindow(child.pid(), "^common-emitter.txt - Vizerad$", true);
  ASSERT_FALSE(window.empty()) << child.Err();
  const int paints = CountOccurrences(child.Err(), "paint-end");
  // "Ansicht" is the menu bar's second title; in the opened menu the first Down reaches its first
  // item, and "Impedanzen" is its ninth.
  RunCommand("xdotool windowfocus --sync " + window + " mousemove --window " + window +
             " 83 11 click 1 sleep 0.5 key --delay 60 Down Down Down Down Down Down Down Down Down"
             " sleep 0.2 key Return mousemove 0 0");
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (CountOccurrences(child.Err(), "paint-end") == paints &&
         std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  EXPECT_NE(ReadFile(dir.path() + "/config/vizerad/vizerad.conf").find("Impedanzen=1"),
            std::string::npos);
  ExpectWindowShowsTheCliPicture(child, examples + "/common-emitter.txt", 0, dir.path(),
                                 "--impedances");
  child.Kill();
}

// With "Messwerte" on in the profile, the window shows the band-pass's figures in the panel and
// its peak and corners marked, the pixels `vizerad-cli render --measurements` draws.
TEST_F(ShellProcess, MeasurementsFromTheProfileShowTheCliPicture) {
  std::filesystem::create_directories(dir.path() + "/config/vizerad");
  std::ofstream(dir.path() + "/config/vizerad/vizerad.conf") << "[Ansicht]\nMesswerte=1\n";
  std::map<std::string, std::string> environment = Environment();
  environment["XDG_CONFIG_HOME"] = dir.path() + "/config";
  const std::string examples = std::string(VIZERAD_SOURCE_DIR) + "/examples";
  ChildProcess child({VIZERAD_GUI_PATH, "active-bandpass.txt"}, examples, environment);
  ASSERT_TRUE(child.WaitForErr("loaded=1", kTimeoutMs)) << child.Err();
  ExpectWindowShowsTheCliPicture(child, examples + "/active-bandpass.txt", 0, dir.path(),
                                 "--measurements");
  child.Kill();
}

// With "Pol-Nullstellen" on in the profile, the window shows the pole-zero chart in the
// oscilloscope's place, the pixels `vizerad-cli render --poles-zeros` draws.
TEST_F(ShellProcess, PolesZerosFromTheProfileShowsTheCliPicture) {
  std::filesystem::create_directories(dir.path() + "/config/vizerad");
  std::ofstream(dir.path() + "/config/vizerad/vizerad.conf") << "[Ansicht]\nPolNullstellen=1\n";
  std::map<std::string, std::string> environment = Environment();
  environment["XDG_CONFIG_HOME"] = dir.path() + "/config";
  const std::string examples = std::string(VIZERAD_SOURCE_DIR) + "/examples";
  ChildProcess child({VIZERAD_GUI_PATH, "butterworth-ladder-7.txt"}, examples, environment);
  ASSERT_TRUE(child.WaitForErr("loaded=1", kTimeoutMs)) << child.Err();
  ExpectWindowShowsTheCliPicture(child, examples + "/butterworth-ladder-7.txt", 0, dir.path(),
                                 "--poles-zeros");
  child.Kill();
}

// With "Empfindlichkeiten" on in the profile, the window shows the amplifier's table of
// sensitivities in its information panel, the pixels `vizerad-cli render --sensitivity` draws.
TEST_F(ShellProcess, SensitivitiesFromTheProfileShowTheCliPicture) {
  std::filesystem::create_directories(dir.path() + "/config/vizerad");
  std::ofstream(dir.path() + "/config/vizerad/vizerad.conf") << "[Ansicht]\nEmpfindlichkeiten=1\n";
  std::map<std::string, std::string> environment = Environment();
  environment["XDG_CONFIG_HOME"] = dir.path() + "/config";
  const std::string examples = std::string(VIZERAD_SOURCE_DIR) + "/examples";
  ChildProcess child({VIZERAD_GUI_PATH, "amplifier.txt"}, examples, environment);
  ASSERT_TRUE(child.WaitForErr("loaded=1", kTimeoutMs)) << child.Err();
  ExpectWindowShowsTheCliPicture(child, examples + "/amplifier.txt", 0, dir.path(),
                                 "--sensitivity");
  child.Kill();
}

// A missing command-line file ended the program with status 255 before any window, and without
// a word.
TEST_F(ShellProcess, MissingCommandLineFileShowsTheBoxAndEndsWithStatusOne) {
  ChildProcess child({VIZERAD_GUI_PATH, "/no/such/file.txt"}, dir.path(), Environment());
  ExpectBoxUntilOk(child, kMissingLine);
}

// --help was taken for a file name; it needs no display.
TEST(ShellProgram, HelpPrintsTheUsageAndEndsWithStatusZero) {
  TempDir dir;
  for (const char* word : {"--help", "-h"}) {
    SCOPED_TRACE(word);
    ChildProcess child({VIZERAD_GUI_PATH, word}, dir.path(), {{"DISPLAY", ""}});
    const std::optional<int> status = child.Wait(kTimeoutMs);
    ASSERT_TRUE(status.has_value());
    EXPECT_EQ(*status, 0) << child.Err();
    EXPECT_EQ(child.Out().rfind("Vizerad: small-signal analysis", 0), 0u) << child.Out();
    EXPECT_NE(child.Out().find("\nUsage: vizerad [-h] [FILE]\n"), std::string::npos) << child.Out();
    EXPECT_EQ(child.Err(), "");
  }
}

}  // namespace
}  // namespace shell_test
