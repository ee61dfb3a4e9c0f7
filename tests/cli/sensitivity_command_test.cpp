// vizerad-cli sensitivity: closed forms through the whole command, the JSON's members and
// order, the text table, the file's errors and the usage errors.

#include "cli/sensitivity_command.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "in_process_cli.h"

namespace fs = std::filesystem;

namespace {

// VIZERAD_SOURCE_DIR has to be defined by the build. Inputs are taken from the source tree through
// it, so the tests run from any working directory. The two paths below are built from kSource and
// must stay after it, because constants at this level are initialised in the order they are
// declared.
const fs::path kSource = VIZERAD_SOURCE_DIR;
const std::string kAmplifier = (kSource / "examples" / "amplifier.txt").string();
const std::string kLowPass = (kSource / "tests" / "app" / "data" / "rc_mode2.txt").string();

// The closed forms need this shortened value. It lies about 1.1e-9 below 2 pi in relative terms;
// at wRC = 1 the full value would shift S by about 6e-10, far outside the 1e-12 allowed below.
constexpr double kTwoPi = 6.2831853;  // the program's 2 pi

// A fresh directory for the files of one test, removed afterwards.
class Scratch {
 public:
  Scratch() {
    // mkdtemp replaces the six X in place, so the pattern must be a writable string, and path_ can
    // be set only after the call.
    std::string pattern = (fs::temp_directory_path() / "vizerad-sensitivity-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "mkdtemp failed";
    path_ = pattern;
  }
  ~Scratch() {
    // With an error_code, remove_all reports a failed removal through it instead of throwing,
    // which would end the program from inside a destructor.
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  std::string Write(const std::string& name, const std::string& bytes) const {
    // The unnamed stream closes at the end of this statement, so the bytes are in the file before
    // its path is handed to a command.
    std::ofstream(path_ / name, std::ios::binary) << bytes;
    return (path_ / name).string();
  }

 private:
  fs::path path_;
};

// The output read with its members in the order written.
nlohmann::ordered_json Json(const CliRun& run) {
  // Text that is not JSON makes parse throw, which GoogleTest reports as a failure of the running
  // test.
  return nlohmann::ordered_json::parse(run.out);
}

// The RC low-pass of 1 kohm and 1 uF at wRC = 1 and 3: S_R = S_C = -(wRC)²/(1 + (wRC)²) and
// the phase sensitivity -wRC/(1 + (wRC)²) rad, through reading, naming and writing.
TEST(SensitivityCommand, RcLowPassClosedFormAtTheGivenFrequency) {
  for (const double wrc : {1.0, 3.0}) {
    SCOPED_TRACE("wRC = " + std::to_string(wrc));
    char at[64];
    // f = wRC / (RC) / 2 pi with RC = 1e-3 s, about 159.155 Hz for wRC = 1. Seventeen significant
    // digits bring back the same double when read, so the frequency can be compared exactly below.
    std::snprintf(at, sizeof at, "%.17g", wrc / 1e-3 / kTwoPi);
    const CliRun run = RunWith({"sensitivity", kLowPass, "--at", at, "--format", "json"});
    ASSERT_EQ(run.status, 0) << run.err;
    const nlohmann::ordered_json json = Json(run);
    EXPECT_EQ(json["file"], kLowPass);
    EXPECT_EQ(json["frequency_hz"].get<double>(), std::strtod(at, nullptr));
    const nlohmann::ordered_json& elements = json["elements"];
    // Fatal on purpose: the loop below indexes both entries, and indexing a const array past its
    // end is undefined.
    ASSERT_EQ(elements.size(), 2u);
    // wRC = 1 gives -1/2 = -0.5, and wRC = 3 gives -9/10 = -0.9. R and C enter H only as their
    // product, so both elements share the one value.
    const double s = -(wrc * wrc) / (1.0 + wrc * wrc);
    // The factor is 180/pi: wRC = 1 gives -0.5 rad or about -28.65 degrees, wRC = 3 gives -0.3 rad
    // or about -17.19 degrees.
    const double phase = -wrc / (1.0 + wrc * wrc) * 57.29577957855229;
    // Equal |S|: the file's order, R1 before C1.
    const char* names[] = {"R1", "C1"};
    const double values[] = {1000.0, 1e-6};
    for (std::size_t i = 0; i < 2; ++i) {
      const nlohmann::ordered_json& e = elements[i];
      // Iterating an ordered_json yields the members as written, so a missing, additional or moved
      // member fails the comparison.
      std::vector<std::string> keys;
      for (auto it = e.begin(); it != e.end(); ++it) keys.push_back(it.key());
      EXPECT_EQ(keys, (std::vector<std::string>{"name", "parameter", "value",
                                                "magnitude_sensitivity", "phase_sensitivity_deg"}));
      EXPECT_EQ(e["name"], names[i]);
      EXPECT_EQ(e["parameter"], "value");
      EXPECT_EQ(e["value"].get<double>(), values[i]);
      EXPECT_NEAR(e["magnitude_sensitivity"].get<double>(), s, 1e-12);
      EXPECT_NEAR(e["phase_sensitivity_deg"].get<double>(), phase, 1e-10);
    }
  }
}

// Without --at the file's source frequency; --at takes the file's unit letters.
TEST(SensitivityCommand, SourceFrequencyByDefaultAndUnitLettersInAt) {
  const CliRun byDefault = RunWith({"sensitivity", kAmplifier, "--format", "json"});
  ASSERT_EQ(byDefault.status, 0) << byDefault.err;
  EXPECT_EQ(Json(byDefault)["frequency_hz"].get<double>(), 1000.0);  // /Frequenz 1k
  const CliRun kilo = RunWith({"sensitivity", kAmplifier, "--at", "1k", "--format", "json"});
  // Comparing the whole output shows that 1k is read as the very double the file supplies, with
  // the same results after it.
  EXPECT_EQ(kilo.out, byDefault.out);
  const CliRun milli = RunWith({"sensitivity", kAmplifier, "--at", "470m", "--format", "json"});
  ASSERT_EQ(milli.status, 0) << milli.err;
  // The product is spelt out because it is not the literal 0.47: in doubles 470 * 0.001 comes to
  // 0.47000000000000003, one step higher, and the comparison is exact.
  EXPECT_EQ(Json(milli)["frequency_hz"].get<double>(), 470 * 0.001);
}

// Every parameter of the example's five elements by its name, ordered by |S|; the transistor's
// h21 leads its stage's gain (S close to 1), the op-amp follower hardly matters.
TEST(SensitivityCommand, EveryParameterByNameLargestFirst) {
  const CliRun run = RunWith({"sensitivity", kAmplifier, "--format", "json"});
  ASSERT_EQ(run.status, 0) << run.err;
  const nlohmann::ordered_json json = Json(run);
  const nlohmann::ordered_json& elements = json["elements"];
  std::vector<std::string> listed;
  // Starting at infinity lets the first row pass. Equal sizes are accepted afterwards, and a NaN
  // fails because no comparison with it holds.
  double previous = INFINITY;
  for (const nlohmann::ordered_json& e : elements) {
    listed.push_back(e["name"].get<std::string>() + "." + e["parameter"].get<std::string>());
    const double size = std::fabs(e["magnitude_sensitivity"].get<double>());
    EXPECT_LE(size, previous) << listed.back();
    previous = size;
  }
  // A sorted copy checks which parameters are present, free of their order and with duplicates
  // showing up; listed keeps the output's order for the check of the first row.
  std::vector<std::string> sorted = listed;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted, (std::vector<std::string>{"C1.value", "OP1.gmDividend", "OP1.gmDivisor",
                                              "OP1.rIn", "R1.value", "R2.value", "T1.h11", "T1.h12",
                                              "T1.h21", "T1.h22"}));
  EXPECT_EQ(listed.front(), "T1.h21");
  // S near 1 means that 1 % more h21 raises |H| by about 1 %.
  EXPECT_NEAR(elements[0]["magnitude_sensitivity"].get<double>(), 1.0, 0.1);
  EXPECT_LT(std::fabs(elements.back()["magnitude_sensitivity"].get<double>()), 1e-6);
}

// The text: a heading, then a line a parameter in the JSON's order with S and S · 0.0868589.
TEST(SensitivityCommand, TextTableHoldsTheJsonsRowsAndDecibelsPerPercent) {
  const CliRun text = RunWith({"sensitivity", kAmplifier});
  const CliRun json = RunWith({"sensitivity", kAmplifier, "--format", "json"});
  ASSERT_EQ(text.status, 0) << text.err;
  std::istringstream lines(text.out);
  std::string line;
  std::getline(lines, line);
  // rfind with position 0 can match only at the start, so this tests the prefix and leaves the
  // printed |H| open.
  EXPECT_EQ(line.rfind("Sensitivities of H = U2/U1 at 1000 Hz (|H| = ", 0), 0u) << line;
  std::getline(lines, line);
  // Splitting at white space keeps column widths and padding out of the test; a heading of several
  // words therefore appears as several entries.
  std::istringstream heading(line);
  std::vector<std::string> words;
  for (std::string word; heading >> word;) words.push_back(word);
  EXPECT_EQ(words, (std::vector<std::string>{"element", "parameter", "value", "S", "dB", "per", "1",
                                             "%", "phase", "deg"}));
  // Copied, not bound by reference: the object Json returns is gone after this statement, and a
  // reference to its member would dangle.
  const nlohmann::ordered_json rows = Json(json)["elements"];
  for (const nlohmann::ordered_json& e : rows) {
    ASSERT_TRUE(std::getline(lines, line));
    std::istringstream fields(line);
    std::string name, parameter;
    double value = 0, s = 0, db = 0, phase = 0;
    fields >> name >> parameter >> value >> s >> db >> phase;
    // The stream fails when one of the six fields is missing or a number cannot be read.
    ASSERT_FALSE(fields.fail()) << line;
    EXPECT_EQ(name, e["name"]);
    EXPECT_EQ(parameter, e["parameter"]);
    const double expected = e["magnitude_sensitivity"].get<double>();
    // The bound is relative: a figure rounded to six significant digits is off by at most 5e-6 of
    // its value, which 1e-5 covers for tiny and large sensitivities alike.
    EXPECT_NEAR(s, expected, 1e-5 * std::fabs(expected));
    // 0.0868589 is 20 / ln(10) / 100, the decibels gained per 1 % at S = 1; S = -0.5 gives about
    // -0.0434 dB.
    EXPECT_NEAR(db, expected * 0.0868589, 1e-5 * std::fabs(expected * 0.0868589));
    EXPECT_NEAR(phase, e["phase_sensitivity_deg"].get<double>(),
                1e-5 * std::fabs(e["phase_sensitivity_deg"].get<double>()));
  }
  // No line may follow the last row.
  EXPECT_FALSE(std::getline(lines, line)) << line;
}

// A voltage divider with a repeated transistor name: names with their "#2", and the file's
// errors (a missing file, an inverse that cannot be formed at --at) as analyse reports them.
TEST(SensitivityCommand, NamesAndTheFilesErrors) {
  Scratch scratch;
  const std::string stage = scratch.Write("stage.txt",
                                          "/Amplitude\n1\n/Frequenz\n1k\n/Anfangsfrequenz\n10\n"
                                          "/Endfrequenz\n10k\n/Anzahl_Stuetzwerte\n3\n"
                                          "/unabhaengige_Knoten\n2\n"
                                          "/Widerstaende\n1 2 1k\n2 0 3k\nNULL\n"
                                          "/Transistoren\nQ\n0\n1k 0 100 0\n1 0 2\n"
                                          "Q\n0\n1k 0 100 0\n1 0 2\nNULL\n");
  const CliRun run = RunWith({"sensitivity", stage, "--format", "json"});
  ASSERT_EQ(run.status, 0) << run.err;
  std::vector<std::string> names;
  const nlohmann::ordered_json rows = Json(run)["elements"];
  for (const nlohmann::ordered_json& e : rows) names.push_back(e["name"]);
  // An element has a row for each of its parameters, scattered by the order of |S|. unique drops
  // only neighbouring duplicates, so the names must be sorted first.
  std::sort(names.begin(), names.end());
  names.erase(std::unique(names.begin(), names.end()), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"Q", "Q#2", "R1", "R2"}));

