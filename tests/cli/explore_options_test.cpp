/*
 * Drives analyse and render through RunWith with --source-frequency and --range, checking exit
 * status, output and error text. A moved source is compared with a temporary copy of the low-pass
 * file whose "Frequenz" entry is edited, so the option and the file entry must agree in CSV rows
 * and picture bytes. Refused values must give kExitUsage and a fixed message, while values on the
 * bounds must still give a full table. Temporary files carry the process id and are removed by the
 * test that made them.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "in_process_cli.h"

namespace {

const std::string kLowPass = std::string(VIZERAD_SOURCE_DIR) + "/tests/app/data/rc_mode2.txt";

// Splits at each newline and drops whatever follows the last one, so "a\nb" gives only "a". A row
// therefore counts only once its newline has been written, and empty text gives no lines.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  for (std::size_t end; (end = text.find('\n', at)) != std::string::npos; at = end + 1) {
    lines.push_back(text.substr(at, end - at));
  }
  return lines;
}

// The process id keeps test processes that run at the same time apart. Within one process the same
// name gives the same path again, so a later use overwrites the earlier file.
std::string Temp(const std::string& name) {
  return (std::filesystem::temp_directory_path() /
          ("vizerad-explore-" + std::to_string(::getpid()) + "-" + name))
      .string();
}

// The low-pass file with its "Frequenz" 159 replaced.
std::string LowPassAt(const std::string& frequency) {
  std::FILE* in = std::fopen(kLowPass.c_str(), "rb");
  std::string text = Drain(in);
  const std::size_t at = text.find("/Frequenz\n159\n");
  // 14 is the length of the matched text: 9 characters for "/Frequenz", 3 for "159" and two
  // newlines. If the entry is not found, at is npos and replace throws std::out_of_range, so the
  // test fails instead of comparing an unedited copy.
  text.replace(at, 14, "/Frequenz\n" + frequency + "\n");
  const std::string path = Temp("at-" + frequency + ".txt");
  std::FILE* out = std::fopen(path.c_str(), "wb");
  std::fwrite(text.data(), 1, text.size(), out);
  std::fclose(out);
  return path;
}

// The same file with another "Frequenz" gives the same CSV as --source-frequency.
TEST(ExploreOptions, SourceFrequencyPutsTheLastRowAtF) {
  const CliRun moved = RunWith({"analyse", kLowPass, "--source-frequency", "500"});
  ASSERT_EQ(moved.status, 0) << moved.err;
  const std::vector<std::string> lines = Lines(moved.out);
  ASSERT_EQ(lines.size(), 14u);  // header and N + 3 = 13 points
  EXPECT_EQ(lines[13].substr(0, 7), "12,500,");

  const std::string edited = LowPassAt("500");
  const CliRun file = RunWith({"analyse", edited});
  std::filesystem::remove(edited);
  // Compares the whole table, not just the source row, so the sweep points must also follow the
  // moved source exactly as they follow the file's entry.
  EXPECT_EQ(moved.out, file.out);
}

TEST(ExploreOptions, RangeSweepsTheFilePointCountBetweenF1AndF2) {
  const CliRun run = RunWith({"analyse", kLowPass, "--range", "100:210", "--format", "json"});
  ASSERT_EQ(run.status, 0) << run.err;
  // The trailing comma pins the end of the number: 100.05 would not match.
  EXPECT_NE(run.out.find("\"start_frequency_hz\": 100.0,"), std::string::npos);
  EXPECT_NE(run.out.find("\"end_frequency_hz\": 210.0,"), std::string::npos);
  // N = 10: eleven steps of 10 Hz.
  const CliRun csv = RunWith({"analyse", kLowPass, "--range", "100:210"});
  const std::vector<std::string> lines = Lines(csv.out);
  ASSERT_EQ(lines.size(), 14u);
  EXPECT_EQ(lines[1].substr(0, 6), "0,100,");
  EXPECT_EQ(lines[2].substr(0, 6), "1,110,");
  // The sweep fills rows 0 to 11, and (210 - 100) / 11 = 10 Hz a step puts row 11 exactly on F2.
  // Row 12 is the file's own source frequency, 159 Hz, which --range leaves alone.
  EXPECT_EQ(lines[12].substr(0, 7), "11,210,");
  EXPECT_EQ(lines[13].substr(0, 7), "12,159,");
}

TEST(ExploreOptions, BadValuesAreUsageErrors) {
  const std::string frequency =
      "--source-frequency needs a frequency above 0 in Hz, such as 2000 or 2k (unit letters p n u "
      "m k M G)";
  const std::string range =
      "--range needs F1:F2 in Hz with 0 < F1 < F2, such as 100:10k (unit letters p n u m k M G)";
  // The value under test comes last in each argument list, since the trace below prints back(). In
  // the first case the option itself is last, as its value is missing.
  struct Case {
    std::vector<std::string> arguments;
    std::string message;
  } cases[] = {
      {{"analyse", kLowPass, "--source-frequency"}, frequency},
      {{"analyse", kLowPass, "--source-frequency", "0"}, frequency},
      {{"analyse", kLowPass, "--source-frequency", "-1k"}, frequency},
      {{"analyse", kLowPass, "--source-frequency", ""}, frequency},
      // What the file would read other than it is written, with a warning, is refused.
      {{"analyse", kLowPass, "--source-frequency", "1K"}, frequency},
      {{"analyse", kLowPass, "--source-frequency", "1kHz"}, frequency},
      {{"analyse", kLowPass, "--source-frequency", "1,5k"}, frequency},
      {{"analyse", kLowPass, "--source-frequency", "1k5"}, frequency},
      {{"analyse", kLowPass, "--source-frequency", "k"}, frequency},
      {{"analyse", kLowPass, "--source-frequency", "1e999"}, frequency},
      {{"analyse", kLowPass, "--source-frequency", "inf"}, frequency},
      {{"analyse", kLowPass, "--range", "200:100"}, range},
      {{"analyse", kLowPass, "--range", "100"}, range},
      {{"analyse", kLowPass, "--range", "1k:100"}, range},
      {{"analyse", kLowPass, "--range", "100:1K"}, range},
      {{"render", kLowPass, "-o", "x.png", "--range", "0:100"}, range},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments.back());
    const CliRun run = RunWith(c.arguments);
    EXPECT_EQ(run.status, kExitUsage);
    // rfind with position 0 is a prefix test: the message must open the error text, and what
    // follows is left open.
    EXPECT_EQ(run.err.rfind("vizerad-cli: " + c.message + "\n", 0), 0u) << run.err;
  }
}

// --range 100:100.000000000001 swept 401 points at 100 Hz and gave a nan group delay in 401
// rows; frequencies beyond 1e150 Hz gave |H| = 0 at +90 degrees, a log sweep from 1e-305 Hz
// infinite frequencies. Each is refused before the file is read, with the reason.
TEST(ExploreOptions, ValuesBeyondTheComputedRangeOrTooNarrowForTheGridAreUsageErrors) {
  const std::string out = Temp("refused.png");
  // A picture left at this path by an earlier run would make the final existence check fail.
  std::remove(out.c_str());
  // Doubles near 100 lie about 1.4e-14 apart, so a range 1e-12 wide holds only some 70 distinct
  // values, far fewer than 800 points.
  struct Case {
    std::vector<std::string> arguments;
    std::string message;
  } cases[] = {
      {{"analyse", kLowPass, "--range", "100:100.000000000001"},
       "--range 100:100.000000000001 is too narrow: a sweep of up to 800 points between them "
       "would repeat frequencies"},
      {{"analyse", kLowPass, "--range", "1M:1000000.0000001"},
       "--range 1M:1000000.0000001 is too narrow: a sweep of up to 800 points between them "
       "would repeat frequencies"},
      {{"analyse", kLowPass, kLowPass, "--range", "100:100.000000000001"},
       "--range 100:100.000000000001 is too narrow: a sweep of up to 800 points between them "
       "would repeat frequencies"},
      {{"render", kLowPass, "-o", out, "--range", "100:100.000000000001"},
       "--range 100:100.000000000001 is too narrow: a sweep of up to 800 points between them "
       "would repeat frequencies"},
      {{"analyse", kLowPass, "--range", "1e-305:10k"},
       "--range 1e-305:10k is out of range: the analysis computes from 1e-150 to 1e+150 Hz"},
      {{"analyse", kLowPass, "--range", "1:1e160"},
       "--range 1:1e160 is out of range: the analysis computes from 1e-150 to 1e+150 Hz"},
      {{"analyse", kLowPass, "--source-frequency", "1e155"},
       "--source-frequency 1e155 is out of range: the analysis computes from 1e-150 to 1e+150 "
       "Hz"},
      {{"render", kLowPass, "-o", out, "--source-frequency", "1e-160"},
       "--source-frequency 1e-160 is out of range: the analysis computes from 1e-150 to 1e+150 "
       "Hz"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    const CliRun run = RunWith(c.arguments);
    EXPECT_EQ(run.status, kExitUsage);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "vizerad-cli: " + c.message + "\nsee vizerad-cli --help\n");
  }
  // Both render cases name this path, so one check after the loop shows that neither wrote a
  // picture.
  EXPECT_FALSE(std::filesystem::exists(out));
}

TEST(ExploreOptions, ValuesAtTheBoundsAndRangesWideEnoughAreTaken) {
  // Both bounds belong to the accepted range, for a sweep as well as for the source.
  const std::vector<std::vector<std::string>> accepted = {
      {"--range", "1e-150:1e150"},
      {"--range", "1e-150:1e150", "--frequency-axis", "log"},
      {"--source-frequency", "1e150"},
      {"--source-frequency", "1e-150"},
      // Steps of 1.25e-13 Hz are 8 units in the last place of 100: distinct.
      {"--range", "100:100.0000000001"},
  };
  for (const std::vector<std::string>& options : accepted) {
    SCOPED_TRACE(options[1]);
    std::vector<std::string> arguments = {"analyse", kLowPass};
    arguments.insert(arguments.end(), options.begin(), options.end());
    const CliRun run = RunWith(arguments);
    EXPECT_EQ(run.status, 0) << run.err;
    // The row count follows from the file's N alone: 300 decades or 1e-10 Hz, linear or log, still
    // give a header and 13 points.
    EXPECT_EQ(Lines(run.out).size(), 14u);
  }
}

std::string ReadBytes(const std::string& path) {
  std::FILE* in = std::fopen(path.c_str(), "rb");
  // A missing file reads as empty, so two missing pictures would compare equal; the caller checks
  // for emptiness first.
  if (in == nullptr) return {};
  return Drain(in);
}

// The rendered screen with a moved source is the picture of the file with that "Frequenz",
// byte for byte, in every display mode; without the option it is the file's own picture.
TEST(ExploreOptions, RenderShowsTheMovedSourceAsTheFileWithThatFrequency) {
  const std::string edited = LowPassAt("321");
  for (const char* mode : {"0", "1", "2"}) {
    SCOPED_TRACE(mode);
    const std::string moved = Temp("moved.png");
    const std::string file = Temp("file.png");
    const std::string plain = Temp("plain.png");
    ASSERT_EQ(
        RunWith({"render", kLowPass, "-o", moved, "--mode", mode, "--source-frequency", "321"})
            .status,
        0);
    ASSERT_EQ(RunWith({"render", edited, "-o", file, "--mode", mode}).status, 0);
    ASSERT_EQ(RunWith({"render", kLowPass, "-o", plain, "--mode", mode}).status, 0);
    const std::string movedBytes = ReadBytes(moved);
    EXPECT_FALSE(movedBytes.empty());
    EXPECT_EQ(movedBytes, ReadBytes(file));
    // Shows that the option had an effect: if both the option and the edited entry were ignored,
    // the equality above would still hold.
    EXPECT_NE(movedBytes, ReadBytes(plain));
    for (const std::string& path : {moved, file, plain}) std::filesystem::remove(path);
  }
  // Each pass renders the edited file again, so it can go only after the last mode.
  std::filesystem::remove(edited);
}

}  // namespace
