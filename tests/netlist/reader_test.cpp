/*
 * Checks ReadNetworkFile from the text on disk to its results: a case composes a network file, has
 * it read, and compares either the filled NetworkDescription and ElementMatrices or the fatal code
 * the read stopped with. The fixture makes its temporary directory the current one too, so
 * relative names and model lookups meet just what the test has written. Cases about one section
 * append it to a block of valid settings, since otherwise the tests at the end of a read would
 * stop it first. The tests on the shipped examples read from the source tree instead. Element
 * values are judged by the matrix entries they stamp, addressed by node number.
 */
#include "netlist/reader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "errors/errors.h"
#include "netlist/network.h"
#include "netlist_test_support.h"

namespace {

using netlist_test::FatalCodeOf;
using netlist_test::ScopedCurrentDir;
using netlist_test::TempDir;

// Every setting a file needs to pass the closing tests: 3 nodes, sweep 10 Hz to 1 kHz.
const std::string kSettings =
    "/Amplitude\n1\n/Frequenz\n100\n/Anfangsfrequenz\n10\n/Endfrequenz\n1k\n"
    "/Anzahl_Stuetzwerte\n10\n/unabhaengige_Knoten\n3\n";

// One row of the tables that ExpectCodes runs. The text is a std::string because rows are put
// together at run time from shared settings and the lines under test; the label is what a failure
// prints.
struct ErrorCase {
  const char* label;
  std::string text;
  int code;  // 0: the file reads without error
};

// Runs every read in a temporary directory of its own, so ./database/ is the test's.
class Reader : public testing::Test {
 protected:
  // Uses the same file name on each call, so a later text in the same test replaces the earlier
  // one. A fatal error is not caught here: a text that may be refused goes through CodeOf.
  void Read(const std::string& text) {
    ReadNetworkFile(dir_.Write("network.txt", text), description_, matrices_);
  }
  // After a result of 0 the members hold that read's values, which several tests rely on when they
  // compare fields straight after this call.
  int CodeOf(const std::string& text) {
    return FatalCodeOf([&] { Read(text); });
  }
  // Puts the model where both lookups meet for files written by Read: network.txt lies in the
  // current directory, so database/ beside it and ./database/ are the same folder. A test must
  // call this before the read that needs the model.
  void Model(const std::string& name, const std::string& content) {
    dir_.Write("database/" + name + ".dat", content);
  }
  // Uses EXPECT and not ASSERT, so one wrong row does not hide the rows after it.
  void ExpectCodes(const std::vector<ErrorCase>& cases) {
    for (const ErrorCase& test : cases) {
      SCOPED_TRACE(test.label);
      EXPECT_EQ(CodeOf(test.text), test.code);
    }
  }
  // Non-zero entries of G in the rows and columns the analysis reads (1 to 15).
  int CountNodeEntries(const std::array<double, 256>& m) const {
    // Entry (i, j) is stored at i * kNodeMatrixSize + j, so with 16 columns entry (2, 3) is
    // element 35. The comparison adds 0 or 1. Contributions that cancel to exactly 0 are not
    // counted, nor is anything stored under index 0.
    int count = 0;
    for (int i = 1; i < kNodeMatrixSize; ++i) {
      for (int j = 1; j < kNodeMatrixSize; ++j) {
        count += m[i * kNodeMatrixSize + j] != 0.0;
      }
    }
    return count;
  }

  // Must stay above cwd_: members are initialised in the order of declaration and cwd_ needs
  // dir_.path(). Destruction runs the other way round, so cwd_ is gone before the directory object
  // is.
  TempDir dir_;
  ScopedCurrentDir cwd_{dir_.path()};
  // Both results are reused by each read within a test. That works because a read starts from the
  // defaults again, which EveryReadStartsFromTheDefaults checks.
  NetworkDescription description_;
  ElementMatrices matrices_;
};

// ---------------------------------------------------------------------------------------------
// The example file

const char* const kExampleLines[] = {"# Amplifier stage with follower",
                                     "/Schaltungsbezeichnung",
                                     "Amplifier stage",
                                     "/Amplitude",
                                     "0.1",
                                     "/Frequenz",
                                     "1k",
                                     "/Phasenwinkel",
                                     "0",
                                     "/Innenwiderstand",
                                     "50",
                                     "/Lastwiderstand",
                                     "10k",
                                     "/Anfangsfrequenz",
                                     "10",
                                     "/Endfrequenz",
                                     "100k",
                                     "/Anzahl_Stuetzwerte",
                                     "200",
                                     "/Interpolation",
                                     "1",
                                     "/unabhaengige_Knoten",
                                     "4",
                                     "/Widerstaende",
                                     "3 0 47k",
                                     "4 0 4.7k",
                                     "NULL",
                                     "/Kapazitaeten",
                                     "1 3 10u",
                                     "NULL",
                                     "/Induktivitaeten",
                                     "# none",
                                     "NULL",
                                     "/Transistoren",
                                     "T1",
                                     "0",
                                     "2.7k 1.5e-4 220 18u",
                                     "3 4 0",
                                     "NULL",
                                     "/Operationsverstaerker",
                                     "OP1",
                                     "1",
                                     "1M 75 200k",
                                     "4 2 2",
                                     "NULL",
                                     "/Darstellungsmodus",
                                     "0"};

// Adds the line end after the last line as well, so the text closes with a line break. The caller
// picks the ending, which lets one list of lines serve the LF and CR LF tests and the comparison
// with the shipped file.
std::string ExampleText(const char* lineEnd) {
  std::string text;
  for (const char* line : kExampleLines) {
    text += line;
    text += lineEnd;
  }
  return text;
}

// Holds the expected result in one place for the tests that reach the example by different routes.
// Values that come from a single conversion are compared exactly; entries that are sums or
// quotients use EXPECT_DOUBLE_EQ, which allows a few units in the last place.
void ExpectExampleRead(const NetworkDescription& d, const ElementMatrices& m) {
  EXPECT_EQ(d.circuitName, "Amplifier stage");
  EXPECT_EQ(d.amplitude, 0.1);
  EXPECT_EQ(d.sourceFrequency, 1000.0);
  EXPECT_EQ(d.phaseAngle, 0.0);
  EXPECT_EQ(d.sourceImpedance.re, 50.0);
  EXPECT_EQ(d.sourceImpedance.im, 0.0);
  EXPECT_EQ(d.loadImpedance.re, 10000.0);
  EXPECT_EQ(d.loadImpedance.im, 0.0);
  EXPECT_EQ(d.startFrequency, 10.0);
  EXPECT_EQ(d.endFrequency, 100000.0);
  EXPECT_EQ(d.pointCount, 200);
  EXPECT_EQ(d.interpolation, 1);
  EXPECT_EQ(d.nodeCount, 4);
  EXPECT_EQ(d.displayMode, 0);

  // The source impedance of 50 ohms at node 1.
  EXPECT_DOUBLE_EQ(m.g(1, 1), 0.02);
  // Op-amp from the model file: rIn 1 megohm, gm = 2e5 / 75; output 2 on the inverting input;
  // and the 10 kilohm load at node 2.
  EXPECT_DOUBLE_EQ(m.g(2, 2), 1e-6 + 2666.6666666666667 + 1e-4);
  // The op-amp's node line "4 2 2" means non-inverting 4, inverting 2, output 2. Row 2 is the
  // output row, so it takes gm = 2e5 / 75 on top of the input resistance's -1e-6.
  EXPECT_DOUBLE_EQ(m.g(2, 4), -1e-6 - 2666.6666666666667);
  // Row 4 is only an input of the op-amp and gets no gm, so G is not symmetric here. Swapping row
  // and column in a stamp would show in this pair of entries.
  EXPECT_DOUBLE_EQ(m.g(4, 2), -1e-6);
  // 47 kilohms to ground and the transistor's base entry 1/h11.
  EXPECT_DOUBLE_EQ(m.g(3, 3), 1.0 / 47000.0 + 1.0 / 2700.0);
  // -h12/h11 and h21/h11.
  EXPECT_DOUBLE_EQ(m.g(3, 4), -5.5555555555555556e-8);
  // 220 / 2700 = 0.08148, in the collector's row 4 and the base's column 3; the much smaller entry
  // with h12 lies the other way round. The emitter is at ground and adds no row of its own.
  EXPECT_DOUBLE_EQ(m.g(4, 3), 0.081481481481481481);
  // 4.7 kilohms to ground, deltaH/h11 = 0.0156/2700, and the op-amp's input resistance.
  EXPECT_DOUBLE_EQ(m.g(4, 4), 1.0 / 4700.0 + 5.7777777777777778e-6 + 1e-6);
  // Node 1 is tied to the rest of the circuit by the capacitor alone, so its row in G holds
  // nothing but the source conductance.
  EXPECT_EQ(m.g(1, 2), 0.0);
  EXPECT_EQ(m.g(1, 3), 0.0);

  // 10u is 10 times the factor 1e-6 (one rounding away from the literal 1e-5).
  EXPECT_EQ(m.c(1, 1), 10.0 * 1e-6);
  // A capacitor between nodes 1 and 3 adds its value to both diagonal entries and subtracts it
  // from both entries off the diagonal.
  EXPECT_EQ(m.c(3, 3), 10.0 * 1e-6);
  EXPECT_EQ(m.c(1, 3), -(10.0 * 1e-6));
  EXPECT_EQ(m.c(3, 1), -(10.0 * 1e-6));
  EXPECT_DOUBLE_EQ(m.c(1, 1), 1e-5);
  // The inductor list holds a comment and NULL, so nothing may be stamped. The loops start at 0,
  // unlike CountNodeEntries, and so cover row and column 0 too.
  for (int i = 0; i < kNodeMatrixSize; ++i) {
    for (int j = 0; j < kNodeMatrixSize; ++j) {
      EXPECT_EQ(m.inverseL(i, j), 0.0);
    }
  }
}

TEST_F(Reader, ExampleFileIsReadCompletely) {
  Model("OP1", "1e6 75 2e5\n");
  Read(ExampleText("\n"));
  ExpectExampleRead(description_, matrices_);
  // The eight entries are the diagonal (1,1) to (4,4) plus (2,4), (4,2), (3,4) and (4,3). The
  // capacitor gives the four in C. The counts catch a stray stamp at a place ExpectExampleRead
  // does not look at.
  EXPECT_EQ(CountNodeEntries(matrices_.G), 8);
  EXPECT_EQ(CountNodeEntries(matrices_.C), 4);
}

// A carriage return left on a line would end up in the circuit name and would keep keyword lines
// from matching, as a trailing blank does in ClosingTestsTable.
TEST_F(Reader, ExampleFileWithCrLfReadsTheSame) {
  Model("OP1", "1e6 75 2e5\n");
  Read(ExampleText("\r\n"));
  ExpectExampleRead(description_, matrices_);
}

TEST(ExampleFiles, AmplifierIsTheDocumentedExampleLineForLine) {
  // Binary mode keeps the platform from translating line endings, so the comparison below is byte
  // for byte.
  std::ifstream file(std::string(VIZERAD_SOURCE_DIR) + "/examples/amplifier.txt", std::ios::binary);
  ASSERT_TRUE(file) << "examples/amplifier.txt missing";
  // The extra parentheses around the first iterator are needed: without them the line would
  // declare a function named text.
  const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text, ExampleText("\n"));
}

