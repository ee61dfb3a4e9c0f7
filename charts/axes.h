#pragma once

#include <span>
#include <string>
#include <vector>

#include "draw/canvas.h"
#include "draw/layout.h"

// One axis: the data value at the origin, the value of one grid division and the decade of
// the range (range = r * 10^exponent with 1 <= r <= 10).
struct AxisTicks {
  double start = 0.0;
  double step = 0.0;
  int exponent = 0;
};

// A chart's rectangle in reference units.
struct RefRect {
  double left = 0.0;
  double top = 0.0;
  double right = 0.0;
  double bottom = 0.0;
};

// The smallest and largest data value an axis has to show.
struct DataRange {
  double lo = 0.0;
  double hi = 0.0;
};

// The texts of a chart: its title, and each axis's name and unit ("f" in "Hz").
struct ChartTexts {
  const char* title = "";
  const char* xName = "";
  const char* xUnit = "";
  const char* yName = "";
  const char* yUnit = "";
  // The y unit ends with the ohm sign, which Windows-1252 lacks: drawn as the "Symbol" face's
  // Omega after yUnit ("[k" Omega "]", "[dB" Omega "]").
  bool yUnitOhm = false;
};

// Data values at the crossing of the axes and reference units per data unit.
struct ChartMapping {
  double originX = 0.0;
  double originY = 0.0;
  double refPerUnitX = 0.0;
  double refPerUnitY = 0.0;
  // The boxes of the x axis' labels and caption as DrawChartFrame drew them (the right and
  // bottom edges left out), which the source-frequency marker stops above.
  std::vector<PixelRect> xTextBoxes;
};

// How a chart divides its axes. A logarithmic x axis takes its data as log10 of the value
// (the caller converts) and spans exactly the decades of its data; a decibel y axis is
// captioned in dB and never prefixed.
//
// The engineer's chart is every chart on a logarithmic x axis or with a decibel y axis, and
// the phase chart beside a decibel magnitude (`engineersChart`): its y axis is divided at
// round values with a label at each (RoundAxisDivisions, DegreeAxisDivisions for an axis in
// degrees), and its curves are clipped to the plot and interpolated without overshoot. Charts
// with none of the three keep the linear ticks of ComputeAxisTicks.
struct ChartScales {
  bool logarithmicX = false;
  bool decibelY = false;
  bool engineersChart = false;
};
bool IsEngineersChart(const ChartScales& scales);

// The decades a logarithmic axis spans for data from 10^lo to 10^hi: exactly lo ... hi; the
// whole decade around a single value; the decade 10^0 ... 10^1 without a finite one.
DataRange LogAxisSpan(double lo, double hi);
// The labelled values (in the data's unit, not decades) of a logarithmic axis spanning
// `decades`, `refPerDecade` reference units a decade, in increasing order: the whole decades
// when three or more fall inside (every second, third, fifth ... decade where they would run
// into each other); else 1, 2 and 5 x 10^n when three or more fall inside; else the multiples
// of the smallest step of 1, 2 or 5 x 10^n that gives at most eight labels with room between
// them. Labels within 1e-9 decades beyond an end count as inside.
std::vector<double> LogAxisLabelValues(DataRange decades, double refPerDecade);
// A frequency label in its SI form: "10", "100", "1k", "10k", "100k", "1M", ...; a value below
// 1 in "m", "u", "n" or "p", one beyond 10^11 in "G"; `precision` significant digits at most.
std::string FrequencyLabel(double value, int precision = 4);
// The labels of increasing values, each with the precision of the others: four significant
// digits, or as many more as it takes for no two neighbours to read the same.
std::vector<std::string> FrequencyLabels(std::span<const double> values);

// The divisions of a value axis on the engineer's chart: a label at every multiple of one step
// (mantissa x 10^exponent) from the first, at or below the data, to the last, at or above it;
// the axis spans exactly these.
struct RoundDivisions {
  double firstIndex = 0.0;  // the first labelled value in steps, a whole number
  double mantissa = 1.0;
  int exponent = 0;
  int intervals = 2;  // the labels are firstIndex ... firstIndex + intervals steps
  // The i-th labelled value: the double nearest to (firstIndex + i) x step, never -0.
  double Value(int i) const;
  // The decimals that print every labelled value as it is.
  int Decimals() const { return exponent < 0 ? -exponent : 0; }
};
// Steps of 1, 2 or 5 x 10^n: the smallest that labels the data with at most eight labels (it
// then takes three or more). Constant data are widened as ComputeAxisTicks widens them, and so
// is a range narrower than a millionth of a millionth of its values.
RoundDivisions RoundAxisDivisions(double lo, double hi);
// Whole degrees on a step of 15, 30, 45 or 90 (for more than seven right angles: 180, 360 and
// their doubles), the smallest that labels the data with at most eight labels; where that is
// fewer than three, a step more on the side nearer the data, two around a single value.
RoundDivisions DegreeAxisDivisions(double lo, double hi);
// "%.*f" texts of increasing values with `decimals` decimals, or as many more as it takes for
// no two neighbours to read the same.
std::vector<std::string> DistinctLabels(std::span<const double> values, int decimals);

double AbsValue(double x);
double IntPower(double x, int n);
double SignedDistance(double a, double b);
AxisTicks ComputeAxisTicks(double lo, double hi);
void ApplyUnitPrefix(double& start, double& step, int exponent, std::string& prefix);

// The frame of every chart; returns how to place data in it.
ChartMapping DrawChartFrame(Canvas& canvas, const ScreenLayout& layout, const RefRect& rect,
                            DataRange xRange, DataRange yRange, const ChartTexts& texts,
                            ChartScales scales = {});
