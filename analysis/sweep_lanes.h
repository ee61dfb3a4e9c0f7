#pragma once

// The lane path of the sweep: four frequency points analysed side by side, one per lane of
// an AVX2 register, each lane with exactly the operations and operation order of the point
// analysed alone (AnalysePoint). Internal to analysis/.

#include "netlist/network.h"

// Whether the processor has AVX2, so that AnalyseFourPointsAvx2 may run.
bool SweepLanesHaveAvx2();

// The four points at frequencies[0..3]: writes magnitude[0..3] and phaseDeg[0..3] and
// returns true, or returns false and writes nothing when a point leaves the common path (its
// internal block needs the pivot search in some column, which every singular block does);
// the caller then analyses the four points one by one. Needs 2 <= nodeCount <= 15 and
// SweepLanesHaveAvx2().
bool AnalyseFourPointsAvx2(const NetworkDescription& network, const ElementMatrices& matrices,
                           const double* frequencies, double* magnitude, double* phaseDeg);
