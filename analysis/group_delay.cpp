#include "analysis/group_delay.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstddef>
#include <exception>
#include <optional>
#include <type_traits>

#include "analysis/avx2_target.h"
#include "analysis/complex_math.h"
#include "analysis/elimination.h"
#include "analysis/inversion_kernel.h"
#include "analysis/sweep_internal.h"
#include "analysis/sweep_lanes.h"
#include "errors/errors.h"

// One point's group delay is written once, for `double` (one point) and for
// elimination::Lanes (four points side by side, one per lane), as the sweep's inversion is:
// each lane goes through exactly the operations of the double body, so the lane path and the
// scalar path give the same bits. The steps are forced inline for the reasons elimination.h
// gives, and take their Lanes by reference.

namespace {

using elimination::kLaneCount;
using elimination::Lanes;

constexpr int kMaxNodes = kComplexNodeMatrixSize;
constexpr int kMaxInternalNodes = kMaxNodes - 2;
// The share of points one thread takes at a time: four lane groups.
constexpr std::size_t kPointsPerRun = 4 * kLaneCount;

#define VIZERAD_GROUP_DELAY_STEP __attribute__((always_inline)) inline

// What one point's group delay reads of the node matrix Y and of its derivative
// dY/domega = j slope, slope = C - Linv/omega^2: the rows of node 2 and of the internal nodes
// (entry [i - 2][j - 1] for nodes i = 2 .. n and j = 1 .. n), and the internal block in the
// augmented layout of the inversion kernel, its inverse in columns m .. 2m - 1 once inverted.
template <typename Real>
struct PointMatrices {
  Real yRe[kMaxNodes - 1][kMaxNodes];
  Real yIm[kMaxNodes - 1][kMaxNodes];
  Real slope[kMaxNodes - 1][kMaxNodes];
  Real blockRe[kMaxInternalNodes * 2 * kMaxInternalNodes];
  Real blockIm[kMaxInternalNodes * 2 * kMaxInternalNodes];
};

// `value` in every lane (by reference: no Lanes cross a call by value).
template <typename Real>
VIZERAD_GROUP_DELAY_STEP void Broadcast(double value, Real& lanes) {
  if constexpr (std::is_same_v<Real, double>) {
    lanes = value;
  } else {
    lanes = Real{value, value, value, value};
  }
}

// Y as BuildNodeMatrix forms it, (G, Linv/omega + omega C), and the slope.
template <typename Real>
VIZERAD_GROUP_DELAY_STEP void Assemble(const ElementMatrices& matrices, int n, const Real& omega,
                                       PointMatrices<Real>& point) {
  const Real omegaSquared = omega * omega;
  for (int i = 2; i <= n; ++i) {
    for (int j = 1; j <= n; ++j) {
      Real capacitance, inverseInductance;
      Broadcast(matrices.c(i, j), capacitance);
      Broadcast(matrices.inverseL(i, j), inverseInductance);
      Broadcast(matrices.g(i, j), point.yRe[i - 2][j - 1]);
      point.yIm[i - 2][j - 1] = inverseInductance / omega + omega * capacitance;
      point.slope[i - 2][j - 1] = capacitance - inverseInductance / omegaSquared;
    }
  }
  const int m = n - 2;
  for (int a = 0; a < m; ++a) {
    for (int b = 0; b < m; ++b) {
      point.blockRe[a * 2 * m + b] = point.yRe[a + 1][b + 2];
      point.blockIm[a * 2 * m + b] = point.yIm[a + 1][b + 2];
    }
  }
}

// Node 2's row of the two-port, y2s for s = 1, 2, and q_s with y2s' = dy2s/domega = j q_s,
// from the inverted internal block (none for two nodes).
//
// With X_s = Yii^-1 Yis (the internal voltages for U_s = 1) and p = Y2i Yii^-1, where i runs
// over the internal nodes, y2s = Y2s - p Yis and
//   y2s' = Y2s' - Y2i' X_s - p (Yis' - Yii' X_s),
// so q_s = S2s - S2i X_s - p (Sis - Sii X_s) with the slopes S. p and y2s are summed in the
// order of ReduceToTwoPort, so that H is the sweep's H.
template <typename Real>
VIZERAD_GROUP_DELAY_STEP void OutputRowAndSlope(int m, const PointMatrices<Real>& point,
                                                Real (&y2Re)[2], Real (&y2Im)[2], Real (&qRe)[2],
                                                Real (&qIm)[2]) {
  const int width = 2 * m;
  Real pRe[kMaxInternalNodes];
  Real pIm[kMaxInternalNodes];
  for (int b = 0; b < m; ++b) {
    pRe[b] = Real{};
    pIm[b] = Real{};
  }
  for (int a = 0; a < m; ++a) {
    const Real& couplingRe = point.yRe[0][a + 2];
    const Real& couplingIm = point.yIm[0][a + 2];
    const Real* rowRe = point.blockRe + a * width + m;
    const Real* rowIm = point.blockIm + a * width + m;
    for (int b = 0; b < m; ++b) {
      const Real productRe = couplingRe * rowRe[b] - couplingIm * rowIm[b];
      const Real productIm = couplingRe * rowIm[b] + couplingIm * rowRe[b];
      pRe[b] = pRe[b] + productRe;
      pIm[b] = pIm[b] + productIm;
    }
  }

  for (int s = 0; s < 2; ++s) {
    Real sumRe = Real{};
    Real sumIm = Real{};
    for (int b = 0; b < m; ++b) {
      const Real& couplingRe = point.yRe[b + 1][s];
      const Real& couplingIm = point.yIm[b + 1][s];
      const Real productRe = pRe[b] * couplingRe - pIm[b] * couplingIm;
      const Real productIm = pRe[b] * couplingIm + pIm[b] * couplingRe;
      sumRe = sumRe + productRe;
      sumIm = sumIm + productIm;
    }
    y2Re[s] = point.yRe[0][s] - sumRe;
    y2Im[s] = point.yIm[0][s] - sumIm;

    Real xRe[kMaxInternalNodes];
    Real xIm[kMaxInternalNodes];
    for (int a = 0; a < m; ++a) {
      const Real* rowRe = point.blockRe + a * width + m;
      const Real* rowIm = point.blockIm + a * width + m;
      Real re = Real{};
      Real im = Real{};
      for (int b = 0; b < m; ++b) {
        const Real& couplingRe = point.yRe[b + 1][s];
        const Real& couplingIm = point.yIm[b + 1][s];
        re = re + (rowRe[b] * couplingRe - rowIm[b] * couplingIm);
        im = im + (rowRe[b] * couplingIm + rowIm[b] * couplingRe);
      }
      xRe[a] = re;
      xIm[a] = im;
    }

    // Internal node a + 3 is slope column a + 2.
    Real ownRe = point.slope[0][s];
    Real ownIm = Real{};
    for (int a = 0; a < m; ++a) {
      ownRe = ownRe - point.slope[0][a + 2] * xRe[a];
      ownIm = ownIm - point.slope[0][a + 2] * xIm[a];
    }
    Real throughRe = Real{};
    Real throughIm = Real{};
    for (int b = 0; b < m; ++b) {
      const Real* slope = point.slope[b + 1];
      Real internalRe = slope[s];
      Real internalIm = Real{};
      for (int a = 0; a < m; ++a) {
        internalRe = internalRe - slope[a + 2] * xRe[a];
        internalIm = internalIm - slope[a + 2] * xIm[a];
      }
      throughRe = throughRe + (pRe[b] * internalRe - pIm[b] * internalIm);
      throughIm = throughIm + (pRe[b] * internalIm + pIm[b] * internalRe);
    }
    qRe[s] = ownRe - throughRe;
    qIm[s] = ownIm - throughIm;
  }
}

#undef VIZERAD_GROUP_DELAY_STEP

// Re(a / b), b scaled by its larger part first, so that no square overflows or underflows.
// NaN for b = 0.
double RealOfQuotient(double aRe, double aIm, double bRe, double bIm) {
  const double scale = std::max(std::fabs(bRe), std::fabs(bIm));
  const double re = bRe / scale;
  const double im = bIm / scale;
  return (aRe * re + aIm * im) / ((re * re + im * im) * scale);
}

// tau = -Im(H'/H) with H = -y21/y22: Im(y22'/y22) - Im(y21'/y21), and Im(j q / y) = Re(q / y).
double DelayOf(const double (&y2Re)[2], const double (&y2Im)[2], const double (&qRe)[2],
               const double (&qIm)[2]) {
  return RealOfQuotient(qRe[1], qIm[1], y2Re[1], y2Im[1]) -
         RealOfQuotient(qRe[0], qIm[0], y2Re[0], y2Im[0]);
}

// One point alone. Throws FatalErrorException (MatrixNotInvertible) as the sweep's inversion.
double PointGroupDelay(const ElementMatrices& matrices, int n, double frequency) {
  PointMatrices<double> point;
  Assemble(matrices, n, frequency * kTwoPi, point);
  if (n >= 3) InvertAugmented(n - 2, point.blockRe, point.blockIm);
  double y2Re[2], y2Im[2], qRe[2], qIm[2];
  OutputRowAndSlope(n - 2, point, y2Re, y2Im, qRe, qIm);
  return DelayOf(y2Re, y2Im, qRe, qIm);
}

// Four points in the lanes: writes delay[0..3] and returns true, or returns false and writes
// nothing when the inversion needs the pivot search in some lane (the points then go one by
// one). Needs SweepLanesHaveAvx2().
VIZERAD_AVX2_TARGET bool FourPointsGroupDelayAvx2(const ElementMatrices& matrices, int n,
                                                  const double* frequencies, double* delay) {
  const Lanes frequency = {frequencies[0], frequencies[1], frequencies[2], frequencies[3]};
  const Lanes omega = frequency * kTwoPi;
  PointMatrices<Lanes> point;
  Assemble(matrices, n, omega, point);
  if (n >= 3 && !elimination::Eliminate(n - 2, point.blockRe, point.blockIm)) return false;
  Lanes y2Re[2], y2Im[2], qRe[2], qIm[2];
  OutputRowAndSlope(n - 2, point, y2Re, y2Im, qRe, qIm);
  for (int lane = 0; lane < kLaneCount; ++lane) {
    const double laneY2Re[2] = {y2Re[0][lane], y2Re[1][lane]};
    const double laneY2Im[2] = {y2Im[0][lane], y2Im[1][lane]};
    const double laneQRe[2] = {qRe[0][lane], qRe[1][lane]};
    const double laneQIm[2] = {qIm[0][lane], qIm[1][lane]};
    delay[lane] = DelayOf(laneY2Re, laneY2Im, laneQRe, laneQIm);
  }
  return true;
}

}  // namespace

