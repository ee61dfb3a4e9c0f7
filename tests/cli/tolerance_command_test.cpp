// vizerad-cli analyse FILE --monte-carlo RUNS --tolerance ...: every run is analyse of the file
// with its values edited in, the same for every thread count, held by the envelope; and the
// usage errors.

#include "cli/tolerance_command.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/analysis_model.h"
#include "netlist/element_names.h"
#include "tests/cli/tolerance_runs.h"

namespace fs = std::filesystem;

namespace {

// All the input files come from here, independent of the working directory. The first test walks
// the whole folder, so a new .txt example is covered without a change to the code.
const fs::path kExamples = fs::path(VIZERAD_SOURCE_DIR) / "examples";

// to_chars without a precision writes the shortest digits that read back as the same double, so an
// edited file carries a drawn value without loss. It adds no terminating null; the returned ptr
// marks the end. The longest double in this form needs 24 characters, so 40 are enough.
std::string Exact(double value) {
  char text[40];
  return std::string(text, std::to_chars(text, text + sizeof text, value).ptr);
}

// getline strips the newline, and entry i holds the file's line i + 1; EditedText relies on both.
std::vector<std::string> Lines(const fs::path& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// A private folder with the examples' model files, removed at the end.
class Scratch {
 public:
  Scratch() {
    // The process id keeps test processes running side by side apart. Within one process the name
    // is the same each time, so two Scratch objects must not be alive together.
    path_ = fs::temp_directory_path() / ("vizerad-tolerances-" + std::to_string(::getpid()));
    // A folder left by an earlier process with the same id would otherwise mix its files into this
    // test.
    fs::remove_all(path_);
    fs::create_directories(path_);
    // The edited examples are written next to this copy, just as the originals stand next to their
    // own database folder.
    fs::copy(kExamples / "database", path_ / "database", fs::copy_options::recursive);
  }
  ~Scratch() { fs::remove_all(path_); }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// The example with the run's drawn values written into its lines: a resistor's, capacitor's or
// inductor's value behind its two nodes, a transistor's or op-amp's parameter line in full
// (its values taken from its own line from then on).
std::string EditedText(const fs::path& file, const nlohmann::json& values) {
  // The file is analysed first to learn its elements, their names and their lines. elements refers
  // into model, which must therefore outlive the loop.
  AnalysisModel model;
  model.Analyse(file.string());
  const ElementList& elements = model.matrices().elements;
  std::vector<std::string> lines = Lines(file);
  for (const ElementName& name : NameElements(elements)) {
    const StampedElement element = elements[name.index];
    // name.line counts from 1, the vector from 0.
    const auto line = static_cast<std::size_t>(name.line - 1);
    if (name.kind == ElementKind::Transistor || name.kind == ElementKind::OpAmp) {
      std::string parameters;
      const auto parameterNames = ParameterNames(name.kind);
      for (std::size_t p = 0; p < parameterNames.size(); ++p) {
        const std::string key = name.name + "." + std::string(parameterNames[p]);
        // A parameter that was not drawn takes the value found by analysing the file. The line is
        // replaced as a whole, so the undrawn ones have to be written too.
        const double value = values.contains(key) ? values[key].get<double>() : element.values[p];
        parameters += (p > 0 ? " " : "") + Exact(value);
      }
      // The entry's name stands on its first line, the 0 that selects its own values on the second
      // and the parameters on the third. This is done even if none of the element's parameters was
      // drawn.
      lines[line + 1] = "0";
      lines[line + 2] = parameters;
    } else if (values.contains(name.name)) {
      // The line is rebuilt from its nodes and the drawn value: "1 2 1k" with 1030.5 drawn becomes
      // "1 2 1030.5". An element without a drawn value keeps its line untouched.
      lines[line] = std::to_string(name.nodes[0]) + " " + std::to_string(name.nodes[1]) + " " +
                    Exact(values[name.name].get<double>());
    }
  }
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

// Every kind letter of the file's resistors, capacitors and inductors, and one parameter of
// every transistor and op-amp, with a tolerance each: a parameter line holds 59 characters, so
// that an edited file can hold one drawn parameter in full beside the others.
std::string EveryElement(const fs::path& file) {
  AnalysisModel model;
  model.Analyse(file.string());
  std::string list;
  // Looking up a kind for the first time inserts false, so the first resistor, capacitor or
  // inductor adds its letter and later ones add nothing. Elements R1, R2, C1 and T1 in that order
  // give "R=5%,C=10%,T1.h21=3%".
  std::map<ElementKind, bool> kinds;
  for (const ElementName& name : NameElements(model.matrices().elements)) {
    std::string entry;
    if (name.kind == ElementKind::Resistor && !kinds[name.kind]) entry = "R=5%";
    if (name.kind == ElementKind::Capacitor && !kinds[name.kind]) entry = "C=10%";
    if (name.kind == ElementKind::Inductor && !kinds[name.kind]) entry = "L=20%";
    // Transistors and op-amps are named one by one, without regard to kinds, so each of them gets
    // an entry.
    if (name.kind == ElementKind::Transistor) entry = name.name + ".h21=3%";
    if (name.kind == ElementKind::OpAmp) entry = name.name + ".gmDividend=3%";
    kinds[name.kind] = true;
    if (!entry.empty()) list += (list.empty() ? "" : ",") + entry;
  }
  return list;
}

// For each example, distribution and set of options, the drawn values are read back from a run,
// written into a copy of the file and put through the ordinary analysis. The run has to give the
// same results, which ties the Monte Carlo path to plain analyse.
TEST(ToleranceRuns, EveryRunIsAnalyseOfTheFileWithItsValuesEditedIn) {
  Scratch scratch;
  struct Options {
    const char* label;
    ScaleOverrides scales;
    ExploreOptions explore;
  };
  const Options options[] = {
      {"file's own", {}, {}},
      {"log axis, dB, moved source",
       {FrequencyAxis::Logarithmic, MagnitudeScale::Decibel},
       {std::optional<double>(321.0), std::nullopt}},
      {"zoom", {}, {std::nullopt, ViewSettings::FrequencyRange{200.0, 2000.0}}},
  };
  int compared = 0;
  // The iterator does not descend, so the files inside the database folder are not taken for
  // examples.
  for (const auto& entry : fs::directory_iterator(kExamples)) {
    if (entry.path().extension() != ".txt") continue;
    const std::string list = EveryElement(entry.path());
    for (const ToleranceDistribution distribution :
         {ToleranceDistribution::Uniform, ToleranceDistribution::Gauss}) {
      for (const Options& option : options) {
        SCOPED_TRACE(entry.path().filename().string() + " " + list + " " + option.label);
        // Three runs with seed 11; a fixed seed draws the same values each time, so a failure can
        // be repeated.
        const ToleranceSettings settings{list, 3, distribution, 11};
        const ToleranceOutput output =
            RunTolerances(entry.path().string(), settings, 2, option.scales, option.explore);
        // Fatal, because the nominal result and the runs are indexed below; it ends the whole
        // test, later examples included.
        ASSERT_EQ(output.status, kExitOk) << output.err;
        EXPECT_EQ(output.nominal,
                  AnalyseJson(entry.path().string(), option.scales, option.explore));
        ASSERT_EQ(output.runs.size(), 3u);
        for (std::size_t r = 0; r < output.runs.size(); ++r) {
          const nlohmann::json& run = output.runs[r];
          // Runs are numbered from 0 and must arrive in that order, although two threads compute
          // them.
          EXPECT_EQ(run["run"], r);
          const fs::path edited = scratch.path() / entry.path().filename();
          // Opening truncates the previous run's text, and the unnamed stream closes at the end of
          // the statement, so AnalyseJson reads a complete file.
          std::ofstream(edited) << EditedText(entry.path(), run["values"]);
          const nlohmann::json expected =
              AnalyseJson(edited.string(), option.scales, option.explore);
          // Stops before a null result could serve as the yardstick.
          ASSERT_FALSE(expected.is_null());
          // Compared without a tolerance, which is possible because Exact writes digits that read
          // back as the drawn double.
          EXPECT_EQ(RunResults(run), expected) << "run " << r;
          // The run's values differ from the file's.
          EXPECT_NE(RunResults(run)["points"], output.nominal["points"]);
          ++compared;
        }
      }
    }
  }
  // Guards against loops that ran over nothing: at least 6 examples, with 2 distributions, 3 sets
  // of options and 3 runs each, make 108 comparisons.
  EXPECT_GE(compared, 6 * 2 * 3 * 3);
}

TEST(ToleranceRuns, SameSeedSameRunsOnAnyNumberOfThreads) {
  const std::string file = (kExamples / "two-stage-amplifier.txt").string();
  for (const ToleranceDistribution distribution :
       {ToleranceDistribution::Uniform, ToleranceDistribution::Gauss}) {
    const ToleranceSettings settings{"R=5%,C=20%", 40, distribution, 1234};
    // The result from a single thread is the reference for the other thread counts.
    const ToleranceOutput one = RunTolerances(file, settings, 1);
    ASSERT_EQ(one.status, kExitOk);
    ASSERT_EQ(one.runs.size(), 40u);
    // With 3 threads the 40 runs do not divide evenly, and 0 is passed as a count too. The entire
    // text has to match, so neither the values nor the order of the lines may depend on which
    // thread did a run.
    for (const unsigned threads : {2u, 3u, 8u, 0u}) {
      SCOPED_TRACE(threads);
      EXPECT_EQ(RunTolerances(file, settings, threads).text, one.text);
    }
    // The runs' values do not depend on how many runs there are.
    ToleranceSettings fewer = settings;
    fewer.runs = 5;
    const ToleranceOutput five = RunTolerances(file, fewer, 3);
    // The 5 runs must equal the first 5 of the 40, so raising the number of runs extends a series
    // without changing what was there.
    for (std::size_t r = 0; r < 5; ++r) EXPECT_EQ(five.runs[r], one.runs[r]);
    ToleranceSettings other = settings;
    other.seed = 1235;
    // A neighbouring seed has to draw different values already in the first run.
    EXPECT_NE(RunTolerances(file, other, 2).runs[0]["values"], one.runs[0]["values"]);
  }
}

TEST(ToleranceRuns, TheEnvelopeHoldsEveryRunAndIsReachedByOne) {
  const std::string file = (kExamples / "active-bandpass.txt").string();
  const ToleranceSettings settings{"R=10%,C=10%", 25, ToleranceDistribution::Uniform, 5};
  const ToleranceOutput output = RunTolerances(file, settings);
  ASSERT_EQ(output.status, kExitOk);
  const nlohmann::json& points = output.envelope["points"];
  // Equal lengths are required first, since k indexes the nominal points as well.
  ASSERT_EQ(points.size(), output.nominal["points"].size());
  for (std::size_t k = 0; k < points.size(); ++k) {
    SCOPED_TRACE(k);
    const nlohmann::json& point = points[k];
    EXPECT_EQ(point["k"], k);
    EXPECT_EQ(point["frequency_hz"], output.nominal["points"][k]["frequency_hz"]);
    // One flag for each of the four bounds, set once some run lies exactly on it.
    bool lowest = false, highest = false, earliest = false, latest = false;
    for (const nlohmann::json& run : output.runs) {
      const double magnitude = run["points"][k]["magnitude"];
      // The unwrapped phase is used because the wrapped one jumps: 179 and -179 degrees are 2
      // degrees apart, yet their lowest and highest would span 358.
      const double phase = run["points"][k]["phase_unwrapped_deg"];
      EXPECT_LE(point["magnitude_min"].get<double>(), magnitude);
      EXPECT_GE(point["magnitude_max"].get<double>(), magnitude);
      EXPECT_LE(point["phase_min_deg"].get<double>(), phase);
      EXPECT_GE(point["phase_max_deg"].get<double>(), phase);
      // Holding the runs is not enough, since a band that is too wide does so too. For magnitudes
      // 0.8, 0.9 and 1.1 a minimum of 0.7 passes the checks above but is met by no run. Both
      // conditions together leave only the true minimum and maximum.
      lowest |= point["magnitude_min"].get<double>() == magnitude;
      highest |= point["magnitude_max"].get<double>() == magnitude;
      earliest |= point["phase_min_deg"].get<double>() == phase;
      latest |= point["phase_max_deg"].get<double>() == phase;
    }
    EXPECT_TRUE(lowest && highest && earliest && latest);
  }
  // The source frequency's row is the last, as in analyse's table.
  EXPECT_EQ(points.back()["frequency_hz"], output.nominal["special_frequency_hz"]);
}

TEST(ToleranceUsage, RefusesWhatTheFileOrTheOptionsCannotTake) {
  const std::string amplifier = (kExamples / "amplifier.txt").string();
  // message is the full reason expected on standard error. A null pointer asks only that the error
  // mention T1.h99, leaving its wording open.
  struct Case {
    std::vector<std::string> arguments;
    const char* message;
  };
  // Several values sit right at a limit: 0 and 10001 runs lie just outside 1 to 10000, 100% is the
  // first tolerance refused, and -1 is just below the smallest seed. The largest seed named is
  // 2^64 - 1. R9 and L depend on the circuit: they are refused because amplifier.txt has no such
  // element.
  const Case cases[] = {
      {{"--monte-carlo", "3", "--tolerance", "R9=5%"},
       "--tolerance: 'R9' names no element of the file"},
      {{"--monte-carlo", "3", "--tolerance", "L=5%"}, "--tolerance L: the file has no inductor"},
      {{"--monte-carlo", "3", "--tolerance", "T1.h99=5%"}, nullptr},
      {{"--monte-carlo", "3", "--tolerance", "R=100%"},
       "--tolerance entry 'R=100%': a tolerance must be below 100%"},
      {{"--monte-carlo", "3", "--tolerance", "R=5x%"},
       "--tolerance entry 'R=5x%': '5x%' is no percentage such as 5%"},
      {{"--monte-carlo", "0", "--tolerance", "R=5%"},
       "--monte-carlo needs a number of runs from 1 to 10000, not '0'"},
      {{"--monte-carlo", "10001", "--tolerance", "R=5%"},
       "--monte-carlo needs a number of runs from 1 to 10000, not '10001'"},
      {{"--monte-carlo", "many", "--tolerance", "R=5%"},
       "--monte-carlo needs a number of runs from 1 to 10000, not 'many'"},
      {{"--monte-carlo", "3"}, "--monte-carlo needs --tolerance TARGET=P%,... such as R=5%,C=10%"},
      {{"--tolerance", "R=5%"},
       "--tolerance, --distribution and --seed go with --monte-carlo RUNS"},
      {{"--monte-carlo", "3", "--tolerance", "R=5%", "--distribution", "normal"},
       "--distribution needs uniform or gauss, not 'normal'"},
      {{"--monte-carlo", "3", "--tolerance", "R=5%", "--seed", "-1"},
       "--seed needs a whole number from 0 to 18446744073709551615, not '-1'"},
      {{"--monte-carlo", "3", "--tolerance", "R=5%", "--format", "csv"},
       "--monte-carlo writes --format jsonl"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> arguments = {"analyse", amplifier};
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    std::string shown;
    for (const std::string& a : arguments) shown += a + " ";
    SCOPED_TRACE(shown);
    const CliRun run = RunWith(arguments);
    EXPECT_EQ(run.status, kExitUsage);
    // A refused call leaves standard output empty, so a reader of the JSON lines gets no partial
    // result.
    EXPECT_EQ(run.out, "");
    if (c.message) {
      EXPECT_EQ(run.err, std::string("vizerad-cli: ") + c.message + "\nsee vizerad-cli --help\n");
    } else {
      EXPECT_NE(run.err.find("T1.h99"), std::string::npos) << run.err;
    }
  }
  // Two files are refused as well; a file's own error keeps its console line and status.
  EXPECT_EQ(RunWith({"analyse", amplifier, amplifier, "--monte-carlo", "2", "--tolerance", "R=5%"})
                .status,
            kExitUsage);
  const CliRun missing =
      RunWith({"analyse", "no-such-file.txt", "--monte-carlo", "2", "--tolerance", "R=5%"});
  // The options are in order here, so the missing file ends in the fatal error's status and not in
  // the usage status.
  EXPECT_EQ(missing.status, kExitFatalError);
  EXPECT_EQ(missing.out.rfind("\n\nErrorcode: 1 ", 0), 0u) << missing.out;
}

TEST(ToleranceUsage, TheDefaultsAreUniformSeedOneAndJsonLines) {
  const std::string file = (kExamples / "rc-lowpass.txt").string();
  const CliRun defaults = RunWith({"analyse", file, "--monte-carlo", "4", "--tolerance", "R=5%"});
  // Spelling out each default has to give the same bytes as leaving it out; a changed default
  // therefore fails here.
  const CliRun spelt = RunWith({"analyse", file, "--monte-carlo", "4", "--tolerance", "R=5%",
                                "--distribution", "uniform", "--seed", "1", "--format", "jsonl"});
  EXPECT_EQ(defaults.status, kExitOk);
  EXPECT_EQ(defaults.out, spelt.out);
  // The command's output also equals the text of RunTolerances, so what the tests above show with
  // that helper holds for the command line.
  EXPECT_EQ(defaults.out, RunTolerances(file, {"R=5%", 4, ToleranceDistribution::Uniform, 1}).text);
}

TEST(ToleranceRender, DrawsTheBandOrRefusesTheListWithoutWritingOut) {
  Scratch scratch;
  const std::string file = (kExamples / "rc-lowpass.txt").string();
  const std::string picture = (scratch.path() / "band.png").string();
  const std::string plain = (scratch.path() / "plain.png").string();
  // The seed is fixed, so the band drawn is the same each time.
  const CliRun drawn = RunWith({"render", file, "-o", picture, "--monte-carlo", "20", "--tolerance",
                                "R=5%,C=10%", "--seed", "3"});
  EXPECT_EQ(drawn.status, kExitOk) << drawn.err;
  EXPECT_EQ(RunWith({"render", file, "-o", plain}).status, kExitOk);
  ASSERT_TRUE(fs::exists(picture));
  // The band adds to the picture: a different file of the same size.
  std::ifstream a(picture, std::ios::binary), b(plain, std::ios::binary);
  // The empty braces give a default iterator, which marks the end of the stream; the files are
  // opened in binary so that the PNG bytes arrive unchanged.
  const std::string withBand((std::istreambuf_iterator<char>(a)), {});
  const std::string without((std::istreambuf_iterator<char>(b)), {});
  EXPECT_NE(withBand, without);

  // The folder is fresh and this name is used by no earlier call, so the file could exist only if
  // a refused command had written it.
  const std::string refused = (scratch.path() / "refused.png").string();
  const CliRun run =
      RunWith({"render", file, "-o", refused, "--monte-carlo", "20", "--tolerance", "T1=5%"});
  // T1 can be refused only once the file's elements are known, so this check comes after reading
  // the file but must come before the picture is written.
  EXPECT_EQ(run.status, kExitUsage);
  EXPECT_EQ(run.err,
            "vizerad-cli: --tolerance: 'T1' names no element of the file\n"
            "see vizerad-cli --help\n");
  EXPECT_FALSE(fs::exists(refused));
  // --tolerance without --monte-carlo is refused for render as it is for analyse. The path can be
  // reused because the call before left nothing there.
  const CliRun alone = RunWith({"render", file, "-o", refused, "--tolerance", "R=5%"});
  EXPECT_EQ(alone.status, kExitUsage);
  EXPECT_FALSE(fs::exists(refused));
}

}  // namespace
