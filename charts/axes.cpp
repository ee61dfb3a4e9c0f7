#include "charts/axes.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "analysis/libm.h"
#include "draw/panels.h"
#include "draw/primitives.h"

double AbsValue(double x) {
  return x >= 0 ? x : -x;
}

double IntPower(double x, int n) {
  if (n == 0) return 1.0;
  double r = x;
  // |n| without negating INT_MIN, which has no positive counterpart.
  const long long count = n < 0 ? -static_cast<long long>(n) : n;
  for (long long k = 1; count > k; ++k) r *= x;
  return n < 0 ? 1 / r : r;
}

double SignedDistance(double a, double b) {
  const bool sameSide = (a >= 0 && b > 0) || (a < 0 && b < 0);
  const double magnitude = sameSide ? AbsValue(a - b) : AbsValue(a) + AbsValue(b);
  return a > b ? -magnitude : magnitude;
}

namespace {
// Constant data at v: a range of +-10 % around it, or -0.9 ... 1.1 around 0.
// compat: C2 +-10 % constant range
void WidenEmptyRange(double& lo, double& hi) {
  const double v = lo;
  if (v == 0) {
    lo = -1 - (-1 * 0.1);
    hi = 1 * 1.1;
  } else if (v > 0) {
    lo = v - v * 0.1;
    hi = v * 1.1;
  } else {
    lo = v * 1.1;
    hi = v - v * 0.1;
  }
}
}  // namespace

// compat: C1, C12 x0.1 not /10; non-finite ranges end
AxisTicks ComputeAxisTicks(double lo, double hi) {
  // The decade search below never ends for an infinite or undefined range, and a constant
  // value near the largest double widens to infinity: such ranges are drawn as constant 0.
  if (!std::isfinite(lo) || !std::isfinite(hi)) lo = hi = 0.0;
  double d = SignedDistance(lo, hi);
  if (!std::isfinite(d)) {
    lo = hi = 0.0;
    d = 0.0;
  }
  if (d == 0) {
    WidenEmptyRange(lo, hi);
    d = SignedDistance(lo, hi);
    // A constant among the smallest subnormals stays constant when widened by 10 %.
    if (!std::isfinite(d) || d == 0) {
      lo = hi = 0.0;
      WidenEmptyRange(lo, hi);
      d = SignedDistance(lo, hi);
    }
  }

  int p = 0;
  for (;;) {
    if (d < 1) {
      d *= 10;
      lo *= 10;
      hi *= 10;
      --p;
    } else if (d > 10) {
      d *= 0.1;
      lo *= 0.1;
      hi *= 0.1;
      ++p;
    } else {
      break;
    }
  }

  const double loR = std::floor(lo * 10) * 0.1;
  const double hiR = std::ceil(hi * 10) * 0.1;
  const double span = SignedDistance(loR, hiR);
  const double s = std::floor(span) * 0.1 + std::ceil((span - std::floor(span)) * 10) * 0.01;

  AxisTicks ticks;
  ticks.step = s;
  if (p != 0) ticks.step = IntPower(10, p) * s;
  ticks.start = IntPower(10, p) * (std::floor(lo * 10) * 0.1);
  // Near the largest double the start or the scaled bound can overflow, and the start would
  // never reach the bound. A range only a few units in the last place wide normalises to
  // bounds so large that the rounded power of ten can put the start above the bound, from
  // where the steps only run away, or that the step is 0 or too small to move the start: the
  // start then stays where it is.
  while (std::isfinite(ticks.start) && std::isfinite(IntPower(10, p) * lo) &&
         AbsValue(ticks.start - IntPower(10, p) * lo) > ticks.step &&
         ticks.start < IntPower(10, p) * lo && ticks.start + ticks.step != ticks.start) {
    ticks.start += ticks.step;
  }
  ticks.exponent = p;
  // Ranges at the edges of the double range (a start beyond the largest double, a step below
  // the smallest) give no usable axis: they are drawn as constant 0 as well.
  if (!std::isfinite(ticks.start) || !std::isfinite(ticks.step) || !(ticks.step > 0)) {
    return ComputeAxisTicks(0.0, 0.0);
  }
  return ticks;
}

