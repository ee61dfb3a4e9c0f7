// What the reader tells a user beside the error code: the detail of a fatal error (file, line,
// the offending text and what was expected) and the warnings about guesses it makes.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "errors/errors.h"
#include "netlist/network.h"
#include "netlist/reader.h"
#include "netlist_test_support.h"

namespace {

using netlist_test::CaughtErrorOf;
using netlist_test::ScopedCurrentDir;
using netlist_test::TempDir;
using netlist_test::WarningLines;

// Lines 1 to 12: every setting a file needs, 3 nodes, sweep 10 Hz to 1 kHz, 10 points.
std::string Settings(const std::string& points = "10") {
  return "/Amplitude\n1\n/Frequenz\n100\n/Anfangsfrequenz\n10\n/Endfrequenz\n1k\n"
         "/Anzahl_Stuetzwerte\n" +
         points + "\n/unabhaengige_Knoten\n3\n";
}

// Each test gets its own temporary directory and works inside it, so a model file written as
// database/X.dat is found by the same relative path that the messages quote. The read results are
// members, which lets a test look at them after Read returns and also after it has thrown.
class ReaderMessages : public testing::Test {
 protected:
  // Reads network.txt, relative to the current directory, so messages name it so.
  void Read(const std::string& text) {
    // Write opens the file for truncation, so a second Read in the same test replaces the earlier
    // text completely. It also keeps the bytes as given, which the cases with CR, NUL and a byte
    // order mark depend on.
    dir_.Write("network.txt", text);
    // Cleared before the read and not after it: a loop of cases does not pile up warnings, yet
    // those made before a fatal error are still here when the exception has passed through.
    warnings_ = ReadWarnings{};
    // description_ and matrices_ are not cleared here, so the cases depend on the reader starting
    // both afresh. In TextThatIsNotRead, for example, g(1, 2) must be -0.001 right after a case
    // that left it at -1; values added to the old ones would give -1.001.
    ReadNetworkFile("network.txt", description_, matrices_, warnings_);
  }

