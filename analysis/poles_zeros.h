#pragma once

// The poles and zeros of the transfer function H(s) = U2/U1 that the sweep evaluates at
// s = j * 6.2831853 * f: the same node matrices (the load is part of the network, the source's
// internal impedance at node 1 does not enter H), written as a pencil linear in s and solved
// by a real QZ decomposition, so that
//   H(s) = gain * prod(s - zero) / prod(s - pole),
// each root taken multiplicity times. The roots are in rad/s.

#include <optional>
#include <vector>

#include "analysis/sweep.h"
#include "netlist/complex.h"
#include "netlist/network.h"

struct PoleZeroRoot {
  Complex s;             // rad/s; a real root has im exactly 0, a root at 0 is exactly 0
  int multiplicity = 1;  // roots within 1e-6 relative of each other are one root
};

struct PolesAndZeros {
  // K of the factored form, taken from H at `gainFrequency`, one of the sweep's points. 0
  // when H is 0 at every frequency (the lists are then empty).
  double gain = 0.0;
  double gainFrequency = 0.0;  // hertz
  // Ordered by |s|, ascending; roots whose |s| agree within 1e-9 relative by their imaginary
  // part, ascending. A complex pair lists both roots. A pole and a zero that cancel (within
  // 1e-8 relative) are left out of both lists: H in lowest terms.
  std::vector<PoleZeroRoot> poles;
  std::vector<PoleZeroRoot> zeros;
  // The relative degree: the poles' multiplicities less the zeros'.
  int zerosAtInfinity = 0;
};

// The poles, zeros and gain of the H that `results` (a completed sweep of `network` and
// `matrices`, as RunSweep left it) holds at its points; the gain is taken from one of them.
// The pencil's frequencies are scaled by the sweep's geometric-mean angular frequency.
// Throws FatalErrorException: NodeCountNotDefined for a node count outside 2 .. 15,
// MatrixNotInvertible when the node matrix is singular at every s (H exists nowhere) or when
// the QZ decomposition does not converge within `qzIterations` steps per root (ten times as
// many on its second try).
inline constexpr int kQzIterations = 400;
PolesAndZeros FindPolesAndZeros(const NetworkDescription& network, const ElementMatrices& matrices,
                                const SweepResults& results, int qzIterations = kQzIterations);

// gain * prod(s - zero) / prod(s - pole) at s = j * 6.2831853 * frequency.
Complex FactoredTransfer(const PolesAndZeros& roots, double frequency);

// |s| / 6.2831853: the frequency in hertz a root stands for.
double RootFrequency(const PoleZeroRoot& root);
// |s| / (-2 sigma) of a complex root; none for a real root or one on the imaginary axis.
std::optional<double> RootQuality(const PoleZeroRoot& root);
