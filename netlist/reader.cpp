#include "netlist/reader.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string_view>
#include <system_error>
#include <vector>

#include "netlist/errors.h"
#include "netlist/line_reader.h"
#include "netlist/model_files.h"
#include "netlist/reader_sections.h"
#include "netlist/stamps.h"

namespace {

// Table order matters: a keyword handed back by the handler at one position is handled in
// the same pass only by a later position.
constexpr std::array<std::string_view, 17> kKeywordTable = {
    "Schaltungsbezeichnung", "Amplitude",           "Frequenz",
    "Phasenwinkel",          "Innenwiderstand",     "Lastwiderstand",
    "Anfangsfrequenz",       "Endfrequenz",         "Anzahl_Stuetzwerte",
    "Interpolation",         "unabhaengige_Knoten", "Widerstaende",
    "Kapazitaeten",          "Induktivitaeten",     "Transistoren",
    "Operationsverstaerker", "Darstellungsmodus",
};

constexpr int kHighestNode = kNodeMatrixSize - 1;
constexpr std::int32_t kMaxPointCount = 798;

char CharAt(std::string_view text, std::size_t i) {
  return i < text.size() ? text[i] : '\0';
}

// A node number read from where the previous number ended, truncated toward zero. It stays a
// double until its range is known, so no out-of-range value is ever converted to int.
double ReadNode(std::string_view text, std::size_t& position) {
  const NumberScan scan = ScanNumber(text, position);
  position = scan.end;
  return std::trunc(scan.value);
}

bool IsNode(double node) {
  return node >= 0.0 && node <= kHighestNode;
}

// The parameters of a transistor or op-amp line: each number is multiplied by the factor of
// the character directly behind it, and that one character is passed over.
template <std::size_t N>
std::array<double, N> ReadParameters(std::string_view text) {
  std::array<double, N> values{};
  std::size_t position = 0;
  for (double& value : values) {
    const NumberScan scan = ScanNumber(text, position);
    value = scan.value * SiMultiplier(CharAt(text, scan.end));
    position = scan.end;
    if (position < text.size()) {
      ++position;
    }
  }
  return values;
}

// The four lines of a transistor or op-amp entry after its model name.
struct EntryLines {
  std::int32_t paramSource = 0;
  std::string parameters;
  std::string nodes;
  bool complete = false;  // all three lines present and none of them a missing marker
};

EntryLines ReadEntryLines(NetworkFileReader& reader) {
  EntryLines lines;
  // All three lines are read before any of them is tested.
  const ValueOutcome source = ReadIntValue(reader, lines.paramSource);
  const ValueOutcome parameters = ReadTextValue(reader, lines.parameters);
  const ValueOutcome nodes = ReadTextValue(reader, lines.nodes);
  lines.complete = source != ValueOutcome::NoValue && parameters != ValueOutcome::NoValue &&
                   nodes != ValueOutcome::NoValue && lines.paramSource != -1 &&
                   lines.parameters != "NULL" && lines.nodes != "NULL";
  return lines;
}

// Reads the model name of the next entry; false when the list ends here.
bool ReadModelName(NetworkFileReader& reader, std::string& name) {
  name.clear();
  ReadTextValue(reader, name);
  // A model-name line that is the last line of a file without a final line break also ends
  // the list, since the end-of-file indicator is already set.
  return name != "NULL" && !reader.AtEndOfFile();
}

void HandleSection(std::size_t position, NetworkFileReader& reader, NetworkDescription& description,
                   ElementMatrices& matrices) {
  switch (position) {
    case 0: ReadTextValue(reader, description.circuitName); break;
    case 1: ReadRealValue(reader, description.amplitude); break;
    case 2: ReadRealValue(reader, description.specialFrequency); break;
    case 3: ReadRealValue(reader, description.phaseAngle); break;
    case 4: ReadComplexValue(reader, description.Ri); break;
    case 5: ReadComplexValue(reader, description.Rl); break;
    case 6: ReadRealValue(reader, description.startFrequency); break;
    case 7: ReadRealValue(reader, description.endFrequency); break;
    case 8: ReadIntValue(reader, description.pointCount); break;
    case 9: ReadIntValue(reader, description.interpolation); break;
    case 10: ReadIntValue(reader, description.nodeCount); break;
    case 11: ReadTwoTerminalList(reader, matrices, TwoTerminalKind::Resistor); break;
    case 12: ReadTwoTerminalList(reader, matrices, TwoTerminalKind::Capacitor); break;
    case 13: ReadTwoTerminalList(reader, matrices, TwoTerminalKind::Inductor); break;
    case 14: ReadTransistorList(reader, matrices); break;
    case 15: ReadOpAmpList(reader, matrices); break;
    case 16: ReadIntValue(reader, description.displayMode); break;
    default: break;
  }
}

}  // namespace

