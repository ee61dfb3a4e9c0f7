// The values of the command line's options, read as the network data file reads the same values.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "in_process_cli.h"

namespace {

const std::string kLowPass = std::string(VIZERAD_SOURCE_DIR) + "/tests/app/data/rc_mode2.txt";

// The low-pass file with `frequency` in place of its "/Frequenz" value 159, and `section`
// (keyword lines and their values) added at its end.
std::string LowPassWith(const std::string& name, const std::string& frequency,
                        const std::string& section = "") {
  std::string text = Drain(std::fopen(kLowPass.c_str(), "rb"));
  const std::size_t at = text.find("/Frequenz\n159\n");
  text.replace(at, 14, "/Frequenz\n" + frequency + "\n");
  text += section;
  const std::string path = (std::filesystem::temp_directory_path() /
                            ("vizerad-values-" + std::to_string(::getpid()) + "-" + name))
                               .string();
  std::FILE* file = std::fopen(path.c_str(), "wb");
  std::fwrite(text.data(), 1, text.size(), file);
  std::fclose(file);
  return path;
}

// `--source-frequency 2k` was refused: a frequency on the command line is now written as a
// frequency in the file is, and means what the file's value line means.
TEST(OptionValues, SourceFrequencyTakesTheFilesUnitLetters) {
  // Within the file's sweep from 10 Hz to 1 kHz, where the file takes a source frequency.
  for (const char* frequency : {"0.5k", "0.2k", "470000m", "0.0005M", "1.5e2", "+300", "0.3 k"}) {
    SCOPED_TRACE(frequency);
    const CliRun option = RunWith({"analyse", kLowPass, "--source-frequency", frequency});
    ASSERT_EQ(option.status, 0) << option.err;
    const std::string edited = LowPassWith("frequency.txt", frequency);
    const CliRun file = RunWith({"analyse", edited});
    std::filesystem::remove(edited);
    ASSERT_EQ(file.status, 0) << file.err;
    EXPECT_TRUE(file.err.empty()) << "the file reads it with a warning: " << file.err;
    EXPECT_EQ(option.out, file.out);
  }
  const CliRun kilo =
      RunWith({"analyse", kLowPass, "--source-frequency", "2k", "--format", "json"});
  EXPECT_EQ(nlohmann::json::parse(kilo.out)["special_frequency_hz"], 2000.0);
}

TEST(OptionValues, RangeTakesTheFilesUnitLetters) {
  struct Case {
    const char* range;
    double start, end;
  } cases[] = {{"100:10k", 100, 10000},
               {"0.1k:2k", 100, 2000},
               {"500m:1.5", 0.5, 1.5},
               {"1k:1M", 1000, 1e6}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.range);
    const CliRun run = RunWith({"analyse", kLowPass, "--range", c.range, "--format", "json"});
    ASSERT_EQ(run.status, 0) << run.err;
    const nlohmann::json document = nlohmann::json::parse(run.out);
    EXPECT_EQ(document["start_frequency_hz"], c.start);
    EXPECT_EQ(document["end_frequency_hz"], c.end);
  }
  // The same sweep as the range written in plain hertz, bit for bit.
  EXPECT_EQ(RunWith({"analyse", kLowPass, "--range", "100:10k"}).out,
            RunWith({"analyse", kLowPass, "--range", "100:10000"}).out);
}

// `--magnitude-scale dB`, as the file and the JSON spell it, was refused; the words are now
// those of the file's /Frequenzachse and /Betragsachse sections, which are read in any case.
TEST(OptionValues, ScaleWordsAreTheFilesInAnyCase) {
  struct Case {
    const char* option;
    const char* value;
    const char* member;
    const char* shown;
  } cases[] = {
      {"--magnitude-scale", "dB", "magnitude_scale", "dB"},
      {"--magnitude-scale", "db", "magnitude_scale", "dB"},
      {"--magnitude-scale", "DB", "magnitude_scale", "dB"},
      {"--magnitude-scale", "linear", "magnitude_scale", "linear"},
      {"--magnitude-scale", "Linear", "magnitude_scale", "linear"},
      {"--frequency-axis", "log", "frequency_axis", "log"},
      {"--frequency-axis", "LOG", "frequency_axis", "log"},
      {"--frequency-axis", "lin", "frequency_axis", "lin"},
      {"--frequency-axis", "Lin", "frequency_axis", "lin"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.option) + " " + c.value);
    const CliRun run = RunWith({"analyse", kLowPass, c.option, c.value, "--format", "json"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(nlohmann::json::parse(run.out)[c.member], c.shown);
  }
}

// The option and the file's section with the same word give the same results.
TEST(OptionValues, ScaleWordGivesWhatTheFilesSectionGives) {
  const std::string edited =
      LowPassWith("scales.txt", "159", "/Frequenzachse\nLOG\n/Betragsachse\nDB\n");
  const CliRun file = RunWith({"analyse", edited, "--format", "json"});
  std::filesystem::remove(edited);
  ASSERT_EQ(file.status, 0) << file.err;
  const CliRun option = RunWith({"analyse", kLowPass, "--frequency-axis", "LOG",
                                 "--magnitude-scale", "DB", "--format", "json"});
  ASSERT_EQ(option.status, 0) << option.err;
  nlohmann::json fromFile = nlohmann::json::parse(file.out);
  nlohmann::json fromOption = nlohmann::json::parse(option.out);
  EXPECT_EQ(fromFile["magnitude_scale"], "dB");
  EXPECT_EQ(fromFile["frequency_axis"], "log");
  fromFile.erase("file");
  fromOption.erase("file");
  EXPECT_EQ(fromOption, fromFile);
}

TEST(OptionValues, OtherScaleWordsAreUsageErrors) {
  struct Case {
    const char* option;
    const char* value;
    const char* message;
  } cases[] = {
      {"--magnitude-scale", "decibel", "--magnitude-scale needs linear or dB"},
      {"--magnitude-scale", "lin", "--magnitude-scale needs linear or dB"},
      {"--magnitude-scale", "", "--magnitude-scale needs linear or dB"},
      {"--frequency-axis", "logarithmic", "--frequency-axis needs lin or log"},
      {"--frequency-axis", "linear", "--frequency-axis needs lin or log"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.option) + " " + c.value);
    const CliRun run = RunWith({"analyse", kLowPass, c.option, c.value});
    EXPECT_EQ(run.status, kExitUsage);
    EXPECT_TRUE(run.out.empty());
    EXPECT_EQ(run.err.rfind(std::string("vizerad-cli: ") + c.message + "\n", 0), 0u) << run.err;
  }
}

}  // namespace
