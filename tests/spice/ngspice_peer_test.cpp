// ngspice as a peer: every network file of the examples and the tests' fixtures that analyses,
// and a few hundred made-up ones, exported with `vizerad-cli export-spice`, run by ngspice in
// batch mode and compared point by point with `vizerad-cli analyse`. Skipped where ngspice is
// not installed.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <numbers>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "network_generator.h"
#include "process_runner.h"
#include "spice/spice_number.h"
#include "spice/spice_runs.h"

namespace fs = std::filesystem;
using spice_test::GeneratedNetwork;
using spice_test::ProcessResult;
using spice_test::ReadFile;
using spice_test::RunProcess;
using spice_test::ScratchDir;
using spice_test::WriteFile;

namespace {

const fs::path kCli = VIZERAD_CLI_PATH;
const fs::path kSource = VIZERAD_SOURCE_DIR;

// The agreement the README promises.
constexpr double kMagnitudeRelative = 1e-6;
constexpr double kMagnitudeAbsolute = 1e-12;
constexpr double kPhaseDegrees = 1e-5;

// ngspice processes at a time: the machine's two cores stay busy while files are written.
constexpr int kWorkers = 3;

constexpr std::uint64_t kSeed = 0x5EED2024;
constexpr int kGeneratedCount = 300;
constexpr int kCutDownAtMost = 3;

std::optional<fs::path> Ngspice() {
  return spice_test::FindOnPath("ngspice");
}

#define SKIP_WITHOUT_NGSPICE()                                                          \
  if (!Ngspice()) {                                                                     \
    GTEST_SKIP() << "ngspice is not installed (scripts/install-deps installs it): the " \
                    "results were NOT compared with ngspice";                           \
  }

struct Point {
  double frequency = 0.0;
  double magnitude = 0.0;
  double phaseDeg = 0.0;
};

// The CSV of `vizerad-cli analyse`: k,frequency_hz,magnitude,phase_deg and the three Bode
// columns, which are not compared here.
std::vector<Point> ParseAnalyse(const std::string& csv) {
  std::vector<Point> points;
  std::istringstream lines(csv);
  std::string line;
  std::getline(lines, line);  // header
  while (std::getline(lines, line)) {
    std::vector<std::string> fields;
    std::istringstream parts(line);
    for (std::string field; std::getline(parts, field, ',');) fields.push_back(field);
    if (fields.size() != 7) continue;
    points.push_back({std::strtod(fields[1].c_str(), nullptr),
                      std::strtod(fields[2].c_str(), nullptr),
                      std::strtod(fields[3].c_str(), nullptr)});
  }
  return points;
}

// ngspice's wrdata lines: frequency, Re V(2), Im V(2); as magnitude and phase in degrees.
std::vector<Point> ParseWrdata(const std::string& data) {
  std::vector<Point> points;
  std::istringstream lines(data);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream numbers(line);
    std::string f, re, im;
    if (!(numbers >> f >> re >> im)) continue;
    const double real = std::strtod(re.c_str(), nullptr);
    const double imaginary = std::strtod(im.c_str(), nullptr);
    points.push_back({std::strtod(f.c_str(), nullptr), std::hypot(real, imaginary),
                      std::atan2(imaginary, real) * (180.0 / std::numbers::pi)});
  }
  return points;
}

bool AllFinite(const std::vector<Point>& points) {
  return std::all_of(points.begin(), points.end(), [](const Point& p) {
    return std::isfinite(p.frequency) && std::isfinite(p.magnitude) && std::isfinite(p.phaseDeg);
  });
}

std::string Describe(const Point& p) {
  char text[160];
  std::snprintf(text, sizeof text, "f = %.17g Hz, |H| = %.17g, phase = %.17g deg", p.frequency,
                p.magnitude, p.phaseDeg);
  return text;
}

