// Whole vizerad-cli processes, from spawn to exit, as a user's script would run them.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "process_runner.h"

namespace {

const std::string kCli = VIZERAD_CLI_PATH;
const std::string kSource = VIZERAD_SOURCE_DIR;

void BM_AnalyseProcess15Nodes(benchmark::State& state) {
  RunProcess(state, {kCli, "analyse", kSource + "/bench/data/ladder15.txt"});
}
// The work happens in a child process, whose CPU time this process's own clock leaves out, hence
// real time.
BENCHMARK(BM_AnalyseProcess15Nodes)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

void BM_RenderProcessPng(benchmark::State& state) {
  // The child inherits this folder, which lets the bare name amplifier.txt resolve; the change
  // outlasts this benchmark.
  if (chdir((kSource + "/examples").c_str()) != 0) {
    state.SkipWithError("no examples folder");
    return;
  }
  // The process id keeps simultaneous bench runs from writing to the same image.
  const std::string out = "/tmp/vizerad-bench-render-" + std::to_string(getpid()) + ".png";
  RunProcess(state, {kCli, "render", "amplifier.txt", "-o", out});
  unlink(out.c_str());
}
BENCHMARK(BM_RenderProcessPng)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
