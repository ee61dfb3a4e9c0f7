// What a large network file costs a whole `vizerad-cli analyse` process: its wall time and its
// peak resident memory, for files of 10^5, 10^6 and 10^7 resistors (bench/large_network.py).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "process_runner.h"

namespace {

namespace fs = std::filesystem;

// The file bench/large_network.py writes for `count` resistors.
bool WriteLargeNetwork(const fs::path& path, long count) {
  std::FILE* file = std::fopen(path.c_str(), "w");
  if (file == nullptr) return false;
  std::fputs(
      "/Schaltungsbezeichnung\nlarge ladder\n/Amplitude\n1\n/Frequenz\n1k\n"
      "/Anfangsfrequenz\n10\n/Endfrequenz\n100k\n/Anzahl_Stuetzwerte\n200\n"
      "/unabhaengige_Knoten\n15\n/Widerstaende\n",
      file);
  for (long i = 0; i < count; ++i) {
    // Node a runs 1 to 15 and b moves on one node every 15 lines, so the pairs repeat after 240
    // lines and larger files only add parallel resistors. For i = 16, a = 2 and b = 1; for i = 15
    // both would be 1, so b becomes 0 and no resistor joins a node to itself.
    const long a = i % 15 + 1;
    long b = (i / 15) % 16;
    if (b == a) b = 0;
    std::fprintf(file, "%ld %ld %ldk\n", a, b, i % 97 + 1);
  }
  std::fputs("NULL\n/Kapazitaeten\n2 0 1u\nNULL\n", file);
  // Closing writes out what is still buffered, so a full disk may show only here.
  return std::fclose(file) == 0;
}

class ScratchFolder {
 public:
  ScratchFolder() {
    // mkdtemp replaces the X's in place and needs a writable string; if it fails, path_ stays
    // empty.
    std::string pattern = (fs::temp_directory_path() / "vizerad-bench-large-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  ~ScratchFolder() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    if (!path_.empty()) fs::remove_all(path_, ignored);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

void BM_AnalyseLargeFile(benchmark::State& state) {
  const long count = state.range(0);
  ScratchFolder folder;
  const fs::path file = folder.path() / "large.txt";
  // The empty check comes first, because the file would otherwise land in the working directory as
  // large.txt.
  if (folder.path().empty() || !WriteLargeNetwork(file, count)) {
    state.SkipWithError("cannot write the network file");
    return;
  }
  const long peakKiB = RunProcess(state, {VIZERAD_CLI_PATH, "analyse", file.string()});
  const double peakBytes = static_cast<double>(peakKiB) * 1024.0;
  state.counters["file_MB"] = static_cast<double>(fs::file_size(file)) / 1e6;
  state.counters["peak_rss_MB"] = peakBytes / 1e6;
  // The program's fixed memory is included, so it weighs most at the smallest count.
  state.counters["rss_bytes_per_element"] = peakBytes / static_cast<double>(count);
}
BENCHMARK(BM_AnalyseLargeFile)
    ->Arg(100'000)
    ->Arg(1'000'000)
    ->Arg(10'000'000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
