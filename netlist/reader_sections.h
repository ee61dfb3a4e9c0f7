#pragma once

#include <array>
#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "netlist/keyword_table.h"
#include "netlist/line_reader.h"
#include "netlist/network.h"

// The parts of the network file reader that the keyword loop (reader.cpp) calls: the section
// handlers (scalar_sections.cpp, two_terminal_lists.cpp, four_line_entries.cpp) and the
// closing tests (closing_checks.cpp). Each handler reads from the reader's current position; a
// keyword line met where a value was expected is handed back in currentKeyword. All of them
// throw FatalErrorException on an error.

// Where a section's value came from, for the messages of the closing tests.
struct SectionSource {
  int timesGiven = 0;
  int firstKeywordLine = 0;
  int keywordLine = 0;                           // of the section handled last
  ValueOutcome outcome = ValueOutcome::NoValue;  // of its value search
  int valueLine = 0;                             // the value line, when one was read
  std::string valueText;
  std::string metKeyword;  // the keyword line met instead of a value
};

// One read of a network file: its lines (which also carry the file's name and its warnings),
// the folders of its model files and where each section came from.
struct ReadContext {
  NetworkFileReader& lines;
  std::vector<std::filesystem::path> modelFolders;
  std::array<SectionSource, kKeywordCount> sections{};
};

// How a section ended, which decides what the lines after it mean.
enum class SectionEnd {
  KeywordMet,      // a keyword line came: handed back in currentKeyword
  EndOfFile,       // the file ended
  ValueRead,       // a scalar section read its one value line
  ListNull,        // a list ended at its "NULL" line (or a line that reads like it)
  ListEndedEarly,  // a list ended at another line, which has had its warning
};

// A section of one value line (every section but the lists): stores its value in description
// and records in context.sections where the value came from.
SectionEnd ReadScalarSection(ReadContext& context, std::size_t position,
                             NetworkDescription& description);

// Element kinds of the two-terminal lists; the error code of a kind is 4 + kind.
enum class TwoTerminalKind : int { Resistor = 0, Capacitor = 1, Inductor = 2 };

SectionEnd ReadTwoTerminalList(ReadContext& context, ElementMatrices& matrices,
                               TwoTerminalKind kind);

// The lists of four-line entries: a model name, its parameter source (0: the parameter line,
// 1: the model file), a parameter line and a node line. One reader serves both kinds.
enum class FourLineKind { Transistor, OpAmp };

SectionEnd ReadFourLineList(ReadContext& context, ElementMatrices& matrices, FourLineKind kind);

// The closing tests, in their fixed order, and the stamps of the load and source impedances.
void FinishNetworkDescription(ReadContext& context, NetworkDescription& description,
                              ElementMatrices& matrices);
