#include "netlist/reader.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "errors/errors.h"
#include "netlist/input_file.h"
#include "netlist/keyword_suggestions.h"
#include "netlist/keyword_table.h"
#include "netlist/line_reader.h"
#include "netlist/model_files.h"
#include "netlist/reader_lines.h"
#include "netlist/reader_sections.h"
#include "netlist/stamps.h"

namespace {

void WarnUnknownKeyword(NetworkFileReader& lines, int line, const std::string& keyword) {
  lines.Warn(line, ShownKeyword(keyword) +
                       " is no keyword: it and the lines up to the next keyword line are "
                       "passed over" +
                       KeywordSuggestion(keyword));
}

// ---------------------------------------------------------------------------------------------
// Transistor and operational-amplifier entries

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

// ---------------------------------------------------------------------------------------------
// Scalar sections

// Records what a scalar handler read and warns where the value is missing and no closing
// test will say so.
SectionEnd ScalarRead(ReadContext& context, std::size_t position, ValueOutcome outcome,
                      const std::string& kept) {
  NetworkFileReader& lines = context.lines;
  SectionSource& source = context.sections[position];
  source.outcome = outcome;
  source.valueLine = 0;
  source.valueText.clear();
  source.metKeyword.clear();
  if (outcome == ValueOutcome::Stored) {
    source.valueLine = lines.LastLineNumber();
    source.valueText = lines.LastLine();
  } else if (outcome == ValueOutcome::KeywordMet) {
    source.metKeyword = lines.currentKeyword;
  }
  // The settings a closing test requires get their message from that test.
  const bool tested = position == kAmplitude || position == kFrequency ||
                      position == kStartFrequency || position == kEndFrequency ||
                      position == kPointCount || position == kNodeCount ||
                      position == kFrequencyAxis || position == kMagnitudeAxis;
  if (!tested && outcome != ValueOutcome::Stored) {
    const std::string before = outcome == ValueOutcome::KeywordMet
                                   ? ShownKeyword(source.metKeyword)
                                   : std::string("the end of the file");
    lines.Warn(source.keywordLine,
               Keyword(position) + " has no value line before " + before + ": " + kept);
  }
  switch (outcome) {
    case ValueOutcome::Stored: return SectionEnd::ValueRead;
    case ValueOutcome::KeywordMet: return SectionEnd::KeywordMet;
    case ValueOutcome::NoValue: return SectionEnd::EndOfFile;
  }
  return SectionEnd::EndOfFile;
}

std::string ComplexText(Complex value) {
  return FormatValue(value.re) + (std::signbit(value.im) ? " - j" : " + j") +
         FormatValue(std::fabs(value.im));
}

// compat: F36 repeated keyword
SectionEnd HandleSection(std::size_t position, ReadContext& context,
                         NetworkDescription& description, ElementMatrices& matrices) {
  NetworkFileReader& lines = context.lines;
  NetworkDescription& d = description;
  const auto real = [&](double& target) {
    const ValueOutcome outcome = ReadRealValue(lines, target);
    return ScalarRead(
        context, position, outcome,
        outcome == ValueOutcome::KeywordMet ? "it reads as -1" : "it stays " + FormatValue(target));
  };
  const auto integer = [&](std::int32_t& target) {
    const ValueOutcome outcome = ReadIntValue(lines, target);
    return ScalarRead(context, position, outcome,
                      outcome == ValueOutcome::KeywordMet ? "it reads as -1"
                                                          : "it stays " + std::to_string(target));
  };
  const auto complex = [&](Complex& target) {
    const ValueOutcome outcome = ReadComplexValue(lines, target);
    return ScalarRead(context, position, outcome, "it stays " + ComplexText(target));
  };
  switch (position) {
    case kName: {
      const ValueOutcome outcome = ReadTextValue(lines, d.circuitName);
      if (outcome == ValueOutcome::Stored) {
        WarnIfCut(lines, "the circuit name");
      }
      return ScalarRead(context, position, outcome,
                        outcome == ValueOutcome::KeywordMet
                            ? std::string("the circuit name is \"No name\"")
                            : "the circuit name stays " + QuoteText(d.circuitName));
    }
    case kAmplitude: return real(d.amplitude);
    case kFrequency: return real(d.specialFrequency);
    case kPhase: return real(d.phaseAngle);
    case kSourceImpedance: return complex(d.Ri);
    case kLoadImpedance: return complex(d.Rl);
    case kStartFrequency: return real(d.startFrequency);
    case kEndFrequency: return real(d.endFrequency);
    case kPointCount: return integer(d.pointCount);
    case kInterpolation: return integer(d.interpolation);
    case kNodeCount: return integer(d.nodeCount);
    case 11: return ReadTwoTerminalList(context, matrices, TwoTerminalKind::Resistor);
    case 12: return ReadTwoTerminalList(context, matrices, TwoTerminalKind::Capacitor);
    case 13: return ReadTwoTerminalList(context, matrices, TwoTerminalKind::Inductor);
    case 14: return ReadTransistorList(context, matrices);
    case 15: return ReadOpAmpList(context, matrices);
    case kDisplayMode: return integer(d.displayMode);
    case kFrequencyAxis:
    case kMagnitudeAxis: {
      // The value is read as text here and tested after the other closing tests.
      std::string text;
      const ValueOutcome outcome = ReadTextValue(lines, text);
      return ScalarRead(context, position, outcome, "");
    }
    default: return SectionEnd::EndOfFile;
  }
}

}  // namespace

