/*
 * Gives the elements of a network their user-visible names, resolves a typed name to an element
 * index and a parameter index, and rebuilds the matrices with changed values. The index pair is
 * the link between the steps: the lookup produces it, the value check takes its parameter part,
 * and the edit uses both to overwrite a value before stamping. Names are derived from the whole
 * element list, so they have to be made again when the list changes.
 */
#include "netlist/element_names.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <utility>

#include "errors/errors.h"
#include "netlist/line_reader.h"
#include "netlist/stamps.h"

namespace {

constexpr std::string_view kValue[] = {"value"};
constexpr std::string_view kTransistor[] = {"h11", "h12", "h21", "h22"};
constexpr std::string_view kOpAmp[] = {"rIn", "gmDivisor", "gmDividend"};

bool IsTwoTerminal(ElementKind kind) {
  return kind == ElementKind::Resistor || kind == ElementKind::Capacitor ||
         kind == ElementKind::Inductor;
}

// The result indexes kLetters, kNouns and the per-kind counters, so the enumerators must stay in
// the order of kNouns, with resistor, capacitor and inductor as 0 to 2.
std::size_t KindIndex(ElementKind kind) {
  return static_cast<std::size_t>(kind);
}

constexpr char kLetters[] = {'R', 'C', 'L'};
constexpr const char* kNouns[] = {"resistor", "capacitor", "inductor", "transistor", "op-amp"};

// Whether `name` is one of R1 … R<counts[0]>, C1 …, L1 … (no leading zero, no sign).
bool IsTwoTerminalName(std::string_view name, const std::array<std::size_t, 3>& counts) {
  // A lone letter has no digits, and front() on the empty rest would be undefined.
  if (name.size() < 2) return false;
  for (std::size_t kind = 0; kind < 3; ++kind) {
    if (name.front() != kLetters[kind]) continue;
    const std::string_view digits = name.substr(1);
    // Tested here because from_chars itself would accept "R02" as 2.
    if (digits.front() < '1' || digits.front() > '9') return false;
    std::size_t number = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    // The end test refuses trailing text such as "R3x", and a number too large for size_t comes
    // back as an error. With two resistors "R2" passes and "R3" does not.
    return error == std::errc() && end == digits.data() + digits.size() && number >= 1 &&
           number <= counts[kind];
  }
  return false;
}

std::string ParameterList(ElementKind kind) {
  std::string list;
  for (std::string_view parameter : ParameterNames(kind)) {
    if (!list.empty()) list += ", ";
    list += parameter;
  }
  return list;
}

// Unpacks nodes and values by position, so the order of values has to match the arguments of the
// stamp functions as well as ParameterNames.
void Stamp(ElementMatrices& matrices, const StampedElement& element) {
  const auto [a, b, c] = element.nodes;
  const auto [v0, v1, v2, v3] = element.values;
  switch (element.kind) {
    case ElementKind::Resistor: StampResistor(matrices, a, b, v0); break;
    case ElementKind::Capacitor: StampCapacitor(matrices, a, b, v0); break;
    case ElementKind::Inductor: StampInductor(matrices, a, b, v0); break;
    case ElementKind::Transistor: StampTransistor(matrices, a, b, c, v0, v1, v2, v3); break;
    case ElementKind::OpAmp: StampOpAmp(matrices, a, b, c, v0, v1, v2); break;
  }
}

}  // namespace

// compat: F73 element names in file order, "#2" for a repeat
const char* ElementKindWord(ElementKind kind) {
  return kNouns[KindIndex(kind)];
}

// Valid for resistors, capacitors and inductors only, since kLetters has no entry for the other
// kinds.
std::string NextElementName(const ElementList& elements, ElementKind kind) {
  std::size_t count = 0;
  for (const StampedElement& element : elements) {
    if (element.kind == kind) ++count;
  }
  return kLetters[KindIndex(kind)] + std::to_string(count + 1);
}

std::vector<ElementName> NameElements(const ElementList& elements) {
  // Counted in a pass of its own, because a transistor written as "R3" must give way even when the
  // third resistor comes later in the file.
  std::array<std::size_t, 3> counts{};
  for (const StampedElement& element : elements) {
    if (IsTwoTerminal(element.kind)) ++counts[KindIndex(element.kind)];
  }
  std::vector<ElementName> names;
  names.reserve(elements.size());
  std::array<std::size_t, 3> numbers{};
  // How often each name line was met, and the names given to transistors and op-amps.
  std::unordered_map<std::string, int> given;
  std::size_t index = 0;
  for (const StampedElement& element : elements) {
    ElementName name;
    name.kind = element.kind;
    name.index = index++;
    name.nodes = element.nodes;
    if (IsTwoTerminal(element.kind)) {
      const std::size_t kind = KindIndex(element.kind);
      name.name = kLetters[kind] + std::to_string(++numbers[kind]);
      name.line = element.line;
    } else {
      name.line = element.nameLine;
      // The written name while it is free; else the first "#k" from 2 on that is.
      std::string candidate = element.modelName;
      int repeat = 1;
      // The suffix is put on the written name, not on the last candidate. With "BC#2", "BC" and
      // "BC" in the file, the third element finds "BC" and "BC#2" taken and becomes "BC#3".
      while (given.contains(candidate) || IsTwoTerminalName(candidate, counts)) {
        candidate = element.modelName + "#" + std::to_string(++repeat);
      }
      // The set gets its copy before the candidate is moved into the name.
      given.emplace(candidate, 1);
      name.name = std::move(candidate);
    }
    names.push_back(std::move(name));
  }
  return names;
}

