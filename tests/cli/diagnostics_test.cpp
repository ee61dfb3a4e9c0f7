// What vizerad-cli says beside its results: warnings and an error's detail on standard error,
// the warnings in the JSON output, and failed writes.

#include "app/output/diagnostics.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/output/result_formats.h"
#include "cli/commands.h"

namespace fs = std::filesystem;

namespace {

// Checks which text of an analyse or render run lands on standard output, which on standard error
// and which in the JSON, mostly by exact comparison. A test writes a network file into a Scratch
// folder, runs it and compares the status and streams held in a CliRun. RunCli goes through a
// shell, so it covers the real program with its working directory and redirected output.
// RunAnalyseInProcess calls the command function on temporary streams instead, and a few tests
// call a formatting or writing function directly. LowPass supplies the common network, and the
// expected line numbers depend on its layout.
std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// A fresh directory for the files of one test, removed afterwards.
class Scratch {
 public:
  Scratch() {
    std::string pattern = (fs::temp_directory_path() / "vizerad-cli-diagnostics-XXXXXX").string();
    // mkdtemp replaces the XXXXXX inside the string itself, so the name is taken from pattern
    // afterwards. ADD_FAILURE is used because the fatal ASSERT macros return from the function,
    // which a constructor does not allow.
    if (mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "mkdtemp failed";
    path_ = pattern;
  }
  ~Scratch() {
    // The overload with an error code does not throw on a file system error; an exception leaving
    // a destructor would end the whole test program.
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  const fs::path& path() const { return path_; }
  void Write(const std::string& name, const std::string& bytes) const {
    // The name may hold subfolders, which are made first because ofstream creates no directories.
    fs::create_directories((path_ / name).parent_path());
    // The temporary stream closes at the end of this statement, so the bytes are on file before
    // the CLI is started. Binary mode keeps them as given, which the Windows-1252 tests need.
    std::ofstream(path_ / name, std::ios::binary) << bytes;
  }

 private:
  fs::path path_;
};

struct CliRun {
  // Stays -1 when no normal exit status could be read, a value that no expected status equals.
  int status = -1;
  std::string out;
  std::string err;
};

// Runs vizerad-cli with `arguments` (quoted for the shell) in `directory`. Standard output
// goes to `stdoutTarget` when one is given (and is then not captured).
CliRun RunCli(const fs::path& directory, const std::string& arguments,
              const std::string& stdoutTarget = "") {
  // The captured streams get a folder of their own, so they do not turn up among the files of the
  // directory under test.
  Scratch capture;
  const fs::path out = capture.path() / "out";
  const fs::path err = capture.path() / "err";
  std::string target = stdoutTarget;
  if (target.empty()) {
    target = '\'';
    target += out.string();
    target += '\'';
  }
  // The cd makes relative file names in the arguments work and appear unchanged in the messages,
  // as in guess.txt:14. The paths stand in single quotes and so must not contain one; arguments
  // and a given target go to the shell as they are. Input from /dev/null keeps a run from waiting
  // on the terminal.
  const std::string command = "cd '" + directory.string() + "' && '" VIZERAD_CLI_PATH "' " +
                              arguments + " >" + target + " 2>'" + err.string() + "' </dev/null";
  const int raw = std::system(command.c_str());
  CliRun run;
  // system returns an encoded wait status, not the exit code, so it has to be unpacked before it
  // is compared with 0, 1 or 3.
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  // With a stdoutTarget this file was not created, and ReadAll gives an empty string for a file it
  // cannot open.
  run.out = ReadAll(out);
  run.err = ReadAll(err);
  return run;
}

const fs::path kSource = VIZERAD_SOURCE_DIR;

// Lines 1 to 17: an RC low-pass, 1 ohm and 1 F, with the resistor's value on line 14.
std::string LowPass(const std::string& resistor) {
  return "/Amplitude\n1\n/Frequenz\n0.1\n/Anfangsfrequenz\n0.01\n/Endfrequenz\n1\n"
         "/Anzahl_Stuetzwerte\n4\n/unabhaengige_Knoten\n2\n/Widerstaende\n1 2 " +
         resistor + "\nNULL\n/Kapazitaeten\n2 0 1\nNULL\n";
}

TEST(AnalyseWarnings, GoToStandardErrorAndLeaveTheResultsAlone) {
  Scratch dir;
  dir.Write("guess.txt", LowPass("1K"));
  dir.Write("plain.txt", LowPass("1"));
  const CliRun guess = RunCli(dir.path(), "analyse guess.txt");
  const CliRun plain = RunCli(dir.path(), "analyse plain.txt");
  EXPECT_EQ(guess.status, 0);
  EXPECT_EQ(guess.err,
            "guess.txt:14: warning: resistor value '1K' reads as 1: 'K' is no unit letter; did "
            "you mean k?\n");
  EXPECT_EQ(plain.err, "");
  // 1K reads as 1 ohm, exactly as before there were warnings.
  EXPECT_EQ(guess.out, plain.out);
  // The first 35 characters are the first four column names with their commas. This rules out that
  // the two outputs are equal merely because both are empty.
  EXPECT_EQ(guess.out.substr(0, 35), "k,frequency_hz,magnitude,phase_deg,");
}

TEST(AnalyseWarnings, AreTheLastMemberOfTheJson) {
  Scratch dir;
  dir.Write("guess.txt", LowPass("1,5"));
  const CliRun run = RunCli(dir.path(), "analyse guess.txt --format json");
  // Stops here on a failed run: standard output then holds the Errorcode text, and parsing that as
  // JSON would throw.
  ASSERT_EQ(run.status, 0) << run.err;
  // ordered_json keeps the members in the order they were written; the plain json type sorts them
  // by name, which would hide a wrong order.
  const nlohmann::ordered_json document = nlohmann::ordered_json::parse(run.out);
  std::vector<std::string> keys;
  for (const auto& item : document.items()) keys.push_back(item.key());
  // The indexes below subtract up to 3 from an unsigned size, which would wrap round on a shorter
  // list.
  ASSERT_GE(keys.size(), 3u);
  EXPECT_EQ(keys[keys.size() - 3], "points");
  EXPECT_EQ(keys[keys.size() - 2], "measurements");
  EXPECT_EQ(keys.back(), "warnings");
  // The raw string needs the delimiter json because its text contains a closing parenthesis
  // followed by a quote, which would end a plain raw string early.
  const nlohmann::json expected = nlohmann::json::parse(R"json([{
      "file": "guess.txt", "line": 14,
      "text": "resistor value '1,5' reads as 1: ',5' is not read (a decimal point is written '.')"
}])json");
  // Converting to the sorting json type gives both sides the same type and leaves the member order
  // inside a warning out of the comparison.
  EXPECT_EQ(nlohmann::json(document["warnings"]), expected);
  EXPECT_EQ(run.err,
            "guess.txt:14: warning: resistor value '1,5' reads as 1: ',5' is not read (a "
            "decimal point is written '.')\n");
}

TEST(AnalyseWarnings, NoWarningsMemberWithoutWarnings) {
  const CliRun run = RunCli(kSource / "examples", "analyse amplifier.txt --format json");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  const nlohmann::ordered_json document = nlohmann::ordered_json::parse(run.out);
  // Without warnings the member is left out altogether, not written as an empty list, so
  // measurements moves to the last place.
  EXPECT_FALSE(document.contains("warnings"));
  std::vector<std::string> keys;
  for (const auto& item : document.items()) keys.push_back(item.key());
  ASSERT_GE(keys.size(), 2u);
  EXPECT_EQ(keys[keys.size() - 2], "points");
  EXPECT_EQ(keys.back(), "measurements");
}

TEST(AnalyseWarnings, TextsThatAreNoUtf8AreWindows1252InTheJson) {
  // nlohmann's dump throws on bytes that are no UTF-8: a warning quoting a Windows-1252 line
  // must be converted first.
  NetworkDescription network;
  SweepResults results;
  ReadWarnings warnings;
  // The byte E4 is a-umlaut in Windows-1252. The escape ends before the t, which is no hexadecimal
  // digit.
  warnings.Add({"net.txt", 3, "'/Kapazit\xE4ten' is no keyword"});
  const nlohmann::json parsed =
      nlohmann::json::parse(FormatJson(network, results, BodeValues{}, warnings));
  // U+00E4 becomes the two bytes C3 A4 in UTF-8, and the rest of the text is unchanged.
  EXPECT_EQ(parsed["warnings"][0]["text"], "'/Kapazit\xC3\xA4ten' is no keyword");
  EXPECT_EQ(parsed["warnings"][0]["line"], 3);
}

TEST(AnalyseWarnings, ThoseNotListedAreCounted) {
  ReadWarnings warnings;
  // Two more than the limit are added, so the list should hold kMaxListed warnings and one closing
  // entry that counts the other 2.
  for (std::size_t i = 0; i < ReadWarnings::kMaxListed + 2; ++i) {
    warnings.Add({"net.txt", 20, "w"});
  }
  const nlohmann::json list = WarningsJson(warnings);
  ASSERT_EQ(list.size(), ReadWarnings::kMaxListed + 1);
  EXPECT_EQ(list.back()["text"], "2 more warnings are not listed");
  EXPECT_EQ(list.back()["line"], 0);
}

// What RunAnalyseCommand wrote on its two streams, and its status.
CliRun RunAnalyseInProcess(const std::string& path, OutputFormat format) {
  // The temporary files delete themselves when closed. The working directory is not changed here,
  // so callers pass absolute paths.
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  CliRun run;
  run.status = RunAnalyseCommand(path, format, out, err);
  // Reads a stream from its start to its end and closes it, so it can be applied once to each
  // stream. The rewind is also what permits reading after writing on the same stream.
  const auto drain = [](std::FILE* file) {
    std::rewind(file);
    std::string text;
    char buffer[4096];
    for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, file)) > 0;) {
      // The buffer has no terminating zero, so the count from fread decides how much is appended.
      text.append(buffer, got);
    }
    std::fclose(file);
    return text;
  };
  run.out = drain(out);
  run.err = drain(err);
  return run;
}

