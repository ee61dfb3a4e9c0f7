/*
 * Supports two kinds of shell test. Inside the test program, StartApp installs recording fakes for
 * dialogs, message boxes, exit and canvas before start-up, PumpUntil handles events until a
 * condition holds, and StopApp takes the windows down before the application. From outside,
 * ChildProcess runs a program with its output in files, while command-line tools supply window
 * numbers, positions and screenshots, and the trace text gives the view's geometry.
 */
#include "shell_test_support.h"

#include <cairo.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>
#include <wx/evtloop.h>
#include <wx/timer.h>
#include <wx/toplevel.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "app/shell/shell_resources.h"
#include "draw/cairo/cairo_canvas.h"

extern char** environ;

namespace shell_test {

namespace {
using Clock = std::chrono::steady_clock;

// Records one paint and hands the calls to the log when the paint drops it.
class LoggingCanvas : public RecordingCanvas {
 public:
  explicit LoggingCanvas(std::shared_ptr<PaintLog> log) : log_(std::move(log)) {}
  // The log gains a paint only here, so its index counts finished canvases. calls() belongs to the
  // base class, which is still alive while this body runs.
  ~LoggingCanvas() override { log_->paints.push_back(calls()); }

 private:
  std::shared_ptr<PaintLog> log_;
};
}  // namespace

// Returns the last verdict of done, so a condition that turns true just at the deadline still
// counts. A condition that already holds returns at once, without handling any event.
bool PumpUntil(const std::function<bool()>& done, int timeoutMs) {
  if (done()) return true;
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  // A nested loop of its own, so that pumping also works from inside an event handler (a
  // message box that is "open" while the window repaints).
  wxGUIEventLoop loop;
  wxTimer timer;
  bool finished = false;
  timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
    // Exit ends the innermost running loop; while a handler pumps a loop of its own inside this
    // one, this one waits for it.
    if (finished || wxEventLoopBase::GetActive() != &loop) return;
    if (done() || Clock::now() >= deadline) {
      finished = true;
      loop.Exit();
    }
  });
  // The timer is what ends the loop: every 2 ms it tests the condition, even when no other event
  // arrives. It is stopped before the locals its handler refers to go out of scope.
  timer.Start(2);
  loop.Run();
  timer.Stop();
  return done();
}

void PumpFor(int milliseconds) {
  const auto until = Clock::now() + std::chrono::milliseconds(milliseconds);
  // The extra second keeps the timeout behind the condition: for 50 ms, PumpUntil gets a limit of
  // 1050 ms, and the clock test ends it first.
  PumpUntil([&] { return Clock::now() >= until; }, milliseconds + 1000);
}

TempDir::TempDir() : TempDir(std::filesystem::temp_directory_path().string()) {}

