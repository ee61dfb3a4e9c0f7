#pragma once

// The steps of one sweep. Only analysis/ and its tests include this header; everyone else
// calls RunSweep.

#include "analysis/sweep.h"
#include "netlist/network.h"

// What the steps read and write: the run's input, the scratch of the point being analysed
// (node matrix and two-port) and the run's results.
struct SweepContext {
  const NetworkDescription& network;
  const ElementMatrices& matrices;
  ComplexNodeMatrix& nodeMatrix;
  TwoPortY& twoPort;
  SweepResults& results;
};

void BuildFrequencyGrid(SweepContext& context);
// BuildNodeMatrix, the two-port (ReduceToTwoPort from three nodes on), ComputeTransfer.
void AnalysePoint(SweepContext& context, int k);
// Writes the first nodeCount rows and columns of the node matrix; the rest is never read.
void BuildNodeMatrix(SweepContext& context, int k);
void ReduceToTwoPort(SweepContext& context);
void ComputeTransfer(SweepContext& context, int k);
void ComputeSourceResponse(SweepContext& context);
