/*
 * Reads a resistor, capacitor or inductor list line by line until a keyword line, the end of the
 * file or a line that ends the list. One position runs along each line over two nodes, a number
 * and its unit letter. The tests have a fixed order: end of list, equal nodes, range of the second
 * node, then the value. Only a line that passes them is stamped and added to matrices.elements. An
 * error throws out of the loop and leaves the stamps of earlier lines in place.
 */
#include <cstddef>
#include <string>

#include "errors/errors.h"
#include "netlist/element_names.h"
#include "netlist/line_reader.h"
#include "netlist/reader_lines.h"
#include "netlist/reader_sections.h"
#include "netlist/stamps.h"

SectionEnd ReadTwoTerminalList(ReadContext& context, ElementMatrices& matrices,
                               TwoTerminalKind kind) {
  static constexpr const char* kNouns[] = {"resistor", "capacitor", "inductor"};
  static constexpr const char* kUnits[] = {"ohm", "F", "H"};
  NetworkFileReader& lines = context.lines;
  // The number of the kind picks the noun, the unit and the error code, and is also cast to
  // ElementKind below, so the order of these enums and tables must stay in step.
  const auto index = static_cast<std::size_t>(kind);
  const std::string noun = kNouns[index];
  const auto error =
      static_cast<ErrorCode>(static_cast<int>(ErrorCode::InvalidResistor) + static_cast<int>(kind));
  for (;;) {
    std::string line;
    const ValueOutcome outcome = ReadTextValue(lines, line);
    if (outcome == ValueOutcome::KeywordMet) {
      return SectionEnd::KeywordMet;
    }
    if (outcome == ValueOutcome::NoValue) {
      return SectionEnd::EndOfFile;
    }
    const int lineNumber = lines.LastLineNumber();
    WarnIfCut(lines, "this line");
    std::size_t position = 0;
    const double a = ReadNode(line, position);
    const double b = ReadNode(line, position);
    // Kept to tell a missing number from a zero: a scan that ends where it began has read nothing.
    const std::size_t valueStart = position;
    // For "10k" the scan gives 10 and ends at the k, whose multiplier makes it 10000.
    const NumberScan valueScan = ScanNumber(line, position);
    // compat: F6 unit letter behind number
    const double value = valueScan.value * SiMultiplier(CharAt(line, valueScan.end));

    // "NULL" reads as two zeros and ends the list like "0 0".
    // compat: F4 NULL ends list
    if (a > kHighestNode || a < 0.0 || (a == 0.0 && b == 0.0)) {
      // Only the word itself ends the list silently. "0 0" or a first node of 16 ends it too, but
      // with a warning.
      if (Trim(line) == "NULL") {
        return SectionEnd::ListNull;
      }
      const std::string why = a == 0.0 && b == 0.0
                                  ? "both nodes read as 0"
                                  : "its first node " + NodeText(a) + " is outside 0 to 15";
      lines.Warn(lineNumber, QuoteText(line) + " ends the list, since " + why +
                                 ": the lines up to the next keyword line are passed over");
      return SectionEnd::ListEndedEarly;
    }
    const std::string expected = "; expected: node node value, as in 1 3 10k";
    // compat: F78 an error at an element's line names the element it would have been
    const auto quoted = [&] {
      return QuoteText(line) + " (" +
             NextElementName(matrices.elements, static_cast<ElementKind>(static_cast<int>(kind))) +
             ")";
    };
    // With equal nodes a stamp would add and subtract its value at the same matrix place and so
    // cancel itself. A first node outside 0 to 15 has already ended the list, so only b still
    // needs a range test.
    if (a == b) {
      FatalError(error,
                 lines.At(lineNumber, quoted() + ": both nodes are " + NodeText(a) + ", and a " +
                                          noun + " needs two different nodes" + expected));
    }
    // compat: F28 node range mended
    if (!IsNode(b)) {
      FatalError(error, lines.At(lineNumber, quoted() + ": node " + NodeText(b) +
                                                 " is outside 0 to 15" + expected));
    }
    // Made before the value test, because the guess goes either into the error text or, for a good
    // value, into a warning.
    const std::string guess = ListNumberWarning(line, valueStart, valueScan, value);
    // Written as a negation so that NaN fails too. A zero must not pass, since the resistor and
    // inductor stamps divide by the value.
    if (!(value > 0.0)) {
      const std::string found =
          valueScan.end == valueStart
              ? "has no " + noun + " value"
              : "gives the " + noun + " value " + FormatValue(value) + " " + kUnits[index];
      const std::string why = guess.empty() ? "" : " (" + guess + ")";
      FatalError(error, lines.At(lineNumber, quoted() + " " + found +
                                                 ", and a value greater than 0 is needed" + why +
                                                 expected));
    }
    if (!guess.empty()) {
      lines.Warn(lineNumber, noun + " value " + guess);
    }
    // The range tests come first, so both conversions are exact and give valid matrix indexes.
    const int first = static_cast<int>(a);
    const int second = static_cast<int>(b);
    switch (kind) {
      case TwoTerminalKind::Resistor: StampResistor(matrices, first, second, value); break;
      case TwoTerminalKind::Capacitor: StampCapacitor(matrices, first, second, value); break;
      case TwoTerminalKind::Inductor: StampInductor(matrices, first, second, value); break;
    }
    // Two-terminal elements use two nodes and values[0]; the rest is filled with zeros. The order
    // of this list is the order of the file, which the deck writer numbers by.
    matrices.elements.push_back({static_cast<ElementKind>(static_cast<int>(kind)),
                                 {first, second, 0},
                                 {value, 0.0, 0.0, 0.0},
                                 {},
                                 false,
                                 lineNumber});
  }
}