// Empty when every point agrees; else the first disagreement and how many there are.
std::string Compare(const std::vector<Point>& program, const std::vector<Point>& ngspice) {
  if (program.size() != ngspice.size()) {
    return "ngspice wrote " + std::to_string(ngspice.size()) + " points, the program has " +
           std::to_string(program.size());
  }
  std::string first;
  int bad = 0;
  for (std::size_t k = 0; k < program.size(); ++k) {
    const Point& p = program[k];
    const Point& s = ngspice[k];
    // A frequency that no text makes ngspice read exactly (the deck says so) may be the
    // double next to the program's.
    const bool sameFrequency =
        std::memcmp(&p.frequency, &s.frequency, sizeof(double)) == 0 ||
        (!IsExactInSpice(p.frequency) && (std::nextafter(p.frequency, 0.0) == s.frequency ||
                                          std::nextafter(p.frequency, INFINITY) == s.frequency));
    const double magnitudeError = std::fabs(s.magnitude - p.magnitude);
    const bool magnitudeOk = magnitudeError <= kMagnitudeRelative * std::fabs(p.magnitude) ||
                             magnitudeError <= kMagnitudeAbsolute;
    // The phase of a value lost in rounding noise means nothing.
    const bool phaseMatters = std::max(p.magnitude, s.magnitude) > kMagnitudeAbsolute;
    double phaseError = std::fmod(s.phaseDeg - p.phaseDeg, 360.0);
    if (phaseError > 180.0) phaseError -= 360.0;
    if (phaseError < -180.0) phaseError += 360.0;
    const bool phaseOk = !phaseMatters || std::fabs(phaseError) <= kPhaseDegrees;
    if (sameFrequency && magnitudeOk && phaseOk) continue;
    if (bad++ == 0) {
      first =
          "point " + std::to_string(k) + ": program " + Describe(p) + "; ngspice " + Describe(s);
    }
  }
  if (bad == 0) return std::string();
  return first + " (" + std::to_string(bad) + " of " + std::to_string(program.size()) +
         " points differ)";
}

struct Outcome {
  bool analysed = false;  // the program gave finite values at every point
  std::string problem;    // empty when ngspice agrees
};

// Analyses and exports the network file in `directory` (its model files resolve there), runs
// ngspice on the deck in `work` and compares.
Outcome RunCase(const fs::path& ngspice, const fs::path& networkFile, const fs::path& directory,
                const fs::path& work) {
  Outcome outcome;
  const ProcessResult analyse =
      RunProcess(kCli, {"analyse", networkFile.string()}, directory, work);
  const std::vector<Point> program = ParseAnalyse(analyse.out);
  if (analyse.status != 0 || program.empty() || !AllFinite(program)) return outcome;
  outcome.analysed = true;

  const fs::path deck = work / "deck.cir";
  fs::remove(work / "deck.data");
  const ProcessResult exported = RunProcess(
      kCli, {"export-spice", networkFile.string(), "-o", deck.string()}, directory, work);
  if (exported.status != 0) {
    outcome.problem = "export-spice ended with " + std::to_string(exported.status) + ": " +
                      exported.err + exported.out;
    return outcome;
  }
  // -n: no start-up files of the user, so every run sees the same ngspice.
  const ProcessResult run = RunProcess(ngspice, {"-b", "-n", deck.string()}, work, work);
  if (run.status != 0) {
    outcome.problem = "ngspice ended with " + std::to_string(run.status) + ": " + run.err;
    return outcome;
  }
  // ngspice also ends with 0 after an analysis failed: only the data tell.
  outcome.problem = Compare(program, ParseWrdata(ReadFile(work / "deck.data")));
  if (!outcome.problem.empty() && !run.err.empty()) outcome.problem += "; ngspice said: " + run.err;
  return outcome;
}

void WriteGenerated(const GeneratedNetwork& network, const fs::path& folder) {
  WriteFile(folder / "network.txt", network.Text());
  for (const auto& [name, content] : network.modelFiles) {
    WriteFile(folder / "database" / (name + ".dat"), content);
  }
}

// Runs job(i) for i = 0 .. count - 1 on a few threads.
template <typename Job>
void RunParallel(int count, Job job) {
  std::atomic<int> next{0};
  std::vector<std::thread> workers;
  for (int w = 0; w < kWorkers; ++w) {
    workers.emplace_back([&] {
      for (int i = next++; i < count; i = next++) job(i);
    });
  }
  for (std::thread& worker : workers) worker.join();
}

// Every network file of the examples, the benchmarks' data and the tests' data folders.
std::vector<fs::path> FixtureFiles() {
  std::vector<fs::path> files;
  for (const fs::path& folder : {kSource / "examples", kSource / "bench" / "data"}) {
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
      if (entry.is_regular_file() && entry.path().extension() == ".txt") {
        files.push_back(entry.path());
      }
    }
  }
  for (const fs::directory_entry& module : fs::directory_iterator(kSource / "tests")) {
    const fs::path data = module.path() / "data";
    if (!fs::is_directory(data)) continue;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(data)) {
      if (entry.is_regular_file() && entry.path().parent_path().filename() != "database") {
        files.push_back(entry.path());
      }
    }
  }
  std::sort(files.begin(), files.end());
  return files;
}

