// The matrices of a made-up network (network_generator.h) with one parameter edited in, against
// the reader's matrices of the same network written with that value: bit for bit, for every kind
// of element, also one whose parameters came from its model file.

#include <gtest/gtest.h>

#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "../cli/in_process_cli.h"
#include "errors/errors.h"
#include "netlist/element_names.h"
#include "netlist/reader.h"
#include "network_generator.h"
#include "process_runner.h"

namespace fs = std::filesystem;
using spice_test::GeneratedElement;
using spice_test::GeneratedNetwork;
using spice_test::ScratchDir;
using spice_test::WriteFile;

namespace {

// Fixed, so that each run of the tests asks the generator for the same networks. The second test
// uses this seed plus 1. The minimum counts at the end of both tests depend on what the seed
// yields, so a new seed can shift them.
constexpr std::uint64_t kSeed = 0x5E1EC7ED;
// The first test's lower bounds follow from this: with 200 networks, more than 180 must be
// readable and more than 160 must get as far as the comparison of an edit.
constexpr int kGeneratedCount = 200;

// Lays the network out as a folder, the description in network.txt and each model file under
// database, and has the real reader read it back. nullopt means that the reader refused it: the
// callers skip a generated network then, but fail on an edited one.
std::optional<ElementMatrices> WriteAndRead(const GeneratedNetwork& generated,
                                            const fs::path& folder) {
  fs::create_directories(folder);
  WriteFile(folder / "network.txt", generated.Text());
  for (const auto& [name, content] : generated.modelFiles) {
    WriteFile(folder / "database" / (name + ".dat"), content);
  }
  NetworkDescription description;
  ElementMatrices matrices;
  // Only the reader's own refusal becomes nullopt; another exception leaves the function and fails
  // the test.
  try {
    ReadNetworkFile((folder / "network.txt").string(), description, matrices);
  } catch (const FatalErrorException&) {
    return std::nullopt;
  }
  return matrices;
}

// Compares bytes instead of using ==, so 0.0 and -0.0 count as different and a NaN equals the same
// NaN. The sizes come from sizeof, which is right only while the matrices are arrays holding their
// numbers in place, not vectors. Of the elements only the values are compared, not the kind.
bool SameBits(const ElementMatrices& a, const ElementMatrices& b) {
  if (std::memcmp(a.G.data(), b.G.data(), sizeof a.G) != 0) return false;
  if (std::memcmp(a.C.data(), b.C.data(), sizeof a.C) != 0) return false;
  if (std::memcmp(a.inverseInductance.data(), b.inverseInductance.data(),
                  sizeof a.inverseInductance) != 0) {
    return false;
  }
  // Has to come before the loop, which indexes b by the size of a.
  if (a.elements.size() != b.elements.size()) return false;
  for (std::size_t i = 0; i < a.elements.size(); ++i) {
    const StampedElement x = a.elements[i];
    const StampedElement y = b.elements[i];
    // The whole array is compared, also the places past the number of parameters the element's
    // kind has.
    if (std::memcmp(x.values.data(), y.values.data(), sizeof x.values) != 0) return false;
  }
  return true;
}

// The shortest text that reads back as value: a parameter line is cut to 59 characters.
std::string Exact(double value) {
  // A double's shortest form takes at most 24 characters, so the buffer is large enough. to_chars
  // writes no terminating zero, hence the end pointer.
  char text[40];
  const auto end = std::to_chars(text, text + sizeof text, value).ptr;
  return std::string(text, end);
}

// The places of the generated elements in the order the file lists them (by kind).
std::vector<std::size_t> FileOrder(const GeneratedNetwork& generated) {
  std::vector<std::size_t> order;
  // One pass per kind keeps the generated order within a kind: capacitor, resistor, capacitor
  // gives 1, 0, 2. Entry i is then the place in generated.elements of the reader's element i,
  // which holds only while this list of kinds matches the reader's order.
  for (ElementKind kind : {ElementKind::Resistor, ElementKind::Capacitor, ElementKind::Inductor,
                           ElementKind::Transistor, ElementKind::OpAmp}) {
    for (std::size_t i = 0; i < generated.elements.size(); ++i) {
      if (generated.elements[i].kind == kind) order.push_back(i);
    }
  }
  return order;
}

TEST(ElementEditsGenerated, WithEditsIsTheMatricesOfTheEditedFile) {
  ScratchDir scratch;
  int networks = 0;
  int edits = 0;
  for (int index = 0; index < kGeneratedCount; ++index) {
    const GeneratedNetwork generated = spice_test::GenerateNetwork(kSeed, index);
    const std::optional<ElementMatrices> read =
        WriteAndRead(generated, scratch.path() / std::to_string(index));
    // A refused network is skipped, not failed; the count after the loop catches a generator whose
    // networks are mostly refused.
    if (!read) continue;
    ++networks;
    SCOPED_TRACE("generated network " + std::to_string(index) + ":\n" + generated.Text());
    EXPECT_TRUE(SameBits(WithEdits(*read, {}), *read));
    const std::vector<std::size_t> order = FileOrder(generated);
    // The index i below is used in both lists, so they must be equally long.
    ASSERT_EQ(order.size(), read->elements.size());
    // One edit of each network, of an element and a parameter that change with the index.
    const std::size_t i = static_cast<std::size_t>(index * 7) % order.size();
    const StampedElement element = read->elements[i];
    const int count = static_cast<int>(ParameterNames(element.kind).size());
    // With index 10 and 8 elements, the element is 70 % 8 = 6; if its kind has 3 parameters, the
    // parameter is 10 % 3 = 1.
    const int parameter = index % count;
    // The added third moves a value of zero too, and gives a long fraction: 100 becomes 73.333...,
    // which the text must carry to the last bit.
    const double value = element.values[static_cast<std::size_t>(parameter)] * 0.73 + 1.0 / 3.0;
    if (!CheckParameterValue(element, parameter, value).empty()) continue;
    GeneratedNetwork changed = generated;
    // The edit goes into the copy, at order[i], since i counts in file order and the generator's
    // list does not.
    GeneratedElement& written = changed.elements[order[i]];
    std::array<double, 4> values = element.values;
    values[static_cast<std::size_t>(parameter)] = value;
    written.values.clear();
    // All parameters are written out, not just the edited one; the others are the values the
    // reader found, in a text that reads back to the same bits.
    for (int k = 0; k < count; ++k) {
      if (k > 0) written.values += ' ';
      written.values += Exact(values[static_cast<std::size_t>(k)]);
    }
    // The element now carries its parameters itself, also where the generated one took them from
    // its model file.
    written.fromModelFile = false;
    const std::optional<ElementMatrices> reference =
        WriteAndRead(changed, scratch.path() / (std::to_string(index) + "-edited"));
    // The value passed CheckParameterValue, so a refusal by the reader is a failure here and no
    // reason to skip.
    ASSERT_TRUE(reference.has_value());
    const ParameterEdit edit{{i, parameter}, value};
    EXPECT_TRUE(SameBits(WithEdits(*read, std::span(&edit, 1)), *reference))
        << "element " << i << " parameter " << parameter << ", edited:\n"
        << changed.Text();
    ++edits;
  }
  EXPECT_GT(networks, kGeneratedCount * 9 / 10);
  EXPECT_GT(edits, kGeneratedCount * 8 / 10);
}

// The name a user types for generated element `at` (in file order), from the generator's own
// parts: the kind's letter and the place among its kind, or the entry's model name; empty when
// an entry's name is given twice (the repeats' names are held by the reader's tests).
std::string UserName(const GeneratedNetwork& generated, const std::vector<std::size_t>& order,
                     std::size_t at) {
  const GeneratedElement& element = generated.elements[order[at]];
  if (element.kind == ElementKind::Transistor || element.kind == ElementKind::OpAmp) {
    int uses = 0;
    // Transistors and op-amps are counted together: a model name used by one of each counts twice
    // and gives the empty name. The element itself is among those counted.
    for (const GeneratedElement& other : generated.elements) {
      if ((other.kind == ElementKind::Transistor || other.kind == ElementKind::OpAmp) &&
          other.modelName == element.modelName) {
        ++uses;
      }
    }
    return uses == 1 ? element.modelName : std::string();
  }
  int number = 0;
  // Includes the element itself, so numbers start at 1: in the file order R, R, C, C, place 3 is
  // C2.
  for (std::size_t i = 0; i <= at; ++i) {
    if (generated.elements[order[i]].kind == element.kind) ++number;
  }
  const char letter = element.kind == ElementKind::Resistor    ? 'R'
                      : element.kind == ElementKind::Capacitor ? 'C'
                                                               : 'L';
  return letter + std::to_string(number);
}

// A newline at the end of the text adds no empty last line.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::stringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The command runs within this process, so the current directory is switched for the call, for the
// relative name network.txt, and then put back.
CliRun RunIn(const fs::path& folder, const std::vector<std::string>& arguments) {
  const fs::path before = fs::current_path();
  fs::current_path(folder);
  CliRun run = RunWith(arguments);
  fs::current_path(before);
  return run;
}

// analyse --step on made-up networks: each value's rows are analyse's rows of the network
// written with that value, behind the value.
TEST(ElementEditsGenerated, SteppedAnalyseIsAnalyseOfTheEditedFile) {
  ScratchDir scratch;
  int compared = 0;
  for (int index = 0; index < 80; ++index) {
    const GeneratedNetwork generated = spice_test::GenerateNetwork(kSeed + 1, index);
    const fs::path folder = scratch.path() / std::to_string(index);
    const std::optional<ElementMatrices> read = WriteAndRead(generated, folder);
    if (!read) continue;
    const std::vector<std::size_t> order = FileOrder(generated);
    const std::size_t i = static_cast<std::size_t>(index * 5) % order.size();
    const std::string name = UserName(generated, order, i);
    if (name.empty()) continue;
    const StampedElement element = read->elements[i];
    const int count = static_cast<int>(ParameterNames(element.kind).size());
    const int parameter = index % count;
    // An element with a single parameter is addressed by its name alone, others by name, dot and
    // parameter name.
    const std::string parameterName =
        count == 1 ? name : name + "." + std::string(ParameterNames(element.kind)[parameter]);
    const double x = element.values[static_cast<std::size_t>(parameter)];
    // A value of 100 is stepped through 50 and 300, passed as "50,300".
    const std::vector<double> values = {x * 0.5, x * 3.0};
    const std::string valueList = Exact(values[0]) + "," + Exact(values[1]);
    SCOPED_TRACE("generated network " + std::to_string(index) + ", --step " + parameterName + "=" +
                 valueList + ":\n" + generated.Text());
    const CliRun stepped =
        RunIn(folder, {"analyse", "network.txt", "--step", parameterName + "=" + valueList});
    const CliRun nominal = RunIn(folder, {"analyse", "network.txt"});
    // With the unedited network known to be analysable, a failure further down comes from a
    // stepped value.
    if (nominal.status != 0) continue;
    std::vector<std::string> want = {
        "step_value,k,frequency_hz,magnitude,phase_deg,magnitude_db,phase_unwrapped_deg,"
        "group_delay_s"};
    bool anyFailed = false;
    for (double value : values) {
      GeneratedNetwork changed = generated;
      GeneratedElement& written = changed.elements[order[i]];
      std::array<double, 4> edited = element.values;
      edited[static_cast<std::size_t>(parameter)] = value;
      written.values.clear();
      for (int k = 0; k < count; ++k) {
        if (k > 0) written.values += ' ';
        written.values += Exact(edited[static_cast<std::size_t>(k)]);
      }
      written.fromModelFile = false;
      // Both values use this folder, so each is analysed before the next one is written.
      const fs::path editedFolder = scratch.path() / (std::to_string(index) + "-edited");
      ASSERT_TRUE(WriteAndRead(changed, editedFolder).has_value());
      const CliRun reference = RunIn(editedFolder, {"analyse", "network.txt"});
      if (reference.status != 0) {
        // A failing value adds no rows, but those of the other value are still expected, along
        // with exit status 1.
        anyFailed = true;
        continue;
      }
      const std::vector<std::string> rows = Lines(reference.out);
      // Starts at 1 to leave out the reference's header, as the stepped output has a single header
      // of its own.
      for (std::size_t k = 1; k < rows.size(); ++k) want.push_back(Exact(value) + "," + rows[k]);
    }
    EXPECT_EQ(stepped.status, anyFailed ? 1 : 0) << stepped.err;
    EXPECT_EQ(Lines(stepped.out), want);
    ++compared;
  }
  EXPECT_GT(compared, 50);
}

}  // namespace
