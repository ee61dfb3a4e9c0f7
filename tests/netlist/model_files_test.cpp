/*
 * Checks how the parameters of a component model are found and read from NAME.dat in a list of
 * folders. Most tests write such a file into a temporary directory, make that the current
 * directory, and load it through the relative folder "database". Good input is judged by the
 * numbers returned, bad input by the error code 7 and, in the later tests, by the exact message.
 * The folder search is tested on its own and then together with loading, since the order of the
 * folders decides which of two models with the same name is used.
 */
#include "netlist/model_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "errors/errors.h"
#include "netlist_test_support.h"

namespace {

using netlist_test::CaughtErrorOf;
using netlist_test::FatalCodeOf;
using netlist_test::ScopedCurrentDir;
using netlist_test::TempDir;

// A model file from ./database/ of the current directory.
std::vector<double> LoadFromDatabase(const std::string& name, int n) {
  // The folder is relative, so this finds the test's files only while the fixture's current
  // directory is in force. No warning list is passed, so a number that overflows is read without a
  // report.
  return LoadModelParameters(name, n, {"database"});
}

class ModelFiles : public testing::Test {
 protected:
  // Tests call this repeatedly with one name and rely on the new content replacing the old.
  void Model(const std::string& name, const std::string& content) {
    dir_.Write("database/" + name + ".dat", content);
  }
  // Must stay declared before cwd_, whose initializer uses its path. Members are destroyed in
  // reverse order, so cwd_ also ends before the directory object does.
  TempDir dir_;
  ScopedCurrentDir cwd_{dir_.path()};
};

// Reading stops right after the last number needed, so whatever follows the fourth is ignored,
// even when it touches it: "18e-6k" still gives 18e-6. The same letter after an earlier number is
// an error, because the next number is then expected where the letter stands.
TEST_F(ModelFiles, ReadsNumbersInAnyWhiteSpaceArrangement) {
  const struct {
    const char* label;
    const char* content;
  } cases[] = {
      {"one line", "2700 1.5e-4 220 18e-6\n"},
      {"four lines", "2700\n1.5e-4\n220\n18e-6\n"},
      {"tabs and CR LF", "\t2700\r\n\t1.5e-4\t220\r\n  18e-6"},
      {"a fifth number", "2700 1.5e-4 220 18e-6 99\n"},
      {"text after the fourth", "2700 1.5e-4 220 18e-6 remarks: BC547\n"},
      {"text glued to the fourth", "2700 1.5e-4 220 18e-6k"},
      {"signs and points", "+2700. 0.00015 +220 .000018"},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.label);
    Model("T1", test.content);
    const std::vector<double> values = LoadFromDatabase("T1", 4);
    ASSERT_EQ(values.size(), 4u);
    // Exact equality is intended: ".000018" and "18e-6" must both give the double nearest to that
    // decimal value, as the literal here does.
    EXPECT_EQ(values[0], 2700.0);
    EXPECT_EQ(values[1], 1.5e-4);
    EXPECT_EQ(values[2], 220.0);
    EXPECT_EQ(values[3], 18e-6);
  }
}

TEST_F(ModelFiles, OperationalAmplifierTakesThreeValues) {
  Model("OP1", "1e6 75 2e5\n");
  const std::vector<double> values = LoadFromDatabase("OP1", 3);
  ASSERT_EQ(values.size(), 3u);
  EXPECT_EQ(values[0], 1e6);
  EXPECT_EQ(values[1], 75.0);
  EXPECT_EQ(values[2], 2e5);
}

// Nothing may be cached by name: after the rewrite the third value has to change from 2e5 to 7.
TEST_F(ModelFiles, SameFileReadAgainForEveryCall) {
  Model("OP1", "1e6 75 2e5\n");
  const std::vector<double> first = LoadFromDatabase("OP1", 3);
  Model("OP1", "5 6 7\n");
  const std::vector<double> second = LoadFromDatabase("OP1", 3);
  EXPECT_EQ(first[2], 2e5);
  EXPECT_EQ(second[2], 7.0);
}

