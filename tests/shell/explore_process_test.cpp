// The explore gestures on the real program under the test's display: real key presses by
// xdotool, real saves on disk, screenshots of the view.
#include <chrono>
#include <filesystem>
#include <thread>

#include "shell_test_support.h"

namespace shell_test {
namespace {

constexpr int kTimeoutMs = 15000;

std::string Quote(const std::string& text) {
  return "'" + text + "'";
}

std::string FindWindow(int pid, const std::string& pattern) {
  std::string ids;
  RunCommand("timeout 10 xdotool search --sync --all --pid " + std::to_string(pid) + " --name " +
                 Quote(pattern) + " 2>/dev/null",
             &ids);
  return ids.substr(0, ids.find('\n'));
}

// The view's pixels of a screenshot.
struct ViewPicture {
  ViewGeometry view;
  Picture screen;
  std::uint32_t At(int x, int y) const { return screen.At(view.x + x, view.y + y); }
};

class ExploreProcess : public ::testing::Test {
 protected:
  void SetUp() override {
    REQUIRE_DISPLAY();
    for (const char* tool : {"xdotool", "import"}) {
      if (!HaveTool(tool)) GTEST_SKIP() << tool << " is not installed";
    }
    original = ReadFile(ExampleFile("rc-lowpass.txt"));
    file = dir.Write("filter.txt", original);
  }
  // Waits for a paint after `paints` paints, then for the screen to settle.
  bool WaitForPaintAfter(ChildProcess& child, int paints, int timeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (CountOccurrences(child.Err(), "paint-end") == paints) {
      if (std::chrono::steady_clock::now() >= deadline) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
  }
  std::optional<ViewPicture> Shot(ChildProcess& child) {
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
    const std::optional<ViewGeometry> view = LastPaintGeometry(child.Err());
    std::optional<Picture> screen = TakeScreenshot(dir.path());
    if (!view || !screen) return std::nullopt;
    return ViewPicture{*view, std::move(*screen)};
  }
  // Pixels that differ inside the view's box [x0, x1) x [y0, y1).
  static long Differing(const ViewPicture& a, const ViewPicture& b, int x0, int y0, int x1,
                        int y1) {
    long count = 0;
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) count += a.At(x, y) != b.At(x, y) ? 1 : 0;
    }
    return count;
  }
  void Key(const std::string& main, const std::string& key) {
    RunCommand("xdotool windowfocus --sync " + main + " key " + key + " 2>/dev/null");
  }

