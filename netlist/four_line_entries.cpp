#include <array>
#include <cstddef>
#include <optional>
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

struct EntryKind {
  const char* noun;        // "transistor"
  ErrorCode error;         // its code
  const char* parameters;  // "h11 h12 h21 h22"
  const char* nodes;       // "base collector emitter"
};
constexpr EntryKind kTransistor{"transistor", ErrorCode::InvalidTransistor, "h11 h12 h21 h22",
                                "base collector emitter"};
constexpr EntryKind kOpAmp{"op-amp", ErrorCode::InvalidOpAmp, "rIn gmDivisor gmDividend",
                           "non-inverting input, inverting input and output"};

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
template <std::size_t N>
std::array<double, N> ReadParameters(NetworkFileReader& lines, std::string_view text, int line,
                                     const char* names, bool warn) {
  std::array<double, N> values{};
  std::size_t position = 0;
  std::size_t numbersRead = 0;
  bool notANumberWarned = false;
  for (double& value : values) {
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
    if (!notANumberWarned && numbersRead < N) {
      lines.Warn(line, QuoteText(text) + " holds " + std::to_string(numbersRead) + " of " +
                           std::to_string(N) + " numbers (" + names +
                           "): the missing ones read as 0");
    } else if (position < text.size() && !Trim(text.substr(position)).empty()) {
      lines.Warn(line, QuoteText(Trim(text.substr(position))) + " behind the " + std::to_string(N) +
                           " numbers (" + names + ") is not read");
    }
  }
  return values;
}