TEST_F(ModelFiles, LongNamesAndBlanksInNamesAreAccepted) {
  const std::string longName = "BC547B_small_signal_model_at_2mA_collector_current";
  Model(longName, "1 2 3 4");
  EXPECT_EQ(LoadFromDatabase(longName, 4)[3], 4.0);
  // The trailing blank belongs to the name, so the file is "OP 1 .dat". Trimming the name would
  // look for another file.
  Model("OP 1 ", "1 2 3");
  EXPECT_EQ(LoadFromDatabase("OP 1 ", 3)[0], 1.0);
}

// Each case must fail as a whole; no partial list comes back. The hexadecimal and infinity cases
// hold four fields, so a parser that took "0x10" as 16 or "inf" as a value would find enough
// numbers and wrongly succeed.
TEST_F(ModelFiles, MalformedOrShortFilesStopWithCode7) {
  const struct {
    const char* label;
    const char* content;
  } cases[] = {
      {"empty", ""},
      {"only blanks", "  \n\t\n"},
      {"three of four", "2700 1.5e-4 220\n"},
      {"unit letter", "2.7k 1.5e-4 220 18e-6\n"},
      {"text before the last value", "2700 1.5e-4 x 18e-6\n"},
      {"comma separator", "2700,1.5e-4,220,18e-6\n"},
      {"exponent without digits", "2700 1.5e-4 220 18e\n"},
      {"lone sign", "2700 1.5e-4 220 -\n"},
      {"lone point", "2700 1.5e-4 220 .\n"},
      {"hexadecimal", "0x10 1 2 3\n"},
      {"infinity", "inf 1 2 3\n"},
      {"comment line", "# h-parameters\n2700 1.5e-4 220 18e-6\n"},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.label);
    Model("T1", test.content);
    EXPECT_EQ(FatalCodeOf([] { LoadFromDatabase("T1", 4); }), 7);
  }
}

TEST_F(ModelFiles, MissingFileOrDirectoryStopsWithCode7) {
  EXPECT_EQ(FatalCodeOf([] { LoadFromDatabase("NONE", 4); }), 7);
  // A directory that carries the name of a model file: the path exists, so a mere test for
  // existence would not stop here.
  std::filesystem::create_directories(dir_.path() / "database" / "DIR.dat");
  EXPECT_EQ(FatalCodeOf([] { LoadFromDatabase("DIR", 3); }), 7);
}

TEST_F(ModelFiles, NamesThatCouldLeaveTheDatabaseStopWithCode7) {
  // Files that such names would reach if they were used as paths.
  dir_.Write("evil.dat", "1 2 3 4");
  // This is the file the name "." would lead to, "." followed by ".dat".
  dir_.Write("database/..dat", "1 2 3 4");
  dir_.Write("database/sub/x.dat", "1 2 3 4");
  Model("ok", "1 2 3 4");
  // A missing file also gives code 7, so the refusals prove something only where the file exists.
  // "../evil", "sub/x" and "./ok" would all reach readable files with four numbers. Backslashes
  // are refused too, although on POSIX systems they are ordinary characters in a name.
  const char* names[] = {"",       ".",           "..",   "../evil", "..\\evil", "sub/x",
                         "sub\\x", "/etc/passwd", "./ok", "ok/",     "\\ok"};
  for (const char* name : names) {
    SCOPED_TRACE(testing::Message() << "name '" << name << "'");
    EXPECT_EQ(FatalCodeOf([name] { LoadFromDatabase(name, 4); }), 7);
  }
  // The plain name still loads, so "./ok" and "ok/" were refused for their form and not for a
  // fault in the file.
  EXPECT_EQ(LoadFromDatabase("ok", 4)[0], 1.0);
}

// Paths compare element by element, so "./database" would not equal "database": the result has to
// be normalized. "sub/.." collapses to the current directory and leaves one folder, while a
// leading ".." cannot be collapsed and stays.
TEST(ModelFolders, BesideTheNetworkFileThenTheCurrentDirectory) {
  using Folders = std::vector<std::filesystem::path>;
  const struct {
    const char* networkPath;
    Folders folders;
  } cases[] = {
      {"examples/amplifier.txt", {"examples/database", "database"}},
      {"/home/user/circuits/amp.txt", {"/home/user/circuits/database", "database"}},
      {"../amp.txt", {"../database", "database"}},
      // The file's folder is the current directory: one folder.
      {"amp.txt", {"database"}},
      {"./amp.txt", {"database"}},
      {"sub/../amp.txt", {"database"}},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.networkPath);
    EXPECT_EQ(ModelFolders(test.networkPath), test.folders);
  }
}

