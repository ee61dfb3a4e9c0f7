// The window program's start-up and its Open-to-results repaint, measured inside the program:
// with VIZERAD_TRACE set it writes monotonic timestamps of every paint to standard error, and
// VIZERAD_AUTO_OPEN runs the Open command once after the first paint. Without a display a
// private Xvfb is started for the run. Needs the `vizerad` target built (VIZERAD_GUI=ON).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

const std::string kSource = VIZERAD_SOURCE_DIR;

std::string GuiPath() {
  if (const char* path = std::getenv("VIZERAD_GUI_PATH")) return path;
  return VIZERAD_GUI_PATH;
}

double NowMs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

// Xvfb on a free display for the whole run when there is no display.
struct Display {
  pid_t pid = -1;
  Display() {
    const char* display = std::getenv("DISPLAY");
    if (display != nullptr && *display != '\0') return;
    int fds[2];
    if (pipe(fds) != 0) return;
    const std::string fd = std::to_string(fds[1]);
    const char* argv[] = {"Xvfb",         "-displayfd", fd.c_str(), "-screen", "0",
                          "1920x1200x24", "-nolisten",  "tcp",      nullptr};
    if (posix_spawnp(&pid, "Xvfb", nullptr, nullptr, const_cast<char* const*>(argv), environ) !=
        0) {
      pid = -1;
    }
    close(fds[1]);
    std::string number;
    pollfd readable{fds[0], POLLIN, 0};
    char c = 0;
    while (pid > 0 && poll(&readable, 1, 10000) > 0 && read(fds[0], &c, 1) == 1 && c != '\n') {
      number += c;
    }
    close(fds[0]);
    if (!number.empty()) setenv("DISPLAY", (":" + number).c_str(), 1);
  }
  ~Display() {
    if (pid > 0) {
      kill(pid, SIGTERM);
      waitpid(pid, nullptr, 0);
    }
  }
};

struct Trace {
  double start = 0;  // spawn, in the program's clock
  std::vector<std::string> lines;
  // The timestamp of the first line containing `text`, or -1.
  double Time(const std::string& text) const {
    for (const std::string& line : lines) {
      if (line.find(text) == std::string::npos) continue;
      double time = -1;
      std::sscanf(line.c_str(), "vizerad-trace %lf", &time);
      return time;
    }
    return -1;
  }
};

// One run of the program: started, left until the results are painted, then ended.
bool RunOnce(const std::string& autoOpen, const std::string& until, Trace& trace) {
  const std::string errPath = "/tmp/vizerad-bench-shell-" + std::to_string(getpid()) + ".err";
  std::vector<std::string> envText;
  for (char** entry = environ; *entry != nullptr; ++entry) envText.push_back(*entry);
  envText.push_back("VIZERAD_TRACE=1");
  envText.push_back("GSETTINGS_BACKEND=memory");
  if (!autoOpen.empty()) envText.push_back("VIZERAD_AUTO_OPEN=" + autoOpen);
  std::vector<char*> envp;
  for (std::string& text : envText) envp.push_back(text.data());
  envp.push_back(nullptr);
  std::string gui = GuiPath();
  char* argv[] = {gui.data(), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0644);
  const std::string examples = kSource + "/examples";
  posix_spawn_file_actions_addchdir_np(&actions, examples.c_str());
  pid_t child = -1;
  trace.start = NowMs();
  const bool started = posix_spawn(&child, argv[0], &actions, nullptr, argv, envp.data()) == 0;
  posix_spawn_file_actions_destroy(&actions);
  if (!started) return false;
  bool found = false;
  for (int i = 0; i < 2000 && !found; ++i) {
    usleep(5000);
    std::ifstream in(errPath);
    std::stringstream text;
    text << in.rdbuf();
    found = text.str().find(until) != std::string::npos;
    if (found) {
      trace.lines.clear();
      std::string line;
      std::istringstream lines(text.str());
      while (std::getline(lines, line)) trace.lines.push_back(line);
    }
  }
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
  unlink(errPath.c_str());
  return found;
}

void BM_StartupToFirstPaintedFrame(benchmark::State& state) {
  for (auto _ : state) {
    Trace trace;
    if (!RunOnce("", "paint-end n=1", trace)) {
      state.SkipWithError("vizerad did not paint (is it built, is there a display?)");
      break;
    }
    state.SetIterationTime((trace.Time("paint-end n=1") - trace.start) / 1e3);
  }
}
BENCHMARK(BM_StartupToFirstPaintedFrame)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(10);

// From the start of the repaint that reads amplifier.txt to the end of that repaint: reading,
// the 203-point sweep and drawing mode 0 at the full window size.
void BM_OpenToPaintedResults(benchmark::State& state) {
  for (auto _ : state) {
    Trace trace;
    if (!RunOnce(kSource + "/examples/amplifier.txt", "ran=1", trace)) {
      state.SkipWithError("vizerad did not paint the results");
      break;
    }
    double begin = -1;
    double end = -1;
    for (std::size_t i = 0; i < trace.lines.size(); ++i) {
      if (trace.lines[i].find("ran=1") == std::string::npos) continue;
      std::sscanf(trace.lines[i].c_str(), "vizerad-trace %lf", &end);
      for (std::size_t j = i; j-- > 0;) {
        if (trace.lines[j].find("paint-begin") != std::string::npos) {
          std::sscanf(trace.lines[j].c_str(), "vizerad-trace %lf", &begin);
          break;
        }
      }
      break;
    }
    state.SetIterationTime((end - begin) / 1e3);
  }
}
BENCHMARK(BM_OpenToPaintedResults)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

}  // namespace

int main(int argc, char** argv) {
  Display display;
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