TEST(ExampleFiles, AmplifierReadsFromItsFolder) {
  // The file name carries no directory here, so the model must be found starting from a bare name.
  ScopedCurrentDir cwd(std::string(VIZERAD_SOURCE_DIR) + "/examples");
  NetworkDescription d;
  ElementMatrices m;
  ReadNetworkFile("amplifier.txt", d, m);
  ExpectExampleRead(d, m);
}

// The op-amp's model file used to be found only when the program ran inside examples/.
TEST(ExampleFiles, AmplifierFindsItsModelFileFromAnotherDirectory) {
  // This directory is empty and becomes the current one. A lookup in ./database/ finds nothing, so
  // the read succeeds only if the model is searched for beside the network file.
  TempDir elsewhere;
  ScopedCurrentDir cwd(elsewhere.path());
  NetworkDescription d;
  ElementMatrices m;
  ReadNetworkFile(std::string(VIZERAD_SOURCE_DIR) + "/examples/amplifier.txt", d, m);
  ExpectExampleRead(d, m);
}

TEST_F(Reader, ModelFileBesideTheNetworkFileComesBeforeTheCurrentDirectory) {
  // paramSource 1 takes the numbers from the model file. The entry still has its parameter line, a
  // mere 0 that is not used, so G(1, 1) = 1/rIn tells which model file was read.
  const std::string entry = "/Operationsverstaerker\nOP1\n1\n0\n1 2 3\nNULL\n";
  Model("OP1", "1e6 75 2e5\n");
  // Stored setups: the network file elsewhere, the model in ./database/.
  ReadNetworkFile(dir_.Write("circuits/a.txt", kSettings + entry), description_, matrices_);
  EXPECT_EQ(matrices_.g(1, 1), 1e-6);
  // A model beside the network file wins.
  dir_.Write("circuits/database/OP1.dat", "1e3 75 2e5\n");
  // ./database/OP1.dat still exists with rIn 1e6. A result of 1/1e3 = 1e-3 therefore shows the
  // order of the two lookups and not just that one file was found.
  ReadNetworkFile(dir_.path().string() + "/circuits/a.txt", description_, matrices_);
  EXPECT_EQ(matrices_.g(1, 1), 1e-3);
}

TEST(ExampleFiles, EveryExampleReadsWithoutError) {
  const struct {
    const char* file;
    int nodeCount;
  } cases[] = {{"amplifier.txt", 4},
               {"rc-lowpass.txt", 2},
               {"rl-highpass.txt", 2},
               {"common-emitter.txt", 3}};
  ScopedCurrentDir cwd(std::string(VIZERAD_SOURCE_DIR) + "/examples");
  for (const auto& test : cases) {
    SCOPED_TRACE(test.file);
    NetworkDescription d;
    ElementMatrices m;
    // A failure is recorded without ending the loop, so the remaining examples are still read.
    EXPECT_EQ(FatalCodeOf([&] { ReadNetworkFile(test.file, d, m); }), 0);
    EXPECT_EQ(d.nodeCount, test.nodeCount);
    // Every independent node is connected to something.
    for (int k = 1; k <= d.nodeCount; ++k) {
      SCOPED_TRACE(testing::Message() << "node " << k);
      // One kind of element at a node is enough, so the three matrices are tested together. The
      // test is for non-zero and not for positive because inductors make the diagonal of inverseL
      // negative.
      EXPECT_TRUE(m.g(k, k) != 0.0 || m.c(k, k) != 0.0 || m.inverseL(k, k) != 0.0);
    }
  }
}

TEST(ExampleFiles, RcLowPassStampsItsTwoElements) {
  ScopedCurrentDir cwd(std::string(VIZERAD_SOURCE_DIR) + "/examples");
  NetworkDescription d;
  ElementMatrices m;
  ReadNetworkFile("rc-lowpass.txt", d, m);
  // The resistor of 1k joins nodes 1 and 2 and the capacitor of 1u goes from node 2 to ground. The
  // exact 0.001 on both diagonals also shows that no port resistance is added to them.
  EXPECT_EQ(m.g(1, 1), 0.001);
  EXPECT_EQ(m.g(1, 2), -0.001);
  EXPECT_EQ(m.g(2, 2), 0.001);
  EXPECT_EQ(m.c(2, 2), 1e-6);
  EXPECT_EQ(m.c(1, 1), 0.0);
  // The source frequency sits at the corner 1/(2 pi 1k 1u) = 159.155 Hz.
  EXPECT_NEAR(d.sourceFrequency, 159.155, 1e-9);
}

