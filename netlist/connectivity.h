#pragma once

#include <optional>
#include <string>
#include <vector>

#include "netlist/network.h"

// The independent nodes (1 .. nodeCount) that no element, source or load impedance joins to
// ground, directly or through other nodes: a network with such a group has a node matrix that
// cannot be inverted. Nodes above the node count count as ground, as the analysis treats them.
// Sorted; empty when every node reaches ground.
std::vector<int> NodesWithoutGround(const NetworkDescription& network,
                                    const ElementMatrices& matrices);

// "node 3 is not connected …" or "nodes 3 and 4 are not connected to ground or the rest of
// the network", for the nodes NodesWithoutGround finds; nothing when there are none.
std::optional<std::string> DescribeNodesWithoutGround(const NetworkDescription& network,
                                                      const ElementMatrices& matrices);