bool IsEngineersChart(const ChartScales& scales) {
  return scales.logarithmicX || scales.decibelY || scales.engineersChart;
}

namespace {
// Labels this close beyond an end of a logarithmic axis (in decades) still count as inside:
// log10 of a sweep's end frequency may miss a round value by a unit in the last place.
constexpr double kInsideDecades = 1e-9;

// k x mantissa x 10^exponent as the double nearest to that decimal: a negative power is
// applied by dividing by the exact 10^-exponent, not by multiplying with an inexact 10^exponent.
double MultipleOfStep(double k, double mantissa, int exponent) {
  return exponent >= 0 ? k * (mantissa * Pow(10.0, exponent)) : k * mantissa / Pow(10.0, -exponent);
}
// A value in steps of mantissa x 10^exponent, in the same way.
double InSteps(double value, double mantissa, int exponent) {
  return exponent >= 0 ? value / (mantissa * Pow(10.0, exponent))
                       : value * Pow(10.0, -exponent) / mantissa;
}

// The width a label takes in reference units, as the chart reckons it before choosing its
// labels: half the 11-unit height of the label font a character (the width of a digit).
double LabelWidth(const std::string& text) {
  return static_cast<double>(text.size()) * 5.5;
}
// Whether neighbouring labels centred at these positions (reference units) leave fewer than
// 6 units between them.
bool Crowded(const std::vector<double>& positions, const std::vector<std::string>& texts) {
  for (std::size_t i = 1; i < positions.size(); ++i) {
    const double room = (LabelWidth(texts[i - 1]) + LabelWidth(texts[i])) * 0.5 + 6;
    if (positions[i] - positions[i - 1] < room) return true;
  }
  return false;
}
}  // namespace

// compat: C40 the log axis spans its data
DataRange LogAxisSpan(double lo, double hi) {
  if (!std::isfinite(lo) || !std::isfinite(hi)) return {0.0, 1.0};
  if (hi > lo) return {lo, hi};
  // Doubles lie within 10^-324 ... 10^309, so the decade fits an int.
  const double first = std::floor(lo);
  return {first, first + 1};
}

// compat: C40 decades, 1-2-5 or one step
std::vector<double> LogAxisLabelValues(DataRange decades, double refPerDecade) {
  const double lo = decades.lo;
  const double hi = decades.hi;
  if (!(hi > lo) || !std::isfinite(lo) || !std::isfinite(hi)) return {};
  auto inside = [&](double value) {
    const double at = Log10(value);
    return at >= lo - kInsideDecades && at <= hi + kInsideDecades;
  };
  auto fits = [&](const std::vector<double>& values) {
    std::vector<double> positions;
    for (double value : values) positions.push_back((Log10(value) - lo) * refPerDecade);
    return !Crowded(positions, FrequencyLabels(values));
  };

  const int firstDecade = static_cast<int>(std::ceil(lo - kInsideDecades));
  const int lastDecade = static_cast<int>(std::floor(hi + kInsideDecades));
  std::vector<double> wholeDecades;
  for (int n = firstDecade; n <= lastDecade; ++n) wholeDecades.push_back(MultipleOfStep(1, 1, n));
  if (wholeDecades.size() >= 3) {
    for (int every : {1, 2, 3, 5, 10, 20, 50, 100}) {
      std::vector<double> values;
      for (int n = firstDecade; n <= lastDecade; ++n) {
        if (((n % every) + every) % every == 0) values.push_back(MultipleOfStep(1, 1, n));
      }
      if (fits(values)) return values;
    }
    return {};
  }

  std::vector<double> oneTwoFive;
  for (int n = static_cast<int>(std::floor(lo)) - 1; n <= static_cast<int>(std::ceil(hi)); ++n) {
    for (double mantissa : {1.0, 2.0, 5.0}) {
      const double value = MultipleOfStep(mantissa, 1, n);
      if (inside(value)) oneTwoFive.push_back(value);
    }
  }
  if (oneTwoFive.size() >= 3) return fits(oneTwoFive) ? oneTwoFive : wholeDecades;

  // Less than about half a decade: the multiples of one step, as a linear axis has them.
  const double a = Pow(10.0, lo);
  const double b = Pow(10.0, hi);
  int exponent = static_cast<int>(std::floor(Log10(b - a))) - 2;
  for (int guard = 0; guard < 40; ++guard, ++exponent) {
    for (double mantissa : {1.0, 2.0, 5.0}) {
      const double k0 = std::floor(InSteps(a, mantissa, exponent));
      const double k1 = std::ceil(InSteps(b, mantissa, exponent));
      if (!(k1 - k0 <= 10)) continue;
      std::vector<double> values;
      for (double k = k0; k <= k1; ++k) {
        const double value = MultipleOfStep(k, mantissa, exponent);
        if (inside(value)) values.push_back(value);
      }
      if (values.size() >= 2 && values.size() <= 8 && fits(values)) return values;
    }
  }
  return {};
}