TempDir::TempDir(const std::string& parent) {
  std::string pattern = (std::filesystem::path(parent) / "vizerad-shell-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "mkdtemp failed";
  path_ = pattern;
}

TempDir::~TempDir() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

std::string TempDir::Write(const std::string& name, const std::string& content) const {
  const std::string path = path_ + "/" + name;
  std::ofstream(path, std::ios::binary) << content;
  return path;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string ExampleFile(const std::string& name) {
  return std::string(VIZERAD_SOURCE_DIR) + "/examples/" + name;
}

std::vector<std::string> PaintLog::TextsOf(std::size_t paint) const {
  std::vector<std::string> texts;
  if (paint >= paints.size()) return texts;
  for (const DrawCall& call : paints[paint]) {
    if (call.kind == DrawCall::Kind::Text) texts.push_back(call.text);
  }
  return texts;
}

bool PaintLog::HasText(std::size_t paint, const std::string& text) const {
  for (const std::string& drawn : TextsOf(paint)) {
    if (drawn == text) return true;
  }
  return false;
}

// The handlers hold this object's address, so it has to outlive every use of the seams. They read
// answers and hooks when called, so a test can change these after start-up.
void FakeShell::Install(ShellSeams& seams) {
  seams.chooseFile = [this](wxWindow*) -> std::optional<wxString> {
    ++fileDialogs;
    if (fileAnswers.empty()) return std::nullopt;
    std::optional<wxString> answer = fileAnswers.front();
    fileAnswers.erase(fileAnswers.begin());
    return answer;
  };
  seams.messageBox = [this](unsigned type, const char* caption, const char* text) {
    // Recorded before the hook runs, so anything it adds to events lies between "box" and "box
    // answered".
    boxes.push_back({type, caption, text});
    events.push_back("box");
    if (whileBoxOpen) whileBoxOpen();
    events.push_back("box answered");
    return 1;
  };
  seams.showModal = [this](wxDialog& dialog) {
    dialogTitles.push_back(dialog.GetTitle());
    if (inspectDialog) inspectDialog(dialog);
    return static_cast<int>(wxID_OK);
  };
  // Returns to its caller, unlike a real process exit, so the code after the call goes on running.
  seams.exitProcess = [this](int status) {
    exitStatuses.push_back(status);
    events.push_back("exit " + std::to_string(status));
  };
  // The copied shared pointer keeps the log alive for the canvases. With realCanvas set, drawing
  // goes to cairo and the log gets no new entry.
  seams.createCanvas = [this, log = paints](void* cairoContext) -> std::unique_ptr<Canvas> {
    if (realCanvas) return CreateCairoCanvas(cairoContext);
    return std::make_unique<LoggingCanvas>(log);
  };
}

void ShellFixture::SetUp() {
  REQUIRE_DISPLAY();
}

void ShellFixture::TearDown() {
  if (!ToolkitReady()) return;
  StopApp();
}

void ShellFixture::StopApp() {
  if (started) {
    if (MainFrame* frame = App().MainWindow()) {
      if (!frame->IsBeingDeleted()) frame->Close(true);
    }
  }
  // Whatever else a test left open goes too (a preview frame, a dialog).
  for (wxWindow* window : wxTopLevelWindows) {
    if (!window->IsBeingDeleted()) window->Destroy();
  }
  // Destroy only schedules a top-level window for deletion, which the toolkit does later while
  // events are handled. The wait lets that happen before ShutDown, for about 5 seconds at most.
  PumpUntil([] { return wxTopLevelWindows.empty(); }, 5000);
  if (started) App().ShutDown();
  started = false;
}

VizeradApp& ShellFixture::App() {
  return *static_cast<VizeradApp*>(wxTheApp);
}
NetworkView& ShellFixture::View() {
  return *Frame().Canvas()->View();
}
NetworkDocument& ShellFixture::Document() {
  return View().Document();
}
ViewSession& ShellFixture::Session() {
  return View().Session();
}
ViewSettings& ShellFixture::Settings() {
  return View().Settings();
}
const AnalysisModel& ShellFixture::Model() {
  return Document().Model();
}
ErrorReporting& ShellFixture::Errors() {
  return App().Context().errors;
}
MainFrame& ShellFixture::Frame() {
  return *App().MainWindow();
}

bool ShellFixture::StartApp(std::optional<wxString> commandLineFile) {
  VizeradApp& app = App();
  // The context is replaced first, since a later assignment would wipe out the installed seams.
  app.Context() = ShellContext{};
  fake.Install(app.Context().seams);
  ShellOptions options;
  options.file = std::move(commandLineFile);
  // Set before StartUp, so that StopApp also shuts down an application whose start failed.
  started = true;
  if (!app.StartUp(options)) return false;
  // The start-up shows the window and paints it.
  return WaitForPaint(0);
}

// Takes the resource's command number, such as 57601 for wxID_OPEN, and handles the event before
// returning; the result tells whether a handler took it.
bool ShellFixture::SendCommand(int commandNumber) {
  wxCommandEvent command(wxEVT_MENU, WxIdForCommand(commandNumber));
  command.SetEventObject(&Frame());
  return Frame().GetEventHandler()->ProcessEvent(command);
}

int ShellFixture::PaintCount() {
  return Frame().Canvas()->PaintCount();
}

// The main window is tested before PaintCount, which dereferences it. Callers read paintsBefore
// ahead of the action that causes the paint, or a quick paint would be missed.
bool ShellFixture::WaitForPaint(int paintsBefore, int timeoutMs) {
  return PumpUntil([&] { return App().MainWindow() != nullptr && PaintCount() > paintsBefore; },
                   timeoutMs);
}

std::size_t ShellFixture::RepaintNow() {
  const int before = PaintCount();
  Frame().Canvas()->Refresh();
  EXPECT_TRUE(WaitForPaint(before));
  return fake.paints->paints.size() - 1;
}

// Starts the program with this process's environment overlaid by the given one. posix_spawn does
// not search PATH, so argv[0] has to be a path.
ChildProcess::ChildProcess(const std::vector<std::string>& argv, const std::string& workingDir,
                           const std::map<std::string, std::string>& environment) {
  std::map<std::string, std::string> merged;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string text = *entry;
    const std::size_t equals = text.find('=');
    if (equals != std::string::npos) merged[text.substr(0, equals)] = text.substr(equals + 1);
  }
  for (const auto& [name, value] : environment) merged[name] = value;
  std::vector<std::string> envText;
  for (const auto& [name, value] : merged) envText.push_back(name + "=" + value);
  std::vector<char*> envp;
  // Filled after envText is complete, as growth of the vector could move the strings and leave
  // these pointers dangling.
  for (std::string& text : envText) envp.push_back(text.data());
  envp.push_back(nullptr);
  std::vector<std::string> argText = argv;
  std::vector<char*> args;
  for (std::string& text : argText) args.push_back(text.data());
  args.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  const std::string outPath = files_.path() + "/out";
  const std::string errPath = files_.path() + "/err";
  // Output goes to files and not pipes, so the child cannot block on a full pipe, and Out and Err
  // can be read while it runs.
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0644);
  posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0644);
  posix_spawn_file_actions_addchdir_np(&actions, workingDir.c_str());
  pid_t pid = -1;
  if (posix_spawn(&pid, args[0], &actions, nullptr, args.data(), envp.data()) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  pid_ = pid;
}

