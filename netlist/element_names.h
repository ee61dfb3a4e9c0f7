#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "netlist/network.h"

// The names a user types for the elements of a file: R1 … Rn, C1 …, L1 … numbered in file
// order across every list section of that kind, and a transistor or op-amp by its name line as
// written (the file's bytes). A name that was given before, or that equals an R, C or L name,
// gets "#2", "#3" … in file order.
struct ElementName {
  std::string name;
  ElementKind kind = ElementKind::Resistor;
  std::size_t index = 0;  // place in ElementMatrices::elements (the file order)
  // The file line: a resistor's, capacitor's or inductor's own line, a transistor's or
  // op-amp's name line.
  int line = 0;
  std::array<int, 3> nodes{};
};
std::vector<ElementName> NameElements(const ElementList& elements);
// The word for an element of a kind in the texts: "resistor" … "transistor", "op-amp".
const char* ElementKindWord(ElementKind kind);
// The name a resistor, capacitor or inductor read next after `elements` gets: "R3" after two
// resistors. For the reader's errors at a line that never becomes an element.
std::string NextElementName(const ElementList& elements, ElementKind kind);

// The parameters of a kind, in StampedElement::values order: {"value"}; {"h11", "h12", "h21",
// "h22"}; {"rIn", "gmDivisor", "gmDividend"}.
std::span<const std::string_view> ParameterNames(ElementKind kind);

struct ParameterRef {
  std::size_t element = 0;  // ElementList index
  int parameter = 0;        // StampedElement::values index
};
struct ParameterLookup {
  std::optional<ParameterRef> ref;
  std::string error;  // a usage message naming the text, when ref is empty
};
// "R3" (its value; "R3.value" too), "T1.h21", "OP1.rIn". A name given whole is looked up
// first, so that a name line holding a point is found as it is written; a transistor or op-amp
// named without a parameter, an unknown name and an unknown parameter give the error.
ParameterLookup FindParameter(const std::vector<ElementName>& names, const ElementList& elements,
                              std::string_view text);

// The reader's own check of `value` for that parameter of `element`: empty when the reader
// takes it, else what is wrong with it. A resistor, capacitor or inductor needs a value
// greater than 0; a transistor's and an op-amp's parameters are taken as they are (a zero
// divisor is a warning of the reader, not an error), except a value that is not a number,
// which no file can give.
std::string CheckParameterValue(const StampedElement& element, int parameter, double value);

struct ParameterEdit {
  ParameterRef ref;
  double value = 0.0;
};
// The matrices the reader stamps for the file with these values edited in: every element
// stamped again in file order onto cleared matrices, then the port impedances as the reader
// stamped them (ElementMatrices::portStamps), so the result is bit for bit what reading the
// edited file gives; without edits, the matrices unchanged. A later edit of the same parameter
// wins. Throws std::out_of_range for a reference outside the elements or their parameters.
ElementMatrices WithEdits(const ElementMatrices& matrices, std::span<const ParameterEdit> edits);