TEST(NgspicePeer, ExamplesAndFixturesMatchNgspice) {
  SKIP_WITHOUT_NGSPICE();
  const fs::path ngspice = *Ngspice();
  const std::vector<fs::path> files = FixtureFiles();
  std::vector<Outcome> outcomes(files.size());
  ScratchDir scratch;
  RunParallel(static_cast<int>(files.size()), [&](int i) {
    const fs::path work = scratch.path() / std::to_string(i);
    fs::create_directories(work);
    outcomes[i] = RunCase(ngspice, files[i].filename(), files[i].parent_path(), work);
  });
  for (std::size_t i = 0; i < files.size(); ++i) {
    const std::string name = fs::relative(files[i], kSource).string();
    SCOPED_TRACE(name);
    // The examples and the kept regression cases must analyse; other fixtures may be made
    // to fail.
    const bool mustAnalyse =
        files[i].parent_path() == kSource / "examples" || name.rfind("tests/spice/data/", 0) == 0;
    if (mustAnalyse) {
      EXPECT_TRUE(outcomes[i].analysed) << "does not analyse";
    }
    EXPECT_EQ(outcomes[i].problem, "");
  }
}

// Cuts a failing made-up network down, element by element (the tree that reaches every node
// stays), to the smallest that still fails, and keeps it and the original (network file,
// model files and deck) under the build folder.
std::string KeepSmallest(const fs::path& ngspice, const GeneratedNetwork& original, int index) {
  ScratchDir scratch;
  auto fails = [&](const GeneratedNetwork& candidate) {
    const fs::path work = scratch.path() / "try";
    fs::remove_all(work);
    WriteGenerated(candidate, work);
    const Outcome outcome = RunCase(ngspice, "network.txt", work, work);
    return outcome.analysed && !outcome.problem.empty();
  };
  GeneratedNetwork network = original;
  for (bool shrunk = true; shrunk;) {
    shrunk = false;
    for (std::size_t j = network.elements.size(); j-- > 0;) {
      if (network.elements[j].tree) continue;
      GeneratedNetwork candidate = network;
      candidate.elements.erase(candidate.elements.begin() + static_cast<std::ptrdiff_t>(j));
      if (fails(candidate)) {
        network = std::move(candidate);
        shrunk = true;
      }
    }
  }
  const fs::path kept =
      fs::path(VIZERAD_BINARY_DIR) / "spice-mismatches" / ("generated-" + std::to_string(index));
  fs::remove_all(kept);
  WriteGenerated(original, kept / "original");
  RunCase(ngspice, "network.txt", kept / "original", kept / "original");
  WriteGenerated(network, kept / "smallest");
  RunCase(ngspice, "network.txt", kept / "smallest", kept / "smallest");
  return "smallest failing network (" + std::to_string(network.elements.size()) +
         " elements) and its deck kept in " + (kept / "smallest").string() +
         "; copy network.txt (and database/) to tests/spice/data/regressions/ to keep it";
}

TEST(NgspicePeer, GeneratedNetworksMatchNgspice) {
  SKIP_WITHOUT_NGSPICE();
  const fs::path ngspice = *Ngspice();
  std::vector<GeneratedNetwork> networks;
  for (int i = 0; i < kGeneratedCount; ++i)
    networks.push_back(spice_test::GenerateNetwork(kSeed, i));
  std::vector<Outcome> outcomes(networks.size());
  ScratchDir scratch;
  RunParallel(kGeneratedCount, [&](int i) {
    const fs::path work = scratch.path() / std::to_string(i);
    WriteGenerated(networks[i], work);
    outcomes[i] = RunCase(ngspice, "network.txt", work, work);
  });
  int cutDown = 0;
  for (int i = 0; i < kGeneratedCount; ++i) {
    SCOPED_TRACE("generated network " + std::to_string(i) + ":\n" + networks[i].Text());
    EXPECT_TRUE(outcomes[i].analysed) << "the made-up network does not analyse";
    if (!outcomes[i].problem.empty()) {
      // Cutting down takes a few seconds a case: the first few show what broke.
      ADD_FAILURE() << outcomes[i].problem << "\n"
                    << (cutDown++ < kCutDownAtMost ? KeepSmallest(ngspice, networks[i], i)
                                                   : std::string("(not cut down)"));
    }
  }
}

