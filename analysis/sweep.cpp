#include "analysis/sweep.h"

#ifdef __linux__
#include <sched.h>
#endif

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstddef>
#include <exception>
#include <functional>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "analysis/complex_math.h"
#include "analysis/elimination.h"
#include "analysis/inversion_kernel.h"
#include "analysis/libm.h"
#include "analysis/sweep_internal.h"
#include "analysis/sweep_lanes.h"
#include "errors/errors.h"

std::size_t UsableCores() {
#ifdef __linux__
  cpu_set_t cores;
  if (sched_getaffinity(0, sizeof cores, &cores) == 0) {
    return static_cast<std::size_t>(std::max(1, CPU_COUNT(&cores)));
  }
#endif
  return std::max(1u, std::thread::hardware_concurrency());
}

namespace {

// compat: E1 angles derive from PI 3.14159265
constexpr double kHalfPi = 1.570796325;
constexpr double kDegreesPerRadian = 57.29577957855229;
constexpr double kRadiansPerDegree = 0.017453292500000002;

// The engine indexes fixed 15 x 15 and 16 x 16 storage with these counts; a description that
// the reader would have refused must not reach past it.
// compat: E11 node counts outside 2..15 refused
void CheckNodeCount(const NetworkDescription& network) {
  if (network.nodeCount < 2 || network.nodeCount > kComplexNodeMatrixSize) {
    FatalError(ErrorCode::NodeCountNotDefined);
  }
}

// compat: E11 negative point counts refused
void CheckPointCount(const NetworkDescription& network) {
  if (network.pointCount < 0) FatalError(ErrorCode::PointCountNotDefined);
}

// Threads pay only for enough work (bench_sweep: BM_LadderSweepPoints, BM_LadderSweepNodes).
// On the lane path a point costs about 80 + (m + 1)^3 units of half a nanosecond, m internal
// nodes; a further thread takes 30 to 40 us to get going and gained from about 150 us of
// work on; beyond four threads the gain was lost in the noise.
constexpr std::size_t kPointOverhead = 80;
constexpr std::size_t kWorkPerThread = 300000;
constexpr std::size_t kMaxAutomaticThreads = 4;
// The share one thread takes at a time: four lane groups.
constexpr std::size_t kPointsPerRun = 4 * elimination::kLaneCount;

bool UseAvx2Lanes(SweepLanes lanes) {
  return lanes != SweepLanes::Scalar && SweepLanesHaveAvx2();
}

// The cores this process may run on: a process held to fewer cores than the machine has
// (taskset, a container's CPU set) gains nothing from more threads than those.
// A thread joined when it goes out of scope; std::jthread where the library has it (the
// browser build's library has not, and starts no threads there anyway).
#if defined(__cpp_lib_jthread)
using JoiningThread = std::jthread;
#else
class JoiningThread {
 public:
  template <typename Work>
  explicit JoiningThread(Work&& work) : thread_(std::forward<Work>(work)) {}
  JoiningThread(JoiningThread&&) = default;
  JoiningThread& operator=(JoiningThread&&) = delete;
  ~JoiningThread() {
    if (thread_.joinable()) thread_.join();
  }

 private:
  std::thread thread_;
};
#endif

// Points [begin, end) in ascending order, on the scratch of `point`. Stops at the first
// point that fails and returns it.
std::optional<PointFailure> AnalyseRange(SweepContext& point, std::size_t begin, std::size_t end,
                                         bool lanes) {
  constexpr std::size_t kGroup = elimination::kLaneCount;
  SweepResults& results = point.results;
  std::size_t k = begin;
  try {
    while (k < end) {
      const bool group = lanes && end - k >= kGroup;
      if (group && AnalyseFourPointsAvx2(point.network, point.matrices, &results.frequencies[k],
                                         &results.magnitude[k], &results.phaseDeg[k])) {
        k += kGroup;
        continue;
      }
      // One by one: a group that left the lanes' common path, the tail shorter than a group,
      // or every point without lanes.
      const std::size_t stop = group ? k + kGroup : lanes ? end : k + 1;
      for (; k < stop; ++k) AnalysePoint(point, static_cast<int>(k));
    }
  } catch (...) {
    return PointFailure{k, std::current_exception()};
  }
  return std::nullopt;
}

}  // namespace

std::size_t SweepThreadCount(std::size_t points, int nodeCount, const SweepExecution& execution) {
  if (execution.threads > 0) {
    return std::max<std::size_t>(1, std::min(points, static_cast<std::size_t>(execution.threads)));
  }
  const std::size_t blockSize = static_cast<std::size_t>(nodeCount - 1);
  const std::size_t work = points * (kPointOverhead + blockSize * blockSize * blockSize);
  const std::size_t wanted = std::min(work / kWorkPerThread, kMaxAutomaticThreads);
  return wanted <= 1 ? 1 : std::min(wanted, UsableCores());
}

