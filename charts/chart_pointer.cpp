/*
 * Converts between a chart's data values and window pixels in both directions. The constructor
 * folds layout scale, rectangle and frame mapping into one pixel anchor and factor per axis; x
 * also passes through a pair of axis functions, y stays linear. The mapping can come from running
 * the frame code against a canvas that discards its output.
 */
#include "charts/chart_pointer.h"

#include "analysis/libm.h"

namespace {
double Same(double value) {
  return value;
}
// Needs a frequency above zero, since the logarithm has no finite value elsewhere.
double Decades(double frequency) {
  return Log10(frequency);
}
double FromDecades(double decades) {
  return Pow(10.0, decades);
}

// A canvas that draws nothing: for the frame's mapping without its pixels.
class DiscardingCanvas : public Canvas {
 public:
  void Line(PixelPoint, PixelPoint, const Pen&) override {}
  void Rectangle(const PixelRect&, const Pen&, ColorWord) override {}
  void Ellipse(const PixelRect&, const Pen&, ColorWord) override {}
  void Text(PixelPoint, std::string_view, const Font&, ColorWord) override {}
  TextExtent MeasureText(std::string_view text, const Font& font) override {
    // Multiplying before halving keeps odd heights accurate: 3 characters at height 5 give 7, not
    // 6.
    return {static_cast<int>(text.size()) * font.height / 2, font.height};
  }
  void SetClip(const PixelRect&) override {}
  void ResetClip() override {}
  void Image(PixelPoint, const PixelImage&) override {}
};
}  // namespace

AxisKind LinearAxis() {
  return AxisKind{Same, Same};
}

AxisKind LogarithmicAxis() {
  return AxisKind{Decades, FromDecades};
}

// The anchors stay fractional for conversion, while the plot edges are whole pixels for hit tests.
ChartPointerMapping::ChartPointerMapping(const ScreenLayout& layout, const RefRect& rect,
                                         const ChartMapping& mapping, AxisKind xAxis)
    : px0_((rect.left + 40) * layout.scaleX),
      py0_((rect.bottom - 40) * layout.scaleY),
      kx_(mapping.refPerUnitX * layout.scaleX),
      ky_(mapping.refPerUnitY * layout.scaleY),
      originX_(mapping.originX),
      originY_(mapping.originY),
      xAxis_(xAxis),
      plotLeft_(ScaleX(layout, rect.left + 40)),
      plotTop_(ScaleY(layout, rect.top + 40)),
      plotRight_(ScaleX(layout, rect.right - 20)),
      plotBottom_(ScaleY(layout, rect.bottom - 40)) {}

// With px0_ 200, kx_ 200 and origin 1 on a logarithmic axis, 100 Hz becomes 2 decades and lands at
// 400.
double ChartPointerMapping::PixelX(double x) const {
  return px0_ + (xAxis_.toAxis(x) - originX_) * kx_;
}

// Subtracts because pixel rows grow downwards while data values grow upwards.
double ChartPointerMapping::PixelY(double y) const {
  return py0_ - (y - originY_) * ky_;
}

// Undoes PixelX in reverse order, so kx_ must not be zero: pixel 400 in that example gives 2
// decades, then 100 Hz.
double ChartPointerMapping::DataX(double pixelX) const {
  return xAxis_.fromAxis((pixelX - px0_) / kx_ + originX_);
}

double ChartPointerMapping::DataY(double pixelY) const {
  return (py0_ - pixelY) / ky_ + originY_;
}

ChartMapping ChartFrameMapping(const ScreenLayout& layout, const RefRect& rect, DataRange xRange,
                               DataRange yRange, const ChartTexts& texts, ChartScales scales) {
  DiscardingCanvas canvas;
  return DrawChartFrame(canvas, layout, rect, xRange, yRange, texts, scales);
}
