// The element list the reader keeps beside the matrices: every stamped element, in the order
// read, with the parameters its stamp received.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "netlist/network.h"
#include "netlist/reader.h"
#include "netlist/stamps.h"
#include "netlist_test_support.h"

namespace {

using netlist_test::ScopedCurrentDir;
using netlist_test::TempDir;

// The node count of 4 covers the highest node number used in both tests.
const std::string kSettings =
    "/Amplitude\n1\n/Frequenz\n100\n/Anfangsfrequenz\n10\n/Endfrequenz\n1k\n"
    "/Anzahl_Stuetzwerte\n10\n/unabhaengige_Knoten\n4\n";

// The line after a model name chooses where the parameters come from: 0 takes the values on the
// next line, 1 takes them from the file of that name under database. With 1 the value line is
// still present but has no effect: Q1 lists 9 9 9 9 and is expected with 100, 0.5, 20 and 0.25.
TEST(ElementRecord, ReaderKeepsEveryStampedElementWithTheParametersOfItsStamp) {
  TempDir dir;
  // Model files are looked up relative to the current directory, so it has to be changed before
  // the read.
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

  struct Expected {
    ElementKind kind;
    std::array<int, 3> nodes;
    std::array<double, 4> values;
    const char* modelName;
    bool fromModelFile;
  };
  // Entries follow the order of the blocks in the file. Unit letters are already applied, so 250m
  // gives 0.25, and unused node and value slots hold 0.
  const Expected expected[] = {
      {ElementKind::Resistor, {1, 3, 0}, {2000, 0, 0, 0}, "", false},
      {ElementKind::Resistor, {3, 0, 0}, {500, 0, 0, 0}, "", false},
      {ElementKind::Capacitor, {2, 0, 0}, {2e-6, 0, 0, 0}, "", false},
      {ElementKind::Inductor, {0, 4, 0}, {0.25, 0, 0, 0}, "", false},
      {ElementKind::Transistor, {3, 4, 0}, {2000, 0.25, 100, 5e-7}, "T1", false},
      {ElementKind::Transistor, {4, 2, 3}, {100, 0.5, 20, 0.25}, "Q1", true},
      {ElementKind::OpAmp, {4, 2, 2}, {1e6, 75, 2e5, 0}, "OP1", true},
      {ElementKind::OpAmp, {1, 2, 3}, {1000, 2, 4, 0}, "OP2", false},
  };
  // ASSERT stops the test here, since with a shorter list the loop below would index past its end.
  ASSERT_EQ(matrices.elements.size(), std::size(expected));
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    SCOPED_TRACE("element " + std::to_string(i));
    const StampedElement& element = matrices.elements[i];
    EXPECT_EQ(element.kind, expected[i].kind);
    EXPECT_EQ(element.nodes, expected[i].nodes);
    // A scaled value is a product, such as 0.5 times 1e-6, which may differ from the literal 5e-7
    // in its last bits.
    for (std::size_t k = 0; k < 4; ++k) EXPECT_DOUBLE_EQ(element.values[k], expected[i].values[k]);
    EXPECT_EQ(element.modelName, expected[i].modelName);
    EXPECT_EQ(element.fromModelFile, expected[i].fromModelFile);
  }
}

// The second read goes into the same objects and must replace the list: appending would give 8
// elements instead of 4. The file holds resistors only, so no model files or current directory are
// set up.
TEST(ElementRecord, EveryReadStartsWithAnEmptyList) {
  TempDir dir;
  const std::string path =
      dir.Write("network.txt", kSettings + "/Widerstaende\n1 2 1k\n2 0 1k\n3 0 1k\n4 0 1k\nNULL\n");
  NetworkDescription description;
  ElementMatrices matrices;
  ReadNetworkFile(path, description, matrices);
  ReadNetworkFile(path, description, matrices);
  EXPECT_EQ(matrices.elements.size(), 4u);
  ClearElementMatrices(matrices);
  EXPECT_TRUE(matrices.elements.empty());
}

}  // namespace
