#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "errors/errors.h"
#include "netlist/keyword_table.h"
#include "netlist/line_reader.h"
#include "netlist/model_files.h"
#include "netlist/reader_lines.h"
#include "netlist/reader_sections.h"
#include "netlist/stamps.h"

namespace {

// The nodes of an entry as read, in the order of its node line, and its parameters in the
// order of its parameter line (an op-amp's fourth stays 0).
using EntryNodes = std::array<double, 3>;
using EntryParameters = std::array<double, 4>;

// A parameter the stamp divides by: at 0 the stamped entries are infinite, which is warned
// about and stamped all the same. A resistance is warned about when it is negative, too.
struct Divisor {
  std::size_t index;     // in EntryParameters
  const char* name;      // "rIn"
  const char* whenZero;  // "its input conductance is infinite"
  bool isResistance;
};

// What the kinds of four-line entries differ in; the lines are read and tested alike.
struct EntryKind {
  const char* noun;            // "transistor"
  ErrorCode error;             // its code
  std::size_t parameterCount;  // on the parameter line, and read from the model file
  const char* parameters;      // "h11 h12 h21 h22"
  const char* nodes;           // "base collector emitter"
  const char* nodesExpected;   // "; expected: base collector emitter, as in 3 4 0"
  // Whether the model file is read before the nodes are tested, or only after.
  bool modelBeforeNodeTest;
  // What puts the wrong terminals at ground (an error), or nullptr.
  const char* (*groundFault)(const EntryNodes& nodes);
  // What makes the node line end the list instead of giving an element, or nullptr.
  const char* (*listEnd)(const EntryNodes& nodes);
  std::span<const Divisor> divisors;  // warned about in this order
  ElementKind element;
  void (*stamp)(ElementMatrices& matrices, const std::array<int, 3>& nodes,
                const EntryParameters& parameters);
};

constexpr Divisor kTransistorDivisors[] = {
    {0, "h11", "its stamped conductances are infinite", true},
};
constexpr EntryKind kTransistor{
    .noun = "transistor",
    .error = ErrorCode::InvalidTransistor,
    .parameterCount = 4,
    .parameters = "h11 h12 h21 h22",
    .nodes = "base collector emitter",
    .nodesExpected = "; expected: base collector emitter, as in 3 4 0",
    .modelBeforeNodeTest = true,
    .groundFault = [](const EntryNodes& nodes) -> const char* {
      const auto [base, collector, emitter] = nodes;
      if (base == 0.0) return "the base is at node 0 (ground)";
      if (collector == 0.0 && emitter == 0.0) {
        return "collector and emitter are both at node 0 (ground)";
      }
      return nullptr;
    },
    .listEnd = [](const EntryNodes&) -> const char* { return nullptr; },
    .divisors = kTransistorDivisors,
    .element = ElementKind::Transistor,
    .stamp =
        [](ElementMatrices& matrices, const std::array<int, 3>& n, const EntryParameters& h) {
          StampTransistor(matrices, n[0], n[1], n[2], h[0], h[1], h[2], h[3]);
        },
};

constexpr Divisor kOpAmpDivisors[] = {
    {0, "rIn", "its input conductance is infinite", true},
    {1, "gmDivisor", "its transconductance is infinite", false},
};
constexpr EntryKind kOpAmp{
    .noun = "op-amp",
    .error = ErrorCode::InvalidOpAmp,
    .parameterCount = 3,
    .parameters = "rIn gmDivisor gmDividend",
    .nodes = "non-inverting input, inverting input and output",
    .nodesExpected = "; expected: non-inverting input, inverting input, output, as in 4 2 2",
    .modelBeforeNodeTest = false,
    .groundFault = [](const EntryNodes& nodes) -> const char* {
      const auto [nonInverting, inverting, output] = nodes;
      return output == 0.0 ? "the output is at node 0 (ground)" : nullptr;
    },
    .listEnd = [](const EntryNodes& nodes) -> const char* {
      const auto [nonInverting, inverting, output] = nodes;
      return nonInverting == 0.0 && inverting == 0.0 ? "both inputs are at node 0" : nullptr;
    },
    .divisors = kOpAmpDivisors,
    .element = ElementKind::OpAmp,
    .stamp =
        [](ElementMatrices& matrices, const std::array<int, 3>& n, const EntryParameters& p) {
          StampOpAmp(matrices, n[0], n[1], n[2], p[0], p[1], p[2]);
        },
};

// One of the three lines after an entry's model name.
struct EntryLine {
  ValueOutcome outcome = ValueOutcome::NoValue;
  int line = 0;
  std::string text;  // the line as read
  std::string met;   // the keyword line met instead
};

// The four lines of a transistor or op-amp entry after its model name.
struct EntryLines {
  int nameLine = 0;
  std::int32_t paramSource = 0;
  std::string parameters;
  std::string nodes;
  EntryLine sourceLine, parameterLine, nodeLine;
  bool complete = false;  // all three lines present and none of them a missing marker
};

EntryLine LineRead(const NetworkFileReader& lines, ValueOutcome outcome) {
  EntryLine read;
  read.outcome = outcome;
  read.line = outcome == ValueOutcome::NoValue ? 0 : lines.LastLineNumber();
  if (outcome == ValueOutcome::Stored) read.text = lines.LastLine();
  if (outcome == ValueOutcome::KeywordMet) read.met = lines.currentKeyword;
  return read;
}

// compat: F3, F9 exact -1 / NULL markers; parameter line required
EntryLines ReadEntryLines(NetworkFileReader& lines, int nameLine) {
  EntryLines entry;
  entry.nameLine = nameLine;
  // All three lines are read before any of them is tested.
  entry.sourceLine = LineRead(lines, ReadIntValue(lines, entry.paramSource));
  const ValueOutcome parameters = ReadTextValue(lines, entry.parameters);
  entry.parameterLine = LineRead(lines, parameters);
  if (parameters == ValueOutcome::Stored) WarnIfCut(lines, "this parameter line");
  const ValueOutcome nodes = ReadTextValue(lines, entry.nodes);
  entry.nodeLine = LineRead(lines, nodes);
  if (nodes == ValueOutcome::Stored) WarnIfCut(lines, "this node line");
  entry.complete = entry.sourceLine.outcome != ValueOutcome::NoValue &&
                   parameters != ValueOutcome::NoValue && nodes != ValueOutcome::NoValue &&
                   entry.paramSource != -1 && entry.parameters != "NULL" && entry.nodes != "NULL";
  return entry;
}

// The detail of an incomplete entry: the first of its lines that is missing, in file order.
[[noreturn]] void IncompleteEntry(const NetworkFileReader& lines, const EntryKind& kind,
                                  const std::string& name, const EntryLines& entry) {
  const std::string whose = "the " + std::string(kind.noun) + " entry " + QuoteText(name);
  const struct {
    const EntryLine& read;
    bool missing;
    std::string what;
  } parts[] = {
      {entry.sourceLine, entry.paramSource == -1,
       "its parameter source (0, or 1 for the model file)"},
      {entry.parameterLine, entry.parameters == "NULL",
       "its parameter line (" + std::string(kind.parameters) + ")"},
      {entry.nodeLine, entry.nodes == "NULL", "its node line (" + std::string(kind.nodes) + ")"},
  };
  for (const auto& part : parts) {
    switch (part.read.outcome) {
      case ValueOutcome::NoValue:
        FatalError(kind.error, lines.At(entry.nameLine, "the file ends inside " + whose +
                                                            ", which still needs " + part.what));
      case ValueOutcome::KeywordMet:
        FatalError(kind.error,
                   lines.At(part.read.line, ShownKeyword(part.read.met) + " stands where " + whose +
                                                " needs " + part.what));
      case ValueOutcome::Stored:
        if (part.missing) {
          FatalError(kind.error,
                     lines.At(part.read.line, QuoteText(part.read.text) + " stands where " + whose +
                                                  " needs " + part.what));
        }
        break;
    }
  }
  FatalError(kind.error, lines.At(entry.nameLine, whose + " is incomplete"));
}

// The parameters of a transistor or op-amp line: each number is multiplied by the factor of
// the character directly behind it, and that one character is passed over. Warns, when
// warn is set, about letters that are no unit letters, text that is not a number, missing
// numbers and text after the last one.
// compat: F8 one char passed over
EntryParameters ReadParameters(NetworkFileReader& lines, const EntryKind& kind,
                               std::string_view text, int line, bool warn) {
  const std::size_t n = kind.parameterCount;
  const char* const names = kind.parameters;
  EntryParameters values{};
  std::size_t position = 0;
  std::size_t numbersRead = 0;
  bool notANumberWarned = false;
  for (std::size_t i = 0; i < n; ++i) {
    double& value = values[i];
    const std::size_t start = position;
    const NumberScan scan = ScanNumber(text, position);
    value = scan.value * SiMultiplier(CharAt(text, scan.end));
    if (warn) {
      if (scan.end != start) {
        ++numbersRead;
        if (std::string w = UnitLetterWarning(text, start, scan, value); !w.empty()) {
          lines.Warn(line, std::move(w));
        }
      } else if (!Trim(text.substr(start)).empty() && !notANumberWarned) {
        std::string_view rest = text.substr(start);
        while (!rest.empty() && IsBlank(rest.front())) rest.remove_prefix(1);
        std::size_t end = 0;
        while (end < rest.size() && !IsBlank(rest[end])) ++end;
        lines.Warn(line, QuoteText(rest.substr(0, end)) + " is not a number: it reads as 0 (" +
                             std::string(names) + ")");
        notANumberWarned = true;
      }
    }
    position = scan.end;
    if (position < text.size()) {
      ++position;
    }
  }
  if (warn) {
    if (!notANumberWarned && numbersRead < n) {
      lines.Warn(line, QuoteText(text) + " holds " + std::to_string(numbersRead) + " of " +
                           std::to_string(n) + " numbers (" + names +
                           "): the missing ones read as 0");
    } else if (position < text.size() && !Trim(text.substr(position)).empty()) {
      lines.Warn(line, QuoteText(Trim(text.substr(position))) + " behind the " + std::to_string(n) +
                           " numbers (" + names + ") is not read");
    }
  }
  return values;
}

// The parameters of an entry from its model file; the error's detail names the entry.
EntryParameters LoadModel(ReadContext& context, const EntryKind& kind, const std::string& name,
                          int nameLine) {
  // Which entry read the model file, for what is said at a place in it.
  const std::string entry = " (the " + std::string(kind.noun) + " entry at " +
                            context.lines.FileName() + ":" + std::to_string(nameLine) + " reads " +
                            kind.parameters + " from it)";
  std::vector<Diagnostic> warnings;
  const auto warn = [&] {
    for (Diagnostic& warning : warnings) {
      warning.text += entry;
      context.lines.Warn(std::move(warning));
    }
  };
  try {
    const std::vector<double> model = LoadModelParameters(
        name, static_cast<int>(kind.parameterCount), context.modelFolders, &warnings);
    warn();
    EntryParameters parameters{};
    for (std::size_t i = 0; i < kind.parameterCount; ++i) {
      parameters[i] = model[i];
    }
    return parameters;
  } catch (const FatalErrorException& error) {
    // What was said of the numbers before the error stays with the error.
    warn();
    Diagnostic detail = error.detail();
    if (detail.file.empty()) {
      detail.file = context.lines.FileName();
      detail.line = nameLine;
    } else {
      detail.text += entry;
    }
    throw FatalErrorException(error.code(), std::move(detail));
  }
}

// Reads the model name of the next entry; nothing when the list ends here.
// compat: F4 NULL ends list
std::optional<std::string> ReadModelName(NetworkFileReader& lines, SectionEnd& end,
                                         const EntryKind& kind) {
  std::string name;
  const ValueOutcome outcome = ReadTextValue(lines, name);
  if (outcome == ValueOutcome::KeywordMet) {
    end = SectionEnd::KeywordMet;
    return std::nullopt;
  }
  if (outcome == ValueOutcome::NoValue) {
    end = SectionEnd::EndOfFile;
    return std::nullopt;
  }
  if (name == "NULL") {
    end = SectionEnd::ListNull;
    return std::nullopt;
  }
  WarnIfCut(lines, "this model name");
  // A model-name line that is the last line of a file without a final line break also ends
  // the list, since the end-of-file indicator is already set.
  // compat: F24 eof set by last read
  if (lines.AtEndOfFile()) {
    lines.Warn(lines.LastLineNumber(), "the " + std::string(kind.noun) + " entry " +
                                           QuoteText(name) +
                                           " ends with the file after its name: it is not read");
    end = SectionEnd::EndOfFile;
    return std::nullopt;
  }
  return name;
}

// Reads entries up to the end of the list; each is tested, stamped and recorded before the
// next is read.
SectionEnd ReadEntryList(ReadContext& context, ElementMatrices& matrices, const EntryKind& kind) {
  NetworkFileReader& lines = context.lines;
  for (;;) {
    SectionEnd end = SectionEnd::EndOfFile;
    const std::optional<std::string> name = ReadModelName(lines, end, kind);
    if (!name) {
      return end;
    }
    const EntryLines entry = ReadEntryLines(lines, lines.LastLineNumber());
    if (!entry.complete) {
      IncompleteEntry(lines, kind, *name, entry);
    }
    const bool fromModel = entry.paramSource == 1;
    EntryParameters parameters =
        ReadParameters(lines, kind, entry.parameters, entry.parameterLine.line, !fromModel);
    const std::string nodesText = QuoteText(entry.nodes);
    const auto nodeLineError = [&](const std::string& fault) {
      FatalError(kind.error, lines.At(entry.nodeLine.line, nodesText + fault + kind.nodesExpected));
    };
    // compat: F31 node line >= 5
    if (entry.nodes.size() < 5) {
      nodeLineError(" is too short for a node line");
    }
    std::size_t position = 0;
    EntryNodes nodes{};
    for (double& node : nodes) {
      node = ReadNode(entry.nodes, position);
    }
    // A transistor loads its model file before its nodes are tested, an op-amp after.
    // compat: F30 model before node test
    if (kind.modelBeforeNodeTest && fromModel) {
      parameters = LoadModel(context, kind, *name, entry.nameLine);
    }
    if (const char* fault = kind.groundFault(nodes)) {
      nodeLineError(": " + std::string(fault));
    }
    for (double node : nodes) {
      // compat: F28 node range mended
      if (!IsNode(node)) {
        nodeLineError(": node " + NodeText(node) + " is outside 0 to 15");
      }
    }
    if (const char* why = kind.listEnd(nodes)) {
      lines.Warn(entry.nodeLine.line, nodesText + ": " + why + ", which ends the list: this " +
                                          kind.noun +
                                          " and the lines up to the next keyword line are passed "
                                          "over");
      return SectionEnd::ListEndedEarly;
    }
    // compat: F30 model after node test
    if (!kind.modelBeforeNodeTest && fromModel) {
      parameters = LoadModel(context, kind, *name, entry.nameLine);
    }
    const int place = fromModel ? entry.nameLine : entry.parameterLine.line;
    const std::string from = fromModel ? " (from its model file)" : "";
    for (const Divisor& divisor : kind.divisors) {
      const double value = parameters[divisor.index];
      const std::string what = divisor.name + (" of " + QuoteText(*name));
      if (value == 0.0) {
        lines.Warn(place, what + " is 0" + from + ": " + divisor.whenZero);
      } else if (divisor.isResistance && value < 0.0) {
        lines.Warn(place, what + " is negative, " + FormatValue(value) + " ohm" + from);
      }
    }
    const std::array<int, 3> stamped = {static_cast<int>(nodes[0]), static_cast<int>(nodes[1]),
                                        static_cast<int>(nodes[2])};
    kind.stamp(matrices, stamped, parameters);
    matrices.elements.push_back(
        {kind.element, stamped, parameters, *name, fromModel, entry.nodeLine.line, entry.nameLine});
  }
}

}  // namespace

SectionEnd ReadFourLineList(ReadContext& context, ElementMatrices& matrices, FourLineKind kind) {
  return ReadEntryList(context, matrices, kind == FourLineKind::Transistor ? kTransistor : kOpAmp);
}
