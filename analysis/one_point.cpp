/*
 * Runs the sweep's own per-point step on a one-element result set, and uses that to replace the
 * last point of a finished sweep before ComputeSourceResponse runs on it.
 */
#include "analysis/one_point.h"

#include "analysis/sweep_internal.h"

// AnalysePoint works on an indexed slot of a SweepResults, so each vector gets one element and
// slot 0 is read back.
PointResult AnalyseAtFrequency(const NetworkDescription& network, const ElementMatrices& matrices,
                               double frequency) {
  ComplexNodeMatrix nodeMatrix;
  TwoPortY twoPort;
  SweepResults point;
  point.frequencies.assign(1, frequency);
  point.magnitude.assign(1, 0.0);
  point.phaseDeg.assign(1, 0.0);
  SweepContext context{network, matrices, nodeMatrix, twoPort, point};
  AnalysePoint(context, 0);
  return PointResult{frequency, point.magnitude[0], point.phaseDeg[0]};
}

// compat: E16 only the last point is computed, with the bits of a whole sweep
void MoveSourceFrequency(const NetworkDescription& network, const ElementMatrices& matrices,
                         SweepResults& results, double frequency) {
  // Computed before `results` is written, so a throw here leaves the sweep intact. With pointCount
  // 200 the slot replaced is 202.
  const PointResult point = AnalyseAtFrequency(network, matrices, frequency);
  NetworkDescription moved = network;
  moved.sourceFrequency = frequency;
  const std::size_t sourcePoint = static_cast<std::size_t>(network.pointCount) + 2;
  results.frequencies.at(sourcePoint) = frequency;
  results.magnitude.at(sourcePoint) = point.magnitude;
  results.phaseDeg.at(sourcePoint) = point.phaseDeg;
  ComplexNodeMatrix nodeMatrix;
  TwoPortY twoPort;
  SweepContext context{moved, matrices, nodeMatrix, twoPort, results};
  ComputeSourceResponse(context);
}
