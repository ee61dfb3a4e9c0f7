// vizerad-cli under an address-space limit (`ulimit -v`, set in a child shell) that a large
// network file does not fit in: the file is an error of its own, every other file is analysed,
// and nothing is left behind.

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <new>
#include <sstream>
#include <string>
#include <vector>

#include "cli/memory_reserve.h"

namespace fs = std::filesystem;

namespace {

const fs::path kExamples = fs::path(VIZERAD_SOURCE_DIR) / "examples";

// The limits, in KiB. Small files are analysed in a few MiB and drawn in about 30 MiB; the large
// file's 3 million resistors take 50 MiB and more. Thread stacks of 1 MiB keep what the workers
// reserve small beside the limit.
constexpr int kAnalyseLimit = 32 * 1024;
constexpr int kRenderLimit = 64 * 1024;
constexpr long kLargeFileResistors = 3'000'000;

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

struct CliRun {
  int status = -1;
  std::string out;
  std::string err;
};

// AddressSanitizer reserves far more address space than any of these limits, and ends the
// program on an allocation it cannot make instead of failing it.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

// The folder of the suite: the examples and the large file (written once, 26 MB).
class OutOfMemory : public testing::Test {
 protected:
  void SetUp() override {
    if (kSanitized) GTEST_SKIP() << "address-space limits do not apply under AddressSanitizer";
  }
  static void SetUpTestSuite() {
    if (kSanitized) return;
    std::string pattern = (fs::temp_directory_path() / "vizerad-out-of-memory-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder_ = new fs::path(pattern);
    for (const char* name : {"rc-lowpass.txt", "amplifier.txt", "rl-highpass.txt"}) {
      fs::copy_file(kExamples / name, *folder_ / name);
    }
    fs::copy(kExamples / "database", *folder_ / "database");
    std::FILE* file = std::fopen((*folder_ / "big.txt").c_str(), "w");
    ASSERT_NE(file, nullptr);
    std::fputs(
        "/Amplitude\n1\n/Frequenz\n1k\n/Anfangsfrequenz\n10\n/Endfrequenz\n100k\n"
        "/Anzahl_Stuetzwerte\n200\n/unabhaengige_Knoten\n15\n/Widerstaende\n",
        file);
    for (long i = 0; i < kLargeFileResistors; ++i) {
      std::fprintf(file, "%ld 0 %ldk\n", i % 15 + 1, i % 97 + 1);
    }
    std::fputs("NULL\n", file);
    ASSERT_EQ(std::fclose(file), 0);
  }
  static void TearDownTestSuite() {
    if (folder_ == nullptr) return;
    std::error_code ignored;
    fs::remove_all(*folder_, ignored);
    delete folder_;
    folder_ = nullptr;
  }

  // Runs vizerad-cli in the folder, under `limitKiB` of address space (none for 0).
  static CliRun Run(const std::string& arguments, int limitKiB) {
    const fs::path out = *folder_ / "stdout";
    const fs::path err = *folder_ / "stderr";
    const std::string limit =
        limitKiB > 0 ? "ulimit -s 1024 && ulimit -v " + std::to_string(limitKiB) + " && " : "";
    const std::string command = "cd '" + folder_->string() + "' && " + limit +
                                "exec '" VIZERAD_CLI_PATH "' " + arguments + " >'" + out.string() +
                                "' 2>'" + err.string() + "' </dev/null";
    const int raw = std::system(command.c_str());
    CliRun run;
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.out = ReadAll(out);
    run.err = ReadAll(err);
    return run;
  }

  static std::string TemporaryFiles() {
    std::string names;
    for (const auto& entry : fs::directory_iterator(*folder_)) {
      const std::string name = entry.path().filename().string();
      if (name.find(".tmp") != std::string::npos) names += name + " ";
    }
    return names;
  }

  static fs::path* folder_;
};

fs::path* OutOfMemory::folder_ = nullptr;

const char kDetail[] = "the process ran out of memory while reading and analysing this file";

// A file that ran out of memory ended the whole run with "terminate called after throwing an
// instance of 'std::bad_alloc'" (status 134), and the files after it were lost.
TEST_F(OutOfMemory, FileThatRunsOutIsAnErrorObjectAndTheOthersAreAnalysed) {
  const CliRun alone =
      Run("analyse --format jsonl rc-lowpass.txt amplifier.txt rl-highpass.txt", 0);
  ASSERT_EQ(alone.status, 0) << alone.err;
  const std::vector<std::string> expected = Lines(alone.out);
  ASSERT_EQ(expected.size(), 3u);

  const CliRun run =
      Run("analyse --format jsonl rc-lowpass.txt big.txt amplifier.txt big.txt rl-highpass.txt",
          kAnalyseLimit);
  EXPECT_EQ(run.status, 1) << run.err;
  const std::string error = std::string(R"({"file":"big.txt","error":{"code":23,)") +
                            R"("message":"Out of memory","detail":"big.txt: )" + kDetail + "\"}}";
  const std::vector<std::string> lines = Lines(run.out);
  ASSERT_EQ(lines.size(), 5u) << run.out;
  EXPECT_EQ(lines[0], expected[0]);
  EXPECT_EQ(lines[1], error);
  EXPECT_EQ(lines[2], expected[1]);
  EXPECT_EQ(lines[3], error);
  EXPECT_EQ(lines[4], expected[2]);
  const std::string reported =
      "vizerad-cli: big.txt: error 23: Out of memory\nbig.txt: error: " + std::string(kDetail) +
      "\n";
  EXPECT_EQ(run.err, reported + reported);
}

TEST_F(OutOfMemory, CsvHasTheRowsOfTheOtherFiles) {
  const CliRun alone = Run("analyse rc-lowpass.txt amplifier.txt", 0);
  ASSERT_EQ(alone.status, 0) << alone.err;
  const CliRun run = Run("analyse rc-lowpass.txt big.txt amplifier.txt", kAnalyseLimit);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, alone.out);
  EXPECT_EQ(run.err, "vizerad-cli: big.txt: error 23: Out of memory\nbig.txt: error: " +
                         std::string(kDetail) + "\n");
}

