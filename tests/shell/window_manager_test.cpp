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

}  // namespace
}  // namespace shell_test