// ---------------------------------------------------------------------------------------------
// Every ErrorCode

TEST_F(Reader, ErrorMessagesAreExact) {
  // The messages are pinned letter for letter, so a change to a text has to be made in this table
  // as well.
  const struct {
    int code;
    const char* message;
  } cases[] = {
      {1, "Config file: File not found"},
      {2, "Config file: Amplitude not defined"},
      {3, "Config file: Frequency not defined"},
      {4, "Config file: resistent specification not correct"},
      {5, "Config file: capacity specification not correct"},
      {6, "Config file: inductivity specification not correct"},
      {7, "External database: File not found."},
      {8, "Config file: OP-amp specification not correct"},
      {9, "Config file: Transistor specification not correct"},
      {10, "Config file: Start frequency not defined"},
      {11, "Config file: End frequency not definded"},
      {12, "Config file: Anzahl_Stuetzwerte not defined"},
      {13, "Config file: Number of independend nodes not defined"},
      {14, "Config file: Sign of Rl or Ri can't be negativ"},
      {15, "Config file: Short circuit (Rl = 0)!"},
      {16, "Config file: Special frequency out of range"},
      {17, "Config file: Sign of frequency can't be negativ"},
  };
  // The cast ties each number to its enumerator. These are the same numbers that the tables below
  // expect as fatal codes, so renumbering ErrorCode breaks both.
  for (const auto& test : cases) {
    SCOPED_TRACE(test.message);
    EXPECT_STREQ(ErrorMessage(static_cast<ErrorCode>(test.code)), test.message);
  }
}

TEST_F(Reader, MissingFileOrDirectoryStopsWithCode1) {
  EXPECT_EQ(FatalCodeOf([&] { ReadNetworkFile("no-such-file.txt", description_, matrices_); }), 1);
  // On Linux a directory can be opened for reading, and only the reads from it fail. Taken for an
  // empty file it would stop with code 2, the missing amplitude, and not with 1.
  std::filesystem::create_directory(dir_.path() / "folder");
  EXPECT_EQ(FatalCodeOf([&] { ReadNetworkFile("folder", description_, matrices_); }), 1);
}

// Complete but for the amplitude. Cases put their own spelling of that section in front, or add
// sections behind it, to see whether an amplitude is found.
const std::string kNoAmplitude =
    "/Frequenz\n100\n/Anfangsfrequenz\n10\n/Endfrequenz\n1k\n/Anzahl_Stuetzwerte\n10\n"
    "/unabhaengige_Knoten\n3\n";

// Settings with the given sections replaced (each written in table order).
std::string Settings(const std::string& amplitude, const std::string& frequency,
                     const std::string& start, const std::string& end, const std::string& points,
                     const std::string& nodes) {
  // An empty argument leaves out keyword and value together, which is how a case makes a setting
  // missing: Settings("1", "", "10", "1k", "10", "3") has no /Frequenz section and stops with code
  // 3.
  std::string text;
  if (!amplitude.empty()) text += "/Amplitude\n" + amplitude + "\n";
  if (!frequency.empty()) text += "/Frequenz\n" + frequency + "\n";
  if (!start.empty()) text += "/Anfangsfrequenz\n" + start + "\n";
  if (!end.empty()) text += "/Endfrequenz\n" + end + "\n";
  if (!points.empty()) text += "/Anzahl_Stuetzwerte\n" + points + "\n";
  if (!nodes.empty()) text += "/unabhaengige_Knoten\n" + nodes + "\n";
  return text;
}

// An amplitude of -1 is also the default, so writing it counts as not defined, whereas -2 is
// accepted in ScalarSettingsWithoutTests. A keyword has to match its whole line, so a trailing
// blank or another letter case makes it unknown, and the amplitude stays unset.
TEST_F(Reader, ClosingTestsTable) {
  // The rows for code 17 keep the source frequency between start and end, because the range is
  // tested before the sign: -1.5 lies in -2 to 100. They also avoid -1, the default. Node counts
  // pass from 2 to 15. A short circuit needs both parts of the load to be 0, whatever unit letters
  // follow the zeros.
  ExpectCodes({
      {"empty file", "", 2},
      {"no keyword line", "1\n2\n# c\n", 2},
      {"no amplitude", kNoAmplitude, 2},
      {"amplitude -1 exactly", Settings("-1", "100", "10", "1k", "10", "3"), 2},
      {"amplitude keyword with trailing blank", "/Amplitude \n1\n" + kNoAmplitude, 2},
      {"amplitude misspelt", "/amplitude\n1\n" + kNoAmplitude, 2},
      {"no frequency", Settings("1", "", "10", "1k", "10", "3"), 3},
      {"no start frequency", Settings("1", "100", "", "1k", "10", "3"), 10},
      {"no end frequency", Settings("1", "100", "10", "", "10", "3"), 11},
      {"source frequency above end", Settings("1", "2k", "10", "1k", "10", "3"), 16},
      {"source frequency below start", Settings("1", "5", "10", "1k", "10", "3"), 16},
      {"end below start", Settings("1", "100", "500", "200", "10", "3"), 16},
      // The end frequency is not replaced: the source frequency's 0.0001 lies above it.
      {"source frequency, start and end 0", Settings("1", "0", "0", "0", "10", "3"), 16},
      {"negative start", Settings("1", "-1.5", "-2", "100", "10", "3"), 17},
      {"negative end", Settings("1", "-2", "-3", "-1.5", "10", "3"), 17},
      {"no point count", Settings("1", "100", "10", "1k", "", "3"), 12},
      {"point count -1", Settings("1", "100", "10", "1k", "-1", "3"), 12},
      {"point count -2", Settings("1", "100", "10", "1k", "-2", "3"), 12},
      {"point count -1000", Settings("1", "100", "10", "1k", "-1000", "3"), 12},
      {"no node count", Settings("1", "100", "10", "1k", "10", ""), 13},
      {"node count 1", Settings("1", "100", "10", "1k", "10", "1"), 13},
      {"node count 0", Settings("1", "100", "10", "1k", "10", "0"), 13},
      {"node count 16", Settings("1", "100", "10", "1k", "10", "16"), 13},
      {"node count 1e10", Settings("1", "100", "10", "1k", "10", "1e10"), 13},
      {"Ri -1", kSettings + "/Innenwiderstand\n-1\n", 14},
      {"Ri -0.001", kSettings + "/Innenwiderstand\n-1m\n", 14},
      {"Rl -2", kSettings + "/Lastwiderstand\n-2\n", 14},
      {"Rl 0", kSettings + "/Lastwiderstand\n0\n", 15},
      {"Rl 0+j0", kSettings + "/Lastwiderstand\n0+j0\n", 15},
      {"Rl 0k-j0u", kSettings + "/Lastwiderstand\n0k-j0u\n", 15},
  });
}

