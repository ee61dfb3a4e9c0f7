#pragma once

#include <array>
#include <vector>

#include "netlist/complex.h"
#include "netlist/network.h"

inline constexpr int kComplexNodeMatrixSize = 15;

// Y of one frequency point: entry (i - 1, j - 1) belongs to nodes i and j, 15 columns.
struct ComplexNodeMatrix {
  std::array<Complex, kComplexNodeMatrixSize * kComplexNodeMatrixSize> entries{};
  Complex& at(int row, int column) { return entries[row * kComplexNodeMatrixSize + column]; }
  const Complex& at(int row, int column) const {
    return entries[row * kComplexNodeMatrixSize + column];
  }
};

// Admittance parameters of the two-port between node 1 (input) and node 2 (output).
struct TwoPortY {
  Complex y11, y12, y21, y22;
};

// N + 3 points: 0..N+1 the linear sweep from start to end, N+2 the special frequency.
struct SweepResults {
  std::vector<double> frequencies;  // hertz
  std::vector<double> magnitude;    // |H|
  std::vector<double> phaseDeg;     // degrees
  double outputAmplitude = 0.0;     // volt, at the special frequency
  double outputPhaseRad = 0.0;      // radian, at the special frequency
};

// Everything the engine reads and writes during one run.
struct SweepContext {
  const NetworkDescription& network;
  const ElementMatrices& matrices;
  ComplexNodeMatrix& nodeMatrix;
  TwoPortY& twoPort;
  SweepResults& results;
};

inline constexpr double PI = 3.14159265;  // the truncated value every angle derives from

void ClearNodeMatrix(ComplexNodeMatrix& nodeMatrix);
// The whole sweep: grid, every point in ascending order, then the source response.
// Throws FatalErrorException (ErrorCode::MatrixNotInvertible) on a singular internal block.
void RunSweep(SweepContext& context);
void BuildFrequencyGrid(SweepContext& context);
void AnalysePoint(SweepContext& context, int k);
void BuildNodeMatrix(SweepContext& context, int k);
void ReduceToTwoPort(SweepContext& context);
void ComputeTransfer(SweepContext& context, int k);
void ComputeSourceResponse(SweepContext& context);