// T1 lies in both folders with different numbers, so the first value tells which was read: 1 from
// near/database, 5 from database.
TEST_F(ModelFiles, TheFirstFolderThatHoldsTheFileIsUsed) {
  dir_.Write("near/database/T1.dat", "1 2 3 4\n");
  Model("T1", "5 6 7 8\n");
  Model("T2", "9 10 11 12\n");
  const std::vector<std::filesystem::path> folders = ModelFolders("near/network.txt");
  EXPECT_EQ(LoadModelParameters("T1", 4, folders)[0], 1.0);
  // Not beside the network file: the current directory's database/, as stored setups have it.
  EXPECT_EQ(LoadModelParameters("T2", 4, folders)[0], 9.0);
  // When no folder has the file, the message names every path tried, in search order.
  const auto caught = CaughtErrorOf([&] { LoadModelParameters("T3", 4, folders); });
  EXPECT_EQ(caught.code, 7);
  EXPECT_EQ(caught.detail,
            "no model file 'T3': neither near/database/T3.dat nor database/T3.dat exists");
}

// Only a path that does not exist lets the search go on to the next folder. If the directory were
// skipped, the load would return 5 6 7 8 and no error would be caught.
TEST_F(ModelFiles, AFileBesideTheNetworkFileThatCannotBeReadIsNotPassedBy) {
  // Falling back to another folder would read a different model than the one the file has.
  std::filesystem::create_directories(dir_.path() / "near" / "database" / "T1.dat");
  Model("T1", "5 6 7 8\n");
  const auto caught =
      CaughtErrorOf([] { LoadModelParameters("T1", 4, ModelFolders("near/network.txt")); });
  EXPECT_EQ(caught.code, 7);
  EXPECT_EQ(caught.detail, "near/database/T1.dat: is a directory, not a file");
}

// A FIFO used to block the read for ever.
TEST_F(ModelFiles, FifoIsRefusedInsteadOfWaitedFor) {
  // mkfifo does not create parent directories, and this test writes no model that would have made
  // database/.
  std::filesystem::create_directories(dir_.path() / "database");
  ASSERT_EQ(mkfifo((dir_.path() / "database" / "P.dat").c_str(), 0600), 0);
  // Opening a FIFO for reading normally waits for a writer, and there is none here, so a
  // regression shows up as a hanging test and not as a failed check.
  const auto caught = CaughtErrorOf([] { LoadFromDatabase("P", 3); });
  EXPECT_EQ(caught.code, 7);
  EXPECT_EQ(caught.detail, "database/P.dat: is not a regular file (a device, FIFO or socket)");
}

// One long run of digits used to be read into memory whole.
TEST_F(ModelFiles, OverLongNumberIsAMalformedModelFile) {
  // A 1 and 99 zeros: exactly 100 characters, the longest number accepted, with the value 1e99.
  const std::string longest = "1" + std::string(kMaxModelNumberLength - 1, '0');
  Model("T1", "2700 " + longest + " 220 18e-6\n");
  EXPECT_EQ(LoadFromDatabase("T1", 4)[1], 1e99);
  // The limit counts characters, not size: "1e" with 200 zeros is just 1 in value and is refused
  // all the same. The message gives the position and leaves out the number's text, which could be
  // millions of digits long.
  const struct {
    const char* label;
    std::string content;
    std::string detail;
  } cases[] = {
      {"one digit more", "2700\n" + longest + "0 220 18e-6\n",
       "database/T1.dat:2: number 2 of 4 is longer than 100 characters"},
      {"five million digits", std::string(5'000'000, '7'),
       "database/T1.dat:1: number 1 of 4 is longer than 100 characters"},
      {"a long fraction", "0." + std::string(200, '3'),
       "database/T1.dat:1: number 1 of 4 is longer than 100 characters"},
      {"a long exponent", "1e" + std::string(200, '0'),
       "database/T1.dat:1: number 1 of 4 is longer than 100 characters"},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.label);
    Model("T1", test.content);
    const auto caught = CaughtErrorOf([] { LoadFromDatabase("T1", 4); });
    EXPECT_EQ(caught.code, 7);
    EXPECT_EQ(caught.detail, test.detail);
  }
}