// Rows here break more than one rule, and the code shows which test ran first. The order is
// amplitude, frequency, start, end, range, sign, point count, node count, sign of the impedances,
// short circuit. Moving a test changes the code users see for such files.
TEST_F(Reader, ClosingTestsRunInTheirOrder) {
  // Example: source -5, start -2 and end 100 break both the range and the sign and give 16. With
  // source -1.5 the range holds, so the sign gives 17 although the point count is missing too. The
  // last row has no settings at all, yet gives 4, because elements are checked while their list is
  // being read.
  ExpectCodes({
      {"nothing at all: amplitude first", "/Interpolation\n1\n", 2},
      {"frequency before start", Settings("1", "", "", "", "", ""), 3},
      {"start before end", Settings("1", "100", "", "", "", ""), 10},
      {"end before range", Settings("1", "100", "10", "", "", ""), 11},
      {"range before sign", Settings("1", "-5", "-2", "100", "", ""), 16},
      {"sign before point count", Settings("1", "-1.5", "-2", "100", "", ""), 17},
      {"point count before node count", Settings("1", "100", "10", "1k", "", "1"), 12},
      {"node count before impedances",
       Settings("1", "100", "10", "1k", "5", "1") + "/Innenwiderstand\n-1\n", 13},
      {"sign before short circuit", kSettings + "/Innenwiderstand\n-1\n/Lastwiderstand\n0\n", 14},
      {"element errors come before the closing tests", "/Widerstaende\n1 1 1k\n", 4},
  });
}

// Resistors, capacitors and inductors share one set of rules and differ only in the code, so the
// 11 lines are run against each of the 3 keywords.
TEST_F(Reader, TwoTerminalErrorsTable) {
  const struct {
    const char* keyword;
    int code;
  } kinds[] = {{"Widerstaende", 4}, {"Kapazitaeten", 5}, {"Induktivitaeten", 6}};
  // The first node is valid in each line, because a first node out of range ends the list without
  // an error. Only the second node or the value is at fault. 1e10 and -1e10 do not fit a 32-bit
  // integer, and converting such a double is undefined in C++, so they have to be refused like 16
  // and -1.
  const struct {
    const char* label;
    const char* line;
  } lines[] = {
      {"equal nodes", "1 1 1k"},
      {"equal nodes 3 3", "3 3 5"},
      {"value 0", "1 2 0"},
      {"negative value", "1 2 -5"},
      {"missing value", "1 2"},
      {"unreadable value", "1 2 abc"},
      {"unit letter alone", "1 2 k"},
      {"second node 16", "1 16 1k"},
      {"second node -1", "1 -1 1k"},
      {"second node 1e10", "1 1e10 1k"},
      {"second node -1e10", "2 -1e10 1k"},
  };
  for (const auto& kind : kinds) {
    for (const auto& line : lines) {
      SCOPED_TRACE(testing::Message() << kind.keyword << ": " << line.label);
      EXPECT_EQ(CodeOf(kSettings + "/" + kind.keyword + "\n" + line.line + "\nNULL\n"), kind.code);
    }
  }
}

// An entry takes four lines: model name, paramSource, the parameters h11 h12 h21 h22, and the
// nodes as base, collector, emitter. NULL or a keyword ends the list only in place of a model
// name; further into the entry it is an error.
TEST_F(Reader, TransistorErrorsTable) {
  // Valid parameters, so that the rows using them fail for the line the label names. The shortest
  // full node line, "1 2 3", has five characters, which is why "1 2" and "1 23" are refused by
  // length.
  const std::string params = "2.7k 1.5e-4 220 18u\n";
  ExpectCodes({
      {"base 0", kSettings + "/Transistoren\nT1\n0\n" + params + "0 2 3\nNULL\n", 9},
      {"collector and emitter 0", kSettings + "/Transistoren\nT1\n0\n" + params + "1 0 0\nNULL\n",
       9},
      {"node line shorter than 5", kSettings + "/Transistoren\nT1\n0\n" + params + "1 2\nNULL\n",
       9},
      {"node line of 4 characters", kSettings + "/Transistoren\nT1\n0\n" + params + "1 23\n", 9},
      {"paramSource -1", kSettings + "/Transistoren\nT1\n-1\n" + params + "1 2 3\nNULL\n", 9},
      {"paramSource line is a keyword",
       kSettings + "/Transistoren\nT1\n/Darstellungsmodus\n" + params + "1 2 3\nNULL\n", 9},
      {"parameter line NULL", kSettings + "/Transistoren\nT1\n0\nNULL\n1 2 3\nNULL\n", 9},
      {"node line NULL", kSettings + "/Transistoren\nT1\n0\n" + params + "NULL\n", 9},
      {"node line is a keyword",
       kSettings + "/Transistoren\nT1\n0\n" + params + "/Operationsverstaerker\nNULL\n", 9},
      {"file ends after model name with line break", kSettings + "/Transistoren\nT1\n", 9},
      {"file ends after paramSource", kSettings + "/Transistoren\nT1\n0\n", 9},
      {"file ends after parameter line", kSettings + "/Transistoren\nT1\n0\n" + params, 9},
      {"base 16", kSettings + "/Transistoren\nT1\n0\n" + params + "16 2 3\nNULL\n", 9},
      {"collector 16", kSettings + "/Transistoren\nT1\n0\n" + params + "1 16 3\nNULL\n", 9},
      {"emitter 16", kSettings + "/Transistoren\nT1\n0\n" + params + "1 2 16\nNULL\n", 9},
      {"base -1", kSettings + "/Transistoren\nT1\n0\n" + params + "-1 2 3\nNULL\n", 9},
      {"collector -3", kSettings + "/Transistoren\nT1\n0\n" + params + "1 -3 0\nNULL\n", 9},
      {"emitter 1e300", kSettings + "/Transistoren\nT1\n0\n" + params + "1 2 1e300\nNULL\n", 9},
  });
}

TEST_F(Reader, OpAmpErrorsTable) {
  // The three numbers are rIn, the divisor and the dividend of gm. The node line gives
  // non-inverting input, inverting input, output.
  const std::string params = "1M 75 200k\n";
  // Both inputs at ground would end the list quietly, but the output is tested before that: "0 0
  // 16" and "0 0 0" give 8, while "0 0 3" in OpAmpWithBothInputsAtGroundEndsTheList gives no
  // error.
  ExpectCodes({
      {"output 0", kSettings + "/Operationsverstaerker\nOP\n0\n" + params + "1 2 0\nNULL\n", 8},
      {"node line shorter than 5",
       kSettings + "/Operationsverstaerker\nOP\n0\n" + params + "1 2\nNULL\n", 8},
      {"paramSource -1", kSettings + "/Operationsverstaerker\nOP\n-1\n" + params + "1 2 3\n", 8},
      {"paramSource line is a keyword",
       kSettings + "/Operationsverstaerker\nOP\n/Darstellungsmodus\n0\n1 2 3\n", 8},
      {"parameter line NULL", kSettings + "/Operationsverstaerker\nOP\n0\nNULL\n1 2 3\n", 8},
      {"node line NULL", kSettings + "/Operationsverstaerker\nOP\n0\n" + params + "NULL\n", 8},
      {"file ends after model name with line break", kSettings + "/Operationsverstaerker\nOP\n", 8},
      {"non-inverting 16",
       kSettings + "/Operationsverstaerker\nOP\n0\n" + params + "16 2 3\nNULL\n", 8},
      {"inverting -1", kSettings + "/Operationsverstaerker\nOP\n0\n" + params + "1 -1 3\nNULL\n",
       8},
      {"output 16", kSettings + "/Operationsverstaerker\nOP\n0\n" + params + "1 2 16\nNULL\n", 8},
      {"inputs at ground, output 16",
       kSettings + "/Operationsverstaerker\nOP\n0\n" + params + "0 0 16\nNULL\n", 8},
      {"inputs at ground, output 0",
       kSettings + "/Operationsverstaerker\nOP\n0\n" + params + "0 0 0\nNULL\n", 8},
  });
}

