/*
 * Converts a tolerance band into what the magnitude and phase charts draw: a lower and an upper
 * curve and one line per kept run. Magnitudes go to decibels when the chart is in decibels, and
 * phases are shifted to lie around the file's curve when it is not the engineer's chart.
 */
#include "app/tolerance_chart.h"

#include "analysis/bode_values.h"
#include "app/screens.h"

namespace {
std::vector<CurvePoint> Curve(const std::vector<double>& frequencies,
                              const std::vector<double>& values, std::size_t count) {
  std::vector<CurvePoint> curve(count);
  for (std::size_t k = 0; k < count; ++k) {
    // A value missing at the end becomes NaN instead of a read past the vector.
    curve[k] = {frequencies[k], k < values.size() ? values[k] : 0.0 / 0.0};
  }
  return curve;
}

std::vector<double> Shifted(std::vector<double> values, const std::vector<double>& offset) {
  // An empty offset, as on the engineer's chart, leaves the values unchanged.
  for (std::size_t k = 0; k < values.size() && k < offset.size(); ++k) values[k] += offset[k];
  return values;
}
}  // namespace

// compat: C95 the band in the charts' units, around the file's curve
ChartBands MakeChartBands(const ToleranceBand& band, const SweepResults& nominal,
                          const ViewSettings& settings) {
  ChartBands bands;
  const std::vector<double>& f = nominal.frequencies;
  // Drops the source point, which comes last; the test keeps an empty sweep from wrapping around
  // to a huge count.
  const std::size_t count = f.size() >= 1 ? f.size() - 1 : 0;
  const ToleranceEnvelope& envelope = band.envelope;
  const bool decibel = BodeChartScales(settings, true).decibelY;
  auto magnitude = [&](const std::vector<double>& values) {
    return decibel ? MagnitudeDb(values) : values;
  };
  bands.magnitude.lower = Curve(f, magnitude(envelope.magnitudeMin), count);
  bands.magnitude.upper = Curve(f, magnitude(envelope.magnitudeMax), count);
  for (const std::vector<double>& run : band.runMagnitude) {
    bands.magnitude.lines.push_back(Curve(f, magnitude(run), count));
  }
  std::vector<double> offset;
  if (!BodeChartScales(settings, false).engineersChart) {
    offset = UnwrapPhase(f, nominal.phaseDeg, settings.frequencyAxis);
    // With a file phase of 170 degrees that unwraps to -190, the offset is 360, and a run at -200
    // is drawn at 160, close to the file's 170.
    for (std::size_t k = 0; k < offset.size(); ++k) offset[k] = nominal.phaseDeg[k] - offset[k];
  }
  bands.phase.lower = Curve(f, Shifted(envelope.phaseMinDeg, offset), count);
  bands.phase.upper = Curve(f, Shifted(envelope.phaseMaxDeg, offset), count);
  for (const std::vector<double>& run : band.runPhaseUnwrappedDeg) {
    bands.phase.lines.push_back(Curve(f, Shifted(run, offset), count));
  }
  return bands;
}
