// The matrices of a made-up network (network_generator.h) with one parameter edited in, against
// the reader's matrices of the same network written with that value: bit for bit, for every kind
// of element, also one whose parameters came from its model file.

#include <gtest/gtest.h>

#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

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

constexpr std::uint64_t kSeed = 0x5E1EC7ED;
constexpr int kGeneratedCount = 200;

std::optional<ElementMatrices> WriteAndRead(const GeneratedNetwork& generated,
                                            const fs::path& folder) {
  fs::create_directories(folder);
  WriteFile(folder / "network.txt", generated.Text());
  for (const auto& [name, content] : generated.modelFiles) {
    WriteFile(folder / "database" / (name + ".dat"), content);
  }
  NetworkDescription description;
  ElementMatrices matrices;
  try {
    ReadNetworkFile((folder / "network.txt").string(), description, matrices);
  } catch (const FatalErrorException&) {
    return std::nullopt;
  }
  return matrices;
}

bool SameBits(const ElementMatrices& a, const ElementMatrices& b) {
  if (std::memcmp(a.G.data(), b.G.data(), sizeof a.G) != 0) return false;
  if (std::memcmp(a.C.data(), b.C.data(), sizeof a.C) != 0) return false;
  if (std::memcmp(a.inverseInductance.data(), b.inverseInductance.data(),
                  sizeof a.inverseInductance) != 0) {
    return false;
  }
  if (a.elements.size() != b.elements.size()) return false;
  for (std::size_t i = 0; i < a.elements.size(); ++i) {
    const StampedElement x = a.elements[i];
    const StampedElement y = b.elements[i];
    if (std::memcmp(x.values.data(), y.values.data(), sizeof x.values) != 0) return false;
  }
  return true;
}

// The shortest text that reads back as value: a parameter line is cut to 59 characters.
std::string Exact(double value) {
  char text[40];
  const auto end = std::to_chars(text, text + sizeof text, value).ptr;
  return std::string(text, end);
}

// The places of the generated elements in the order the file lists them (by kind).
std::vector<std::size_t> FileOrder(const GeneratedNetwork& generated) {
  std::vector<std::size_t> order;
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
    if (!read) continue;
    ++networks;
    SCOPED_TRACE("generated network " + std::to_string(index) + ":\n" + generated.Text());
    EXPECT_TRUE(SameBits(WithEdits(*read, {}), *read));
    const std::vector<std::size_t> order = FileOrder(generated);
    ASSERT_EQ(order.size(), read->elements.size());
    // One edit of each network, of an element and a parameter that change with the index.
    const std::size_t i = static_cast<std::size_t>(index * 7) % order.size();
    const StampedElement element = read->elements[i];
    const int count = static_cast<int>(ParameterNames(element.kind).size());
    const int parameter = index % count;
    const double value = element.values[static_cast<std::size_t>(parameter)] * 0.73 + 1.0 / 3.0;
    if (!CheckParameterValue(element, parameter, value).empty()) continue;
    GeneratedNetwork changed = generated;
    GeneratedElement& written = changed.elements[order[i]];
    std::array<double, 4> values = element.values;
    values[static_cast<std::size_t>(parameter)] = value;
    written.values.clear();
    for (int k = 0; k < count; ++k) {
      if (k > 0) written.values += ' ';
      written.values += Exact(values[static_cast<std::size_t>(k)]);
    }
    written.fromModelFile = false;
    const std::optional<ElementMatrices> reference =
        WriteAndRead(changed, scratch.path() / (std::to_string(index) + "-edited"));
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

}  // namespace
