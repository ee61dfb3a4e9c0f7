// `vizerad-cli analyse FILE...`: many files in one run.

#include "cli/analyse_files.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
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

const fs::path kExamples = fs::path(VIZERAD_SOURCE_DIR) / "examples";

// What a command wrote on its two streams, and its status.
struct Captured {
  int status = -1;
  std::string out;
  std::string err;
};

// Reads a stream back from its start to its end and closes it, so the caller must not touch the
// handle afterwards. Each chunk is appended by its byte count, not as a C string, which keeps the
// text whole even if it holds null bytes.
std::string Drain(std::FILE* file) {
  // After writing, the position stands behind the last byte, where fread would find nothing. C
  // also asks for a repositioning or a flush between writing to a stream and reading from it.
  std::rewind(file);
  std::string text;
  char buffer[4096];
  std::size_t got = 0;
  while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, got);
  std::fclose(file);
  return text;
}

// Calls `run` inside the test process with two temporary streams in place of standard output and
// standard error. The status is stored first and the streams are drained after `run` has returned,
// so the text is complete by then.
template <typename Run>
Captured Capture(Run run) {
  // tmpfile opens for both writing and reading, and the file vanishes when Drain closes it, so
  // there is nothing to clean up.
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  Captured result;
  result.status = run(out, err);
  result.out = Drain(out);
  result.err = Drain(err);
  return result;
}

// A final newline adds no empty entry, so two terminated lines give a count of 2 and empty text
// gives 0. The tests rely on this when they compare the count with the number of files.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::string Example(const char* name) {
  return (kExamples / name).string();
}

// The single-file output of one file, the yardstick of every batch result.
Captured Single(const std::string& file, OutputFormat format) {
  return Capture(
      [&](std::FILE* out, std::FILE* err) { return RunAnalyseCommand(file, format, out, err); });
}

TEST(AnalyseFiles, JsonLinesKeepTheOrderAndCarryErrorsInPlace) {
  const std::string missing = (kExamples / "no-such-file.txt").string();
  // The amplifier stands first and last on purpose: a duplicate must get a line of its own, and
  // the missing file in second place must not shift the results behind it.
  const std::vector<std::string> files = {Example("amplifier.txt"), missing,
                                          Example("rc-lowpass.txt"), Example("amplifier.txt")};
  // With four files, these are one thread, fewer threads than files and more threads than files.
  // The expected output is the same for all three, so the order in which threads finish must not
  // show.
  for (unsigned threads : {1u, 3u, 8u}) {
    SCOPED_TRACE(threads);
    const Captured run = Capture([&](std::FILE* out, std::FILE* err) {
      return RunAnalyseFilesCommand(files, OutputFormat::JsonLines, out, err, threads);
    });
    // One unreadable file sets the status of the whole run, although the other three are still
    // analysed and written.
    EXPECT_EQ(run.status, kExitFatalError);
    const std::vector<std::string> lines = Lines(run.out);
    // This has to be an ASSERT, because the loop below indexes `lines` by the position in `files`.
    ASSERT_EQ(lines.size(), files.size());
    for (std::size_t i = 0; i < files.size(); ++i) {
      SCOPED_TRACE(files[i]);
      // ordered_json keeps the keys as they were written, which is what lets begin() tell that
      // "file" comes first; the plain json type would sort them.
      nlohmann::ordered_json object = nlohmann::ordered_json::parse(lines[i]);
      ASSERT_TRUE(object.is_object());
      EXPECT_EQ(object.begin().key(), "file");
      EXPECT_EQ(object["file"], files[i]);
      // With "file" taken out, the rest of the object must be exactly what the single-file run
      // prints, so it can be compared as a whole.
      object.erase("file");
      if (files[i] == missing) {
        const nlohmann::ordered_json expected = {{"code", 1},
                                                 {"message", "Config file: File not found"},
                                                 {"detail", missing + ": does not exist"}};
        EXPECT_EQ(object["error"], expected);
        continue;
      }
      const Captured single = Single(files[i], OutputFormat::Json);
      // Both sides are ordered_json, whose objects compare as sequences: the keys must agree in
      // their order as well as in their values.
      EXPECT_EQ(object, nlohmann::ordered_json::parse(single.out));
    }
    EXPECT_NE(run.err.find("vizerad-cli: " + missing + ": error 1: Config file: File not found\n"),
              std::string::npos)
        << run.err;
  }
}

