// vizerad-cli poles-zeros: its JSON object against closed forms, the ordering of the roots,
// the text's table and factored form, analyse's errors and warnings, and its usage errors.

#include "cli/poles_zeros_command.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "in_process_cli.h"

namespace fs = std::filesystem;

namespace {

const fs::path kSource = VIZERAD_SOURCE_DIR;
const std::string kLowPass = (kSource / "examples" / "rc-lowpass.txt").string();
const std::string kBandPass = (kSource / "examples" / "active-bandpass.txt").string();
const std::string kLadder7 = (kSource / "examples" / "butterworth-ladder-7.txt").string();

class Scratch {
 public:
  Scratch() : path_(fs::temp_directory_path() / ("vizerad-pz-" + std::to_string(::getpid()))) {
    fs::create_directories(path_);
  }
  ~Scratch() { fs::remove_all(path_); }
  std::string Write(const std::string& name, const std::string& text) const {
    std::ofstream(path_ / name, std::ios::binary) << text;
    return (path_ / name).string();
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

TEST(PolesZerosCli, JsonOfTheRcLowPassIsItsOnePoleAndGain) {
  const CliRun run = RunWith({"poles-zeros", kLowPass, "--format", "json"});
  ASSERT_EQ(run.status, kExitOk) << run.err;
  const nlohmann::ordered_json json = nlohmann::ordered_json::parse(run.out);
  // The members in their order.
  std::vector<std::string> keys;
  for (const auto& item : json.items()) keys.push_back(item.key());
  EXPECT_EQ(keys,
            (std::vector<std::string>{"file", "gain", "poles", "zeros", "zeros_at_infinity"}));
  EXPECT_EQ(json["file"], kLowPass);
  // 1 kohm and 1 uF: one pole at -1000 rad/s, H = 1000 / (s + 1000).
  EXPECT_NEAR(json["gain"].get<double>(), 1000.0, 1e-9 * 1000.0);
  ASSERT_EQ(json["poles"].size(), 1u);
  const auto& pole = json["poles"][0];
  std::vector<std::string> rootKeys;
  for (const auto& item : pole.items()) rootKeys.push_back(item.key());
  EXPECT_EQ(rootKeys,
            (std::vector<std::string>{"real", "imag", "frequency_hz", "q", "multiplicity"}));
  EXPECT_NEAR(pole["real"].get<double>(), -1000.0, 1e-9 * 1000.0);
  EXPECT_EQ(pole["imag"].get<double>(), 0.0);
  EXPECT_NEAR(pole["frequency_hz"].get<double>(), 1000.0 / 6.2831853, 1e-9);
  EXPECT_TRUE(pole["q"].is_null());
  EXPECT_EQ(pole["multiplicity"], 1);
  EXPECT_TRUE(json["zeros"].empty());
  EXPECT_EQ(json["zeros_at_infinity"], 1);
}

TEST(PolesZerosCli, RootsAreOrderedByMagnitudeThenImaginaryPart) {
  const CliRun run = RunWith({"poles-zeros", kBandPass, "--format", "json"});
  ASSERT_EQ(run.status, kExitOk) << run.err;
  const nlohmann::json json = nlohmann::json::parse(run.out);
  // The multiple-feedback band-pass: a pair near 1 kHz with Q near 5; its zero at s = 0 and
  // the op-amp's finite transconductance's zero far to the right.
  ASSERT_EQ(json["poles"].size(), 2u);
  EXPECT_LT(json["poles"][0]["imag"].get<double>(), 0.0);
  EXPECT_EQ(json["poles"][0]["imag"].get<double>(), -json["poles"][1]["imag"].get<double>());
  EXPECT_NEAR(json["poles"][0]["frequency_hz"].get<double>(), 1000.0, 1.0);
  EXPECT_NEAR(json["poles"][1]["q"].get<double>(), 5.0, 0.01);
  ASSERT_EQ(json["zeros"].size(), 2u);
  EXPECT_EQ(json["zeros"][0]["real"].get<double>(), 0.0);
  EXPECT_EQ(json["zeros"][0]["imag"].get<double>(), 0.0);
  EXPECT_GT(json["zeros"][1]["real"].get<double>(), 0.0);
  EXPECT_EQ(json["zeros_at_infinity"], 0);
  // Seven poles of one |s|: by ascending imaginary part, the real one in the middle.
  const CliRun ladder = RunWith({"poles-zeros", kLadder7, "--format", "json"});
  ASSERT_EQ(ladder.status, kExitOk) << ladder.err;
  const nlohmann::json poles = nlohmann::json::parse(ladder.out)["poles"];
  ASSERT_EQ(poles.size(), 7u);
  for (std::size_t i = 1; i < poles.size(); ++i) {
    EXPECT_LT(poles[i - 1]["imag"].get<double>(), poles[i]["imag"].get<double>());
  }
  EXPECT_EQ(poles[3]["imag"].get<double>(), 0.0);
}

TEST(PolesZerosCli, TextIsTheDefaultWithATableAndTheFactoredForm) {
  const CliRun text = RunWith({"poles-zeros", kLowPass});
  ASSERT_EQ(text.status, kExitOk) << text.err;
  EXPECT_EQ(text.out, RunWith({"poles-zeros", kLowPass, "--format", "text"}).out);
  EXPECT_NE(text.out.find("Poles (1):"), std::string::npos);
  EXPECT_NE(text.out.find("159.155        real     1"), std::string::npos) << text.out;
  EXPECT_NE(text.out.find("Zeros (0):\n  none\n"), std::string::npos);
  EXPECT_NE(text.out.find("Zeros at infinity: 1\n"), std::string::npos);
  EXPECT_NE(text.out.find("H(s) = 1000 * 1 / (s + 1000)\n"), std::string::npos) << text.out;
  // A complex pair is one quadratic factor, a root at 0 a power of s.
  const CliRun band = RunWith({"poles-zeros", kBandPass});
  EXPECT_NE(band.out.find("* s (s - 2.66667e+11) / (s^2 + 1257.86 s + 3.95057e+07)\n"),
            std::string::npos)
      << band.out;
}

// A file analyse stops on stops poles-zeros with analyse's console line, detail and status; a
// file with warnings gets analyse's warnings.
TEST(PolesZerosCli, ErrorsAndWarningsAreAnalyses) {
  Scratch scratch;
  const std::string floating =
      scratch.Write("floating.txt",
                    "/Amplitude\n1\n/Frequenz\n100\n/Anfangsfrequenz\n10\n/Endfrequenz\n1k\n"
                    "/Anzahl_Stuetzwerte\n3\n/unabhaengige_Knoten\n3\n/Widerstaende\n1 2 1k\n"
                    "2 0 1k\nNULL\n");
  const std::string warned =
      scratch.Write("warned.txt",
                    "/Amplitude\n1\n/Frequenz\n100\n/Anfangsfrequenz\n10\n/Endfrequenz\n1k\n"
                    "/Anzahl_Stuetzwerte\n3\n/unabhaengige_Knoten\n2\n/Widerstaende\n1 2 1K\n"
                    "2 0 1k\nNULL\n");
  for (const std::string& file : {floating, warned, (scratch.path() / "missing.txt").string()}) {
    SCOPED_TRACE(file);
    const CliRun poles = RunWith({"poles-zeros", file});
    const CliRun one = RunWith({"analyse", file});
    EXPECT_EQ(poles.status, one.status);
    EXPECT_EQ(poles.err, one.err);
    if (one.status != 0) {
      EXPECT_EQ(poles.out, one.out);
    }
  }
  EXPECT_EQ(RunWith({"poles-zeros", floating}).status, kExitFatalError);
  const CliRun warnedRun = RunWith({"poles-zeros", warned, "--format", "json"});
  EXPECT_NE(warnedRun.err.find("warning"), std::string::npos);
  // 1 ohm over 1 kohm: no roots, the constant gain.
  const nlohmann::json json = nlohmann::json::parse(warnedRun.out);
  EXPECT_NEAR(json["gain"].get<double>(), 1000.0 / 1001.0, 1e-15);
  EXPECT_TRUE(json["poles"].empty());
  EXPECT_TRUE(json["zeros"].empty());
}

// Nothing at node 2 and no load: analyse prints H as not finite at every point, and H has no
// poles and zeros, which stops poles-zeros with error 20 and a detail naming the file.
TEST(PolesZerosCli, NodeMatrixSingularAtEverySIsError20) {
  Scratch scratch;
  const std::string open =
      scratch.Write("open.txt",
                    "/Amplitude\n1\n/Frequenz\n100\n/Anfangsfrequenz\n10\n/Endfrequenz\n1k\n"
                    "/Anzahl_Stuetzwerte\n3\n/unabhaengige_Knoten\n2\n/Widerstaende\n1 0 1k\n"
                    "NULL\n");
  const CliRun run = RunWith({"poles-zeros", open});
  EXPECT_EQ(run.status, kExitFatalError);
  EXPECT_EQ(run.out,
            "\n\nErrorcode: 20 String: Matrix-Multiplication: Unable to create inverse. Possible "
            "cause: too many independend nodes\n");
  EXPECT_NE(
      run.err.find(open + ": error: the node matrix is singular at every frequency: H = U2/U1 has "
                          "no poles and zeros"),
      std::string::npos)
      << run.err;
  EXPECT_EQ(RunWith({"analyse", open}).status, kExitOk);
}

TEST(PolesZerosCli, BadArgumentsAreUsageErrors) {
  struct Case {
    std::vector<std::string> arguments;
    std::string reason;
  };
  const Case cases[] = {
      {{"poles-zeros"}, "no FILE given"},
      {{"poles-zeros", kLowPass, kBandPass}, "more than one FILE given"},
      {{"poles-zeros", kLowPass, "--format", "csv"}, "unknown format 'csv'"},
      {{"poles-zeros", kLowPass, "--format"}, "--format needs text or json"},
      {{"poles-zeros", kLowPass, "--mode", "1"}, "unknown option '--mode'"},
  };
  for (const Case& c : cases) {
    std::string label;
    for (const std::string& argument : c.arguments) label += argument + " ";
    SCOPED_TRACE(label);
    const CliRun run = RunWith(c.arguments);
    EXPECT_EQ(run.status, kExitUsage);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "vizerad-cli: " + c.reason + "\nsee vizerad-cli --help\n");
  }
}

}  // namespace