// One file: its console line, as for every error of a file, and the detail on standard error.
TEST_F(OutOfMemory, OneFileIsAnErrorWithItsConsoleLine) {
  const CliRun run = Run("analyse big.txt", kAnalyseLimit);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "\n\nErrorcode: 23 String: Out of memory\n");
  EXPECT_EQ(run.err, "big.txt: error: " + std::string(kDetail) + "\n");
  const CliRun deck = Run("export-spice big.txt -o big.cir", kAnalyseLimit);
  EXPECT_EQ(deck.status, 1);
  EXPECT_EQ(deck.out, "\n\nErrorcode: 23 String: Out of memory\n");
  EXPECT_FALSE(fs::exists(*folder_ / "big.cir"));
  // two-port ended in "terminate called after throwing an instance of 'std::bad_alloc'".
  const CliRun twoPort = Run("two-port big.txt", kAnalyseLimit);
  EXPECT_EQ(twoPort.status, 1);
  EXPECT_EQ(twoPort.out, "\n\nErrorcode: 23 String: Out of memory\n");
  EXPECT_EQ(twoPort.err, "big.txt: error: " + std::string(kDetail) + "\n");
  EXPECT_EQ(TemporaryFiles(), "");
}

// render left its temporary file beside OUT. Now it draws the error screen, as for every
// error of the file, and the picture is the one any other error gives.
TEST_F(OutOfMemory, RenderDrawsTheErrorScreenAndLeavesNoTemporaryFile) {
  fs::copy_file(fs::path(VIZERAD_SOURCE_DIR) / "tests/cli/data/no_frequency.txt",
                *folder_ / "no_frequency.txt", fs::copy_options::overwrite_existing);
  ASSERT_EQ(Run("render no_frequency.txt -o error.png", 0).status, 1);
  const CliRun small = Run("render amplifier.txt -o small.png", kRenderLimit);
  EXPECT_EQ(small.status, 0) << small.err;
  const CliRun run = Run("render big.txt -o big.png", kRenderLimit);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "\n\nErrorcode: 23 String: Out of memory\n");
  EXPECT_EQ(run.err, "big.txt: error: " + std::string(kDetail) + "\n");
  EXPECT_EQ(ReadAll(*folder_ / "big.png"), ReadAll(*folder_ / "error.png"));
  EXPECT_EQ(TemporaryFiles(), "");
}

// Stacks of 96 MiB under a limit of 100 MiB: not one worker thread can be started. The run
// ended with "terminate called after throwing an instance of 'std::system_error'"; the files
// are now analysed one after the other.
TEST_F(OutOfMemory, WorkersThatCannotBeStartedLeaveTheFilesToTheMainThread) {
  const CliRun alone =
      Run("analyse --format jsonl rc-lowpass.txt amplifier.txt rl-highpass.txt", 0);
  ASSERT_EQ(alone.status, 0) << alone.err;
  const fs::path out = *folder_ / "stdout";
  const std::string command = "cd '" + folder_->string() +
                              "' && ulimit -s 98304 && ulimit -v 102400 && exec '" VIZERAD_CLI_PATH
                              "' analyse --format jsonl rc-lowpass.txt amplifier.txt "
                              "rl-highpass.txt >'" +
                              out.string() + "' 2>/dev/null";
  const int raw = std::system(command.c_str());
  EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << raw;
  EXPECT_EQ(ReadAll(out), alone.out);
}

// The reserve changes nothing for an allocation that cannot be made at all: it still fails.
TEST(MemoryReserve, AllocationThatCannotBeMadeStillFails) {
  if (kSanitized) GTEST_SKIP() << "AddressSanitizer ends the program on such an allocation";
  const MemoryReserve reserve(std::size_t(256) << 10);
  volatile std::size_t shift = 62;  // not a constant, which the compiler would refuse
  const std::size_t impossible = std::size_t(1) << shift;
  EXPECT_THROW(static_cast<void>(::operator new(impossible)), std::bad_alloc);
  EXPECT_THROW(static_cast<void>(::operator new(impossible)), std::bad_alloc);  // reserve spent
  MemoryReserve::Refill();
  EXPECT_THROW(static_cast<void>(::operator new(impossible)), std::bad_alloc);
}

}  // namespace
