#include "charts/chart_pointer.h"

#include <gtest/gtest.h>

#include <cmath>

#include "charts/curves.h"
#include "tests/support/recording_canvas.h"

namespace {

const ScreenLayout kUnitLayout = MakeScreenLayout(756, 468);
const RefRect kMode0Magnitude{10, 10, 373, 229};
constexpr ChartTexts kTexts{"Magnitude", "f", "Hz", "|H(jw)|", ""};

// Frequency 10 Hz ... 100 kHz and |H| 0 ... 1 on the mode-0 chart at scale 1: the x axis
// starts at 0 with 10000 Hz per division of 27.3 units, the y axis at 0 with 0.1 per 11.9
// units, and the axes cross at pixel (50, 189).
TEST(ChartPointerMapping, PlacesDataWhereTheFrameAndTheCurveDo) {
  const ChartMapping mapping =
      ChartFrameMapping(kUnitLayout, kMode0Magnitude, {10, 100000}, {0, 1}, kTexts);
  const ChartPointerMapping pointer(kUnitLayout, kMode0Magnitude, mapping);
  struct Case {
    double x, y, pixelX, pixelY;
  } cases[] = {{0, 0, 50, 189}, {50000, 0.5, 186.5, 129.5}, {100000, 1, 323, 70}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    EXPECT_NEAR(pointer.PixelX(c.x), c.pixelX, 1e-9);
    EXPECT_NEAR(pointer.PixelY(c.y), c.pixelY, 1e-9);
    EXPECT_NEAR(pointer.DataX(c.pixelX), c.x, 1e-6);
    EXPECT_NEAR(pointer.DataY(c.pixelY), c.y, 1e-12);
  }
  EXPECT_EQ(pointer.PlotLeft(), 50);
  EXPECT_EQ(pointer.PlotTop(), 50);
  EXPECT_EQ(pointer.PlotRight(), 353);
  EXPECT_EQ(pointer.PlotBottom(), 189);
  EXPECT_TRUE(pointer.InPlot(50, 50));
  EXPECT_TRUE(pointer.InPlot(353, 189));
  EXPECT_FALSE(pointer.InPlot(49, 100));
  EXPECT_FALSE(pointer.InPlot(100, 190));
}

// The mapping without drawing is the one the drawn frame returns, and the curve's circle of
// a point sits on the pixel the mapping gives for it (at twice the reference size).
TEST(ChartPointerMapping, AgreesWithTheDrawnCurve) {
  const ScreenLayout layout = MakeScreenLayout(1512, 936);
  RecordingCanvas canvas;
  const ChartMapping drawn =
      DrawChartFrame(canvas, layout, kMode0Magnitude, {10, 1000}, {0.1, 0.9}, kTexts);
  const ChartMapping quiet =
      ChartFrameMapping(layout, kMode0Magnitude, {10, 1000}, {0.1, 0.9}, kTexts);
  EXPECT_EQ(drawn.originX, quiet.originX);
  EXPECT_EQ(drawn.refPerUnitX, quiet.refPerUnitX);
  EXPECT_EQ(drawn.originY, quiet.originY);
  EXPECT_EQ(drawn.refPerUnitY, quiet.refPerUnitY);

  const CurvePoint point{470.0, 0.42};
  RecordingCanvas curve;
  DrawCurve(curve, layout, std::span<const CurvePoint>(&point, 1), kMode0Magnitude, drawn,
            CurveStyle::Circles, 0);
  ASSERT_EQ(curve.calls().size(), 1u);
  const ChartPointerMapping pointer(layout, kMode0Magnitude, drawn);
  EXPECT_EQ(curve.calls()[0].x1, static_cast<int>(pointer.PixelX(point.x) - 2));
  EXPECT_EQ(curve.calls()[0].y1, static_cast<int>(pointer.PixelY(point.y) - 2));
}

// The logarithmic axis: with a decade axis whose origin is at 10 Hz (decade 1) and 100 units
// per decade, 1 kHz is two decades, 200 units, right of the origin.
TEST(ChartPointerMapping, TakesTheLogarithmicAxis) {
  const ChartMapping decades{1.0, 0.0, 100.0, 1.0, {}};
  const ChartPointerMapping pointer(kUnitLayout, kMode0Magnitude, decades, LogarithmicAxis());
  EXPECT_NEAR(pointer.PixelX(10.0), 50.0, 1e-12);
  EXPECT_NEAR(pointer.PixelX(1000.0), 250.0, 1e-12);
  EXPECT_NEAR(pointer.DataX(150.0), 100.0, 1e-9);
  EXPECT_NEAR(pointer.DataX(pointer.PixelX(3300.0)), 3300.0, 1e-9);
}

// A frequency's pixel on the log axis is the one the Bode chart draws its circle at, at twice
// the reference size, so the pointer reads the frequency the user sees under the mouse.
TEST(ChartPointerMapping, LogarithmicAxisAgreesWithTheDrawnCurve) {
  const ScreenLayout layout = MakeScreenLayout(1512, 936);
  const ChartScales scales{true, false};
  const DataRange decades{std::log10(10.0), std::log10(100000.0)};
  RecordingCanvas canvas;
  const ChartMapping drawn =
      DrawChartFrame(canvas, layout, kMode0Magnitude, decades, {0.1, 0.9}, kTexts, scales);
  const ChartMapping quiet =
      ChartFrameMapping(layout, kMode0Magnitude, decades, {0.1, 0.9}, kTexts, scales);
  EXPECT_EQ(drawn.originX, quiet.originX);
  EXPECT_EQ(drawn.refPerUnitX, quiet.refPerUnitX);
  const CurvePoint point{std::log10(470.0), 0.42};
  RecordingCanvas curve;
  DrawCurve(curve, layout, std::span<const CurvePoint>(&point, 1), kMode0Magnitude, drawn,
            CurveStyle::Circles, 0);
  ASSERT_EQ(curve.calls().size(), 1u);
  const ChartPointerMapping pointer(layout, kMode0Magnitude, drawn, LogarithmicAxis());
  EXPECT_EQ(curve.calls()[0].x1, static_cast<int>(pointer.PixelX(470.0) - 2));
}

}  // namespace
