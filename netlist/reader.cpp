/*
 * Resets the outputs, opens the data file and reads it section by section, stamping list elements
 * on the way. An outer loop searches for the next keyword line, and an inner loop walks the
 * keyword table once, from top to bottom, comparing each entry with reader.currentKeyword. A
 * handler that meets a keyword line leaves it there, so a later position of the same pass can take
 * it up. lastEnd and lastSection carry the way a section ended into the next search, so that
 * passed-over lines get one fitting warning. The closing tests and the port stamps come last,
 * while the reader still exists.
 */
#include "netlist/reader.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "errors/errors.h"
#include "netlist/input_file.h"
#include "netlist/keyword_suggestions.h"
#include "netlist/keyword_table.h"
#include "netlist/line_reader.h"
#include "netlist/model_files.h"
#include "netlist/reader_sections.h"
#include "netlist/stamps.h"

namespace {

// Serves both ways an unknown keyword turns up: found by the search, or handed back by a handler.
void WarnUnknownKeyword(NetworkFileReader& lines, int line, const std::string& keyword) {
  lines.Warn(line, ShownKeyword(keyword) +
                       " is no keyword: it and the lines up to the next keyword line are "
                       "passed over" +
                       KeywordSuggestion(keyword));
}

// compat: F36 repeated keyword
SectionEnd HandleSection(std::size_t position, ReadContext& context,
                         NetworkDescription& description, ElementMatrices& matrices) {
  // Positions 11 to 15 are the lists, which stamp into matrices; the other positions change only
  // description.
  switch (position) {
    case 11: return ReadTwoTerminalList(context, matrices, TwoTerminalKind::Resistor);
    case 12: return ReadTwoTerminalList(context, matrices, TwoTerminalKind::Capacitor);
    case 13: return ReadTwoTerminalList(context, matrices, TwoTerminalKind::Inductor);
    case 14: return ReadFourLineList(context, matrices, FourLineKind::Transistor);
    case 15: return ReadFourLineList(context, matrices, FourLineKind::OpAmp);
    default: return ReadScalarSection(context, position, description);
  }
}

// Warns about value lines that a keyword search passed over, where nothing else said why.
void WarnPassedOver(NetworkFileReader& lines, const PassedOver& passed, SectionEnd end,
                    std::optional<std::size_t> section) {
  if (passed.count == 0) {
    return;
  }
  // Only the first line is quoted, the others are counted: three passed-over lines read "(with 2
  // more lines)".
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
  // ListEndedEarly stays silent here: the warning given when the list ended, or for the keyword,
  // covers these lines already.
  if (end == SectionEnd::ValueRead) {
    lines.Warn(passed.firstLine,
               first + more + " is passed over: " + Keyword(*section) + " takes one value line");
  } else if (end == SectionEnd::ListNull) {
    lines.Warn(passed.firstLine, first + more + " after the NULL line that ends the " +
                                     Keyword(*section) + " list is passed over");
  }
}

}  // namespace

void SetNetworkDefaults(NetworkDescription& description) {
  description = NetworkDescription{};
}

void ReadNetworkFile(const std::string& path, NetworkDescription& description,
                     ElementMatrices& matrices, ReadWarnings& warnings) {
  // Both outputs are reset before the file is opened, so a failed open leaves defaults and empty
  // matrices and nothing of an earlier read.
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
    // Empty until a first keyword line has been found, which selects the message about lines
    // before it.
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
        // The value itself is not used with ListEndedEarly. It only must not stay empty, or the
        // next passed-over lines would be reported as standing before the first keyword line.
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
        // Tests the old count, then raises it, so firstKeywordLine is set once and later repeats
        // can name it.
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
        // The table loop only moves forward. After the list at 12, a handed-back keyword of
        // position 13 is taken up by the next step, but one of position 5 is behind the loop and
        // would vanish without this warning.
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
          // Marks the lines that follow as explained, so that the next search does not warn about
          // them again.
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
