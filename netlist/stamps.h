#pragma once

#include "netlist/complex.h"
#include "netlist/network.h"

// Element stamps: each adds to what the matrices already hold. Nodes are 0..15; the reader
// tests every element line before it calls a stamp, the stamps test nothing.
// Zeroes the three matrices and empties the element list.
void ClearElementMatrices(ElementMatrices& matrices);
void StampResistor(ElementMatrices& matrices, int a, int b, double resistance);
void StampCapacitor(ElementMatrices& matrices, int a, int b, double capacitance);
void StampInductor(ElementMatrices& matrices, int a, int b, double inductance);
void StampOpAmp(ElementMatrices& matrices, int nonInverting, int inverting, int output, double rIn,
                double gmDivisor, double gmDividend);
void StampTransistor(ElementMatrices& matrices, int base, int collector, int emitter, double h11,
                     double h12, double h21, double h22);
// Z = R + jX from node k to ground: R > 0 a conductance, X > 0 an inductance of X henrys,
// X < 0 a capacitance of |X| farads.
void StampPortImpedance(ElementMatrices& matrices, Complex z, int k);
