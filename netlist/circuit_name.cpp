#include "netlist/circuit_name.h"

#include "netlist/line_reader.h"

std::optional<std::string> CircuitNameUtf8(std::string_view name) {
  const std::size_t valid = ValidUtf8Length(name);
  if (valid == name.size()) {
    return std::string(name);
  }
  // Only a cut can leave an incomplete character at the end of a name.
  if (valid != std::string_view::npos && name.size() == kTextLength) {
    return std::string(name.substr(0, valid));
  }
  return std::nullopt;
}