TEST(AnalyseWarnings, NodeAboveTheNodeCountIsNamedOnStandardErrorAndInTheJson) {
  // An RC low-pass of two nodes whose capacitor, on line 17, was typed at node 3.
  const std::string rc =
      "/Amplitude\n1\n/Frequenz\n100\n/Anfangsfrequenz\n10\n/Endfrequenz\n1k\n"
      "/Anzahl_Stuetzwerte\n4\n/unabhaengige_Knoten\n2\n/Widerstaende\n1 2 1k\nNULL\n"
      "/Kapazitaeten\n";
  Scratch dir;
  dir.Write("typo.txt", rc + "3 0 1u\nNULL\n");
  dir.Write("without.txt", rc + "NULL\n");
  const std::string typo = (dir.path() / "typo.txt").string();
  const std::string warning = "node 3 is above the node count 2 and is taken as ground (C1)";

  const CliRun csv = RunAnalyseInProcess(typo, OutputFormat::Csv);
  EXPECT_EQ(csv.status, kExitOk);
  EXPECT_EQ(csv.err, typo + ":17: warning: " + warning + "\n");
  // The capacitor is at ground: the results are those of the resistor alone, |H| = 1 at every
  // point, as before the warning.
  const CliRun without =
      RunAnalyseInProcess((dir.path() / "without.txt").string(), OutputFormat::Csv);
  EXPECT_EQ(without.err, "");
  EXPECT_EQ(csv.out, without.out);
  std::istringstream rows(csv.out);
  std::string row;
  // Skips the header row, so the loop counts data rows.
  std::getline(rows, row);
  int points = 0;
  while (std::getline(rows, row)) {
    std::istringstream fields(row);
    std::string k, frequency, magnitude;
    std::getline(fields, k, ',');
    std::getline(fields, frequency, ',');
    std::getline(fields, magnitude, ',');
    // Compared as text: the magnitude must be written as exactly 1, not as a value close to it.
    EXPECT_EQ(magnitude, "1") << row;
    ++points;
  }
  // The file asks for 4 values. The sweep then has 4 + 1 steps and so 6 points with both ends, and
  // the source frequency adds a seventh.
  EXPECT_EQ(points, 4 + 3);

  const CliRun json = RunAnalyseInProcess(typo, OutputFormat::Json);
  ASSERT_EQ(json.status, kExitOk) << json.err;
  const nlohmann::json document = nlohmann::json::parse(json.out);
  // Each inner pair begins with a string, so the library makes an object of the three pairs, and
  // the outer braces make a list holding it.
  const nlohmann::json expected = {{{"file", typo}, {"line", 17}, {"text", warning}}};
  EXPECT_EQ(document["warnings"], expected);
}

