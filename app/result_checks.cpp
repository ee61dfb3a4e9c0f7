#include "app/result_checks.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>

#include "netlist/element_names.h"

namespace {

// omega as the engine forms it: f times 6.2831853, which is 2 * PI exactly.
constexpr double kEngineTwoPi = 2.0 * PI;

// At most this many elements are named in one warning; the rest are counted.
constexpr std::size_t kNamedElements = 3;

std::string Count(std::size_t part, std::size_t whole) {
  return std::to_string(part) + " of " + std::to_string(whole) + " points";
}

const std::string& RangeText() {
  static const std::string text =
      FormatValue(kLowestComputedValue) + " ... " + FormatValue(kHighestComputedValue);
  return text;
}

// A value that a stamp divides by (`divisor`), or adds to the node matrix as it is: why it is
// out of range (empty when it is not): not finite or outside the computed range, or 0 where
// the stamp divides by it.
std::string OutOfRange(double value, bool divisor) {
  if (value == 0.0) return divisor ? ", which its stamp divides by" : "";
  if (WithinComputedRange(value)) return "";
  return ", outside the " + RangeText() + " that the analysis computes with";
}

// The elements whose values are out of range, each as "resistor 1 (nodes 1 and 2) is 1e-160
// ohm, outside ...", in the file's order; each kind is counted as the file lists it.
std::vector<std::string> ElementsOutOfRange(const NetworkDescription& network,
                                            const ElementMatrices& matrices) {
  std::vector<std::string> found;
  std::array<int, 5> ordinals{};
  // A transistor's or op-amp's name, as vizerad-cli elements and --step give it; the names are
  // made only when one is needed.
  std::optional<std::vector<ElementName>> names;
  std::size_t index = 0;
  const auto entryName = [&](std::size_t at) {
    if (!names) names = NameElements(matrices.elements);
    return QuoteText((*names)[at].name);
  };
  for (const StampedElement& element : matrices.elements) {
    const std::size_t at = index++;
    const int number = ++ordinals[static_cast<std::size_t>(element.kind)];
    const auto [a, b, c] = element.nodes;
    const std::string ordinal = std::to_string(number);
    switch (element.kind) {
      case ElementKind::Resistor:
      case ElementKind::Capacitor:
      case ElementKind::Inductor: {
        static constexpr const char* kWords[] = {"resistor", "capacitor", "inductor"};
        static constexpr const char* kUnits[] = {" ohm", " F", " H"};
        const auto kind = static_cast<std::size_t>(element.kind);
        const double value = element.values[0];
        const std::string why = OutOfRange(value, element.kind != ElementKind::Capacitor);
        if (!why.empty()) {
          // compat: E55 the element's name beside its ordinal
          found.push_back(std::string(kWords[kind]) + " " + ordinal + " (" + "RCL"[kind] + ordinal +
                          ", nodes " + std::to_string(a) + " and " + std::to_string(b) + ") is " +
                          FormatValue(value) + kUnits[kind] + why);
        }
        break;
      }
      case ElementKind::Transistor: {
        static constexpr const char* kNames[] = {"h11", "h12", "h21", "h22"};
        for (std::size_t i = 0; i < 4; ++i) {
          const std::string why = OutOfRange(element.values[i], i == 0);
          if (!why.empty()) {
            found.push_back("transistor " + ordinal + " (" + entryName(at) + ", base " +
                            std::to_string(a) + ", collector " + std::to_string(b) + ", emitter " +
                            std::to_string(c) + ") has " + kNames[i] + " = " +
                            FormatValue(element.values[i]) + why);
          }
        }
        break;
      }
      case ElementKind::OpAmp: {
        static constexpr const char* kNames[] = {"rIn", "gmDivisor", "gmDividend"};
        for (std::size_t i = 0; i < 3; ++i) {
          const std::string why = OutOfRange(element.values[i], i < 2);
          if (!why.empty()) {
            found.push_back("op-amp " + ordinal + " (" + entryName(at) + ", inputs " +
                            std::to_string(a) + " and " + std::to_string(b) + ", output " +
                            std::to_string(c) + ") has " + kNames[i] + " = " +
                            FormatValue(element.values[i]) + why);
          }
        }
        break;
      }
    }
  }
  // The port impedances, as far as they are stamped (netlist/stamps.cpp).
  const auto port = [&](const char* name, Complex z) {
    if (z.re > 0.0 && !WithinComputedRange(z.re)) {
      found.push_back(std::string("the ") + name + " impedance's real part is " +
                      FormatValue(z.re) + " ohm" + OutOfRange(z.re, true));
    }
    if (z.im != 0.0 && !WithinComputedRange(z.im)) {
      found.push_back(std::string("the ") + name + " impedance's imaginary part is " +
                      FormatValue(z.im) + OutOfRange(z.im, true));
    }
  };
  port("source", network.sourceImpedance);
  port("load", network.loadImpedance);
  return found;
}

// Nothing stamped at the output node 2 (no element, no load): y22 = 0 at every frequency.
bool NothingAtTheOutput(const ElementMatrices& matrices) {
  return matrices.g(2, 2) == 0.0 && matrices.c(2, 2) == 0.0 && matrices.inverseL(2, 2) == 0.0;
}

// Why H is not finite at the points `notFinite`, as far as it can be told: the points at a
// frequency that is not finite or out of range, then what in the circuit may cause it at the
// others; "; " between the causes.
std::string NotFiniteCauses(const NetworkDescription& network, const ElementMatrices& matrices,
                            const SweepResults& results,
                            const std::vector<std::size_t>& notFinite) {
  const std::vector<double>& f = results.frequencies;
  std::size_t infinite = 0;
  std::size_t outside = 0;
  for (const std::size_t k : notFinite) {
    if (!std::isfinite(f[k])) {
      ++infinite;
    } else if (!WithinComputedRange(f[k])) {
      ++outside;
    }
  }
  const std::size_t others = notFinite.size() - infinite - outside;
  const auto ofThem = [&](std::size_t count) {
    return count == notFinite.size() ? std::string() : " at " + std::to_string(count) + " of them";
  };
  std::vector<std::string> causes;
  if (infinite > 0) {
    const double ratio = network.endFrequency / network.startFrequency;
    if (network.frequencyAxis == FrequencyAxis::Logarithmic && !std::isfinite(ratio)) {
      causes.push_back("the frequency there is not finite" + ofThem(infinite) +
                       ": a logarithmic sweep takes powers of the end frequency over the start "
                       "frequency, and " +
                       FormatValue(network.endFrequency) + " / " +
                       FormatValue(network.startFrequency) + " is beyond the range of a double");
    } else {
      causes.push_back("the frequency there is not finite" + ofThem(infinite));
    }
  }
  if (outside > 0) {
    causes.push_back("the frequency there is outside " + RangeText() + " Hz" + ofThem(outside));
  }
  if (others > 0) {
    std::vector<std::string> circuit = ElementsOutOfRange(network, matrices);
    if (circuit.size() > kNamedElements) {
      const std::size_t more = circuit.size() - kNamedElements;
      circuit.resize(kNamedElements);
      circuit.push_back("and " + std::to_string(more) + " more element values are out of range");
    }
    if (NothingAtTheOutput(matrices)) {
      circuit.push_back(
          "nothing is connected at the output node 2 and there is no load, so y22 = 0");
    }
    if (circuit.empty()) {
      circuit.push_back("an element value or a frequency is out of range");
    }
    if (others != notFinite.size()) {
      circuit.front() = "at the other " + std::to_string(others) + ": " + circuit.front();
    }
    causes.insert(causes.end(), circuit.begin(), circuit.end());
  }
  std::string text;
  for (const std::string& cause : causes) text += (text.empty() ? "" : "; ") + cause;
  return text;
}

}  // namespace