TEST_F(Reader, ModelFileErrorsTable) {
  const std::string transistor = "/Transistoren\n";
  const std::string opAmp = "/Operationsverstaerker\n";
  // Lies one level above database/ and holds four readable numbers. If "../evil" were followed,
  // the transistor would be read without error, so code 7 means that the name itself is refused.
  dir_.Write("evil.dat", "1 2 3 4\n");
  // These three files exist but cannot be used, which gives the same code 7 as a missing file.
  // SHORT has three of four numbers and OPSHORT two of three. UNIT repeats text that is valid as a
  // parameter line, but model files take plain numbers without unit letters.
  Model("SHORT", "1 2 3\n");
  Model("UNIT", "2.7k 1.5e-4 220 18u\n");
  Model("OPSHORT", "1e6 75\n");
  // The node lines matter here: "1 2 0" is valid for a transistor (emitter at ground) but not for
  // an op-amp (output at ground). That difference lets the rows show whether the model or the
  // nodes are checked first.
  ExpectCodes({
      {"transistor model missing", kSettings + transistor + "TX\n1\n0 0 0 0\n1 2 0\nNULL\n", 7},
      // A transistor loads its model before its nodes are tested.
      {"transistor model missing, node line invalid",
       kSettings + transistor + "TX\n1\n0 0 0 0\n0 0 0\nNULL\n", 7},
      {"transistor model missing, nodes out of range",
       kSettings + transistor + "TX\n1\n0 0 0 0\n1 20 0\nNULL\n", 7},
      {"op-amp model missing", kSettings + opAmp + "OPX\n1\n0 0 0\n1 2 3\nNULL\n", 7},
      // An op-amp tests its nodes first.
      {"op-amp model missing, output 0", kSettings + opAmp + "OPX\n1\n0 0 0\n1 2 0\nNULL\n", 8},
      {"transistor model with three numbers",
       kSettings + transistor + "SHORT\n1\n0 0 0 0\n1 2 0\nNULL\n", 7},
      {"transistor model with a unit letter",
       kSettings + transistor + "UNIT\n1\n0 0 0 0\n1 2 0\nNULL\n", 7},
      {"op-amp model with two numbers", kSettings + opAmp + "OPSHORT\n1\n0 0 0\n1 2 3\nNULL\n", 7},
      {"name leading out of the database", kSettings + transistor + "../evil\n1\n0\n1 2 0\nNULL\n",
       7},
      {"name with a backslash", kSettings + transistor + "..\\evil\n1\n0\n1 2 0\nNULL\n", 7},
      {"name ..", kSettings + opAmp + "..\n1\n0\n1 2 3\nNULL\n", 7},
      {"name .", kSettings + opAmp + ".\n1\n0\n1 2 3\nNULL\n", 7},
  });
}

TEST_F(Reader, AbsoluteLookingModelNameIsAKeywordLine) {
  // "/etc/x" is read as a keyword line: the list ends and the keyword is unknown.
  Read(kSettings + "/Operationsverstaerker\n/etc/x\n1\n0\n1 2 3\nNULL\n");
  // The lines after the unknown keyword belong to no section and are passed over, so the op-amp on
  // nodes 1 2 3 is not stamped and the read still ends without an error.
  EXPECT_EQ(CountNodeEntries(matrices_.G), 0);
}

// ---------------------------------------------------------------------------------------------
// Sections, lists and the keyword hand-back

TEST_F(Reader, ListRunningIntoALaterKeywordReadsBoth) {
  // No NULL closes the resistor list. The /Kapazitaeten line ends it and is handed back, and its
  // section is still opened because it comes later in the order in which keywords are tried. If
  // the line were used up by the resistor list, C(2, 2) would stay 0.
  Read(kSettings + "/Widerstaende\n1 2 1k\n/Kapazitaeten\n2 0 1u\nNULL\n");
  EXPECT_EQ(matrices_.g(1, 2), -0.001);
  EXPECT_EQ(matrices_.c(2, 2), 1e-6);
}

TEST_F(Reader, ListRunningIntoAnEarlierKeywordLosesThatSection) {
  // Amplitude comes before Widerstaende in that order, so the handed-back line matches nothing any
  // more and its value is passed over. The amplitude keeps its default and the closing tests give
  // 2.
  EXPECT_EQ(CodeOf(kNoAmplitude + "/Widerstaende\n1 2 1k\n/Amplitude\n1\n"), 2);
  // With a second amplitude section later on, the file is fine.
  Read(kNoAmplitude + "/Widerstaende\n1 2 1k\n/Amplitude\n7\n/Amplitude\n1\n");
  // The 7 belongs to the handed-back line and is lost; the 1 follows a keyword line that was read
  // afresh.
  EXPECT_EQ(description_.amplitude, 1.0);
}

TEST_F(Reader, HandedBackSameKeywordIsLost) {
  // The second "Widerstaende" is handed back by the handler of its own position.
  Read(kSettings + "/Widerstaende\n1 2 1k\n/Widerstaende\n2 3 1k\nNULL\n");
  EXPECT_EQ(matrices_.g(1, 2), -0.001);
  // "2 3 1k" is passed over together with its keyword. With NULL between the two lists both count,
  // as in TwoResistorSectionsAreBothStamped.
  EXPECT_EQ(matrices_.g(2, 3), 0.0);
}

TEST_F(Reader, ScalarKeywordFollowedByKeyword) {
  // Amplitude meets the Frequenz line: amplitude -1, the frequency is still read.
  EXPECT_EQ(CodeOf("/Amplitude\n/Frequenz\n100\n/Anfangsfrequenz\n10\n/Endfrequenz\n1k\n"
                   "/Anzahl_Stuetzwerte\n10\n/unabhaengige_Knoten\n3\n"),
            2);
  // The same start as above, now with an amplitude section at the end. The value before it
  // completes the /Darstellungsmodus section, so the /Amplitude line is read afresh instead of
  // being handed back.
  Read(
      "/Amplitude\n/Frequenz\n100\n/Anfangsfrequenz\n10\n/Endfrequenz\n1k\n"
      "/Anzahl_Stuetzwerte\n10\n/unabhaengige_Knoten\n3\n/Darstellungsmodus\n0\n/Amplitude\n2\n");
  EXPECT_EQ(description_.sourceFrequency, 100.0);
  EXPECT_EQ(description_.amplitude, 2.0);
}

// Each scalar section meets the next keyword where its value should be and hands it on. A scalar
// left without a value becomes -1 and does not keep its default, which is 0 for both the phase
// angle and the interpolation.
TEST_F(Reader, ChainOfHandedBackKeywords) {
  Read(kSettings + "/Phasenwinkel\n/Interpolation\n/Darstellungsmodus\n2\n");
  EXPECT_EQ(description_.phaseAngle, -1.0);
  EXPECT_EQ(description_.interpolation, -1);
  EXPECT_EQ(description_.displayMode, 2);
}

// Unlike a scalar, an impedance without a value keeps its default of 0. A source resistance of -1
// would stop the read with code 14. The zero source resistance adds nothing at node 1, while the
// load of 1k gives 1/1000 at node 2.
TEST_F(Reader, ComplexKeywordFollowedByKeywordKeepsItsValue) {
  Read(kSettings + "/Innenwiderstand\n/Lastwiderstand\n1k\n");
  EXPECT_EQ(description_.sourceImpedance.re, 0.0);
  EXPECT_EQ(description_.loadImpedance.re, 1000.0);
  EXPECT_EQ(matrices_.g(1, 1), 0.0);
  EXPECT_EQ(matrices_.g(2, 2), 0.001);
}

// An unknown keyword is no error in itself. The 7 and the resistor line behind it are skipped, and
// such a typing mistake is reported only if a closing test then misses the setting.
TEST_F(Reader, MisspeltKeywordIsPassedOverWithItsValue) {
  Read("/Amplitude\n1\n/Amplitud\n7\n" + kNoAmplitude + "/Widerstand\n1 2 1k\nNULL\n");
  EXPECT_EQ(description_.amplitude, 1.0);
  EXPECT_EQ(CountNodeEntries(matrices_.G), 0);
}

