#include "analysis/measurements.h"

#include <cmath>
#include <cstddef>
#include <limits>

#include "analysis/group_delay.h"
#include "analysis/sweep_internal.h"

namespace {

constexpr double kEpsilon = std::numeric_limits<double>::epsilon();
// 1/sqrt(2): the corners lie where |H| is the peak's times this, about -3.0103 dB.
constexpr double kCornerRatio = 0.70710678118654752440;
// A dimensionless slope d(ln |H|)/d(ln f) at or below this is flat (it is 8.7e-11 dB per
// decade): a flat response leaves its rounding noise in the derivative, which must not move
// the peak of a flat |H| off the edge of the range.
constexpr double kFlatSlope = 1e-12;
constexpr double kDegreesPerTrueRadian = 180.0 / 3.14159265358979323846;

// The single-point evaluations of one measurement, counted.
class Evaluator {
 public:
  Evaluator(const NetworkDescription& network, const ElementMatrices& matrices)
      : network_(network), matrices_(matrices) {}

  TransferWithDerivative At(double frequency) {
    ++count_;
    return TransferAndDerivativeAt(network_, matrices_, frequency);
  }
  // |H| with the operations of TransferOf.
  double Magnitude(double frequency) {
    const Complex h = At(frequency).h;
    return std::sqrt(h.im * h.im + h.re * h.re);
  }
  // d(ln |H|)/d(ln f) = omega Re(H'/H), the dimensionless slope of |H| on log axes.
  double LogSlope(double frequency) {
    return frequency * kTwoPi * At(frequency).relativeDerivative.re;
  }
  int count() const { return count_; }

 private:
  const NetworkDescription& network_;
  const ElementMatrices& matrices_;
  int count_ = 0;
};

// A root of `function` between a and b, where it takes the values fa and fb of opposite signs,
// by Brent's method (inverse quadratic interpolation, secant steps and bisection): the root is
// located to kMeasurementRelativeTolerance of its value. NaN where the function is not finite
// at a point the search tries: nothing is measured on a non-finite |H|.
template <typename Function>
double BracketedRoot(Function&& function, double a, double b, double fa, double fb) {
  // c is on the other side of the root than b.
  double c = a;
  double fc = fa;
  double d = b - a;
  double e = d;
  for (int iteration = 0; iteration < 200; ++iteration) {
    if (std::fabs(fc) < std::fabs(fb)) {
      a = b;
      b = c;
      c = a;
      fa = fb;
      fb = fc;
      fc = fa;
    }
    const double tolerance =
        2.0 * kEpsilon * std::fabs(b) + 0.5 * kMeasurementRelativeTolerance * std::fabs(b);
    const double half = 0.5 * (c - b);
    if (std::fabs(half) <= tolerance || fb == 0.0) return b;
    if (std::fabs(e) >= tolerance && std::fabs(fa) > std::fabs(fb)) {
      const double s = fb / fa;
      double p;
      double q;
      if (a == c) {
        p = 2.0 * half * s;
        q = 1.0 - s;
      } else {
        const double qa = fa / fc;
        const double r = fb / fc;
        p = s * (2.0 * half * qa * (qa - r) - (b - a) * (r - 1.0));
        q = (qa - 1.0) * (r - 1.0) * (s - 1.0);
      }
      if (p > 0.0) {
        q = -q;
      } else {
        p = -p;
      }
      if (2.0 * p < std::fmin(3.0 * half * q - std::fabs(tolerance * q), std::fabs(e * q))) {
        e = d;
        d = p / q;
      } else {
        d = half;
        e = d;
      }
    } else {
      d = half;
      e = d;
    }
    a = b;
    fa = fb;
    b += std::fabs(d) > tolerance ? d : (half > 0.0 ? tolerance : -tolerance);
    fb = function(b);
    if (!std::isfinite(fb)) return std::numeric_limits<double>::quiet_NaN();
    if ((fb > 0.0) == (fc > 0.0) && fb != 0.0 && fc != 0.0) {
      c = a;
      fc = fa;
      d = b - a;
      e = d;
    }
  }
  return b;
}

// The sweep's points 0 .. N + 1.
struct SweepPoints {
  const std::vector<double>& frequency;
  const std::vector<double>& magnitude;
  const std::vector<double>& phaseDeg;
  std::size_t count;

