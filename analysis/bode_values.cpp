#include "analysis/bode_values.h"

#include <cmath>
#include <cstddef>
#include <limits>
#include <optional>

#include "analysis/libm.h"
#include "analysis/sweep_internal.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// The engine's degrees per radian: the phases it stores divided by this are its radians.
constexpr double kDegreesPerRadian = 57.29577957855229;
// Relative half-width of the step around the special frequency.
constexpr double kSourceStep = 1e-5;

// The index of the sweep point nearest to `frequency` among points 0 .. count - 1.
std::size_t NearestSweepPoint(std::span<const double> frequencies, std::size_t count,
                              double frequency, FrequencyAxis axis) {
  const auto position = [axis](double f) {
    return axis == FrequencyAxis::Logarithmic ? Log10(f) : f;
  };
  const double target = position(frequency);
  std::size_t nearest = 0;
  double best = std::numeric_limits<double>::infinity();
  for (std::size_t k = 0; k < count; ++k) {
    const double distance = std::fabs(position(frequencies[k]) - target);
    if (distance < best) {
      best = distance;
      nearest = k;
    }
  }
  return nearest;
}

double Omega(double frequency) {
  return frequency * kTwoPi;  // omega as the engine evaluated it
}

}  // namespace

std::vector<double> MagnitudeDb(std::span<const double> magnitude) {
  std::vector<double> db(magnitude.size());
  for (std::size_t k = 0; k < magnitude.size(); ++k) db[k] = 20.0 * Log10(magnitude[k]);
  return db;
}

std::vector<double> UnwrapPhase(std::span<const double> frequencies,
                                std::span<const double> phaseDeg, FrequencyAxis axis) {
  const std::size_t total = phaseDeg.size();
  std::vector<double> unwrapped(total);
  if (total == 0) return unwrapped;
  const std::size_t sweep = total >= 2 ? total - 1 : total;
  // The multiple of 360 degrees each sweep point gets. A step from one point to the next lies
  // within -360 ... 360 degrees, so one turn more or less always brings it within 180.
  std::vector<int> turns(sweep, 0);
  for (std::size_t k = 1; k < sweep; ++k) {
    const double step = phaseDeg[k] - phaseDeg[k - 1];
    turns[k] = turns[k - 1];
    if (step > 180.0) {
      turns[k] -= 1;
    } else if (step < -180.0) {
      turns[k] += 1;
    }
  }
  const auto shifted = [&](double phase, int turn) {
    // No addition for no turn: a phase of -0.0 stays -0.0.
    return turn == 0 ? phase : phase + 360.0 * turn;
  };
  for (std::size_t k = 0; k < sweep; ++k) unwrapped[k] = shifted(phaseDeg[k], turns[k]);
  if (total >= 2) {
    // compat: E30 source row within 180 degrees of its nearest sweep point
    // The nearest point's own multiple is wrong where the wrapped phase jumps between the two:
    // then one turn more or less brings the source row back within 180 degrees of it.
    const std::size_t nearest = NearestSweepPoint(frequencies, sweep, frequencies[total - 1], axis);
    int turn = turns[nearest];
    const double offset = shifted(phaseDeg[total - 1], turn) - unwrapped[nearest];
    if (offset > 180.0) {
      turn -= 1;
    } else if (offset < -180.0) {
      turn += 1;
    }
    unwrapped[total - 1] = shifted(phaseDeg[total - 1], turn);
  }
  return unwrapped;
}

std::vector<double> GroupDelay(std::span<const double> frequencies,
                               std::span<const double> phaseUnwrappedDeg) {
  const std::size_t total = phaseUnwrappedDeg.size();
  std::vector<double> delay(total, kNaN);
  if (total < 3) return delay;
  const std::size_t sweep = total - 1;
  const auto radians = [&](std::size_t k) { return phaseUnwrappedDeg[k] / kDegreesPerRadian; };
  const auto slope = [&](std::size_t a, std::size_t b) {
    return (radians(b) - radians(a)) / (Omega(frequencies[b]) - Omega(frequencies[a]));
  };
  delay[0] = -slope(0, 1);
  delay[sweep - 1] = -slope(sweep - 2, sweep - 1);
  for (std::size_t k = 1; k + 1 < sweep; ++k) {
    // The derivative of the parabola through three points at unequal spacing h1, h2: exact
    // for a quadratic phase, so its error falls with the square of the spacing.
    const double h1 = Omega(frequencies[k]) - Omega(frequencies[k - 1]);
    const double h2 = Omega(frequencies[k + 1]) - Omega(frequencies[k]);
    const double derivative =
        (h1 * h1 * radians(k + 1) - h2 * h2 * radians(k - 1) + (h2 * h2 - h1 * h1) * radians(k)) /
        (h1 * h2 * (h1 + h2));
    delay[k] = -derivative;
  }
  return delay;
}

double SourceGroupDelay(const NetworkDescription& network, const ElementMatrices& matrices) {
  const double f = network.specialFrequency;
  SweepResults pair;
  pair.frequencies = {f * (1.0 - kSourceStep), f * (1.0 + kSourceStep)};
  pair.magnitude.assign(2, 0.0);
  pair.phaseDeg.assign(2, 0.0);
  SweepExecution oneByOne;
  oneByOne.lanes = SweepLanes::Scalar;
  oneByOne.threads = 1;
  if (std::optional<PointFailure> failure = AnalysePoints(network, matrices, pair, oneByOne)) {
    std::rethrow_exception(failure->error);
  }
  double step = pair.phaseDeg[1] - pair.phaseDeg[0];
  if (step > 180.0) step -= 360.0;
  if (step < -180.0) step += 360.0;
  return -(step / kDegreesPerRadian) / (Omega(pair.frequencies[1]) - Omega(pair.frequencies[0]));
}

BodeValues ComputeBodeValues(const NetworkDescription& network, const ElementMatrices& matrices,
                             const SweepResults& results) {
  BodeValues values;
  values.magnitudeDb = MagnitudeDb(results.magnitude);
  values.phaseUnwrappedDeg =
      UnwrapPhase(results.frequencies, results.phaseDeg, network.frequencyAxis);
  values.groupDelay = GroupDelay(results.frequencies, values.phaseUnwrappedDeg);
  if (!values.groupDelay.empty()) values.groupDelay.back() = SourceGroupDelay(network, matrices);
  return values;
}
