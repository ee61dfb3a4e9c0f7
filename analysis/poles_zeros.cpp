#include "analysis/poles_zeros.h"

#include <Eigen/Dense>
#include <Eigen/Eigenvalues>
#include <algorithm>
#include <cmath>
#include <complex>
#include <limits>

#include "errors/errors.h"

// H = U2/U1 by Cramer's rule on the node equations with node 1 held at U1: the denominator is
// det M(s) of the equations of nodes 2 .. n and of the inductor branches, the numerator the
// same determinant with node 2's column replaced by the right-hand side (node 1's column,
// negated). Both are pencils A + sB. Their finite generalised eigenvalues are the poles and the
// zeros. How many are finite and how many exactly 0 comes from the pencils' structure, by
// rank decisions on the balanced pencil and on orthogonal transforms of it: the eigenvalues at
// infinity are taken out before the QZ decomposition, which then sees a pencil whose
// eigenvalues are all finite, and as many of its smallest as the structure puts at 0 are 0.

namespace {

using Matrix = Eigen::MatrixXd;
using Index = Eigen::Index;
using Root = std::complex<double>;

// The angular frequency of f hertz, with the sweep's truncated 2 pi.
constexpr double kTwoPi = 2.0 * PI;
// A singular value at most this part of the pencil's largest is taken as 0.
constexpr double kRankTolerance = 1e-12;
// Roots within this relative distance are one root.
constexpr double kSameRoot = 1e-6;
// A pole and a zero within this relative distance cancel.
constexpr double kCancelling = 1e-8;
// |s| of roots that are ordered as equal.
constexpr double kSameMagnitude = 1e-9;

struct Pencil {
  Matrix a;  // the part s does not multiply
  Matrix b;  // the part it multiplies
};

// What the reduction of a pencil leaves: a pencil whose eigenvalues are all finite, and how
// many of them are exactly 0. `singular`: det(A + sB) is 0 for every s.
struct Reduced {
  Pencil pencil;
  int zeroRoots = 0;
  bool singular = false;
};

double PencilScale(const Pencil& p) {
  return std::sqrt(p.a.squaredNorm() + p.b.squaredNorm());
}

Matrix WithoutRowAndColumn(const Matrix& m, Index row, Index column) {
  Matrix out(m.rows() - 1, m.cols() - 1);
  for (Index i = 0, oi = 0; i < m.rows(); ++i) {
    if (i == row) continue;
    for (Index j = 0, oj = 0; j < m.cols(); ++j) {
      if (j == column) continue;
      out(oi, oj++) = m(i, j);
    }
    ++oi;
  }
  return out;
}

// The unknowns that s does not multiply, eliminated by Gaussian elimination with full
// pivoting among the rows and columns in which B is zero: a Schur complement on the purely
// resistive part, which leaves B as it is and det(A + sB) up to a constant factor.
void EliminateResistiveUnknowns(Pencil& p) {
  const double tolerance = kRankTolerance * PencilScale(p);
  for (;;) {
    std::vector<Index> rows, columns;
    for (Index i = 0; i < p.b.rows(); ++i) {
      if ((p.b.row(i).array() == 0.0).all()) rows.push_back(i);
    }
    for (Index j = 0; j < p.b.cols(); ++j) {
      if ((p.b.col(j).array() == 0.0).all()) columns.push_back(j);
    }
    double largest = 0.0;
    Index pivotRow = -1, pivotColumn = -1;
    for (const Index i : rows) {
      for (const Index j : columns) {
        if (std::fabs(p.a(i, j)) > largest) {
          largest = std::fabs(p.a(i, j));
          pivotRow = i;
          pivotColumn = j;
        }
      }
    }
    if (pivotRow < 0 || largest <= tolerance) return;
    const double pivot = p.a(pivotRow, pivotColumn);
    for (Index i = 0; i < p.a.rows(); ++i) {
      if (i == pivotRow || p.a(i, pivotColumn) == 0.0) continue;
      const double factor = p.a(i, pivotColumn) / pivot;
      p.a.row(i) -= factor * p.a.row(pivotRow);
    }
    p.a = WithoutRowAndColumn(p.a, pivotRow, pivotColumn);
    p.b = WithoutRowAndColumn(p.b, pivotRow, pivotColumn);
  }
}

// Rows and columns scaled by powers of two (exactly) until each has a 2-norm of |A| and |B|
// together near 1: the eigenvalues stay, and the QZ decomposition then meets entries of one
// size. Without it, well-conditioned roots come out far less accurate.
void Balance(Pencil& p) {
  const Index n = p.a.rows();
  for (int sweep = 0; sweep < 12; ++sweep) {
    bool changed = false;
    for (Index i = 0; i < n; ++i) {
      const double norm = std::sqrt(p.a.row(i).squaredNorm() + p.b.row(i).squaredNorm());
      if (norm == 0.0) continue;
      const int exponent = -static_cast<int>(std::lround(std::log2(norm)));
      if (exponent == 0) continue;
      p.a.row(i) *= std::ldexp(1.0, exponent);
      p.b.row(i) *= std::ldexp(1.0, exponent);
      changed = true;
    }
    for (Index j = 0; j < n; ++j) {
      const double norm = std::sqrt(p.a.col(j).squaredNorm() + p.b.col(j).squaredNorm());
      if (norm == 0.0) continue;
      const int exponent = -static_cast<int>(std::lround(std::log2(norm)));
      if (exponent == 0) continue;
      p.a.col(j) *= std::ldexp(1.0, exponent);
      p.b.col(j) *= std::ldexp(1.0, exponent);
      changed = true;
    }
    if (!changed) return;
  }
}

Index RankOf(const Eigen::VectorXd& singularValues, double tolerance) {
  Index rank = 0;
  while (rank < singularValues.size() && singularValues(rank) > tolerance) ++rank;
  return rank;
}

// Takes the eigenvalues at infinity out of A + sB: with B = U diag(S, 0) V^T (rank r), the
// rows and columns where B is zero are either eliminated through the invertible part of their
// A block, or they pair a constraint with an unknown that only it determines, which takes one
// more eigenvalue to infinity and leaves a smaller pencil. Repeats until B is invertible.
// Returns false when the pencil is singular.
bool DeflateInfinite(Pencil& p, double tolerance) {
  for (;;) {
    const Index n = p.a.rows();
    if (n == 0) return true;
    Eigen::JacobiSVD<Matrix> svdB(p.b, Eigen::ComputeFullU | Eigen::ComputeFullV);
    const Index r = RankOf(svdB.singularValues(), tolerance);
    if (r == n) return true;
    Matrix a = svdB.matrixU().transpose() * p.a * svdB.matrixV();
    Matrix b = Matrix::Zero(n, n);
    for (Index i = 0; i < r; ++i) b(i, i) = svdB.singularValues()(i);
    // The block of A where B is zero, brought to diag(D, 0).
    const Index k0 = n - r;
    Eigen::JacobiSVD<Matrix> svd22(a.bottomRightCorner(k0, k0),
                                   Eigen::ComputeFullU | Eigen::ComputeFullV);
    const Index q = RankOf(svd22.singularValues(), tolerance);
    a.bottomRows(k0) = svd22.matrixU().transpose() * a.bottomRows(k0);
    a.rightCols(k0) = a.rightCols(k0) * svd22.matrixV();
    // Eliminate the q unknowns of D (no s there): a Schur complement.
    const Index k = k0 - q;
    std::vector<Index> kept;
    for (Index i = 0; i < r; ++i) kept.push_back(i);
    for (Index i = r + q; i < n; ++i) kept.push_back(i);
    Matrix reducedA(r + k, r + k);
    Matrix reducedB = Matrix::Zero(r + k, r + k);
    for (Index i = 0; i < r + k; ++i) {
      for (Index j = 0; j < r + k; ++j) {
        double value = a(kept[i], kept[j]);
        for (Index d = 0; d < q; ++d) {
          value -= a(kept[i], r + d) * a(r + d, kept[j]) / svd22.singularValues()(d);
        }
        reducedA(i, j) = value;
      }
    }
    reducedB.topLeftCorner(r, r) = b.topLeftCorner(r, r);
    if (k == 0) {
      p.a = reducedA;
      p.b = reducedB;
      continue;
    }
    // [[A11 + sS, A12], [A21, 0]]: A12 (r x k) and A21 (k x r) must have rank k.
    if (k > r) return false;
    const Matrix a12 = reducedA.topRightCorner(r, k);
    const Matrix a21 = reducedA.bottomLeftCorner(k, r);
    Eigen::ColPivHouseholderQR<Matrix> qr12(a12);
    Eigen::ColPivHouseholderQR<Matrix> qr21(a21.transpose());
    qr12.setThreshold(tolerance / std::max(a12.norm(), tolerance));
    qr21.setThreshold(tolerance / std::max(a21.norm(), tolerance));
    if (qr12.rank() < k || qr21.rank() < k) return false;
    const Matrix w = qr12.householderQ();
    const Matrix z = qr21.householderQ();
    const Matrix x = w.transpose() * reducedA.topLeftCorner(r, r) * z;
    const Matrix y = w.transpose() * reducedB.topLeftCorner(r, r) * z;
    p.a = x.bottomRightCorner(r - k, r - k);
    p.b = y.bottomRightCorner(r - k, r - k);
  }
}

// The pencil reduced to its finite eigenvalues, with the count of those at exactly 0. Both
// counts come from rank decisions on the pencil before any transform has mixed its parts: the
// eigenvalues at infinity from B's structure, those at 0 from A's (they are the eigenvalues at
// infinity of B + mu A).
Reduced Reduce(Pencil p) {
  Reduced out;
  EliminateResistiveUnknowns(p);
  Balance(p);
  const double tolerance = kRankTolerance * PencilScale(p);
  const Index size = p.a.rows();
  Pencil swapped{p.b, p.a};
  if (!DeflateInfinite(swapped, tolerance) || !DeflateInfinite(p, tolerance)) {
    out.singular = true;
    return out;
  }
  // p keeps the finite eigenvalues, swapped the nonzero ones (and those at infinity).
  out.zeroRoots = static_cast<int>(size - swapped.a.rows());
  if (out.zeroRoots > p.a.rows()) {
    out.singular = true;
    return out;
  }
  Balance(p);
  out.pencil = std::move(p);
  return out;
}

// The finite eigenvalues of A + sB in units of the pencil's s: the `zeroRoots` smallest of
// the QZ decomposition's are the roots at 0, which round-off has moved off it.
std::vector<Root> Eigenvalues(const Reduced& reduced, int qzIterations) {
  const Pencil& p = reduced.pencil;
  std::vector<Root> roots;
  if (p.a.rows() == 0) return roots;
  // compat: E52 a zero A needs no QZ; a QZ decomposition that does not converge is an error
  // A pencil without a part that s does not multiply, sB with B regular, has its every root at
  // exactly 0; the QZ iteration does not converge on a zero A.
  if (p.a.isZero(0.0) && Eigen::FullPivLU<Matrix>(p.b).rank() == p.b.rows()) {
    return std::vector<Root>(static_cast<std::size_t>(p.a.rows()), Root(0.0, 0.0));
  }
  // det(A + sB) = 0 where A v = s (-B) v. Should the QZ iteration stall on a pencil, the
  // transposed pencil has the same eigenvalues and takes another path, with more iterations.
  // Without convergence the values are not defined, and nothing is made of them. The solver
  // asserts rather than says whether its decomposition converged, so the decomposition alone is
  // tried first (it takes the same steps the solver then takes).
  const auto converges = [](const Matrix& a, const Matrix& b, Index iterations) {
    Eigen::RealQZ<Matrix> qz(a.rows());
    qz.setMaxIterations(iterations);
    qz.compute(a, b, false);
    return qz.info() == Eigen::Success;
  };
  Matrix a = p.a;
  Matrix b = -p.b;
  Index iterations = qzIterations;
  if (!converges(a, b, iterations)) {
    a.transposeInPlace();
    b.transposeInPlace();
    iterations = 10 * static_cast<Index>(qzIterations);
    if (!converges(a, b, iterations)) {
      FatalError(ErrorCode::MatrixNotInvertible,
                 {"", 0,
                  "the QZ decomposition of the node matrices did not converge: H = U2/U1 has "
                  "no poles and zeros here"});
    }
  }
  Eigen::GeneralizedEigenSolver<Matrix> solver;
  solver.setMaxIterations(iterations);
  solver.compute(a, b, false);
  for (Index i = 0; i < p.a.rows(); ++i) {
    const Root alpha = solver.alphas()(i);
    const double beta = solver.betas()(i);
    roots.push_back(alpha / beta);
  }
  std::sort(roots.begin(), roots.end(), [](Root x, Root y) { return std::abs(x) < std::abs(y); });
  for (int i = 0; i < reduced.zeroRoots && i < static_cast<int>(roots.size()); ++i) {
    roots[static_cast<std::size_t>(i)] = Root(0.0, 0.0);
  }
  return roots;
}

bool Near(Root a, Root b, double relative) {
  return std::abs(a - b) <= relative * std::max(std::abs(a), std::abs(b));
}

// The roots of a real polynomial grouped: a real root and the upper root of each conjugate
// pair (the lower one mirrors it) are clustered within kSameRoot; a cluster that reaches the
// real axis is one real root. Exactly zero roots stay one root at 0, joined by a cluster whose
// mean is within round-off of 0.
std::vector<PoleZeroRoot> Group(const std::vector<Root>& roots, double scale) {
  std::vector<Root> upper;
  int atZero = 0;
  for (const Root r : roots) {
    if (r == Root(0.0, 0.0)) {
      ++atZero;
    } else if (r.imag() >= 0.0) {
      upper.push_back(r);
    }
  }
  // Single-linkage clusters.
  std::vector<int> cluster(upper.size(), -1);
  int clusters = 0;
  for (std::size_t i = 0; i < upper.size(); ++i) {
    if (cluster[i] >= 0) continue;
    cluster[i] = clusters;
    std::vector<std::size_t> stack{i};
    while (!stack.empty()) {
      const std::size_t at = stack.back();
      stack.pop_back();
      for (std::size_t j = 0; j < upper.size(); ++j) {
        if (cluster[j] < 0 && Near(upper[at], upper[j], kSameRoot)) {
          cluster[j] = clusters;
          stack.push_back(j);
        }
      }
    }
    ++clusters;
  }
  std::vector<PoleZeroRoot> grouped;
  const double roundOff = 64.0 * std::numeric_limits<double>::epsilon() * scale;
  for (int c = 0; c < clusters; ++c) {
    int count = 0;  // roots of the polynomial, conjugates counted
    bool real = false;
    Root sum(0.0, 0.0);
    double realSum = 0.0;
    int upperCount = 0;
    for (std::size_t i = 0; i < upper.size(); ++i) {
      if (cluster[i] != c) continue;
      if (upper[i].imag() == 0.0) {
        real = true;
        count += 1;
        realSum += upper[i].real();
      } else {
        count += 2;
        realSum += 2.0 * upper[i].real();
        sum += upper[i];
        ++upperCount;
      }
    }
    const Root mean = upperCount > 0 ? sum / static_cast<double>(upperCount) : Root(0.0, 0.0);
    // A complex cluster within kSameRoot of its own mirror image is a split real root.
    if (!real && std::fabs(mean.imag()) <= kSameRoot * std::abs(mean)) real = true;
    if (real) {
      const double value = realSum / count;
      if (std::fabs(value) <= roundOff) {
        atZero += count;
      } else {
        grouped.push_back({Complex{value, 0.0}, count});
      }
    } else if (std::abs(mean) <= roundOff) {
      atZero += count;
    } else {
      grouped.push_back({Complex{mean.real(), mean.imag()}, upperCount});
      grouped.push_back({Complex{mean.real(), -mean.imag()}, upperCount});
    }
  }
  if (atZero > 0) grouped.push_back({Complex{0.0, 0.0}, atZero});
  return grouped;
}

Root AsRoot(const PoleZeroRoot& r) {
  return Root(r.s.re, r.s.im);
}

// Poles and zeros that coincide leave both lists, multiplicity for multiplicity.
void Cancel(std::vector<PoleZeroRoot>& poles, std::vector<PoleZeroRoot>& zeros) {
  for (PoleZeroRoot& pole : poles) {
    for (PoleZeroRoot& zero : zeros) {
      if (pole.multiplicity == 0 || zero.multiplicity == 0) continue;
      if (!Near(AsRoot(pole), AsRoot(zero), kCancelling)) continue;
      const int common = std::min(pole.multiplicity, zero.multiplicity);
      pole.multiplicity -= common;
      zero.multiplicity -= common;
    }
  }
  const auto gone = [](const PoleZeroRoot& r) { return r.multiplicity == 0; };
  poles.erase(std::remove_if(poles.begin(), poles.end(), gone), poles.end());
  zeros.erase(std::remove_if(zeros.begin(), zeros.end(), gone), zeros.end());
}

void Order(std::vector<PoleZeroRoot>& roots) {
  std::sort(roots.begin(), roots.end(), [](const PoleZeroRoot& x, const PoleZeroRoot& y) {
    const double ax = std::abs(AsRoot(x)), ay = std::abs(AsRoot(y));
    if (ax != ay) return ax < ay;
    return x.s.im < y.s.im;
  });
  // Runs of equal |s| within kSameMagnitude go by their imaginary part.
  std::size_t start = 0;
  while (start < roots.size()) {
    std::size_t end = start + 1;
    const double first = std::abs(AsRoot(roots[start]));
    while (end < roots.size() &&
           std::abs(AsRoot(roots[end])) - first <= kSameMagnitude * std::abs(AsRoot(roots[end]))) {
      ++end;
    }
    std::stable_sort(roots.begin() + static_cast<std::ptrdiff_t>(start),
                     roots.begin() + static_cast<std::ptrdiff_t>(end),
                     [](const PoleZeroRoot& x, const PoleZeroRoot& y) { return x.s.im < y.s.im; });
    start = end;
  }
}

// The two pencils of H: the node equations of nodes 2 .. n and one equation per inductor
// branch, the unknowns the voltages of nodes 2 .. n and the branch currents.
struct Pencils {
  Pencil denominator;
  Pencil numerator;
};

Pencils BuildPencils(const ElementMatrices& m, int n) {
  // One branch per pair of nodes the inductance matrix joins, and one to ground where a row
  // of it does not sum to zero (nodes above n are ground, as for the sweep). The matrix keeps
  // inductors in parallel as one, and so do the branches.
  struct Branch {
    int from, to;  // nodes 1 .. n; `to` 0 for ground
    double w;      // 1/L of the branch
  };
  std::vector<Branch> branches;
  for (int i = 1; i <= n; ++i) {
    double sum = 0.0, size = 0.0;
    for (int j = 1; j <= n; ++j) {
      sum += m.inverseL(i, j);
      size += std::fabs(m.inverseL(i, j));
      if (j > i && m.inverseL(i, j) != 0.0) branches.push_back({i, j, m.inverseL(i, j)});
    }
    // The diagonal holds -1/L of every inductor at the node; what the other entries of the
    // row do not take back goes to ground. Round-off of the sum is no inductor.
    if (std::fabs(sum) > 8.0 * std::numeric_limits<double>::epsilon() * size) {
      branches.push_back({i, 0, -sum});
    }
  }
  const Index nodeRows = n - 1;
  const Index rows = nodeRows + static_cast<Index>(branches.size());
  // Column 0 node 1, columns 1 .. n - 1 nodes 2 .. n, then the branch currents.
  Matrix a = Matrix::Zero(rows, rows + 1);
  Matrix b = Matrix::Zero(rows, rows + 1);
  for (int i = 2; i <= n; ++i) {
    for (int j = 1; j <= n; ++j) {
      a(i - 2, j - 1) = m.g(i, j);
      b(i - 2, j - 1) = m.c(i, j);
    }
  }
  for (std::size_t k = 0; k < branches.size(); ++k) {
    const Branch& branch = branches[k];
    const Index row = nodeRows + static_cast<Index>(k);
    const Index current = n + static_cast<Index>(k);
    // w (v_from - v_to) - s i = 0, and i leaves `from` and enters `to`.
    a(row, branch.from - 1) += branch.w;
    if (branch.to > 0) a(row, branch.to - 1) -= branch.w;
    b(row, current) = -1.0;
    if (branch.from >= 2) a(branch.from - 2, current) += 1.0;
    if (branch.to >= 2) a(branch.to - 2, current) -= 1.0;
  }
  Pencils out;
  out.denominator.a = a.rightCols(rows);
  out.denominator.b = b.rightCols(rows);
  out.numerator = out.denominator;
  // Node 2's column replaced by the right-hand side of U1 = 1.
  out.numerator.a.col(0) = -a.col(0);
  out.numerator.b.col(0) = -b.col(0);
  return out;
}

std::vector<Root> ScaledBy(std::vector<Root> roots, double omega) {
  for (Root& r : roots) r *= omega;
  return roots;
}

// H at point k of the sweep, from its magnitude and phase.
Root SweepTransfer(const SweepResults& results, std::size_t k) {
  const double phase = results.phaseDeg[k] * (PI / 180.0);
  return std::polar(results.magnitude[k], phase);
}

// gain * prod(s - z) / prod(s - p), the factors taken in turn so that no partial product
// leaves the range of doubles where the whole stays within it.
Root Factored(double gain, const std::vector<PoleZeroRoot>& poles,
              const std::vector<PoleZeroRoot>& zeros, Root s) {
  std::vector<Root> p, z;
  for (const PoleZeroRoot& r : poles) p.insert(p.end(), r.multiplicity, AsRoot(r));
  for (const PoleZeroRoot& r : zeros) z.insert(z.end(), r.multiplicity, AsRoot(r));
  Root value(gain, 0.0);
  std::size_t i = 0, j = 0;
  while (i < p.size() || j < z.size()) {
    if (j < z.size()) value *= s - z[j++];
    if (i < p.size()) value /= s - p[i++];
  }
  return value;
}

}  // namespace