  // Must stay declared before cwd_. Members are built in this order, so the directory exists when
  // cwd_ enters it, and they are destroyed in reverse, so the process has left the directory
  // before it is removed.
  TempDir dir_;
  ScopedCurrentDir cwd_{dir_.path()};
  NetworkDescription description_;
  ElementMatrices matrices_;
  ReadWarnings warnings_;
};

// ---------------------------------------------------------------------------------------------
// The detail of a fatal error

struct DetailCase {
  // Shown through SCOPED_TRACE when an expectation fails, since all cases share the same two
  // EXPECT lines.
  const char* label;
  // The whole network file, not just the part under test; line numbers in detail count from its
  // start.
  std::string text;
  // The number of the expected ErrorCode, as CaughtErrorOf returns it; 0 would mean that the read
  // did not stop.
  int code;
  // The complete formatted diagnostic, compared character by character, so a change of wording in
  // the reader has to be repeated here.
  std::string detail;
};

TEST_F(ReaderMessages, EveryErrorOfAFileNamesTheLineAndWhatWasExpected) {
  // Two numbers where an op-amp entry needs three. The case that names model S gets "2 of 3
  // numbers" from it.
  dir_.Write("database/S.dat", "1e6 75\n");
  const std::string s = Settings();
  const std::string noAmplitude = s.substr(std::string("/Amplitude\n1\n").size());
  const std::string opAmp = "/Operationsverstaerker\nOP1\n0\n1e6 75 2e5\n";
  const std::string transistor = "/Transistoren\nT1\n0\n2.7k 1.5e-4 220 18u\n";
  // Some files lack several sections, and the expected code shows which check comes first. The "no
  // frequency" file also has no /Endfrequenz but must give 3, and the "no start frequency" file
  // lacks the end frequency too but must give 10. A section that never appeared is reported
  // without a line number, while one that is present but has no usable value is reported with one.
  const std::vector<DetailCase> cases = {
      {"no amplitude section", noAmplitude, 2,
       "network.txt: no /Amplitude section was read: the source amplitude in volts is needed"},
      {"amplitude followed by a keyword", "/Amplitude\n" + noAmplitude, 2,
       "network.txt:1: /Amplitude has no value line before /Frequenz: the source amplitude in "
       "volts is needed"},
      {"amplitude -1", "/Amplitude\n-1\n" + noAmplitude, 2,
       "network.txt:2: '-1' reads as -1, which means not defined: the source amplitude in volts "
       "is needed"},
      {"amplitude at the end of the file", noAmplitude + "/Amplitude\n# later\n", 2,
       "network.txt:11: /Amplitude has no value line before the end of the file: the source "
       "amplitude in volts is needed"},
      {"no frequency", "/Amplitude\n1\n/Anfangsfrequenz\n10\n", 3,
       "network.txt: no /Frequenz section was read: the source frequency in Hz is needed"},
      {"no start frequency", "/Amplitude\n1\n/Frequenz\n1\n", 10,
       "network.txt: no /Anfangsfrequenz section was read: the start frequency of the sweep in Hz "
       "is needed"},
      {"no end frequency", "/Amplitude\n1\n/Frequenz\n1\n/Anfangsfrequenz\n1\n", 11,
       "network.txt: no /Endfrequenz section was read: the end frequency of the sweep in Hz is "
       "needed"},
      {"equal nodes", s + "/Widerstaende\n1 1 1k\nNULL\n", 4,
       "network.txt:14: '1 1 1k' (R1): both nodes are 1, and a resistor needs two different nodes; "
       "expected: node node value, as in 1 3 10k"},
      {"zero value", s + "/Widerstaende\n1 2 0\nNULL\n", 4,
       "network.txt:14: '1 2 0' (R1) gives the resistor value 0 ohm, and a value greater than 0 is "
       "needed; expected: node node value, as in 1 3 10k"},
      {"value with a decimal comma", s + "/Kapazitaeten\n1 2 0,5u\nNULL\n", 5,
       "network.txt:14: '1 2 0,5u' (C1) gives the capacitor value 0 F, and a value greater than 0 "
       "is "
       "needed ('0,5u' reads as 0: ',5u' is not read (a decimal point is written '.')); expected: "
       "node node value, as in 1 3 10k"},
      {"negative value", s + "/Induktivitaeten\n1 2 -10m\nNULL\n", 6,
       "network.txt:14: '1 2 -10m' (L1) gives the inductor value -0.01 H, and a value greater than "
       "0 "
       "is needed; expected: node node value, as in 1 3 10k"},
      {"missing value", s + "/Widerstaende\n1 2\nNULL\n", 4,
       "network.txt:14: '1 2' (R1) has no resistor value, and a value greater than 0 is needed; "
       "expected: node node value, as in 1 3 10k"},
      {"second node out of range", s + "/Widerstaende\n1 16 1k\nNULL\n", 4,
       "network.txt:14: '1 16 1k' (R1): node 16 is outside 0 to 15; expected: node node value, as "
       "in "
       "1 3 10k"},
      {"op-amp output at ground", s + opAmp + "1 2 0\nNULL\n", 8,
       "network.txt:17: '1 2 0': the output is at node 0 (ground); expected: non-inverting "
       "input, inverting input, output, as in 4 2 2"},
      {"op-amp node line too short", s + opAmp + "1 2\nNULL\n", 8,
       "network.txt:17: '1 2' is too short for a node line; expected: non-inverting input, "
       "inverting input, output, as in 4 2 2"},
      {"op-amp node out of range", s + opAmp + "1 2 99\nNULL\n", 8,
       "network.txt:17: '1 2 99': node 99 is outside 0 to 15; expected: non-inverting input, "
       "inverting input, output, as in 4 2 2"},
      {"op-amp source line is a keyword", s + "/Operationsverstaerker\nOP1\n/Transistoren\n", 8,
       "network.txt:15: /Transistoren stands where the op-amp entry 'OP1' needs its parameter "
       "source (0, or 1 for the model file)"},
      {"op-amp source -1", s + "/Operationsverstaerker\nOP1\n-1\n1 2 3\n1 2 3\n", 8,
       "network.txt:15: '-1' stands where the op-amp entry 'OP1' needs its parameter source (0, "
       "or 1 for the model file)"},
      {"op-amp parameter line NULL", s + "/Operationsverstaerker\nOP1\n0\nNULL\n1 2 3\n", 8,
       "network.txt:16: 'NULL' stands where the op-amp entry 'OP1' needs its parameter line (rIn "
       "gmDivisor gmDividend)"},
      {"op-amp cut off by the end of the file", s + "/Operationsverstaerker\nOP1\n0\n1 2 3\n", 8,
       "network.txt:14: the file ends inside the op-amp entry 'OP1', which still needs its node "
       "line (non-inverting input, inverting input and output)"},
      {"transistor base at ground", s + transistor + "0 2 3\nNULL\n", 9,
       "network.txt:17: '0 2 3': the base is at node 0 (ground); expected: base collector "
       "emitter, as in 3 4 0"},
      {"transistor collector and emitter at ground", s + transistor + "1 0 0\nNULL\n", 9,
       "network.txt:17: '1 0 0': collector and emitter are both at node 0 (ground); expected: "
       "base collector emitter, as in 3 4 0"},
      {"missing model file", s + "/Transistoren\nTX\n1\n0\n1 2 0\nNULL\n", 7,
       "network.txt:14: no model file 'TX': database/TX.dat does not exist"},
      {"model name leading out of the folder", s + "/Transistoren\n..\n1\n0\n1 2 0\nNULL\n", 7,
       "network.txt:14: model name '..' cannot be a file name: it may not be empty, '.' or '..', "
       "nor hold '/' or '\\'"},
      {"model file with too few numbers", s + "/Operationsverstaerker\nS\n1\n0\n1 2 3\nNULL\n", 7,
       "database/S.dat: 2 of 3 numbers (the op-amp entry at network.txt:14 reads rIn gmDivisor "
       "gmDividend from it)"},
      {"points -2", Settings("-2"), 12,
       "network.txt:10: '-2' reads as -2: a number of interior sweep points from 0 to 798 is "
       "needed"},
      {"one node", s + "/unabhaengige_Knoten\n1\n", 13,
       "network.txt:14: '1' reads as 1: a number of independent nodes from 2 to 15 is needed"},
      {"sixteen nodes", s + "/unabhaengige_Knoten\n16\n", 13,
       "network.txt:14: '16' reads as 16: a number of independent nodes from 2 to 15 is needed"},
      {"negative source resistance", s + "/Innenwiderstand\n-1\n", 14,
       "network.txt:14: the source resistance -1 ohm is negative; 0 or more is needed"},
      {"load below -1", s + "/Lastwiderstand\n-2\n", 14,
       "network.txt:14: the load resistance -2 ohm is below -1; a load greater than 0 is needed, "
       "or -1 for no load"},
      {"short-circuit load", s + "/Lastwiderstand\n0\n", 15,
       "network.txt:14: '0' reads as a load of 0 ohm, a short circuit of the output; a load "
       "greater than 0 is needed, or -1 for no load"},
      {"source frequency above the end", s + "/Frequenz\n2k\n", 16,
       "network.txt:14: the source frequency 2000 Hz lies outside the sweep from 10 Hz (line 6) "
       "to 1000 Hz (line 8)"},
      {"negative start frequency",
       "/Amplitude\n1\n/Frequenz\n0\n/Anfangsfrequenz\n-5\n/Endfrequenz\n1k\n", 17,
       "network.txt:6: the start frequency -5 Hz is negative"},
  };
  for (const DetailCase& test : cases) {
    SCOPED_TRACE(test.label);
    // If the read does not stop, CaughtErrorOf returns code 0 and an empty detail. Both
    // expectations below then fail under the case's label, and the loop goes on to the next case.
    const auto caught = CaughtErrorOf([&] { Read(test.text); });
    EXPECT_EQ(caught.code, test.code);
    EXPECT_EQ(caught.detail, test.detail);
  }
}

// The path is quoted back as the caller wrote it: "folder/" keeps its slash in the message. These
// cases call ReadNetworkFile directly because Read would write a readable network.txt first.
TEST_F(ReaderMessages, FilesThatCannotBeReadAreNamed) {
  // Makes "folder" and "folder/" exist as a directory, which sets them apart from the two paths
  // that do not exist.
  std::filesystem::create_directory(dir_.path() / "folder");
  const struct {
    const char* path;
    std::string detail;
  } cases[] = {
      {"no-such-file.txt", "no-such-file.txt: does not exist"},
      {"folder", "folder: is a directory, not a file"},
      {"folder/", "folder/: is a directory, not a file"},
      {"no-such-folder/x.txt", "no-such-folder/x.txt: does not exist"},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.path);
    const auto caught =
        CaughtErrorOf([&] { ReadNetworkFile(test.path, description_, matrices_, warnings_); });
    // Code 1 stands for a network file that cannot be read, whatever the cause; only the detail
    // tells a directory from an absent file. A model file that cannot be read gives 7 instead.
    EXPECT_EQ(caught.code, 1);
    EXPECT_EQ(caught.detail, test.detail);
  }
}

// /dev/zero used to be read line after line for ever.
TEST_F(ReaderMessages, DeviceFileIsRefusedInsteadOfReadForEver) {
  // /dev/null ends at once and could never hang the reader. It is in the list because the refusal
  // goes by the kind of file and not by how much can be read from it.
  for (const char* device : {"/dev/zero", "/dev/urandom", "/dev/null"}) {
    SCOPED_TRACE(device);
    const auto caught =
        CaughtErrorOf([&] { ReadNetworkFile(device, description_, matrices_, warnings_); });
    EXPECT_EQ(caught.code, 1);
    EXPECT_EQ(caught.detail,
              std::string(device) + ": is not a regular file (a device, FIFO or socket)");
  }
}

