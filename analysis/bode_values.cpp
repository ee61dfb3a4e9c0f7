#include "analysis/bode_values.h"

#include <cmath>
#include <cstddef>
#include <limits>

#include "analysis/libm.h"

namespace {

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

// compat: E17 dB, unwrapped phase and group delay beside |H| and the phase
BodeValues ComputeBodeValues(const NetworkDescription& network, const ElementMatrices& matrices,
                             const SweepResults& results, SweepExecution execution) {
  BodeValues values;
  values.magnitudeDb = MagnitudeDb(results.magnitude);
  values.phaseUnwrappedDeg =
      UnwrapPhase(results.frequencies, results.phaseDeg, network.frequencyAxis);
  values.groupDelay = GroupDelay(network, matrices, results.frequencies, execution);
  // compat: E31 no group delay where H itself is not finite: the derivative's own arithmetic
  // can stay finite where the sweep's overflowed, and would give a delay of nothing shown.
  for (std::size_t k = 0; k < values.groupDelay.size() && k < results.magnitude.size(); ++k) {
    if (!std::isfinite(results.magnitude[k]) || !std::isfinite(results.phaseDeg[k])) {
      values.groupDelay[k] = std::numeric_limits<double>::quiet_NaN();
    }
  }
  return values;
}