std::string FrequencyLabel(double value, int precision) {
  struct Prefix {
    double factor;
    const char* name;
  };
  static constexpr Prefix kPrefixes[] = {{1e9, "G"},  {1e6, "M"},  {1e3, "k"}, {1.0, ""},
                                         {1e-3, "m"}, {1e-6, "u"}, {1e-9, "n"}};
  const char* name = "p";
  double scaled = value * 1e12;
  for (const Prefix& prefix : kPrefixes) {
    // A thousandth below the step: 999.9999999 (a rounded 10^3) still counts as 1k.
    if (value >= prefix.factor * 0.999999) {
      scaled = value / prefix.factor;
      name = prefix.name;
      break;
    }
  }
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*g%s", precision, scaled, name);
  return buffer;
}

namespace {
bool NeighboursDiffer(const std::vector<std::string>& texts) {
  for (std::size_t i = 1; i < texts.size(); ++i) {
    if (texts[i] == texts[i - 1]) return false;
  }
  return true;
}
}  // namespace

// compat: C44 labels told apart
std::vector<std::string> FrequencyLabels(std::span<const double> values) {
  std::vector<std::string> texts;
  for (int precision = 4; precision <= 17; ++precision) {
    texts.clear();
    for (double value : values) texts.push_back(FrequencyLabel(value, precision));
    if (NeighboursDiffer(texts)) break;
  }
  return texts;
}

// compat: C44 labels told apart
std::vector<std::string> DistinctLabels(std::span<const double> values, int decimals) {
  std::vector<std::string> texts;
  // Seventeen significant digits tell any two doubles apart; beyond 40 decimals only the
  // smallest values would still gain any.
  for (int places = decimals; places <= std::max(decimals, 40); ++places) {
    texts.clear();
    for (double value : values) {
      char buffer[400];
      std::snprintf(buffer, sizeof buffer, "%.*f", places, value);
      texts.push_back(buffer);
    }
    if (NeighboursDiffer(texts)) break;
  }
  return texts;
}

double RoundDivisions::Value(int i) const {
  // + 0.0 turns a -0 (the multiple 0 of a negative first index) into 0.
  return MultipleOfStep(firstIndex + i, mantissa, exponent) + 0.0;
}

namespace {
// The divisions with the step mantissa x 10^exponent for data lo ... hi.
RoundDivisions DivisionsWithStep(double lo, double hi, double mantissa, int exponent) {
  RoundDivisions divisions;
  divisions.mantissa = mantissa;
  divisions.exponent = exponent;
  // Data within a few units in the last place of a multiple lie on it: a constant 1 widened
  // to 1.1000000000000001 ends at the label 1.1, a phase of -90.00000000000001 at -90.
  const auto slack = [](double steps) { return 1e-9 + AbsValue(steps) * 1e-15; };
  const double first = InSteps(lo, mantissa, exponent);
  const double last = InSteps(hi, mantissa, exponent);
  divisions.firstIndex = std::floor(first + slack(first));
  const double lastIndex = std::ceil(last - slack(last));
  const double intervals = lastIndex - divisions.firstIndex;
  divisions.intervals = intervals < 1e9 ? static_cast<int>(intervals) : 1000000000;
  return divisions;
}

// At most eight labels: seven intervals.
constexpr int kMostIntervals = 7;
}  // namespace

