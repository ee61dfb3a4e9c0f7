/*
 * Draws several Bode curves in one frame, with the file's own curve in black on top, and a legend
 * for them. The chart function first brings the frequencies of the curves into the axis' units,
 * then sizes the frame, draws the overlays and finally the main curve, and returns the mapping it
 * used. The legend is a separate call that paints a filled box over the plot, so it has to come
 * after the chart. Colours and value texts come from two helpers that depend on their arguments
 * alone.
 */
#include "charts/overlay_chart.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "charts/bode_chart.h"
#include "charts/frequency_axis.h"
#include "draw/panels.h"

namespace {

// Works on a copy, so the caller keeps its points in Hz. Only x changes, and only on a logarithmic
// axis.
std::vector<CurvePoint> AlongAxis(std::span<const CurvePoint> points, FrequencyAxis axis) {
  std::vector<CurvePoint> converted(points.begin(), points.end());
  if (axis == FrequencyAxis::Logarithmic) {
    for (CurvePoint& point : converted) point.x = FrequencyAxisValue(point.x, axis);
  }
  return converted;
}

}  // namespace

// compat: C89 ten colours, then hues round the circle
ColorWord OverlayColor(std::size_t index, std::size_t count) {
  static constexpr ColorWord kTen[] = {
      RgbWord(31, 119, 180),  RgbWord(255, 127, 14), RgbWord(44, 160, 44),   RgbWord(214, 39, 40),
      RgbWord(148, 103, 189), RgbWord(140, 86, 75),  RgbWord(227, 119, 194), RgbWord(127, 127, 127),
      RgbWord(188, 189, 34),  RgbWord(23, 190, 207)};
  // Beyond this line count is at least 11, so the division by count - 1 below cannot be by zero.
  if (count <= std::size(kTen)) return kTen[index % std::size(kTen)];
  // Hue from 0 to 300 degrees (magenta is the last; red would come back), full saturation,
  // value 0.85 so that the light hues stay readable on white.
  const double hue = 300.0 * static_cast<double>(index) / static_cast<double>(count - 1);
  const double h = hue / 60.0;
  // The last index has hue 300, so h = 5. Capped to sector 4 it gets f = 1 and comes out magenta;
  // as sector 5 it would have f = 0 and turn blue.
  const int sector = std::min(static_cast<int>(h), 4);
  const double f = h - sector;
  const double v = 0.85;
  // In each sector one channel stays at v, one at zero and one ramps. With 11 curves, index 4 has
  // hue 120, sector 2 and f = 0, giving the green (0, 217, 0).
  const double rising = v * f;
  const double falling = v * (1.0 - f);
  double r = 0, g = 0, b = 0;
  switch (sector) {
    case 0: r = v, g = rising, b = 0; break;
    case 1: r = falling, g = v, b = 0; break;
    case 2: r = 0, g = v, b = rising; break;
    case 3: r = 0, g = falling, b = v; break;
    default: r = rising, g = 0, b = v; break;
  }
  const auto byte = [](double c) { return static_cast<int>(std::lround(c * 255.0)); };
  return RgbWord(byte(r), byte(g), byte(b));
}

DataRange OverlaidYRange(std::span<const CurvePoint> points,
                         std::span<const std::vector<CurvePoint>> overlays) {
  bool found = false;
  DataRange range;
  const auto take = [&](std::span<const CurvePoint> curve) {
    for (const CurvePoint& point : curve) {
      if (!std::isfinite(point.y)) continue;
      // The first finite value seeds both ends, so the default zero is not drawn into the range:
      // values from 3 to 5 give 3 to 5, not 0 to 5. Without a finite value the default range is
      // returned.
      if (!found) range = {point.y, point.y};
      found = true;
      range.lo = std::min(range.lo, point.y);
      range.hi = std::max(range.hi, point.y);
    }
  };
  take(points);
  for (const std::vector<CurvePoint>& overlay : overlays) take(overlay);
  return range;
}

// compat: C90 stepped curves under the file's, on a frame that holds them all
ChartMapping DrawOverlaidBodeChart(Canvas& canvas, const ScreenLayout& layout,
                                   const NetworkDescription& network, const RefRect& rect,
                                   std::span<const CurvePoint> input,
                                   std::span<const OverlayCurve> overlays, const ChartTexts& texts,
                                   ChartScales scales) {
  const FrequencyAxis axis =
      scales.logarithmicX ? FrequencyAxis::Logarithmic : FrequencyAxis::Linear;
  const std::vector<CurvePoint> points = AlongAxis(input, axis);
  std::vector<std::vector<CurvePoint>> others;
  others.reserve(overlays.size());
  for (const OverlayCurve& overlay : overlays) others.push_back(AlongAxis(overlay.points, axis));
  // The y range spans the overlays too, but the x range is that of the file's curve alone.
  const ChartMapping mapping =
      DrawChartFrame(canvas, layout, rect, FiniteRange(points, &CurvePoint::x),
                     OverlaidYRange(points, others), texts, scales);
  {
    // The clip lasts until the end of this block. Drawing the overlays first leaves the black
    // curve visible where they cross it.
    const ClipScope clip(canvas, BodePlotClip(layout, rect));
    for (std::size_t i = 0; i < others.size(); ++i) {
      DrawBodeCurveLine(canvas, layout, network, others[i], rect, mapping, IsEngineersChart(scales),
                        overlays[i].color);
    }
  }
  // The file's curve as DrawBodeChart draws it.
  const double marker = FrequencyAxisValue(network.sourceFrequency, axis);
  if (IsEngineersChart(scales)) {
    {
      const ClipScope clip(canvas, BodePlotClip(layout, rect));
      DrawCurve(canvas, layout, points, rect, mapping, CurveStyle::Circles, kBlack);
      DrawBodeCurveLine(canvas, layout, network, points, rect, mapping, true, kBlack);
    }
    // With no points this call adds just the source frequency's marker, outside the clip's block
    // so that the clip does not cut it.
    DrawCurve(canvas, layout, {}, rect, mapping, CurveStyle::Line, kBlack, marker);
    return mapping;
  }
  DrawCurve(canvas, layout, points, rect, mapping, CurveStyle::Circles, kBlack);
  DrawBodeCurveLine(canvas, layout, network, points, rect, mapping, false, kBlack, marker);
  return mapping;
}

