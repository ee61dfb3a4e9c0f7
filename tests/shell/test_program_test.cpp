// The shell test program itself: whatever way it ends, its private display server goes with it.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "shell_test_support.h"

extern char** environ;

namespace shell_test {
namespace {

using Clock = std::chrono::steady_clock;

// A zombie counts as gone: the process that would reap it need not be this one.
bool ProcessExists(pid_t pid) {
  FILE* stat = std::fopen(("/proc/" + std::to_string(pid) + "/stat").c_str(), "r");
  if (stat == nullptr) return false;
  char state = '?';
  const int read = std::fscanf(stat, "%*d (%*[^)]) %c", &state);
  std::fclose(stat);
  return read == 1 && state != 'Z' && state != 'X';
}

// A run of this program that aborts after its start-up, without a display of its own so that it
// starts a private Xvfb. Before the server was tied to the program, the server outlived the
// abort and kept the output pipe open: the reader saw no end of file until it gave up.
TEST(ShellTestProgram, AbortingRunStopsItsXvfbAndClosesItsOutput) {
  if (!HaveTool("Xvfb")) GTEST_SKIP() << "Xvfb is not installed";
  std::vector<std::string> environment;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string text = *entry;
    if (text.rfind("DISPLAY=", 0) == 0) continue;
    environment.push_back(text);
  }
  environment.push_back(std::string(kAbortAfterStartVariable) + "=1");
  // No core file and no report of the toolkit's leaks for a run that ends on purpose.
  environment.push_back("ASAN_OPTIONS=detect_leaks=0:abort_on_error=1:disable_coredump=1");
  std::vector<char*> envp;
  for (std::string& text : environment) envp.push_back(text.data());
  envp.push_back(nullptr);
  char selfPath[4096] = {};
  ASSERT_GT(readlink("/proc/self/exe", selfPath, sizeof selfPath - 1), 0);
  std::string self = selfPath;
  std::string filter = "--gtest_filter=NoSuchTest.None";
  char* argv[] = {self.data(), filter.data(), nullptr};

  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  posix_spawn_file_actions_addclose(&actions, fds[1]);
  pid_t child = -1;
  const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv, envp.data());
  posix_spawn_file_actions_destroy(&actions);
  close(fds[1]);
  ASSERT_EQ(spawned, 0);

  // Everything the run writes, up to the end of file: it comes once the last holder of the
  // pipe's write end is gone.
  std::string out;
  bool endOfFile = false;
  const auto deadline = Clock::now() + std::chrono::seconds(30);
  while (!endOfFile && Clock::now() < deadline) {
    pollfd readable{fds[0], POLLIN, 0};
    if (poll(&readable, 1, 100) <= 0) continue;
    char buffer[256];
    const ssize_t count = read(fds[0], buffer, sizeof buffer);
    if (count <= 0) {
      endOfFile = true;
    } else {
      out.append(buffer, static_cast<std::size_t>(count));
    }
  }
  close(fds[0]);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGABRT) << status;

  int server = -1;
  ASSERT_EQ(std::sscanf(out.c_str(), "xvfb-pid=%d", &server), 1) << out;
  ASSERT_GT(server, 0) << "the run started no server of its own";
  const auto gone = Clock::now() + std::chrono::seconds(10);
  while (ProcessExists(server) && Clock::now() < gone) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  const bool serverLeft = ProcessExists(server);
  if (serverLeft) kill(server, SIGKILL);
  EXPECT_TRUE(endOfFile) << "the output pipe stayed open after the run ended";
  EXPECT_FALSE(serverLeft) << "the run's Xvfb outlived it";
}

}  // namespace
}  // namespace shell_test