// A FIFO without a writer used to block the open for ever.
TEST_F(ReaderMessages, FifoIsRefusedInsteadOfWaitedFor) {
  // Mode 0600 lets the owner read and write, so the refusal expected below comes from the file's
  // kind and not from its permissions. ASSERT ends the test here on failure, as without the pipe
  // the read would only report that the file does not exist.
  ASSERT_EQ(mkfifo((dir_.path() / "pipe").c_str(), 0600), 0);
  const auto caught =
      CaughtErrorOf([&] { ReadNetworkFile("pipe", description_, matrices_, warnings_); });
  EXPECT_EQ(caught.code, 1);
  EXPECT_EQ(caught.detail, "pipe: is not a regular file (a device, FIFO or socket)");
}

TEST_F(ReaderMessages, FifoAsModelFileIsRefusedWithCode7) {
  // Needed here because mkfifo does not create parent directories, as TempDir::Write does.
  std::filesystem::create_directory(dir_.path() / "database");
  ASSERT_EQ(mkfifo((dir_.path() / "database" / "OP1.dat").c_str(), 0600), 0);
  // The 1 below the name selects the model file. The 0 after it fills the entry's parameter line,
  // which has to be present even though the numbers come from the file.
  const auto caught =
      CaughtErrorOf([&] { Read(Settings() + "/Operationsverstaerker\nOP1\n1\n0\n1 2 3\nNULL\n"); });
  EXPECT_EQ(caught.code, 7);
  EXPECT_EQ(caught.detail,
            "database/OP1.dat: is not a regular file (a device, FIFO or socket) (the op-amp entry "
            "at network.txt:14 reads rIn gmDivisor gmDividend from it)");
}

// A model file's number too large for a double is said where it stands, with the entry that
// read it, as the network file's own "1e400" is; the value stays infinity.
TEST_F(ReaderMessages, ModelFileNumberTooLargeIsWarnedAboutAtTheModelFilesLine) {
  dir_.Write("database/T1.dat", "2700\n1.5e-4\n220 1e999\n");
  Read(Settings() + "/Transistoren\nT1\n1\n0 0 0 0\n1 2 0\nNULL\n");
  EXPECT_EQ(WarningLines(warnings_),
            std::vector<std::string>{
                "database/T1.dat:3: '1e999' is too large: it reads as infinity (the transistor "
                "entry at network.txt:14 reads h11 h12 h21 h22 from it)"});
  // ASSERT rather than EXPECT, since the next line indexes elements[0], which must not happen on
  // an empty vector.
  ASSERT_EQ(matrices_.elements.size(), 1u);
  // Index 3 is the fourth parameter, h22, which is where 1e999 stands in the file.
  EXPECT_EQ(matrices_.elements[0].values[3], std::numeric_limits<double>::infinity());

  // Said also when a later number of the file stops the read.
  dir_.Write("database/T1.dat", "1e999\n1.5e-4\n2.2k 18e-6\n");
  const auto caught =
      CaughtErrorOf([&] { Read(Settings() + "/Transistoren\nT1\n1\n0 0 0 0\n1 2 0\nNULL\n"); });
  EXPECT_EQ(caught.code, 7);
  EXPECT_EQ(WarningLines(warnings_),
            std::vector<std::string>{
                "database/T1.dat:1: '1e999' is too large: it reads as infinity (the transistor "
                "entry at network.txt:14 reads h11 h12 h21 h22 from it)"});
}

TEST_F(ReaderMessages, WarningsMadeBeforeAnErrorAreKept) {
  const auto caught =
      CaughtErrorOf([&] { Read(Settings() + "/Widerstaende\n1 2 1K\n1 1 1k\nNULL\n"); });
  EXPECT_EQ(caught.code, 4);
  EXPECT_EQ(WarningLines(warnings_),
            std::vector<std::string>{"network.txt:14: resistor value '1K' reads as 1: 'K' is no "
                                     "unit letter; did you mean k?"});
}

// ---------------------------------------------------------------------------------------------
// Warnings: the reader's guesses, each with the result it has always given

struct WarningCase {
  const char* label;
  std::string text;
  // The full list in the order in which the reader makes it; an empty list states that the input
  // counts as no guess at all.
  std::vector<std::string> warnings;
  // Looks at what was stored, so a case ties a warning to the value actually used. It is nullptr
  // where the warnings alone are the point.
  std::function<void(const NetworkDescription&, const ElementMatrices&)> check;
};

// Runs tables of files that are expected to be read to the end. It shares the fixture's directory
// and results, so a test can write model files before it calls Expect.
class ReaderWarnings : public ReaderMessages {
 protected:
  void Expect(const std::vector<WarningCase>& cases) {
    for (const WarningCase& test : cases) {
      SCOPED_TRACE(test.label);
      // A fatal error is not caught here: it would leave the loop, fail the test and keep the
      // later cases from running. Cases that must stop the read belong in a test that uses
      // CaughtErrorOf.
      Read(test.text);
      // Compares whole lists, so a warning too many, one too few or a changed order fails.
      EXPECT_EQ(WarningLines(warnings_), test.warnings);
      // An empty std::function tests as false, and calling it would throw, so cases with nullptr
      // are skipped here.
      if (test.check) test.check(description_, matrices_);
    }
  }
};

using D = const NetworkDescription&;
using M = const ElementMatrices&;

// An unknown letter is ignored and the bare number counts. The checks read this from the matrices:
// a resistor between nodes 1 and 2 puts -1/R at g(1, 2), so "1K" taken as 1 ohm gives -1, where 1k
// would give -0.001. Lists, real values and parameter lines each have a case.
TEST_F(ReaderWarnings, LettersThatAreNoUnitLetters) {
  const std::string s = Settings();
  Expect({
      {"1K in a list reads as 1",
       s + "/Widerstaende\n1 2 1K\nNULL\n",
       {"network.txt:14: resistor value '1K' reads as 1: 'K' is no unit letter; did you mean k?"},
       [](D, M m) { EXPECT_EQ(m.g(1, 2), -1.0); }},
      {"micro sign in a list reads as 1",
       s + "/Kapazitaeten\n1 2 1\xC2\xB5\nNULL\n",
       {"network.txt:14: capacitor value '1\xC2\xB5' reads as 1: '\xC2\xB5' is no unit letter; "
        "did you mean u?"},
       [](D, M m) { EXPECT_EQ(m.c(1, 2), -1.0); }},
      {"2.2K as a real value reads as 2.2",
       s + "/Phasenwinkel\n2.2K\n",
       {"network.txt:14: '2.2K' reads as 2.2: 'K' is no unit letter; did you mean k?"},
       [](D d, M) { EXPECT_EQ(d.phaseAngle, 2.2); }},
      {"f is no unit letter at all",
       s + "/Phasenwinkel\n3f\n",
       {"network.txt:14: '3f' reads as 3: 'f' is no unit letter; the unit letters are p n u m k "
        "M G"},
       [](D d, M) { EXPECT_EQ(d.phaseAngle, 3.0); }},
      {"2.7K in a transistor parameter line",
       s + "/Transistoren\nT1\n0\n2.7K 1.5e-4 220 18u\n1 2 0\nNULL\n",
       {"network.txt:16: '2.7K' reads as 2.7: 'K' is no unit letter; did you mean k?"},
       [](D, M m) { EXPECT_EQ(m.g(1, 1), 1.0 / 2.7); }},
      {"unit names behind a unit letter are no guess",
       s + "/Widerstaende\n1 2 4.7kOhm\n2 3 10 Ohm\nNULL\n/Kapazitaeten\n1 0 100nF\nNULL\n",
       {},
       [](D, M m) {
         // EXPECT_EQ on doubles is exact, so the expected value is built by the same steps, 4.7
         // times 1e3 and then the reciprocal. A rounded constant could differ in the last bit.
         EXPECT_EQ(m.g(1, 2), -(1.0 / (4.7 * 1e3)));
         EXPECT_EQ(m.g(2, 3), -0.1);
         // Node 0 is ground and has no row of its own, so a capacitor from node 1 to ground shows
         // up as +C on the diagonal, c(1, 1).
         EXPECT_EQ(m.c(1, 1), 100.0 * 1e-9);
       }},
  });
}