ChildProcess::~ChildProcess() {
  if (Running()) Kill();
}

std::string ChildProcess::Out() const {
  return ReadFile(files_.path() + "/out");
}
std::string ChildProcess::Err() const {
  return ReadFile(files_.path() + "/err");
}

// Also collects the exit status, once: after waitpid the system may reuse the number, so reaped_
// keeps later calls away from it. Exit code 3 stays 3, and death by signal 11 becomes 139.
bool ChildProcess::Running() {
  if (pid_ <= 0 || reaped_) return false;
  int status = 0;
  const pid_t done = waitpid(pid_, &status, WNOHANG);
  if (done == pid_) {
    reaped_ = true;
    status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return false;
  }
  return true;
}

// nullopt means that the time ran out, with the child left running, or that it was never started.
std::optional<int> ChildProcess::Wait(int timeoutMs) {
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  while (Running()) {
    if (Clock::now() >= deadline) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  if (!reaped_) return std::nullopt;
  return status_;
}

bool ChildProcess::WaitForErr(const std::string& text, int timeoutMs) {
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    if (Err().find(text) != std::string::npos) return true;
    // Reads once more, because the child may have written the text between the read above and its
    // exit.
    if (!Running() || Clock::now() >= deadline) return Err().find(text) != std::string::npos;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

void ChildProcess::Kill() {
  if (pid_ <= 0 || reaped_) return;
  kill(pid_, SIGKILL);
  int status = 0;
  waitpid(pid_, &status, 0);
  reaped_ = true;
  status_ = 128 + SIGKILL;
}

// Only standard output is captured. The result is the exit code, or -1 when the pipe cannot be
// opened or the shell does not exit normally.
int RunCommand(const std::string& commandLine, std::string* output) {
  FILE* pipe = popen(commandLine.c_str(), "r");
  if (pipe == nullptr) return -1;
  char buffer[4096];
  std::string text;
  std::size_t count = 0;
  while ((count = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) text.append(buffer, count);
  const int status = pclose(pipe);
  if (output != nullptr) *output = text;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool HaveTool(const std::string& name) {
  return RunCommand("command -v " + name + " >/dev/null 2>&1") == 0;
}

std::optional<Picture> Picture::Load(const std::string& pngPath) {
  cairo_surface_t* surface = cairo_image_surface_create_from_png(pngPath.c_str());
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    return std::nullopt;
  }
  cairo_surface_flush(surface);
  Picture picture;
  picture.width_ = cairo_image_surface_get_width(surface);
  picture.height_ = cairo_image_surface_get_height(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  picture.pixels_.resize(static_cast<std::size_t>(picture.width_) * picture.height_);
  for (int y = 0; y < picture.height_; ++y) {
    const auto* row =
        reinterpret_cast<const std::uint32_t*>(data + static_cast<std::size_t>(y) * stride);
    for (int x = 0; x < picture.width_; ++x) {
      // Drops the top byte and keeps red, green and blue: 0xFF336699 becomes 0x336699.
      picture.pixels_[static_cast<std::size_t>(y) * picture.width_ + x] = row[x] & 0xFFFFFF;
    }
  }
  cairo_surface_destroy(surface);
  return picture;
}

std::string Quote(const std::string& text) {
  return "'" + text + "'";
}

// xdotool waits for a match, and timeout ends the wait after 10 seconds. Of several window numbers
// the first line counts; with no match the result is empty.
std::string FindWindow(int pid, const std::string& pattern, bool mapped) {
  std::string ids;
  RunCommand("timeout 10 xdotool search --sync --all " +
                 std::string(mapped ? "--onlyvisible " : "") + "--pid " + std::to_string(pid) +
                 " --name " + Quote(pattern) + " 2>/dev/null",
             &ids);
  const std::size_t end = ids.find('\n');
  return ids.substr(0, end);
}

std::optional<Rect> WindowRect(const std::string& window) {
  std::string text;
  if (RunCommand("xdotool getwindowgeometry --shell " + window, &text) != 0) return std::nullopt;
  Rect rect;
  // Reads the number after the key and its equals sign, so X=40 gives 40; an absent key gives -1.
  const auto value = [&](const std::string& key) {
    const std::size_t at = text.find(key + "=");
    return at == std::string::npos ? -1 : std::atoi(text.c_str() + at + key.size() + 1);
  };
  rect.x = value("X");
  rect.y = value("Y");
  rect.width = value("WIDTH");
  rect.height = value("HEIGHT");
  return rect;
}

std::optional<Picture> TakeScreenshot(const std::string& directory) {
  const std::string path = directory + "/screen.png";
  std::filesystem::remove(path);
  if (RunCommand("import -window root " + path + " 2>/dev/null") != 0) return std::nullopt;
  return Picture::Load(path);
}

// Takes the last paint-end in the trace and the first client= after it. The text client=800x600
// origin=10,20 gives width 800, height 600, x 10 and y 20; fewer than four numbers give nullopt.
std::optional<ViewGeometry> LastPaintGeometry(const std::string& trace) {
  const std::size_t line = trace.rfind("paint-end");
  if (line == std::string::npos) return std::nullopt;
  const std::size_t client = trace.find("client=", line);
  if (client == std::string::npos) return std::nullopt;
  ViewGeometry geometry;
  if (std::sscanf(trace.c_str() + client, "client=%dx%d origin=%d,%d", &geometry.width,
                  &geometry.height, &geometry.x, &geometry.y) != 4) {
    return std::nullopt;
  }
  return geometry;
}

int CountOccurrences(const std::string& text, const std::string& part) {
  int count = 0;
  // Moves on by one character, so overlapping matches count: aa occurs twice in aaa.
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
    ++count;
  }
  return count;
}

}  // namespace shell_test