// The batch read and swept each file by itself, so a singular matrix lost the detail that
// the single-file run gives (which nodes reach no ground): "detail": "" in JSON lines and the
// error line alone on standard error.
TEST(AnalyseFiles, ErrorsCarryTheDetailOfTheSingleFileRun) {
  // The process id keeps test processes that run at the same time out of each other's folder.
  const fs::path folder =
      fs::temp_directory_path() / ("vizerad-batch-island-" + std::to_string(getpid()));
  fs::create_directories(folder);
  // The stream that fills this path is a temporary object. It is destroyed at the end of its
  // statement, which flushes and closes the file before the first command opens it.
  const std::string island = (folder / "island.txt").string();
  // Nodes 3 and 4 are joined to each other only.
  std::ofstream(island) << "/Amplitude\n1\n/Frequenz\n100\n/Innenwiderstand\n50\n"
                           "/Lastwiderstand\n1k\n/Anfangsfrequenz\n10\n/Endfrequenz\n1k\n"
                           "/Anzahl_Stuetzwerte\n10\n/unabhaengige_Knoten\n4\n"
                           "/Widerstaende\n1 2 1k\n3 4 1k\nNULL\n";
  const std::string why = "nodes 3 and 4 are not connected to ground or the rest of the network";
  // The same line is expected from the single run and from both batch formats, so it is built
  // once. It begins with the path and carries no error number, unlike the line for a file that is
  // not found.
  const std::string errorLine = island + ": error: " + why + "\n";
  const Captured single = Single(island, OutputFormat::Csv);
  EXPECT_EQ(single.status, kExitFatalError);
  EXPECT_NE(single.err.find(errorLine), std::string::npos) << single.err;

  const std::vector<std::string> files = {island, Example("rc-lowpass.txt")};
  for (OutputFormat format : {OutputFormat::JsonLines, OutputFormat::Csv}) {
    const Captured run = Capture([&](std::FILE* out, std::FILE* err) {
      return RunAnalyseFilesCommand(files, format, out, err, 2);
    });
    EXPECT_EQ(run.status, kExitFatalError);
    EXPECT_NE(run.err.find(errorLine), std::string::npos) << run.err;
    // In CSV the failure shows on standard error and in the status; the JSON lines also carry it
    // in the object of the file, which is checked here.
    if (format == OutputFormat::JsonLines) {
      const std::vector<std::string> lines = Lines(run.out);
      ASSERT_EQ(lines.size(), 2u);
      const nlohmann::ordered_json object = nlohmann::ordered_json::parse(lines[0]);
      EXPECT_EQ(object["error"]["code"], 20);
      // The detail joins path and reason directly, without the word "error" that stands between
      // them on standard error.
      EXPECT_EQ(object["error"]["detail"], island + ": " + why);
    }
  }
  fs::remove_all(folder);
}

// Each file's warnings about its results go with it, as in the run of the file alone.
TEST(AnalyseFiles, WarningsAboutResultsGoWithTheirFile) {
  const fs::path folder =
      fs::temp_directory_path() / ("vizerad-batch-tiny-" + std::to_string(getpid()));
  fs::create_directories(folder);
  const std::string tiny = (folder / "tiny.txt").string();
  // 1e-160 ohm: 1e160 S, whose square overflows at every point.
  std::ofstream(tiny) << "/Amplitude\n1\n/Frequenz\n100\n/Anfangsfrequenz\n10\n"
                         "/Endfrequenz\n1k\n/Anzahl_Stuetzwerte\n2\n/unabhaengige_Knoten\n2\n"
                         "/Widerstaende\n1 2 1e-160\nNULL\n/Kapazitaeten\n2 0 1u\nNULL\n";
  // N = 2 gives N + 3 = 5 points, hence "5 of 5". The square of 1e160 would be 1e320, above the
  // largest double of about 1.8e308.
  const std::string warning =
      "H is not finite at 5 of 5 points: resistor 1 (R1, nodes 1 and 2) is 1e-160 ohm, outside the "
      "1e-150 ... 1e+150 that the analysis computes with";
  // Comparing the whole of standard error, not searching in it, also proves that the warning is
  // written once and nothing else with it.
  EXPECT_EQ(Single(tiny, OutputFormat::Csv).err, tiny + ": warning: " + warning + "\n");

  const std::vector<std::string> files = {Example("rc-lowpass.txt"), tiny};
  const Captured run = Capture([&](std::FILE* out, std::FILE* err) {
    return RunAnalyseFilesCommand(files, OutputFormat::JsonLines, out, err, 2);
  });
  // A warning leaves the status at success; only errors change it in these tests.
  EXPECT_EQ(run.status, kExitOk);
  EXPECT_EQ(run.err, tiny + ": warning: " + warning + "\n");
  const std::vector<std::string> lines = Lines(run.out);
  ASSERT_EQ(lines.size(), 2u);
  // A file without warnings has no such key at all, not an empty array.
  EXPECT_FALSE(nlohmann::ordered_json::parse(lines[0]).contains("warnings"));
  // The outer braces make an array of one object. The actual value is converted from ordered_json
  // to plain json before the comparison, so the order of the keys doesn't matter here.
  const nlohmann::json expected = {{{"file", tiny}, {"line", 0}, {"text", warning}}};
  EXPECT_EQ(nlohmann::json(nlohmann::ordered_json::parse(lines[1])["warnings"]), expected);
  fs::remove_all(folder);
}

