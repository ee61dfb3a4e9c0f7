// `vizerad-cli export-spice` as a user runs it.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "process_runner.h"

namespace fs = std::filesystem;
using spice_test::ProcessResult;
using spice_test::ReadFile;
using spice_test::RunProcess;
using spice_test::ScratchDir;
using spice_test::WriteFile;

namespace {

// VIZERAD_CLI_PATH and VIZERAD_SOURCE_DIR are macros that must already be defined as path strings
// when this file is compiled.
const fs::path kCli = VIZERAD_CLI_PATH;
const fs::path kExamples = fs::path(VIZERAD_SOURCE_DIR) / "examples";

// Puts the subcommand in front of the arguments. Relative file names resolve against directory, so
// "amplifier.txt" is found in kExamples, while the captured stdout and stderr files go to scratch.
ProcessResult Export(const std::vector<std::string>& arguments, const fs::path& directory,
                     const fs::path& scratch) {
  std::vector<std::string> words = {"export-spice"};
  words.insert(words.end(), arguments.begin(), arguments.end());
  return RunProcess(kCli, words, directory, scratch);
}

// Lists the entries directly inside folder, subfolders included by name but not entered.
// directory_iterator gives no particular order, so the names are sorted before a test compares
// them with a fixed list.
std::vector<std::string> Names(const fs::path& folder) {
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

TEST(ExportSpiceCommand, WritesTheDeckToStandardOutput) {
  ScratchDir scratch;
  const ProcessResult run = Export({"amplifier.txt"}, kExamples, scratch.path());
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  // rfind with position 0 can only match at the very start, so this checks the title line as a
  // prefix.
  EXPECT_EQ(run.out.rfind("Vizerad: Amplifier stage\n", 0), 0u);
  EXPECT_NE(run.out.find("\nwrdata vizerad.data v(2)\n"), std::string::npos);
  EXPECT_NE(run.out.find("model file ./database/OP1.dat"), std::string::npos);
  const std::string end = "\nquit\n.endc\n.end\n";
  // Must stop the test here: on a shorter output the unsigned subtraction below would wrap round
  // and substr would throw.
  ASSERT_GT(run.out.size(), end.size());
  EXPECT_EQ(run.out.substr(run.out.size() - end.size()), end);
}

TEST(ExportSpiceCommand, WritesOutWholeAndNamesTheDataFileAfterIt) {
  ScratchDir scratch;
  const fs::path folder = scratch.path() / "out";
  fs::create_directories(folder);
  // The file exists beforehand with other content, so the final comparison fails if the command
  // appends to it or leaves it alone.
  WriteFile(folder / "stage.cir", "an older deck\n");
  const ProcessResult toFile =
      Export({"amplifier.txt", "-o", (folder / "stage.cir").string()}, kExamples, scratch.path());
  EXPECT_EQ(toFile.status, 0) << toFile.err;
  EXPECT_EQ(toFile.out, "");
  EXPECT_EQ(toFile.err, "");
  // Nothing but the deck is left in its folder.
  EXPECT_EQ(Names(folder), std::vector<std::string>{"stage.cir"});
  // The deck on standard output is the reference: the one in the file may differ only in the name
  // of its data file. That name is taken from OUT without its folder and with .cir replaced, so
  // out/stage.cir gives stage.data.
  const ProcessResult toOutput = Export({"amplifier.txt"}, kExamples, scratch.path());
  std::string expected = toOutput.out;
  for (std::size_t at = expected.find("vizerad.data"); at != std::string::npos;
       at = expected.find("vizerad.data", at)) {
    // 12 is the length of "vizerad.data". The search resumes at the replaced spot and still ends,
    // because "stage.data" does not contain the searched name.
    expected.replace(at, 12, "stage.data");
  }
  EXPECT_EQ(ReadFile(folder / "stage.cir"), expected);
}

TEST(ExportSpiceCommand, LeavesOutUntouchedWhenItFails) {
  ScratchDir scratch;
  const fs::path folder = scratch.path() / "out";
  // A folder that bears the name of the output file makes the write fail.
  fs::create_directories(folder / "taken.cir");
  WriteFile(folder / "old.cir", "an older deck\n");
  // The statuses tell the causes apart: 1 for a network file that cannot be used, 3 for an output
  // that cannot be written. Status 2 is kept for usage errors, see UsageErrors.
  struct Case {
    const char* label;
    std::string file;
    std::string out;
    int status;
    std::string stdoutText;
    std::string stderrText;
  };
  // Only the first case names old.cir as OUT. The other two still check that it stays as it was.
  const std::string old = (folder / "old.cir").string();
  const std::string taken = (folder / "taken.cir").string();
  const std::string nowhere = (folder / "missing" / "deck.cir").string();
  const Case cases[] = {
      {"the network file is missing", "no-such-file.txt", old, 1,
       "\n\nErrorcode: 1 String: Config file: File not found\n",
       "no-such-file.txt: error: does not exist\n"},
      {"OUT is a folder", "amplifier.txt", taken, 3, "",
       "vizerad-cli: cannot write " + taken + ": Is a directory\n"},
      {"OUT's folder is missing", "amplifier.txt", nowhere, 3, "",
       "vizerad-cli: cannot write " + nowhere + ": No such file or directory\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const ProcessResult run = Export({c.file, "-o", c.out}, kExamples, scratch.path());
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.out, c.stdoutText);
    EXPECT_EQ(run.err, c.stderrText);
    EXPECT_EQ(ReadFile(folder / "old.cir"), "an older deck\n");
    EXPECT_TRUE(fs::is_directory(folder / "taken.cir"));
    EXPECT_TRUE(fs::is_empty(folder / "taken.cir"));
    // Also shows that no temporary file stays behind and that the missing folder was not created.
    // The extra parentheses keep the preprocessor from splitting the macro argument at the commas
    // in the braces.
    EXPECT_EQ(Names(folder), (std::vector<std::string>{"old.cir", "taken.cir"}));
  }
}

TEST(ExportSpiceCommand, ReportsWhatTheDeckCannotExpressAndWritesItAllTheSame) {
  ScratchDir scratch;
  WriteFile(scratch.path() / "zero-h11.txt",
            "/Schaltungsbezeichnung\nZero h11\n/Amplitude\n1\n/Frequenz\n100\n"
            "/Anfangsfrequenz\n10\n/Endfrequenz\n1k\n/Anzahl_Stuetzwerte\n9\n"
            "/unabhaengige_Knoten\n2\n/Widerstaende\n1 2 1k\n2 0 1k\nNULL\n"
            "/Transistoren\nT1\n0\n0 1e-4 100 1e-5\n1 2 0\nNULL\n");
  const ProcessResult run =
      Export({"zero-h11.txt", "-o", "deck.cir"}, scratch.path(), scratch.path());
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "");
  const std::string deck = ReadFile(scratch.path() / "deck.cir");
  std::vector<std::string> lines;
  for (std::size_t start = 0; start < deck.size();) {
    const std::size_t end = deck.find('\n', start);
    lines.push_back(deck.substr(start, end - start));
    start = end + 1;
  }
  int line = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].rfind("* NOT WRITTEN:", 0) == 0) line = static_cast<int>(i) + 1;
  }
  // 0 means that no marker was found; the message expected below would then carry a meaningless
  // line number.
  ASSERT_GT(line, 0) << deck;
  // The warnings of analyse first, then what the deck cannot express.
  EXPECT_EQ(run.err,
            "zero-h11.txt:22: warning: h11 of 'T1' is 0: its stamped conductances are "
            "infinite\nzero-h11.txt: warning: H is not finite at 12 of 12 points: "
            "transistor 1 ('T1', base 1, collector 2, emitter 0) has h11 = 0, which its stamp "
            "divides by\ndeck.cir:" +
                std::to_string(line) +
                ": zero-h11.txt: transistor 1 ('T1', base 1, collector 2, emitter 0): the "
                "program's stamp divides by h11 = 0; ngspice cannot compute the "
                "program's circuit\n");
  // The deck is written to its end although the status is 1.
  EXPECT_NE(deck.find("\n.end\n"), std::string::npos);
}

