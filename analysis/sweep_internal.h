#pragma once

// The steps of one sweep. Only analysis/ and its tests include this header; everyone else
// calls RunSweep.

#include <cstddef>
#include <exception>
#include <functional>
#include <optional>

#include "analysis/sweep.h"
#include "netlist/network.h"

// 2 PI as the engine has it, w = f * kTwoPi, for the scalar and the lane path alike.
inline constexpr double kTwoPi = 6.2831853;  // compat: E1 truncated 2 pi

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

// H = -y21/y22 as magnitude and phase in degrees: the arithmetic of ComputeTransfer, for the
// lane path to share per lane.
struct Transfer {
  double magnitude;
  double phaseDeg;
};
Transfer TransferOf(Complex y21, Complex y22);

// The threads a pass over `points` points of a network of `nodeCount` nodes takes, the calling
// one included: what `execution` asks, else as many as the work repays within the usable cores.
std::size_t SweepThreadCount(std::size_t points, int nodeCount, const SweepExecution& execution);
// Calls `work` on `threads` threads at once, the calling one among them, and returns when every
// call has returned. Where the system starts no more threads, fewer calls are made: each call
// must take its share of the work from what is left, and must not throw.
void RunOnThreads(std::size_t threads, const std::function<void()>& work);

// A point whose analysis failed, and its error.
struct PointFailure {
  std::size_t point;
  std::exception_ptr error;
};

// Every point of results.frequencies into results.magnitude and results.phaseDeg (sized by
// the caller), spread over lanes and threads as the execution asks. Returns the failure of
// the lowest failing point: the one that points analysed one by one in ascending order stop
// at. Points above it may or may not have been analysed.
std::optional<PointFailure> AnalysePoints(const NetworkDescription& network,
                                          const ElementMatrices& matrices, SweepResults& results,
                                          const SweepExecution& execution);