// compat: C91 the legend: a colour's line and its value
void DrawChartLegend(Canvas& canvas, const ScreenLayout& layout, const RefRect& rect,
                     const std::string& title, std::span<const LegendEntry> entries) {
  const PixelRect plot = BodePlotClip(layout, rect);
  const Font font{"Arial", std::max(10, static_cast<int>(11 * layout.scaleY))};
  const int rowHeight = font.height + 2;
  const int swatch = std::max(12, static_cast<int>(14 * layout.scaleX));
  // Takes off the margins and the title's row; the lower bound leaves room for one entry in a very
  // low plot.
  const int available = std::max(rowHeight, plot.bottom - plot.top - 8 - rowHeight);
  // At least one row even without entries, since the row count is a divisor below.
  const int rows =
      std::max<int>(1, std::min<int>(static_cast<int>(entries.size()), available / rowHeight));
  // Rounded up: 25 entries in 10 rows take 3 columns.
  const int columns = static_cast<int>((entries.size() + static_cast<std::size_t>(rows) - 1) /
                                       static_cast<std::size_t>(rows));
  // The box is laid out from the texts' lengths, not from measured widths, so that every
  // canvas (the desktop's, the page's) puts its edges on the same pixels; an advance of 0.6
  // of the font height a character holds the legend's digits and letters.
  const int advance = (font.height * 6 + 9) / 10;
  const auto widthOf = [&](const std::string& text) {
    return static_cast<int>(text.size()) * advance;
  };
  int textWidth = 0;
  for (const LegendEntry& entry : entries) textWidth = std::max(textWidth, widthOf(entry.text));
  const int columnWidth = swatch + 4 + textWidth + 8;
  const int width = std::max(columns * columnWidth, widthOf(title) + 8) + 4;
  const int height = rowHeight * (rows + 1) + 6;
  const int right = plot.right - 6;
  // The box hangs from the plot's top right corner and grows to the left, at most to the plot's
  // left edge.
  const int left = std::max(plot.left, right - width);
  const int top = plot.top + 4;
  canvas.Rectangle({left, top, right, top + height}, {RgbWord(160, 160, 160)}, kWhite);
  canvas.Text({left + 4, top + 3}, title, font, kBlack);
  // Fills column by column: with 10 rows, entry 13 stands in column 1, row 3. The row + 1 below
  // skips the title.
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const int column = static_cast<int>(i) / rows;
    const int row = static_cast<int>(i) % rows;
    const int x = left + 4 + column * columnWidth;
    const int y = top + 3 + rowHeight * (row + 1);
    const int middle = y + font.height / 2;
    for (int thick = 0; thick < 2; ++thick) {
      canvas.Line({x, middle + thick}, {x + swatch, middle + thick}, {entries[i].color});
    }
    canvas.Text({x + swatch + 4, y}, entries[i].text, font, kBlack);
  }
}

// Four significant digits with a unit prefix: 4700 gives "4.7k" and 2.2e-7 gives "220n". The sign
// is kept, as only the choice of prefix uses the absolute value.
std::string LegendValue(double value) {
  struct Prefix {
    double factor;
    const char* name;
  };
  static constexpr Prefix kPrefixes[] = {{1e9, "G"},  {1e6, "M"},  {1e3, "k"},  {1, ""},
                                         {1e-3, "m"}, {1e-6, "u"}, {1e-9, "n"}, {1e-12, "p"}};
  char text[48];
  const double size = std::fabs(value);
  // Zero, non-finite values and sizes outside the table's reach are printed without a prefix.
  if (!std::isfinite(value) || size == 0.0 || size >= 1e12 || size < 1e-12) {
    std::snprintf(text, sizeof text, "%.4g", value);
    return text;
  }
  // Runs from large to small, so the first factor not above the size is the right one; the order
  // of the table matters. The test above lets through nothing below 1e-12, so the last entry
  // matches at the latest.
  for (const Prefix& prefix : kPrefixes) {
    if (size >= prefix.factor) {
      std::snprintf(text, sizeof text, "%.4g%s", value / prefix.factor, prefix.name);
      return text;
    }
  }
  std::snprintf(text, sizeof text, "%.4g", value);
  return text;
}