TEST(AnalyseFiles, CsvIsOneTableWithALeadingFileColumn) {
  const std::string missing = (kExamples / "no-such-file.txt").string();
  const std::vector<std::string> files = {Example("rc-lowpass.txt"), missing,
                                          Example("amplifier.txt")};
  const Captured run = Capture([&](std::FILE* out, std::FILE* err) {
    return RunAnalyseFilesCommand(files, OutputFormat::Csv, out, err, 2);
  });
  EXPECT_EQ(run.status, kExitFatalError);
  std::string expected =
      "file,k,frequency_hz,magnitude,phase_deg,magnitude_db,phase_unwrapped_deg,group_delay_s\n";
  // The missing file between the two contributes no row to the table, just its line on standard
  // error.
  for (const std::string& file : {files[0], files[2]}) {
    const std::vector<std::string> rows = Lines(Single(file, OutputFormat::Csv).out);
    // Without at least one data row the loop below would add nothing, and two empty tables would
    // count as equal.
    ASSERT_GT(rows.size(), 1u);
    // Starting at 1 skips the header of the single run, since the joint table has one header for
    // both files.
    for (std::size_t i = 1; i < rows.size(); ++i) expected += file + "," + rows[i] + "\n";
  }
  EXPECT_EQ(run.out, expected);
  EXPECT_NE(run.err.find("vizerad-cli: " + missing + ": error 1: Config file: File not found\n"),
            std::string::npos)
      << run.err;
}

TEST(AnalyseFiles, AllFilesGoodExitsZero) {
  const std::vector<std::string> files = {Example("rl-highpass.txt"), Example("rc-lowpass.txt")};
  for (OutputFormat format : {OutputFormat::Csv, OutputFormat::JsonLines}) {
    const Captured run = Capture([&](std::FILE* out, std::FILE* err) {
      // No thread count is passed, so this also covers the default of the last parameter.
      return RunAnalyseFilesCommand(files, format, out, err);
    });
    EXPECT_EQ(run.status, kExitOk);
    EXPECT_EQ(run.err, "");
  }
}

