#include "analysis/sensitivity.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "analysis/sweep_internal.h"
#include "netlist/element_names.h"

namespace {

constexpr double kDegreesPerRadian = 57.29577957855229;  // the sweep's, from PI 3.14159265

Complex Add(Complex a, Complex b) {
  return {a.re + b.re, a.im + b.im};
}
Complex Sub(Complex a, Complex b) {
  return {a.re - b.re, a.im - b.im};
}
Complex Mul(Complex a, Complex b) {
  return {a.re * b.re - a.im * b.im, a.re * b.im + a.im * b.re};
}
Complex Scale(Complex a, double s) {
  return {a.re * s, a.im * s};
}
// Smith's quotient: no overflow for the large entries of a stiff network.
Complex Div(Complex a, Complex b) {
  if (std::fabs(b.re) >= std::fabs(b.im)) {
    const double r = b.im / b.re;
    const double d = b.re + b.im * r;
    return {(a.re + a.im * r) / d, (a.im - a.re * r) / d};
  }
  const double r = b.re / b.im;
  const double d = b.re * r + b.im;
  return {(a.re * r + a.im) / d, (a.im * r - a.re) / d};
}
double Size(Complex a) {
  return std::fabs(a.re) + std::fabs(a.im);
}

// b - A v, or e - Aᵀ λ, for A the nodes 2 … n of the node matrix, with each product and sum
// carried in two doubles (Dekker's exact product, Knuth's exact sum) and rounded once: the
// residual of a stiff network (a small inductor at a low frequency beside a large resistor)
// is then not lost in the rounding of its terms, so one correction with it brings the
// solution to full precision. Plain double operations only, so every platform gets the same
// bits.
struct TwoDoubles {
  double hi = 0.0;
  double lo = 0.0;
};
void TwoSum(double a, double b, double& sum, double& error) {
  sum = a + b;
  const double bPart = sum - a;
  error = (a - (sum - bPart)) + (b - bPart);
}
void Split(double a, double& hi, double& lo) {
  const double scaled = 134217729.0 * a;  // 2^27 + 1
  hi = scaled - (scaled - a);
  lo = a - hi;
}
void Accumulate(TwoDoubles& total, double a, double b) {
  // total += a * b
  const double product = a * b;
  double aHi, aLo, bHi, bLo;
  Split(a, aHi, aLo);
  Split(b, bHi, bLo);
  const double productError = ((aHi * bHi - product) + aHi * bLo + aLo * bHi) + aLo * bLo;
  double sum, sumError;
  TwoSum(total.hi, product, sum, sumError);
  const double lo = total.lo + productError + sumError;
  total.hi = sum + lo;
  total.lo = lo - (total.hi - sum);
}
void Residual(const ComplexNodeMatrix& y, int size, bool transposed, const Complex* rightSide,
              const Complex* solution, Complex* residual) {
  for (int i = 0; i < size; ++i) {
    TwoDoubles re{rightSide[i].re, 0.0}, im{rightSide[i].im, 0.0};
    for (int j = 0; j < size; ++j) {
      const Complex a = transposed ? y.at(j + 1, i + 1) : y.at(i + 1, j + 1);
      const Complex x = solution[j];
      Accumulate(re, -a.re, x.re);
      Accumulate(re, a.im, x.im);
      Accumulate(im, -a.re, x.im);
      Accumulate(im, -a.im, x.re);
    }
    residual[i] = {re.hi + re.lo, im.hi + im.lo};
  }
}

StampDerivativeTerm Branch(int a, int b, Complex value) {
  return {a, b, a, b, value};
}

// The nodes 2 … n of the node matrix, factorised once as P A = L U (partial pivoting), for
// A v = b and Aᵀ λ = e.
class PortFactorisation {
 public:
  // Rows and columns 1 … n - 1 of the sweep's node matrix (nodes 2 … n). False when a pivot is
  // exactly zero: A is singular and H is not defined.
  bool Factorise(const ComplexNodeMatrix& y, int n) {
    size_ = n - 1;
    for (int i = 0; i < size_; ++i) {
      permutation_[i] = i;
      for (int j = 0; j < size_; ++j) at(i, j) = y.at(i + 1, j + 1);
    }
    for (int k = 0; k < size_; ++k) {
      int pivot = k;
      for (int i = k + 1; i < size_; ++i) {
        if (Size(at(i, k)) > Size(at(pivot, k))) pivot = i;
      }
      if (at(pivot, k).re == 0.0 && at(pivot, k).im == 0.0) return false;
      if (pivot != k) {
        for (int j = 0; j < size_; ++j) std::swap(at(k, j), at(pivot, j));
        std::swap(permutation_[k], permutation_[pivot]);
      }
      for (int i = k + 1; i < size_; ++i) {
        const Complex factor = Div(at(i, k), at(k, k));
        at(i, k) = factor;
        for (int j = k + 1; j < size_; ++j) at(i, j) = Sub(at(i, j), Mul(factor, at(k, j)));
      }
    }
    return true;
  }

