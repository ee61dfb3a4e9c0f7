#pragma once

#include "charts/axes.h"
#include "draw/layout.h"

// How an axis places its data values: the value along the axis for a data value and back.
// The linear axis takes the value as it is; the logarithmic frequency axis takes log10 f
// (the frame's origin is then a value along the axis, a decade exponent).
struct AxisKind {
  double (*toAxis)(double value);
  double (*fromAxis)(double axisValue);
};
AxisKind LinearAxis();
AxisKind LogarithmicAxis();

// Between a chart's data values and window pixels, as DrawCurve places them: the same
// anchors and scale, without truncation. Built from the chart's rectangle and the mapping its
// frame returned.
class ChartPointerMapping {
 public:
  ChartPointerMapping(const ScreenLayout& layout, const RefRect& rect, const ChartMapping& mapping,
                      AxisKind xAxis = LinearAxis());

  double PixelX(double x) const;
  double PixelY(double y) const;
  double DataX(double pixelX) const;
  double DataY(double pixelY) const;

  // The plot frame in pixels: the axes from the origin to the arrow tips.
  int PlotLeft() const { return plotLeft_; }
  int PlotTop() const { return plotTop_; }
  int PlotRight() const { return plotRight_; }
  int PlotBottom() const { return plotBottom_; }
  bool InPlot(int pixelX, int pixelY) const {
    return pixelX >= plotLeft_ && pixelX <= plotRight_ && pixelY >= plotTop_ &&
           pixelY <= plotBottom_;
  }

 private:
  double px0_, py0_, kx_, ky_;
  double originX_, originY_;
  AxisKind xAxis_;
  int plotLeft_, plotTop_, plotRight_, plotBottom_;
};

// The mapping DrawChartFrame returns for these ranges (values along the axes), without drawing
// anything.
ChartMapping ChartFrameMapping(const ScreenLayout& layout, const RefRect& rect, DataRange xRange,
                               DataRange yRange, const ChartTexts& texts, ChartScales scales = {});