void RunOnThreads(std::size_t threads, const std::function<void()>& work) {
  std::vector<JoiningThread> helpers;
  if (threads > 1) helpers.reserve(threads - 1);
  for (std::size_t t = 1; t < threads; ++t) {
    try {
      helpers.emplace_back(work);
    } catch (const std::system_error&) {
      break;  // no more threads to be had: those there are share the work
    }
  }
  work();
}

bool SweepLanesAvailable(SweepLanes lanes) {
  return lanes != SweepLanes::Avx2 || SweepLanesHaveAvx2();
}

// compat: E12, E15 every lane and thread count gives the bits of the scalar ascending run
std::optional<PointFailure> AnalysePoints(const NetworkDescription& network,
                                          const ElementMatrices& matrices, SweepResults& results,
                                          const SweepExecution& execution) {
  CheckNodeCount(network);
  const std::size_t count = results.frequencies.size();
  const bool lanes = UseAvx2Lanes(execution.lanes);
  const std::size_t runs = (count + kPointsPerRun - 1) / kPointsPerRun;
  const std::size_t threads = std::min(runs, SweepThreadCount(count, network.nodeCount, execution));
  if (threads <= 1) {
    ComplexNodeMatrix nodeMatrix;
    TwoPortY twoPort;
    SweepContext point{network, matrices, nodeMatrix, twoPort, results};
    return AnalyseRange(point, 0, count, lanes);
  }

  // The points go out in short runs, lowest first, to whichever thread asks next: a thread
  // that starts late or runs slowly then simply takes fewer of them. Every point is analysed
  // exactly as alone, so who takes which run changes no bit.
  std::vector<std::optional<PointFailure>> failures(runs);
  std::atomic<std::size_t> nextRun{0};
  auto work = [&] {
    ComplexNodeMatrix nodeMatrix;
    TwoPortY twoPort;
    SweepContext point{network, matrices, nodeMatrix, twoPort, results};
    for (std::size_t run = nextRun++; run < runs; run = nextRun++) {
      const std::size_t begin = run * kPointsPerRun;
      failures[run] = AnalyseRange(point, begin, std::min(count, begin + kPointsPerRun), lanes);
    }
  };
  RunOnThreads(threads, work);
  // Each run reports its lowest failing point, and every run is analysed: the first report
  // is the point an ascending run stops at.
  for (std::optional<PointFailure>& failure : failures) {
    if (failure) return failure;
  }
  return std::nullopt;
}

// compat: E4 running sum, source point last
void BuildFrequencyGrid(SweepContext& context) {
  const NetworkDescription& network = context.network;
  CheckPointCount(network);
  const int pointCount = network.pointCount;
  std::vector<double> frequencies(static_cast<std::size_t>(pointCount) + 3);
  frequencies[0] = network.startFrequency;
  // compat: E14 equal ratios on a logarithmic axis, both ends exact; the linear sum as before
  if (network.frequencyAxis == FrequencyAxis::Logarithmic) {
    // Equal ratios: each point from the start directly, so no rounding accumulates and the
    // ratio of neighbours stays the same to a few units in the last place. The reader keeps
    // 0 < start <= end, so the ratio is defined.
    const double ratio = network.endFrequency / network.startFrequency;
    const double intervals = static_cast<double>(pointCount) + 1.0;
    for (int k = 1; k <= pointCount; ++k) {
      frequencies[static_cast<std::size_t>(k)] =
          network.startFrequency * Pow(ratio, static_cast<double>(k) / intervals);
    }
  } else {
    const double step =
        (network.endFrequency - network.startFrequency) / (static_cast<double>(pointCount) + 1.0);
    // A running sum, not start + k * step: the points carry the accumulated rounding.
    for (int k = 1; k <= pointCount; ++k) {
      frequencies[static_cast<std::size_t>(k)] =
          frequencies[static_cast<std::size_t>(k - 1)] + step;
    }
  }
  frequencies[static_cast<std::size_t>(pointCount) + 1] = network.endFrequency;
  frequencies[static_cast<std::size_t>(pointCount) + 2] = network.sourceFrequency;
  context.results.frequencies = std::move(frequencies);
}

