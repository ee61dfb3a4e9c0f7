/*
 * Shows the figures of one BodeMeasurements in two places: as small labelled squares on the
 * magnitude chart and as label and value rows in the information panel. The two drawing functions
 * are independent and only read the measurements. The marks need the mapping of a frame that is
 * already drawn, since they are placed through it. The panel rows go through small formatters that
 * turn a missing or non-finite number into a dash, so a row keeps its place whatever was found.
 */
#include "charts/measurement_marks.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "charts/chart_pointer.h"
#include "draw/panels.h"
#include "draw/primitives.h"

namespace {

// The marks' colour: a dark blue, apart from the red curve and the black frame.
constexpr ColorWord kMarkColor = RgbWord(0, 0, 160);
// 1 / sqrt(2), which is about -3.01 dB. It is applied to the linear magnitude, not to decibels.
constexpr double kCornerRatio = 0.70710678118654752440;
// "–" in the screens' Windows-1252 texts.
constexpr const char* kAbsent = "\x96";

// Six significant digits with the unit appended: 1234.5678 with " Hz" gives "1234.57 Hz". The dash
// for a non-finite value drops the unit.
std::string Number(double value, const char* unit) {
  if (!std::isfinite(value)) return kAbsent;
  char text[48];
  std::snprintf(text, sizeof text, "%.6g%s", value, unit);
  return text;
}

std::string Optional(const std::optional<double>& value, const char* unit) {
  return value ? Number(*value, unit) : kAbsent;
}

// The unit follows once, after the last value: 10 and 2000 with " Hz" give "10, 2000 Hz".
std::string List(const std::vector<double>& values, const char* unit) {
  if (values.empty()) return kAbsent;
  std::string text;
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (i > 0) text += ", ";
    text += Number(values[i], "");
  }
  return text + unit;
}

}  // namespace

// compat: C78 the peak and the corners marked on the magnitude chart
void DrawMeasurementMarks(Canvas& canvas, const ScreenLayout& layout, const RefRect& rect,
                          const ChartMapping& mapping, ChartScales scales,
                          const BodeMeasurements& measured) {
  // The corners' height is derived from the peak, so without a peak they could not be placed
  // either.
  if (!measured.peak) return;
  // Frequencies go in as plain Hz and the axis given here accounts for the logarithm; values must
  // already be in the chart's unit, which y below sees to.
  const ChartPointerMapping pointer(layout, rect, mapping,
                                    scales.logarithmicX ? LogarithmicAxis() : LinearAxis());
  const auto y = [&](double magnitude) {
    return scales.decibelY ? 20.0 * std::log10(magnitude) : magnitude;
  };
  // Where a label stands beside its mark: above it (the peak), left of it (the lower corner)
  // or right of it (the upper corner), so that the three stay apart where the corners lie
  // close to the peak.
  enum class Side { Above, Left, Right };
  struct Mark {
    double frequency;
    double value;
    const char* label;
    Side side;
  };
  std::vector<Mark> marks = {
      {measured.peak->frequencyHz, y(measured.peak->magnitude), "peak", Side::Above}};
  // The ratio has to be taken before the conversion: a peak of 10 stands at 20 dB and its corners
  // at 20 log10(7.071), about 16.99 dB.
  const double corner = y(measured.peak->magnitude * kCornerRatio);
  if (measured.lower3dbHz) marks.push_back({*measured.lower3dbHz, corner, "-3 dB", Side::Left});
  if (measured.upper3dbHz) marks.push_back({*measured.upper3dbHz, corner, "-3 dB", Side::Right});
  const int half = std::max(2, static_cast<int>(2.5 * layout.scaleX));
  const Font font{"Arial", std::max(8, static_cast<int>(10 * layout.scaleX))};
  for (const Mark& mark : marks) {
    const double px = pointer.PixelX(mark.frequency);
    const double py = pointer.PixelY(mark.value);
    // Tested before rounding, because lround has no defined result for infinity or NaN.
    if (!std::isfinite(px) || !std::isfinite(py)) continue;
    const int x = static_cast<int>(std::lround(px));
    const int yPixel = static_cast<int>(std::lround(py));
    if (!pointer.InPlot(x, yPixel)) continue;
    canvas.Rectangle({x - half, yPixel - half, x + half + 1, yPixel + half + 1}, {kMarkColor},
                     kMarkColor);
    const int width = TextWidth(canvas, font, mark.label);
    int textX = x - width / 2;
    int textY = yPixel - half - 2 - font.height;
    if (mark.side != Side::Above) {
      textY = yPixel - font.height / 2;
      textX = mark.side == Side::Left ? x - half - 3 - width : x + half + 4;
    }
    // Shifts the label sideways into the plot. The inner max keeps the upper bound from falling
    // below the lower one when the label is wider than the plot, which std::clamp does not allow.
    textX = std::clamp(textX, pointer.PlotLeft() + 1,
                       std::max(pointer.PlotLeft() + 1, pointer.PlotRight() - width));
    DrawText(canvas, textX, textY, {font, kMarkColor}, "%s", mark.label);
  }
}