// compat: E31 group delay from dH/domega
std::vector<double> GroupDelay(const NetworkDescription& network, const ElementMatrices& matrices,
                               std::span<const double> frequencies, SweepExecution execution) {
  const int n = network.nodeCount;
  if (n < 2 || n > kMaxNodes) FatalError(ErrorCode::NodeCountNotDefined);
  const bool lanes = execution.lanes != SweepLanes::Scalar && SweepLanesHaveAvx2();
  const std::size_t count = frequencies.size();
  std::vector<double> delay(count);
  // Runs of points, lowest first, to whichever thread asks next; each run reports its lowest
  // failing point, so the first report is the lowest of all.
  const std::size_t runs = (count + kPointsPerRun - 1) / kPointsPerRun;
  std::vector<std::optional<PointFailure>> failures(runs);
  std::atomic<std::size_t> nextRun{0};
  auto work = [&] {
    for (std::size_t run = nextRun++; run < runs; run = nextRun++) {
      const std::size_t end = std::min(count, (run + 1) * kPointsPerRun);
      std::size_t k = run * kPointsPerRun;
      try {
        while (k < end) {
          if (lanes && end - k >= kLaneCount &&
              FourPointsGroupDelayAvx2(matrices, n, &frequencies[k], &delay[k])) {
            k += kLaneCount;
            continue;
          }
          const std::size_t stop = lanes ? std::min(end, k + kLaneCount) : k + 1;
          for (; k < stop; ++k) delay[k] = PointGroupDelay(matrices, n, frequencies[k]);
        }
      } catch (...) {
        failures[run] = PointFailure{k, std::current_exception()};
      }
    }
  };
  RunOnThreads(std::max<std::size_t>(1, std::min(runs, SweepThreadCount(count, n, execution))),
               work);
  for (std::optional<PointFailure>& failure : failures) {
    if (failure) std::rethrow_exception(failure->error);
  }
  return delay;
}