// Input that runs out is reported as a count without a line; text that is no number is reported
// with its line and position. In "2.2k" the 2.2 is accepted as number 3, so the "k" is blamed as
// number 4. In "18e" the e belongs to the number, so the whole "18e" is quoted.
TEST_F(ModelFiles, MalformedFilesNameTheLineAndTheNumber) {
  const struct {
    const char* label;
    const char* content;
    std::string detail;
  } cases[] = {
      {"empty", "", "database/T1.dat: 0 of 4 numbers"},
      {"three of four", "2700\n1.5e-4\n220\n", "database/T1.dat: 3 of 4 numbers"},
      {"unit letter", "2700 1.5e-4\n2.2k 18e-6\n",
       "database/T1.dat:2: 'k' is not a number (number 4 of 4); a model file holds plain numbers "
       "such as 2700 or 1.5e-4, without unit letters"},
      {"comment line", "# h-parameters\n2700 1.5e-4 220 18e-6\n",
       "database/T1.dat:1: '#' is not a number (number 1 of 4); a model file holds plain numbers "
       "such as 2700 or 1.5e-4, without unit letters"},
      {"exponent without digits", "2700 1.5e-4 220 18e\n",
       "database/T1.dat:1: '18e' is not a number (number 4 of 4); a model file holds plain "
       "numbers such as 2700 or 1.5e-4, without unit letters"},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.label);
    Model("T1", test.content);
    const auto caught = CaughtErrorOf([] { LoadFromDatabase("T1", 4); });
    EXPECT_EQ(caught.code, 7);
    EXPECT_EQ(caught.detail, test.detail);
  }
}

// "1e999" read as infinity without a word, where the network file warns about "1e400".
TEST_F(ModelFiles, NumberTooLargeForADoubleReadsAsInfinityWithAWarningAtItsLine) {
  const struct {
    const char* label;
    const char* content;
    std::vector<std::string> warnings;  // FILE:LINE: TEXT
  } cases[] = {
      {"1e999 on line 2",
       "2700\n1e999 220\n18e-6\n",
       {"database/T1.dat:2: '1e999' is too large: it reads as infinity"}},
      {"a negative one and a second",
       "-1e400 1.5e-4\n\n220 2e308\n",
       {"database/T1.dat:1: '-1e400' is too large: it reads as -infinity",
        "database/T1.dat:3: '2e308' is too large: it reads as infinity"}},
      {"the largest double is no warning", "1.7976931348623157e308 1e-999 220 18e-6\n", {}},
      {"beyond the numbers needed nothing is read", "2700 1.5e-4 220 18e-6 1e999\n", {}},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.label);
    Model("T1", test.content);
    std::vector<Diagnostic> warnings;
    // The list of warnings is optional; an overflow is no error, so the load still returns four
    // values.
    const std::vector<double> values = LoadModelParameters("T1", 4, {"database"}, &warnings);
    std::vector<std::string> lines;
    for (const Diagnostic& warning : warnings) lines.push_back(FormatDiagnostic(warning));
    EXPECT_EQ(lines, test.warnings);
    // The values are what they were without the warning.
    EXPECT_EQ(values, LoadFromDatabase("T1", 4));
  }
  // Written anew because the loop left its last case, which has no infinity among its first four
  // numbers, in T1.dat.
  Model("T1", "2700\n1e999 220\n18e-6\n");
  EXPECT_EQ(LoadFromDatabase("T1", 4)[1], std::numeric_limits<double>::infinity());
}

// The name holds an escape and a bell character, which a terminal would act on if they were
// printed raw. It appears twice in the message, quoted and within the path, and both must be
// escaped. The name itself is not refused: the search runs and finds no such file.
TEST_F(ModelFiles, ControlCharactersOfANameAreShownEscaped) {
  const auto caught = CaughtErrorOf([] { LoadFromDatabase("\x1B]0;x\x07", 4); });
  EXPECT_EQ(caught.code, 7);
  EXPECT_EQ(caught.detail,
            "no model file '\\x1B]0;x\\x07': database/\\x1B]0;x\\x07.dat does not exist");
}

}  // namespace