PolesAndZeros FindPolesAndZeros(const NetworkDescription& network, const ElementMatrices& matrices,
                                const SweepResults& results, int qzIterations) {
  const int n = network.nodeCount;
  if (n < 2 || n > kComplexNodeMatrixSize) FatalError(ErrorCode::NodeCountNotDefined);
  // compat: E48 frequencies scaled by the sweep's geometric-mean angular frequency
  const double omega = kTwoPi * std::sqrt(network.startFrequency * network.endFrequency);
  Pencils pencils = BuildPencils(matrices, n);
  pencils.denominator.b *= omega;
  pencils.numerator.b *= omega;
  const Reduced denominator = Reduce(pencils.denominator);
  if (denominator.singular) {
    FatalError(ErrorCode::MatrixNotInvertible,
               {"", 0,
                "the node matrix is singular at every frequency: H = U2/U1 has no poles and "
                "zeros"});
  }
  PolesAndZeros out;
  const Reduced numerator = Reduce(pencils.numerator);
  if (numerator.singular) return out;  // H is 0 at every s
  // compat: E49 infinity decided by the pencils' structure, repeated roots grouped
  out.poles = Group(ScaledBy(Eigenvalues(denominator, qzIterations), omega), omega);
  out.zeros = Group(ScaledBy(Eigenvalues(numerator, qzIterations), omega), omega);
  // compat: E50 cancelling pole-zero pairs are left out
  Cancel(out.poles, out.zeros);
  Order(out.poles);
  Order(out.zeros);
  for (const PoleZeroRoot& r : out.poles) out.zerosAtInfinity += r.multiplicity;
  for (const PoleZeroRoot& r : out.zeros) out.zerosAtInfinity -= r.multiplicity;

  // compat: E51 the gain from H at the sweep point farthest from every root
  double best = -1.0;
  std::size_t chosen = 0;
  const std::size_t sweepPoints =
      results.frequencies.size() >= 1 ? results.frequencies.size() - 1 : 0;
  for (std::size_t k = 0; k < sweepPoints; ++k) {
    const Root h = SweepTransfer(results, k);
    if (!std::isfinite(h.real()) || !std::isfinite(h.imag()) || h == Root(0.0, 0.0)) continue;
    const Root s(0.0, kTwoPi * results.frequencies[k]);
    double score = 1.0;
    for (const std::vector<PoleZeroRoot>* list : {&out.poles, &out.zeros}) {
      for (const PoleZeroRoot& r : *list) {
        const Root root = AsRoot(r);
        score = std::min(score, std::abs(s - root) / (std::abs(s) + std::abs(root)));
      }
    }
    if (score > best) {
      best = score;
      chosen = k;
    }
  }
  if (best < 0.0) {
    // H is 0 (or not finite) at every point of the sweep.
    out = PolesAndZeros{};
    return out;
  }
  const Root s(0.0, kTwoPi * results.frequencies[chosen]);
  const Root unit = Factored(1.0, out.poles, out.zeros, s);
  out.gain = (SweepTransfer(results, chosen) / unit).real();
  out.gainFrequency = results.frequencies[chosen];
  return out;
}

Complex FactoredTransfer(const PolesAndZeros& roots, double frequency) {
  const Root h = Factored(roots.gain, roots.poles, roots.zeros, Root(0.0, kTwoPi * frequency));
  return Complex{h.real(), h.imag()};
}

double RootFrequency(const PoleZeroRoot& root) {
  return std::hypot(root.s.re, root.s.im) / kTwoPi;
}

std::optional<double> RootQuality(const PoleZeroRoot& root) {
  if (root.s.im == 0.0 || root.s.re == 0.0) return std::nullopt;
  return std::hypot(root.s.re, root.s.im) / (-2.0 * root.s.re);
}