  TempDir dir;
  std::string original;
  std::string file;
};

TEST_F(ExploreProcess, KeysMoveTheSourceAndSavesOnDiskShowUpLive) {
  ChildProcess child({VIZERAD_GUI_PATH}, dir.path(),
                     {{"VIZERAD_TRACE", "1"},
                      {"GSETTINGS_BACKEND", "memory"},
                      {"XDG_CONFIG_HOME", dir.path() + "/config"},
                      {"VIZERAD_AUTO_OPEN", file}});
  ASSERT_TRUE(child.WaitForErr("ran=1", kTimeoutMs)) << child.Err();
  const std::string main = FindWindow(child.pid(), "filter.txt - Vizerad$");
  ASSERT_FALSE(main.empty());

  // Home puts the source on the first sweep point.
  int paints = CountOccurrences(child.Err(), "paint-end");
  Key(main, "Home");
  ASSERT_TRUE(WaitForPaintAfter(child, paints, 5000)) << child.Err();
  const std::optional<ViewPicture> home = Shot(child);
  ASSERT_TRUE(home.has_value());
  const int w = home->view.width;
  const int h = home->view.height;

  // Right: the marker moves and the oscilloscope (top right quarter) changes.
  paints = CountOccurrences(child.Err(), "paint-end");
  Key(main, "Right");
  ASSERT_TRUE(WaitForPaintAfter(child, paints, 5000));
  const std::optional<ViewPicture> right = Shot(child);
  ASSERT_TRUE(right.has_value());
  EXPECT_GT(Differing(*home, *right, w / 2, 0, w, h / 2), 100);
  EXPECT_GT(Differing(*home, *right, 0, 0, w / 2, h / 2), 0);

  // Left: the identical screen again.
  paints = CountOccurrences(child.Err(), "paint-end");
  Key(main, "Left");
  ASSERT_TRUE(WaitForPaintAfter(child, paints, 5000));
  const std::optional<ViewPicture> left = Shot(child);
  ASSERT_TRUE(left.has_value());
  EXPECT_EQ(Differing(*home, *left, 0, 0, w, h), 0);

  // A save on disk changes the screen within a second.
  std::string faster = original;
  faster.replace(faster.find("2 0 1u"), 6, "2 0 100n");
  paints = CountOccurrences(child.Err(), "paint-end");
  const auto saved = std::chrono::steady_clock::now();
  dir.Write("filter.txt", faster);
  ASSERT_TRUE(WaitForPaintAfter(child, paints, 1000)) << "no repaint within a second";
  EXPECT_LT(std::chrono::steady_clock::now() - saved, std::chrono::seconds(1));
  const std::optional<ViewPicture> live = Shot(child);
  ASSERT_TRUE(live.has_value());
  EXPECT_GT(Differing(*left, *live, 0, 0, w / 2, h), 100);

  // A bad save: the program lives on, with the error line across the top.
  std::string bad = original;
  bad.replace(bad.find("2 0 1u"), 6, "2 0 -1u");
  paints = CountOccurrences(child.Err(), "paint-end");
  dir.Write("filter.txt", bad);
  ASSERT_TRUE(WaitForPaintAfter(child, paints, 1000));
  const std::optional<ViewPicture> broken = Shot(child);
  ASSERT_TRUE(broken.has_value());
  EXPECT_TRUE(child.Running());
  EXPECT_EQ(broken->At(w - 20, 12), 0xFFF0F0u);
  EXPECT_EQ(child.Err().find("box caption=Error"), std::string::npos);
  child.Kill();
}

// R with the real pointer over the magnitude chart: the reference's dotted green line stands
// at that column on both Bode charts, wherever the pointer goes next, until Esc.
TEST_F(ExploreProcess, ReferenceKeyDrawsItsLineWhereThePointerWasUntilEscape) {
  ChildProcess child({VIZERAD_GUI_PATH}, dir.path(),
                     {{"VIZERAD_TRACE", "1"},
                      {"GSETTINGS_BACKEND", "memory"},
                      {"XDG_CONFIG_HOME", dir.path() + "/config"},
                      {"VIZERAD_AUTO_OPEN", file}});
  ASSERT_TRUE(child.WaitForErr("ran=1", kTimeoutMs)) << child.Err();
  const std::string main = FindWindow(child.pid(), "filter.txt - Vizerad$");
  ASSERT_FALSE(main.empty());
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  const std::optional<ViewGeometry> view = LastPaintGeometry(child.Err());
  ASSERT_TRUE(view.has_value());
  const ScreenLayout layout = MakeScreenLayout(view->width, view->height);
  const int column = ScaleX(layout, 100);
  const auto moveTo = [&](double x, double y) {
    const int paints = CountOccurrences(child.Err(), "paint-end");
    RunCommand("xdotool mousemove " + std::to_string(view->x + ScaleX(layout, x)) + " " +
               std::to_string(view->y + ScaleY(layout, y)));
    return WaitForPaintAfter(child, paints, 5000);
  };
  // The green pixels of the column within the plots of the magnitude and the phase chart.
  const auto green = [&](const ViewPicture& shot, int top, int bottom) {
    int count = 0;
    for (int y = ScaleY(layout, top); y < ScaleY(layout, bottom); ++y) {
      count += shot.At(column, y) == 0x009600u ? 1 : 0;
    }
    return count;
  };
  ASSERT_TRUE(moveTo(100, 120));
  int paints = CountOccurrences(child.Err(), "paint-end");
  Key(main, "r");
  ASSERT_TRUE(WaitForPaintAfter(child, paints, 5000)) << child.Err();
  ASSERT_TRUE(moveTo(250, 120));
  const std::optional<ViewPicture> set = Shot(child);
  ASSERT_TRUE(set.has_value());
  // Dotted: three pixels on, three off, over the 129 units from the plot's top to its axis.
  EXPECT_GT(green(*set, 50, 189), ScaleY(layout, 50));
  EXPECT_GT(green(*set, 279, 418), ScaleY(layout, 50));
  // Beside the column nothing is green.
  int beside = 0;
  for (int y = ScaleY(layout, 50); y < ScaleY(layout, 189); ++y) {
    beside += set->At(column + 3, y) == 0x009600u ? 1 : 0;
  }
  EXPECT_EQ(beside, 0);

  paints = CountOccurrences(child.Err(), "paint-end");
  Key(main, "Escape");
  ASSERT_TRUE(WaitForPaintAfter(child, paints, 5000));
  const std::optional<ViewPicture> cleared = Shot(child);
  ASSERT_TRUE(cleared.has_value());
  EXPECT_EQ(green(*cleared, 50, 189), 0);
  EXPECT_EQ(green(*cleared, 279, 418), 0);
  child.Kill();
}

}  // namespace
}  // namespace shell_test
