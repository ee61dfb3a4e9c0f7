#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "netlist/network.h"

namespace spice_test {

// A network data file made up from a seed, as text and as the parts it was made of, so that a
// failing case can be cut down element by element.
struct GeneratedElement {
  ElementKind kind = ElementKind::Resistor;
  std::array<int, 3> nodes{};
  std::string values;     // the value of a two-terminal line, or the parameter line
  std::string modelName;  // transistors and op-amps
  bool fromModelFile = false;
  bool tree = false;  // one of the elements that reach every node; never cut away
};

struct GeneratedNetwork {
  std::string name;
  std::string amplitude;
  std::string sourceFrequency;
  std::string phaseAngle;
  std::string sourceImpedance;  // empty: no section
  std::string loadImpedance;    // empty: no section
  std::string startFrequency;
  std::string endFrequency;
  int pointCount = 0;
  int nodeCount = 2;
  std::vector<GeneratedElement> elements;
  std::map<std::string, std::string> modelFiles;  // model name -> content of its .dat file

  // The network data file, sections in table order, every list closed by "NULL".
  std::string Text() const;
};

// The network of one index of a seed. Every kind of element, both port forms (R+jX, R-jX) and
// the plain and unit-letter forms of the values turn up across the indices; node counts run
// through 2 to 15 and interior point counts from 0 to 798 (and above, which the reader cuts
// to 798). Elements may reach nodes above the node count. The same seed and index always give
// the same network, with no dependence on the standard library's distributions.
GeneratedNetwork GenerateNetwork(std::uint64_t seed, int index);

}  // namespace spice_test