// For scalars the last section wins, whereas element lists add up.
TEST_F(Reader, LaterScalarValueReplacesEarlierOne) {
  Read(kSettings + "/Amplitude\n2.5\n/unabhaengige_Knoten\n4\n");
  EXPECT_EQ(description_.amplitude, 2.5);
  EXPECT_EQ(description_.nodeCount, 4);
}

TEST_F(Reader, TwoResistorSectionsAreBothStamped) {
  Read(kSettings + "/Widerstaende\n1 2 1k\nNULL\n/Widerstaende\n1 2 1k\n2 3 2k\nNULL\n");
  // Two resistors of 1k in parallel: -0.001 - 0.001 = -0.002. The 2k from the second section gives
  // -1/2000 = -0.0005.
  EXPECT_EQ(matrices_.g(1, 2), -0.002);
  EXPECT_EQ(matrices_.g(2, 3), -0.0005);
}

TEST_F(Reader, TwoTerminalListEndings) {
  // The first node decides about the end: outside 0 to 15, or 0 together with a second node 0, it
  // closes the list without an error. "1 2 1k" behind it is the probe, since it would give G(1, 2)
  // = -0.001 if the list went on. Nodes lose their fraction before these tests, so "0.5 0" counts
  // as 0 0 and "1.9 2.99" as nodes 1 and 2.
  const struct {
    const char* label;
    const char* list;
    double g12;  // expected G(1, 2) afterwards: the "1 2 1k" line after the ending is ignored
  } cases[] = {
      {"NULL", "NULL\n1 2 1k\n", 0.0},
      {"0 0", "0 0 5\n1 2 1k\n", 0.0},
      {"first node 16", "16 2 1k\n1 2 1k\n", 0.0},
      {"first node -1", "-1 2 1k\n1 2 1k\n", 0.0},
      {"first node 1e10", "1e10 2 1k\n1 2 1k\n", 0.0},
      {"0.5 0 truncates to 0 0", "0.5 0 1k\n1 2 1k\n", 0.0},
      {"text line", "none\n1 2 1k\n", 0.0},
      {"comments and blank lines do not end it", "# c\n\n1 2 1k\nNULL\n", -0.001},
      {"fractional nodes", "1.9 2.99 1k\nNULL\n", -0.001},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.label);
    Read(kSettings + "/Widerstaende\n" + test.list);
    EXPECT_EQ(matrices_.g(1, 2), test.g12);
  }
}

TEST_F(Reader, TwoTerminalValuesAndNodes) {
  // Equal a and b in a row stand for an element to ground. A unit letter counts only directly
  // behind the digits, so "4.7 k" is 4.7 ohms, and text after the letter is ignored, so "10kOhm"
  // is 10000 ohms.
  const struct {
    const char* label;
    const char* line;
    int a, b;
    double g;  // expected conductance
  } cases[] = {
      {"unit letter behind the number", "1 2 4.7k", 1, 2, 1.0 / 4700.0},
      {"unit letter after a blank is not one", "1 2 4.7 k", 1, 2, 1.0 / 4.7},
      {"unit name after the letter", "1 2 10kOhm", 1, 2, 0.0001},
      {"first node 0 is ground", "0 2 500", 2, 2, 0.002},
      {"node 15", "15 3 1k", 15, 3, 0.001},
      {"tabs between numbers", "1\t2\t2k", 1, 2, 0.0005},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.label);
    Read(kSettings + "/Widerstaende\n" + test.line + "\nNULL\n");
    // An element to ground leaves a single positive diagonal entry, for 500 ohms 1/500 = 0.002.
    // Between two nodes the entry off the diagonal is the negative conductance.
    if (test.a == test.b) {
      EXPECT_DOUBLE_EQ(matrices_.g(test.a, test.a), test.g);
    } else {
      EXPECT_DOUBLE_EQ(matrices_.g(test.a, test.b), -test.g);
    }
  }
}

TEST_F(Reader, CapacitorsAndInductorsGoToTheirMatrices) {
  Read(kSettings + "/Kapazitaeten\n1 2 10n\nNULL\n/Induktivitaeten\n2 3 10m\nNULL\n");
  EXPECT_DOUBLE_EQ(matrices_.c(1, 2), -1e-8);
  EXPECT_DOUBLE_EQ(matrices_.c(1, 1), 1e-8);
  // 10m gives 1 / 0.01 = 100. The signs are the reverse of those in G and C, negative on the
  // diagonal and positive beside it, in keeping with 1/(jwL) = -j/(wL).
  EXPECT_EQ(matrices_.inverseL(2, 3), 100.0);
  EXPECT_EQ(matrices_.inverseL(3, 3), -100.0);
  EXPECT_EQ(CountNodeEntries(matrices_.G), 0);
}

TEST_F(Reader, TransistorNodesAcceptedWithOneTerminalAtGround) {
  // Without a grounded terminal the stamp fills 3 x 3 = 9 entries. Grounding one terminal removes
  // its row and column and leaves 2 x 2 = 4.
  const struct {
    const char* label;
    const char* nodes;
    int entries;
  } cases[] = {{"emitter at ground", "1 2 0", 4},
               {"collector at ground", "1 0 2", 4},
               {"no terminal at ground", "1 2 3", 9},
               {"wide spacing", "  1   2   3  ", 9}};
  for (const auto& test : cases) {
    SCOPED_TRACE(test.label);
    Read(kSettings + "/Transistoren\nT1\n0\n2.7k 1.5e-4 220 18u\n" + test.nodes + "\nNULL\n");
    EXPECT_EQ(CountNodeEntries(matrices_.G), test.entries);
    EXPECT_DOUBLE_EQ(matrices_.g(1, 1), 1.0 / 2700.0);
  }
}

TEST_F(Reader, TransistorParametersFromTheLine) {
  Read(kSettings + "/Transistoren\nT1\n0\n2.7k 1.5e-4 220 18u\n1 2 0\nNULL\n");
  EXPECT_DOUBLE_EQ(matrices_.g(1, 1), 1.0 / 2700.0);
  EXPECT_DOUBLE_EQ(matrices_.g(1, 2), -5.5555555555555556e-8);
  EXPECT_DOUBLE_EQ(matrices_.g(2, 1), 0.081481481481481481);
  // deltaH = h11 * h22 - h12 * h21 = 2700 * 18e-6 - 1.5e-4 * 220 = 0.0486 - 0.033 = 0.0156, and
  // 0.0156 / 2700 = 5.78e-6.
  EXPECT_DOUBLE_EQ(matrices_.g(2, 2), 5.7777777777777778e-6);
}

TEST_F(Reader, TransistorParametersFromTheModelFile) {
  // h11 1k, h12 0, h21 100, h22 1e-5: the line's values must not be used.
  Model("BC", "1000 0\n100\n1e-5 junk\n");
  // The model's four numbers may be spread over several lines, and text after the last one is
  // ignored. The parameter line differs in each value, so a mix of the two sources would be
  // noticed.
  Read(kSettings + "/Transistoren\nBC\n1\n2.7k 1.5e-4 220 18u\n1 2 0\nNULL\n");
  EXPECT_EQ(matrices_.g(1, 1), 0.001);
  EXPECT_EQ(matrices_.g(1, 2), 0.0);
  EXPECT_EQ(matrices_.g(2, 1), 0.1);
  // With h12 = 0, deltaH is 1000 * 1e-5 = 0.01, and 0.01 / 1000 = 1e-5.
  EXPECT_DOUBLE_EQ(matrices_.g(2, 2), 1e-5);
}

TEST_F(Reader, ModelFileIsReadForEveryEntry) {
  Model("OP1", "1e6 75 2e5\n");
  // Two entries with the same model and nodes add their stamps: 1e-6 twice in G(1, 1), and -2e5 /
  // 75 twice in the output row.
  Read(kSettings + "/Operationsverstaerker\nOP1\n1\n0 0 0\n1 2 3\nOP1\n1\n0 0 0\n1 2 3\nNULL\n");
  EXPECT_DOUBLE_EQ(matrices_.g(1, 1), 2e-6);
  EXPECT_DOUBLE_EQ(matrices_.g(3, 1), -2.0 * 2666.6666666666667);
}