// Loads a model file, naming the entry in the error's detail.
std::vector<double> LoadModel(ReadContext& context, const EntryKind& kind, const std::string& name,
                              int n, int nameLine) {
  try {
    return LoadModelParameters(name, n, context.modelFolders);
  } catch (const FatalErrorException& error) {
    Diagnostic detail = error.detail();
    if (detail.file.empty()) {
      detail.file = context.lines.FileName();
      detail.line = nameLine;
    } else {
      detail.text += " (the " + std::string(kind.noun) + " entry at " + context.lines.FileName() +
                     ":" + std::to_string(nameLine) + " reads " + kind.parameters + " from it)";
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

}  // namespace

SectionEnd ReadTransistorList(ReadContext& context, ElementMatrices& matrices) {
  NetworkFileReader& lines = context.lines;
  const EntryKind& kind = kTransistor;
  const ErrorCode kError = kind.error;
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
    std::array<double, 4> h = ReadParameters<4>(lines, entry.parameters, entry.parameterLine.line,
                                                kind.parameters, !fromModel);
    const std::string nodesText = QuoteText(entry.nodes);
    const std::string expected = "; expected: base collector emitter, as in 3 4 0";
    // compat: F31 node line >= 5
    if (entry.nodes.size() < 5) {
      FatalError(kError, lines.At(entry.nodeLine.line,
                                  nodesText + " is too short for a node line" + expected));
    }
    std::size_t position = 0;
    const double base = ReadNode(entry.nodes, position);
    const double collector = ReadNode(entry.nodes, position);
    const double emitter = ReadNode(entry.nodes, position);
    // A transistor loads its model file before its nodes are tested.
    // compat: F30 model before node test
    if (fromModel) {
      const std::vector<double> model = LoadModel(context, kind, *name, 4, entry.nameLine);
      for (std::size_t i = 0; i < h.size(); ++i) {
        h[i] = model[i];
      }
    }
    if (base == 0.0) {
      FatalError(kError, lines.At(entry.nodeLine.line,
                                  nodesText + ": the base is at node 0 (ground)" + expected));
    }
    if (collector == 0.0 && emitter == 0.0) {
      FatalError(kError,
                 lines.At(entry.nodeLine.line, nodesText +
                                                   ": collector and emitter are both at node 0 "
                                                   "(ground)" +
                                                   expected));
    }
    for (double node : {base, collector, emitter}) {
      // compat: F28 node range mended
      if (!IsNode(node)) {
        FatalError(kError, lines.At(entry.nodeLine.line, nodesText + ": node " + NodeText(node) +
                                                             " is outside 0 to 15" + expected));
      }
    }
    const int place = fromModel ? entry.nameLine : entry.parameterLine.line;
    const std::string from = fromModel ? " (from its model file)" : "";
    if (h[0] == 0.0) {
      lines.Warn(place, "h11 of " + QuoteText(*name) + " is 0" + from +
                            ": its stamped conductances are infinite");
    } else if (h[0] < 0.0) {
      lines.Warn(place, "h11 of " + QuoteText(*name) + " is negative, " + FormatValue(h[0]) +
                            " ohm" + from);
    }
    StampTransistor(matrices, static_cast<int>(base), static_cast<int>(collector),
                    static_cast<int>(emitter), h[0], h[1], h[2], h[3]);
    matrices.elements.push_back(
        {ElementKind::Transistor,
         {static_cast<int>(base), static_cast<int>(collector), static_cast<int>(emitter)},
         {h[0], h[1], h[2], h[3]},
         *name,
         fromModel});
  }
}

SectionEnd ReadOpAmpList(ReadContext& context, ElementMatrices& matrices) {
  NetworkFileReader& lines = context.lines;
  const EntryKind& kind = kOpAmp;
  const ErrorCode kError = kind.error;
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
    std::array<double, 3> parameters = ReadParameters<3>(
        lines, entry.parameters, entry.parameterLine.line, kind.parameters, !fromModel);
    const std::string nodesText = QuoteText(entry.nodes);
    const std::string expected =
        "; expected: non-inverting input, inverting input, output, as in 4 2 2";
    // compat: F31 node line >= 5
    if (entry.nodes.size() < 5) {
      FatalError(kError, lines.At(entry.nodeLine.line,
                                  nodesText + " is too short for a node line" + expected));
    }
    std::size_t position = 0;
    const double nonInverting = ReadNode(entry.nodes, position);
    const double inverting = ReadNode(entry.nodes, position);
    const double output = ReadNode(entry.nodes, position);
    if (output == 0.0) {
      FatalError(kError, lines.At(entry.nodeLine.line,
                                  nodesText + ": the output is at node 0 (ground)" + expected));
    }
    for (double node : {nonInverting, inverting, output}) {
      // compat: F28 node range mended
      if (!IsNode(node)) {
        FatalError(kError, lines.At(entry.nodeLine.line, nodesText + ": node " + NodeText(node) +
                                                             " is outside 0 to 15" + expected));
      }
    }
    if (nonInverting == 0.0 && inverting == 0.0) {
      lines.Warn(entry.nodeLine.line,
                 nodesText +
                     ": both inputs are at node 0, which ends the list: this op-amp "
                     "and the lines up to the next keyword line are passed over");
      return SectionEnd::ListEndedEarly;
    }
    // An op-amp tests its nodes before it loads its model file.
    // compat: F30 model after node test
    if (fromModel) {
      const std::vector<double> model = LoadModel(context, kind, *name, 3, entry.nameLine);
      for (std::size_t i = 0; i < parameters.size(); ++i) {
        parameters[i] = model[i];
      }
    }
    const int place = fromModel ? entry.nameLine : entry.parameterLine.line;
    const std::string from = fromModel ? " (from its model file)" : "";
    const std::string whose = " of " + QuoteText(*name);
    if (parameters[0] == 0.0) {
      lines.Warn(place, "rIn" + whose + " is 0" + from + ": its input conductance is infinite");
    } else if (parameters[0] < 0.0) {
      lines.Warn(place,
                 "rIn" + whose + " is negative, " + FormatValue(parameters[0]) + " ohm" + from);
    }
    if (parameters[1] == 0.0) {
      lines.Warn(place,
                 "gmDivisor" + whose + " is 0" + from + ": its transconductance is infinite");
    }
    StampOpAmp(matrices, static_cast<int>(nonInverting), static_cast<int>(inverting),
               static_cast<int>(output), parameters[0], parameters[1], parameters[2]);
    matrices.elements.push_back(
        {ElementKind::OpAmp,
         {static_cast<int>(nonInverting), static_cast<int>(inverting), static_cast<int>(output)},
         {parameters[0], parameters[1], parameters[2], 0.0},
         *name,
         fromModel});
  }
}