// The spans refer to constant arrays of static lifetime, so callers may keep them.
std::span<const std::string_view> ParameterNames(ElementKind kind) {
  switch (kind) {
    case ElementKind::Transistor: return kTransistor;
    case ElementKind::OpAmp: return kOpAmp;
    default: return kValue;
  }
}

// compat: F74 parameter names: R3, T1.h21, OP1.rIn
ParameterLookup FindParameter(const std::vector<ElementName>& names, const ElementList& elements,
                              std::string_view text) {
  const auto find = [&](std::string_view name) -> const ElementName* {
    for (const ElementName& element : names) {
      // The index test passes over names that were made from a longer list than this one.
      if (element.name == name && element.index < elements.size()) return &element;
    }
    return nullptr;
  };
  const auto parameterOf = [&](const ElementName& element,
                               std::string_view parameter) -> ParameterLookup {
    const std::span<const std::string_view> parameters = ParameterNames(element.kind);
    for (std::size_t i = 0; i < parameters.size(); ++i) {
      // The match is exact, including case, and the position in the list becomes the index into
      // values.
      if (parameters[i] == parameter) {
        return {ParameterRef{element.index, static_cast<int>(i)}, {}};
      }
    }
    return {std::nullopt, QuoteText(text) + ": " + QuoteText(parameter) +
                              " is no parameter of the " + kNouns[KindIndex(element.kind)] + " " +
                              QuoteText(element.name) + "; its parameters are " +
                              ParameterList(element.kind)};
  };
  if (const ElementName* whole = find(text)) {
    if (IsTwoTerminal(whole->kind)) return {ParameterRef{whole->index, 0}, {}};
    const char* article = whole->kind == ElementKind::OpAmp ? " is an " : " is a ";
    return {std::nullopt, QuoteText(text) + article + kNouns[KindIndex(whole->kind)] +
                              ": name one of its parameters (" + ParameterList(whole->kind) +
                              ") behind a point, as in " + whole->name + "." +
                              std::string(ParameterNames(whole->kind)[0])};
  }
  // Split at the last point, so an element named "T1.a" is still reached by "T1.a.h21".
  if (const std::size_t point = text.rfind('.'); point != std::string_view::npos) {
    if (const ElementName* element = find(text.substr(0, point))) {
      return parameterOf(*element, text.substr(point + 1));
    }
  }
  return {std::nullopt, QuoteText(text) + " names no element of the file"};
}

// compat: F75 a stepped value is checked as the reader checks the file's
std::string CheckParameterValue(const StampedElement& element, int parameter, double value) {
  const std::span<const std::string_view> parameters = ParameterNames(element.kind);
  if (parameter < 0 || static_cast<std::size_t>(parameter) >= parameters.size()) {
    return "the " + std::string(kNouns[KindIndex(element.kind)]) + " has no parameter " +
           std::to_string(parameter);
  }
  // Tested before the sign, so that a NaN gets its own message for every kind.
  if (std::isnan(value)) return "a value that is not a number";
  if (IsTwoTerminal(element.kind) && !(value > 0.0)) {
    static constexpr const char* kUnits[] = {"ohm", "F", "H"};
    return "a " + std::string(kNouns[KindIndex(element.kind)]) +
           " value greater than 0 is needed, not " + FormatValue(value) + " " +
           kUnits[KindIndex(element.kind)];
  }
  return {};
}

// compat: F76 every element stamped again in file order, the ports behind them
ElementMatrices WithEdits(const ElementMatrices& matrices, std::span<const ParameterEdit> edits) {
  // All edits are checked before anything is stamped. The element test has to come first, since
  // the parameter count is looked up through that element, and a negative parameter is caught
  // before the cast to an unsigned type.
  for (const ParameterEdit& edit : edits) {
    if (edit.ref.element >= matrices.elements.size()) {
      throw std::out_of_range("an edit of an element the matrices do not hold");
    }
    const std::size_t count = ParameterNames(matrices.elements[edit.ref.element].kind).size();
    if (edit.ref.parameter < 0 || static_cast<std::size_t>(edit.ref.parameter) >= count) {
      throw std::out_of_range("an edit of a parameter the element does not have");
    }
  }
  // The edits by element, each element's in the order given, so that a later one wins.
  std::vector<ParameterEdit> byElement(edits.begin(), edits.end());
  // The sort must be stable: edits of elements 2, 0 and 2 become 0, 2 and 2, with the two for
  // element 2 still in the order given.
  std::stable_sort(
      byElement.begin(), byElement.end(),
      [](const ParameterEdit& a, const ParameterEdit& b) { return a.ref.element < b.ref.element; });
  ElementMatrices edited;
  std::size_t index = 0;
  auto next = byElement.begin();
  // A copy of each element, so the edits do not touch the matrices passed in.
  for (StampedElement element : matrices.elements) {
    // Both sequences ascend by element index, so one pass with a single cursor applies every edit.
    // Two edits of the same parameter are written one after the other, and the later value is the
    // one stamped.
    for (; next != byElement.end() && next->ref.element == index; ++next) {
      element.values[static_cast<std::size_t>(next->ref.parameter)] = next->value;
    }
    Stamp(edited, element);
    edited.elements.push_back(element);
    ++index;
  }
  // Floating-point sums depend on the order of the additions, so the ports must not be moved in
  // front of the elements.
  for (const ElementMatrices::PortStamp& port : matrices.portStamps) {
    StampPortImpedance(edited, port.impedance, port.node);
  }
  // Carried over so that the result can be passed to WithEdits again and still get its port
  // impedances.
  edited.portStamps = matrices.portStamps;
  return edited;
}
