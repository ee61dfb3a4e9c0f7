/*
 * Finds the nodes that have no path to ground. Each joining impedance and each element merges the
 * nodes it connects into one group, and a node is reported when its group does not hold node 0.
 * The groups must be complete before the first node is tested. The text function only puts the
 * resulting list into words.
 */
#include "netlist/connectivity.h"

#include <array>
#include <numeric>

namespace {

// Disjoint sets of nodes kept as a parent array, in which the root of a group is its own parent.
class NodeGroups {
 public:
  explicit NodeGroups(int nodeCount) : nodeCount_(nodeCount) {
    std::iota(parent_.begin(), parent_.end(), 0);
  }
  void Join(int a, int b) { parent_[Find(Node(a))] = Find(Node(b)); }
  // Ground is looked up too, because Join(0, 3) makes 3 the root of ground's group.
  bool ReachesGround(int node) { return Find(Node(node)) == Find(0); }

 private:
  // Nodes outside 1 .. nodeCount are ground to the analysis.
  int Node(int node) const { return node >= 1 && node <= nodeCount_ ? node : 0; }
  int Find(int node) {
    while (parent_[static_cast<std::size_t>(node)] != node) {
      node = parent_[static_cast<std::size_t>(node)];
    }
    return node;
  }
  int nodeCount_;
  std::array<int, kNodeMatrixSize> parent_{};
};

// A zero impedance, or a negative resistance without reactance, joins nothing.
bool Joins(const Complex& z) {
  return z.re > 0.0 || z.im != 0.0;
}

}  // namespace

// compat: E13 nodes above the node count count as ground
std::vector<int> NodesWithoutGround(const NetworkDescription& network,
                                    const ElementMatrices& matrices) {
  // Clamped because node numbers index parent_, which has kNodeMatrixSize places.
  const int nodeCount =
      network.nodeCount < kNodeMatrixSize ? network.nodeCount : kNodeMatrixSize - 1;
  NodeGroups groups(nodeCount);
  if (Joins(network.sourceImpedance)) groups.Join(1, 0);
  if (Joins(network.loadImpedance)) groups.Join(2, 0);
  for (const StampedElement& element : matrices.elements) {
    switch (element.kind) {
      case ElementKind::Transistor:
        groups.Join(element.nodes[0], element.nodes[2]);
        groups.Join(element.nodes[1], element.nodes[2]);
        break;
      case ElementKind::OpAmp:
        // The input resistance joins the inputs; the output is a current into ground.
        groups.Join(element.nodes[0], element.nodes[1]);
        groups.Join(element.nodes[2], 0);
        break;
      default: groups.Join(element.nodes[0], element.nodes[1]); break;
    }
  }
  std::vector<int> floating;
  for (int node = 1; node <= nodeCount; ++node) {
    if (!groups.ReachesGround(node)) floating.push_back(node);
  }
  return floating;
}

std::optional<std::string> DescribeNodesWithoutGround(const NetworkDescription& network,
                                                      const ElementMatrices& matrices) {
  const std::vector<int> nodes = NodesWithoutGround(network, matrices);
  if (nodes.empty()) return std::nullopt;
  std::string text = nodes.size() == 1 ? "node " : "nodes ";
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    // For nodes 3, 4 and 5 the separator is ", " at i = 1 and " and " at i = 2, which gives "nodes
    // 3, 4 and 5 are".
    if (i > 0) text += i + 1 == nodes.size() ? " and " : ", ";
    text += std::to_string(nodes[i]);
  }
  text += nodes.size() == 1 ? " is" : " are";
  text += " not connected to ground or the rest of the network";
  return text;
}
