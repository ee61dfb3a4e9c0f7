#pragma once

#include <span>
#include <vector>

#include "analysis/group_delay.h"
#include "analysis/sweep.h"
#include "netlist/network.h"

// What an engineer reads off a Bode plot, derived from a completed sweep. Every array has one
// entry per point of the sweep's results, the source frequency last, like SweepResults.
struct BodeValues {
  std::vector<double> magnitudeDb;        // 20 log10 |H|; -inf where |H| = 0
  std::vector<double> phaseUnwrappedDeg;  // degrees, without the jumps of +-360
  std::vector<double> groupDelay;         // seconds, -d(phase)/d(omega); see GroupDelay
};

// 20 log10 |H| for every magnitude; |H| = 0 gives -inf, other non-finite values stay
// non-finite.
std::vector<double> MagnitudeDb(std::span<const double> magnitude);

// The phases of N + 3 points (N + 2 sweep points, then the source frequency) with multiples
// of 360 degrees added so that no two neighbouring sweep points differ by more than 180
// degrees. Point 0 keeps its value. The source frequency gets the multiple that puts it
// within 180 degrees of its nearest sweep point's unwrapped phase: nearest in log f on a
// logarithmic axis, in f on a linear one.
std::vector<double> UnwrapPhase(std::span<const double> frequencies,
                                std::span<const double> phaseDeg, FrequencyAxis axis);

// All three for a completed sweep of `network` (results as RunSweep left them), the group
// delay of every point from GroupDelay at its frequency, run as `execution` says. Throws
// FatalErrorException as GroupDelay does, which for the points of a completed sweep it does not.
BodeValues ComputeBodeValues(const NetworkDescription& network, const ElementMatrices& matrices,
                             const SweepResults& results, SweepExecution execution = {});