// compat: C41 steps of 1, 2 or 5 with a label at each
RoundDivisions RoundAxisDivisions(double lo, double hi) {
  if (!std::isfinite(lo) || !std::isfinite(hi) || !std::isfinite(hi - lo) || hi < lo) {
    lo = hi = 0.0;
  }
  // A range a few units in the last place wide has no step whose multiples tell its ends
  // apart: it is drawn as the constant it nearly is.
  if (hi - lo <= std::max(AbsValue(lo), AbsValue(hi)) * 1e-12) {
    hi = lo;
    WidenEmptyRange(lo, hi);
    if (!std::isfinite(lo) || !std::isfinite(hi) || !(hi - lo > 0) || !std::isfinite(hi - lo)) {
      lo = hi = 0.0;
      WidenEmptyRange(lo, hi);
    }
  }
  // A tenth of the range or less needs more than eight labels: start there and widen.
  int exponent = static_cast<int>(std::floor(Log10((hi - lo) * 0.1)));
  for (int guard = 0; guard < 64; ++guard, ++exponent) {
    for (double mantissa : {1.0, 2.0, 5.0}) {
      const RoundDivisions divisions = DivisionsWithStep(lo, hi, mantissa, exponent);
      if (divisions.intervals <= kMostIntervals) return divisions;
    }
  }
  return DivisionsWithStep(lo, hi, 5.0, exponent);
}

// compat: C42 whole degrees on 15, 30, 45 or 90
RoundDivisions DegreeAxisDivisions(double lo, double hi) {
  if (!std::isfinite(lo) || !std::isfinite(hi) || !std::isfinite(hi - lo) || hi < lo) {
    lo = hi = 0.0;
  }
  RoundDivisions divisions;
  double step = 15;
  for (int guard = 0; guard < 1100; ++guard) {
    divisions = DivisionsWithStep(lo, hi, step, 0);
    if (divisions.intervals <= kMostIntervals || !std::isfinite(step * 2)) break;
    // 15, 30, 45, 90, then doubling: 180, 360, 720 ...
    step = step == 30 ? 45 : step * 2;
  }
  if (divisions.intervals == 0) {
    divisions.firstIndex -= 1;
    divisions.intervals = 2;
  } else if (divisions.intervals == 1) {
    // The side where the data come closer to the end label gets the step more, so that the
    // data keep away from the frame.
    const double below = lo - divisions.Value(0);
    const double above = divisions.Value(1) - hi;
    if (below < above) divisions.firstIndex -= 1;
    divisions.intervals = 2;
  }
  return divisions;
}

// compat: C3 prefix at 4/5/8
void ApplyUnitPrefix(double& start, double& step, int exponent, std::string& prefix) {
  struct Rule {
    bool applies;
    double factor;
    const char* prefix;
  };
  // The thresholds are not multiples of three: 4 already gives "k", 5 "M".
  const Rule rules[] = {
      {exponent >= 4, 0.001, "k"},  {exponent >= 5, 0.001, "M"}, {exponent >= 8, 0.001, "G"},
      {exponent <= -3, 1000, "m"},  {exponent <= -5, 1000, "u"}, {exponent <= -8, 1000, "n"},
      {exponent <= -11, 1000, "p"},
  };
  const char* chosen = " ";
  for (const Rule& rule : rules) {
    if (!rule.applies) continue;
    start *= rule.factor;
    step *= rule.factor;
    chosen = rule.prefix;
  }
  prefix = std::string(chosen);
}

