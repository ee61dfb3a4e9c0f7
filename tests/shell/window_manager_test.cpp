// The real program under a window manager (openbox), as a desktop runs it: GTK's print dialog
// printing to a file, and a window restored from maximised.
#include <chrono>
#include <filesystem>
#include <thread>

#include "shell_test_support.h"

namespace shell_test {
namespace {

constexpr int kTimeoutMs = 15000;

class ShellUnderWindowManager : public ::testing::Test {
 protected:
  void SetUp() override {
    REQUIRE_DISPLAY();
    for (const char* tool : {"xdotool", "import", "openbox"}) {
      if (!HaveTool(tool)) GTEST_SKIP() << tool << " is not installed";
    }
    std::string openbox;
    RunCommand("command -v openbox", &openbox);
    openbox = openbox.substr(0, openbox.find('\n'));
    windowManager_ = std::make_unique<ChildProcess>(std::vector<std::string>{openbox}, dir.path(),
                                                    std::map<std::string, std::string>{});
    // A window manager that follows the desktop conventions counts its desktops.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (RunCommand("xdotool get_num_desktops >/dev/null 2>&1") != 0) {
      ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "openbox did not start";
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
  }

  std::map<std::string, std::string> Environment() const {
    // GTK's own dialogs in their untranslated texts.
    return {{"VIZERAD_TRACE", "1"}, {"GSETTINGS_BACKEND", "memory"}, {"LC_ALL", "C.UTF-8"}};
  }

