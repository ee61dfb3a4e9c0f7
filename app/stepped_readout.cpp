/*
 * Finds which drawn Bode curve the pointer is nearest to and puts that curve's values and name
 * into the readout. It rebuilds the curves and the chart's mapping as they are drawn, measures the
 * vertical pixel distance to each curve at the readout's frequency, and picks the smallest. Where
 * nothing qualifies, the readout comes back as it was given.
 */
#include "app/stepped_readout.h"

#include <cmath>
#include <limits>
#include <vector>

#include "app/screens.h"
#include "app/stepped_drawing.h"
#include "charts/bode_chart.h"
#include "charts/chart_pointer.h"
#include "charts/frequency_axis.h"
#include "charts/overlay_chart.h"

namespace {
constexpr ChartTexts kFrameTexts{"", "f", "Hz", "", ""};

// Moves the frequencies into the axis's own units, the same conversion the pointer's frequency
// gets below, so that curves and pointer are compared on one scale.
std::vector<CurvePoint> AlongAxis(std::vector<CurvePoint> curve, FrequencyAxis axis) {
  for (CurvePoint& point : curve) point.x = FrequencyAxisValue(point.x, axis);
  return curve;
}
}  // namespace

// compat: C92 the readout names the curve under the mouse
Readout NameCurveUnder(Readout readout, const ScreenLayout& layout, const AnalysisModel& shown,
                       const SteppedCurves& stepped, const ViewSettings& settings, int py) {
  if (readout.kind == ChartKind::Oscilloscope) return readout;
  const bool magnitude = readout.kind == ChartKind::Magnitude;
  const ChartScales scales = BodeChartScales(settings, magnitude);
  const FrequencyAxis axis = settings.frequencyAxis;
  const BodeCurves own = ChartCurves(shown.results(), settings);
  std::vector<CurvePoint> file = magnitude ? own.magnitudeCurve : own.phaseCurve;
  if (magnitude && scales.decibelY) file = InDecibels(std::move(file));
  file = AlongAxis(std::move(file), axis);
  std::vector<std::vector<CurvePoint>> others;
  for (OverlayCurve& overlay : SteppedChartCurves(stepped, settings, readout.kind)) {
    others.push_back(AlongAxis(std::move(overlay.points), axis));
  }
  const ScreenChart* chart = nullptr;
  const std::vector<ScreenChart> charts = ScreenCharts(settings.displayMode);
  for (const ScreenChart& candidate : charts) {
    if (candidate.kind == readout.kind) chart = &candidate;
  }
  if (chart == nullptr) return readout;
  // The vertical range spans the file's curve and the stepped ones together. With the file's range
  // alone, a stepped curve reaching beyond it would put the computed rows out of line with the
  // picture.
  const ChartMapping mapping =
      ChartFrameMapping(layout, chart->rect, FiniteRange(file, &CurvePoint::x),
                        OverlaidYRange(file, others), kFrameTexts, scales);
  const ChartPointerMapping pointer(
      layout, chart->rect, mapping,
      axis == FrequencyAxis::Logarithmic ? LogarithmicAxis() : LinearAxis());
  const double along = FrequencyAxisValue(readout.x, axis);
  // The distance in pixels from the pointer's row to a curve's line at the readout's column.
  const auto distance = [&](const std::vector<CurvePoint>& curve) {
    // An infinite distance can never be the nearest, so a curve without points is never chosen.
    if (curve.empty()) return std::numeric_limits<double>::infinity();
    const double y = BodeCurveValue(shown.network(), curve, along, scales);
    const double row = pointer.PixelY(y);
    return std::isfinite(row) ? std::fabs(row - py) : std::numeric_limits<double>::infinity();
  };
  double nearest = distance(file);
  int chosen = -1;  // the file's curve
  for (std::size_t i = 0; i < others.size(); ++i) {
    const double d = distance(others[i]);
    // Strictly less, so a tie stays with the file's curve or the earlier value: with the file at 5
    // pixels and the steps at 5 and 3, the second step is chosen.
    if (d < nearest) {
      nearest = d;
      chosen = static_cast<int>(i);
    }
  }
  // A distance of exactly 12 pixels still counts; infinity, when no curve has a finite row here,
  // does not.
  if (!(nearest <= kNearCurvePixels)) return readout;
  if (chosen < 0) {
    readout.curve = stepped.name + " = " + LegendValue(stepped.nominalValue) + " (file)";
    return readout;
  }
  const SteppedCurve& curve = stepped.curves[static_cast<std::size_t>(chosen)];
  // The model is present because a chosen curve has points, and SteppedChartCurves gives points
  // just to curves with a model. The frequency passed is the readout's own, not the converted one.
  const std::optional<Readout> values = ReadoutAtFrequency(*curve.model, settings, readout.x);
  if (!values) return readout;
  readout.magnitude = values->magnitude;
  readout.decibel = values->decibel;
  readout.magnitudeDb = values->magnitudeDb;
  readout.phaseDeg = values->phaseDeg;
  readout.curve = stepped.name + " = " + LegendValue(curve.value);
  return readout;
}