bool WithinComputedRange(double value) {
  const double magnitude = std::fabs(value);
  return magnitude >= kLowestComputedValue && magnitude <= kHighestComputedValue;
}

std::size_t PointsSharingAFrequency(std::span<const double> frequencies) {
  if (frequencies.size() < 3) return 0;
  const std::size_t sweep = frequencies.size() - 1;
  const auto omega = [&](std::size_t k) { return frequencies[k] * kEngineTwoPi; };
  // An omega that is not finite is a frequency out of range, told apart from these.
  const auto same = [&](std::size_t a, std::size_t b) {
    return std::isfinite(omega(a)) && omega(a) == omega(b);
  };
  std::size_t count = 0;
  for (std::size_t k = 0; k < sweep; ++k) {
    const bool below = k > 0 && same(k - 1, k);
    const bool above = k + 1 < sweep && same(k + 1, k);
    if (below || above) ++count;
  }
  return count;
}

std::vector<Diagnostic> ResultWarnings(const std::string& file, const NetworkDescription& network,
                                       const ElementMatrices& matrices,
                                       const SweepResults& results) {
  std::vector<Diagnostic> warnings;
  const std::vector<double>& f = results.frequencies;
  const std::size_t points = f.size();
  if (points == 0) return warnings;

  std::vector<std::size_t> notFinite;
  for (std::size_t k = 0; k < points; ++k) {
    if (!std::isfinite(results.magnitude[k]) || !std::isfinite(results.phaseDeg[k])) {
      notFinite.push_back(k);
    }
  }
  if (!notFinite.empty()) {
    warnings.push_back({file, 0,
                        "H is not finite at " + Count(notFinite.size(), points) + ": " +
                            NotFiniteCauses(network, matrices, results, notFinite)});
  }

  const std::size_t outside = static_cast<std::size_t>(
      std::count_if(f.begin(), f.end(), [](double value) { return !WithinComputedRange(value); }));
  if (outside > 0) {
    // The span of those frequencies that are numbers (a sweep from infinity has nan steps).
    double lowest = std::numeric_limits<double>::infinity();
    double highest = -lowest;
    for (const double value : f) {
      if (WithinComputedRange(value) || std::isnan(value)) continue;
      lowest = std::min(lowest, value);
      highest = std::max(highest, value);
    }
    warnings.push_back({file, 0,
                        "the frequency is out of range at " + Count(outside, points) + " (from " +
                            FormatValue(lowest) + " to " + FormatValue(highest) + " Hz, outside " +
                            RangeText() +
                            " Hz): their results show the limits of the arithmetic, not the "
                            "circuit"});
  }

  const std::size_t sharing = PointsSharingAFrequency(f);
  if (sharing > 0) {
    warnings.push_back(
        {file, 0,
         "neighbouring sweep points share one frequency at " + Count(sharing, points) + ": " +
             std::to_string(points - 1) + " points from " + FormatValue(f.front()) + " to " +
             FormatValue(f[points - 2]) + " Hz are more than a double can tell apart"});
  }
  return warnings;
}
