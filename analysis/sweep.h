#pragma once

#include <array>
#include <vector>

#include "netlist/complex.h"
#include "netlist/network.h"

inline constexpr int kComplexNodeMatrixSize = 15;

// Y of one frequency point: entry (i - 1, j - 1) belongs to nodes i and j, 15 columns. The
// sweep keeps one as scratch; a new one holds (0, 0) everywhere.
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

// N + 3 points: 0..N+1 the sweep from start to end (equal steps, or equal ratios on a
// logarithmic frequency axis), N+2 the source frequency.
struct SweepResults {
  std::vector<double> frequencies;  // hertz
  std::vector<double> magnitude;    // |H|
  std::vector<double> phaseDeg;     // degrees
  double outputAmplitude = 0.0;     // volt, at the source frequency
  double outputPhaseRad = 0.0;      // radian, at the source frequency
};

// compat: E1 PI 3.14159265
inline constexpr double PI = 3.14159265;  // the truncated value every angle derives from

// How RunSweep spreads the points over the processor. Every choice gives the same bits, and
// a failing run reports the same error as the points analysed one by one in ascending order.
enum class SweepLanes {
  Automatic,  // Avx2 where the processor has it, else Scalar
  Scalar,     // one point at a time
  Avx2,       // four points side by side in AVX2 registers; Scalar where the processor lacks it
};
struct SweepExecution {
  SweepLanes lanes = SweepLanes::Automatic;
  // At most this many threads, the calling one included; 0 (or less): as many as the sweep's
  // work repays, within the cores the process may run on.
  int threads = 0;
};

// The cores this process may run on (its affinity on Linux), at least 1: what the sweep's
// threads and the front ends' workers spread over.
std::size_t UsableCores();

// Whether RunSweep runs these lanes as asked on this processor (Scalar and Automatic always).
bool SweepLanesAvailable(SweepLanes lanes);

// The whole sweep of one run: the grid, every point, then the source response. The results
// are replaced whole when the run succeeds; a run that stops with a fatal error leaves them
// as they were. Throws FatalErrorException: NodeCountNotDefined or PointCountNotDefined for
// counts the engine cannot hold, MatrixNotInvertible on a singular internal block.
void RunSweep(const NetworkDescription& network, const ElementMatrices& matrices,
              SweepResults& results, SweepExecution execution = {});

// The N + 3 frequencies a sweep of `network` analyses, in the sweep's order, from the same
// grid code: for tools that hand the same points to another simulator.
std::vector<double> SweepFrequencies(const NetworkDescription& network);