// A file that analyse stops on (node 3 connected to nothing: code 20) got status 0 and a deck
// that claims to reproduce results there are none of.
TEST(ExportSpiceCommand, StopsWhereAnalyseStopsWithTheSameErrorAndDetail) {
  ScratchDir scratch;
  WriteFile(scratch.path() / "floating.txt",
            "/Amplitude\n1\n/Frequenz\n100\n/Anfangsfrequenz\n10\n/Endfrequenz\n1k\n"
            "/Anzahl_Stuetzwerte\n10\n/unabhaengige_Knoten\n3\n/Widerstaende\n1 2 1k\n2 0 1k\n"
            "NULL\n");
  // Calls RunProcess directly because Export would put export-spice in front. This run is the
  // baseline that both exports below must match in status, stdout and stderr.
  const ProcessResult analyse =
      RunProcess(kCli, {"analyse", "floating.txt"}, scratch.path(), scratch.path());
  ASSERT_EQ(analyse.status, 1);
  const std::string consoleLine =
      "\n\nErrorcode: 20 String: Matrix-Multiplication: Unable to create inverse. Possible cause: "
      "too many independend nodes\n";
  const std::string detail =
      "floating.txt: error: node 3 is not connected to ground or the rest of the network\n";
  EXPECT_EQ(analyse.out, consoleLine);
  EXPECT_EQ(analyse.err, detail);

  const ProcessResult toOutput = Export({"floating.txt"}, scratch.path(), scratch.path());
  EXPECT_EQ(toOutput.status, 1);
  EXPECT_EQ(toOutput.out, consoleLine);
  EXPECT_EQ(toOutput.err, detail);

  // With -o the same failure must also leave an existing OUT as it was. The runner's capture files
  // appear in the listing below because scratch is the working folder too.
  WriteFile(scratch.path() / "old.cir", "an older deck\n");
  const ProcessResult toFile =
      Export({"floating.txt", "-o", "old.cir"}, scratch.path(), scratch.path());
  EXPECT_EQ(toFile.status, 1);
  EXPECT_EQ(toFile.out, consoleLine);
  EXPECT_EQ(toFile.err, detail);
  EXPECT_EQ(ReadFile(scratch.path() / "old.cir"), "an older deck\n");
  EXPECT_EQ(Names(scratch.path()),
            (std::vector<std::string>{"floating.txt", "old.cir", "process-stderr.txt",
                                      "process-stdout.txt"}));
}