// A resistor of 1e-160 ohm gave nan in every column with status 0 and no word.
TEST(AnalyseWarnings, ResultsThatAreNotFiniteAreNamedOnStandardErrorAndInTheJson) {
  Scratch dir;
  dir.Write("tiny.txt", LowPass("1e-160"));
  const std::string tiny = (dir.path() / "tiny.txt").string();
  const std::string warning =
      "H is not finite at 7 of 7 points: resistor 1 (R1, nodes 1 and 2) is 1e-160 ohm, outside the "
      "1e-150 ... 1e+150 that the analysis computes with";

  const CliRun csv = RunAnalyseInProcess(tiny, OutputFormat::Csv);
  EXPECT_EQ(csv.status, kExitOk);
  EXPECT_EQ(csv.err, tiny + ": warning: " + warning + "\n");
  // The numbers stay what they were: nan in every column after the frequency.
  std::istringstream rows(csv.out);
  std::string row;
  std::getline(rows, row);
  int points = 0;
  while (std::getline(rows, row)) {
    // Finds the second comma, the one after the frequency. The rest of the row starts with that
    // comma and must hold five nan columns.
    const std::size_t frequencyEnd = row.find(',', row.find(',') + 1);
    EXPECT_EQ(row.substr(frequencyEnd), ",nan,nan,nan,nan,nan") << row;
    ++points;
  }
  EXPECT_EQ(points, 4 + 3);

  const CliRun json = RunAnalyseInProcess(tiny, OutputFormat::Json);
  ASSERT_EQ(json.status, kExitOk) << json.err;
  const nlohmann::json document = nlohmann::json::parse(json.out);
  const nlohmann::json expected = {{{"file", tiny}, {"line", 0}, {"text", warning}}};
  EXPECT_EQ(document["warnings"], expected);
}