namespace {
// compat: C70 labels shrink only where they would collide
// The height of a run of labels: `height`, or the tallest below it at which `fits` holds for
// the widths the canvas measures (1 at the least). Labels keep their font wherever they fit,
// so a chart that had room keeps its look.
int FittingHeight(Canvas& canvas, const char* face, int height, std::span<const std::string> texts,
                  const auto& fits) {
  for (; height > 1; --height) {
    std::vector<int> widths;
    for (const std::string& text : texts)
      widths.push_back(TextWidth(canvas, {face, height}, text.c_str()));
    if (fits(widths)) break;
  }
  return height;
}

// Grid lines between the decades, lighter than the decade lines.
constexpr ColorWord kMinorGrid = RgbWord(232, 232, 232);

// The x axis of a logarithmic chart over `decades`, ten divisions of dx wide: light lines at
// 2 ... 9 x 10^n, then the lines of the decades and of the labelled values with their ticks,
// and the labels centred below them. The first position is the y axis and gets no line; the
// grid is closed at its right end.
// compat: C23, C40 decade grid, SI labels, exact span
void DrawLogarithmicXGrid(Canvas& canvas, const ScreenLayout& layout, double L, double B, double dx,
                          double dy, DataRange decades, std::vector<PixelRect>& labelBoxes) {
  const double sx = layout.scaleX;
  const double sy = layout.scaleY;
  auto X = [&](double u) { return static_cast<int>(u * sx); };
  auto Y = [&](double v) { return static_cast<int>(v * sy); };
  const double lo = decades.lo;
  const double hi = decades.hi;
  const double perDecade = (dx * 10) / (hi - lo);
  const auto at = [&](double decade) { return L + (decade - lo) * perDecade; };
  const std::vector<double> values = LogAxisLabelValues(decades, perDecade);
  const std::vector<std::string> texts = FrequencyLabels(values);
  std::vector<double> labelled;
  for (double value : values) labelled.push_back(Log10(value));
  // compat: C70 centred labels keep a pixel between them and stay in the chart
  const auto fits = [&](const std::vector<int>& widths) {
    for (std::size_t i = 0; i < widths.size(); ++i) {
      const int x = X(at(labelled[i])) - widths[i] / 2;
      if (x < X(L - 40) + 2 || x + widths[i] > X(L + 10 * dx + 20) - 2) return false;
      if (i > 0 && X(at(labelled[i - 1])) - widths[i - 1] / 2 + widths[i - 1] >= x) return false;
    }
    return true;
  };
  const TextStyle label{{"Times New Roman", FittingHeight(canvas, "Times New Roman",
                                                          static_cast<int>(sy * 11), texts, fits)},
                        kBlack};
  auto isLabelled = [&](double decade) {
    return std::any_of(labelled.begin(), labelled.end(), [&](double position) {
      return AbsValue(position - decade) <= kInsideDecades;
    });
  };
  auto gridLine = [&](double decade, ColorWord color, int tick) {
    const double xi = at(decade);
    if (decade > lo + kInsideDecades) canvas.Line({X(xi), Y(B - 10 * dy)}, {X(xi), Y(B)}, {color});
    canvas.Line({X(xi), Y(B + tick)}, {X(xi), Y(B - tick)}, {kBlack});
  };

  bool closed = false;
  for (int pass = 0; pass < 2; ++pass) {
    // First the light lines at 2 ... 9, then the decades over them.
    for (int n = static_cast<int>(std::floor(lo)); n <= static_cast<int>(std::ceil(hi)); ++n) {
      for (int m = pass == 0 ? 2 : 1; m <= (pass == 0 ? 9 : 1); ++m) {
        const double decade = Log10(MultipleOfStep(m, 1, n));
        if (decade < lo - kInsideDecades || decade > hi + kInsideDecades) continue;
        const bool atEnd = decade >= hi - kInsideDecades;
        if (pass == 0) {
          // The right end gets the closing line instead.
          if (!atEnd && !isLabelled(decade)) gridLine(decade, kMinorGrid, 2);
        } else {
          closed = closed || atEnd;
          if (!isLabelled(decade)) gridLine(decade, kPaleEdge, 3);
        }
      }
    }
  }
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (labelled[i] >= hi - kInsideDecades) closed = true;
    gridLine(labelled[i], kPaleEdge, 3);
    const int width = TextWidth(canvas, label.font, texts[i].c_str());
    const int x = X(at(labelled[i])) - width / 2;
    DrawText(canvas, x, Y(B + 7), label, "%s", texts[i].c_str());
    labelBoxes.push_back({x, Y(B + 7), x + width, Y(B + 7) + label.font.height});
  }
  if (!closed) canvas.Line({X(L + 10 * dx), Y(B - 10 * dy)}, {X(L + 10 * dx), Y(B)}, {kPaleEdge});
}
}  // namespace