// The same text can read differently by section. A real value takes its unit letter from the last
// character of the line: "100 Ohm" ends in m and becomes 100 * 1e-3 = 0.1, while "10 kHz" ends in
// z and stays 10. A complex value wants the letter right behind the number, so "50 Ohm" there is
// 50 without a warning.
TEST_F(ReaderWarnings, TextThatIsNotRead) {
  const std::string s = Settings();
  // For the last case, whose entry takes its parameters from the model file. Its parameter line is
  // plain text and must cause no warning, since it is not read as numbers.
  dir_.Write("database/OP1.dat", "1e6 75 2e5\n");
  // Parameters that are not given count as 0 and go into the arithmetic as such. "1M 75" leaves
  // gmDividend at 0, and since g(3, 1) is -gmDividend / gmDivisor, the check expects 0 / 75 = 0.
  Expect({
      {"1,5u in a list reads as 1",
       s + "/Widerstaende\n1 2 1,5u\nNULL\n",
       {"network.txt:14: resistor value '1,5u' reads as 1: ',5u' is not read (a decimal point is "
        "written '.')"},
       [](D, M m) { EXPECT_EQ(m.g(1, 2), -1.0); }},
      {"1k5 in a list reads as 1k",
       s + "/Widerstaende\n1 2 1k5\nNULL\n",
       {"network.txt:14: resistor value '1k5' reads as 1000: '5' is not read"},
       [](D, M m) { EXPECT_EQ(m.g(1, 2), -0.001); }},
      {"10 kHz reads as 10",
       s + "/Phasenwinkel\n10 kHz\n",
       {"network.txt:14: '10 kHz' reads as 10: 'kHz' is not read; a unit letter counts only as "
        "the last character of the line"},
       [](D d, M) { EXPECT_EQ(d.phaseAngle, 10.0); }},
      {"100 Ohm reads as 100 milli",
       s + "/Phasenwinkel\n100 Ohm\n",
       {"network.txt:14: '100 Ohm' reads as 0.1: 'Oh' is not read; the unit letter is the last "
        "character of the line, here m"},
       [](D d, M) { EXPECT_EQ(d.phaseAngle, 100.0 * 1e-3); }},
      {"a trailing blank cancels the unit letter",
       s + "/Phasenwinkel\n5m \n",
       {"network.txt:14: '5m ' reads as 5: the blank at the end of the line cancels the unit "
        "letter m"},
       [](D d, M) { EXPECT_EQ(d.phaseAngle, 5.0); }},
      {"1,5 as a real value reads as 1",
       s + "/Phasenwinkel\n1,5\n",
       {"network.txt:14: '1,5' reads as 1: ',5' is not read (a decimal point is written '.')"},
       [](D d, M) { EXPECT_EQ(d.phaseAngle, 1.0); }},
      {"text that is no number reads as 0",
       s + "/Phasenwinkel\nabc\n",
       {"network.txt:14: 'abc' is not a number: it reads as 0"},
       [](D d, M) { EXPECT_EQ(d.phaseAngle, 0.0); }},
      {"a count takes no unit letter",
       s + "/Interpolation\n1k\n",
       {"network.txt:14: '1k' reads as 1: 'k' is not read; a count or number takes no unit "
        "letter"},
       [](D d, M) { EXPECT_EQ(d.interpolation, 1); }},
      {"a fraction of a count is no guess",
       s + "/Interpolation\n1.9\n",
       {},
       [](D d, M) { EXPECT_EQ(d.interpolation, 1); }},
      {"blanks inside a complex value",
       s + "/Innenwiderstand\n100 + j10\n",
       {"network.txt:14: '100 + j10' reads as 100 + j0: no number stands behind the sign; write "
        "R+jX or R-jX without blanks, for example 100+j10m"},
       [](D d, M) {
         EXPECT_EQ(d.sourceImpedance.re, 100.0);
         // The j10 is lost here, not moved: the sign was followed by a blank, so no number was
         // found for the imaginary part.
         EXPECT_EQ(d.sourceImpedance.im, 0.0);
       }},
      {"a unit letter apart from its number in a complex value",
       s + "/Lastwiderstand\n1 k\n",
       {"network.txt:14: '1 k' reads as 1 + j0: 'k' is not read; a unit letter stands right "
        "behind its number"},
       [](D d, M) { EXPECT_EQ(d.loadImpedance.re, 1.0); }},
      {"complex forms as written",
       s + "/Innenwiderstand\n1k-j2u\n/Lastwiderstand\n50 Ohm\n",
       {},
       [](D d, M) {
         EXPECT_EQ(d.sourceImpedance.re, 1000.0);
         // The sign between the parts belongs to the imaginary one, and each part has its own unit
         // letter: k for 1000, u for 2 * 1e-6.
         EXPECT_EQ(d.sourceImpedance.im, -2.0 * 1e-6);
         EXPECT_EQ(d.loadImpedance.re, 50.0);
       }},
      {"a comma after a unit letter in a parameter line",
       s + "/Operationsverstaerker\nOP\n0\n1M,75,200k\n1 2 3\nNULL\n",
       {"network.txt:16: ',75,200k' is not a number: it reads as 0 (rIn gmDivisor gmDividend)",
        "network.txt:16: '200k' behind the 3 numbers (rIn gmDivisor gmDividend) is not read",
        "network.txt:16: gmDivisor of 'OP' is 0: its transconductance is infinite"},
       [](D, M m) { EXPECT_EQ(m.g(3, 1), -std::numeric_limits<double>::infinity()); }},
      {"too few parameters",
       s + "/Operationsverstaerker\nOP\n0\n1M 75\n1 2 3\nNULL\n",
       {"network.txt:16: '1M 75' holds 2 of 3 numbers (rIn gmDivisor gmDividend): the missing "
        "ones read as 0"},
       [](D, M m) { EXPECT_EQ(m.g(3, 1), 0.0); }},
      {"parameters of an entry that takes its model file are not read",
       s + "/Operationsverstaerker\nOP1\n1\nrequired, not used\n1 2 3\nNULL\n",
       {},
       nullptr},
  });
}

