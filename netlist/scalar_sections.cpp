/*
 * Reads the sections that hold one value line. The table position selects a field of the
 * description and the way to read it: as real, integer, complex or text. Each of these paths ends
 * in ScalarRead, which records the origin of the value in context.sections and turns the
 * ValueOutcome into the SectionEnd that the keyword loop acts on. The records outlast the call,
 * because the closing tests build their messages from them.
 */
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "errors/errors.h"
#include "netlist/keyword_table.h"
#include "netlist/line_reader.h"
#include "netlist/reader_lines.h"
#include "netlist/reader_sections.h"

namespace {

// Records what a scalar handler read and warns where the value is missing and no closing
// test will say so.
SectionEnd ScalarRead(ReadContext& context, std::size_t position, ValueOutcome outcome,
                      const std::string& kept) {
  NetworkFileReader& lines = context.lines;
  SectionSource& source = context.sections[position];
  // The value fields are written anew on each call, so a section given twice keeps no text or
  // keyword from its first time. The line numbers of the keyword belong to the keyword loop and
  // stay as they are.
  source.outcome = outcome;
  source.valueLine = 0;
  source.valueText.clear();
  source.metKeyword.clear();
  if (outcome == ValueOutcome::Stored) {
    source.valueLine = lines.LastLineNumber();
    source.valueText = lines.LastLine();
  } else if (outcome == ValueOutcome::KeywordMet) {
    // Copied now, since currentKeyword changes when the reader meets another keyword line.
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
    // The warning points at the section's own keyword line, so the keyword loop has to set
    // keywordLine before it calls the handler.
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
  // signbit chooses the sign and fabs drops it from the number, so 3 and -4 give "3 - j4". A
  // negative zero shows as minus too.
  return FormatValue(value.re) + (std::signbit(value.im) ? " - j" : " + j") +
         FormatValue(std::fabs(value.im));
}

}  // namespace

SectionEnd ReadScalarSection(ReadContext& context, std::size_t position,
                             NetworkDescription& description) {
  NetworkFileReader& lines = context.lines;
  NetworkDescription& d = description;
  const auto real = [&](double& target) {
    const ValueOutcome outcome = ReadRealValue(lines, target);
    // The note is made after the read, so it shows what target holds by then.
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
    // One note serves both a met keyword and the end of the file, unlike the real and integer
    // sections.
    return ScalarRead(context, position, outcome, "it stays " + ComplexText(target));
  };
  switch (position) {
    case kName: {
      const ValueOutcome outcome = ReadTextValue(lines, d.circuitName);
      if (outcome == ValueOutcome::Stored) {
        // Only after a stored value is the reader's last line the name's own line, which WarnIfCut
        // looks at.
        WarnIfCut(lines, "the circuit name");
      }
      return ScalarRead(context, position, outcome,
                        outcome == ValueOutcome::KeywordMet
                            ? std::string("the circuit name is \"No name\"")
                            : "the circuit name stays " + QuoteText(d.circuitName));
    }
    case kAmplitude: return real(d.amplitude);
    case kFrequency: return real(d.sourceFrequency);
    case kPhase: return real(d.phaseAngle);
    case kSourceImpedance: return complex(d.sourceImpedance);
    case kLoadImpedance: return complex(d.loadImpedance);
    case kStartFrequency: return real(d.startFrequency);
    case kEndFrequency: return real(d.endFrequency);
    case kPointCount: return integer(d.pointCount);
    case kInterpolation: return integer(d.interpolation);
    case kNodeCount: return integer(d.nodeCount);
    case kDisplayMode: return integer(d.displayMode);
    case kFrequencyAxis:
    case kMagnitudeAxis: {
      // The value is read as text here and tested after the other closing tests.
      std::string text;
      // The local text is dropped; the closing tests get the line through valueText, which
      // ScalarRead fills.
      const ValueOutcome outcome = ReadTextValue(lines, text);
      // The empty note is never shown, because ScalarRead counts both axis positions among the
      // tested ones.
      return ScalarRead(context, position, outcome, "");
    }
    default: return SectionEnd::EndOfFile;  // the lists have readers of their own
  }
}