  // Write makes the file x merely to obtain a path in the fresh directory; with ".none" appended
  // the path names a file that does not exist.
  const CliRun missing = RunWith({"sensitivity", scratch.Write("x", "") + ".none"});
  // An error of the file gives status 1 and its message on standard output, unlike the usage
  // errors below with status 2 and standard error.
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.out.rfind("\n\nErrorcode: 1 String: ", 0), 0u) << missing.out;
}

TEST(SensitivityCommand, BadArgumentsAreUsageErrors) {
  const std::string at =
      "--at needs a frequency above 0 in Hz, such as 2000 or 2k (unit letters p n u m k M G)";
  struct Case {
    std::vector<std::string> arguments;
    std::string reason;
  };
  // Refused are zero, a negative, text, a capital K, letters after the unit letter, nan and a
  // missing value. 1e200 is a number above 0, so it gets the range message instead.
  const Case cases[] = {
      {{"sensitivity", kLowPass, "--at", "0"}, at},
      {{"sensitivity", kLowPass, "--at", "-50"}, at},
      {{"sensitivity", kLowPass, "--at", "abc"}, at},
      {{"sensitivity", kLowPass, "--at", "1K"}, at},
      {{"sensitivity", kLowPass, "--at", "2kHz"}, at},
      {{"sensitivity", kLowPass, "--at", "nan"}, at},
      {{"sensitivity", kLowPass, "--at"}, at},
      {{"sensitivity", kLowPass, "--at", "1e200"},
       "--at 1e200 is out of range: the analysis computes from 1e-150 to 1e+150 Hz"},
      {{"sensitivity", kLowPass, "--format", "csv"}, "unknown format 'csv'"},
      {{"sensitivity", kLowPass, "--format"}, "--format needs text or json"},
      {{"sensitivity"}, "no FILE given"},
      {{"sensitivity", kLowPass, kAmplifier}, "more than one FILE given"},
      {{"sensitivity", kLowPass, "--mode", "1"}, "unknown option '--mode'"},
  };
  for (const Case& c : cases) {
    std::string joined;
    for (const std::string& a : c.arguments) joined += a + " ";
    SCOPED_TRACE(joined);
    const CliRun run = RunWith(c.arguments);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    // The full text is compared, so a second message or a changed hint fails as well.
    EXPECT_EQ(run.err, "vizerad-cli: " + c.reason + "\nsee vizerad-cli --help\n");
  }
}

}  // namespace