// Covers how the reader finds its way from section to section. A keyword must match to the last
// byte, so a trailing blank or an umlaut makes it unknown and its lines are skipped. A list
// without NULL may run into a section that comes later in the fixed order, and that section is
// read; a section that comes earlier is passed over with a warning.
TEST_F(ReaderWarnings, KeywordsAndSections) {
  const std::string s = Settings();
  // Repeating a section has two meanings. A scalar is replaced, so the amplitude becomes 2. A list
  // is added to, so two 1k resistors between nodes 1 and 2 lie in parallel and g(1, 2) is -0.002.
  Expect({
      {"a keyword that is no keyword",
       s + "/Kapazitaten\n1 2 1u\nNULL\n",
       {"network.txt:13: '/Kapazitaten' is no keyword: it and the lines up to the next keyword "
        "line are passed over; did you mean /Kapazitaeten?"},
       [](D, M m) { EXPECT_EQ(m.c(1, 2), 0.0); }},
      {"an umlaut in a keyword",
       s + "/Kapazit\xC3\xA4ten\n1 2 1u\nNULL\n",
       {"network.txt:13: '/Kapazit\xC3\xA4ten' is no keyword: it and the lines up to the next "
        "keyword line are passed over; did you mean /Kapazitaeten?"},
       nullptr},
      {"a keyword with a trailing blank",
       s + "/Phasenwinkel \n45\n",
       {"network.txt:13: '/Phasenwinkel ' is no keyword: it and the lines up to the next keyword "
        "line are passed over; did you mean /Phasenwinkel?"},
       [](D d, M) { EXPECT_EQ(d.phaseAngle, 0.0); }},
      {"a keyword like none",
       s + "/Bauteile\n1 2 3\n",
       {"network.txt:13: '/Bauteile' is no keyword: it and the lines up to the next keyword line "
        "are passed over"},
       nullptr},
      {"a scalar section given twice",
       s + "/Amplitude\n2\n",
       {"network.txt:13: /Amplitude appears again (first at line 1): the later value counts"},
       [](D d, M) { EXPECT_EQ(d.amplitude, 2.0); }},
      {"a list section given twice",
       s + "/Widerstaende\n1 2 1k\nNULL\n/Widerstaende\n1 2 1k\nNULL\n",
       {"network.txt:16: /Widerstaende appears again (first at line 13): the elements of both "
        "lists are stamped"},
       [](D, M m) { EXPECT_EQ(m.g(1, 2), -0.002); }},
      {"a list runs into an earlier section",
       s + "/Widerstaende\n1 2 1k\n/Phasenwinkel\n45\n",
       {"network.txt:15: /Phasenwinkel follows the /Widerstaende list, which has no NULL line, and "
        "/Phasenwinkel comes before /Widerstaende in the order of sections: this /Phasenwinkel "
        "section and its lines are passed over"},
       [](D d, M) { EXPECT_EQ(d.phaseAngle, 0.0); }},
      {"a list runs into a later section",
       s + "/Widerstaende\n1 2 1k\n/Kapazitaeten\n1 2 1u\nNULL\n",
       {},
       [](D, M m) { EXPECT_EQ(m.c(1, 2), -1e-6); }},
      {"a scalar section without its value",
       s + "/Phasenwinkel\n/Interpolation\n1\n",
       {"network.txt:13: /Phasenwinkel has no value line before /Interpolation: it reads as -1"},
       [](D d, M) {
         EXPECT_EQ(d.phaseAngle, -1.0);
         // Shows that the keyword line which ended the empty section was not swallowed as its
         // value: /Interpolation still opens its own section and reads 1.
         EXPECT_EQ(d.interpolation, 1);
       }},
      {"a name section without its value",
       s + "/Schaltungsbezeichnung\n/Phasenwinkel\n3\n",
       {"network.txt:13: /Schaltungsbezeichnung has no value line before /Phasenwinkel: the "
        "circuit name is \"No name\""},
       [](D d, M) { EXPECT_EQ(d.circuitName, "No name"); }},
      {"a load section at the end of the file",
       s + "/Lastwiderstand\n# none\n",
       {"network.txt:13: /Lastwiderstand has no value line before the end of the file: it stays "
        "-1 + j0"},
       [](D d, M) { EXPECT_EQ(d.loadImpedance.re, -1.0); }},
      {"a second value line",
       s + "/Phasenwinkel\n45\n90\n",
       {"network.txt:15: '90' is passed over: /Phasenwinkel takes one value line"},
       [](D d, M) { EXPECT_EQ(d.phaseAngle, 45.0); }},
      {"lines after NULL",
       s + "/Widerstaende\n1 2 1k\nNULL\n2 3 1k\n1 3 1k\n",
       {"network.txt:16: '2 3 1k' (with 1 more lines) after the NULL line that ends the "
        "/Widerstaende list is passed over"},
       [](D, M m) { EXPECT_EQ(m.g(2, 3), 0.0); }},
      {"text before the first keyword",
       "Amplifier stage\n" + s,
       {"network.txt:1: 'Amplifier stage' before the first keyword line is passed over"},
       nullptr},
      {"a byte order mark",
       "\xEF\xBB\xBF/Schaltungsbezeichnung\nStufe\n" + s,
       {"network.txt:1: the file begins with a UTF-8 byte order mark: its first line "
        "'/Schaltungsbezeichnung' is not read as a keyword line"},
       [](D d, M) { EXPECT_EQ(d.circuitName, "No name"); }},
  });
}

