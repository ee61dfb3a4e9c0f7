/*
 * Turns the stepped models into coloured chart curves and legend entries. Both functions walk the
 * curves in the same order and take the colour from place and count, so a line and its legend
 * entry agree.
 */
#include "app/stepped_drawing.h"

#include "app/screens.h"

std::vector<OverlayCurve> SteppedChartCurves(const SteppedCurves& stepped,
                                             const ViewSettings& settings, ChartKind kind) {
  std::vector<OverlayCurve> curves;
  curves.reserve(stepped.curves.size());
  const std::size_t count = stepped.curves.size();
  for (std::size_t i = 0; i < count; ++i) {
    OverlayCurve overlay;
    overlay.color = OverlayColor(i, count);
    if (const std::optional<AnalysisModel>& model = stepped.curves[i].model) {
      BodeCurves bode = ChartCurves(model->results(), settings);
      if (kind == ChartKind::Phase) {
        overlay.points = std::move(bode.phaseCurve);
      } else if (BodeChartScales(settings, true).decibelY) {
        overlay.points = InDecibels(std::move(bode.magnitudeCurve));
      } else {
        overlay.points = std::move(bode.magnitudeCurve);
      }
    }
    // A curve whose sweep stopped is added without points, since leaving it out would shift the
    // places by which colours and NameCurveUnder find their curve.
    curves.push_back(std::move(overlay));
  }
  return curves;
}

// compat: C91 the legend names the value of each colour
std::vector<LegendEntry> SteppedLegend(const SteppedCurves& stepped) {
  std::vector<LegendEntry> entries;
  const std::size_t count = stepped.curves.size();
  for (std::size_t i = 0; i < count; ++i) {
    const SteppedCurve& curve = stepped.curves[i];
    std::string text = LegendValue(curve.value);
    // Cuts the error at its first colon, so "error 20: Matrix not invertible" becomes "error 20";
    // a text without a colon is kept whole.
    if (!curve.model) text += ": " + curve.error.substr(0, curve.error.find(':'));
    entries.push_back({std::move(text), OverlayColor(i, count)});
  }
  return entries;
}

std::string SteppedLegendTitle(const SteppedCurves& stepped) {
  return stepped.name + " (file: " + LegendValue(stepped.nominalValue) + ")";
}