// compat: C4, C5, C6, D9 caption and label formats; caption width +6; fonts by scaleY
ChartMapping DrawChartFrame(Canvas& canvas, const ScreenLayout& layout, const RefRect& rect,
                            DataRange xRange, DataRange yRange, const ChartTexts& texts,
                            ChartScales scales) {
  const double left = rect.left;
  const double top = rect.top;
  const double right = rect.right;
  const double bottom = rect.bottom;
  const char* xName = texts.xName;
  const char* xUnit = texts.xUnit;
  const char* yName = texts.yName;
  const char* yUnit = texts.yUnit;
  const double sx = layout.scaleX;
  const double sy = layout.scaleY;
  auto X = [&](double u) { return static_cast<int>(u * sx); };
  auto Y = [&](double v) { return static_cast<int>(v * sy); };
  auto line = [&](int x1, int y1, int x2, int y2, ColorWord color) {
    canvas.Line({x1, y1}, {x2, y2}, {color});
  };

  std::string xPrefix = " ";
  std::string yPrefix = " ";

  DrawSunkenBox(canvas, X(left), Y(top + 18), X(right), Y(bottom));
  const int titleBottom = static_cast<int>(top + 20);
  DrawTitleBarFramed(canvas, layout, static_cast<int>(left), titleBottom - 20,
                     static_cast<int>(right), titleBottom - 2, texts.title);

  const double L = left + 40;
  const double T = top + 40;
  const double R = right - 20;
  const double B = bottom - 40;

  line(X(L), Y(T), X(L), Y(B), kBlack);
  line(X(L), Y(B), X(R), Y(B), kBlack);
  line(X(L), Y(T), X(L - 4), Y(T + 10), kBlack);
  line(X(L), Y(T), X(L + 4), Y(T + 10), kBlack);
  line(X(R), Y(B), X(R - 10), Y(B - 4), kBlack);
  line(X(R), Y(B), X(R - 10), Y(B + 4), kBlack);

  const bool engineers = IsEngineersChart(scales);
  const bool degrees = std::string(yUnit) == "\xB0";
  // The engineer's y axis: its labels in the data's unit from the first to the last.
  RoundDivisions round;
  if (engineers) {
    round = degrees ? DegreeAxisDivisions(yRange.lo, yRange.hi)
                    : RoundAxisDivisions(yRange.lo, yRange.hi);
  }
  const AxisTicks yTicks = engineers ? AxisTicks{round.Value(0), round.Value(1) - round.Value(0), 0}
                                     : ComputeAxisTicks(yRange.lo, yRange.hi);
  const DataRange decades = LogAxisSpan(xRange.lo, xRange.hi);
  const AxisTicks xTicks = scales.logarithmicX
                               ? AxisTicks{decades.lo, (decades.hi - decades.lo) * 0.1, 0}
                               : ComputeAxisTicks(xRange.lo, xRange.hi);
  double yStart = yTicks.start;
  double yStep = yTicks.step;
  double xStart = xTicks.start;
  double xStep = xTicks.step;

  const double dy = (B - T - 20) * 0.1;
  const double dx = (R - L - 30) * 0.1;

  // Taken before the prefixes scale the labels: curves are placed in true data units.
  ChartMapping mapping;
  mapping.originX = xStart;
  mapping.originY = yStart;
  mapping.refPerUnitX = (dx * 10) / AbsValue(SignedDistance(xStart, xStart + xStep * 10));
  mapping.refPerUnitY = (dy * 10) / AbsValue(SignedDistance(yStart, yStart + yStep * 10));
  // The ten divisions of a logarithmic axis span its decades exactly, and the height of the
  // engineer's y axis its labels.
  if (scales.logarithmicX) mapping.refPerUnitX = (dx * 10) / (decades.hi - decades.lo);
  if (engineers) mapping.refPerUnitY = (dy * 10) / (round.Value(round.intervals) - round.Value(0));

  // Decades, decibels and the engineer's round values are labelled as they are: no prefix.
  if (!scales.logarithmicX) ApplyUnitPrefix(xStart, xStep, xTicks.exponent, xPrefix);
  // Degrees are never prefixed.
  if (!degrees && !engineers) ApplyUnitPrefix(yStart, yStep, yTicks.exponent, yPrefix);

  const TextStyle caption{{"Arial", static_cast<int>(sy * 12)}, kBlack};
  auto width = [&](const char* text) { return TextWidth(canvas, caption.font, text); };
  // An unprefixed caption, "f in [Hz]", measured whole.
  auto plainCaption = [&](const char* name, const char* unit) {
    return std::string(name) + " in [" + unit + "]";
  };
  if (scales.logarithmicX) {
    const std::string text = plainCaption(xName, xUnit);
    const int x = static_cast<int>(sx * R - width(text.c_str()));
    DrawText(canvas, x, Y(B + 20), caption, "%s", text.c_str());
    mapping.xTextBoxes.push_back(
        {x, Y(B + 20), x + width(text.c_str()), Y(B + 20) + caption.font.height});
  } else {
    const int xCaptionWidth = width(xName) + width(xUnit) + width(xPrefix.c_str()) + 6;
    // compat: C70 the x caption stays in its chart
    // The width of its parts plus 6 falls short of the whole caption in a large font: where
    // the whole would then reach past the canvas's right edge, it ends 2 pixels before it.
    const std::string text = std::string(xName) + " in [" + xPrefix + xUnit + "]";
    const int x =
        std::min(static_cast<int>(sx * R - xCaptionWidth), layout.width - 2 - width(text.c_str()));
    DrawText(canvas, x, Y(B + 20), caption, "%s", text.c_str());
    mapping.xTextBoxes.push_back(
        {x, Y(B + 20), x + width(text.c_str()), Y(B + 20) + caption.font.height});
  }
  // compat: C70 the y caption stays in its chart
  // Centred over the y axis, unless that puts its left end outside the chart's box: then it
  // starts at the box's inner edge.
  const int captionLeft = X(left) + 2;
  if (texts.yUnitOhm) {
    // compat: C75 the ohm sign in the "Symbol" face, placed as the plain captions are
    const Font symbol{"Symbol", caption.font.height};
    const std::string head =
        std::string(yName) + " in [" + (scales.decibelY ? std::string() : yPrefix) + yUnit;
    const int whole = width(head.c_str()) + TextWidth(canvas, symbol, "W") + width("]");
    const int x = std::max(static_cast<int>(sx * L - whole / 2), captionLeft);
    DrawText(canvas, x, Y(T - 15), caption, "%s", head.c_str());
    const int omegaX = x + width(head.c_str());
    DrawText(canvas, omegaX, Y(T - 15), {symbol, kBlack}, "W");
    DrawText(canvas, omegaX + TextWidth(canvas, symbol, "W"), Y(T - 15), caption, "]");
  } else if (scales.decibelY) {
    // compat: C24 "[dB]" without a prefix
    const std::string text = plainCaption(yName, yUnit);
    DrawText(canvas, std::max(static_cast<int>(sx * L - width(text.c_str()) / 2), captionLeft),
             Y(T - 15), caption, "%s", text.c_str());
  } else {
    const int yCaptionHalf = (width(yName) + width(yUnit) + width(yPrefix.c_str()) + 6) / 2;
    DrawText(canvas, std::max(static_cast<int>(sx * L - yCaptionHalf), captionLeft), Y(T - 15),
             caption, "%s in [%s%s]", yName, yPrefix.c_str(), yUnit);
  }

  const int labelHeight = static_cast<int>(sy * 11);
  if (scales.logarithmicX) {
    DrawLogarithmicXGrid(canvas, layout, L, B, dx, dy, decades, mapping.xTextBoxes);
  } else {
    // compat: C44 labels told apart
    std::vector<double> values;
    for (int i = 1; i <= 9; i += 2) values.push_back(xStart + i * xStep);
    const std::vector<std::string> xLabels = DistinctLabels(values, 3);
    // compat: C70 each label ends a pixel before the next begins and inside the chart
    const auto fits = [&](const std::vector<int>& widths) {
      for (std::size_t k = 0; k < widths.size(); ++k) {
        const double next = L + (2 * static_cast<double>(k) + 3) * dx;
        const int end = k + 1 < widths.size() ? X(next) - 1 : X(right) - 2;
        if (X(L + (2 * static_cast<double>(k) + 1) * dx) + widths[k] > end) return false;
      }
      return true;
    };
    const TextStyle xLabel{
        {"Times New Roman", FittingHeight(canvas, "Times New Roman", labelHeight, xLabels, fits)},
        kBlack};
    for (int i = 1; i <= 10; ++i) {
      const double xi = i * dx + L;
      line(X(xi), Y(B - 10 * dy), X(xi), Y(B), kPaleEdge);
      line(X(xi), Y(B + 3), X(xi), Y(B - 3), kBlack);
      if (i % 2 == 1) {
        const char* text = xLabels[i / 2].c_str();
        DrawText(canvas, X(xi), Y(B + 7), xLabel, "%s", text);
        mapping.xTextBoxes.push_back({X(xi), Y(B + 7), X(xi) + TextWidth(canvas, xLabel.font, text),
                                      Y(B + 7) + xLabel.font.height});
      }
    }
  }

  // Narrow but tall windows have no room for the y labels beside the axis.
  const bool yLabels = layout.width > 550 || layout.height < 450;
  const int yLabelX = static_cast<int>(sx * L - sx * 32);
  // compat: C70 y labels end before the ticks, in their own font where they fit
  // A label starts 32 units left of the axis; where one would reach the ticks (3 units left
  // of the axis), all are set right-aligned a pixel before them, in a smaller font where even
  // that leaves the chart's box.
  const int tickLeft = X(L - 3);
  const int boxLeft = X(left) + 2;
  // The font and the placing of the labels `yTexts`; drawYLabel draws the one at index i.
  struct YLabels {
    Font font;
    bool rightAligned = false;
  };
  auto placeYLabels = [&](const std::vector<std::string>& yTexts) {
    const auto fits = [&](const std::vector<int>& widths) {
      for (int w : widths) {
        if (tickLeft - 1 - w < boxLeft) return false;
      }
      return true;
    };
    YLabels placed{
        {"Times New Roman", FittingHeight(canvas, "Times New Roman", labelHeight, yTexts, fits)}};
    for (const std::string& text : yTexts) {
      placed.rightAligned = placed.rightAligned ||
                            yLabelX + TextWidth(canvas, placed.font, text.c_str()) > tickLeft - 1;
    }
    return placed;
  };
  auto drawYLabel = [&](const YLabels& placed, const std::string& text, int y) {
    const int x =
        placed.rightAligned ? tickLeft - 1 - TextWidth(canvas, placed.font, text.c_str()) : yLabelX;
    DrawText(canvas, x, y, {placed.font, kBlack}, "%s", text.c_str());
  };
  if (engineers) {
    // compat: C41, C42 a label at every division
    const double division = (10 * dy) / round.intervals;
    std::vector<double> values;
    for (int i = 0; i <= round.intervals; ++i) values.push_back(round.Value(i));
    const std::vector<std::string> yTexts = DistinctLabels(values, round.Decimals());
    const YLabels placed = placeYLabels(yTexts);
    for (int i = 0; i <= round.intervals; ++i) {
      const double yi = B - i * division;
      if (i > 0) {
        line(X(L), Y(yi), X(L + 10 * dx), Y(yi), kPaleEdge);
        line(X(L - 3), Y(yi), X(L + 3), Y(yi), kBlack);
      }
      if (yLabels) {
        drawYLabel(placed, yTexts[static_cast<std::size_t>(i)],
                   static_cast<int>(sy * (B - 5 - i * division)));
      }
    }
    return mapping;
  }

  // A whole-number start gets two decimals, any other three; more where they would read the
  // same.
  const bool wholeStart = yStart == std::trunc(yStart);
  std::vector<double> values;
  for (int i = 1; i <= 9; i += 2) values.push_back(yStart + i * yStep);
  const std::vector<std::string> yTexts = DistinctLabels(values, wholeStart ? 2 : 3);
  const YLabels placed = placeYLabels(yTexts);
  for (int i = 1; i <= 10; ++i) {
    const double yi = B - i * dy;
    line(X(L), Y(yi), X(L + 10 * dx), Y(yi), kPaleEdge);
    line(X(L - 3), Y(yi), X(L + 3), Y(yi), kBlack);
    if (i % 2 == 1 && yLabels) {
      const int y = static_cast<int>(sy * (B - 5 - i * dy));
      drawYLabel(placed, yTexts[static_cast<std::size_t>(i / 2)], y);
    }
  }
  return mapping;
}