// A bad first node ends a list with a warning, whereas a bad second node is a fatal error with
// code 4 (see the "second node out of range" case). The lines after the end are valid on purpose:
// a 0 at g(1, 3) or g(1, 1) proves that they were not stamped. The last text has no final newline,
// so the file ends directly behind the name T1.
TEST_F(ReaderWarnings, ListsThatEndEarly) {
  const std::string s = Settings();
  Expect({
      {"a first node out of range",
       s + "/Widerstaende\n1 2 1k\n16 2 1k\n1 3 1k\n",
       {"network.txt:15: '16 2 1k' ends the list, since its first node 16 is outside 0 to 15: the "
        "lines up to the next keyword line are passed over"},
       [](D, M m) { EXPECT_EQ(m.g(1, 3), 0.0); }},
      {"both nodes 0",
       s + "/Widerstaende\n0 0 1k\n1 3 1k\n",
       {"network.txt:14: '0 0 1k' ends the list, since both nodes read as 0: the lines up to the "
        "next keyword line are passed over"},
       [](D, M m) { EXPECT_EQ(m.g(1, 3), 0.0); }},
      {"NULL with blanks is no guess",
       s + "/Widerstaende\n1 3 1k\n NULL \n",
       {},
       [](D, M m) { EXPECT_EQ(m.g(1, 3), -0.001); }},
      {"an op-amp with both inputs at ground",
       s + "/Operationsverstaerker\nOP\n0\n1M 75 200k\n0 0 3\nOP2\n0\n1M 75 200k\n1 2 3\nNULL\n",
       {"network.txt:17: '0 0 3': both inputs are at node 0, which ends the list: this op-amp and "
        "the lines up to the next keyword line are passed over"},
       [](D, M m) { EXPECT_EQ(m.g(1, 1), 0.0); }},
      {"an entry cut off after its name",
       s + "/Transistoren\nT1",
       {"network.txt:14: the transistor entry 'T1' ends with the file after its name: it is not "
        "read"},
       nullptr},
  });
}

// Tests either side of each limit where that matters: 798 points pass in silence and 799 are cut,
// and 59 characters of name followed by blanks give no warning while further visible characters
// do.
TEST_F(ReaderWarnings, CutsAndLimits) {
  // In the long line, "1 2 1k" is 6 characters and 82 blanks bring it to 88, so the chunk ends
  // exactly before " 2 3 1k", which is then read as a second resistor. In the NUL case the literal
  // is split after \0, because "\034" would be a single octal escape, and the length 6 is passed
  // since a plain C string would end at the NUL.
  Expect({
      {"799 points are cut to 798",
       Settings("799"),
       {"network.txt:10: 799 interior sweep points are more than 798: the count is cut to 798"},
       [](D d, M) { EXPECT_EQ(d.pointCount, 798); }},
      {"798 points are no guess",
       Settings("798"),
       {},
       [](D d, M) { EXPECT_EQ(d.pointCount, 798); }},
      {"a name of 70 characters",
       Settings() + "/Schaltungsbezeichnung\n" + std::string(59, 'n') + "0123456789\n",
       {"network.txt:14: the circuit name is longer than 59 characters: '0123456789' is not read"},
       [](D d, M) { EXPECT_EQ(d.circuitName, std::string(59, 'n')); }},
      {"a name of 59 characters and blanks",
       Settings() + "/Schaltungsbezeichnung\n" + std::string(59, 'n') + "   \n",
       {},
       [](D d, M) { EXPECT_EQ(d.circuitName, std::string(59, 'n')); }},
      {"a line longer than a chunk continues as a line of its own",
       Settings() + "/Widerstaende\n1 2 1k" + std::string(82, ' ') + " 2 3 1k\nNULL\n",
       {"network.txt:14: this line is longer than 88 characters: its rest is read as a line of "
        "its own"},
       [](D, M m) { EXPECT_EQ(m.g(2, 3), -0.001); }},
      {"a CR inside a line",
       Settings() + "/Phasenwinkel\n12\r34\n",
       {"network.txt:14: a CR inside this line ends it: '34' is not read (was the file written "
        "with CR line ends?)"},
       [](D d, M) { EXPECT_EQ(d.phaseAngle, 12.0); }},
      {"a NUL byte inside a line",
       Settings() + "/Phasenwinkel\n" +
           std::string("12\0"
                       "34\n",
                       6),
       {"network.txt:14: a NUL byte cuts this line short: the text behind it is not read"},
       [](D d, M) { EXPECT_EQ(d.phaseAngle, 12.0); }},
      {"CR LF line ends are no guess",
       "/Phasenwinkel\r\n12\r\n" + Settings(),
       {},
       [](D d, M) { EXPECT_EQ(d.phaseAngle, 12.0); }},
  });
}

// These values are odd but do not stop the read. The load cases mark out the range: -0.5 gives a
// warning and stamps nothing, -1 means no load, and in the fatal cases above -2 gives code 14 and
// 0 gives code 15. For the parameters, a zero divisor is let through to the matrices as infinity.
TEST_F(ReaderWarnings, ResistancesThatCannotMeanWhatTheySay) {
  const std::string s = Settings();
  // All four parameters are zero, but only h11 draws a warning, since it is the one divided by: 1
  // / h11 is what goes to g(1, 1).
  dir_.Write("database/Z.dat", "0 0 0 0\n");
  // With gmDivisor at -75 the transconductance turns negative, and the minus sign of the stamp at
  // g(3, 1) makes it +2e5 / 75. EXPECT_DOUBLE_EQ allows for a rounding difference of a few units
  // in the last place.
  Expect({
      {"a negative load above -1",
       s + "/Lastwiderstand\n-0.5\n",
       {"network.txt:14: the load resistance -0.5 ohm is negative: no load resistance is stamped "
        "(-1 means no load)"},
       [](D, M m) { EXPECT_EQ(m.g(2, 2), 0.0); }},
      {"-1, no load, is no guess", s + "/Lastwiderstand\n-1\n", {}, nullptr},
      {"a zero input resistance",
       s + "/Operationsverstaerker\nOP\n0\n0 75 2e5\n1 2 3\nNULL\n",
       {"network.txt:16: rIn of 'OP' is 0: its input conductance is infinite"},
       [](D, M m) { EXPECT_EQ(m.g(1, 1), std::numeric_limits<double>::infinity()); }},
      {"a negative input resistance",
       s + "/Operationsverstaerker\nOP\n0\n-1k 75 2e5\n1 2 3\nNULL\n",
       {"network.txt:16: rIn of 'OP' is negative, -1000 ohm"},
       [](D, M m) { EXPECT_EQ(m.g(1, 1), -0.001); }},
      {"a negative gmDivisor, an inverting transconductance rather than a resistance",
       s + "/Operationsverstaerker\nOP\n0\n1M -75 2e5\n1 2 3\nNULL\n",
       {},
       [](D, M m) { EXPECT_DOUBLE_EQ(m.g(3, 1), 2e5 / 75.0); }},
      {"a zero h11 from the model file",
       s + "/Transistoren\nZ\n1\n0\n1 2 3\nNULL\n",
       {"network.txt:14: h11 of 'Z' is 0 (from its model file): its stamped conductances are "
        "infinite"},
       [](D, M m) { EXPECT_EQ(m.g(1, 1), std::numeric_limits<double>::infinity()); }},
      {"a negative h11",
       s + "/Transistoren\nT\n0\n-2.7k 1.5e-4 220 18u\n1 2 3\nNULL\n",
       {"network.txt:16: h11 of 'T' is negative, -2700 ohm"},
       [](D, M m) { EXPECT_EQ(m.g(1, 1), 1.0 / -2700.0); }},
  });
}

