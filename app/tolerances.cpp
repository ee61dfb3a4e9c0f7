/*
 * Turns a typed tolerance list into the element values of each run and gathers the runs' curves
 * into a band. MakeTolerancePlan parses the list and matches its entries with the file's elements,
 * RunEdits then draws one run's values from that plan, and ToleranceEnvelope takes the resulting
 * magnitudes and phases. Failures travel as text in the result's error field, so a caller tests
 * that before using the rest. The draws share no generator state, so runs may be computed
 * separately and their envelopes merged afterwards.
 */
#include "app/tolerances.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <map>

#include "errors/errors.h"
#include "netlist/line_reader.h"

namespace {

std::string_view Trimmed(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

// A percentage: a plain decimal number followed by "%".
std::optional<double> Percentage(std::string_view text) {
  text = Trimmed(text);
  if (text.size() < 2 || text.back() != '%') return std::nullopt;
  // Only the outside was trimmed: " 5%" is read, while "5 %" leaves "5 " and fails on the blank
  // below.
  text.remove_suffix(1);
  // Digits with at most one point, as the reader reads them (ScanNumber, in every locale).
  int digits = 0;
  int points = 0;
  for (const char c : text) {
    if (c >= '0' && c <= '9') {
      ++digits;
    } else if (c == '.') {
      ++points;
    } else {
      return std::nullopt;
    }
  }
  // "." has no digit and "1.2.3" two points, so both are refused. No sign passes the loop either,
  // which is why callers need no test for negative values.
  if (digits == 0 || points > 1) return std::nullopt;
  const NumberScan scan = ScanNumber(text, 0);
  if (scan.end != text.size() || !std::isfinite(scan.value)) return std::nullopt;
  return scan.value;
}

}  // namespace

// compat: L83 TARGET=P% entries, 0 <= P < 100
ToleranceListParse ParseToleranceList(std::string_view text) {
  ToleranceListParse parse;
  // Checked ahead of the loop, which would otherwise complain about an entry '' instead of showing
  // the expected form.
  if (Trimmed(text).empty()) {
    parse.error = "--tolerance needs TARGET=P%,... such as R=5%,C=10%";
    return parse;
  }
  std::size_t at = 0;
  // The "<=" lets a trailing comma count: "R=5%," has length 5, so at becomes 5 and an empty last
  // entry is read and refused. Without that comma, at ends at size + 1 and the loop stops.
  while (at <= text.size()) {
    std::size_t comma = text.find(',', at);
    if (comma == std::string_view::npos) comma = text.size();
    const std::string_view item = text.substr(at, comma - at);
    const std::string shown = EscapeControls(std::string(item));
    const std::size_t equals = item.rfind('=');
    if (equals == std::string_view::npos || Trimmed(item.substr(0, equals)).empty()) {
      // Drops the entries read so far, so an error never comes with half a list.
      parse = {};
      parse.error = "--tolerance entry '" + shown + "' is not TARGET=P%";
      return parse;
    }
    const std::optional<double> percent = Percentage(item.substr(equals + 1));
    if (!percent) {
      parse = {};
      parse.error = "--tolerance entry '" + shown + "': '" +
                    EscapeControls(std::string(item.substr(equals + 1))) +
                    "' is no percentage such as 5%";
      return parse;
    }
    if (!(*percent < 100.0)) {
      parse = {};
      parse.error = "--tolerance entry '" + shown + "': a tolerance must be below 100%";
      return parse;
    }
    ToleranceEntry entry{std::string(Trimmed(item.substr(0, equals))), *percent / 100.0};
    // Targets are compared as trimmed text, so "R=5%, R =1%" is a repeat, but "R" and "R3" are
    // different targets and may stand together.
    for (const ToleranceEntry& before : parse.entries) {
      if (before.target == entry.target) {
        parse = {};
        parse.error = "--tolerance names '" + EscapeControls(entry.target) + "' twice";
        return parse;
      }
    }
    parse.entries.push_back(std::move(entry));
    at = comma + 1;
  }
  return parse;
}

namespace {

// The whole target must be the letter: "R" selects a kind, "R3" falls through to the search by
// name.
std::optional<ElementKind> KindOfLetter(std::string_view target) {
  if (target == "R") return ElementKind::Resistor;
  if (target == "C") return ElementKind::Capacitor;
  if (target == "L") return ElementKind::Inductor;
  return std::nullopt;
}

bool HasParameters(ElementKind kind) {
  return kind == ElementKind::Transistor || kind == ElementKind::OpAmp;
}

}  // namespace

// compat: L83 a kind letter takes every element of its kind; a name's own tolerance overrides
ToleranceResolution ResolveTolerances(std::span<const ToleranceEntry> entries,
                                      const ElementList& elements) {
  ToleranceResolution resolution;
  const std::vector<ElementName> names = NameElements(elements);
  // Per parameter: its tolerance and how closely the entry named it (kind 0, element 1,
  // parameter 2); the closer naming wins.
  struct Chosen {
    double fraction = 0.0;
    // Below every real closeness, so the first entry to reach a parameter always replaces this
    // default.
    int closeness = -1;
  };
  // The ordered key (element, parameter) gives the draws in the order of the elements, whatever
  // the order of the list.
  std::map<std::pair<std::size_t, int>, Chosen> chosen;
  auto choose = [&](std::size_t element, int parameter, double fraction, int closeness) {
    Chosen& entry = chosen[{element, parameter}];
    // With R=5%,R3=1%, R3 first gets 0.05 at closeness 0, then 0.01 at closeness 1. In the reverse
    // order the later 0 is less than 1 and 0.01 stays. At equal closeness the later entry wins.
    if (closeness >= entry.closeness) entry = {fraction, closeness};
  };
  for (const ToleranceEntry& entry : entries) {
    if (const std::optional<ElementKind> kind = KindOfLetter(entry.target)) {
      bool any = false;
      for (const ElementName& name : names) {
        if (name.kind != *kind) continue;
        choose(name.index, 0, entry.fraction, 0);
        any = true;
      }
      if (!any) {
        resolution.error = std::string("--tolerance ") + entry.target + ": the file has no " +
                           ElementKindWord(*kind);
        return resolution;
      }
      continue;
    }
    // A transistor's or op-amp's own name: all of its parameters.
    bool whole = false;
    // No break after a match: if several such elements share the name, each gets the tolerance.
    for (const ElementName& name : names) {
      if (name.name != entry.target || !HasParameters(name.kind)) continue;
      const int count = static_cast<int>(ParameterNames(name.kind).size());
      for (int p = 0; p < count; ++p) choose(name.index, p, entry.fraction, 1);
      whole = true;
    }
    if (whole) continue;
    const ParameterLookup lookup = FindParameter(names, elements, entry.target);
    if (!lookup.ref) {
      resolution.error = "--tolerance: " + lookup.error;
      return resolution;
    }
    // A resistor's name reaches its only drawn parameter at closeness 1. A single transistor or
    // op-amp parameter counts 2, so it beats the entry for the whole element in either order.
    choose(lookup.ref->element, lookup.ref->parameter, entry.fraction,
           HasParameters(elements[lookup.ref->element].kind) ? 2 : 1);
  }
  // Looks up names by element index; the pointers refer into names, which must stay unchanged
  // until the draws are built. An element without a name keeps nullptr and gets an empty name
  // below.
  std::vector<const ElementName*> byIndex(elements.size(), nullptr);
  for (const ElementName& name : names) {
    if (name.index < byIndex.size()) byIndex[name.index] = &name;
  }
  for (const auto& [key, entry] : chosen) {
    const auto [element, parameter] = key;
    const ElementName* named = byIndex[element];
    const StampedElement stamped = elements[element];
    ToleranceDraw draw;
    draw.ref = {element, parameter};
    draw.name = named ? named->name : std::string();
    if (HasParameters(stamped.kind)) {
      draw.name += ".";
      draw.name += ParameterNames(stamped.kind)[static_cast<std::size_t>(parameter)];
    }
    draw.nominal = stamped.values[static_cast<std::size_t>(parameter)];
    draw.fraction = entry.fraction;
    resolution.draws.push_back(std::move(draw));
  }
  return resolution;
}

namespace {
template <typename Integer>
std::optional<Integer> Whole(const std::string& text) {
  Integer value = 0;
  const char* end = text.data() + text.size();
  const auto result = std::from_chars(text.data(), end, value);
  // The end test refuses trailing text such as "12x", and an overflow is reported through ec.
  // from_chars skips no blanks and takes no "+"; a "-" is read only for signed types, where the
  // caller's range check must catch it.
  if (text.empty() || result.ec != std::errc() || result.ptr != end) return std::nullopt;
  return value;
}
}  // namespace

std::optional<int> ReadToleranceRuns(const std::string& text) {
  const std::optional<int> runs = Whole<int>(text);
  if (!runs || *runs < 1 || *runs > kMaxToleranceRuns) return std::nullopt;
  return runs;
}

std::optional<std::uint64_t> ReadToleranceSeed(const std::string& text) {
  return Whole<std::uint64_t>(text);
}

ToleranceFormResult ReadToleranceForm(const std::string& list, const std::string& runs,
                                      ToleranceDistribution distribution, const std::string& seed) {
  ToleranceFormResult result;
  const ToleranceListParse parse = ParseToleranceList(list);
  const std::optional<int> runCount = ReadToleranceRuns(runs);
  const std::optional<std::uint64_t> seedValue = ReadToleranceSeed(seed);
  if (!parse.error.empty()) {
    result.error = parse.error;
  } else if (!runCount) {
    result.error = "the runs are a number from 1 to " + std::to_string(kMaxToleranceRuns);
  } else if (!seedValue) {
    result.error = "the seed is a whole number from 0 to 18446744073709551615";
  } else {
    // Keeps the list as typed, not the parsed entries, since those are resolved per file later.
    // Settings therefore compare by text: "R=5%" and "R=5.0%" are unequal.
    result.settings = ToleranceSettings{list, *runCount, distribution, *seedValue};
  }
  return result;
}

TolerancePlanResult MakeTolerancePlan(const ToleranceSettings& settings,
                                      const ElementList& elements) {
  TolerancePlanResult result;
  const ToleranceListParse parse = ParseToleranceList(settings.list);
  if (!parse.error.empty()) {
    result.error = parse.error;
    return result;
  }
  ToleranceResolution resolution = ResolveTolerances(parse.entries, elements);
  if (!resolution.error.empty()) {
    result.error = resolution.error;
    return result;
  }
  // Filled only after both checks have passed, so a result with an error holds the default plan
  // without draws.
  result.plan.draws = std::move(resolution.draws);
  result.plan.distribution = settings.distribution;
  result.plan.seed = settings.seed;
  result.plan.runs = settings.runs;
  return result;
}

namespace {

// SplitMix64's step and finaliser.
std::uint64_t Mix(std::uint64_t z) {
  // The steps below map 0 to 0; adding the constant first keeps a zero seed or key from staying
  // zero.
  z += 0x9E3779B97F4A7C15ULL;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  return z ^ (z >> 31);
}

// The counter-th 64 random bits of one parameter in one run.
std::uint64_t RandomBits(std::uint64_t seed, int run, ParameterRef ref, std::uint64_t counter) {
  // Each key goes through a full mix before the next one enters. Combining them by plain xor would
  // give run 1 of element 2 the same bits as run 2 of element 1.
  std::uint64_t h = Mix(seed);
  h = Mix(h ^ static_cast<std::uint32_t>(run));
  h = Mix(h ^ static_cast<std::uint64_t>(ref.element));
  h = Mix(h ^ (static_cast<std::uint64_t>(static_cast<std::uint32_t>(ref.parameter)) << 32));
  return Mix(h ^ counter);
}

// A uniform number in [0, 1): the top 53 bits, exactly.
double Unit(std::uint64_t bits) {
  // Converting all 64 bits could round up to 2^64 and so give 1.0; 53 bits fit a double, and the
  // largest result is 1 - 2^-53.
  return static_cast<double>(bits >> 11) * 0x1p-53;
}

}  // namespace

// ln x = e ln 2 + 2 atanh(s), s = (m - 1) / (m + 1) for x = m 2^e with m in [sqrt(1/2), sqrt(2)):
// |s| < 0.1716, and the odd series to s^41 is below half a unit in the last place.
double PortableLog(double x) {
  int exponent = 0;
  double m = std::frexp(x, &exponent);  // [0.5, 1)
  // Centres m on 1, so that x near 1 gets exponent 0 and no multiple of ln 2 has to cancel. For x
  // = 10, frexp gives 0.625 and 4, which become 1.25 and 3, so s = 0.25 / 2.25 = 0.111.
  if (m < 0.70710678118654752440) {
    m *= 2.0;
    --exponent;
  }
  const double s = (m - 1.0) / (m + 1.0);
  const double s2 = s * s;
  double sum = 0.0;
  // Horner's scheme from the smallest term up, giving s^2/3 + s^4/5 + ... + s^40/41; the leading 1
  // of the series is the separate 2 s below.
  for (int k = 41; k >= 3; k -= 2) sum = (sum + 1.0 / k) * s2;
  const double atanh2 = 2.0 * s + 2.0 * s * sum;
  // ln 2 in two parts, the first with its low bits zero, so that e * high is exact.
  constexpr double kLn2High = 6.93147180369123816490e-01;
  constexpr double kLn2Low = 1.90821492927058770002e-10;
  // The small parts are added together first, so that their low bits are not lost one by one
  // against the large product.
  return exponent * kLn2High + (atanh2 + exponent * kLn2Low);
}

// compat: L84 counter-based draws keyed by seed, run and element; Gaussian sigma = t/3 within t
double DrawnDeviation(std::uint64_t seed, int run, ParameterRef ref, double fraction,
                      ToleranceDistribution distribution) {
  if (distribution == ToleranceDistribution::Uniform) {
    // Stretches [0, 1) to [-1, 1) before scaling: with fraction 0.05, a unit number of 0.75 gives
    // 0.025.
    return fraction * (2.0 * Unit(RandomBits(seed, run, ref, 0)) - 1.0);
  }
  const double sigma = fraction / 3.0;
  // Marsaglia's polar method, one normal number of each accepted pair.
  for (std::uint64_t counter = 0;; counter += 2) {
    // Each attempt uses two fresh counters, so a rejected pair is never drawn again and the number
    // of attempts depends on the arguments alone.
    const double u = 2.0 * Unit(RandomBits(seed, run, ref, counter)) - 1.0;
    const double v = 2.0 * Unit(RandomBits(seed, run, ref, counter + 1)) - 1.0;
    const double s = u * u + v * v;
    // Keeps points inside the unit circle, where the logarithm is negative and the root real; s =
    // 0 would divide by zero.
    if (!(s < 1.0) || s == 0.0) continue;
    const double z = u * std::sqrt(-2.0 * PortableLog(s) / s);
    const double d = sigma * z;
    // Accepts |z| up to about 3 and otherwise tries the next pair; clamping instead would pile
    // values up at the limits. With fraction 0, d is 0 and passes at once, so the loop ends.
    if (std::fabs(d) <= fraction) return d;
  }
}

std::vector<ParameterEdit> RunEdits(const TolerancePlan& plan, int run) {
  std::vector<ParameterEdit> edits;
  edits.reserve(plan.draws.size());
  for (const ToleranceDraw& draw : plan.draws) {
    const double d = DrawnDeviation(plan.seed, run, draw.ref, draw.fraction, plan.distribution);
    // A fraction below 1 keeps the factor positive, so a value never changes its sign; a nominal
    // of 0 stays 0. For example, 100 with d = -0.02 becomes 98.
    edits.push_back({draw.ref, draw.nominal * (1.0 + d)});
  }
  return edits;
}

namespace {
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The smaller and larger of a kept bound and a value; NaN on either side gives the other.
void Widen(double& lo, double& hi, double value) {
  if (!std::isfinite(value)) return;
  // Comparisons with NaN are false, so an unset bound needs its own test; the first finite value
  // sets both bounds.
  if (std::isnan(lo) || value < lo) lo = value;
  if (std::isnan(hi) || value > hi) hi = value;
}

void Grow(std::vector<double>& v, std::size_t n) {
  // New points start as NaN, meaning no finite value yet; a 0 would count as a real bound. Longer
  // vectors are never cut.
  if (v.size() < n) v.resize(n, kNaN);
}
}  // namespace

// compat: L85 the envelope of the runs, non-finite values left out
void ToleranceEnvelope::Add(std::span<const double> magnitude,
                            std::span<const double> phaseUnwrappedDeg) {
  Grow(magnitudeMin, magnitude.size());
  Grow(magnitudeMax, magnitude.size());
  Grow(phaseMinDeg, phaseUnwrappedDeg.size());
  Grow(phaseMaxDeg, phaseUnwrappedDeg.size());
  // Points are matched by index alone, so all runs must be swept on the same frequency grid.
  for (std::size_t k = 0; k < magnitude.size(); ++k) {
    Widen(magnitudeMin[k], magnitudeMax[k], magnitude[k]);
  }
  for (std::size_t k = 0; k < phaseUnwrappedDeg.size(); ++k) {
    Widen(phaseMinDeg[k], phaseMaxDeg[k], phaseUnwrappedDeg[k]);
  }
  ++runs;
}

void ToleranceEnvelope::Merge(const ToleranceEnvelope& other) {
  Grow(magnitudeMin, other.magnitudeMin.size());
  Grow(magnitudeMax, other.magnitudeMax.size());
  Grow(phaseMinDeg, other.phaseMinDeg.size());
  Grow(phaseMaxDeg, other.phaseMaxDeg.size());
  // Feeds both bounds of the other envelope through Widen: [1, 4] merged with [2, 6] gives [1, 6],
  // and NaN points change nothing. One size serves both vectors because Add grows them together.
  for (std::size_t k = 0; k < other.magnitudeMin.size(); ++k) {
    Widen(magnitudeMin[k], magnitudeMax[k], other.magnitudeMin[k]);
    Widen(magnitudeMin[k], magnitudeMax[k], other.magnitudeMax[k]);
  }
  for (std::size_t k = 0; k < other.phaseMinDeg.size(); ++k) {
    Widen(phaseMinDeg[k], phaseMaxDeg[k], other.phaseMinDeg[k]);
    Widen(phaseMinDeg[k], phaseMaxDeg[k], other.phaseMaxDeg[k]);
  }
  runs += other.runs;
}
