#pragma once

#include <utility>

#include "app/analysis_model.h"
#include "netlist/stamps.h"

// The RC low-pass of the explored-model and readout tests: 1 kOhm from node 1 to 2, 1 uF
// from 2 to ground, swept as `network` says.
inline AnalysisModel LowPassSwept(NetworkDescription network) {
  network.nodeCount = 2;
  network.amplitude = 1;
  ElementMatrices matrices;
  StampResistor(matrices, 1, 2, 1000.0);
  StampCapacitor(matrices, 2, 0, 1e-6);
  SweepResults results;
  RunSweep(network, matrices, results);
  return AnalysisModel(network, matrices, std::move(results));
}

// The low-pass with N = 3 from 100 to 500 Hz, source 300 Hz.
inline AnalysisModel LowPass(int interpolation = 0, int displayMode = 0) {
  NetworkDescription network;
  network.startFrequency = 100;
  network.endFrequency = 500;
  network.pointCount = 3;
  network.sourceFrequency = 300;
  network.phaseAngle = 0;
  network.interpolation = interpolation;
  network.displayMode = displayMode;
  return LowPassSwept(network);
}