// Warnings quote text from the file, and an ESC byte printed raw could recolour or otherwise drive
// the user's terminal. The file holds the single byte 1B; the expected message holds the four
// visible characters \x1B in its place.
TEST_F(ReaderWarnings, ControlCharactersInAFileAreShownEscaped) {
  Read(Settings() + "/Phasenwinkel\n\x1B[31m\n");
  EXPECT_EQ(WarningLines(warnings_),
            std::vector<std::string>{"network.txt:14: '\\x1B[31m' is not a number: it reads as 0"});
}

TEST_F(ReaderWarnings, TheExampleGivesNoWarnings) {
  // Built from the source directory given by the build, because the fixture has made a temporary
  // directory the current one and a path relative to the source tree would not resolve.
  const std::string example = std::string(VIZERAD_SOURCE_DIR) + "/examples/amplifier.txt";
  ReadNetworkFile(example, description_, matrices_, warnings_);
  EXPECT_TRUE(warnings_.empty()) << testing::PrintToString(WarningLines(warnings_));
}

TEST_F(ReaderWarnings, AFileOfGuessesKeepsTheFirst200AndCountsTheRest) {
  std::string text = Settings() + "/Widerstaende\n";
  for (int i = 0; i < 250; ++i) text += "1 2 1K\n";
  Read(text + "NULL\n");
  // ASSERT guards the call of back() below, which is undefined on an empty vector.
  ASSERT_EQ(warnings_.listed().size(), ReadWarnings::kMaxListed);
  EXPECT_EQ(warnings_.notListed(), 50u);
  EXPECT_EQ(FormatDiagnostic(warnings_.listed().back()),
            "network.txt:213: resistor value '1K' reads as 1: 'K' is no unit letter; did you mean "
            "k?");
  // 250 resistors of 1 ohm in parallel.
  EXPECT_EQ(matrices_.g(1, 2), -250.0);
}

// ---------------------------------------------------------------------------------------------
// Nodes above the node count: stamped, never read by the analysis, so they act as ground