// The reader ngspice uses for deck numbers, against ngspice itself: a VCVS of gain g driven by
// 1 V gives V = g, which wrdata writes with 18 digits.
TEST(NgspicePeer, NumbersReadAsNgspiceReadsThem) {
  SKIP_WITHOUT_NGSPICE();
  std::vector<std::string> texts = {
      "942450283.8346",         "1.5e-04",  "1.50e-04", "4.7e+03", "775958.56765975838",
      "2.9005229254609510e+01", "-3.25e-07"};
  std::vector<double> values;
  std::uint64_t state = 12345;
  for (int i = 0; i < 400; ++i) {
    state = state * 6364136223846793005ull + 1442695040888963407ull;
    const double mantissa = 1.0 + static_cast<double>(state >> 11) * 0x1p-53 * 9.0;
    const double value = mantissa * std::pow(10.0, static_cast<int>(state % 41) - 20);
    char text[40];
    std::snprintf(text, sizeof text, "%.17g", value);
    texts.push_back(text);
    values.push_back(value);
  }
  for (const double value : values) texts.push_back(FormatSpiceNumber(value));

  std::string deck = "numbers\nVin 1 0 DC 0 AC 1\n";
  std::string vectors;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    const std::string node = "n" + std::to_string(i);
    deck += "E" + std::to_string(i) + " " + node + " 0 1 0 " + texts[i] + "\n";
    deck += "R" + std::to_string(i) + " " + node + " 0 1\n";
    vectors += " v(" + node + ")";
  }
  deck += ".options noopac\n.control\nset numdgt=17\nac lin 1 1 1\nwrdata numbers.data" + vectors +
          "\nquit\n.endc\n.end\n";
  ScratchDir scratch;
  WriteFile(scratch.path() / "numbers.cir", deck);
  const ProcessResult run =
      RunProcess(*Ngspice(), {"-b", "-n", "numbers.cir"}, scratch.path(), scratch.path());
  ASSERT_EQ(run.status, 0) << run.err;
  std::istringstream data(ReadFile(scratch.path() / "numbers.data"));
  std::vector<double> columns;
  for (std::string word; data >> word;) columns.push_back(std::strtod(word.c_str(), nullptr));
  // Each vector gives frequency, real and imaginary part.
  ASSERT_EQ(columns.size(), 3 * texts.size());
  for (std::size_t i = 0; i < texts.size(); ++i) {
    SCOPED_TRACE(texts[i]);
    const double read = columns[3 * i + 1];
    const double emulated = ReadAsNgspice(texts[i]);
    EXPECT_EQ(std::memcmp(&read, &emulated, sizeof read), 0)
        << "ngspice read " << read << ", the emulation " << emulated;
  }
  // ngspice reads the written texts back as the values themselves, but for the few that no
  // text reaches.
  int missed = 0;
  for (std::size_t i = 0; i < values.size(); ++i) {
    const double read = columns[3 * (texts.size() - values.size() + i) + 1];
    if (std::memcmp(&read, &values[i], sizeof read) != 0) ++missed;
    EXPECT_EQ(std::memcmp(&read, &values[i], sizeof read) == 0, IsExactInSpice(values[i]))
        << values[i];
  }
  EXPECT_LE(missed, 8) << "of " << values.size();
}

// ngspice's linear AC sweep against NgspiceLinearPoints.
TEST(NgspicePeer, LinearSweepPointsAreNgspices) {
  SKIP_WITHOUT_NGSPICE();
  struct Case {
    int count;
    double start;
    double stop;
  };
  const Case cases[] = {{2, 10, 20},        {3, 10, 20},    {5, 100, 500},
                        {4, 1, 1},          {1, 300, 300},  {202, 10, 100000},
                        {800, 0.0001, 1e6}, {12, 0.1, 0.3}, {201, 10, 9.9502537313432829e+04}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.count) + " " + FormatSpiceNumber(c.start) + " " +
                 FormatSpiceNumber(c.stop));
    ASSERT_TRUE(IsExactInSpice(c.start) && IsExactInSpice(c.stop));
    const std::string deck =
        "sweep\nVin 1 0 DC 0 AC 1\nR1 1 0 1\n.options noopac\n.control\n"
        "set numdgt=17\nac lin " +
        std::to_string(c.count) + " " + FormatSpiceNumber(c.start) + " " +
        FormatSpiceNumber(c.stop) + "\nwrdata sweep.data v(1)\nquit\n.endc\n.end\n";
    ScratchDir scratch;
    WriteFile(scratch.path() / "sweep.cir", deck);
    const ProcessResult run =
        RunProcess(*Ngspice(), {"-b", "-n", "sweep.cir"}, scratch.path(), scratch.path());
    ASSERT_EQ(run.status, 0) << run.err;
    std::vector<double> visited;
    for (const Point& p : ParseWrdata(ReadFile(scratch.path() / "sweep.data"))) {
      visited.push_back(p.frequency);
    }
    const std::vector<double> emulated = NgspiceLinearPoints(c.count, c.start, c.stop);
    ASSERT_EQ(visited.size(), emulated.size());
    for (std::size_t k = 0; k < visited.size(); ++k) {
      EXPECT_EQ(std::memcmp(&visited[k], &emulated[k], sizeof(double)), 0)
          << "point " << k << ": ngspice " << visited[k] << ", emulated " << emulated[k];
    }
  }
}

}  // namespace