void SetNetworkDefaults(NetworkDescription& description) {
  description = NetworkDescription{};
}

SectionEnd ReadTwoTerminalList(ReadContext& context, ElementMatrices& matrices,
                               TwoTerminalKind kind) {
  static constexpr const char* kNouns[] = {"resistor", "capacitor", "inductor"};
  static constexpr const char* kUnits[] = {"ohm", "F", "H"};
  NetworkFileReader& lines = context.lines;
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
    const std::size_t valueStart = position;
    const NumberScan valueScan = ScanNumber(line, position);
    // compat: F6 unit letter behind number
    const double value = valueScan.value * SiMultiplier(CharAt(line, valueScan.end));

    // "NULL" reads as two zeros and ends the list like "0 0".
    // compat: F4 NULL ends list
    if (a > kHighestNode || a < 0.0 || (a == 0.0 && b == 0.0)) {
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
    if (a == b) {
      FatalError(error, lines.At(lineNumber, QuoteText(line) + ": both nodes are " + NodeText(a) +
                                                 ", and a " + noun + " needs two different nodes" +
                                                 expected));
    }
    // compat: F28 node range mended
    if (!IsNode(b)) {
      FatalError(error, lines.At(lineNumber, QuoteText(line) + ": node " + NodeText(b) +
                                                 " is outside 0 to 15" + expected));
    }
    const std::string guess = ListNumberWarning(line, valueStart, valueScan, value);
    if (!(value > 0.0)) {
      const std::string found =
          valueScan.end == valueStart
              ? "has no " + noun + " value"
              : "gives the " + noun + " value " + FormatValue(value) + " " + kUnits[index];
      const std::string why = guess.empty() ? "" : " (" + guess + ")";
      FatalError(error, lines.At(lineNumber, QuoteText(line) + " " + found +
                                                 ", and a value greater than 0 is needed" + why +
                                                 expected));
    }
    if (!guess.empty()) {
      lines.Warn(lineNumber, noun + " value " + guess);
    }
    const int first = static_cast<int>(a);
    const int second = static_cast<int>(b);
    switch (kind) {
      case TwoTerminalKind::Resistor: StampResistor(matrices, first, second, value); break;
      case TwoTerminalKind::Capacitor: StampCapacitor(matrices, first, second, value); break;
      case TwoTerminalKind::Inductor: StampInductor(matrices, first, second, value); break;
    }
    matrices.elements.push_back({static_cast<ElementKind>(static_cast<int>(kind)),
                                 {first, second, 0},
                                 {value, 0.0, 0.0, 0.0},
                                 {},
                                 false});
  }
}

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

