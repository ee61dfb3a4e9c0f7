#include "analysis/sweep.h"

#include <cmath>
#include <cstddef>
#include <utility>

#include "analysis/complex_math.h"
#include "analysis/inversion_kernel.h"
#include "analysis/sweep_internal.h"
#include "netlist/errors.h"

namespace {

constexpr double kTwoPi = 6.2831853;
constexpr double kHalfPi = 1.570796325;
constexpr double kDegreesPerRadian = 57.29577957855229;
constexpr double kRadiansPerDegree = 0.017453292500000002;

constexpr int kMaxInternalNodes = kComplexNodeMatrixSize - 2;

// The engine indexes fixed 15 x 15 and 16 x 16 storage with these counts; a description that
// the reader would have refused must not reach past it.
void CheckNodeCount(const NetworkDescription& network) {
  if (network.nodeCount < 2 || network.nodeCount > kComplexNodeMatrixSize) {
    FatalError(ErrorCode::NodeCountNotDefined);
  }
}

void CheckPointCount(const NetworkDescription& network) {
  if (network.pointCount < 0) FatalError(ErrorCode::PointCountNotDefined);
}

}  // namespace

void BuildFrequencyGrid(SweepContext& context) {
  const NetworkDescription& network = context.network;
  CheckPointCount(network);
  const int pointCount = network.pointCount;
  std::vector<double> frequencies(static_cast<std::size_t>(pointCount) + 3);
  frequencies[0] = network.startFrequency;
  const double step =
      (network.endFrequency - network.startFrequency) / (static_cast<double>(pointCount) + 1.0);
  // A running sum, not start + k * step: the points carry the accumulated rounding.
  for (int k = 1; k <= pointCount; ++k) {
    frequencies[static_cast<std::size_t>(k)] = frequencies[static_cast<std::size_t>(k - 1)] + step;
  }
  frequencies[static_cast<std::size_t>(pointCount) + 1] = network.endFrequency;
  frequencies[static_cast<std::size_t>(pointCount) + 2] = network.specialFrequency;
  context.results.frequencies = std::move(frequencies);
}

void BuildNodeMatrix(SweepContext& context, int k) {
  CheckNodeCount(context.network);
  const int n = context.network.nodeCount;
  const ElementMatrices& matrices = context.matrices;
  const double omega = context.results.frequencies[static_cast<std::size_t>(k)] * kTwoPi;
  for (int i = 1; i <= n; ++i) {
    const double* g = &matrices.G[static_cast<std::size_t>(ElementMatrices::Index(i, 1))];
    const double* c = &matrices.C[static_cast<std::size_t>(ElementMatrices::Index(i, 1))];
    const double* linv = &matrices.Linv[static_cast<std::size_t>(ElementMatrices::Index(i, 1))];
    Complex* row = &context.nodeMatrix.at(i - 1, 0);
    for (int j = 0; j < n; ++j) {
      row[j] = Complex{g[j], linv[j] / omega + omega * c[j]};
    }
  }
}

