#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/analysis_model.h"
#include "app/shell/main_frame.h"
#include "app/shell/network_document.h"
#include "app/shell/network_view.h"
#include "app/shell/view_access.h"
#include "app/shell/vizerad_app.h"
#include "app/shown_model.h"
#include "tests/support/recording_canvas.h"

namespace shell_test {

// Set by the test program's main: the toolkit is up on a display (the caller's or a private
// Xvfb started for this run).
bool ToolkitReady();
bool DisplayAvailable();

// Set in the environment of this test program: it aborts right after its start-up (display and
// toolkit), having written "xvfb-pid=N" (N its private server, -1 for none) to standard output.
inline constexpr const char* kAbortAfterStartVariable = "VIZERAD_SHELL_TEST_ABORT_AFTER_START";

#define REQUIRE_DISPLAY()                                                          \
  do {                                                                             \
    if (!shell_test::DisplayAvailable()) GTEST_SKIP() << "no display and no Xvfb"; \
  } while (false)

// Runs the toolkit's events until `done` holds or `timeoutMs` has passed; the final value.
bool PumpUntil(const std::function<bool()>& done, int timeoutMs = 5000);
// Runs the toolkit's events for a while, for things that should not happen.
void PumpFor(int milliseconds);

// A fresh directory, removed with its contents when the object goes away.
class TempDir {
 public:
  // In the system's folder for temporary files, or in `parent`.
  TempDir();
  explicit TempDir(const std::string& parent);
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }
  // Writes `content` to the file `name` in the directory; its full path.
  std::string Write(const std::string& name, const std::string& content) const;

 private:
  std::string path_;
};

std::string ReadFile(const std::string& path);
std::string ExampleFile(const std::string& name);

// What the tests' canvases saw of one paint: every call, as the recording canvas keeps it.
struct PaintLog {
  std::vector<std::vector<DrawCall>> paints;
  std::vector<std::string> TextsOf(std::size_t paint) const;
  bool HasText(std::size_t paint, const std::string& text) const;
};

// The seams replaced: the Open dialog answers from a queue (nothing queued is a cancel),
// message boxes and modal dialogs are recorded and answered with OK, the end of the process is
// recorded, and every paint is recorded instead of drawn.
struct FakeShell {
  std::vector<std::optional<wxString>> fileAnswers;
  int fileDialogs = 0;
  struct Box {
    unsigned type;
    std::string caption;
    std::string text;
  };
  std::vector<Box> boxes;
  // Called while a recorded box is "open", before it is answered.
  std::function<void()> whileBoxOpen;
  std::vector<wxString> dialogTitles;
  std::function<void(wxDialog&)> inspectDialog;
  std::vector<int> exitStatuses;
  // Events in order: "box", "box answered", "exit 1".
  std::vector<std::string> events;
  std::shared_ptr<PaintLog> paints = std::make_shared<PaintLog>();
  // Draw onto the toolkit's cairo context with the product canvas instead of recording.
  bool realCanvas = false;

  void Install(ShellSeams& seams);
};

// A view of the test's own for the view's helpers, without a window: its state is plain
// members, and what the helpers ask of the window is recorded. Its seams are empty, so a
// helper that reaches for one the test did not set throws.
struct FakeView : ViewAccess {
  AnalysisModel model;
  ViewSession session;
  ViewSettings settings;
  ShellSeams seams;
  ExploredModelCache explored;
  // The message pane's texts in order, in Windows-1252.
  std::vector<std::string> statusTexts;
  int repaints = 0;
  int replacedModels = 0;

  AnalysisModel& Model() override { return model; }
  ViewSession& Session() override { return session; }
  ViewSettings& Settings() override { return settings; }
  ShownModel ShownForOutput() override {
    return ShowModel(model, settings, explored, session.runCount);
  }
  void ReplaceModel(AnalysisModel next, const ViewSettings& nextSettings) override {
    model = std::move(next);
    settings = nextSettings;
    explored.Forget();
    ++replacedModels;
  }
  void ShowStatus(std::string_view windows1252) override { statusTexts.emplace_back(windows1252); }
  void Repaint() override { ++repaints; }
  ShellSeams& Seams() override { return seams; }
  wxWindow* DialogOwner() override { return nullptr; }
};