  TempDir dir;
  std::unique_ptr<ChildProcess> windowManager_;
};

// What of a picture is not white paper: its bounding box, inclusive.
struct Inked {
  int left, top, right, bottom;
};
std::optional<Inked> InkedBox(const Picture& page) {
  Inked box{page.width(), page.height(), -1, -1};
  for (int y = 0; y < page.height(); ++y) {
    for (int x = 0; x < page.width(); ++x) {
      if (page.At(x, y) == 0xFFFFFF) continue;
      box.left = std::min(box.left, x);
      box.right = std::max(box.right, x);
      box.top = std::min(box.top, y);
      box.bottom = std::max(box.bottom, y);
    }
  }
  if (box.right < 0) return std::nullopt;
  return box;
}

// Regression: Ctrl+P and GTK's "Print to File" put the screen into the top-left part of the
// A4 page, one screen pixel per printer dot, while the preview showed it filling the page.
TEST_F(ShellUnderWindowManager, PrintToFileFillsThePageKeepingTheScreensProportions) {
  for (const char* tool : {"pdftoppm", "pdfinfo"}) {
    if (!HaveTool(tool)) GTEST_SKIP() << tool << " (poppler-utils) is not installed";
  }
  ChildProcess child({VIZERAD_GUI_PATH, ExampleFile("rc-lowpass.txt")}, dir.path(), Environment());
  ASSERT_TRUE(child.WaitForErr("loaded=1", kTimeoutMs)) << child.Err();
  const std::string main = FindWindow(child.pid(), "^rc-lowpass.txt - Vizerad$", true);
  ASSERT_FALSE(main.empty()) << child.Err();
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  const std::optional<ViewGeometry> view = LastPaintGeometry(child.Err());
  ASSERT_TRUE(view.has_value()) << child.Err();
  ASSERT_GT(view->width, view->height);

  RunCommand("xdotool windowfocus --sync " + main + " key ctrl+p");
  const std::string dialog = FindWindow(child.pid(), "^Print$", true);
  ASSERT_FALSE(dialog.empty()) << "no print dialog\n" << child.Err();
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  // The one printer, "Print to File", then Print; it writes output.pdf into the folder.
  RunCommand("xdotool windowfocus --sync " + dialog + " key Down");
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  RunCommand("xdotool key Return");
  const std::string pdf = dir.path() + "/output.pdf";
  std::string info;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
  while (RunCommand("pdfinfo " + Quote(pdf) + " 2>/dev/null", &info) != 0) {
    ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "nothing printed\n" << child.Err();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  EXPECT_NE(info.find("(A4)"), std::string::npos) << info;
  ASSERT_EQ(RunCommand("pdftoppm -r 50 -png -singlefile " + Quote(pdf) + " " +
                       Quote(dir.path() + "/page")),
            0);
  const std::optional<Picture> page = Picture::Load(dir.path() + "/page.png");
  ASSERT_TRUE(page.has_value());
  // Landscape, as the view is wider than tall.
  ASSERT_GT(page->width(), page->height());
  const std::optional<Inked> inked = InkedBox(*page);
  ASSERT_TRUE(inked.has_value());
  // The screen spans the page's width from its left edge, and is as high as its proportions
  // make it, from the top.
  EXPECT_LE(inked->left, 1);
  EXPECT_GE(inked->right, page->width() - 2);
  EXPECT_LE(inked->top, 1);
  const double height = static_cast<double>(page->width()) * view->height / view->width;
  EXPECT_NEAR(inked->bottom - inked->top + 1, height, 3.0);
  EXPECT_TRUE(child.Running()) << child.Err();
  child.Kill();
}

// The main window's geometry once it differs from `before` (the window manager moved or sized
// it), or the last one seen after the time.
std::optional<Rect> WaitForNewGeometry(const std::string& window, const Rect& before) {
  std::optional<Rect> now;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  do {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    now = WindowRect(window);
  } while (now && now->width == before.width && now->height == before.height &&
           std::chrono::steady_clock::now() < deadline);
  return now;
}

// Regression: the window restored from maximised was 400 x 250 and showed "Window size is too
// small"; it is restored to three quarters of the work area, then to the size it last had.
TEST_F(ShellUnderWindowManager, RestoredFromMaximisedTheWindowShowsTheScreensAtItsLastSize) {
  std::map<std::string, std::string> environment = Environment();
  environment["XDG_CONFIG_HOME"] = dir.path() + "/config";
  const std::string file = ExampleFile("rc-lowpass.txt");
  struct Run {
    const char* name;
    int width, height;  // the restored window, without the window manager's frame
    int resizeTo[2];    // then sized so by the user, {0, 0} for not
  };
  const Run runs[] = {{"first start", 1440, 900, {1000, 700}}, {"next start", 1000, 700, {0, 0}}};
  for (const Run& run : runs) {
    SCOPED_TRACE(run.name);
    ChildProcess child({VIZERAD_GUI_PATH, file}, dir.path(), environment);
    ASSERT_TRUE(child.WaitForErr("loaded=1", kTimeoutMs)) << child.Err();
    const std::string main = FindWindow(child.pid(), "^rc-lowpass.txt - Vizerad$", true);
    ASSERT_FALSE(main.empty()) << child.Err();
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const std::optional<Rect> maximised = WindowRect(main);
    ASSERT_TRUE(maximised.has_value());
    ASSERT_GE(maximised->width, 1900);
    // A double click on the title bar, along the top of the screen, restores it.
    const int paints = CountOccurrences(child.Err(), "paint-end");
    RunCommand("xdotool mousemove 960 8 click --repeat 2 --delay 80 1");
    const std::optional<Rect> restored = WaitForNewGeometry(main, *maximised);
    ASSERT_TRUE(restored.has_value());
    EXPECT_EQ(restored->width, run.width);
    EXPECT_EQ(restored->height, run.height);
    ASSERT_TRUE(PumpUntil([&] { return CountOccurrences(child.Err(), "paint-end") > paints; }));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const std::optional<ViewGeometry> view = LastPaintGeometry(child.Err());
    ASSERT_TRUE(view.has_value());
    // The screens, not the too-small screen.
    EXPECT_GE(view->width, 480);
    EXPECT_GE(view->height, 300);
    EXPECT_LT(view->width, maximised->width);
    if (run.resizeTo[0] > 0) {
      RunCommand("xdotool windowsize " + main + " " + std::to_string(run.resizeTo[0]) + " " +
                 std::to_string(run.resizeTo[1]));
      const std::optional<Rect> sized = WaitForNewGeometry(main, *restored);
      ASSERT_TRUE(sized.has_value());
      ASSERT_EQ(sized->width, run.resizeTo[0]);
    }
    // Closed by the window manager, as a user closes it.
    RunCommand("xdotool windowfocus --sync " + main + " key alt+F4");
    const std::optional<int> status = child.Wait(kTimeoutMs);
    ASSERT_TRUE(status.has_value()) << child.Err();
    EXPECT_EQ(*status, 0);
  }
  const std::string profile = ReadFile(dir.path() + "/config/vizerad/vizerad.conf");
  EXPECT_NE(profile.find("[Fenster]\nBreite=1000\nHoehe=700\n"), std::string::npos) << profile;
}

}  // namespace
}  // namespace shell_test