// The warnings follow what is written: a range within the file's sweep that leaves out its
// frequencies beyond 1e150 Hz has none of the file's.
TEST(AnalyseWarnings, AreThoseOfTheResultsWrittenWithTheExploreOptions) {
  Scratch dir;
  dir.Write("far.txt",
            "/Amplitude\n1\n/Frequenz\n1\n/Anfangsfrequenz\n0.01\n/Endfrequenz\n1e160\n"
            "/Anzahl_Stuetzwerte\n4\n/unabhaengige_Knoten\n2\n/Widerstaende\n1 2 1\nNULL\n"
            "/Kapazitaeten\n2 0 1\nNULL\n");
  const std::string far = (dir.path() / "far.txt").string();
  // Runs the whole command line, option parsing included, and keeps the status and standard error;
  // the results themselves are dropped unread.
  const auto run = [&](std::vector<std::string> options) {
    // The options arrive by value, so the command and file name can be put in front of them here.
    options.insert(options.begin(), {"analyse", far});
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    CliRun result;
    // The leading colons choose the function of the CLI that takes streams, not the helper of the
    // same name above that starts a shell.
    result.status = ::RunCli(options, out, err);
    std::fclose(out);
    std::rewind(err);
    char buffer[4096];
    for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, err)) > 0;) {
      result.err.append(buffer, got);
    }
    std::fclose(err);
    return result;
  };
  const CliRun file = run({});
  EXPECT_EQ(file.status, kExitOk);
  // Points 1 ... 5 lie at 2e159 ... 1e160 Hz; 0.01 and the source frequency 1 Hz are fine.
  EXPECT_EQ(file.err, far +
                          ": warning: the frequency is out of range at 5 of 7 points (from "
                          "2e+159 to 1e+160 Hz, outside 1e-150 ... 1e+150 Hz): their results "
                          "show the limits of the arithmetic, not the circuit\n");
  // The range ends at 10 Hz, so no point written is out of range and the warning must be gone,
  // although the file still asks for 1e160 Hz.
  const CliRun zoomed = run({"--range", "0.01:10"});
  EXPECT_EQ(zoomed.status, kExitOk);
  EXPECT_EQ(zoomed.err, "");
}

