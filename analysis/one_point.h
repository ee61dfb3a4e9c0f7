#pragma once

#include "analysis/sweep.h"
#include "netlist/network.h"

// H at one frequency, as magnitude and phase in degrees.
struct PointResult {
  double frequency = 0.0;  // hertz
  double magnitude = 0.0;  // |H|
  double phaseDeg = 0.0;   // degrees
};

// The point of a sweep at `frequency` without the rest of the sweep: the very steps (node
// matrix, two-port, transfer) RunSweep takes for each of its points, so the result has the
// same bits as that frequency's point of a full sweep. Throws FatalErrorException as the
// sweep does (NodeCountNotDefined, MatrixNotInvertible).
PointResult AnalyseAtFrequency(const NetworkDescription& network, const ElementMatrices& matrices,
                               double frequency);

// Moves the source frequency of a finished sweep to `frequency`: the last point (the source
// frequency) becomes AnalyseAtFrequency of it and the source response follows; the sweep's
// points 0 .. N + 1 stay. `results` must hold the N + 3 points of `network`. Throws as
// AnalyseAtFrequency; on an error the results are as they were.
void MoveSourceFrequency(const NetworkDescription& network, const ElementMatrices& matrices,
                         SweepResults& results, double frequency);
