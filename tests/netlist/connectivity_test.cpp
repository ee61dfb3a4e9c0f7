/*
 * Checks which nodes of a network have no path to ground, and the sentence that reports them. A
 * table of small networks gives each one's node count, source and load impedance and elements; the
 * loop builds a description and an element list from a row and passes both to the two functions.
 * Node 1 can reach ground through the source impedance and node 2 through the load, so a row's
 * outcome depends on these as well as on its elements.
 */
#include "netlist/connectivity.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The third node is a filler, since a resistor has two terminals.
StampedElement TwoTerminal(int a, int b) {
  return {ElementKind::Resistor, {a, b, 0}, {1000.0, 0, 0, 0}, "", false};
}

TEST(NodesWithoutGround, FindsTheGroupsThatNothingJoinsToGround) {
  struct Case {
    const char* name;
    int nodeCount;
    Complex source, load;
    std::vector<StampedElement> elements;
    std::vector<int> floating;
    const char* text;  // nullptr: nothing to say
  };
  const StampedElement transistor{ElementKind::Transistor, {1, 3, 4}, {}, "T", false};
  // Nodes 3 and 4 are the inputs and 2 is the output. In the op-amp row, node 2 reaches ground
  // through the load, yet 3 and 4 are still expected as floating: an output does not tie the
  // inputs to it.
  const StampedElement opAmp{ElementKind::OpAmp, {3, 4, 2}, {}, "O", false};
  // A source of 0 and a load of -1 stand for no impedance, so those rows lose both paths to
  // ground.
  const Case cases[] = {
      {"ladder to ground",
       3,
       {50, 0},
       {1000, 0},
       {TwoTerminal(1, 3), TwoTerminal(3, 2)},
       {},
       nullptr},
      {"nodes 3 and 4 only joined to each other",
       4,
       {50, 0},
       {1000, 0},
       {TwoTerminal(1, 2), TwoTerminal(3, 4)},
       {3, 4},
       "nodes 3 and 4 are not connected to ground or the rest of the network"},
      {"one node on its own",
       3,
       {50, 0},
       {1000, 0},
       {TwoTerminal(1, 2)},
       {3},
       "node 3 is not connected to ground or the rest of the network"},
      {"no source or load impedance",
       2,
       {0, 0},
       {-1, 0},
       {TwoTerminal(1, 2)},
       {1, 2},
       "nodes 1 and 2 are not connected to ground or the rest of the network"},
      {"a capacitive load joins node 2", 2, {0, 0}, {0, -1e-9}, {TwoTerminal(1, 2)}, {}, nullptr},
      {"a node above the count is ground",
       2,
       {0, 0},
       {-1, 0},
       {TwoTerminal(1, 2), TwoTerminal(2, 5)},
       {},
       nullptr},
      {"a transistor joins its three terminals", 4, {50, 0}, {1000, 0}, {transistor}, {}, nullptr},
      {"an op-amp joins its inputs, its output feeds ground",
       4,
       {50, 0},
       {1000, 0},
       {opAmp, TwoTerminal(1, 2)},
       {3, 4},
       "nodes 3 and 4 are not connected to ground or the rest of the network"},
      {"three nodes listed with commas",
       5,
       {50, 0},
       {1000, 0},
       {TwoTerminal(1, 2), TwoTerminal(3, 4), TwoTerminal(4, 5)},
       {3, 4, 5},
       "nodes 3, 4 and 5 are not connected to ground or the rest of the network"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NetworkDescription network;
    network.nodeCount = c.nodeCount;
    network.sourceImpedance = c.source;
    network.loadImpedance = c.load;
    // Only the element list gets filled; the expected groups must follow from it and the three
    // description fields, not from matrix entries.
    ElementMatrices matrices;
    for (const StampedElement& element : c.elements) matrices.elements.push_back(element);
    EXPECT_EQ(NodesWithoutGround(network, matrices), c.floating);
    const std::optional<std::string> text = DescribeNodesWithoutGround(network, matrices);
    if (c.text == nullptr) {
      EXPECT_FALSE(text.has_value());
    } else {
      // A missing text becomes "" and fails the comparison instead of reading an empty optional.
      EXPECT_EQ(text.value_or(""), c.text);
    }
  }
}

}  // namespace