// Each test gets the application's start-up anew on a fresh state, with the fake seams, and
// the main window is closed and the framework released after it.
class ShellFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The application's StartUp with the fake seams; false when the start-up failed.
  bool StartApp(std::optional<wxString> commandLineFile = std::nullopt);
  // Closes the main window as Exit does and runs the application's end (ShutDown).
  void StopApp();
  VizeradApp& App();
  // The program's state where the window keeps it: the view's session and settings, the
  // document's model, the application's error reporting.
  NetworkView& View();
  NetworkDocument& Document();
  ViewSession& Session();
  ViewSettings& Settings();
  const AnalysisModel& Model();
  ErrorReporting& Errors();
  MainFrame& Frame();
  // A menu command of the given command number through the frame's event routing; true when
  // someone handled it.
  bool SendCommand(int commandNumber);
  // Waits for the next paint of the view after `paintsBefore` paints.
  bool WaitForPaint(int paintsBefore, int timeoutMs = 5000);
  int PaintCount();
  // Asks for a repaint and waits for it; the index of that paint in the log.
  std::size_t RepaintNow();

  FakeShell fake;
  bool started = false;
};

// Child processes and pictures, for the tests that run the real program.
struct ChildResult {
  int status = -1;  // exit status, or 128 + signal
  bool exited = false;
  std::string out;
  std::string err;
};

class ChildProcess {
 public:
  // Starts `argv` in `workingDir` with the extra environment; standard output and error go to
  // files read back by Out() and Err().
  ChildProcess(const std::vector<std::string>& argv, const std::string& workingDir,
               const std::map<std::string, std::string>& environment);
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  int pid() const { return pid_; }
  std::string Out() const;
  std::string Err() const;
  // Waits until standard error holds `text` or the process has ended; true for the text.
  bool WaitForErr(const std::string& text, int timeoutMs);
  // Waits for the end; nullopt when it did not end in time.
  std::optional<int> Wait(int timeoutMs);
  bool Running();
  void Kill();

 private:
  int pid_ = -1;
  bool reaped_ = false;
  int status_ = -1;
  TempDir files_;
};

// Runs a shell command line; its exit status and standard output.
int RunCommand(const std::string& commandLine, std::string* output = nullptr);
bool HaveTool(const std::string& name);

// An RGB picture read from a PNG file.
class Picture {
 public:
  static std::optional<Picture> Load(const std::string& pngPath);
  int width() const { return width_; }
  int height() const { return height_; }
  // 0xRRGGBB.
  std::uint32_t At(int x, int y) const { return pixels_[static_cast<std::size_t>(y) * width_ + x]; }

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<std::uint32_t> pixels_;
};

// Windows of a child process, found with xdotool.
std::string Quote(const std::string& text);
// The first window of the process whose name matches `pattern`, waiting for it to appear;
// with `mapped`, only a window that is on the screen.
std::string FindWindow(int pid, const std::string& pattern, bool mapped = false);
struct Rect {
  int x = 0, y = 0, width = 0, height = 0;
  bool Contains(int px, int py) const {
    return px >= x && px < x + width && py >= y && py < y + height;
  }
};
// The window's position on the screen and its size.
std::optional<Rect> WindowRect(const std::string& window);

// The whole screen of the current display as a picture.
std::optional<Picture> TakeScreenshot(const std::string& directory);

// The view's geometry from a trace line "paint-end ... client=WxH origin=X,Y" of the n-th
// matching paint (counting from 1, 0 for the last one).
struct ViewGeometry {
  int width = 0, height = 0, x = 0, y = 0;
};
std::optional<ViewGeometry> LastPaintGeometry(const std::string& trace);
int CountOccurrences(const std::string& text, const std::string& part);

}  // namespace shell_test
