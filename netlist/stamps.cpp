#include "netlist/stamps.h"

#include <cmath>

void ClearElementMatrices(ElementMatrices& matrices) {
  matrices.G.fill(0.0);
  matrices.C.fill(0.0);
  matrices.inverseInductance.fill(0.0);
  matrices.elements.clear();
  matrices.portStamps.clear();
}

void StampResistor(ElementMatrices& matrices, int a, int b, double resistance) {
  const double g = 1.0 / resistance;
  matrices.g(a, a) += g;
  matrices.g(b, b) += g;
  matrices.g(a, b) -= g;
  matrices.g(b, a) -= g;
}

void StampCapacitor(ElementMatrices& matrices, int a, int b, double capacitance) {
  matrices.c(a, a) += capacitance;
  matrices.c(b, b) += capacitance;
  matrices.c(a, b) -= capacitance;
  matrices.c(b, a) -= capacitance;
}

void StampInductor(ElementMatrices& matrices, int a, int b, double inductance) {
  // The inverse inductance carries the sign of 1/(jwL) = -j/(wL) already.
  const double inverseL = 1.0 / inductance;
  matrices.inverseL(a, a) -= inverseL;
  matrices.inverseL(b, b) -= inverseL;
  matrices.inverseL(a, b) += inverseL;
  matrices.inverseL(b, a) += inverseL;
}

// compat: F9, F35 rIn, gmDivisor, gmDividend; zero divisor unchecked
void StampOpAmp(ElementMatrices& matrices, int nonInverting, int inverting, int output, double rIn,
                double gmDivisor, double gmDividend) {
  // rIn between the inputs; a current gm * (V(p) - V(n)) from ground into the output node.
  // Nothing is stamped on the output's own diagonal.
  const double inputConductance = 1.0 / rIn;
  const double gm = gmDividend / gmDivisor;
  matrices.g(nonInverting, nonInverting) += inputConductance;
  matrices.g(inverting, inverting) += inputConductance;
  matrices.g(nonInverting, inverting) -= inputConductance;
  matrices.g(inverting, nonInverting) -= inputConductance;
  matrices.g(output, nonInverting) -= gm;
  matrices.g(output, inverting) += gm;
}

// compat: F35 zero h11 unchecked
void StampTransistor(ElementMatrices& matrices, int base, int collector, int emitter, double h11,
                     double h12, double h21, double h22) {
  // Indefinite admittance matrix of the common-emitter hybrid parameters, times h11.
  const double deltaH = h11 * h22 - h12 * h21;
  const int nodes[3] = {base, collector, emitter};
  const double entries[3][3] = {
      {1.0, -h12, h12 - 1.0},
      {h21, deltaH, -h21 - deltaH},
      {-1.0 - h21, h12 - deltaH, 1.0 - h12 + h21 + deltaH},
  };
  // A terminal at ground contributes neither its row nor its column.
  for (int row = 0; row < 3; ++row) {
    if (nodes[row] == 0) {
      continue;
    }
    for (int column = 0; column < 3; ++column) {
      if (nodes[column] == 0) {
        continue;
      }
      matrices.g(nodes[row], nodes[column]) += entries[row][column] / h11;
    }
  }
}

// compat: F13, F14 X in henry/farad; capacitive sign mended
void StampPortImpedance(ElementMatrices& matrices, Complex z, int k) {
  if (z.re > 0.0) {
    matrices.g(k, k) += 1.0 / z.re;
  }
  if (z.im > 0.0) {
    matrices.inverseL(k, k) -= 1.0 / z.im;
  } else if (z.im < 0.0) {
    // R - jX is a capacitive load: a capacitance of |X| farads to ground.
    matrices.c(k, k) += std::fabs(z.im);
  }
}