  // A v = b, b indexed as A's rows; the solution replaces b.
  void Solve(Complex* b) const {
    Complex w[kComplexNodeMatrixSize];
    for (int i = 0; i < size_; ++i) {
      Complex sum = b[permutation_[i]];
      for (int j = 0; j < i; ++j) sum = Sub(sum, Mul(at(i, j), w[j]));
      w[i] = sum;
    }
    for (int i = size_ - 1; i >= 0; --i) {
      Complex sum = w[i];
      for (int j = i + 1; j < size_; ++j) sum = Sub(sum, Mul(at(i, j), w[j]));
      w[i] = Div(sum, at(i, i));
    }
    for (int i = 0; i < size_; ++i) b[i] = w[i];
  }

  // Aᵀ λ = e: Uᵀ Lᵀ (P λ) = e; the solution replaces e.
  void SolveTransposed(Complex* e) const {
    Complex w[kComplexNodeMatrixSize];
    for (int i = 0; i < size_; ++i) {
      Complex sum = e[i];
      for (int j = 0; j < i; ++j) sum = Sub(sum, Mul(at(j, i), w[j]));
      w[i] = Div(sum, at(i, i));
    }
    for (int i = size_ - 1; i >= 0; --i) {
      Complex sum = w[i];
      for (int j = i + 1; j < size_; ++j) sum = Sub(sum, Mul(at(j, i), w[j]));
      w[i] = sum;
    }
    for (int i = 0; i < size_; ++i) e[permutation_[i]] = w[i];
  }

 private:
  Complex& at(int i, int j) { return lu_[i * kComplexNodeMatrixSize + j]; }
  const Complex& at(int i, int j) const { return lu_[i * kComplexNodeMatrixSize + j]; }

  int size_ = 0;
  std::array<Complex, kComplexNodeMatrixSize * kComplexNodeMatrixSize> lu_{};
  std::array<int, kComplexNodeMatrixSize> permutation_{};
};

}  // namespace

int SensitivityParameterCount(ElementKind kind) {
  return static_cast<int>(ParameterNames(kind).size());
}

