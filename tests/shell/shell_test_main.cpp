// The shell tests' main: a display for the toolkit (the caller's, or a private Xvfb started
// for this run and stopped after it), then the toolkit once for the whole program.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <wx/app.h>
#include <wx/init.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "app/shell/vizerad_app.h"
#include "shell_test_support.h"

namespace shell_test {
namespace {
bool toolkitReady = false;

// Xvfb on the first free display number; it writes the number to the pipe once it accepts
// connections, so there is no waiting on a guess. The server ends with this program however the
// program ends (a failed assertion that aborts, a crash, the kill of a timeout), and it holds
// none of the program's standard streams: a server left running would keep the test runner's
// output pipe open and turn a quick failure into a timeout.
// compat: W21 the private Xvfb holds none of the test program's streams and dies with it
class PrivateXvfb {
 public:
  bool Start() {
    int fds[2];
    if (pipe(fds) != 0) return false;
    const std::string fd = std::to_string(fds[1]);
    const char* argv[] = {"Xvfb",         "-displayfd", fd.c_str(), "-screen",  "0",
                          "1920x1200x24", "-nolisten",  "tcp",      "-noreset", nullptr};
    const pid_t parent = getpid();
    pid_ = fork();
    if (pid_ == 0) {
      // Only async-signal-safe calls between fork and exec.
      prctl(PR_SET_PDEATHSIG, SIGTERM);
      if (getppid() != parent) _exit(127);
      const int null = open("/dev/null", O_RDWR);
      if (null < 0) _exit(127);
      dup2(null, 0);
      dup2(null, 1);
      dup2(null, 2);
      close(fds[0]);
      execvp(argv[0], const_cast<char* const*>(argv));
      _exit(127);
    }
    close(fds[1]);
    if (pid_ < 0) {
      close(fds[0]);
      pid_ = -1;
      return false;
    }
    std::string number;
    pollfd readable{fds[0], POLLIN, 0};
    while (poll(&readable, 1, 10000) > 0) {
      char c = 0;
      if (read(fds[0], &c, 1) != 1 || c == '\n') break;
      number += c;
    }
    close(fds[0]);
    if (number.empty()) {
      Stop();
      return false;
    }
    setenv("DISPLAY", (":" + number).c_str(), 1);
    return true;
  }
  pid_t pid() const { return pid_; }
  void Stop() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
  }

 private:
  pid_t pid_ = -1;
};

// A failed toolkit assertion fails the test instead of opening a dialog that waits.
void FailOnAssert(const wxString& file, int line, const wxString& function,
                  const wxString& condition, const wxString& message) {
  ADD_FAILURE_AT(file.utf8_str().data(), line)
      << "toolkit assertion " << condition.utf8_string() << " in " << function.utf8_string() << ": "
      << message.utf8_string();
}

}  // namespace

bool ToolkitReady() {
  return toolkitReady;
}
bool DisplayAvailable() {
  return toolkitReady;
}

}  // namespace shell_test

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  // The flags are taken out of argv by now; listing needs no display and no toolkit.
  if (GTEST_FLAG_GET(list_tests)) return RUN_ALL_TESTS();

  shell_test::PrivateXvfb xvfb;
  const char* display = std::getenv("DISPLAY");
  if (display == nullptr || *display == '\0') xvfb.Start();
  // No D-Bus here: GTK's settings stay in memory. The profile goes to a folder of this run.
  setenv("GSETTINGS_BACKEND", "memory", 1);
  char configPattern[] = "/tmp/vizerad-shell-config-XXXXXX";
  const char* configDir = mkdtemp(configPattern);
  if (configDir != nullptr) setenv("XDG_CONFIG_HOME", configDir, 1);

  display = std::getenv("DISPLAY");
  if (display != nullptr && *display != '\0') {
    wxSetAssertHandler(shell_test::FailOnAssert);
    wxApp::SetInstance(new VizeradApp);
    int wxArgc = 1;
    char* wxArgv[] = {argv[0], nullptr};
    shell_test::toolkitReady = wxEntryStart(wxArgc, wxArgv) && wxTheApp->OnInitGui();
  }
  if (const char* abortNow = std::getenv(shell_test::kAbortAfterStartVariable);
      abortNow != nullptr && *abortNow != '\0') {
    // For the test that an aborting run leaves no server behind.
    std::printf("xvfb-pid=%d\n", static_cast<int>(xvfb.pid()));
    std::fflush(stdout);
    std::abort();
  }
  const int result = RUN_ALL_TESTS();
  if (shell_test::toolkitReady) wxEntryCleanup();
  if (configDir != nullptr) {
    std::error_code ignored;
    std::filesystem::remove_all(configDir, ignored);
  }
  xvfb.Stop();
  return result;
}
