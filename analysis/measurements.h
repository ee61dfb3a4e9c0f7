#pragma once

#include <optional>
#include <vector>

#include "analysis/sweep.h"
#include "netlist/network.h"

// The figures an engineer reads off a Bode plot, measured over the range of a completed sweep
// (its points 0 .. N + 1; the source frequency is not part of it) on the program's own H:
// each is found on the sweep, then refined on single-point evaluations of H
// (TransferAndDerivativeAt, omega = f * 6.2831853 as the sweep has it) until it no longer
// depends on the grid. Frequencies are in hertz.
//
// A figure is found where two neighbouring sweep points bracket it; one that no pair of sweep
// points brackets (a peak narrower than the grid, two crossings between two points) is missed.
// Nothing is measured on a non-finite |H|: a search stops at such a point, and a pair with one
// brackets nothing.
struct MeasuredPeak {
  double frequencyHz = 0.0;
  double magnitude = 0.0;    // |H|
  double magnitudeDb = 0.0;  // 20 log10 |H|; -inf for |H| = 0
  bool atEdge = false;       // the largest |H| lies at the start or the end of the range
};

struct BodeMeasurements {
  // The first and the last frequency of the sweep.
  double rangeStartHz = 0.0;
  double rangeEndHz = 0.0;
  // The largest |H| over the closed range: the root of d|H|/domega (with the exact derivative)
  // between the sweep points around the largest sweep value, or that edge of the range where
  // |H| falls away from it. Absent when no sweep point has a finite |H|.
  std::optional<MeasuredPeak> peak;
  // The nearest frequencies below and above the peak where |H| = |H_peak| / sqrt(2); absent
  // where |H| does not fall that far within the range on that side.
  std::optional<double> lower3dbHz;
  std::optional<double> upper3dbHz;
  // upper - lower when both corners exist; the upper corner when there is no lower one (a
  // low-pass); else absent.
  std::optional<double> bandwidthHz;
  // The peak frequency / (upper - lower), when both corners exist.
  std::optional<double> q;
  // Where |H| crosses 1 (a touch without a crossing is none), ascending.
  std::vector<double> unityGainHz;
  // Where H crosses the negative real axis (a phase of +-180 degrees), ascending.
  std::vector<double> phase180Hz;
  // d(20 log10 |H|)/d(log10 f) at the start and at the end of the range, in dB per decade;
  // absent where |H| is zero or not finite there.
  std::optional<double> slopeStartDbPerDecade;
  std::optional<double> slopeEndDbPerDecade;
  // The single-point evaluations of H that the refinement took beyond the sweep.
  int evaluations = 0;
};

// How closely a refined frequency is located: the bracketing root search stops when the root
// is known to this fraction of its frequency.
inline constexpr double kMeasurementRelativeTolerance = 1e-12;

// The figures of a completed sweep of `network` (results as RunSweep or a zoom left them, N + 3
// points). A range of one frequency (start = end) gives the peak only, at the edge. Throws
// FatalErrorException where a single point cannot be analysed (as RunSweep would at it).
BodeMeasurements MeasureBode(const NetworkDescription& network, const ElementMatrices& matrices,
                             const SweepResults& results);