// compat: E61 the derivative of each stamp as netlist/stamps.cpp writes it
StampDerivative StampDerivativeOf(const StampedElement& element, int parameter, double omega) {
  StampDerivative derivative;
  const auto [a, b, c] = element.nodes;
  const auto [v0, v1, v2, v3] = element.values;
  auto add = [&](StampDerivativeTerm term) { derivative.terms[derivative.count++] = term; };
  switch (element.kind) {
    case ElementKind::Resistor: {
      // G carries 1/R: d(1/R)/dR = -1/R².
      const double g = 1.0 / v0;
      add(Branch(a, b, {-(g * g), 0.0}));
      break;
    }
    case ElementKind::Capacitor: add(Branch(a, b, {0.0, omega})); break;
    case ElementKind::Inductor: {
      // Linv carries -1/L on the diagonal and enters as Linv/ω: d(-1/L)/dL / ω = 1/(L² ω).
      const double inverseL = 1.0 / v0;
      add(Branch(a, b, {0.0, inverseL * inverseL / omega}));
      break;
    }
    case ElementKind::OpAmp: {
      // rIn between the inputs; gm = dividend / divisor from the inputs into the output's row,
      // entering as -gm (V(p) - V(n)).
      const int output = c;
      if (parameter == 0) {
        const double g = 1.0 / v0;
        add(Branch(a, b, {-(g * g), 0.0}));
      } else {
        const double gmDerivative = parameter == 1 ? -(v2 / v1) / v1 : 1.0 / v1;
        add({output, 0, a, b, {-gmDerivative, 0.0}});
      }
      break;
    }
    case ElementKind::Transistor: {
      // The stamp is the indefinite admittance matrix whose rows and columns sum to zero, so it
      // is the admittance parameters y11 = 1/h11, y12 = -h12/h11, y21 = h21/h11,
      // y22 = h22 - h12 h21/h11 between base and collector, each against the emitter.
      const double h11 = v0, h12 = v1, h21 = v2;
      std::array<double, 4> dy{};  // dy11, dy12, dy21, dy22
      switch (parameter) {
        case 0: {
          const double square = h11 * h11;
          dy = {-1.0 / square, h12 / square, -h21 / square, h12 * h21 / square};
          break;
        }
        case 1: dy = {0.0, -1.0 / h11, 0.0, -h21 / h11}; break;
        case 2: dy = {0.0, 0.0, 1.0 / h11, -h12 / h11}; break;
        default: dy = {0.0, 0.0, 0.0, 1.0}; break;
      }
      const int base = a, collector = b, emitter = c;
      const int rows[2] = {base, collector};
      for (int r = 0; r < 2; ++r) {
        for (int s = 0; s < 2; ++s) {
          const double value = dy[static_cast<std::size_t>(r * 2 + s)];
          if (value != 0.0) add({rows[r], emitter, rows[s], emitter, {value, 0.0}});
        }
      }
      break;
    }
  }
  return derivative;
}