void ReduceToTwoPort(SweepContext& context) {
  CheckNodeCount(context.network);
  const int m = context.network.nodeCount - 2;
  const ComplexNodeMatrix& y = context.nodeMatrix;
  const int width = 2 * m;

  // The internal block Yii, inverted in place; its inverse ends up in columns m..2m-1.
  double re[kMaxInternalNodes * 2 * kMaxInternalNodes];
  double im[kMaxInternalNodes * 2 * kMaxInternalNodes];
  for (int a = 0; a < m; ++a) {
    for (int b = 0; b < m; ++b) {
      const Complex& entry = y.at(a + 2, b + 2);
      re[a * width + b] = entry.re;
      im[a * width + b] = entry.im;
    }
  }
  InvertAugmented(m, re, im);
  const double* inverseRe = re + m;
  const double* inverseIm = im + m;

  // P1 = Ypi * Yinv (2 x m). Each entry is a sum from (0, 0) in increasing a, as the
  // product of two blocks takes it; running over b in the inner loop keeps that order.
  double p1Re[2][kMaxInternalNodes];
  double p1Im[2][kMaxInternalNodes];
  for (int r = 0; r < 2; ++r) {
    for (int b = 0; b < m; ++b) {
      p1Re[r][b] = 0.0;
      p1Im[r][b] = 0.0;
    }
    for (int a = 0; a < m; ++a) {
      const Complex coupling = y.at(r, a + 2);
      const double* rowRe = inverseRe + a * width;
      const double* rowIm = inverseIm + a * width;
      for (int b = 0; b < m; ++b) {
        const double productRe = coupling.re * rowRe[b] - coupling.im * rowIm[b];
        const double productIm = coupling.re * rowIm[b] + coupling.im * rowRe[b];
        p1Re[r][b] = p1Re[r][b] + productRe;
        p1Im[r][b] = p1Im[r][b] + productIm;
      }
    }
  }

  // P2 = P1 * Yip (2 x 2), then the Schur complement Ypp - P2.
  Complex p2[2][2];
  for (int r = 0; r < 2; ++r) {
    for (int s = 0; s < 2; ++s) {
      double sumRe = 0.0;
      double sumIm = 0.0;
      for (int b = 0; b < m; ++b) {
        const Complex coupling = y.at(b + 2, s);
        const double productRe = p1Re[r][b] * coupling.re - p1Im[r][b] * coupling.im;
        const double productIm = p1Re[r][b] * coupling.im + p1Im[r][b] * coupling.re;
        sumRe = sumRe + productRe;
        sumIm = sumIm + productIm;
      }
      p2[r][s] = Complex{sumRe, sumIm};
    }
  }
  TwoPortY& twoPort = context.twoPort;
  twoPort.y11 = ComplexSub(y.at(0, 0), p2[0][0]);
  twoPort.y12 = ComplexSub(y.at(0, 1), p2[0][1]);
  twoPort.y21 = ComplexSub(y.at(1, 0), p2[1][0]);
  twoPort.y22 = ComplexSub(y.at(1, 1), p2[1][1]);
}

void ComputeTransfer(SweepContext& context, int k) {
  const TwoPortY& twoPort = context.twoPort;
  const Complex q = ComplexDiv(twoPort.y21, twoPort.y22);
  // H = -y21/y22 = U2/U1: no outside current flows into node 2 (the load is in the matrix).
  const Complex h{q.re * (-1.0), q.im * (-1.0)};
  const double magnitude = std::sqrt(h.im * h.im + h.re * h.re);

  double phase;
  if (h.re == 0.0) {
    // A purely imaginary H (or zero): the quotient below would divide by zero. Zero keeps +90.
    phase = h.im < 0.0 ? -kHalfPi : kHalfPi;
  } else {
    phase = std::atan(h.im / h.re);
    if (h.re < 0.0) {
      phase = h.im >= 0.0 ? phase + PI : phase - PI;
    }
  }
  context.results.magnitude[static_cast<std::size_t>(k)] = magnitude;
  context.results.phaseDeg[static_cast<std::size_t>(k)] = phase * kDegreesPerRadian;
}

void AnalysePoint(SweepContext& context, int k) {
  BuildNodeMatrix(context, k);
  if (context.network.nodeCount < 3) {
    const ComplexNodeMatrix& y = context.nodeMatrix;
    context.twoPort = TwoPortY{y.at(0, 0), y.at(0, 1), y.at(1, 0), y.at(1, 1)};
  } else {
    ReduceToTwoPort(context);
  }
  ComputeTransfer(context, k);
}

void ComputeSourceResponse(SweepContext& context) {
  SweepResults& results = context.results;
  const std::size_t special = static_cast<std::size_t>(context.network.pointCount) + 2;
  results.outputAmplitude = results.magnitude[special] * context.network.amplitude;
  results.outputPhaseRad = results.phaseDeg[special] * kRadiansPerDegree;
}

void RunSweep(const NetworkDescription& network, const ElementMatrices& matrices,
              SweepResults& results) {
  CheckPointCount(network);
  CheckNodeCount(network);
  // The run fills fresh results and hands them over whole at the end, so that a run that
  // stops with a fatal error leaves the previous results as they were.
  SweepResults fresh;
  ComplexNodeMatrix nodeMatrix;
  TwoPortY twoPort;
  SweepContext run{network, matrices, nodeMatrix, twoPort, fresh};
  BuildFrequencyGrid(run);
  const std::size_t count = fresh.frequencies.size();
  fresh.magnitude.assign(count, 0.0);
  fresh.phaseDeg.assign(count, 0.0);
  for (std::size_t k = 0; k < count; ++k) {
    AnalysePoint(run, static_cast<int>(k));
  }
  ComputeSourceResponse(run);
  results = std::move(fresh);
}