namespace {

// Warns about value lines that a keyword search passed over, where nothing else said why.
void WarnPassedOver(NetworkFileReader& lines, const PassedOver& passed, SectionEnd end,
                    std::optional<std::size_t> section) {
  if (passed.count == 0) {
    return;
  }
  const std::string more =
      passed.count > 1 ? " (with " + std::to_string(passed.count - 1) + " more lines)" : "";
  const std::string first = QuoteText(passed.firstText);
  if (!section) {
    if (passed.firstLine == 1 && passed.firstText.starts_with("\xEF\xBB\xBF")) {
      lines.Warn(1, "the file begins with a UTF-8 byte order mark: its first line " +
                        QuoteText(std::string_view(passed.firstText).substr(3)) +
                        " is not read as a keyword line");
      return;
    }
    lines.Warn(passed.firstLine, first + more + " before the first keyword line is passed over");
    return;
  }
  if (end == SectionEnd::ValueRead) {
    lines.Warn(passed.firstLine,
               first + more + " is passed over: " + Keyword(*section) + " takes one value line");
  } else if (end == SectionEnd::ListNull) {
    lines.Warn(passed.firstLine, first + more + " after the NULL line that ends the " +
                                     Keyword(*section) + " list is passed over");
  }
}

}  // namespace

void ReadNetworkFile(const std::string& path, NetworkDescription& description,
                     ElementMatrices& matrices, ReadWarnings& warnings) {
  ClearElementMatrices(matrices);
  SetNetworkDefaults(description);
  const InputFile input = OpenInputFile(path);
  // compat: F34 directory = code 1
  if (input.stream == nullptr) {
    FatalError(ErrorCode::FileNotFound, {path, 0, input.failure});
  }
  {
    NetworkFileReader reader(input.stream);
    reader.ReportTo(path, &warnings);
    ReadContext context{reader, ModelFolders(path)};
    // How the last section ended, and which one it was: what passed-over lines mean.
    SectionEnd lastEnd = SectionEnd::ListEndedEarly;
    std::optional<std::size_t> lastSection;
    for (;;) {
      if (reader.AtEndOfFile()) {
        break;
      }
      PassedOver passed;
      const bool found = FindNextKeyword(reader, &passed);
      WarnPassedOver(reader, passed, lastEnd, lastSection);
      if (!found) {
        break;
      }
      // compat: F1 unknown keyword passed over
      if (!TablePosition(reader.currentKeyword)) {
        // Its lines are passed over, and the warning says so.
        WarnUnknownKeyword(reader, reader.LastLineNumber(), reader.currentKeyword);
        lastEnd = SectionEnd::ListEndedEarly;
        lastSection = 0;
      }
      // A handler that meets a keyword line hands it back: later positions compare with it.
      // compat: F2 table order, handed-back keyword
      for (std::size_t i = 0; i < kKeywordTable.size(); ++i) {
        if (reader.currentKeyword != kKeywordTable[i]) {
          continue;
        }
        SectionSource& source = context.sections[i];
        source.keywordLine = reader.LastLineNumber();
        if (source.timesGiven++ == 0) {
          source.firstKeywordLine = source.keywordLine;
        } else {
          const std::string first =
              " (first at line " + std::to_string(source.firstKeywordLine) + ")";
          reader.Warn(source.keywordLine, Keyword(i) + " appears again" + first +
                                              (i >= kFirstList && i <= kLastList
                                                   ? ": the elements of both lists are stamped"
                                                   : ": the later value counts"));
        }
        lastEnd = HandleSection(i, context, description, matrices);
        lastSection = i;
        if (lastEnd != SectionEnd::KeywordMet) {
          continue;
        }
        const std::optional<std::size_t> next = TablePosition(reader.currentKeyword);
        if (!next) {
          WarnUnknownKeyword(reader, reader.LastLineNumber(), reader.currentKeyword);
          lastEnd = SectionEnd::ListEndedEarly;
        } else if (*next <= i) {
          const std::string met = Keyword(*next);
          const std::string where =
              i >= kFirstList && i <= kLastList
                  ? "follows the " + Keyword(i) + " list, which has no NULL line"
                  : "stands where " + Keyword(i) + " expects its value";
          reader.Warn(reader.LastLineNumber(), met + " " + where + ", and " + met +
                                                   " comes before " + Keyword(i) +
                                                   " in the order of sections: this " + met +
                                                   " section and its lines are passed over");
          lastEnd = SectionEnd::ListEndedEarly;
        }
      }
    }
    FinishNetworkDescription(context, description, matrices);
  }  // the file is closed here; the closing tests still name its lines
}

void ReadNetworkFile(const std::string& path, NetworkDescription& description,
                     ElementMatrices& matrices) {
  ReadWarnings ignored;
  ReadNetworkFile(path, description, matrices, ignored);
}
