#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "errors/errors.h"
#include "netlist/element_names.h"
#include "netlist/keyword_table.h"
#include "netlist/reader.h"
#include "netlist/reader_lines.h"
#include "netlist/reader_sections.h"
#include "netlist/stamps.h"

namespace {

// The detail of a required setting that is missing (-1) or out of its range: what it reads as,
// and what is needed.
Diagnostic SettingDetail(const ReadContext& context, std::size_t position, double value,
                         const char* needed) {
  const std::string required = std::string(needed) + " is needed";
  const NetworkFileReader& lines = context.lines;
  const SectionSource& source = context.sections[position];
  const std::string keyword = Keyword(position);
  if (source.timesGiven == 0) {
    return lines.At(0, "no " + keyword + " section was read: " + required);
  }
  switch (source.outcome) {
    case ValueOutcome::KeywordMet:
      return lines.At(source.keywordLine, keyword + " has no value line before " +
                                              ShownKeyword(source.metKeyword) + ": " + required);
    case ValueOutcome::NoValue:
      return lines.At(source.keywordLine,
                      keyword + " has no value line before the end of the file: " + required);
    case ValueOutcome::Stored: break;
  }
  return lines.At(source.valueLine,
                  QuoteText(source.valueText) + " reads as " + FormatValue(value) +
                      (value == -1.0 ? ", which means not defined: " : ": ") + required);
}

int ValueLine(const ReadContext& context, std::size_t position) {
  return context.sections[position].valueLine;
}

// A frequency with its unit and the line it was read from.
std::string Frequency(const ReadContext& context, std::size_t position, double value) {
  std::string text = FormatValue(value) + " Hz";
  if (context.sections[position].valueLine > 0) {
    text += " (line " + std::to_string(context.sections[position].valueLine) + ")";
  }
  return text;
}

bool SameWordIgnoringCase(std::string_view text, std::string_view word) {
  if (text.size() != word.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto lower = [](char c) {
      return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    };
    if (lower(text[i]) != lower(word[i])) return false;
  }
  return true;
}

// One of the two axis settings: absent means the first choice (the behaviour of files written
// before the settings existed); a section must give one of the two words.
template <typename Choice>
Choice AxisSetting(const ReadContext& context, std::size_t position, ErrorCode error,
                   std::string_view first, std::string_view second, Choice firstChoice,
                   Choice secondChoice) {
  const SectionSource& source = context.sections[position];
  // compat: F48 without the keyword, the linear sweep and axes of every stored file
  if (source.timesGiven == 0) return firstChoice;
  const std::string needed =
      std::string("\"") + std::string(first) + "\" or \"" + std::string(second) + "\" is needed";
  const std::string keyword = Keyword(position);
  if (source.outcome == ValueOutcome::KeywordMet) {
    FatalError(error, context.lines.At(source.keywordLine, keyword + " has no value line before " +
                                                               ShownKeyword(source.metKeyword) +
                                                               ": " + needed));
  }
  if (source.outcome == ValueOutcome::NoValue) {
    FatalError(error,
               context.lines.At(source.keywordLine, keyword +
                                                        " has no value line before the end of the "
                                                        "file: " +
                                                        needed));
  }
  const std::string_view value = Trim(source.valueText);
  if (SameWordIgnoringCase(value, first)) return firstChoice;
  if (SameWordIgnoringCase(value, second)) return secondChoice;
  FatalError(error, context.lines.At(source.valueLine, QuoteText(source.valueText) + " is no " +
                                                           keyword + " value: " + needed));
}

// A load from -1 up to 0 passes the closing tests but stamps nothing.
void WarnAboutLoad(ReadContext& context, const NetworkDescription& d) {
  if (d.loadImpedance.re > -1.0 && d.loadImpedance.re < 0.0) {
    context.lines.Warn(ValueLine(context, kLoadImpedance),
                       "the load resistance " + FormatValue(d.loadImpedance.re) +
                           " ohm is negative: no load resistance is stamped (-1 means no load)");
  }
}

// "4", "4 and 5", "4, 5 and 6".
std::string NodeList(const std::vector<int>& nodes) {
  std::string text;
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    if (i > 0) text += i + 1 == nodes.size() ? " and " : ", ";
    text += std::to_string(nodes[i]);
  }
  return text;
}

// A node from the node count + 1 up to 15 is stamped, but the analysis never reads its row or
// column, so it acts as ground for every element at it. The result stays; each element line
// that names such nodes gets one warning, in the order the elements were read. Which nodes
// those are is known only now: the node count may stand after the lists, or be given again.
// compat: F60 nodes above the node count warned; F29 they stay ground
// compat: F77 the element's name behind the warning
void WarnAboutNodesAboveTheCount(ReadContext& context, const ElementList& elements,
                                 std::int32_t nodeCount) {
  const std::string count = std::to_string(nodeCount);
  // The names vizerad-cli elements gives, made when the first warning needs one.
  std::optional<std::vector<ElementName>> names;
  std::size_t index = 0;
  for (const StampedElement& element : elements) {
    const std::size_t at = index++;
    std::vector<int> above;
    for (const int node : element.nodes) {
      if (node > nodeCount && std::find(above.begin(), above.end(), node) == above.end()) {
        above.push_back(node);
      }
    }
    if (above.empty()) continue;
    std::sort(above.begin(), above.end());
    const bool one = above.size() == 1;
    if (!names) names = NameElements(elements);
    const ElementName& name = (*names)[at];
    const bool entry = name.kind == ElementKind::Transistor || name.kind == ElementKind::OpAmp;
    context.lines.Warn(element.line, (one ? "node " : "nodes ") + NodeList(above) +
                                         (one ? " is" : " are") + " above the node count " + count +
                                         (one ? " and is" : " and are") + " taken as ground (" +
                                         (entry ? QuoteText(name.name) : name.name) + ")");
  }
}

}  // namespace

