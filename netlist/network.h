#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "netlist/complex.h"

// Node matrices have one row and column per node 0..15; node 0 is ground.
inline constexpr int kNodeMatrixSize = 16;

// How the sweep spaces its points and the frequency axis shows them: in equal steps of f, or
// in equal ratios (equal steps of log10 f).
enum class FrequencyAxis { Linear, Logarithmic };
// How the magnitude chart shows |H|: as the ratio, or as 20 log10 |H| in dB.
enum class MagnitudeScale { Linear, Decibel };

// The scalar contents of one network data file. The defaults are those a read starts from.
struct NetworkDescription {
  std::string circuitName = "No name";  // at most 59 characters, Windows-1252 bytes
  double amplitude = -1.0;              // volt; -1 means not defined
  double sourceFrequency = -1.0;        // hertz; -1 means not defined
  double phaseAngle = 0.0;              // degree
  Complex sourceImpedance{0.0, 0.0};    // stamped at node 1
  Complex loadImpedance{-1.0, 0.0};     // stamped at node 2; -1 means no load
  double startFrequency = -1.0;         // hertz
  double endFrequency = -1.0;           // hertz
  std::int32_t pointCount = -1;         // interior sweep points
  std::int32_t interpolation = 0;       // 1 draws the curves through a spline
  std::int32_t nodeCount = -1;          // independent nodes
  std::int32_t displayMode = 0;         // 1 and 2 select those screens, anything else mode 0
  FrequencyAxis frequencyAxis = FrequencyAxis::Linear;     // "lin" or "log"
  MagnitudeScale magnitudeScale = MagnitudeScale::Linear;  // "linear" or "dB"
};

// One element as the reader stamped it, with the parameters the stamp received (model files
// applied). Kept for exporting the circuit element by element; the analysis reads the matrices.
// The two-terminal kinds keep the numbers of the reader's TwoTerminalKind.
enum class ElementKind { Resistor = 0, Capacitor = 1, Inductor = 2, Transistor, OpAmp };
struct StampedElement {
  ElementKind kind = ElementKind::Resistor;
  // a, b; or base, collector, emitter; or non-inverting input, inverting input, output.
  std::array<int, 3> nodes{};
  // R, C or L; or h11, h12, h21, h22; or rIn, gmDivisor, gmDividend.
  std::array<double, 4> values{};
  std::string modelName;       // transistors and op-amps
  bool fromModelFile = false;  // values taken from the model file <modelName>.dat
};

// Three real node matrices, row-major: entry (i, j) is element i * 16 + j.
struct ElementMatrices {
  std::array<double, kNodeMatrixSize * kNodeMatrixSize> G{};  // siemens
  std::array<double, kNodeMatrixSize * kNodeMatrixSize> C{};  // farad
  // 1/henry, with the sign of 1/(jwL) applied: entry / omega is a susceptance.
  std::array<double, kNodeMatrixSize * kNodeMatrixSize> inverseInductance{};
  // Every element of the file's lists in the order read; the source and load impedances are
  // not among them (they stay in the NetworkDescription).
  std::vector<StampedElement> elements;

  static constexpr int Index(int i, int j) { return i * kNodeMatrixSize + j; }
  double& g(int i, int j) { return G[Index(i, j)]; }
  double& c(int i, int j) { return C[Index(i, j)]; }
  double& inverseL(int i, int j) { return inverseInductance[Index(i, j)]; }
  double g(int i, int j) const { return G[Index(i, j)]; }
  double c(int i, int j) const { return C[Index(i, j)]; }
  double inverseL(int i, int j) const { return inverseInductance[Index(i, j)]; }
};
