#pragma once

// The steps of one sweep. Only analysis/ and its tests include this header; everyone else
// calls RunSweep.

#include <cstddef>
#include <exception>
#include <functional>
#include <optional>

#include "analysis/inversion_kernel.h"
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

// P2 = Ypi Yii^-1 Yip of the two-port reduction at one point, for m internal nodes: `entry(i,
// j)` is the node matrix's entry with 0 and 1 the ports and 2 .. m + 1 the internal nodes.
// Yii is inverted by the kernel; P1 = Ypi Yii^-1 and P2 = P1 Yip are summed from (0, 0) in
// increasing index, as the product of two blocks takes it. The sweep and the two-port
// parameters share it, so that their y equal bit for bit.
// compat: E5 operation order
template <typename Entry>
void ReducedPortProduct(int m, const Entry& entry, Complex (&p2)[2][2]) {
  constexpr int kMaxInternal = kComplexNodeMatrixSize - 2;
  const int width = 2 * m;
  // The internal block Yii, inverted in place; its inverse ends up in columns m..2m-1.
  double re[kMaxInternal * 2 * kMaxInternal];
  double im[kMaxInternal * 2 * kMaxInternal];
  for (int a = 0; a < m; ++a) {
    for (int b = 0; b < m; ++b) {
      const Complex value = entry(a + 2, b + 2);
      re[a * width + b] = value.re;
      im[a * width + b] = value.im;
    }
  }
  InvertAugmented(m, re, im);
  const double* inverseRe = re + m;
  const double* inverseIm = im + m;

  // P1 = Ypi * Yinv (2 x m); running over b in the inner loop keeps each sum's order.
  double p1Re[2][kMaxInternal];
  double p1Im[2][kMaxInternal];
  for (int r = 0; r < 2; ++r) {
    for (int b = 0; b < m; ++b) {
      p1Re[r][b] = 0.0;
      p1Im[r][b] = 0.0;
    }
    for (int a = 0; a < m; ++a) {
      const Complex coupling = entry(r, a + 2);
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
  // P2 = P1 * Yip (2 x 2).
  for (int r = 0; r < 2; ++r) {
    for (int s = 0; s < 2; ++s) {
      double sumRe = 0.0;
      double sumIm = 0.0;
      for (int b = 0; b < m; ++b) {
        const Complex coupling = entry(b + 2, s);
        const double productRe = p1Re[r][b] * coupling.re - p1Im[r][b] * coupling.im;
        const double productIm = p1Re[r][b] * coupling.im + p1Im[r][b] * coupling.re;
        sumRe = sumRe + productRe;
        sumIm = sumIm + productIm;
      }
      p2[r][s] = Complex{sumRe, sumIm};
    }
  }
}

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