TransferWithDerivative TransferAndDerivativeAt(const NetworkDescription& network,
                                               const ElementMatrices& matrices, double frequency) {
  const int n = network.nodeCount;
  if (n < 2 || n > kMaxNodes) FatalError(ErrorCode::NodeCountNotDefined);
  PointMatrices<double> point;
  Assemble(matrices, n, frequency * kTwoPi, point);
  if (n >= 3) InvertAugmented(n - 2, point.blockRe, point.blockIm);
  double y2Re[2], y2Im[2], qRe[2], qIm[2];
  OutputRowAndSlope(n - 2, point, y2Re, y2Im, qRe, qIm);
  const Complex y21{y2Re[0], y2Im[0]};
  const Complex y22{y2Re[1], y2Im[1]};
  // H = -y21/y22 as TransferOf forms it.
  const Complex quotient = ComplexDiv(y21, y22);
  const Complex h{quotient.re * (-1.0), quotient.im * (-1.0)};
  // H'/H = y21'/y21 - y22'/y22 with y' = j q: j (q21/y21 - q22/y22), each quotient scaled as
  // DelayOf scales it; Im(q/y) = Re((-j q)/y). The imaginary part is -DelayOf.
  const double logMagnitudeSlope = RealOfQuotient(qIm[1], -qRe[1], y2Re[1], y2Im[1]) -
                                   RealOfQuotient(qIm[0], -qRe[0], y2Re[0], y2Im[0]);
  return TransferWithDerivative{h, Complex{logMagnitudeSlope, -DelayOf(y2Re, y2Im, qRe, qIm)}};
}