void SetNetworkDefaults(NetworkDescription& description) {
  description = NetworkDescription{};
}

void ReadTwoTerminalList(NetworkFileReader& reader, ElementMatrices& matrices,
                         TwoTerminalKind kind) {
  const auto error = static_cast<ErrorCode>(static_cast<int>(ErrorCode::ResistorSpecification) +
                                            static_cast<int>(kind));
  for (;;) {
    std::string line;
    if (ReadTextValue(reader, line) != ValueOutcome::Stored) {
      return;
    }
    std::size_t position = 0;
    const double a = ReadNode(line, position);
    const double b = ReadNode(line, position);
    const NumberScan valueScan = ScanNumber(line, position);
    const double value = valueScan.value * SiMultiplier(CharAt(line, valueScan.end));

    // "NULL" reads as two zeros and ends the list like "0 0".
    if (a > kHighestNode || a < 0.0 || (a == 0.0 && b == 0.0)) {
      return;
    }
    if (!(value > 0.0) || a == b || !IsNode(b)) {
      FatalError(error);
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

void ReadTransistorList(NetworkFileReader& reader, ElementMatrices& matrices) {
  constexpr ErrorCode kError = ErrorCode::TransistorSpecification;
  for (;;) {
    std::string name;
    if (!ReadModelName(reader, name)) {
      return;
    }
    const EntryLines lines = ReadEntryLines(reader);
    if (!lines.complete) {
      FatalError(kError);
    }
    std::array<double, 4> h = ReadParameters<4>(lines.parameters);
    if (lines.nodes.size() < 5) {
      FatalError(kError);
    }
    std::size_t position = 0;
    const double base = ReadNode(lines.nodes, position);
    const double collector = ReadNode(lines.nodes, position);
    const double emitter = ReadNode(lines.nodes, position);
    // A transistor loads its model file before its nodes are tested.
    if (lines.paramSource == 1) {
      const std::vector<double> model = LoadModelParameters(name, 4);
      for (std::size_t i = 0; i < h.size(); ++i) {
        h[i] = model[i];
      }
    }
    if (base == 0.0 || (collector == 0.0 && emitter == 0.0)) {
      FatalError(kError);
    }
    if (!IsNode(base) || !IsNode(collector) || !IsNode(emitter)) {
      FatalError(kError);
    }
    StampTransistor(matrices, static_cast<int>(base), static_cast<int>(collector),
                    static_cast<int>(emitter), h[0], h[1], h[2], h[3]);
    matrices.elements.push_back(
        {ElementKind::Transistor,
         {static_cast<int>(base), static_cast<int>(collector), static_cast<int>(emitter)},
         {h[0], h[1], h[2], h[3]},
         name,
         lines.paramSource == 1});
  }
}

void ReadOpAmpList(NetworkFileReader& reader, ElementMatrices& matrices) {
  constexpr ErrorCode kError = ErrorCode::OpAmpSpecification;
  for (;;) {
    std::string name;
    if (!ReadModelName(reader, name)) {
      return;
    }
    const EntryLines lines = ReadEntryLines(reader);
    if (!lines.complete) {
      FatalError(kError);
    }
    std::array<double, 3> parameters = ReadParameters<3>(lines.parameters);
    if (lines.nodes.size() < 5) {
      FatalError(kError);
    }
    std::size_t position = 0;
    const double nonInverting = ReadNode(lines.nodes, position);
    const double inverting = ReadNode(lines.nodes, position);
    const double output = ReadNode(lines.nodes, position);
    if (output == 0.0 || !IsNode(nonInverting) || !IsNode(inverting) || !IsNode(output)) {
      FatalError(kError);
    }
    if (nonInverting == 0.0 && inverting == 0.0) {
      return;
    }
    // An op-amp tests its nodes before it loads its model file.
    if (lines.paramSource == 1) {
      const std::vector<double> model = LoadModelParameters(name, 3);
      for (std::size_t i = 0; i < parameters.size(); ++i) {
        parameters[i] = model[i];
      }
    }
    StampOpAmp(matrices, static_cast<int>(nonInverting), static_cast<int>(inverting),
               static_cast<int>(output), parameters[0], parameters[1], parameters[2]);
    matrices.elements.push_back(
        {ElementKind::OpAmp,
         {static_cast<int>(nonInverting), static_cast<int>(inverting), static_cast<int>(output)},
         {parameters[0], parameters[1], parameters[2], 0.0},
         name,
         lines.paramSource == 1});
  }
}

void FinishNetworkDescription(NetworkDescription& description, ElementMatrices& matrices) {
  NetworkDescription& d = description;
  if (d.circuitName == "NULL") {
    d.circuitName = "No name";
  }
  if (d.amplitude == -1.0) {
    FatalError(ErrorCode::AmplitudeNotDefined);
  }
  if (d.specialFrequency == -1.0) {
    FatalError(ErrorCode::FrequencyNotDefined);
  }
  if (d.startFrequency == -1.0) {
    FatalError(ErrorCode::StartFrequencyNotDefined);
  }
  if (d.endFrequency == -1.0) {
    FatalError(ErrorCode::EndFrequencyNotDefined);
  }
  // Zero frequencies would make the sweep divide by zero; the end frequency stays as it is.
  if (d.startFrequency == 0.0) {
    d.startFrequency = 0.0001;
  }
  if (d.specialFrequency == 0.0) {
    d.specialFrequency = 0.0001;
  }
  if (d.specialFrequency > d.endFrequency || d.specialFrequency < d.startFrequency) {
    FatalError(ErrorCode::SpecialFrequencyOutOfRange);
  }
  if (d.endFrequency < 0.0 || d.startFrequency < 0.0) {
    FatalError(ErrorCode::NegativeFrequency);
  }
  // -1 is the missing marker; a count below it means nothing either.
  if (d.pointCount <= -1) {
    FatalError(ErrorCode::PointCountNotDefined);
  }
  // The sweep adds the start and end points and the special frequency: 801 points at most.
  if (d.pointCount > kMaxPointCount) {
    d.pointCount = kMaxPointCount;
  }
  // The node matrices hold the nodes 1 to 15.
  if (d.nodeCount <= 1 || d.nodeCount > kHighestNode) {
    FatalError(ErrorCode::NodeCountNotDefined);
  }
  // A load from -1 up to 0 stamps nothing: -1, the default, means no load.
  if (d.Ri.re < 0.0 || d.Rl.re < -1.0) {
    FatalError(ErrorCode::NegativeImpedance);
  }
  if (d.Rl.re == 0.0 && d.Rl.im == 0.0) {
    FatalError(ErrorCode::ShortCircuitLoad);
  }
  StampPortImpedance(matrices, d.Rl, 2);
  StampPortImpedance(matrices, d.Ri, 1);
}

void ReadNetworkFile(const std::string& path, NetworkDescription& description,
                     ElementMatrices& matrices) {
  ClearElementMatrices(matrices);
  SetNetworkDefaults(description);
  // A directory opens as a stream here but is no file to read.
  std::error_code ignored;
  std::FILE* stream =
      std::filesystem::is_directory(path, ignored) ? nullptr : std::fopen(path.c_str(), "r");
  if (stream == nullptr) {
    FatalError(ErrorCode::FileNotFound);
  }
  {
    NetworkFileReader reader(stream);
    for (;;) {
      if (reader.AtEndOfFile() || !FindNextKeyword(reader)) {
        break;
      }
      // A handler that meets a keyword line hands it back: later positions compare with it.
      for (std::size_t i = 0; i < kKeywordTable.size(); ++i) {
        if (reader.currentKeyword == kKeywordTable[i]) {
          HandleSection(i, reader, description, matrices);
        }
      }
    }
  }  // the file is closed here
  FinishNetworkDescription(description, matrices);
}