TEST(AnalyseErrors, TheDetailGoesToStandardErrorAndTheConsoleLineStays) {
  Scratch dir;
  // Where 1,5 reads as 1 and merely warns, 0,5 reads as 0, which is no valid resistance. The hint
  // about the comma then becomes part of the error, not a warning of its own.
  dir.Write("bad.txt", LowPass("0,5"));
  const CliRun run = RunCli(dir.path(), "analyse bad.txt");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "\n\nErrorcode: 4 String: Config file: resistent specification not correct\n");
  EXPECT_EQ(run.err,
            "bad.txt:14: error: '1 2 0,5' (R1) gives the resistor value 0 ohm, and a value greater "
            "than 0 is needed ('0,5' reads as 0: ',5' is not read (a decimal point is written "
            "'.')); expected: node node value, as in 1 3 10k\n");
}

TEST(AnalyseErrors, WarningsBeforeTheErrorComeFirst) {
  Scratch dir;
  dir.Write("bad.txt", "/Phasenwinkel\n2.2K\n/Amplitude\n-1\n");
  const CliRun run = RunCli(dir.path(), "analyse bad.txt --format json");
  EXPECT_EQ(run.status, 1);
  // Even with --format json a failed run writes the plain Errorcode text and no JSON.
  EXPECT_EQ(run.out, "\n\nErrorcode: 2 String: Config file: Amplitude not defined\n");
  EXPECT_EQ(run.err,
            "bad.txt:2: warning: '2.2K' reads as 2.2: 'K' is no unit letter; did you mean k?\n"
            "bad.txt:4: error: '-1' reads as -1, which means not defined: the source amplitude "
            "in volts is needed\n");
}

// /dev/zero used to be read for ever.
TEST(AnalyseErrors, DeviceFileIsRefusedAtOnce) {
  const CliRun run = RunCli(kSource, "analyse /dev/zero");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "\n\nErrorcode: 1 String: Config file: File not found\n");
  EXPECT_EQ(run.err, "/dev/zero: error: is not a regular file (a device, FIFO or socket)\n");
}

// The op-amp's model file used to be found only when vizerad-cli ran inside examples/.
TEST(AnalyseModelFiles, ExampleReadsFromTheSourceRootAsFromItsFolder) {
  const CliRun inside = RunCli(kSource / "examples", "analyse amplifier.txt");
  const CliRun root = RunCli(kSource, "analyse examples/amplifier.txt");
  ASSERT_EQ(inside.status, 0) << inside.err;
  EXPECT_EQ(root.status, 0) << root.out << root.err;
  // The results name no path, so both runs must agree byte for byte, wherever the model file was
  // looked up from.
  EXPECT_EQ(root.out, inside.out);
  EXPECT_EQ(root.err, "");
}

