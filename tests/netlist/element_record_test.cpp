// The element list the reader keeps beside the matrices: every stamped element, in the order
// read, with the parameters its stamp received.

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "netlist/network.h"
#include "netlist/reader.h"
#include "netlist/stamps.h"
#include "netlist_test_support.h"

namespace {

using netlist_test::ScopedCurrentDir;
using netlist_test::TempDir;

const std::string kSettings =
    "/Amplitude\n1\n/Frequenz\n100\n/Anfangsfrequenz\n10\n/Endfrequenz\n1k\n"
    "/Anzahl_Stuetzwerte\n10\n/unabhaengige_Knoten\n4\n";

TEST(ElementRecord, ReaderKeepsEveryStampedElementWithTheParametersOfItsStamp) {
  TempDir dir;
  ScopedCurrentDir cwd(dir.path());
  dir.Write("database/Q1.dat", "100 0.5 20 0.25\n");
  dir.Write("database/OP1.dat", "1e6 75 2e5\n");
  const std::string path = dir.Write(
      "network.txt", kSettings +
                         "/Widerstaende\n1 3 2k\n3 0 500\nNULL\n"
                         "/Kapazitaeten\n2 0 2u\nNULL\n"
                         "/Induktivitaeten\n0 4 250m\nNULL\n"
                         "/Transistoren\nT1\n0\n2k 0.25 100 0.5u\n3 4 0\n"
                         "Q1\n1\n9 9 9 9\n4 2 3\nNULL\n"
                         "/Operationsverstaerker\nOP1\n1\n1 1 1\n4 2 2\nOP2\n0\n1k 2 4\n1 2 3\n"
                         // Both inputs at 0 end the list: OP3 is not stamped.
                         "OP3\n0\n1k 1 1\n0 0 3\nNULL\n");
  NetworkDescription description;
  ElementMatrices matrices;
  ReadNetworkFile(path, description, matrices);

  // Slots an element does not use are expected to be 0, not left unset: a resistor has no third
  // node and only one value, an amplifier no fourth value.
  struct Expected {
    ElementKind kind;
    std::array<int, 3> nodes;
    std::array<double, 4> values;
    const char* modelName;
    bool fromModelFile;
    int line;  // of the element's nodes, counted in the file above
  };
  const Expected expected[] = {
      {ElementKind::Resistor, {1, 3, 0}, {2000, 0, 0, 0}, "", false, 14},
      {ElementKind::Resistor, {3, 0, 0}, {500, 0, 0, 0}, "", false, 15},
      {ElementKind::Capacitor, {2, 0, 0}, {2e-6, 0, 0, 0}, "", false, 18},
      {ElementKind::Inductor, {0, 4, 0}, {0.25, 0, 0, 0}, "", false, 21},
      {ElementKind::Transistor, {3, 4, 0}, {2000, 0.25, 100, 5e-7}, "T1", false, 27},
      {ElementKind::Transistor, {4, 2, 3}, {100, 0.5, 20, 0.25}, "Q1", true, 31},
      {ElementKind::OpAmp, {4, 2, 2}, {1e6, 75, 2e5, 0}, "OP1", true, 37},
      {ElementKind::OpAmp, {1, 2, 3}, {1000, 2, 4, 0}, "OP2", false, 41},
  };
  // This has to be fatal, since the loop indexes the list up to the expected count. A ninth
  // element would mean that OP3 was recorded.
  ASSERT_EQ(matrices.elements.size(), std::size(expected));
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    SCOPED_TRACE("element " + std::to_string(i));
    const StampedElement& element = matrices.elements[i];
    EXPECT_EQ(element.kind, expected[i].kind);
    EXPECT_EQ(element.nodes, expected[i].nodes);
    // The comparison tolerates a few units in the last place, which scaling by a unit letter may
    // cost.
    for (std::size_t k = 0; k < 4; ++k) EXPECT_DOUBLE_EQ(element.values[k], expected[i].values[k]);
    EXPECT_EQ(element.modelName, expected[i].modelName);
    EXPECT_EQ(element.fromModelFile, expected[i].fromModelFile);
    EXPECT_EQ(element.line, expected[i].line);
  }
}

TEST(ElementRecord, EveryReadStartsWithAnEmptyList) {
  TempDir dir;
  const std::string path =
      dir.Write("network.txt", kSettings + "/Widerstaende\n1 2 1k\n2 0 1k\n3 0 1k\n4 0 1k\nNULL\n");
  NetworkDescription description;
  ElementMatrices matrices;
  ReadNetworkFile(path, description, matrices);
  // The same matrices go in again without being cleared by the caller. A reader that appended to
  // the old list would leave 8 elements instead of 4.
  ReadNetworkFile(path, description, matrices);
  EXPECT_EQ(matrices.elements.size(), 4u);
  ClearElementMatrices(matrices);
  EXPECT_TRUE(matrices.elements.empty());
}

// The list keeps its elements packed; what it hands back must be what it was given, to the
// bit (the SPICE export prints the values) and in the order given, by index and by iteration.
TEST(ElementList, HandsBackEveryElementAsItWasGiven) {
  const double tiny = 4.9406564584124654e-324;  // the smallest subnormal
  const std::vector<StampedElement> given = {
      {ElementKind::Resistor, {1, 15, 0}, {0.1 + 0.2, 0, 0, 0}, "", false, 7},
      {ElementKind::Transistor, {3, 4, 0}, {-0.0, tiny, 1e308, -2.5}, "BC547 B", true, 12},
      {ElementKind::Capacitor, {0, 2, 0}, {tiny, 0, 0, 0}, "", false, 2147483647},
      {ElementKind::OpAmp, {15, 14, 13}, {1e6, 75, 2e5, 0}, std::string(59, 'x'), false, 30},
      {ElementKind::Inductor, {2, 1, 0}, {1e-300, 0, 0, 0}, "", false, 0},
  };
  ElementList list;
  for (const StampedElement& element : given) list.push_back(element);
  ASSERT_EQ(list.size(), given.size());
  std::size_t i = 0;
  for (const StampedElement& element : list) {
    SCOPED_TRACE("element " + std::to_string(i));
    // Stops before given[i] is read past its end if iteration yields too many elements; the check
    // after the loop catches too few.
    ASSERT_LT(i, given.size());
    const StampedElement indexed = list[i];
    for (const StampedElement* e : {&element, &indexed}) {
      EXPECT_EQ(e->kind, given[i].kind);
      EXPECT_EQ(e->nodes, given[i].nodes);
      for (std::size_t k = 0; k < 4; ++k) {
        // Bits are compared because == would accept 0.0 in place of -0.0.
        EXPECT_EQ(std::bit_cast<std::uint64_t>(e->values[k]),
                  std::bit_cast<std::uint64_t>(given[i].values[k]))
            << k;
      }
      EXPECT_EQ(e->modelName, given[i].modelName);
      EXPECT_EQ(e->fromModelFile, given[i].fromModelFile);
      EXPECT_EQ(e->line, given[i].line);
    }
    ++i;
  }
  EXPECT_EQ(i, given.size());
  list.clear();
  EXPECT_TRUE(list.empty());
  EXPECT_EQ(list.begin(), list.end());
}

}  // namespace
