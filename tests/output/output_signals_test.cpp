// A signal that ends the process while a temporary output exists: the file goes, and the
// process ends by the signal as it would have.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/output/output_file.h"

namespace {

namespace fs = std::filesystem;

class Folder {
 public:
  Folder() {
    std::string pattern = (fs::temp_directory_path() / "vizerad-output-signals-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "mkdtemp failed";
    path_ = pattern;
  }
  ~Folder() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  const fs::path& path() const { return path_; }
  std::string TemporaryFiles() const {
    std::string names;
    for (const auto& entry : fs::directory_iterator(path_)) {
      const std::string name = entry.path().filename().string();
      if (name.find(".tmp") != std::string::npos) names += name + " ";
    }
    return names;
  }

 private:
  fs::path path_;
};

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The signal's action as the shell leaves it to a program it starts: the default, unblocked;
// and no core file, which SIGABRT and SIGXFSZ would write into the test's folder.
void DefaultAction(int signal) {
  const rlimit noCore{0, 0};
  ::setrlimit(RLIMIT_CORE, &noCore);
  ::prctl(PR_SET_DUMPABLE, 0);
  std::signal(signal, SIG_DFL);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, signal);
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
}

const int kSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGPIPE, SIGXFSZ, SIGABRT};

// In a child of the test program, which makes a temporary output and then receives the
// signal: the child ends by that signal, and no temporary file stays.
TEST(TemporaryOutputSignals, SignalThatEndsTheProcessRemovesTheTemporaryFile) {
  for (const int signal : kSignals) {
    SCOPED_TRACE(strsignal(signal));
    Folder folder;
    const fs::path target = folder.path() / "out.png";
    const pid_t child = ::fork();
    if (child == 0) {
      DefaultAction(signal);
      TemporaryOutput output(target.string());
      if (output.path().empty() || !fs::exists(output.path())) ::_exit(10);
      ::raise(signal);
      ::_exit(11);  // not reached when the signal ends the process
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "exit status " << WEXITSTATUS(status);
    EXPECT_EQ(WTERMSIG(status), signal);
    EXPECT_EQ(folder.TemporaryFiles(), "");
    EXPECT_FALSE(fs::exists(target));
  }
}

// A signal that the process ignores (`trap '' XFSZ`, `nohup`) stays ignored: the program goes
// on, here to an exit of its own.
TEST(TemporaryOutputSignals, IgnoredSignalStaysIgnored) {
  Folder folder;
  const pid_t child = ::fork();
  if (child == 0) {
    std::signal(SIGHUP, SIG_IGN);
    TemporaryOutput output((folder.path() / "out.png").string());
    ::raise(SIGHUP);
    ::_exit(output.path().empty() ? 10 : 0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

// A render killed while it drew left its temporary file (.vizerad-PID-0.tmp) beside OUT. The
// render is held at a known point: it reads a network file with an error, and the error's
// detail goes to a standard error that is a full pipe, so the write blocks with the temporary
// file made and the picture not yet written.
TEST(RenderOutput, SignalThatEndsARenderRemovesItsTemporaryFile) {
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(strsignal(signal));
    Folder folder;
    fs::copy_file(fs::path(VIZERAD_SOURCE_DIR) / "tests/cli/data/no_frequency.txt",
                  folder.path() / "net.txt");
    std::ofstream(folder.path() / "out.png", std::ios::binary) << "the good picture";
    int pipe[2];
    ASSERT_EQ(::pipe2(pipe, O_CLOEXEC), 0);
    ::fcntl(pipe[1], F_SETFL, O_NONBLOCK);
    const std::string block(4096, 'x');
    while (::write(pipe[1], block.data(), block.size()) > 0) {
    }
    ASSERT_EQ(errno, EAGAIN);
    ::fcntl(pipe[1], F_SETFL, 0);
    const pid_t child = ::fork();
    if (child == 0) {
      DefaultAction(signal);
      const int null = ::open("/dev/null", O_WRONLY);
      if (::chdir(folder.path().c_str()) != 0 || ::dup2(null, 1) < 0 || ::dup2(pipe[1], 2) < 0) {
        ::_exit(125);
      }
      ::execl(VIZERAD_CLI_PATH, VIZERAD_CLI_PATH, "render", "net.txt", "-o", "out.png", nullptr);
      ::_exit(126);
    }
    ::close(pipe[1]);
    // The temporary file appears once render has begun OUT; it then waits on the pipe.
    bool begun = false;
    for (int i = 0; i < 1000 && !begun; ++i) {
      begun = !folder.TemporaryFiles().empty();
      if (!begun) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(begun) << "no temporary file appeared";
    ::kill(child, signal);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ::close(pipe[0]);
    ASSERT_TRUE(WIFSIGNALED(status)) << "exit status " << WEXITSTATUS(status);
    EXPECT_EQ(WTERMSIG(status), signal);
    EXPECT_EQ(folder.TemporaryFiles(), "");
    EXPECT_EQ(ReadAll(folder.path() / "out.png"), "the good picture");
  }
}

}  // namespace
