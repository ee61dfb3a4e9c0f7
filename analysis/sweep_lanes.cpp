#include "analysis/sweep_lanes.h"

#include <cstddef>

#include "analysis/avx2_target.h"
#include "analysis/elimination.h"
#include "analysis/sweep.h"
#include "analysis/sweep_internal.h"

namespace {

using elimination::kLaneCount;
using elimination::Lanes;

constexpr int kMaxInternalNodes = kComplexNodeMatrixSize - 2;

// Y(i, j) for nodes i and j at the four angular frequencies: (G, L^-1/w + w C), as
// BuildNodeMatrix forms each entry.
__attribute__((always_inline)) inline void NodeAdmittance(const ElementMatrices& matrices, int i,
                                                          int j, const Lanes& omega, Lanes& re,
                                                          Lanes& im) {
  const double g = matrices.g(i, j);
  const double c = matrices.c(i, j);
  const double inverseL = matrices.inverseL(i, j);
  const Lanes capacitance = {c, c, c, c};
  const Lanes inverseInductance = {inverseL, inverseL, inverseL, inverseL};
  re = Lanes{g, g, g, g};
  im = inverseInductance / omega + omega * capacitance;
}

}  // namespace

bool SweepLanesHaveAvx2() {
  return VIZERAD_CPU_HAS_AVX2();
}

// AVX2 alone does not enable fused multiply-add, and contraction is off: every lane runs the
// plain multiplications, additions and divisions of the scalar steps.
// compat: E12, E15 each lane in the scalar operation order
VIZERAD_AVX2_TARGET bool AnalyseFourPointsAvx2(const NetworkDescription& network,
                                               const ElementMatrices& matrices,
                                               const double* frequencies, double* magnitude,
                                               double* phaseDeg) {
  const int n = network.nodeCount;
  const Lanes frequency = {frequencies[0], frequencies[1], frequencies[2], frequencies[3]};
  const Lanes omega = frequency * kTwoPi;

  // The transfer reads y21 and y22 only: row 2 of the two-port, node 2's row of Y reduced.
  Lanes y21Re, y21Im, y22Re, y22Im;
  NodeAdmittance(matrices, 2, 1, omega, y21Re, y21Im);
  NodeAdmittance(matrices, 2, 2, omega, y22Re, y22Im);

  if (n >= 3) {
    // The internal block of nodes 3..n in the augmented layout, inverted in place as
    // ReduceToTwoPort does it; the inverse ends up in columns m..2m-1.
    const int m = n - 2;
    const int width = 2 * m;
    Lanes re[kMaxInternalNodes * 2 * kMaxInternalNodes];
    Lanes im[kMaxInternalNodes * 2 * kMaxInternalNodes];
    for (int a = 0; a < m; ++a) {
      for (int b = 0; b < m; ++b) {
        NodeAdmittance(matrices, a + 3, b + 3, omega, re[a * width + b], im[a * width + b]);
      }
    }
    if (!elimination::Eliminate(m, re, im)) return false;

    // Row 2 of P1 = Ypi * Yinv: sums from (0, 0) in increasing a.
    Lanes p1Re[kMaxInternalNodes];
    Lanes p1Im[kMaxInternalNodes];
    for (int b = 0; b < m; ++b) {
      p1Re[b] = Lanes{};
      p1Im[b] = Lanes{};
    }
    for (int a = 0; a < m; ++a) {
      Lanes couplingRe, couplingIm;
      NodeAdmittance(matrices, 2, a + 3, omega, couplingRe, couplingIm);
      const Lanes* rowRe = re + a * width + m;
      const Lanes* rowIm = im + a * width + m;
      for (int b = 0; b < m; ++b) {
        const Lanes productRe = couplingRe * rowRe[b] - couplingIm * rowIm[b];
        const Lanes productIm = couplingRe * rowIm[b] + couplingIm * rowRe[b];
        p1Re[b] = p1Re[b] + productRe;
        p1Im[b] = p1Im[b] + productIm;
      }
    }

    // Row 2 of P2 = P1 * Yip, then y2s = Y(2, s) - P2(2, s).
    Lanes* y2Re[2] = {&y21Re, &y22Re};
    Lanes* y2Im[2] = {&y21Im, &y22Im};
    for (int s = 0; s < 2; ++s) {
      Lanes sumRe = {};
      Lanes sumIm = {};
      for (int b = 0; b < m; ++b) {
        Lanes couplingRe, couplingIm;
        NodeAdmittance(matrices, b + 3, s + 1, omega, couplingRe, couplingIm);
        const Lanes productRe = p1Re[b] * couplingRe - p1Im[b] * couplingIm;
        const Lanes productIm = p1Re[b] * couplingIm + p1Im[b] * couplingRe;
        sumRe = sumRe + productRe;
        sumIm = sumIm + productIm;
      }
      *y2Re[s] = *y2Re[s] - sumRe;
      *y2Im[s] = *y2Im[s] - sumIm;
    }
  }

  for (int lane = 0; lane < kLaneCount; ++lane) {
    const Transfer transfer =
        TransferOf(Complex{y21Re[lane], y21Im[lane]}, Complex{y22Re[lane], y22Im[lane]});
    magnitude[lane] = transfer.magnitude;
    phaseDeg[lane] = transfer.phaseDeg;
  }
  return true;
}
