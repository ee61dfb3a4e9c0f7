#include "app/explored_model.h"

#include <algorithm>
#include <utility>

#include "analysis/libm.h"
#include "analysis/one_point.h"

namespace {
std::size_t SweepPointCount(const SweepResults& results) {
  return results.frequencies.empty() ? 0 : results.frequencies.size() - 1;
}
}  // namespace

ViewSettings::FrequencyRange FileRange(const NetworkDescription& network) {
  return {network.startFrequency, network.endFrequency};
}

// compat: W24 a moved source computes its point only; a zoom sweeps with the file's point count
AnalysisModel ExploredModel(const AnalysisModel& model, const ViewSettings& settings) {
  if (!settings.sourceFrequency && !settings.frequencyRange) return model;
  NetworkDescription network = model.network();
  // The range is swept on the axis the model was swept on, which the view may have changed.
  network.frequencyAxis = model.sweptAxis();
  if (settings.sourceFrequency) network.sourceFrequency = *settings.sourceFrequency;
  if (settings.frequencyRange) {
    // A new, finer analysis over the range: the whole grid again, the source point last.
    network.startFrequency = settings.frequencyRange->lo;
    network.endFrequency = settings.frequencyRange->hi;
    SweepResults results;
    RunSweep(network, model.matrices(), results, model.execution());
    return model.WithSweep(std::move(network), std::move(results));
  }
  SweepResults results = model.results();
  MoveSourceFrequency(network, model.matrices(), results, network.sourceFrequency);
  return model.WithSweep(std::move(network), std::move(results));
}

std::optional<double> SteppedSourceFrequency(const SweepResults& results, int steps) {
  const std::size_t count = SweepPointCount(results);
  if (count == 0 || steps == 0) return std::nullopt;
  const std::vector<double>& f = results.frequencies;
  const double source = f[count];
  // The point the source sits on; between two points, the one behind it in the direction of
  // the step, so that the first step lands on its neighbour.
  long at;
  if (steps > 0) {
    at = -1;
    for (std::size_t k = 0; k < count; ++k) {
      if (f[k] <= source) at = static_cast<long>(k);
    }
  } else {
    at = static_cast<long>(count);
    for (std::size_t k = count; k-- > 0;) {
      if (f[k] >= source) at = static_cast<long>(k);
    }
  }
  const long target = std::clamp(at + steps, 0L, static_cast<long>(count) - 1);
  return f[static_cast<std::size_t>(target)];
}

std::optional<double> EndSourceFrequency(const SweepResults& results, bool last) {
  const std::size_t count = SweepPointCount(results);
  if (count == 0) return std::nullopt;
  return results.frequencies[last ? count - 1 : 0];
}

ViewSettings::FrequencyRange ZoomAround(const ViewSettings::FrequencyRange& shown, double f,
                                        bool zoomIn, const ViewSettings::FrequencyRange& file,
                                        FrequencyAxis axis) {
  const double factor = zoomIn ? 0.5 : 2.0;
  double lo;
  double hi;
  if (axis == FrequencyAxis::Logarithmic && f > 0 && shown.lo > 0) {
    // Around f in decades, as the axis shows it.
    const double at = Log10(f);
    lo = Pow(10.0, at - (at - Log10(shown.lo)) * factor);
    hi = Pow(10.0, at + (Log10(shown.hi) - at) * factor);
  } else {
    lo = f - (f - shown.lo) * factor;
    hi = f + (shown.hi - f) * factor;
  }
  if (lo < file.lo) lo = file.lo;
  if (hi > file.hi) hi = file.hi;
  if (!(hi > lo)) return shown;
  return {lo, hi};
}