// compat: C79 the figures in the information panel, "–" where absent
void DrawMeasurementLines(Canvas& canvas, const ScreenLayout& layout,
                          const BodeMeasurements& measured, int x, int colonX, int y1, int x2,
                          int firstRow) {
  const std::optional<MeasuredPeak>& peak = measured.peak;
  std::string peakMagnitude = kAbsent;
  if (peak) {
    peakMagnitude = Number(peak->magnitude, "");
    // A magnitude of zero has no finite decibel value; the bracket is then left out.
    if (std::isfinite(peak->magnitudeDb)) peakMagnitude += " (" + Number(peak->magnitudeDb, " dB)");
  }
  // The order here is the order on the screen. The array's size is the header's constant, so a new
  // row needs both changed: with too few rows the rest would hold null labels.
  const std::pair<const char*, std::string> lines[kMeasurementLineCount] = {
      {"Peak f", peak ? Number(peak->frequencyHz, " Hz") + (peak->atEdge ? " (edge)" : "")
                      : std::string(kAbsent)},
      {"Peak |H|", peakMagnitude},
      {"Lower -3 dB", Optional(measured.lower3dbHz, " Hz")},
      {"Upper -3 dB", Optional(measured.upper3dbHz, " Hz")},
      {"Bandwidth", Optional(measured.bandwidthHz, " Hz")},
      {"Q", Optional(measured.q, "")},
      {"0 dB at", List(measured.unityGainHz, " Hz")},
      {"-180\xB0 at", List(measured.phase180Hz, " Hz")},
      {"Slope start", Optional(measured.slopeStartDbPerDecade, " dB/dec")},
      {"Slope end", Optional(measured.slopeEndDbPerDecade, " dB/dec")},
  };
  // The smaller scale decides, so the text never grows taller than the 15 unit row pitch on a
  // wide, low window.
  const int height =
      std::min(static_cast<int>(12 * layout.scaleX), static_cast<int>(15 * layout.scaleY));
  const TextStyle body{{"font", height}, kBlack};
  // Only the right edge matters here: the crossing lists have no fixed length and would otherwise
  // run over the panel's border.
  const ClipScope clip(canvas, {0, 0, static_cast<int>(x2 * layout.scaleX) - 2, layout.height});
  for (int k = 0; k < kMeasurementLineCount; ++k) {
    const int row = y1 + 40 + 15 * (firstRow + k);
    const int pixelY = static_cast<int>(row * layout.scaleY);
    DrawText(canvas, static_cast<int>(x * layout.scaleX), pixelY, body, "%s", lines[k].first);
    DrawText(canvas, static_cast<int>(colonX * layout.scaleX), pixelY, body, ":");
    DrawText(canvas, static_cast<int>((colonX + 8) * layout.scaleX), pixelY, body, "%s",
             lines[k].second.c_str());
  }
}
