#include "charts/impedance_chart.h"

#include "draw/primitives.h"

// compat: C75 two curves on one frame, the legend on the caption's row at the right
ChartMapping DrawImpedanceChart(Canvas& canvas, const ScreenLayout& layout,
                                const NetworkDescription& network, const RefRect& rect,
                                std::span<const CurvePoint> zin, std::span<const CurvePoint> zout,
                                const ChartTexts& texts, ChartScales scales) {
  const ChartCurve curves[] = {{zin, kZinColor, kDarkRed}, {zout, kZoutColor, kZoutColor}};
  const ChartMapping mapping =
      DrawBodeChartCurves(canvas, layout, network, rect, curves, texts, scales);
  const double sx = layout.scaleX;
  const double sy = layout.scaleY;
  const TextStyle caption{{"Arial", static_cast<int>(sy * 12)}, kBlack};
  // On the y caption's row (top + 25), ending 20 units inside the chart's right edge: a
  // 16-unit line sample in the curve's colour, then its name.
  const double row = rect.top + 25;
  const double sampleY = row + 7;
  const struct {
    const char* name;
    ColorWord color;
    double left;
  } entries[] = {{"Zin", kZinColor, rect.right - 120}, {"Zout", kZoutColor, rect.right - 66}};
  for (const auto& entry : entries) {
    const int y = static_cast<int>(sampleY * sy);
    canvas.Line({static_cast<int>(entry.left * sx), y},
                {static_cast<int>((entry.left + 16) * sx), y}, {entry.color});
    DrawText(canvas, static_cast<int>((entry.left + 20) * sx), static_cast<int>(row * sy),
             {caption.font, entry.color}, "%s", entry.name);
  }
  return mapping;
}
