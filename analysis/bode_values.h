#pragma once

#include <span>
#include <vector>

#include "analysis/sweep.h"
#include "netlist/network.h"

// What an engineer reads off a Bode plot, derived from a completed sweep. Every array has one
// entry per point of the sweep's results, the special frequency last, like SweepResults.
struct BodeValues {
  std::vector<double> magnitudeDb;        // 20 log10 |H|; -inf where |H| = 0
  std::vector<double> phaseUnwrappedDeg;  // degrees, without the jumps of +-360
  std::vector<double> groupDelay;         // seconds, -d(phase)/d(omega)
};

// 20 log10 |H| for every magnitude; |H| = 0 gives -inf, other non-finite values stay
// non-finite.
std::vector<double> MagnitudeDb(std::span<const double> magnitude);

// The phases of N + 3 points (N + 2 sweep points, then the special frequency) with multiples
// of 360 degrees added so that no two neighbouring sweep points differ by more than 180
// degrees. Point 0 keeps its value. The special frequency gets the multiple that puts it
// within 180 degrees of its nearest sweep point's unwrapped phase: nearest in log f on a
// logarithmic axis, in f on a linear one.
std::vector<double> UnwrapPhase(std::span<const double> frequencies,
                                std::span<const double> phaseDeg, FrequencyAxis axis);

// The group delay -d(phase)/d(omega) in seconds at the N + 2 sweep points, from their
// unwrapped phase: the three-point derivative of a non-uniform grid at the inner points, the
// one-sided difference at the two ends. Non-finite where a neighbour's phase is, or where two
// neighbours share one frequency. The special frequency's entry is left to
// SourceGroupDelay: here it is NaN.
std::vector<double> GroupDelay(std::span<const double> frequencies,
                               std::span<const double> phaseUnwrappedDeg);

// The group delay at the special frequency f_s, from the phase at f_s (1 - 1e-5) and
// f_s (1 + 1e-5) evaluated by the engine: a symmetric difference, whose error is about 1e-10
// of the value for any smooth phase. Throws FatalErrorException as RunSweep does.
double SourceGroupDelay(const NetworkDescription& network, const ElementMatrices& matrices);

// All three for a completed sweep of `network` (results as RunSweep left them), with the
// special frequency's group delay from SourceGroupDelay.
BodeValues ComputeBodeValues(const NetworkDescription& network, const ElementMatrices& matrices,
                             const SweepResults& results);