TEST_F(Reader, MissingModelFileOfALineEntryIsNeverNoticed) {
  // paramSource 0 takes the numbers from the line: rIn 1k, divisor 1, dividend 10, so gm = 10. The
  // name is then just a label, and no file has to exist for it.
  Read(kSettings + "/Operationsverstaerker\nNOFILE\n0\n1k 1 10\n1 2 3\nNULL\n");
  EXPECT_EQ(matrices_.g(1, 1), 0.001);
  EXPECT_EQ(matrices_.g(3, 1), -10.0);
}

// After each number one character is passed over, be it a unit letter or a separator. In "2M75 4"
// the M scales the 2 and is used up, the 75 follows at once as the divisor and 4 is the dividend:
// 1/2e6 = 5e-7 and 4/75. Letter case matters, since "1m" is 0.001 and "2M" is 2e6.
TEST_F(Reader, OpAmpParameterLinePassesOverOneCharacter) {
  const struct {
    const char* label;
    const char* line;
    double r;   // expected G(p, p) = 1/rIn
    double gm;  // expected -G(o, p) = dividend/divisor
  } cases[] = {
      {"unit letters and blanks", "1M 75 200k", 1e-6, 2e5 / 75.0},
      {"2M75 is two numbers", "2M75 4", 5e-7, 4.0 / 75.0},
      {"separator blank passed over", "100 4 8", 0.01, 2.0},
      {"milli and mega differ", "1m 2M 4m", 1000.0, 4e-3 / 2e6},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.label);
    Read(kSettings + "/Operationsverstaerker\nOP\n0\n" + test.line + "\n1 2 3\nNULL\n");
    EXPECT_DOUBLE_EQ(matrices_.g(1, 1), test.r);
    EXPECT_DOUBLE_EQ(matrices_.g(3, 1), -test.gm);
    // The output has no conductance of its own. Its diagonal entry fills only when the output is
    // also an input, as in the example file, where nodes 2 and 2 coincide.
    EXPECT_EQ(matrices_.g(3, 3), 0.0);
  }
}

TEST_F(Reader, OpAmpCommaBehindUnitLetterIsNotPassedOver) {
  // 1M,75 7: rIn 1e6, divisor 0 (the comma), dividend 75: gm is infinite by division.
  Read(kSettings + "/Operationsverstaerker\nOP\n0\n1M,75 7\n1 2 3\nNULL\n");
  EXPECT_DOUBLE_EQ(matrices_.g(1, 1), 1e-6);
  // The read carries on without an error. 75 / 0 is infinity in IEEE arithmetic, and the output
  // row takes the negative of gm.
  EXPECT_EQ(matrices_.g(3, 1), -std::numeric_limits<double>::infinity());
}

TEST_F(Reader, OpAmpWithBothInputsAtGroundEndsTheList) {
  // The second entry is valid and would stamp on nodes 1 2 3, so a count of 0 shows that the first
  // entry ended the whole list and was not merely skipped.
  Read(kSettings + "/Operationsverstaerker\nOP\n0\n1k 1 1\n0 0 3\nOP\n0\n1k 1 1\n1 2 3\nNULL\n");
  EXPECT_EQ(CountNodeEntries(matrices_.G), 0);
}

// Transistors and op-amps read their node lines alike, but each tests them by its own rules: a
// transistor may not put its base, nor both collector and emitter, at ground (code 9); an
// op-amp may not put its output at ground (code 8), and both inputs at ground end its list.
TEST_F(Reader, SameNodeLineIsTestedByEachKindsOwnRules) {
  const struct {
    const char* label;
    const char* nodes;
    int transistorCode;
    int opAmpCode;
    // Separate from the code because "0 0 3" reads without an error and still stamps nothing.
    std::size_t opAmpsStamped;  // when the op-amp list reads without error
  } cases[] = {
      {"no terminal at ground", "1 2 3", 0, 0, 1},
      {"first node at ground", "0 2 3", 9, 0, 1},
      {"first two nodes at ground", "0 0 3", 9, 0, 0},
      {"third node at ground", "1 2 0", 0, 8, 0},
      {"second and third node at ground", "1 0 0", 9, 8, 0},
      {"second node at ground", "2 0 1", 0, 0, 1},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.label);
    const std::string nodeLine = std::string(test.nodes) + "\nNULL\n";
    EXPECT_EQ(CodeOf(kSettings + "/Transistoren\nT1\n0\n2.7k 1.5e-4 220 18u\n" + nodeLine),
              test.transistorCode);
    // A stopped read leaves no finished result to compare, so the elements are looked at only for
    // code 0.
    if (test.transistorCode == 0) {
      // Has to be an ASSERT, since elements[0] of an empty vector is undefined. The exact size
      // also shows that the list of elements starts empty again on each read.
      ASSERT_EQ(matrices_.elements.size(), 1u);
      EXPECT_EQ(matrices_.elements[0].kind, ElementKind::Transistor);
    }
    EXPECT_EQ(CodeOf(kSettings + "/Operationsverstaerker\nOP\n0\n1M 75 200k\n" + nodeLine),
              test.opAmpCode);
    if (test.opAmpCode == 0) {
      // The transistor from the read above must be gone by now, or the size and the kinds would
      // not fit.
      ASSERT_EQ(matrices_.elements.size(), test.opAmpsStamped);
      for (const StampedElement& element : matrices_.elements) {
        EXPECT_EQ(element.kind, ElementKind::OpAmp);
      }
    }
  }
}

// Here the text stops right behind the name. The same text with a line break after it is an error,
// 9 for the transistor and 8 for the op-amp, as the error tables show.
TEST_F(Reader, EntryCutOffAfterModelNameWithoutLineBreakEndsSilently) {
  Read(kSettings + "/Transistoren\nT1");
  EXPECT_EQ(CountNodeEntries(matrices_.G), 0);
  Read(kSettings + "/Operationsverstaerker\nOP");
  EXPECT_EQ(CountNodeEntries(matrices_.G), 0);
}

TEST_F(Reader, FrequencyReplacementsAndRange) {
  // Both limits belong to the range. A source frequency of 0 passes with start 0 because both are
  // replaced by 0.0001 and then are equal.
  const struct {
    const char* label;
    std::string text;
    double source, start, end;
  } cases[] = {
      {"start 0 becomes 0.0001", Settings("1", "100", "0", "1k", "10", "3"), 100.0, 0.0001, 1000.0},
      {"source 0 with start 0", Settings("1", "0", "0", "1k", "10", "3"), 0.0001, 0.0001, 1000.0},
      {"source equal to end", Settings("1", "1k", "10", "1k", "10", "3"), 1000.0, 10.0, 1000.0},
      {"source equal to start", Settings("1", "10", "10", "1k", "10", "3"), 10.0, 10.0, 1000.0},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.label);
    ASSERT_EQ(CodeOf(test.text), 0);
    EXPECT_EQ(description_.sourceFrequency, test.source);
    EXPECT_EQ(description_.startFrequency, test.start);
    EXPECT_EQ(description_.endFrequency, test.end);
  }
}

TEST_F(Reader, PointCountIsLimitedTo798) {
  // Too many points are cut to 798 without an error, whereas negative counts stop the read with
  // code 12. 1e12 does not fit a 32-bit integer, so the limit has to take effect before the
  // conversion.
  const struct {
    const char* value;
    std::int32_t expected;
  } cases[] = {{"0", 0}, {"798", 798}, {"799", 798}, {"5000", 798}, {"1e12", 798}};
  for (const auto& test : cases) {
    SCOPED_TRACE(test.value);
    Read(Settings("1", "100", "10", "1k", test.value, "3"));
    EXPECT_EQ(description_.pointCount, test.expected);
  }
}