// Writes to a full disk used to be lost with exit status 0 and a cut-off CSV.
TEST(AnalyseOutput, FailedWriteExitsWith3) {
  for (const char* format : {"csv", "json"}) {
    SCOPED_TRACE(format);
    // Each write to /dev/full fails as on a full disk. Both formats are run to show that each one
    // reports it.
    const CliRun run = RunCli(kSource / "examples",
                              std::string("analyse amplifier.txt --format ") + format, "/dev/full");
    EXPECT_EQ(run.status, kExitOutputFailed);
    EXPECT_EQ(run.err, "vizerad-cli: cannot write the output: No space left on device\n");
  }
}

TEST(AnalyseOutput, WriteOutputReportsAFailure) {
  Scratch dir;
  const fs::path errPath = dir.path() / "err";
  std::FILE* err = std::fopen(errPath.c_str(), "w");
  std::FILE* full = std::fopen("/dev/full", "w");
  ASSERT_NE(err, nullptr);
  ASSERT_NE(full, nullptr);
  // Text this short fits into the stream's buffer, so the failure shows up when the buffer is
  // flushed. WriteOutput therefore has to report it before the fclose below.
  EXPECT_FALSE(WriteOutput("k,frequency_hz\n", full, err));
  std::fclose(full);
  // Closing flushes the message to the file, so this must come before ReadAll.
  std::fclose(err);
  EXPECT_EQ(ReadAll(errPath), "vizerad-cli: cannot write the output: No space left on device\n");
}

// A UTF-8 circuit name used to come out as "TiefpaÃŸ".
TEST(CircuitName, Utf8NameStaysUtf8AndWindows1252IsConverted) {
  Scratch dir;
  // Both files share this network, so the bytes of the name are their one difference.
  const std::string rest = LowPass("1");
  dir.Write("utf8.txt", "/Schaltungsbezeichnung\nTiefpa\xC3\x9F\n" + rest);
  dir.Write("cp1252.txt", "/Schaltungsbezeichnung\nTiefpa\xDF\n" + rest);
  for (const char* file : {"utf8.txt", "cp1252.txt"}) {
    SCOPED_TRACE(file);
    const CliRun run = RunCli(dir.path(), std::string("analyse ") + file + " --format json");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(nlohmann::json::parse(run.out)["circuit_name"], "Tiefpa\xC3\x9F");
  }
}

TEST(CircuitName, TextAsUtf8) {
  EXPECT_EQ(TextAsUtf8("Tiefpa\xC3\x9F"), "Tiefpa\xC3\x9F");
  // DF opens a two-byte sequence in UTF-8, but nothing follows it here. The text is therefore no
  // UTF-8 and is read as Windows-1252.
  EXPECT_EQ(TextAsUtf8("Tiefpa\xDF"), "Tiefpa\xC3\x9F");
  // 80 is the euro sign in Windows-1252 but a control character in Latin-1, so this case tells the
  // two encodings apart.
  EXPECT_EQ(TextAsUtf8("\x80 5"), "\xE2\x82\xAC 5");
  EXPECT_EQ(TextAsUtf8("RC 1k"), "RC 1k");
}

TEST(RenderErrors, TheDetailGoesToStandardError) {
  Scratch dir;
  dir.Write("bad.txt", LowPass("0"));
  // The relative output name is resolved inside the scratch folder, so an image would be removed
  // with it.
  const CliRun run = RunCli(dir.path(), "render bad.txt -o out.png");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "\n\nErrorcode: 4 String: Config file: resistent specification not correct\n");
  // Only the first line: under the leak sanitizer the font library's suppressions follow.
  EXPECT_EQ(
      run.err.substr(0, run.err.find('\n') + 1),
      "bad.txt:14: error: '1 2 0' (R1) gives the resistor value 0 ohm, and a value greater than "
      "0 is needed; expected: node node value, as in 1 3 10k\n");
}

}  // namespace
