// Stepping one element: the values as the file reads numbers, the usage errors, the elements
// listing, and analyse --step against analyse of the file with each value written in.

#include "app/element_step.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "in_process_cli.h"

namespace fs = std::filesystem;

namespace {

// Checks that stepping one element gives the same results as writing each value into the network
// file and analysing that. Value lists and NAME=VALUES are first tested on the parsing functions
// alone, then usage errors through the CLI. The elements listing is tested for its own sake and
// also serves the main comparison, where Edited uses its node and line numbers to rewrite the
// file. The CLI runs inside the test process, and RunIn moves the current directory for one run,
// so output that names the file is the same from different folders.
const fs::path kExamples = fs::path(VIZERAD_SOURCE_DIR) / "examples";

std::string ReadAll(const fs::path& path) {
  // Binary mode keeps the bytes of a PNG or a Windows-1252 file as they are. A file that cannot be
  // opened gives an empty string.
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void WriteAll(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  // The stream is a temporary and closes with this statement, so the CLI can read the complete
  // text right away.
  std::ofstream(path, std::ios::binary) << text;
}

// A folder of its own for a test, removed afterwards.
class Scratch {
 public:
  Scratch() {
    // Process id and test name keep tests apart that run at the same time. The name exists just
    // while a test runs, and a second Scratch in the same test would get the same folder and empty
    // it, so use one per test.
    path_ = fs::temp_directory_path() /
            ("vizerad-step-" + std::to_string(::getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an earlier process with the same id may have left behind.
    fs::remove_all(path_);
    fs::create_directories(path_);
  }
  ~Scratch() {
    // With an error code, remove_all reports failure without throwing, which matters in a
    // destructor.
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// Runs the CLI with the current directory at `folder`, so that FILE names the same text in
// two runs on two folders.
CliRun RunIn(const fs::path& folder, const std::vector<std::string>& arguments) {
  // The current directory belongs to the whole process. It is put back after the run so that later
  // tests start where they expect and the scratch folder is no longer in use when it is removed.
  const fs::path before = fs::current_path();
  fs::current_path(folder);
  CliRun run = RunWith(arguments);
  fs::current_path(before);
  return run;
}

TEST(StepValues, ReadAsTheFileReadsNumbers) {
  struct Case {
    const char* text;
    std::vector<double> values;  // empty: refused
    const char* error;
  };
  // The values are compared bit for bit, so the expected ones are written as number times unit
  // factor: 100 * 1e-9 may differ from 1e-7 in the last bit. lin:1:2:3 has the step (2 - 1) / (3 -
  // 1) = 0.5. log:1k:100k:3 spaces the logarithms evenly, which puts the middle value near 10k. A
  // range may also run downwards, as lin:10:0:2 does. One unreadable part refuses the whole list.
  const Case cases[] = {
      {"1k,2.2k,4.7k", {1e3, 2.2 * 1e3, 4.7 * 1e3}, ""},
      {"100n", {100 * 1e-9}, ""},
      {"1e3,2M,3G,4m,5u,6p", {1e3, 2e6, 3e9, 4e-3, 5 * 1e-6, 6 * 1e-12}, ""},
      {"-5", {-5.0}, ""},
      {"lin:1:2:3", {1.0, 1.5, 2.0}, ""},
      {"lin:10:0:2", {10.0, 0.0}, ""},
      {"log:1k:100k:3",
       {1e3, std::exp(std::log(1e3) + (std::log(1e5) - std::log(1e3)) * 0.5), 1e5},
       ""},
      {"1K", {}, "'1K' is not a number"},
      {"1k5", {}, "'1k5' is not a number"},
      {"2.2 k", {}, "'2.2 k' is not a number"},
      {"abc", {}, "'abc' is not a number"},
      {"1,,2", {}, "'' is not a number"},
      {"", {}, "'' is not a number"},
      {"lin:1:2", {}, "'lin:1:2' is not lin:FROM:TO:COUNT"},
      {"lin:1:2:1", {}, "lin:FROM:TO:COUNT needs a COUNT of 2 or more, not '1'"},
      {"log:1:2:x", {}, "log:FROM:TO:COUNT needs a COUNT of 2 or more, not 'x'"},
      {"lin:1:2:51", {}, "'lin:1:2:51' gives 51 values, more than 50"},
      {"log:0:2:5", {}, "'log:0:2:5': log steps need FROM and TO above 0"},
      {"lin:a:2:5", {}, "'a' is not a number"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const StepValuesRead read = ReadStepValues(c.text);
    // Values and error are both compared in each case, so a refusal must leave no values and a
    // success no error text.
    EXPECT_EQ(read.values, c.values);
    EXPECT_EQ(read.error, c.error);
  }
  // Exactly 50 values are taken, 51 are not.
  std::string fifty = "1";
  // Builds the list 1,2,...,50, the longest one accepted.
  for (int i = 2; i <= 50; ++i) fifty.append(",").append(std::to_string(i));
  EXPECT_EQ(ReadStepValues(fifty).values.size(), 50u);
  // For a written list the message gives the count alone; a lin or log range that is too long is
  // quoted, as in the table above.
  EXPECT_EQ(ReadStepValues(fifty + ",51").error, "51 values are more than 50");
  EXPECT_EQ(ReadStepValues("lin:1:50:50").values.size(), 50u);
}

TEST(StepValues, NameIsSplitAtTheLastEquals) {
  // A name line in the file may itself contain an equals sign, while the values do not. Splitting
  // at the last one gives A=B.rIn and 1k,2k; splitting at the first would leave B.rIn=1k,2k as
  // values.
  const ElementStepRead read = ReadElementStep("A=B.rIn=1k,2k");
  ASSERT_TRUE(read.step.has_value()) << read.error;
  EXPECT_EQ(read.step->element, "A=B.rIn");
  EXPECT_EQ(read.step->values, (std::vector<double>{1e3, 2e3}));
  EXPECT_FALSE(ReadElementStep("R1").step.has_value());
  EXPECT_EQ(ReadElementStep("R1").error,
            "'R1' is not NAME=VALUES, such as R3=1k,2.2k,4.7k or R3=log:1k:10k:5");
  EXPECT_EQ(ReadElementStep("R1=1k,x").error, "'x' is not a number");
  // The equals sign alone is not enough: an empty name is refused too.
  EXPECT_FALSE(ReadElementStep("=1k").step.has_value());
}

// Each case: the CLI's status and what it says on standard error, exactly.
TEST(StepUsage, RefusedStepsNameTheirOffender) {
  const std::string file = (kExamples / "common-emitter.txt").string();
  struct Case {
    std::vector<std::string> arguments;
    const char* reason;
  };
  // The cases cover text that is no number, values that read well but do not suit the element,
  // unknown names, and options that exclude each other. R1=1k,0 shows that one bad value among
  // good ones refuses the step.
  const Case cases[] = {
      {{"analyse", file, "--step", "R9=1k"}, "--step 'R9' names no element of the file"},
      {{"analyse", file, "--step", "R1=1k,x"}, "--step 'x' is not a number"},
      {{"analyse", file, "--step", "R1=2kOhm"}, "--step '2kOhm' is not a number"},
      {{"analyse", file, "--step", "R1=lin:1:2:60"},
       "--step 'lin:1:2:60' gives 60 values, more than 50"},
      {{"analyse", file, "--step", "R1=1k,0"},
       "--step 'R1' cannot be 0: a resistor value greater than 0 is needed, not 0 ohm"},
      {{"analyse", file, "--step", "C1=-1u"},
       "--step 'C1' cannot be -1e-06: a capacitor value greater than 0 is needed, not -1e-06 F"},
      {{"analyse", file, "--step", "BC547.h31=1"},
       "--step 'BC547.h31': 'h31' is no parameter of the transistor 'BC547'; its parameters are "
       "h11, h12, h21, h22"},
      {{"analyse", file, "--step", "R1=1k", "--step", "R2=1k"},
       "--step is given twice: one element is stepped at a time"},
      {{"analyse", file, "--step", "R1"},
       "--step 'R1' is not NAME=VALUES, such as R3=1k,2.2k,4.7k or R3=log:1k:10k:5"},
      {{"analyse", file, "--step"},
       "--step needs NAME=VALUES, such as R3=1k,2.2k,4.7k or R3=log:1k:10k:5"},
      {{"analyse", file, "--step", "R1=1k", "--format", "json"},
       "--step writes csv or jsonl (one object per value)"},
      {{"analyse", file, file, "--step", "R1=1k"}, "--step takes one FILE"},
      {{"analyse", file, "--step", "R1=1k,2k", "--monte-carlo", "5", "--tolerance", "R=5%"},
       "--step and --monte-carlo are given: one at a time"},
      {{"render", file, "-o", "never.png", "--step", "R7=1k"},
       "--step 'R7' names no element of the file"},
      {{"render", file, "-o", "never.png", "--step", "R1=1k,k"}, "--step 'k' is not a number"},
      {{"elements", file, "--format", "xml"}, "--format needs text or json"},
      {{"elements"}, "no FILE given"},
  };
  // The render cases name a relative output file, so running here is what makes the check after
  // the loop look in the right place.
  Scratch scratch;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reason);
    const CliRun run = RunIn(scratch.path(), c.arguments);
    // Status 2 stands for wrong usage, apart from the 1 given for a network file that cannot be
    // read or analysed.
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "vizerad-cli: " + std::string(c.reason) + "\nsee vizerad-cli --help\n");
    // Nothing may have been written before the refusal, so no partial results reach standard
    // output.
    EXPECT_EQ(run.out, "");
  }
  EXPECT_FALSE(fs::exists(scratch.path() / "never.png"));
}

TEST(ElementsCommand, ListsNamesNodesValuesAndLines) {
  Scratch scratch;
  // The second resistor section after the op-amp checks two things: numbering goes on with R2, and
  // the listing follows the file's order instead of grouping by kind. The op-amp's name contains a
  // space, which is why columns are separated by two.
  WriteAll(scratch.path() / "net.txt",
           "/Amplitude\n1\n/Frequenz\n1k\n/Anfangsfrequenz\n10\n/Endfrequenz\n10k\n"
           "/Anzahl_Stuetzwerte\n10\n/unabhaengige_Knoten\n3\n"
           "/Widerstaende\n1 2 2.2k\nNULL\n/Kapazitaeten\n2 0 10n\nNULL\n"
           "/Operationsverstaerker\nLM 741\n0\n1M 1 200k\n3 2 2\nNULL\n"
           "/Widerstaende\n3 0 1k\nNULL\n");
  const CliRun text = RunIn(scratch.path(), {"elements", "net.txt"});
  EXPECT_EQ(text.status, 0) << text.err;
  EXPECT_EQ(text.out,
            "R1  resistor  nodes 1 2  2200 ohm  line 14\n"
            "C1  capacitor  nodes 2 0  1e-08 F  line 17\n"
            "LM 741  op-amp  nodes 3 2 2  rIn=1e+06  gmDivisor=1  gmDividend=2e+05  line 20\n"
            "R2  resistor  nodes 3 0  1000 ohm  line 26\n");
  const CliRun json = RunIn(scratch.path(), {"elements", "net.txt", "--format", "json"});
  EXPECT_EQ(json.status, 0) << json.err;
  const nlohmann::json document = nlohmann::json::parse(json.out);
  EXPECT_EQ(document["file"], "net.txt");
  // Ends the test on a wrong count, because the indexes 2 and 3 are used below.
  ASSERT_EQ(document["elements"].size(), 4u);
  const nlohmann::json& opAmp = document["elements"][2];
  EXPECT_EQ(opAmp["name"], "LM 741");
  EXPECT_EQ(opAmp["kind"], "op-amp");
  EXPECT_EQ(opAmp["nodes"], (std::vector<int>{3, 2, 2}));
  EXPECT_EQ(opAmp["values"]["gmDividend"], 2e5);
  EXPECT_EQ(opAmp["from_model_file"], false);
  EXPECT_EQ(opAmp["line"], 20);
  // Entry 3 is R2, the resistor of the second section.
  EXPECT_EQ(document["elements"][3]["values"]["value"], 1e3);
  // A file the reader stops on gives its error as analyse does.
  WriteAll(scratch.path() / "bad.txt", "/Widerstaende\n1 1 1k\nNULL\n");
  const CliRun bad = RunIn(scratch.path(), {"elements", "bad.txt"});
  EXPECT_EQ(bad.status, 1);
  // The error text on standard output must match that of analyse for the same file.
  EXPECT_EQ(RunIn(scratch.path(), {"analyse", "bad.txt"}).out, bad.out);
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::stringstream in(text);
  // Blank lines inside the text are kept, so index n is line n + 1 of the file, which Edited
  // depends on. A final newline adds no empty entry.
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The shortest text of a value that reads back as it (a parameter line holds 59 characters).
std::string Exact(double value) {
  char text[40];
  // to_chars without a precision writes the shortest text that reads back as the same double,
  // whatever the locale. It adds no terminating zero, so the string is built from the end pointer.
  const auto end = std::to_chars(text, text + sizeof text, value).ptr;
  return std::string(text, end);
}

// One stepped parameter of an example: the line of the file that holds it and how the edited
// line is written.
struct ExampleStep {
  const char* file;
  const char* name;        // as --step takes it
  int line;                // the line that holds the value (1-based)
  // An empty prefix marks an element whose line is two nodes and a value; anything else is taken
  // as the start of a parameter line.
  const char* linePrefix;  // the edited line: prefix + value (+ suffix)
  const char* lineSuffix;
  std::vector<const char*> values;  // as --step takes them
  // Runs parallel to values: entry i is the number that text i stands for.
  std::vector<double> read;         // what they read as
};

const ExampleStep kExampleSteps[] = {
    {"rc-lowpass.txt", "R1", 0, "", "", {"1k", "2.2k", "4.7k"}, {1e3, 2.2 * 1e3, 4.7 * 1e3}},
    {"rc-lowpass.txt", "C1", 0, "", "", {"10n", "33n"}, {10 * 1e-9, 33 * 1e-9}},
    {"rl-highpass.txt", "L1", 0, "", "", {"1m", "47m", "1"}, {1e-3, 47 * 1e-3, 1.0}},
    {"common-emitter.txt",
     "BC547.h21",
     0,
     "2.7k 1.5e-4 ",
     " 18u",
     {"50", "120", "400"},
     {50.0, 120.0, 400.0}},
    {"common-emitter.txt", "C1", 0, "", "", {"1u", "10u"}, {1e-6, 10 * 1e-6}},
};

// The example's text with `name` set to `value` by rewriting its line.
std::string Edited(const std::string& text, const std::string& elementsListing,
                   const ExampleStep& step, double value) {
  // Each call starts from the text it is given, so the values of a step do not build on one
  // another.
  std::vector<std::string> lines = Lines(text);
  // The element's line from the listing of `vizerad-cli elements`: "NAME  kind  nodes A B ...".
  const std::string name = std::string(step.name).substr(0, std::string(step.name).find('.'));
  for (const std::string& entry : Lines(elementsListing)) {
    // Tests whether the entry starts with the name. The two spaces after it keep R1 from also
    // matching R10.
    if (entry.rfind(name + "  ", 0) != 0) continue;
    // Searches from the end, since the name at the front could contain the same word; 5 is the
    // length of the searched text.
    const int line = std::stoi(entry.substr(entry.rfind("line ") + 5));
    if (std::string(step.linePrefix).empty()) {
      // "A B VALUE": the nodes as listed.
      const std::size_t nodes = entry.find("nodes ") + 6;
      const std::size_t end = entry.find("  ", nodes);
      lines[static_cast<std::size_t>(line - 1)] =
          entry.substr(nodes, end - nodes) + " " + Exact(value);
    } else {
      // The parameter line of the entry, two lines below its name line.
      lines[static_cast<std::size_t>(line + 1)] =
          std::string(step.linePrefix).append(Exact(value)).append(step.lineSuffix);
    }
  }
  std::string joined;
  for (const std::string& line : lines) joined += line + "\n";
  return joined;
}

TEST(SteppedAnalyse, EveryStepIsAnalyseOfTheEditedFile) {
  Scratch scratch;
  // Two folders hold a file of the same name, so the stepped run and its reference get identical
  // arguments and output naming the file can be compared directly.
  const fs::path original = scratch.path() / "original";
  const fs::path edited = scratch.path() / "edited";
  fs::create_directories(original);
  fs::create_directories(edited);
  // The database folder goes beside both networks, so that both runs find the same files there.
  fs::copy(kExamples / "database", original / "database");
  fs::copy(kExamples / "database", edited / "database");
  // Each set is added to the stepped and the plain run alike, to show that stepping also holds
  // together with another axis, source frequency or range.
  const std::vector<std::vector<std::string>> options = {
      {}, {"--frequency-axis", "log"}, {"--source-frequency", "3.3k"}, {"--range", "100:20k"}};
  for (const ExampleStep& step : kExampleSteps) {
    const std::string text = ReadAll(kExamples / step.file);
    WriteAll(original / "network.txt", text);
    // The listing is taken once from the unedited file. Edited replaces lines without adding or
    // removing any, so its line numbers stay right for each value.
    const CliRun listing = RunIn(original, {"elements", "network.txt"});
    ASSERT_EQ(listing.status, 0);
    std::string values;
    for (const char* value : step.values) {
      if (!values.empty()) values += ',';
      values += value;
    }
    for (const std::vector<std::string>& extra : options) {
      SCOPED_TRACE(std::string(step.file) + " " + step.name + "=" + values + " " +
                   (extra.empty() ? std::string() : extra[0]));
      std::vector<std::string> csvArguments = {"analyse", "network.txt", "--step",
                                               std::string(step.name) + "=" + values};
      csvArguments.insert(csvArguments.end(), extra.begin(), extra.end());
      // Copied after the extra options were added, so both formats describe the same run.
      std::vector<std::string> jsonArguments = csvArguments;
      jsonArguments.insert(jsonArguments.end(), {"--format", "jsonl"});
      const CliRun csv = RunIn(original, csvArguments);
      const CliRun jsonl = RunIn(original, jsonArguments);
      ASSERT_EQ(csv.status, 0) << csv.err;
      ASSERT_EQ(jsonl.status, 0) << jsonl.err;
      const std::vector<std::string> rows = Lines(csv.out);
      const std::vector<std::string> objects = Lines(jsonl.out);
      // One object per value is required before objects[i] is read in the loop.
      ASSERT_EQ(objects.size(), step.values.size());
      ASSERT_FALSE(rows.empty());
      EXPECT_EQ(rows[0],
                "step_value,k,frequency_hz,magnitude,phase_deg,magnitude_db,phase_unwrapped_deg,"
                "group_delay_s");
      // Counts on through the curves of all values, because the CSV holds them one after the other
      // under a single header.
      std::size_t row = 1;
      for (std::size_t i = 0; i < step.values.size(); ++i) {
        WriteAll(edited / "network.txt", Edited(text, listing.out, step, step.read[i]));
        std::vector<std::string> plain = {"analyse", "network.txt"};
        plain.insert(plain.end(), extra.begin(), extra.end());
        const CliRun reference = RunIn(edited, plain);
        ASSERT_EQ(reference.status, 0) << reference.err;
        const std::vector<std::string> referenceRows = Lines(reference.out);
        // Starts at 1 to skip the header of the reference, which the stepped output does not
        // repeat.
        for (std::size_t k = 1; k < referenceRows.size(); ++k, ++row) {
          ASSERT_LT(row, rows.size());
          // A stepped row is the plain row with the value in front, so for 1k it begins with 1000
          // and a comma.
          EXPECT_EQ(rows[row], Exact(step.read[i]) + "," + referenceRows[k]);
        }
        plain.insert(plain.end(), {"--format", "jsonl"});
        nlohmann::ordered_json want = nlohmann::ordered_json::parse(RunIn(edited, plain).out);
        nlohmann::ordered_json got = nlohmann::ordered_json::parse(objects[i]);
        EXPECT_EQ(got["step"]["element"], step.name);
        EXPECT_EQ(got["step"]["value"], step.read[i]);
        // Apart from this member the object must equal that of the plain run. Since ordered_json
        // keeps the order, comparing the dumps checks the order of the members as well.
        got.erase("step");
        EXPECT_EQ(got.dump(), want.dump());
      }
      // No rows may be left over after the last value.
      EXPECT_EQ(row, rows.size());
    }
  }
}

// A value whose sweep stops (a node left without any admittance) gives that value's error
// beside the other values' results, and status 1.
TEST(SteppedAnalyse, AValueWhoseSweepStopsGivesItsError) {
  Scratch scratch;
  // R1 is the first resistor, 3 0 1k, and the sole element at node 3. 1e400 overflows to infinity,
  // whose admittance is 0, so that value leaves node 3 unconnected while 1k works.
  WriteAll(scratch.path() / "net.txt",
           "/Amplitude\n1\n/Frequenz\n1k\n/Anfangsfrequenz\n10\n/Endfrequenz\n10k\n"
           "/Anzahl_Stuetzwerte\n3\n/unabhaengige_Knoten\n3\n"
           "/Widerstaende\n3 0 1k\n1 2 1k\n2 0 1k\nNULL\n");
  const CliRun jsonl =
      RunIn(scratch.path(), {"analyse", "net.txt", "--step", "R1=1k,1e400", "--format", "jsonl"});
  EXPECT_EQ(jsonl.status, 1);
  const std::vector<std::string> objects = Lines(jsonl.out);
  // The failed value keeps its place in the output, with an error where the other object has its
  // points.
  ASSERT_EQ(objects.size(), 2u);
  EXPECT_TRUE(nlohmann::json::parse(objects[0]).contains("points"));
  const nlohmann::json failed = nlohmann::json::parse(objects[1]);
  EXPECT_TRUE(failed["step"]["value"].is_null());  // infinity, which JSON cannot hold
  EXPECT_EQ(failed["error"]["code"], 20);
  EXPECT_NE(jsonl.err.find("vizerad-cli: net.txt: R1 = infinity: error 20: "), std::string::npos)
      << jsonl.err;
  const CliRun csv = RunIn(scratch.path(), {"analyse", "net.txt", "--step", "R1=1k,1e400"});
  EXPECT_EQ(csv.status, 1);
  // 3 values asked for give 3 + 3 = 6 points, and the failed value adds no rows.
  EXPECT_EQ(Lines(csv.out).size(), 1u + 6u);  // the header and the 1k curve's 6 points
}

// render --step draws the stepped curves over the file's picture: a picture of its own, and
// the same for the same step.
TEST(SteppedRender, DrawsAPictureOfItsOwnForTheStep) {
  Scratch scratch;
  const std::string file = (kExamples / "common-emitter.txt").string();
  // The paths are absolute, so no change of directory is needed. The picture is returned as its
  // bytes, for comparison as a whole.
  const auto render = [&](const std::string& name, std::vector<std::string> extra) {
    std::vector<std::string> arguments = {"render", file, "-o", (scratch.path() / name).string()};
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    const CliRun run = RunWith(arguments);
    EXPECT_EQ(run.status, 0) << run.err;
    return ReadAll(scratch.path() / name);
  };
  const std::string plain = render("plain.png", {});
  const std::string stepped = render("stepped.png", {"--step", "BC547.h21=50,400"});
  // Rendering the same step twice must give the same bytes. Without that, the difference from the
  // plain picture could have another cause than the step.
  const std::string again = render("again.png", {"--step", "BC547.h21=50,400"});
  // A missing file reads as an empty string, which would make the comparisons below say nothing
  // about a picture.
  ASSERT_FALSE(plain.empty());
  EXPECT_NE(stepped, plain);
  EXPECT_EQ(again, stepped);
}

// A name line in the file's Windows-1252 bytes is typed in UTF-8 on the command line.
TEST(SteppedAnalyse, ANameLineWithUmlautsIsTypedInUtf8) {
  Scratch scratch;
  // The name holds the single byte E4, while the strings compared and typed below hold the same
  // letter as two bytes of UTF-8.
  WriteAll(scratch.path() / "net.txt",
           "/Amplitude\n1\n/Frequenz\n1k\n/Anfangsfrequenz\n10\n/Endfrequenz\n10k\n"
           "/Anzahl_Stuetzwerte\n3\n/unabhaengige_Knoten\n3\n"
           "/Widerstaende\n1 3 1k\n2 0 1k\nNULL\n/Operationsverstaerker\nVerst\xE4rker\n0\n"
           "1M 1 1m\n3 2 2\nNULL\n");
  const CliRun listed = RunIn(scratch.path(), {"elements", "net.txt"});
  // The leading newline ties the match to the start of a line; two resistors are listed before
  // this entry.
  EXPECT_NE(listed.out.find("\nVerst\u00e4rker  op-amp  nodes 3 2 2"), std::string::npos)
      << listed.out;
  const CliRun run = RunIn(
      scratch.path(),
      {"analyse", "net.txt", "--step", "Verst\u00e4rker.gmDividend=1m,2m", "--format", "jsonl"});
  ASSERT_EQ(run.status, 0) << run.err;
  const std::vector<std::string> objects = Lines(run.out);
  ASSERT_EQ(objects.size(), 2u);
  // The output names the element in UTF-8 as it was typed, not in the bytes of the file.
  EXPECT_EQ(nlohmann::json::parse(objects[1])["step"]["element"], "Verst\u00e4rker.gmDividend");
}

}  // namespace