TEST_F(Reader, NodeCountRange) {
  for (const char* value : {"2", "15", "15.9"}) {
    SCOPED_TRACE(value);
    EXPECT_EQ(CodeOf(Settings("1", "100", "10", "1k", "10", value)), 0);
  }
  // Holds the result of the last value in the loop: 15.9 loses its fraction and becomes 15, which
  // is why it passes although it exceeds 15.
  EXPECT_EQ(description_.nodeCount, 15);
}

TEST_F(Reader, PortImpedances) {
  // The source impedance goes from node 1 to ground, the load from node 2. The real part adds 1/R
  // to G, a positive imaginary part counts as henries, a negative one as farads. So 0+j1m gives -1
  // / 0.001 = -1000 in inverseL, and 50-j1u gives 0.02 in G and 1e-6 in C. A load of -1 or -0.5
  // passes as no load, while -2 stops with code 14.
  const struct {
    const char* label;
    std::string sections;
    double g11, g22, c11, c22, inverseL22;
  } cases[] = {
      {"no impedance sections", "", 0.0, 0.0, 0.0, 0.0, 0.0},
      {"Ri 50, Rl 10k", "/Innenwiderstand\n50\n/Lastwiderstand\n10k\n", 0.02, 0.0001, 0.0, 0.0,
       0.0},
      {"purely reactive load 0+j1m", "/Lastwiderstand\n0+j1m\n", 0.0, 0.0, 0.0, 0.0, -1000.0},
      {"load -0.5 stamps nothing", "/Lastwiderstand\n-0.5\n", 0.0, 0.0, 0.0, 0.0, 0.0},
      {"load -1 stamps nothing", "/Lastwiderstand\n-1\n", 0.0, 0.0, 0.0, 0.0, 0.0},
      // Capacitive parts: |X| farads to ground.
      {"capacitive source 50-j1u", "/Innenwiderstand\n50-j1u\n", 0.02, 0.0, 1e-6, 0.0, 0.0},
      {"capacitive load 1k-j2u", "/Lastwiderstand\n1k-j2u\n", 0.0, 0.001, 0.0, 2e-6, 0.0},
      {"load keyword with NULL value", "/Lastwiderstand\nNULL\n", 0.0, 0.0, 0.0, 0.0, 0.0},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.label);
    ASSERT_EQ(CodeOf(kSettings + test.sections), 0);
    EXPECT_EQ(matrices_.g(1, 1), test.g11);
    EXPECT_EQ(matrices_.g(2, 2), test.g22);
    EXPECT_EQ(matrices_.c(1, 1), test.c11);
    EXPECT_EQ(matrices_.c(2, 2), test.c22);
    EXPECT_EQ(matrices_.inverseL(2, 2), test.inverseL22);
    EXPECT_EQ(matrices_.inverseL(1, 1), 0.0);
  }
}

TEST_F(Reader, CircuitName) {
  // The name line is taken as it stands, with leading blanks and bytes above 127 kept, and cut
  // after 59 characters. NULL, a following keyword or the end of the file leaves the default name.
  const struct {
    const char* label;
    std::string sections;
    std::string name;
  } cases[] = {
      {"no name section", "", "No name"},
      {"name NULL", "/Schaltungsbezeichnung\nNULL\n", "No name"},
      {"name line missing", "/Schaltungsbezeichnung\n/Amplitude\n1\n", "No name"},
      {"name at the end of the file without value", "/Schaltungsbezeichnung\n# c\n", "No name"},
      {"plain name", "/Schaltungsbezeichnung\n  RC \xB0 stage\n", "  RC \xB0 stage"},
      {"70 characters", "/Schaltungsbezeichnung\n" + std::string(70, 'n') + "\n",
       std::string(59, 'n')},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.label);
    Read(kSettings + test.sections);
    EXPECT_EQ(description_.circuitName, test.name);
  }
}

TEST_F(Reader, ScalarSettingsWithoutTests) {
  // These values are stored without a range check. The amplitude of -2 replaces the 1 from the
  // settings and passes, because the closing test refuses only -1.
  Read(kSettings +
       "/Phasenwinkel\n-45\n/Interpolation\n7\n/Darstellungsmodus\n-3\n/Amplitude\n-2\n");
  EXPECT_EQ(description_.phaseAngle, -45.0);
  EXPECT_EQ(description_.interpolation, 7);
  EXPECT_EQ(description_.displayMode, -3);
  EXPECT_EQ(description_.amplitude, -2.0);
}

TEST_F(Reader, FileEndingAfterAValueLineHandlesNoSectionTwice) {
  // The last value line must count once, whether or not a line break follows. A second pass over
  // the section would stamp the resistor again and give G(1, 2) = -0.002.
  for (const char* end : {"\n", ""}) {
    SCOPED_TRACE(*end == '\n' ? "with final line break" : "without final line break");
    Read(kSettings + "/Widerstaende\n1 2 1k" + end);
    EXPECT_EQ(matrices_.g(1, 2), -0.001);
    Read(kSettings + "/Darstellungsmodus\n1" + end);
    EXPECT_EQ(description_.displayMode, 1);
  }
}

TEST_F(Reader, EveryReadStartsFromTheDefaults) {
  Read(kSettings +
       "/Schaltungsbezeichnung\nFirst\n/Darstellungsmodus\n2\n/Lastwiderstand\n1k\n"
       "/Widerstaende\n1 2 1k\nNULL\n");
  // Makes sure the first read has really changed something; otherwise the checks after the second
  // read would prove nothing.
  ASSERT_EQ(description_.displayMode, 2);
  Read(kSettings);
  EXPECT_EQ(description_.circuitName, "No name");
  EXPECT_EQ(description_.displayMode, 0);
  // -1 stands for no load, so node 2 gets no conductance from the 1k of the first read.
  EXPECT_EQ(description_.loadImpedance.re, -1.0);
  EXPECT_EQ(description_.phaseAngle, 0.0);
  EXPECT_EQ(CountNodeEntries(matrices_.G), 0);
}

TEST(SetNetworkDefaults, RestoresEveryField) {
  NetworkDescription d;
  // Each field first gets a value that differs from its default, so one left out by
  // SetNetworkDefaults would show. A new field needs a line here and a check below.
  d.circuitName = "x";
  d.amplitude = 1;
  d.sourceFrequency = 2;
  d.phaseAngle = 3;
  d.sourceImpedance = {4, 5};
  d.loadImpedance = {6, 7};
  d.startFrequency = 8;
  d.endFrequency = 9;
  d.pointCount = 10;
  d.interpolation = 11;
  d.nodeCount = 12;
  d.displayMode = 13;
  SetNetworkDefaults(d);
  EXPECT_EQ(d.circuitName, "No name");
  // The -1 values mark settings the file must supply, and the closing tests look for them. Phase
  // angle, interpolation and display mode default to 0 and may be left out.
  EXPECT_EQ(d.amplitude, -1.0);
  EXPECT_EQ(d.sourceFrequency, -1.0);
  EXPECT_EQ(d.phaseAngle, 0.0);
  EXPECT_EQ(d.sourceImpedance.re, 0.0);
  EXPECT_EQ(d.sourceImpedance.im, 0.0);
  EXPECT_EQ(d.loadImpedance.re, -1.0);
  EXPECT_EQ(d.loadImpedance.im, 0.0);
  EXPECT_EQ(d.startFrequency, -1.0);
  EXPECT_EQ(d.endFrequency, -1.0);
  EXPECT_EQ(d.pointCount, -1);
  EXPECT_EQ(d.interpolation, 0);
  EXPECT_EQ(d.nodeCount, -1);
  EXPECT_EQ(d.displayMode, 0);
}

}  // namespace
