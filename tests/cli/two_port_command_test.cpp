// vizerad-cli two-port: its tables on analyse's grid, the Touchstone file read back by a small
// parser of its own (and by scikit-rf where that is installed), and its usage errors.

#include "cli/two_port_command.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/output/two_port_formats.h"
#include "cli/commands.h"
#include "in_process_cli.h"

namespace fs = std::filesystem;

namespace {

// Runs the two-port command on small networks and holds its three formats against each other and
// against analyse. Most runs go through RunWith inside the test process; RunProcess starts the
// real program through the shell where a redirected output matters. The CSV is the reference:
// CsvRows turns it into numbers, and the JSON and Touchstone values are then compared with it bit
// by bit. kColumns fixes the column order, so positions such as 18 for s11_re hold in every
// comparison. Scratch supplies the files that a test writes itself.
const fs::path kSource = VIZERAD_SOURCE_DIR;
const std::string kAmplifier = (kSource / "examples" / "amplifier.txt").string();
const std::string kLowPass = (kSource / "tests" / "app" / "data" / "rc_mode2.txt").string();

// Reads in binary so that comparisons see the exact bytes. A file that cannot be opened gives an
// empty string, not an error.
std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// A fresh directory for the files of one test, removed afterwards.
class Scratch {
 public:
  // mkdtemp replaces the six X in place, so it needs the writable buffer of a string of our own,
  // and path_ is taken only after the call. A failure is recorded with ADD_FAILURE because gtest's
  // fatal assertions cannot be used in a constructor.
  Scratch() {
    std::string pattern = (fs::temp_directory_path() / "vizerad-two-port-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "mkdtemp failed";
    path_ = pattern;
  }
  // The overload with an error_code does not report a failed removal by throwing; an exception
  // that leaves a destructor would end the whole test process.
  ~Scratch() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  // The stream is a temporary that is closed at the end of its statement, so the bytes are in the
  // file before the path is handed to a command.
  std::string Write(const std::string& name, const std::string& bytes) const {
    std::ofstream(path_ / name, std::ios::binary) << bytes;
    return (path_ / name).string();
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// vizerad-cli as a program, `arguments` quoted for the shell, standard output to `target`.
CliRun RunProcess(const std::string& arguments, const std::string& target) {
  // Standard error goes to a directory of its own, which is deleted on return; run.err therefore
  // has to be read before that. Standard output is not captured, since the caller names its
  // target.
  Scratch capture;
  const fs::path err = capture.path() / "err";
  // Only the program and the error file are quoted here. Paths inside `arguments` and `target`
  // must come with their own quotes, as the callers do it. Input from /dev/null keeps the program
  // from waiting for a terminal.
  const std::string command = "'" VIZERAD_CLI_PATH "' " + arguments + " >" + target + " 2>'" +
                              err.string() + "' </dev/null";
  const int raw = std::system(command.c_str());
  CliRun run;
  // system gives a wait status, not an exit code. A program ended by a signal has no exit code and
  // gives -1, which no real exit code (0 to 255) can equal.
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  run.err = ReadAll(err);
  return run;
}

// An empty part in the middle is kept, one at the end is not: "a,,b" gives three parts, "a,b,"
// two. So text that ends in a line break gives exactly its lines, and empty text gives no parts at
// all.
std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::string part;
  std::istringstream in(text);
  while (std::getline(in, part, separator)) parts.push_back(part);
  return parts;
}

// strtod accepts "nan", which the CSV holds where a value does not exist; reading a double with >>
// from a stream would fail there.
double Read(const std::string& text) {
  return std::strtod(text.c_str(), nullptr);
}

// Comparing bytes tells 0.0 from -0.0, which == does not. Two NaNs count as equal whatever their
// bits, because the text "nan" does not carry them.
bool SameBits(double a, double b) {
  return std::memcmp(&a, &b, sizeof a) == 0 || (std::isnan(a) && std::isnan(b));
}

// A network data file of a sweep from `start` to `end` with `body` as its element sections.
std::string Network(const std::string& start, const std::string& end, int points,
                    const std::string& source, const std::string& load, const std::string& body) {
  // The source frequency is set to the start of the sweep. An empty `source` or `load` leaves its
  // section out altogether, and `body` has to close its own element lists with NULL. There are
  // always two independent nodes.
  std::string text = "/Amplitude\n1\n/Frequenz\n" + start + "\n/Anfangsfrequenz\n" + start +
                     "\n/Endfrequenz\n" + end + "\n/Anzahl_Stuetzwerte\n" + std::to_string(points) +
                     "\n/unabhaengige_Knoten\n2\n";
  if (!source.empty()) text += "/Innenwiderstand\n" + source + "\n";
  if (!load.empty()) text += "/Lastwiderstand\n" + load + "\n";
  return text + body;
}

// The S columns run s11, s21, s12, s22, the order of a two-port Touchstone line, while y and z run
// 11, 12, 21, 22. With two leading columns and eight y and z names of two columns each, s11_re
// stands at 2 + 8 * 2 = 18; the tests below use that number, so a new column before it moves them.
const std::vector<std::string> kColumns = [] {
  std::vector<std::string> columns = {"k", "frequency_hz"};
  for (const char* name : {"y11", "y12", "y21", "y22", "z11", "z12", "z21", "z22", "s11", "s21",
                           "s12", "s22", "zin", "zout"}) {
    columns.push_back(std::string(name) + "_re");
    columns.push_back(std::string(name) + "_im");
  }
  return columns;
}();

// The CSV's rows as numbers, the header checked.
std::vector<std::vector<double>> CsvRows(const std::string& csv) {
  std::vector<std::string> lines = Split(csv, '\n');
  EXPECT_FALSE(lines.empty());
  // A fatal assertion cannot be used in a function that returns a value, so the failure is
  // recorded above and this return keeps lines[0] from being read out of range.
  if (lines.empty()) return {};
  EXPECT_EQ(Split(lines[0], ','), kColumns);
  std::vector<std::vector<double>> rows;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    std::vector<double> row;
    for (const std::string& field : Split(lines[i], ',')) row.push_back(Read(field));
    EXPECT_EQ(row.size(), kColumns.size()) << lines[i];
    rows.push_back(row);
  }
  return rows;
}

// --- A small Touchstone 1.1 reader -------------------------------------------------------

struct TouchstoneFile {
  std::vector<std::string> comments;  // the text after each "!"
  std::vector<std::string> options;   // the words after "#"
  // Each row is the frequency followed by S11, S21, S12 and S22 as real and imaginary part.
  std::vector<std::vector<double>> rows;
  std::string problem;  // empty when the file is a two-port file as Touchstone 1.1 has it
};

// Reading goes on after a problem, so the rows are still filled; `problem` then names the last one
// found, not the first. Tests check it before they trust the rows.
TouchstoneFile ReadTouchstone(const std::string& text) {
  TouchstoneFile file;
  int optionLines = 0;
  for (const std::string& raw : Split(text, '\n')) {
    std::string line = raw;
    const std::size_t bang = line.find('!');
    // A comment may also follow data on the same line, so only the part from "!" on is cut off. A
    // line that was all comment is left without words and is skipped below.
    if (bang != std::string::npos) {
      file.comments.push_back(line.substr(bang + 1));
      line.resize(bang);
    }
    std::istringstream words(line);
    std::vector<std::string> tokens;
    for (std::string word; words >> word;) tokens.push_back(word);
    if (tokens.empty()) continue;
    if (tokens[0] == "#") {
      if (++optionLines > 1) file.problem = "more than one option line";
      if (!file.rows.empty()) file.problem = "option line after the data";
      file.options.assign(tokens.begin() + 1, tokens.end());
      continue;
    }
    if (optionLines == 0) file.problem = "data before the option line";
    // Nine words make a data line: one frequency and four complex S values of two numbers each.
    if (tokens.size() != 9) file.problem = "a data line of " + std::to_string(tokens.size());
    std::vector<double> row;
    for (const std::string& token : tokens) {
      char* end = nullptr;
      row.push_back(std::strtod(token.c_str(), &end));
      // The number has to use up the whole word: in "75ohm" strtod stops at the "o", and the word
      // is reported.
      if (*end != '\0') file.problem = "not a number: " + token;
    }
    // Written as "not greater" so that a repeated frequency and a NaN are caught as well as a
    // falling one.
    if (!file.rows.empty() && !(row[0] > file.rows.back()[0])) file.problem = "not ascending";
    file.rows.push_back(row);
  }
  if (optionLines == 0) file.problem = "no option line";
  return file;
}

// --- The tables --------------------------------------------------------------------------

// One row per point of analyse's grid, the source row last, with each of the options that
// change the grid.
TEST(TwoPortCli, CsvRowsAreAnalysesPoints) {
  // The empty entry runs the file as it stands. The other three change which frequencies are
  // computed but not how many, so one expected line count serves all four.
  const std::vector<std::vector<std::string>> options = {
      {}, {"--frequency-axis", "log"}, {"--range", "100:2k"}, {"--source-frequency", "2.5k"}};
  for (const std::vector<std::string>& extra : options) {
    SCOPED_TRACE(extra.empty() ? "the file's grid" : extra[0] + " " + extra[1]);
    std::vector<std::string> twoPort = {"two-port", kAmplifier};
    std::vector<std::string> analyse = {"analyse", kAmplifier};
    twoPort.insert(twoPort.end(), extra.begin(), extra.end());
    analyse.insert(analyse.end(), extra.begin(), extra.end());
    const CliRun two = RunWith(twoPort);
    const CliRun one = RunWith(analyse);
    ASSERT_EQ(two.status, 0) << two.err;
    ASSERT_EQ(one.status, 0) << one.err;
    // The messages have to agree too, so a warning that only one of the commands gives fails here.
    EXPECT_EQ(two.err, one.err);
    const std::vector<std::string> analysed = Split(one.out, '\n');
    const std::vector<std::string> lines = Split(two.out, '\n');
    // Fatal, because the loop below indexes both lists with the same i.
    ASSERT_EQ(lines.size(), analysed.size());
    ASSERT_EQ(lines.size(), 204u);  // header and N + 3 = 203 points
    for (std::size_t i = 1; i < lines.size(); ++i) {
      const std::vector<std::string> a = Split(analysed[i], ',');
      const std::vector<std::string> t = Split(lines[i], ',');
      ASSERT_EQ(t.size(), kColumns.size());
      // Point number and frequency are compared as text, so the two commands must also write
      // numbers in the same way.
      EXPECT_EQ(t[0], a[0]);
      EXPECT_EQ(t[1], a[1]);
    }
  }
}

// Every JSON member of every point is the CSV's value, null where the CSV has nan.
TEST(TwoPortCli, JsonPointsHoldTheCsvsValues) {
  Scratch scratch;
  // A series resistor alone: z does not exist at any point.
  const std::string file = scratch.Write(
      "series.txt", Network("10", "1k", 3, "600", "10k", "/Widerstaende\n1 2 1k\nNULL\n"));
  const CliRun csv = RunWith({"two-port", file, "--z0", "75"});
  const CliRun json = RunWith({"two-port", file, "--z0", "75", "--format", "json"});
  ASSERT_EQ(csv.status, 0) << csv.err;
  ASSERT_EQ(json.status, 0) << json.err;
  const std::vector<std::vector<double>> rows = CsvRows(csv.out);
  // ordered_json keeps the members as they stand in the text. Plain nlohmann::json sorts them by
  // name, and the checks of their order below would mean nothing.
  const nlohmann::ordered_json document = nlohmann::ordered_json::parse(json.out);
  std::vector<std::string> members;
  for (const auto& item : document.items()) members.push_back(item.key());
  EXPECT_EQ(members, (std::vector<std::string>{"file", "z0", "points"}));
  EXPECT_EQ(document["file"], file);
  EXPECT_EQ(document["z0"], 75.0);
  ASSERT_EQ(document["points"].size(), rows.size());
  // Three sweep points asked for give N + 3 = 6 rows, the source row included.
  ASSERT_EQ(rows.size(), 6u);
  for (std::size_t k = 0; k < rows.size(); ++k) {
    SCOPED_TRACE("point " + std::to_string(k));
    const nlohmann::ordered_json& point = document["points"][k];
    std::vector<std::string> keys;
    for (const auto& item : point.items()) keys.push_back(item.key());
    EXPECT_EQ(keys, kColumns);
    for (std::size_t c = 0; c < kColumns.size(); ++c) {
      const nlohmann::ordered_json& value = point[kColumns[c]];
      // JSON has no NaN, so null stands for it. The case has to be split off first, since
      // get<double>() throws on null.
      if (std::isnan(rows[k][c])) {
        EXPECT_TRUE(value.is_null()) << kColumns[c];
      } else {
        EXPECT_TRUE(SameBits(rows[k][c], value.get<double>())) << kColumns[c];
      }
    }
    // z of a series element does not exist; y, S and the port impedances do.
    for (const char* column : {"z11_re", "z12_im", "z21_re", "z22_im"}) {
      // With R = 1k the y matrix is 1 mS times [1, -1; -1, 1]. Its determinant is 0, so it has no
      // inverse and z cannot be formed.
      EXPECT_TRUE(point[column].is_null()) << column;
    }
    for (const char* column : {"y11_re", "s11_re", "s21_re", "zin_re", "zout_re"}) {
      EXPECT_FALSE(point[column].is_null()) << column;
    }
    // Zin = R + RL, Zout = R + RS; S21 = 2 Z0 / (R + 2 Z0).
    EXPECT_NEAR(point["zin_re"].get<double>(), 11000.0, 1e-8);
    // In numbers, R = 1k with a load of 10k gives 11000, and with a source of 600 gives 1600. At
    // Z0 = 75 the S21 is 150 / (1000 + 150), about 0.130.
    EXPECT_NEAR(point["zout_re"].get<double>(), 1600.0, 1e-9);
    EXPECT_NEAR(point["s21_re"].get<double>(), 150.0 / 1150.0, 1e-15);
  }
  // Real and imaginary part are both missing, which shows as two neighbouring nan fields.
  EXPECT_NE(csv.out.find(",nan,nan,"), std::string::npos);
}

// The Touchstone file holds the sweep's points (not the source row) ascending, each S as the
// CSV has it to the bit; its header names the file and the reference impedance.
TEST(TwoPortCli, TouchstoneReadsBackToTheCsvsS) {
  const CliRun csv = RunWith({"two-port", kAmplifier, "--z0", "75"});
  const CliRun s2p = RunWith({"two-port", kAmplifier, "--z0", "75", "--format", "touchstone"});
  ASSERT_EQ(csv.status, 0) << csv.err;
  ASSERT_EQ(s2p.status, 0) << s2p.err;
  const TouchstoneFile file = ReadTouchstone(s2p.out);
  EXPECT_EQ(file.problem, "");
  EXPECT_EQ(file.options, (std::vector<std::string>{"HZ", "S", "RI", "R", "75"}));
  EXPECT_NE(s2p.out.find("! Network data file: " + kAmplifier + "\n"), std::string::npos);
  // rfind with position 0 only looks at the very start, so this asks whether the text begins with
  // "!".
  EXPECT_EQ(s2p.out.rfind("!", 0), 0u) << "the header comes first";
  const std::vector<std::vector<double>> rows = CsvRows(csv.out);
  ASSERT_EQ(rows.size(), 203u);
  // The CSV's source row is its last one, so dropping it leaves 202 rows whose index k means the
  // same point in both lists.
  ASSERT_EQ(file.rows.size(), 202u);  // N + 2 sweep points
  // f, then S11, S21, S12, S22 as (re, im), from the CSV's s11 s21 s12 s22 columns.
  const std::size_t s11 = 18;
  for (std::size_t k = 0; k < file.rows.size(); ++k) {
    SCOPED_TRACE("point " + std::to_string(k));
    EXPECT_TRUE(SameBits(file.rows[k][0], rows[k][1]));
    for (std::size_t i = 0; i < 8; ++i) {
      // For i = 2 this compares field 3 of the Touchstone row with column 20, both the real part
      // of S21. Equal bits require that both formats write enough digits to restore the double.
      EXPECT_TRUE(SameBits(file.rows[k][1 + i], rows[k][s11 + i])) << kColumns[s11 + i];
    }
  }
}

// A sweep whose start equals its end gives one frequency, and so one row.
TEST(TwoPortCli, TouchstoneOfASweepOfOneFrequencyHasOneRow) {
  Scratch scratch;
  const std::string file = scratch.Write(
      "flat.txt", Network("1k", "1k", 5, "", "", "/Widerstaende\n1 2 1k\n2 0 1k\nNULL\n"));
  const CliRun csv = RunWith({"two-port", file});
  ASSERT_EQ(csv.status, 0) << csv.err;
  // The CSV keeps all N + 3 = 8 rows although their frequencies are equal. The Touchstone file may
  // not, because its frequencies have to rise strictly.
  EXPECT_EQ(CsvRows(csv.out).size(), 8u);
  const CliRun s2p = RunWith({"two-port", file, "--format", "touchstone"});
  ASSERT_EQ(s2p.status, 0) << s2p.err;
  const TouchstoneFile read = ReadTouchstone(s2p.out);
  EXPECT_EQ(read.problem, "");
  ASSERT_EQ(read.rows.size(), 1u);
  EXPECT_EQ(read.rows[0][0], 1000.0);
  // The divider of 1k and 1k at Z0 = 50: S21 = 2 (1k || 50) / (50 + 1k + 1k || 50).
  const double shunt = 1000.0 * 50.0 / 1050.0;
  // Field 3 is the real part of S21. The shunt is 47.62 ohm, so the expected value is 95.24 /
  // 1097.62, about 0.0868.
  EXPECT_NEAR(read.rows[0][3], 2 * shunt / (50.0 + 1000.0 + shunt), 1e-15);
}

// The first Python that has scikit-rf: the one on the path, else the system's.
std::string PythonWithScikitRf() {
  // The python3 found first on the path can be another one than the system's, with other packages,
  // so both are asked to import the module. An empty result makes the caller skip its test.
  for (const char* python : {"python3", "/usr/bin/python3"}) {
    const std::string probe = std::string(python) + " -c 'import skrf' >/dev/null 2>&1";
    if (std::system(probe.c_str()) == 0) return python;
  }
  return std::string();
}

// scikit-rf's Touchstone reader, where it is installed, reads the same numbers.
TEST(TwoPortCli, TouchstoneReadsBackInScikitRf) {
  const std::string python = PythonWithScikitRf();
  if (python.empty()) {
    GTEST_SKIP() << "python3 with scikit-rf (Debian: python3-scikit-rf) is not installed: the "
                    "Touchstone file was NOT read by another tool";
  }
  Scratch scratch;
  const CliRun s2p = RunWith({"two-port", kAmplifier, "--z0", "75", "--format", "touchstone"});
  ASSERT_EQ(s2p.status, 0) << s2p.err;
  // scikit-rf takes the number of ports from the extension, so the name has to end in .s2p.
  const std::string file = scratch.Write("amplifier.s2p", s2p.out);
  // The script writes the reference impedance of both ports first, then one line per frequency.
  // s[1][0] is S21 and comes before s[0][1], to match the order of ReadTouchstone's rows. repr
  // gives digits that restore the same double, which the comparison of bits needs.
  const std::string script =
      scratch.Write("read.py",
                    "import sys, skrf\n"
                    "n = skrf.Network(sys.argv[1])\n"
                    "with open(sys.argv[2], 'w') as out:\n"
                    "    out.write('%r %r\\n' % (float(n.z0[0][0].real), float(n.z0[0][1].real)))\n"
                    "    for f, s in zip(n.f, n.s):\n"
                    "        values = [f, s[0][0].real, s[0][0].imag, s[1][0].real, s[1][0].imag,\n"
                    "                  s[0][1].real, s[0][1].imag, s[1][1].real, s[1][1].imag]\n"
                    "        out.write(' '.join(repr(float(v)) for v in values) + '\\n')\n");
  // The numbers go to a file of their own, so that a message printed by Python or the module
  // cannot mix with them; what it says is kept for the failure text.
  const std::string printed = (scratch.path() / "printed").string();
  const std::string said = (scratch.path() / "said").string();
  const int status = std::system(
      (python + " '" + script + "' '" + file + "' '" + printed + "' >'" + said + "' 2>&1").c_str());
  ASSERT_EQ(status, 0) << ReadAll(said);
  const std::vector<std::string> lines = Split(ReadAll(printed), '\n');
  const TouchstoneFile own = ReadTouchstone(s2p.out);
  // One line more than there are rows, for the impedances at the top.
  ASSERT_EQ(lines.size(), own.rows.size() + 1);
  EXPECT_EQ(lines[0], "75.0 75.0");
  for (std::size_t k = 0; k < own.rows.size(); ++k) {
    SCOPED_TRACE("row " + std::to_string(k));
    const std::vector<std::string> fields = Split(lines[k + 1], ' ');
    ASSERT_EQ(fields.size(), 9u);
    for (std::size_t i = 0; i < 9; ++i) EXPECT_TRUE(SameBits(Read(fields[i]), own.rows[k][i]));
  }
}

// --z0 takes the file's unit letters; the reference impedance changes S alone.
TEST(TwoPortCli, ReferenceImpedanceTakesTheFilesUnitLetters) {
  const CliRun kilo = RunWith({"two-port", kLowPass, "--z0", "1k"});
  const CliRun plain = RunWith({"two-port", kLowPass, "--z0", "1000"});
  const CliRun fifty = RunWith({"two-port", kLowPass});
  ASSERT_EQ(kilo.status, 0) << kilo.err;
  EXPECT_EQ(kilo.out, plain.out);
  const std::vector<std::vector<double>> a = CsvRows(kilo.out);
  const std::vector<std::vector<double>> b = CsvRows(fifty.out);
  ASSERT_EQ(a.size(), b.size());
  for (std::size_t k = 0; k < a.size(); ++k) {
    for (std::size_t c = 0; c < kColumns.size(); ++c) {
      // No column outside the S parameters begins with "s", so the first letter is enough to tell
      // them apart.
      const bool isS = kColumns[c][0] == 's';
      if (!isS) {
        EXPECT_TRUE(SameBits(a[k][c], b[k][c])) << kColumns[c];
      }
    }
    // S11 has to differ at every point; otherwise an ignored --z0 would pass the check of the
    // other columns unnoticed.
    EXPECT_NE(a[k][18], b[k][18]) << "s11_re";
  }
  struct Case {
    const char* text;
    double value;
  };
  // The comparison is exact. 470m is therefore written as the product 470 * 0.001, whose last bit
  // need not be that of the literal 0.47. Blanks around the number are accepted.
  for (const Case& c : {Case{"50", 50.0}, Case{"1k", 1000.0}, Case{"75.5", 75.5},
                        Case{"470m", 470 * 0.001}, Case{"2.2M", 2.2e6}, Case{" 60 ", 60.0}}) {
    SCOPED_TRACE(c.text);
    const std::optional<double> value = ParseReferenceImpedance(c.text);
    ASSERT_TRUE(value.has_value());
    EXPECT_EQ(*value, c.value);
  }
}

TEST(TwoPortCli, BadArgumentsAreUsageErrors) {
  const std::string z0 =
      "--z0 needs a resistance above 0 in ohms, such as 50 or 1k (unit letters p n u m k M G)";
  struct Case {
    std::vector<std::string> arguments;
    std::string reason;
  };
  // A missing value after --z0 gets the same message as a bad one. Unit letters depend on case, so
  // 1K is refused where 1k is taken. 1e200 is a well-formed number and so has a message of its
  // own, about the range.
  const Case cases[] = {
      {{"two-port", kLowPass, "--z0", "0"}, z0},
      {{"two-port", kLowPass, "--z0", "-50"}, z0},
      {{"two-port", kLowPass, "--z0", "50ohm"}, z0},
      {{"two-port", kLowPass, "--z0", "1K"}, z0},
      {{"two-port", kLowPass, "--z0", "nan"}, z0},
      {{"two-port", kLowPass, "--z0"}, z0},
      {{"two-port", kLowPass, "--z0", "1e200"},
       "--z0 1e200 is out of range: the analysis computes from 1e-150 to 1e+150 ohm"},
      {{"two-port", kLowPass, "--format", "s2p"}, "unknown format 's2p'"},
      {{"two-port", kLowPass, "--format"}, "--format needs csv, json or touchstone"},
      {{"two-port"}, "no FILE given"},
      {{"two-port", kLowPass, kAmplifier}, "more than one FILE given"},
      {{"two-port", kLowPass, "--mode", "1"}, "unknown option '--mode'"},
      {{"two-port", kLowPass, "--frequency-axis", "decade"}, "--frequency-axis needs lin or log"},
      {{"two-port", kLowPass, "--range", "10:5"},
       "--range needs F1:F2 in Hz with 0 < F1 < F2, such as 100:10k (unit letters p n u m k M "
       "G)"},
  };
  for (const Case& c : cases) {
    std::string label;
    for (const std::string& argument : c.arguments) label += argument + " ";
    SCOPED_TRACE(label);
    const CliRun run = RunWith(c.arguments);
    EXPECT_EQ(run.status, kExitUsage);
    // A usage error leaves standard output empty, so a redirected file never holds half a table.
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "vizerad-cli: " + c.reason + "\nsee vizerad-cli --help\n");
  }
}

// A file analyse stops on stops two-port with analyse's console line, detail and status; a
// file with warnings gets analyse's warnings.
TEST(TwoPortCli, ErrorsAndWarningsAreAnalyses) {
  Scratch scratch;
  // Node 3 is declared but no element touches it, which makes the network one that the analysis
  // stops on.
  const std::string floating =
      scratch.Write("floating.txt",
                    "/Amplitude\n1\n/Frequenz\n100\n/Anfangsfrequenz\n10\n/Endfrequenz\n1k\n"
                    "/Anzahl_Stuetzwerte\n3\n/unabhaengige_Knoten\n3\n/Widerstaende\n1 2 1k\n"
                    "2 0 1k\nNULL\n");
  // The load is written with a capital K, which is not among the unit letters; the last check of
  // this test expects a warning for this file.
  const std::string warned = scratch.Write(
      "warned.txt", Network("10", "1k", 3, "", "10K", "/Widerstaende\n1 2 1k\n2 0 1k\nNULL\n"));
  for (const std::string& file : {floating, warned, (scratch.path() / "missing.txt").string()}) {
    SCOPED_TRACE(file);
    const CliRun two = RunWith({"two-port", file});
    const CliRun one = RunWith({"analyse", file});
    EXPECT_EQ(two.status, one.status);
    EXPECT_EQ(two.err, one.err);
    // The tables of the two commands differ when they succeed, so standard output is only compared
    // when analyse fails.
    if (one.status != 0) {
      EXPECT_EQ(two.out, one.out);
    }
  }
  // These two lines pin down what the files cause. Without them the loop would also pass if both
  // commands accepted everything in silence.
  EXPECT_EQ(RunWith({"two-port", floating}).status, kExitFatalError);
  EXPECT_NE(RunWith({"two-port", warned}).err.find("warning"), std::string::npos);
}

// --- As a program ------------------------------------------------------------------------

TEST(TwoPortCommand, FailedWriteExitsWith3) {
  // A device that refuses every byte shows whether each format's writer notices a failed write,
  // including one that only appears when buffered output is flushed. The shell has to do the
  // redirection, hence the separate process.
  for (const char* format : {"csv", "json", "touchstone"}) {
    SCOPED_TRACE(format);
    const CliRun run = RunProcess("two-port '" + kAmplifier + "' --format " + format, "/dev/full");
    EXPECT_EQ(run.status, kExitOutputFailed);
    EXPECT_EQ(run.err, "vizerad-cli: cannot write the output: No space left on device\n");
  }
}

// Ties the program to the in-process runs: if their bytes agree here, what the other tests find
// through RunWith holds for the CSV that the program prints.
TEST(TwoPortCommand, PrintsWhatTheCommandGives) {
  Scratch scratch;
  const fs::path out = scratch.path() / "out.csv";
  const CliRun run = RunProcess("two-port '" + kAmplifier + "'", "'" + out.string() + "'");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(ReadAll(out), RunWith({"two-port", kAmplifier}).out);
}

}  // namespace
