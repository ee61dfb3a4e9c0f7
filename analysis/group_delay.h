#pragma once

#include <span>
#include <vector>

#include "analysis/sweep.h"
#include "netlist/complex.h"
#include "netlist/network.h"

// The group delay tau = -d(phase)/d(omega) of H = U2/U1 in seconds at each of `frequencies`,
// omega = f * 6.2831853 as the engine evaluates H: the true group delay of the network at that
// omega. (The slope of the engine's phase against the full 2 pi f is smaller by 1.1e-9 of it.)
//
// tau = -Im(H'/H), where H' = dH/domega is the derivative of the network's H itself, not a
// difference of phases: the node matrix Y = G + j (omega C + Linv/omega) has the derivative
// dY/domega = j (C - Linv/omega^2), which the two-port reduction carries through with the
// inverse of the internal block that gives H; with H = -y21/y22,
// H'/H = y21'/y21 - y22'/y22. The only errors are those of rounding, of the order of the
// errors in H itself; the truncated PI in the phase (where Re H changes sign) does not enter.
//
// A pass of its own over the points, each point computed alone: the internal block inverted
// once more by the sweep's kernel (four points at a time in the AVX2 lanes where the execution
// and the processor allow, shared among threads as RunSweep shares its points), and the
// derivative from that inverse. Every execution gives the same bits. Non-finite where H or y22
// is zero. Throws FatalErrorException where RunSweep would at that frequency
// (NodeCountNotDefined, MatrixNotInvertible), for the lowest such point.
std::vector<double> GroupDelay(const NetworkDescription& network, const ElementMatrices& matrices,
                               std::span<const double> frequencies, SweepExecution execution = {});

// H = U2/U1 at one frequency with its relative derivative H'/H = d(ln H)/domega (per radian
// per second, omega = f * 6.2831853), from one inversion of the internal block: H has the bits
// of that frequency's point of a sweep (the same sums in the same order as ReduceToTwoPort and
// ComputeTransfer), and H'/H is the exact derivative GroupDelay takes its delay from:
// Re(H'/H) = d(ln |H|)/domega, -Im(H'/H) the group delay. Non-finite where H or y22 is zero.
// Throws FatalErrorException as AnalyseAtFrequency does (NodeCountNotDefined,
// MatrixNotInvertible).
struct TransferWithDerivative {
  Complex h;
  Complex relativeDerivative;
};
TransferWithDerivative TransferAndDerivativeAt(const NetworkDescription& network,
                                               const ElementMatrices& matrices, double frequency);
