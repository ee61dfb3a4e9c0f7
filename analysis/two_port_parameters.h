#pragma once

// The network between node 1 and node 2 as a two-port, ground the reference: the file's
// elements without the source's internal impedance and without the load, every other node
// eliminated as the sweep eliminates it (the same inversion kernel, the same products in the
// same order). From its admittance parameters y follow the impedance parameters z, the
// scattering parameters S for a real reference impedance Z0, and the input and output
// impedances with the load and the source's internal impedance attached:
//   Zin  = 1 / (y11 - y12 y21 / (y22 + YL))
//   Zout = 1 / (y22 - y12 y21 / (y11 + YS)),  Zout = 1 / y22 where YS is infinite,
// YL and YS the admittances the reader stamps for the load at node 2 and the source's internal
// impedance at node 1 (StampPortImpedance: R > 0 a conductance 1/R, X > 0 an inductance of X
// henrys, X < 0 a capacitance of |X| farads, in parallel; not 1/(R + jX)). A source whose
// impedance stamps nothing (0 ohm, or no /Innenwiderstand) is an ideal voltage source: YS is
// infinite. A load that stamps nothing gives YL = 0. The sweep's H = U2/U1 is -y21/(y22 + YL).

#include <vector>

#include "analysis/sweep.h"
#include "netlist/complex.h"
#include "netlist/network.h"

// Z0 when none is given, ohm.
inline constexpr double kDefaultReferenceImpedance = 50.0;

struct TwoPortZ {
  Complex z11, z12, z21, z22;  // ohm
};
struct TwoPortS {
  Complex s11, s12, s21, s22;  // plain ratios
};

// One frequency point. A set that does not exist there is NaN in every part: z where the
// determinant of y is exactly 0 (a series element alone), S where that of 1 + Z0 y is, Zin or
// Zout where one of its denominators is exactly 0.
struct TwoPortPoint {
  TwoPortY y;  // siemens
  TwoPortZ z;
  TwoPortS s;
  Complex zin;   // ohm, the load attached at node 2
  Complex zout;  // ohm, the source's internal impedance attached at node 1
  // y22 + YL and y11 + YS as the sweep forms them: node 2's (node 1's) entry of the node
  // matrix with the port impedances stamped, less the same product of the eliminated nodes
  // that y22 (y11) subtracts. The sweep's H is TransferOf(y.y21, y22WithLoad), bit for bit.
  Complex y22WithLoad;
  Complex y11WithSource;
};

struct TwoPortSweep {
  double referenceImpedance = kDefaultReferenceImpedance;  // Z0, ohm
  std::vector<double> frequencies;                         // hertz, one per point
  std::vector<TwoPortPoint> points;
};

// The matrices of the elements of `read` alone: each element of read.elements stamped again,
// in the order read, onto cleared matrices. The reader stamps the elements in that order and
// the port impedances after them, so these are the reader's matrices before the port
// impedances, bit for bit.
ElementMatrices WithoutPortImpedances(const ElementMatrices& read);

// Whether StampPortImpedance adds nothing for z (no real part above 0, no imaginary part).
bool StampsNothing(Complex z);

// The two-port of `network` at each of `frequencies` (a sweep's grid, in any order).
// `elements` holds the elements without the port impedances (WithoutPortImpedances); the
// source and load impedances of `network` are stamped as the reader stamps them, load first,
// for y22WithLoad and y11WithSource. referenceImpedance must be finite and above 0. Throws
// FatalErrorException as RunSweep does: NodeCountNotDefined for a node count outside 2..15,
// MatrixNotInvertible on a singular internal block, the error of the lowest failing point.
// Every choice of `execution` gives the same bits.
TwoPortSweep SweepTwoPort(const NetworkDescription& network, const ElementMatrices& elements,
                          const std::vector<double>& frequencies, double referenceImpedance,
                          SweepExecution execution = {});