// compat: F29 nodes above count act as ground
void BuildNodeMatrix(SweepContext& context, int k) {
  CheckNodeCount(context.network);
  const int n = context.network.nodeCount;
  const ElementMatrices& matrices = context.matrices;
  const double omega = context.results.frequencies[static_cast<std::size_t>(k)] * kTwoPi;
  for (int i = 1; i <= n; ++i) {
    const double* g = &matrices.G[static_cast<std::size_t>(ElementMatrices::Index(i, 1))];
    const double* c = &matrices.C[static_cast<std::size_t>(ElementMatrices::Index(i, 1))];
    const double* inverseL =
        &matrices.inverseInductance[static_cast<std::size_t>(ElementMatrices::Index(i, 1))];
    Complex* row = &context.nodeMatrix.at(i - 1, 0);
    for (int j = 0; j < n; ++j) {
      row[j] = Complex{g[j], inverseL[j] / omega + omega * c[j]};
    }
  }
}

// compat: E5 operation order
void ReduceToTwoPort(SweepContext& context) {
  CheckNodeCount(context.network);
  const int m = context.network.nodeCount - 2;
  const ComplexNodeMatrix& y = context.nodeMatrix;
  // Then the Schur complement Ypp - P2.
  Complex p2[2][2];
  ReducedPortProduct(
      m, [&](int i, int j) { return y.at(i, j); }, p2);
  TwoPortY& twoPort = context.twoPort;
  twoPort.y11 = ComplexSub(y.at(0, 0), p2[0][0]);
  twoPort.y12 = ComplexSub(y.at(0, 1), p2[0][1]);
  twoPort.y21 = ComplexSub(y.at(1, 0), p2[1][0]);
  twoPort.y22 = ComplexSub(y.at(1, 1), p2[1][1]);
}

// compat: E2, E5, E8 +180 for -0 im; operation order; zero y22 stored NaN
// The arctangent of the phase. The browser's C library rounds atan differently from glibc's
// (about one argument in 25 of a sweep); evaluated there in quadruple precision (WebAssembly's
// long double) and rounded once, it is the correctly rounded value, which glibc's atan gives for
// all but about one argument in two thousand.
namespace {
// compat: B1 browser atan in quadruple precision
#if defined(__EMSCRIPTEN__)
double Arctangent(double x) {
  return static_cast<double>(atanl(static_cast<long double>(x)));
}
#else
double Arctangent(double x) {
  return std::atan(x);
}
#endif
}  // namespace

Transfer TransferOf(Complex y21, Complex y22) {
  const Complex q = ComplexDiv(y21, y22);
  // H = -y21/y22 = U2/U1: no outside current flows into node 2 (the load is in the matrix).
  const Complex h{q.re * (-1.0), q.im * (-1.0)};
  const double magnitude = std::sqrt(h.im * h.im + h.re * h.re);

  double phase;
  if (h.re == 0.0) {
    // A purely imaginary H (or zero): the quotient below would divide by zero. Zero keeps +90.
    phase = h.im < 0.0 ? -kHalfPi : kHalfPi;  // compat: E3 -90 for a negative imaginary H
  } else {
    phase = Arctangent(h.im / h.re);
    if (h.re < 0.0) {
      phase = h.im >= 0.0 ? phase + PI : phase - PI;
    }
  }
  return Transfer{magnitude, phase * kDegreesPerRadian};
}

// compat: E9 reads y21, y22 only
void ComputeTransfer(SweepContext& context, int k) {
  const Transfer transfer = TransferOf(context.twoPort.y21, context.twoPort.y22);
  context.results.magnitude[static_cast<std::size_t>(k)] = transfer.magnitude;
  context.results.phaseDeg[static_cast<std::size_t>(k)] = transfer.phaseDeg;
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

// compat: E10 no source phase
void ComputeSourceResponse(SweepContext& context) {
  SweepResults& results = context.results;
  const std::size_t sourcePoint = static_cast<std::size_t>(context.network.pointCount) + 2;
  results.outputAmplitude = results.magnitude[sourcePoint] * context.network.amplitude;
  results.outputPhaseRad = results.phaseDeg[sourcePoint] * kRadiansPerDegree;
}

// compat: E11 results swapped at end
void RunSweep(const NetworkDescription& network, const ElementMatrices& matrices,
              SweepResults& results, SweepExecution execution) {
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
  if (std::optional<PointFailure> failure = AnalysePoints(network, matrices, fresh, execution)) {
    std::rethrow_exception(failure->error);
  }
  ComputeSourceResponse(run);
  results = std::move(fresh);
}

std::vector<double> SweepFrequencies(const NetworkDescription& network) {
  const ElementMatrices matrices{};
  ComplexNodeMatrix nodeMatrix;
  TwoPortY twoPort;
  SweepResults results;
  SweepContext context{network, matrices, nodeMatrix, twoPort, results};
  BuildFrequencyGrid(context);
  return results.frequencies;
}