// compat: F18, F20 check order; unchecked settings
void FinishNetworkDescription(ReadContext& context, NetworkDescription& description,
                              ElementMatrices& matrices) {
  NetworkDescription& d = description;
  NetworkFileReader& lines = context.lines;
  // compat: F21 No name
  if (d.circuitName == "NULL") {
    d.circuitName = "No name";
  }
  if (d.amplitude == -1.0) {
    FatalError(ErrorCode::AmplitudeNotDefined,
               SettingDetail(context, kAmplitude, d.amplitude, "the source amplitude in volts"));
  }
  if (d.sourceFrequency == -1.0) {
    FatalError(ErrorCode::FrequencyNotDefined,
               SettingDetail(context, kFrequency, d.sourceFrequency, "the source frequency in Hz"));
  }
  if (d.startFrequency == -1.0) {
    FatalError(ErrorCode::StartFrequencyNotDefined,
               SettingDetail(context, kStartFrequency, d.startFrequency,
                             "the start frequency of the sweep in Hz"));
  }
  if (d.endFrequency == -1.0) {
    FatalError(ErrorCode::EndFrequencyNotDefined,
               SettingDetail(context, kEndFrequency, d.endFrequency,
                             "the end frequency of the sweep in Hz"));
  }
  // Zero frequencies would make the sweep divide by zero; the end frequency stays as it is.
  // compat: F16 0.0001 Hz
  if (d.startFrequency == 0.0) {
    d.startFrequency = 0.0001;
  }
  if (d.sourceFrequency == 0.0) {
    d.sourceFrequency = 0.0001;
  }
  if (d.sourceFrequency > d.endFrequency || d.sourceFrequency < d.startFrequency) {
    FatalError(ErrorCode::SourceFrequencyOutOfRange,
               lines.At(ValueLine(context, kFrequency),
                        "the source frequency " + FormatValue(d.sourceFrequency) +
                            " Hz lies outside the sweep from " +
                            Frequency(context, kStartFrequency, d.startFrequency) + " to " +
                            Frequency(context, kEndFrequency, d.endFrequency)));
  }
  if (d.endFrequency < 0.0 || d.startFrequency < 0.0) {
    const bool end = d.endFrequency < 0.0;
    FatalError(
        ErrorCode::NegativeFrequency,
        lines.At(ValueLine(context, end ? kEndFrequency : kStartFrequency),
                 std::string(end ? "the end frequency " : "the start frequency ") +
                     FormatValue(end ? d.endFrequency : d.startFrequency) + " Hz is negative"));
  }
  // -1 is the missing marker; a count below it means nothing either.
  // compat: F19 points < -1
  if (d.pointCount <= -1) {
    FatalError(ErrorCode::PointCountNotDefined,
               SettingDetail(context, kPointCount, d.pointCount,
                             "a number of interior sweep points from 0 to 798"));
  }
  // The sweep adds the start and end points and the source frequency: 801 points at most.
  // compat: F17 still cut to 798, now with a warning.
  if (d.pointCount > kMaxPointCount) {
    lines.Warn(ValueLine(context, kPointCount),
               std::to_string(d.pointCount) +
                   " interior sweep points are more than 798: the count is cut to 798");
    d.pointCount = kMaxPointCount;
  }
  // The node matrices hold the nodes 1 to 15.
  // compat: F19 nodes > 15
  if (d.nodeCount <= 1 || d.nodeCount > kHighestNode) {
    FatalError(ErrorCode::NodeCountNotDefined,
               SettingDetail(context, kNodeCount, d.nodeCount,
                             "a number of independent nodes from 2 to 15"));
  }
  WarnAboutNodesAboveTheCount(context, matrices.elements, d.nodeCount);
  // A load from -1 up to 0 stamps nothing: -1, the default, means no load.
  // compat: F15 a load of -1 .. 0 is no load
  if (d.sourceImpedance.re < 0.0 || d.loadImpedance.re < -1.0) {
    const bool source = d.sourceImpedance.re < 0.0;
    FatalError(ErrorCode::NegativeImpedance,
               source ? lines.At(ValueLine(context, kSourceImpedance),
                                 "the source resistance " + FormatValue(d.sourceImpedance.re) +
                                     " ohm is negative; 0 or more is needed")
                      : lines.At(ValueLine(context, kLoadImpedance),
                                 "the load resistance " + FormatValue(d.loadImpedance.re) +
                                     " ohm is below -1; a load greater than 0 is needed, or -1 "
                                     "for no load"));
  }
  if (d.loadImpedance.re == 0.0 && d.loadImpedance.im == 0.0) {
    FatalError(ErrorCode::ShortCircuitLoad,
               lines.At(ValueLine(context, kLoadImpedance),
                        QuoteText(context.sections[kLoadImpedance].valueText) +
                            " reads as a load of 0 ohm, a short circuit of the output; a load "
                            "greater than 0 is needed, or -1 for no load"));
  }
  d.frequencyAxis = AxisSetting(context, kFrequencyAxis, ErrorCode::FrequencyAxisNotCorrect, "lin",
                                "log", FrequencyAxis::Linear, FrequencyAxis::Logarithmic);
  d.magnitudeScale = AxisSetting(context, kMagnitudeAxis, ErrorCode::MagnitudeAxisNotCorrect,
                                 "linear", "dB", MagnitudeScale::Linear, MagnitudeScale::Decibel);
  WarnAboutLoad(context, d);
  StampPortImpedance(matrices, d.loadImpedance, 2);
  StampPortImpedance(matrices, d.sourceImpedance, 1);
  matrices.portStamps = {{d.loadImpedance, 2}, {d.sourceImpedance, 1}};
}