namespace {

// The point and H into `result`, then every parameter in file order to `take`.
// compat: E61 one solve and one adjoint solve per frequency, no perturbation
template <typename Take>
void VisitSensitivities(const NetworkDescription& network, const ElementMatrices& matrices,
                        double frequency, SensitivityPoint& result, Take&& take) {
  result.point = AnalyseAtFrequency(network, matrices, frequency);
  const int n = network.nodeCount;

  ComplexNodeMatrix nodeMatrix;
  TwoPortY twoPort;
  SweepResults one;
  one.frequencies.assign(1, frequency);
  SweepContext context{network, matrices, nodeMatrix, twoPort, one};
  BuildNodeMatrix(context, 0);
  const double omega = frequency * kTwoPi;

  // x̂ and λ̂ by node number 0 … 15: zero at ground and above the node count.
  std::array<Complex, kNodeMatrixSize> voltages{};
  std::array<Complex, kNodeMatrixSize> adjoint{};
  PortFactorisation factorisation;
  const bool defined = factorisation.Factorise(nodeMatrix, n);
  if (defined) {
    Complex v[kComplexNodeMatrixSize];
    Complex lambda[kComplexNodeMatrixSize];
    for (int i = 0; i < n - 1; ++i) {
      const Complex drive = nodeMatrix.at(i + 1, 0);
      v[i] = {-drive.re, -drive.im};
      lambda[i] = Complex{i == 0 ? 1.0 : 0.0, 0.0};
    }
    const int size = n - 1;
    Complex drive[kComplexNodeMatrixSize];
    Complex unit[kComplexNodeMatrixSize];
    std::copy(v, v + size, drive);
    std::copy(lambda, lambda + size, unit);
    factorisation.Solve(v);
    factorisation.SolveTransposed(lambda);
    // One correction of each from its residual.
    Complex correction[kComplexNodeMatrixSize];
    Residual(nodeMatrix, size, false, drive, v, correction);
    factorisation.Solve(correction);
    for (int i = 0; i < size; ++i) v[i] = Add(v[i], correction[i]);
    Residual(nodeMatrix, size, true, unit, lambda, correction);
    factorisation.SolveTransposed(correction);
    for (int i = 0; i < size; ++i) lambda[i] = Add(lambda[i], correction[i]);
    voltages[1] = {1.0, 0.0};
    for (int node = 2; node <= n; ++node) {
      voltages[static_cast<std::size_t>(node)] = v[node - 2];
      adjoint[static_cast<std::size_t>(node)] = lambda[node - 2];
    }
  }
  const Complex h = voltages[2];
  result.transfer = h;
  const double notDefined = std::numeric_limits<double>::quiet_NaN();

  auto node = [](const std::array<Complex, kNodeMatrixSize>& values, int k) {
    return values[static_cast<std::size_t>(k)];
  };
  std::size_t index = 0;
  for (const StampedElement& element : matrices.elements) {
    const int count = SensitivityParameterCount(element.kind);
    for (int parameter = 0; parameter < count; ++parameter) {
      ParameterSensitivity entry;
      entry.element = index;
      entry.parameter = parameter;
      entry.value = element.values[static_cast<std::size_t>(parameter)];
      if (!defined) {
        entry.derivative = {notDefined, notDefined};
        entry.magnitude = notDefined;
        entry.phaseDeg = notDefined;
        take(entry);
        continue;
      }
      const StampDerivative stamp = StampDerivativeOf(element, parameter, omega);
      Complex sum;
      for (int t = 0; t < stamp.count; ++t) {
        const StampDerivativeTerm& term = stamp.terms[static_cast<std::size_t>(t)];
        const Complex rows = Sub(node(adjoint, term.rowPlus), node(adjoint, term.rowMinus));
        const Complex columns =
            Sub(node(voltages, term.columnPlus), node(voltages, term.columnMinus));
        sum = Add(sum, Mul(term.value, Mul(rows, columns)));
      }
      entry.derivative = {-sum.re, -sum.im};
      const Complex relative = Scale(Div(entry.derivative, h), entry.value);
      entry.magnitude = relative.re;
      entry.phaseDeg = relative.im * kDegreesPerRadian;
      take(entry);
    }
    ++index;
  }
}

// |S| for the order, a NaN below every number.
double OrderSize(const ParameterSensitivity& p) {
  return std::isnan(p.magnitude) ? -1.0 : std::fabs(p.magnitude);
}

}  // namespace

SensitivityPoint ComputeSensitivities(const NetworkDescription& network,
                                      const ElementMatrices& matrices, double frequency) {
  SensitivityPoint result;
  result.parameters.reserve(matrices.elements.size());
  VisitSensitivities(network, matrices, frequency, result,
                     [&](const ParameterSensitivity& p) { result.parameters.push_back(p); });
  return result;
}

// compat: E61 the largest alone, as the whole list's first ones
SensitivityPoint ComputeLargestSensitivities(const NetworkDescription& network,
                                             const ElementMatrices& matrices, double frequency,
                                             std::size_t count) {
  SensitivityPoint result;
  std::vector<ParameterSensitivity>& best = result.parameters;
  best.reserve(count + 1);
  VisitSensitivities(network, matrices, frequency, result, [&](const ParameterSensitivity& p) {
    if (count == 0) return;
    const double size = OrderSize(p);
    if (best.size() == count && !(size > OrderSize(best.back()))) return;
    // After every one at least as large: equal ones stay in file order.
    const auto at =
        std::upper_bound(best.begin(), best.end(), size,
                         [](double s, const ParameterSensitivity& q) { return s > OrderSize(q); });
    best.insert(at, p);
    if (best.size() > count) best.pop_back();
  });
  return result;
}

std::vector<ParameterSensitivity> ByMagnitudeSensitivity(
    std::vector<ParameterSensitivity> parameters) {
  std::stable_sort(parameters.begin(), parameters.end(),
                   [](const ParameterSensitivity& x, const ParameterSensitivity& y) {
                     return OrderSize(x) > OrderSize(y);
                   });
  return parameters;
}