std::string ExampleText(const std::string& name) {
  // Binary mode keeps the line ends as they are in the file, which Replaced needs for patterns
  // that contain newlines.
  std::ifstream in(std::string(VIZERAD_SOURCE_DIR) + "/examples/" + name, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  // Opening errors are not checked above; a file that cannot be opened leaves the text empty and
  // is reported here under its name.
  EXPECT_FALSE(text.str().empty()) << name;
  return text.str();
}

// Replaces the one occurrence of from in text.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  // Both checks are EXPECT, so the function goes on after a failure and has to stay well defined.
  // If from is not found, at + 1 wraps round to 0 and the second search simply runs from the start
  // again.
  const std::size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  EXPECT_EQ(text.find(from, at + 1), std::string::npos) << from;
  // Guards the replacement, because std::string::replace throws out_of_range when its position is
  // npos.
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// Reads the same circuit twice and changes just the node count, so any difference comes from that.
// The element names in the warnings follow the kind: passive parts are numbered in list order
// (R2), while transistors and op-amps are quoted by the name in the file.
TEST_F(ReaderWarnings, AmplifierWithItsNodeCountLoweredNamesEachElementAtNode4) {
  // The example's text is read from the temporary directory, away from its own folder, so a model
  // file for its OP1 entry is put there as well.
  dir_.Write("database/OP1.dat", "1e6 75 2e5\n");
  const std::string example = ExampleText("amplifier.txt");
  Read(example);
  ASSERT_TRUE(warnings_.empty()) << testing::PrintToString(WarningLines(warnings_));
  // A copy, because the next Read writes into matrices_ again.
  const ElementMatrices asGiven = matrices_;

  // The keyword and the newlines are part of the pattern, which keeps a 4 elsewhere in the file
  // from matching. The number of lines stays the same, so the line numbers below are those of the
  // example itself.
  Read(Replaced(example, "/unabhaengige_Knoten\n4\n", "/unabhaengige_Knoten\n3\n"));
  // The 4.7 kilohm resistor (line 26), the transistor's collector (38) and the op-amp's
  // non-inverting input (44) are at node 4.
  EXPECT_EQ(WarningLines(warnings_),
            (std::vector<std::string>{
                "network.txt:26: node 4 is above the node count 3 and is taken as ground (R2)",
                "network.txt:38: node 4 is above the node count 3 and is taken as ground ('T1')",
                "network.txt:44: node 4 is above the node count 3 and is taken as ground ('OP1')",
            }));
  EXPECT_EQ(description_.nodeCount, 3);
  // The warning changes nothing: every element is stamped as with four nodes.
  EXPECT_EQ(matrices_.G, asGiven.G);
  EXPECT_EQ(matrices_.C, asGiven.C);
  EXPECT_EQ(matrices_.inverseInductance, asGiven.inverseInductance);
}

TEST_F(ReaderWarnings, RcLowPassWithItsCapacitorTypedAtNode3) {
  // The newlines on both sides tie the pattern to a whole line, so it cannot match the tail of a
  // longer one such as "12 0 1u".
  Read(Replaced(ExampleText("rc-lowpass.txt"), "\n2 0 1u\n", "\n3 0 1u\n"));
  EXPECT_EQ(WarningLines(warnings_),
            std::vector<std::string>{
                "network.txt:24: node 3 is above the node count 2 and is taken as ground (C1)"});
  // Still stamped at node 3, which the analysis of two nodes never reads.
  EXPECT_EQ(matrices_.c(3, 3), 1e-6);
  // The other half of the mistake: the capacitor is no longer connected to node 2, where the
  // example had it.
  EXPECT_EQ(matrices_.c(2, 2), 0.0);
}

TEST_F(ReaderWarnings, NodesAboveTheNodeCount) {
  const std::string s = Settings();  // 3 nodes
  const std::string h = "T\n0\n2.7k 1.5e-4 220 18u\n";
  const std::string op = "OP\n0\n1M 75 200k\n";
  // The transconductance of op, computed from the same operands as in its parameter line, since
  // the checks compare exactly. The stamp puts -gm at (output, non-inverting input) and +gm at
  // (output, inverting input).
  const double gm = 200e3 / 75.0;
  // A warning names its nodes in rising order and without repeats: "6 5 4" gives 4, 5 and 6, and
  // "1 4 4" gives node 4 once. In that last case the inverting input and the output share node 4,
  // so g(4, 4) collects the input conductance 1 / 1M = 1e-6 as well as +gm.
  Expect({
      {"a resistor, a capacitor and an inductor, each at its own line",
       s + "/Widerstaende\n1 4 1k\nNULL\n/Kapazitaeten\n5 2 1u\nNULL\n/Induktivitaeten\n"
           "1 2 1m\n15 0 1m\nNULL\n",
       {"network.txt:14: node 4 is above the node count 3 and is taken as ground (R1)",
        "network.txt:17: node 5 is above the node count 3 and is taken as ground (C1)",
        "network.txt:21: node 15 is above the node count 3 and is taken as ground (L2)"},
       [](D, M m) {
         EXPECT_EQ(m.g(1, 4), -0.001);
         EXPECT_EQ(m.c(5, 2), -1e-6);
         // The sign is the reverse of a capacitor's: 1 mH to ground gives -1 / 1e-3 = -1000 on the
         // diagonal, where a capacitor to ground gives +C. That agrees with 1 / (jwL) = -j / (wL),
         // the inductor's part of the admittance.
         EXPECT_EQ(m.inverseL(15, 15), -1000.0);
       }},
      {"both nodes of a resistor in one warning",
       s + "/Widerstaende\n5 4 1k\nNULL\n",
       {"network.txt:14: nodes 4 and 5 are above the node count 3 and are taken as ground (R1)"},
       [](D, M m) { EXPECT_EQ(m.g(4, 5), -0.001); }},
      {"a transistor's collector",
       s + "/Transistoren\n" + h + "1 4 0\nNULL\n",
       {"network.txt:17: node 4 is above the node count 3 and is taken as ground ('T')"},
       [](D, M m) { EXPECT_EQ(m.g(1, 4), -1.5e-4 / 2.7e3); }},
      {"all three terminals of a transistor",
       s + "/Transistoren\n" + h + "6 5 4\nNULL\n",
       {"network.txt:17: nodes 4, 5 and 6 are above the node count 3 and are taken as ground "
        "('T')"},
       [](D, M m) { EXPECT_EQ(m.g(6, 6), 1.0 / 2.7e3); }},
      {"an op-amp's inputs",
       s + "/Operationsverstaerker\n" + op + "4 5 3\nNULL\n",
       {"network.txt:17: nodes 4 and 5 are above the node count 3 and are taken as ground ('OP')"},
       [gm](D, M m) { EXPECT_EQ(m.g(3, 4), -gm); }},
      {"an op-amp's output tied to its inverting input is named once",
       s + "/Operationsverstaerker\n" + op + "1 4 4\nNULL\n",
       {"network.txt:17: node 4 is above the node count 3 and is taken as ground ('OP')"},
       [gm](D, M m) { EXPECT_EQ(m.g(4, 4), 1e-6 + gm); }},
      {"the other guesses of the line come first",
       s + "/Widerstaende\n1 4 1K\nNULL\n",
       {"network.txt:14: resistor value '1K' reads as 1: 'K' is no unit letter; did you mean k?",
        "network.txt:14: node 4 is above the node count 3 and is taken as ground (R1)"},
       [](D, M m) { EXPECT_EQ(m.g(1, 4), -1.0); }},
      {"the node count after the lists",
       "/Widerstaende\n1 4 1k\n2 3 1k\nNULL\n" + s,
       {"network.txt:2: node 4 is above the node count 3 and is taken as ground (R1)"},
       nullptr},
      {"the later of two node counts counts",
       s + "/Widerstaende\n1 3 1k\nNULL\n/unabhaengige_Knoten\n2\n",
       {"network.txt:16: /unabhaengige_Knoten appears again (first at line 11): the later value "
        "counts",
        "network.txt:14: node 3 is above the node count 2 and is taken as ground (R1)"},
       [](D d, M) { EXPECT_EQ(d.nodeCount, 2); }},
      {"a larger node count later takes the warning back",
       "/unabhaengige_Knoten\n2\n/Widerstaende\n1 3 1k\nNULL\n" + s,
       {"network.txt:16: /unabhaengige_Knoten appears again (first at line 1): the later value "
        "counts"},
       [](D d, M) { EXPECT_EQ(d.nodeCount, 3); }},
  });
}

// The counterpart of the test above: nodes equal to the count draw no warning, and neither do
// nodes on a line that stamps nothing. "16 4 1k" holds node 4 above the count of 3, yet the one
// warning expected is that the line ends the list.
TEST_F(ReaderWarnings, NoNodeAboveTheCountNoNewWarning) {
  const std::string s = Settings();  // 3 nodes
  Expect({
      {"every node up to the count",
       s + "/Widerstaende\n1 3 1k\n3 0 1k\nNULL\n/Transistoren\nT\n0\n2.7k 1.5e-4 220 18u\n"
           "3 2 0\nNULL\n/Operationsverstaerker\nOP\n0\n1M 75 200k\n1 2 3\nNULL\n",
       {},
       nullptr},
      // A line that ends its list stamps nothing; it has its own warning.
      {"a first node outside 0 to 15 ends the list",
       s + "/Widerstaende\n1 2 1k\n16 4 1k\n",
       {"network.txt:15: '16 4 1k' ends the list, since its first node 16 is outside 0 to 15: the "
        "lines up to the next keyword line are passed over"},
       [](D, M m) { EXPECT_EQ(m.g(4, 4), 0.0); }},
      {"an op-amp with both inputs at ground ends the list",
       s + "/Operationsverstaerker\nOP\n0\n1M 75 200k\n0 0 5\n",
       {"network.txt:17: '0 0 5': both inputs are at node 0, which ends the list: this op-amp and "
        "the lines up to the next keyword line are passed over"},
       [](D, M m) { EXPECT_TRUE(m.elements.empty()); }},
  });
  for (const char* name : {"amplifier.txt", "rc-lowpass.txt", "common-emitter.txt",
                           "rl-highpass.txt", "two-stage-amplifier.txt", "active-bandpass.txt"}) {
    SCOPED_TRACE(name);
    // A fresh object for each example, because this loop calls ReadNetworkFile directly and so
    // does not get the reset that Read does. With a shared one, a warning from the first example
    // would also fail those after it.
    ReadWarnings warnings;
    ReadNetworkFile(std::string(VIZERAD_SOURCE_DIR) + "/examples/" + name, description_, matrices_,
                    warnings);
    EXPECT_TRUE(warnings.empty()) << testing::PrintToString(WarningLines(warnings));
  }
}

TEST_F(ReaderWarnings, NodesAboveTheCountAreWarnedAboutBeforeALaterClosingError) {
  const auto caught = CaughtErrorOf(
      [&] { Read(Settings() + "/Widerstaende\n1 4 1k\nNULL\n/Lastwiderstand\n0\n"); });
  EXPECT_EQ(caught.code, 15);
  EXPECT_EQ(WarningLines(warnings_),
            std::vector<std::string>{
                "network.txt:14: node 4 is above the node count 3 and is taken as ground (R1)"});
}

TEST_F(ReaderWarnings, NodeWarningsCountTowardTheFirst200) {
  std::string text = Settings() + "/Widerstaende\n";
  for (int i = 0; i < 250; ++i) text += "1 4 1k\n";
  Read(text + "NULL\n");
  ASSERT_EQ(warnings_.listed().size(), ReadWarnings::kMaxListed);
  EXPECT_EQ(warnings_.notListed(), 50u);
  EXPECT_EQ(FormatDiagnostic(warnings_.listed().back()),
            "network.txt:213: node 4 is above the node count 3 and is taken as ground (R200)");
}

}  // namespace
