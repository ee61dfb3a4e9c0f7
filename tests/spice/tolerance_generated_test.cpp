// The Monte Carlo runs of made-up networks (network_generator.h) against analyse of the same
// network written with each run's drawn values: bit for bit.

#include <gtest/gtest.h>

#include <charconv>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/analysis_model.h"
#include "netlist/element_names.h"
#include "network_generator.h"
#include "process_runner.h"
#include "tests/cli/tolerance_runs.h"

namespace fs = std::filesystem;
using spice_test::GeneratedNetwork;
using spice_test::ScratchDir;
using spice_test::WriteFile;

namespace {

constexpr std::uint64_t kSeed = 0x70CE7A;
constexpr int kGeneratedCount = 80;

// to_chars without a precision gives the shortest text that reads back as the same double, so a
// value keeps every bit on its way through a file: 0.1 becomes "0.1". The longest such text for a
// double has 24 characters, so 40 are enough.
std::string Exact(double value) {
  char text[40];
  return std::string(text, std::to_chars(text, text + sizeof text, value).ptr);
}

// The original and each edited network go through here, so both find their model files at the same
// place beside network.txt.
void WriteNetwork(const GeneratedNetwork& generated, const fs::path& folder) {
  fs::create_directories(folder);
  WriteFile(folder / "network.txt", generated.Text());
  for (const auto& [name, content] : generated.modelFiles) {
    WriteFile(folder / "database" / (name + ".dat"), content);
  }
}

// The places of the generated elements in the order the file lists them (by kind).
std::vector<std::size_t> FileOrder(const GeneratedNetwork& generated) {
  std::vector<std::size_t> order;
  // The kinds must stand in the order in which the file lists them, and elements of one kind keep
  // their own order. Generated elements C, R, C, R give 1, 3, 0, 2.
  for (ElementKind kind : {ElementKind::Resistor, ElementKind::Capacitor, ElementKind::Inductor,
                           ElementKind::Transistor, ElementKind::OpAmp}) {
    for (std::size_t i = 0; i < generated.elements.size(); ++i) {
      if (generated.elements[i].kind == kind) order.push_back(i);
    }
  }
  return order;
}

TEST(ToleranceGenerated, EveryRunIsAnalyseOfTheNetworkWrittenWithItsValues) {
  ScratchDir scratch;
  int compared = 0;
  for (int index = 0; index < kGeneratedCount; ++index) {
    const GeneratedNetwork generated = spice_test::GenerateNetwork(kSeed, index);
    const fs::path folder = scratch.path() / std::to_string(index);
    WriteNetwork(generated, folder);
    const std::string path = (folder / "network.txt").string();
    AnalysisModel model;
    try {
      model.Analyse(path);
    } catch (const FatalErrorException&) {
      // A network that the analysis refuses has no elements to vary, so it is passed over; the
      // count at the end keeps such skips from emptying the test.
      continue;
    }
    const ElementList& elements = model.matrices().elements;
    const std::vector<ElementName> names = NameElements(elements);
    // Every kind letter there is; one parameter (changing with the element) of each transistor
    // and op-amp, as a parameter line holds one drawn number in full beside the others.
    std::string list;
    std::map<ElementKind, bool> kinds;
    for (const ElementName& name : names) {
      std::string entry;
      if (name.kind == ElementKind::Resistor) entry = "R=20%";
      if (name.kind == ElementKind::Capacitor) entry = "C=7.5%";
      if (name.kind == ElementKind::Inductor) entry = "L=1%";
      // One entry serves all resistors, capacitors or inductors, so only the first of each kind
      // adds it. Transistors and op-amps still have an empty entry here, pass on, and get one
      // each.
      if (kinds[name.kind] && !entry.empty()) continue;
      kinds[name.kind] = true;
      if (name.kind == ElementKind::Transistor || name.kind == ElementKind::OpAmp) {
        const auto parameters = ParameterNames(name.kind);
        // Commas separate the entries and an equals sign precedes the tolerance, so a name holding
        // either cannot be written in the list; that element stays without a tolerance.
        if (name.name.find_first_of(",=") != std::string::npos) continue;
        entry = name.name + "." + std::string(parameters[name.index % parameters.size()]) + "=4%";
      }
      list += (list.empty() ? "" : ",") + entry;
    }
    if (list.empty()) continue;
    SCOPED_TRACE("generated network " + std::to_string(index) + " " + list + ":\n" +
                 generated.Text());
    const ToleranceSettings settings{
        list, 2, index % 2 ? ToleranceDistribution::Gauss : ToleranceDistribution::Uniform,
        static_cast<std::uint64_t>(index)};
    const ToleranceOutput output = RunTolerances(path, settings, 2);
    // A fatal status is accepted as well, because single runs may carry an error; those are
    // skipped one by one below.
    ASSERT_TRUE(output.status == kExitOk || output.status == kExitFatalError) << output.err;
    const std::vector<std::size_t> order = FileOrder(generated);
    // Below, order is indexed by an element's place in the model, which is valid only if both
    // lists have the same length.
    ASSERT_EQ(order.size(), elements.size());
    for (const nlohmann::json& run : output.runs) {
      if (run.contains("error")) continue;
      // Each run edits a fresh copy, so no drawn value carries over from the run before.
      GeneratedNetwork changed = generated;
      bool tooLong = false;
      for (const ElementName& name : names) {
        const StampedElement element = elements[name.index];
        spice_test::GeneratedElement& written = changed.elements[order[name.index]];
        const auto parameters = ParameterNames(name.kind);
        // The numbers as the file wrote them where they are one blank apart, each drawn one
        // in its place; else every number in full.
        std::vector<std::string> numbers;
        // "10 20" gives "10" at 0, then "20" at 3, and ends at 6. Two blanks in a row give an
        // empty piece, so the count no longer fits and the full numbers are used.
        for (std::size_t at = 0; at <= written.values.size();) {
          const std::size_t blank = std::min(written.values.find(' ', at), written.values.size());
          numbers.push_back(written.values.substr(at, blank - at));
          at = blank + 1;
        }
        if (written.fromModelFile || numbers.size() != parameters.size()) {
          numbers.clear();
          for (std::size_t p = 0; p < parameters.size(); ++p) {
            numbers.push_back(Exact(element.values[p]));
          }
        }
        bool drawn = false;
        for (std::size_t p = 0; p < parameters.size(); ++p) {
          const std::string key =
              parameters.size() == 1 ? name.name : name.name + "." + std::string(parameters[p]);
          if (!run["values"].contains(key)) continue;
          numbers[p] = Exact(run["values"][key].get<double>());
          drawn = true;
        }
        if (!drawn) continue;
        written.values.clear();
        for (std::size_t p = 0; p < numbers.size(); ++p) {
          written.values += (p > 0 ? " " : "") + numbers[p];
        }
        // The element now carries its own numbers, so it must no longer count as taken from a
        // model file.
        written.fromModelFile = false;
        // A parameter line longer than 59 characters cannot be written.
        if (parameters.size() > 1 && written.values.size() > 59) tooLong = true;
      }
      if (tooLong) continue;
      const fs::path editedFolder =
          scratch.path() / (std::to_string(index) + "-" + std::to_string(run["run"].get<int>()));
      WriteNetwork(changed, editedFolder);
      const nlohmann::json expected = AnalyseJson((editedFolder / "network.txt").string());
      ASSERT_FALSE(expected.is_null()) << changed.Text();
      nlohmann::json results = RunResults(run);
      nlohmann::json reference = expected;
      // The reader's warnings name their file; the run's are those about its results.
      reference.erase("warnings");
      results.erase("warnings");
      EXPECT_EQ(results, reference) << "run " << run["run"] << ", edited:\n" << changed.Text();
      ++compared;
    }
  }
  // More than 80 comparisons means more than one run per generated network on average.
  EXPECT_GT(compared, kGeneratedCount);
}

}  // namespace
