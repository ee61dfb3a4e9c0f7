#include "analysis/two_port_parameters.h"

#include <algorithm>
#include <atomic>
#include <complex>
#include <cstddef>
#include <exception>
#include <limits>
#include <optional>

#include "analysis/avx2_target.h"
#include "analysis/complex_math.h"
#include "analysis/elimination.h"
#include "analysis/inversion_kernel.h"
#include "analysis/sweep_internal.h"
#include "analysis/sweep_lanes.h"
#include "errors/errors.h"
#include "netlist/stamps.h"

namespace {

using elimination::kLaneCount;
using elimination::Lanes;

constexpr int kMaxInternalNodes = kComplexNodeMatrixSize - 2;
// The share one thread takes at a time, as the sweep hands out its points: four lane groups.
constexpr std::size_t kPointsPerRun = 4 * kLaneCount;

// What every point reads: the elements alone, the same with the port impedances stamped, and
// whether the source is ideal (YS infinite).
struct TwoPortInputs {
  int nodeCount;
  const ElementMatrices& elements;
  const ElementMatrices& stamped;
  bool idealSource;
  double referenceImpedance;
};

// The port block of one point before the sets derived from it.
struct PortBlocks {
  Complex elements[2][2];  // Ypp of the elements alone: nodes 1 and 2
  Complex stamped[2];      // the diagonal of Ypp with the port impedances stamped
  Complex product[2][2];   // P2 = Ypi * Yii^-1 * Yip; unused for two nodes
  bool reduced = false;    // whether there are internal nodes, and so a P2
};

// Y(i, j) of nodes i and j at omega, as BuildNodeMatrix forms it.
Complex NodeEntry(const ElementMatrices& matrices, int i, int j, double omega) {
  return Complex{matrices.g(i, j), matrices.inverseL(i, j) / omega + omega * matrices.c(i, j)};
}

void FillPortEntries(const TwoPortInputs& in, double omega, PortBlocks& blocks) {
  for (int r = 0; r < 2; ++r) {
    for (int s = 0; s < 2; ++s) blocks.elements[r][s] = NodeEntry(in.elements, r + 1, s + 1, omega);
    blocks.stamped[r] = NodeEntry(in.stamped, r + 1, r + 1, omega);
  }
  blocks.reduced = in.nodeCount > 2;
}

// P2 of one point, with ReduceToTwoPort's inversion and its products in its order: the
// port entries do not enter them, so they are the sweep's own.
// compat: L60 the sweep's kernel and operation order
void ReducePoint(const TwoPortInputs& in, double frequency, PortBlocks& blocks) {
  const double omega = frequency * kTwoPi;
  FillPortEntries(in, omega, blocks);
  if (!blocks.reduced) return;
  // The node numbers are 1-based: node 1 and 2 the ports, 3 .. n the internal nodes.
  ReducedPortProduct(
      in.nodeCount - 2, [&](int i, int j) { return NodeEntry(in.elements, i + 1, j + 1, omega); },
      blocks.product);
}

// Y(i, j) at four angular frequencies, each lane as NodeEntry forms it.
__attribute__((always_inline)) inline void NodeEntryLanes(const ElementMatrices& matrices, int i,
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

// ReducePoint for four points side by side, one per lane, each lane with the scalar
// operations in their order. False, with `blocks` half written, when a lane's internal block
// needs the pivot search: the caller then reduces the four points one by one.
// compat: L60 each lane in the scalar operation order
VIZERAD_AVX2_TARGET bool ReduceFourPointsAvx2(const TwoPortInputs& in, const double* frequencies,
                                              PortBlocks* blocks) {
  for (int lane = 0; lane < kLaneCount; ++lane) {
    FillPortEntries(in, frequencies[lane] * kTwoPi, blocks[lane]);
  }
  if (in.nodeCount <= 2) return true;
  const Lanes frequency = {frequencies[0], frequencies[1], frequencies[2], frequencies[3]};
  const Lanes omega = frequency * kTwoPi;
  const int m = in.nodeCount - 2;
  const int width = 2 * m;
  Lanes re[kMaxInternalNodes * 2 * kMaxInternalNodes];
  Lanes im[kMaxInternalNodes * 2 * kMaxInternalNodes];
  for (int a = 0; a < m; ++a) {
    for (int b = 0; b < m; ++b) {
      NodeEntryLanes(in.elements, a + 3, b + 3, omega, re[a * width + b], im[a * width + b]);
    }
  }
  if (!elimination::Eliminate(m, re, im)) return false;

  Lanes p1Re[2][kMaxInternalNodes];
  Lanes p1Im[2][kMaxInternalNodes];
  for (int r = 0; r < 2; ++r) {
    for (int b = 0; b < m; ++b) {
      p1Re[r][b] = Lanes{};
      p1Im[r][b] = Lanes{};
    }
    for (int a = 0; a < m; ++a) {
      Lanes couplingRe, couplingIm;
      NodeEntryLanes(in.elements, r + 1, a + 3, omega, couplingRe, couplingIm);
      const Lanes* rowRe = re + a * width + m;
      const Lanes* rowIm = im + a * width + m;
      for (int b = 0; b < m; ++b) {
        const Lanes productRe = couplingRe * rowRe[b] - couplingIm * rowIm[b];
        const Lanes productIm = couplingRe * rowIm[b] + couplingIm * rowRe[b];
        p1Re[r][b] = p1Re[r][b] + productRe;
        p1Im[r][b] = p1Im[r][b] + productIm;
      }
    }
  }
  for (int r = 0; r < 2; ++r) {
    for (int s = 0; s < 2; ++s) {
      Lanes sumRe = {};
      Lanes sumIm = {};
      for (int b = 0; b < m; ++b) {
        Lanes couplingRe, couplingIm;
        NodeEntryLanes(in.elements, b + 3, s + 1, omega, couplingRe, couplingIm);
        const Lanes productRe = p1Re[r][b] * couplingRe - p1Im[r][b] * couplingIm;
        const Lanes productIm = p1Re[r][b] * couplingIm + p1Im[r][b] * couplingRe;
        sumRe = sumRe + productRe;
        sumIm = sumIm + productIm;
      }
      for (int lane = 0; lane < kLaneCount; ++lane) {
        blocks[lane].product[r][s] = Complex{sumRe[lane], sumIm[lane]};
      }
    }
  }
  return true;
}

using Number = std::complex<double>;

Number Of(Complex value) {
  return Number(value.re, value.im);
}
Complex From(Number value) {
  return Complex{value.real(), value.imag()};
}

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr Complex kNoValue{kNaN, kNaN};

// 1 / (a - b c / d): NaN where d or the whole denominator is exactly 0.
Complex PortImpedance(Number a, Number b, Number c, Number d) {
  if (d == 0.0) return kNoValue;
  const Number denominator = a - b * c / d;
  if (denominator == 0.0) return kNoValue;
  return From(1.0 / denominator);
}

// y entry (r, s): Ypp - P2, as ReduceToTwoPort subtracts; Ypp itself for two nodes.
Complex Reduced(Complex entry, const PortBlocks& blocks, int r, int s) {
  return blocks.reduced ? ComplexSub(entry, blocks.product[r][s]) : entry;
}

// compat: L60 y without the ports, z, S, Zin and Zout; NaN where a set does not exist
TwoPortPoint Derive(const TwoPortInputs& in, const PortBlocks& blocks) {
  TwoPortPoint point;
  TwoPortY& y = point.y;
  y.y11 = Reduced(blocks.elements[0][0], blocks, 0, 0);
  y.y12 = Reduced(blocks.elements[0][1], blocks, 0, 1);
  y.y21 = Reduced(blocks.elements[1][0], blocks, 1, 0);
  y.y22 = Reduced(blocks.elements[1][1], blocks, 1, 1);
  point.y11WithSource = Reduced(blocks.stamped[0], blocks, 0, 0);
  point.y22WithLoad = Reduced(blocks.stamped[1], blocks, 1, 1);

  const Number y11 = Of(y.y11), y12 = Of(y.y12), y21 = Of(y.y21), y22 = Of(y.y22);
  const Number determinant = y11 * y22 - y12 * y21;
  if (determinant == 0.0) {
    point.z = TwoPortZ{kNoValue, kNoValue, kNoValue, kNoValue};
  } else {
    point.z = TwoPortZ{From(y22 / determinant), From(-y12 / determinant), From(-y21 / determinant),
                       From(y11 / determinant)};
  }

  // S = (1 - Z0 y)(1 + Z0 y)^-1 with the 2 x 2 inverse written out.
  const double z0 = in.referenceImpedance;
  const Number a11 = z0 * y11, a12 = z0 * y12, a21 = z0 * y21, a22 = z0 * y22;
  const Number crossed = a12 * a21;
  const Number delta = (1.0 + a11) * (1.0 + a22) - crossed;
  if (delta == 0.0) {
    point.s = TwoPortS{kNoValue, kNoValue, kNoValue, kNoValue};
  } else {
    point.s =
        TwoPortS{From(((1.0 - a11) * (1.0 + a22) + crossed) / delta), From(-2.0 * a12 / delta),
                 From(-2.0 * a21 / delta), From(((1.0 + a11) * (1.0 - a22) + crossed) / delta)};
  }

  point.zin = PortImpedance(y11, y12, y21, Of(point.y22WithLoad));
  if (in.idealSource) {
    point.zout = y22 == 0.0 ? kNoValue : From(1.0 / y22);
  } else {
    point.zout = PortImpedance(y22, y12, y21, Of(point.y11WithSource));
  }
  return point;
}

// Points [begin, end) in ascending order; stops at the first that fails and returns it.
std::optional<PointFailure> SweepRange(const TwoPortInputs& in, TwoPortSweep& sweep,
                                       std::size_t begin, std::size_t end, bool lanes) {
  std::size_t k = begin;
  try {
    while (k < end) {
      PortBlocks blocks[kLaneCount];
      const bool group = lanes && end - k >= static_cast<std::size_t>(kLaneCount);
      if (group && ReduceFourPointsAvx2(in, &sweep.frequencies[k], blocks)) {
        for (int lane = 0; lane < kLaneCount; ++lane, ++k)
          sweep.points[k] = Derive(in, blocks[lane]);
        continue;
      }
      // One by one: a group that left the lanes' common path, the tail shorter than a group,
      // or every point without lanes.
      const std::size_t stop = group ? k + kLaneCount : lanes ? end : k + 1;
      for (; k < stop; ++k) {
        ReducePoint(in, sweep.frequencies[k], blocks[0]);
        sweep.points[k] = Derive(in, blocks[0]);
      }
    }
  } catch (...) {
    return PointFailure{k, std::current_exception()};
  }
  return std::nullopt;
}

}  // namespace

ElementMatrices WithoutPortImpedances(const ElementMatrices& read) {
  ElementMatrices elements;
  for (const StampedElement& element : read.elements) {
    const auto [a, b, c] = element.nodes;
    const auto [v0, v1, v2, v3] = element.values;
    switch (element.kind) {
      case ElementKind::Resistor: StampResistor(elements, a, b, v0); break;
      case ElementKind::Capacitor: StampCapacitor(elements, a, b, v0); break;
      case ElementKind::Inductor: StampInductor(elements, a, b, v0); break;
      case ElementKind::Transistor: StampTransistor(elements, a, b, c, v0, v1, v2, v3); break;
      case ElementKind::OpAmp: StampOpAmp(elements, a, b, c, v0, v1, v2); break;
    }
  }
  elements.elements = read.elements;
  return elements;
}

bool StampsNothing(Complex z) {
  return !(z.re > 0.0) && !(z.im > 0.0) && !(z.im < 0.0);
}

// compat: L60 the sweep's points, lanes and threads; the lowest failing point's error
TwoPortSweep SweepTwoPort(const NetworkDescription& network, const ElementMatrices& elements,
                          const std::vector<double>& frequencies, double referenceImpedance,
                          SweepExecution execution) {
  if (network.nodeCount < 2 || network.nodeCount > kComplexNodeMatrixSize) {
    FatalError(ErrorCode::NodeCountNotDefined);
  }
  // The ports as the reader stamps them: the load at node 2, then the source at node 1.
  ElementMatrices stamped = elements;
  StampPortImpedance(stamped, network.loadImpedance, 2);
  StampPortImpedance(stamped, network.sourceImpedance, 1);
  const TwoPortInputs in{network.nodeCount, elements, stamped,
                         StampsNothing(network.sourceImpedance), referenceImpedance};

  TwoPortSweep sweep;
  sweep.referenceImpedance = referenceImpedance;
  sweep.frequencies = frequencies;
  const std::size_t count = frequencies.size();
  sweep.points.resize(count);
  const bool lanes = execution.lanes != SweepLanes::Scalar && SweepLanesHaveAvx2();
  const std::size_t runs = (count + kPointsPerRun - 1) / kPointsPerRun;
  const std::size_t threads = std::min(runs, SweepThreadCount(count, network.nodeCount, execution));
  std::optional<PointFailure> failure;
  if (threads <= 1) {
    failure = SweepRange(in, sweep, 0, count, lanes);
  } else {
    // Short runs, lowest first, to whichever thread asks next; every point is computed as
    // alone, so who takes which run changes no bit.
    std::vector<std::optional<PointFailure>> failures(runs);
    std::atomic<std::size_t> nextRun{0};
    RunOnThreads(threads, [&] {
      for (std::size_t run = nextRun++; run < runs; run = nextRun++) {
        const std::size_t begin = run * kPointsPerRun;
        failures[run] = SweepRange(in, sweep, begin, std::min(count, begin + kPointsPerRun), lanes);
      }
    });
    for (std::optional<PointFailure>& each : failures) {
      if (each) {
        failure = each;
        break;
      }
    }
  }
  if (failure) std::rethrow_exception(failure->error);
  return sweep;
}