  bool Finite(std::size_t k) const { return std::isfinite(magnitude[k]); }
};

double InDecibels(double magnitude) {
  return magnitude == 0.0 ? -std::numeric_limits<double>::infinity() : 20.0 * std::log10(magnitude);
}

// The largest finite |H| of the sweep, the first of equal ones; count when there is none.
std::size_t LargestPoint(const SweepPoints& points) {
  std::size_t largest = points.count;
  for (std::size_t k = 0; k < points.count; ++k) {
    if (!points.Finite(k)) continue;
    if (largest == points.count || points.magnitude[k] > points.magnitude[largest]) largest = k;
  }
  return largest;
}

// The peak between sweep points a and b, where the slope of |H| is slopeA at a and slopeB at b
// (of opposite signs, rising at the lower one): the root of d|H|/domega. Absent when the
// refined value does not exceed `atLeast`, the largest sweep value.
std::optional<MeasuredPeak> PeakBetween(Evaluator& evaluator, double a, double b, double slopeA,
                                        double slopeB, double atLeast) {
  const double frequency =
      BracketedRoot([&](double f) { return evaluator.LogSlope(f); }, a, b, slopeA, slopeB);
  if (std::isnan(frequency)) return std::nullopt;
  const double magnitude = evaluator.Magnitude(frequency);
  if (!(magnitude >= atLeast)) return std::nullopt;
  return MeasuredPeak{frequency, magnitude, InDecibels(magnitude), false};
}

MeasuredPeak FindPeak(const SweepPoints& points, std::size_t largest, double startSlope,
                      double endSlope, Evaluator& evaluator) {
  const double f = points.frequency[largest];
  const double value = points.magnitude[largest];
  const MeasuredPeak onGrid{f, value, InDecibels(value), false};
  const std::size_t last = points.count - 1;
  auto finite = [&](std::size_t k) { return k < points.count && points.Finite(k); };
  if (largest == 0 || largest == last) {
    // At an edge: the largest value is there unless |H| rises from it into the range, to a
    // maximum before the next sweep point.
    const bool atStart = largest == 0;
    const double slope = atStart ? startSlope : endSlope;
    const std::size_t inner = atStart ? 1 : last - 1;
    const bool risesInward = atStart ? slope > kFlatSlope : slope < -kFlatSlope;
    if (risesInward && finite(inner) && points.frequency[inner] != f) {
      const double innerSlope = evaluator.LogSlope(points.frequency[inner]);
      if (atStart ? innerSlope < 0.0 : innerSlope > 0.0) {
        const std::optional<MeasuredPeak> peak =
            atStart ? PeakBetween(evaluator, f, points.frequency[inner], slope, innerSlope, value)
                    : PeakBetween(evaluator, points.frequency[inner], f, innerSlope, slope, value);
        if (peak) return *peak;
      }
    }
    MeasuredPeak edge = onGrid;
    edge.atEdge = true;
    return edge;
  }
  // Inside the range: the maximum lies on the side of the largest point where |H| still rises.
  const double slope = evaluator.LogSlope(f);
  if (slope == 0.0) return onGrid;
  const std::size_t other = slope > 0.0 ? largest + 1 : largest - 1;
  if (!finite(other)) return onGrid;
  const double otherSlope = evaluator.LogSlope(points.frequency[other]);
  if (std::fabs(slope) <= kFlatSlope && std::fabs(otherSlope) <= kFlatSlope) return onGrid;
  if (slope > 0.0 ? !(otherSlope < 0.0) : !(otherSlope > 0.0)) return onGrid;
  const std::optional<MeasuredPeak> peak =
      slope > 0.0 ? PeakBetween(evaluator, f, points.frequency[other], slope, otherSlope, value)
                  : PeakBetween(evaluator, points.frequency[other], f, otherSlope, slope, value);
  return peak.value_or(onGrid);
}

// The nearest frequency on one side of the peak where |H| falls to `level`: the samples are
// the peak, then the sweep points beyond it on that side, nearest first.
std::optional<double> FindCorner(const SweepPoints& points, const MeasuredPeak& peak, double level,
                                 bool below, Evaluator& evaluator) {
  double nearF = peak.frequencyHz;
  double nearValue = peak.magnitude;
  auto crossing = [&](std::size_t k) -> std::optional<double> {
    const double farF = points.frequency[k];
    const double farValue = points.magnitude[k];
    if (farValue == level) return farF;
    const double frequency = BracketedRoot([&](double f) { return evaluator.Magnitude(f) - level; },
                                           farF, nearF, farValue - level, nearValue - level);
    if (std::isnan(frequency)) return std::nullopt;
    return frequency;
  };
  if (below) {
    for (std::size_t k = points.count; k-- > 0;) {
      if (!(points.frequency[k] < peak.frequencyHz)) continue;
      if (!points.Finite(k)) return std::nullopt;
      if (points.magnitude[k] <= level) return crossing(k);
      nearF = points.frequency[k];
      nearValue = points.magnitude[k];
    }
  } else {
    for (std::size_t k = 0; k < points.count; ++k) {
      if (!(points.frequency[k] > peak.frequencyHz)) continue;
      if (!points.Finite(k)) return std::nullopt;
      if (points.magnitude[k] <= level) return crossing(k);
      nearF = points.frequency[k];
      nearValue = points.magnitude[k];
    }
  }
  return std::nullopt;
}

// -1, 0 or +1.
int SignOf(double value) {
  return value > 0.0 ? 1 : (value < 0.0 ? -1 : 0);
}

// Every crossing of zero by a function of the sweep points, ascending: where `value` changes
// its sign between two neighbouring points with a finite |H| (refined by `refine` between
// them), or where it is zero at a point between two points of opposite signs. `value` of a
// point of no interest is NaN, which brackets nothing.
template <typename Value, typename Refine>
std::vector<double> FindCrossings(const SweepPoints& points, Value&& value, Refine&& refine) {
  std::vector<double> crossings;
  for (std::size_t k = 0; k + 1 < points.count; ++k) {
    const double here = value(k);
    const double next = value(k + 1);
    if (std::isnan(here) || std::isnan(next)) continue;
    if (!(points.frequency[k] < points.frequency[k + 1])) continue;
    const int hereSign = SignOf(here);
    const int nextSign = SignOf(next);
    if (hereSign != 0 && nextSign != 0 && hereSign != nextSign) {
      const double crossing = refine(k, here, next);
      if (!std::isnan(crossing)) crossings.push_back(crossing);
    } else if (nextSign == 0 && hereSign != 0 && k + 2 < points.count) {
      const double after = value(k + 2);
      if (!std::isnan(after) && SignOf(after) == -hereSign) {
        crossings.push_back(points.frequency[k + 1]);
      }
    }
  }
  return crossings;
}

// The angle of H from the negative real axis in degrees, with the sign of Im H, from the
// sweep's phase: zero on the axis, NaN where H is in the right half plane (beyond +-90
// degrees from it) or not finite.
double AngleFromNegativeAxis(double phaseDeg) {
  if (!std::isfinite(phaseDeg)) return std::numeric_limits<double>::quiet_NaN();
  const double angle = phaseDeg > 0.0 ? 180.0 - phaseDeg : -180.0 - phaseDeg;
  return std::fabs(angle) < 90.0 ? angle : std::numeric_limits<double>::quiet_NaN();
}

}  // namespace

