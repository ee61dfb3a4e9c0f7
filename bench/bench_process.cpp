// Whole vizerad-cli processes, from spawn to exit, as a user's script would run them.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

extern char** environ;

namespace {

// The strings are held by value because argv points into them for every spawn. The first must be a
// path, as posix_spawn does not search PATH.
void RunProcess(benchmark::State& state, std::vector<std::string> arguments) {
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Discards the child's output, so terminal speed does not enter the time.
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  for (auto _ : state) {
    pid_t child = 0;
    if (posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
      state.SkipWithError("cannot start vizerad-cli");
      break;
    }
    int status = 0;
    // Waiting inside the loop times the child to its exit and reaps it before the next spawn.
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      state.SkipWithError("vizerad-cli failed");
      break;
    }
  }
  posix_spawn_file_actions_destroy(&actions);
}

const std::string kCli = VIZERAD_CLI_PATH;
const std::string kSource = VIZERAD_SOURCE_DIR;

void BM_AnalyseProcess15Nodes(benchmark::State& state) {
  RunProcess(state, {kCli, "analyse", kSource + "/bench/data/ladder15.txt"});
}
// Wall-clock time, because the work runs in the child and this process's own CPU time would miss
// it.
BENCHMARK(BM_AnalyseProcess15Nodes)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

void BM_RenderProcessPng(benchmark::State& state) {
  // The child inherits this folder and finds the relative amplifier.txt in it.
  if (chdir((kSource + "/examples").c_str()) != 0) {
    state.SkipWithError("no examples folder");
    return;
  }
  // The process id keeps concurrent runs from writing the same file.
  const std::string out = "/tmp/vizerad-bench-render-" + std::to_string(getpid()) + ".png";
  RunProcess(state, {kCli, "render", "amplifier.txt", "-o", out});
  unlink(out.c_str());
}
BENCHMARK(BM_RenderProcessPng)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
