#pragma once

// How H = U2/U1 at one frequency answers to every parameter of every element, from the network
// and its adjoint, without perturbing anything.
//
// H is what the sweep computes: node 1 held at U1 = 1, no outside current into nodes 2 … n (the
// load is part of the matrices; the source's internal impedance enters only node 1's row, which
// H never reads). With A the node matrix Y of nodes 2 … n and x̂ the node voltages (x̂1 = 1, the
// rest from A v = -Y(2 … n, 1)), H = x̂2. The adjoint network is the transpose: Aᵀ λ = e2, a unit
// current into node 2, with λ̂1 = 0. For a parameter p of an element whose stamp changes Y by
// ∂Y/∂p,
//   ∂H/∂p = -λ̂ᵀ (∂Y/∂p) x̂,
// one factorisation of A serving both solves. From it the normalised sensitivities
//   S = (p/|H|) ∂|H|/∂p = p Re(∂H/∂p / H)           (dimensionless; dB per 1 % is S · 0.0868589)
//   p ∂φ/∂p = p Im(∂H/∂p / H) · 57.29577957855229   (degrees, as the sweep turns radians into them)

#include <array>
#include <cstddef>
#include <vector>

#include "analysis/one_point.h"
#include "netlist/complex.h"
#include "netlist/network.h"

// The parameters an element of `kind` has, in the order StampedElement::values holds them
// (ParameterNames): 1 (R, C or L), 4 (h11 h12 h21 h22) or 3 (rIn gmDivisor gmDividend).
int SensitivityParameterCount(ElementKind kind);

// ∂Y/∂p of one element's stamp at angular frequency ω, Y = G + j(ωC + Linv/ω) as the sweep forms
// it, written as terms that each add
//   value · (e[rowPlus] - e[rowMinus]) (e[columnPlus] - e[columnMinus])ᵀ
// to the node matrix (e[k] the unit vector of node k; node 0, ground, adds nothing). A resistor,
// capacitor or inductor is one term on its two nodes; an op-amp one term for rIn between its
// inputs or one for gm from its inputs into its output; a transistor up to four, its admittance
// parameters between base, collector and emitter. Node numbers are the element's (0 … 15); a
// node above the node count acts as ground, as in the sweep.
struct StampDerivativeTerm {
  int rowPlus = 0;
  int rowMinus = 0;
  int columnPlus = 0;
  int columnMinus = 0;
  Complex value;
};
struct StampDerivative {
  std::array<StampDerivativeTerm, 4> terms{};
  int count = 0;
};
StampDerivative StampDerivativeOf(const StampedElement& element, int parameter, double omega);

// One parameter of one element at the frequency.
struct ParameterSensitivity {
  std::size_t element = 0;  // index into ElementMatrices::elements
  int parameter = 0;        // index into the element's values
  double value = 0.0;       // the parameter p as the element holds it
  Complex derivative;       // ∂H/∂p
  double magnitude = 0.0;   // S = p Re(∂H/∂p / H)
  double phaseDeg = 0.0;    // p ∂φ/∂p in degrees
};

struct SensitivityPoint {
  // The point as the sweep computes it (|H| and its phase with their bits).
  PointResult point;
  // H from the solve the derivatives come from (agrees with the point to rounding).
  Complex transfer;
  // Every parameter of every element, in the order of the elements, then of their values. NaN
  // where H is 0 or the node matrix of nodes 2 … n is singular (H not defined).
  std::vector<ParameterSensitivity> parameters;
};

// The sensitivities of H to every element parameter of `matrices.elements` at `frequency` (Hz,
// above 0). Throws FatalErrorException as AnalyseAtFrequency does (NodeCountNotDefined,
// MatrixNotInvertible), so that a frequency the sweep could not analyse is refused alike.
SensitivityPoint ComputeSensitivities(const NetworkDescription& network,
                                      const ElementMatrices& matrices, double frequency);

// The first `count` of ByMagnitudeSensitivity(ComputeSensitivities(...).parameters), without
// keeping the others: for a view that shows a few parameters of a file of millions.
SensitivityPoint ComputeLargestSensitivities(const NetworkDescription& network,
                                             const ElementMatrices& matrices, double frequency,
                                             std::size_t count);

// The parameters ordered by |S|, largest first; equal |S| keep their order (the file's), and a
// NaN comes after every number.
std::vector<ParameterSensitivity> ByMagnitudeSensitivity(
    std::vector<ParameterSensitivity> parameters);

// The change of 20 log10 |H| in dB for a 1 % change of the parameter, to first order:
// S · 20 / ln 10 · 0.01.
inline constexpr double kDecibelsPerPercentPerUnitSensitivity = 0.0868589;