// A resistor of 1e-160 ohm: the program's results are nan at every point, which ngspice's
// will not be; export-spice says so as analyse does, and writes the deck.
TEST(ExportSpiceCommand, WarnsAsAnalyseDoes) {
  ScratchDir scratch;
  WriteFile(scratch.path() / "tiny.txt",
            "/Amplitude\n1\n/Frequenz\n100\n/Anfangsfrequenz\n10\n/Endfrequenz\n1k\n"
            "/Anzahl_Stuetzwerte\n2\n/unabhaengige_Knoten\n2\n/Widerstaende\n1 2 1e-160\nNULL\n"
            "/Kapazitaeten\n2 0 1u\nNULL\n");
  const ProcessResult analyse =
      RunProcess(kCli, {"analyse", "tiny.txt"}, scratch.path(), scratch.path());
  // The text of analyse is pinned in full first, so that the later comparison of run.err with
  // analyse.err cannot pass on two empty strings.
  EXPECT_EQ(
      analyse.err,
      "tiny.txt: warning: H is not finite at 5 of 5 points: resistor 1 (R1, nodes 1 and 2) is "
      "1e-160 ohm, outside the 1e-150 ... 1e+150 that the analysis computes with\n");
  const ProcessResult run = Export({"tiny.txt", "-o", "tiny.cir"}, scratch.path(), scratch.path());
  // A result that is not finite is only a warning here, unlike h11 = 0 above, which the deck
  // cannot express and which gives status 1.
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, analyse.err);
  EXPECT_NE(ReadFile(scratch.path() / "tiny.cir").find("\n.end\n"), std::string::npos);
}

TEST(ExportSpiceCommand, UsageErrors) {
  struct Case {
    std::vector<std::string> arguments;
    std::string reason;
  };
  // None of these input files exists, yet the expected message is about the arguments, so they
  // must be checked before FILE is opened. The last two cases show the data name being derived
  // first, "my deck.cir" to "my deck.data", and then refused for its characters.
  const Case cases[] = {
      {{}, "no FILE given"},
      {{"a.txt", "b.txt"}, "more than one FILE given"},
      {{"a.txt", "-o"}, "-o needs a file name"},
      {{"a.txt", "-o", ""}, "-o needs a file name"},
      {{"a.txt", "--format", "csv"}, "unknown option '--format'"},
      {{"a.txt", "-o", "my deck.cir"},
       "the deck would write its data to 'my deck.data', but ngspice's command language reads "
       "characters other than ASCII letters, digits, '.', '_' and '-' as commands: choose "
       "another name for OUT"},
      {{"a.txt", "-o", "x;shell rm y.cir"},
       "the deck would write its data to 'x;shell rm y.data', but ngspice's command language "
       "reads characters other than ASCII letters, digits, '.', '_' and '-' as commands: "
       "choose another name for OUT"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reason);
    // A new folder for each case keeps a file written by one case from showing up in the listing
    // of the next.
    ScratchDir scratch;
    const ProcessResult run = Export(c.arguments, scratch.path(), scratch.path());
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "vizerad-cli: " + c.reason + "\nsee vizerad-cli --help\n");
    // Nothing was written but the runner's own capture files.
    EXPECT_EQ(Names(scratch.path()),
              (std::vector<std::string>{"process-stderr.txt", "process-stdout.txt"}));
  }
}

TEST(ExportSpiceCommand, HelpNamesIt) {
  ScratchDir scratch;
  const ProcessResult run = RunProcess(kCli, {"--help"}, scratch.path(), scratch.path());
  EXPECT_EQ(run.status, 0);
  // The leading blanks and the newline pin the whole usage line, not just a mention of the
  // command.
  EXPECT_NE(run.out.find("  vizerad-cli export-spice FILE [-o OUT.cir]\n"), std::string::npos);
}

}  // namespace
