/*
 * Stores elements in a compact form and rebuilds them on access. A resistor, capacitor or inductor
 * keeps its one value in the packed record, while the other kinds keep an index into a side table.
 * Writing and reading must use the same kind test, or the wrong field is read.
 */
#include <cstdint>

#include "netlist/network.h"

namespace {
bool IsTwoTerminal(ElementKind kind) {
  return kind == ElementKind::Resistor || kind == ElementKind::Capacitor ||
         kind == ElementKind::Inductor;
}
}  // namespace

void ElementList::push_back(const StampedElement& element) {
  Packed packed{};
  if (IsTwoTerminal(element.kind)) {
    packed.value = element.values[0];
  } else {
    // Taken before the push, so it is the index the new entry gets.
    packed.entry = entries_.size();
    entries_.push_back(
        {element.values, element.modelName, element.fromModelFile, element.nameLine});
  }
  packed.line = element.line;
  packed.kind = static_cast<std::uint8_t>(element.kind);
  for (std::size_t i = 0; i < packed.nodes.size(); ++i) {
    // Node numbers must lie in 0 to 255 to survive the narrowing.
    packed.nodes[i] = static_cast<std::uint8_t>(element.nodes[i]);
  }
  packed_.push_back(packed);
}

void ElementList::clear() {
  packed_ = {};
  entries_ = {};
}

// Returns a rebuilt copy, so changing it leaves the list as it was.
StampedElement ElementList::operator[](std::size_t i) const {
  const Packed& packed = packed_[i];
  StampedElement element;
  element.kind = static_cast<ElementKind>(packed.kind);
  for (std::size_t k = 0; k < packed.nodes.size(); ++k) element.nodes[k] = packed.nodes[k];
  if (IsTwoTerminal(element.kind)) {
    element.values[0] = packed.value;
  } else {
    const Entry& entry = entries_[packed.entry];
    element.values = entry.values;
    element.modelName = entry.modelName;
    element.fromModelFile = entry.fromModelFile;
    element.nameLine = entry.nameLine;
  }
  element.line = packed.line;
  return element;
}