// compat: E43 the figures of a Bode plot, found on the sweep and refined on single points
BodeMeasurements MeasureBode(const NetworkDescription& network, const ElementMatrices& matrices,
                             const SweepResults& results) {
  BodeMeasurements measured;
  const std::size_t total = results.frequencies.size();
  if (total < 2) return measured;
  const SweepPoints points{results.frequencies, results.magnitude, results.phaseDeg, total - 1};
  const std::size_t last = points.count - 1;
  measured.rangeStartHz = points.frequency[0];
  measured.rangeEndHz = points.frequency[last];
  Evaluator evaluator(network, matrices);

  const std::size_t largest = LargestPoint(points);
  if (largest == points.count) return measured;
  if (!(measured.rangeStartHz < measured.rangeEndHz)) {
    // A range of one frequency: its value is the peak, and nothing else is measured.
    const double value = points.magnitude[largest];
    measured.peak = MeasuredPeak{points.frequency[largest], value, InDecibels(value), true};
    return measured;
  }

  // The slopes at the ends, which also tell whether an edge's value is the peak.
  auto endSlope = [&](std::size_t k) -> std::optional<double> {
    if (!points.Finite(k) || points.magnitude[k] == 0.0) return std::nullopt;
    const double slope = evaluator.LogSlope(points.frequency[k]);
    if (!std::isfinite(slope)) return std::nullopt;
    return slope;
  };
  const std::optional<double> startSlope = endSlope(0);
  const std::optional<double> endSlopeValue = endSlope(last);
  // d(20 log10 |H|)/d(log10 f) = 20 d(ln |H|)/d(ln f).
  if (startSlope) measured.slopeStartDbPerDecade = 20.0 * *startSlope;
  if (endSlopeValue) measured.slopeEndDbPerDecade = 20.0 * *endSlopeValue;

  const MeasuredPeak peak =
      FindPeak(points, largest, startSlope.value_or(0.0), endSlopeValue.value_or(0.0), evaluator);
  measured.peak = peak;

  if (peak.magnitude > 0.0 && std::isfinite(peak.magnitude)) {
    const double level = peak.magnitude * kCornerRatio;
    measured.lower3dbHz = FindCorner(points, peak, level, true, evaluator);
    measured.upper3dbHz = FindCorner(points, peak, level, false, evaluator);
  }
  if (measured.lower3dbHz && measured.upper3dbHz) {
    measured.bandwidthHz = *measured.upper3dbHz - *measured.lower3dbHz;
    measured.q = peak.frequencyHz / *measured.bandwidthHz;
  } else if (measured.upper3dbHz) {
    measured.bandwidthHz = *measured.upper3dbHz;
  }

  measured.unityGainHz = FindCrossings(
      points,
      [&](std::size_t k) {
        return points.Finite(k) ? points.magnitude[k] - 1.0
                                : std::numeric_limits<double>::quiet_NaN();
      },
      [&](std::size_t k, double here, double next) {
        return BracketedRoot([&](double f) { return evaluator.Magnitude(f) - 1.0; },
                             points.frequency[k], points.frequency[k + 1], here, next);
      });

  measured.phase180Hz = FindCrossings(
      points,
      [&](std::size_t k) {
        return points.Finite(k) ? AngleFromNegativeAxis(points.phaseDeg[k])
                                : std::numeric_limits<double>::quiet_NaN();
      },
      [&](std::size_t k, double here, double next) {
        return BracketedRoot(
            [&](double f) {
              const Complex h = evaluator.At(f).h;
              return std::atan2(h.im, -h.re) * kDegreesPerTrueRadian;
            },
            points.frequency[k], points.frequency[k + 1], here, next);
      });

  measured.evaluations = evaluator.count();
  return measured;
}