// The scale and explore options reach every file as they reach one alone: each file's rows
// (and JSON object) are, bit for bit, those of the file analysed alone with the options.
TEST(AnalyseFiles, OptionsApplyToEveryFileAsToOneAlone) {
  const std::string a = Example("rc-lowpass.txt"), b = Example("active-bandpass.txt");
  // Each set needs at least two entries, because the trace below prints the first two.
  const std::vector<std::vector<std::string>> optionSets = {
      {"--frequency-axis", "log"},
      {"--magnitude-scale", "db", "--source-frequency", "1234.5"},
      {"--range", "200:3000", "--frequency-axis", "log"},
      {"--source-frequency", "77", "--range", "50:500"},
  };
  for (const std::vector<std::string>& options : optionSets) {
    SCOPED_TRACE(options[0] + " " + options[1]);
    for (const char* format : {"csv", "jsonl"}) {
      SCOPED_TRACE(format);
      std::vector<std::string> arguments = {"analyse", a, b, "--format", format};
      arguments.insert(arguments.end(), options.begin(), options.end());
      // This goes through RunCli with its argument list, not through RunAnalyseFilesCommand, so
      // that the parsing of the options is tested along with their effect.
      const Captured both =
          Capture([&](std::FILE* out, std::FILE* err) { return RunCli(arguments, out, err); });
      ASSERT_EQ(both.status, kExitOk) << both.err;
      std::string expected = std::string(format) == "csv"
                                 ? "file,k,frequency_hz,magnitude,phase_deg,magnitude_db,"
                                   "phase_unwrapped_deg,group_delay_s\n"
                                 : "";
      std::vector<nlohmann::ordered_json> objects;
      for (const std::string& file : {a, b}) {
        // One file is asked for as json where the batch is asked for as jsonl, as the batch line
        // is that same object with "file" in front.
        std::vector<std::string> alone = {"analyse", file, "--format",
                                          std::string(format) == "csv" ? "csv" : "json"};
        alone.insert(alone.end(), options.begin(), options.end());
        const Captured one =
            Capture([&](std::FILE* out, std::FILE* err) { return RunCli(alone, out, err); });
        ASSERT_EQ(one.status, kExitOk) << one.err;
        if (std::string(format) == "csv") {
          const std::vector<std::string> rows = Lines(one.out);
          for (std::size_t i = 1; i < rows.size(); ++i) expected += file + "," + rows[i] + "\n";
        } else {
          // Putting "file" in first and copying the members in their order rebuilds the expected
          // line; the order counts when two ordered_json objects are compared.
          nlohmann::ordered_json object;
          object["file"] = file;
          const nlohmann::ordered_json analysis = nlohmann::ordered_json::parse(one.out);
          for (auto it = analysis.begin(); it != analysis.end(); ++it)
            object[it.key()] = it.value();
          objects.push_back(object);
        }
      }
      if (std::string(format) == "csv") {
        EXPECT_EQ(both.out, expected);
      } else {
        const std::vector<std::string> lines = Lines(both.out);
        ASSERT_EQ(lines.size(), objects.size());
        for (std::size_t i = 0; i < lines.size(); ++i) {
          EXPECT_EQ(nlohmann::ordered_json::parse(lines[i]), objects[i]) << lines[i];
        }
      }
    }
  }
}

// A comma, a quote or a line break makes the field quoted, and quotes inside it are doubled. An
// empty text stays empty and does not become a pair of quotes.
TEST(CsvField, QuotesOnlyWhatNeedsIt) {
  struct Case {
    const char* text;
    const char* field;
  };
  const Case cases[] = {
      {"examples/a.txt", "examples/a.txt"},
      {"a,b.txt", "\"a,b.txt\""},
      {"say \"hi\".txt", "\"say \"\"hi\"\".txt\""},
      {"two\nlines.txt", "\"two\nlines.txt\""},
      {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(CsvField(c.text), c.field);
  }
}

TEST(AnalyseFiles, CommandLineTakesOptionsAnywhereAndRefusesJsonForSeveral) {
  struct Case {
    std::vector<std::string> arguments;
    int status;
    const char* errorStart;  // the start of standard error
  };
  const std::string a = Example("rc-lowpass.txt"), b = Example("rl-highpass.txt");
  const Case cases[] = {
      {{"analyse", "--format", "jsonl", a, b}, kExitOk, ""},
      {{"analyse", a, "--format", "jsonl", b}, kExitOk, ""},
      {{"analyse", a, b, "--format", "csv"}, kExitOk, ""},
      {{"analyse", a, b, "--format", "json"},
       kExitUsage,
       "vizerad-cli: --format json takes one FILE (--format jsonl takes several)\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments[2]);
    const Captured run =
        Capture([&](std::FILE* out, std::FILE* err) { return RunCli(c.arguments, out, err); });
    EXPECT_EQ(run.status, c.status);
    // For the successful cases errorStart is empty, so substr(0, 0) equals it whatever the command
    // wrote; the check bites in the usage case.
    EXPECT_EQ(run.err.substr(0, std::string(c.errorStart).size()), c.errorStart);
    if (c.status == kExitOk) {
      EXPECT_FALSE(run.out.empty());
    }
  }
}

}  // namespace
