#include "charts/pole_zero_chart.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "draw/panels.h"
#include "draw/primitives.h"

namespace {

constexpr double kTwoPi = 6.2831853;
constexpr ColorWord kPoleColour = RgbWord(191, 0, 0);
constexpr ColorWord kZeroColour = RgbWord(0, 0, 170);
constexpr ColorWord kAxisGrey = RgbWord(150, 150, 150);

// The SI prefix for values up to `largest` hertz, and its factor.
struct Prefix {
  const char* unit;
  double factor;
};
Prefix PrefixFor(double largest) {
  static constexpr Prefix kPrefixes[] = {{"pHz", 1e-12}, {"nHz", 1e-9}, {"uHz", 1e-6},
                                         {"mHz", 1e-3},  {"Hz", 1.0},   {"kHz", 1e3},
                                         {"MHz", 1e6},   {"GHz", 1e9},  {"THz", 1e12}};
  Prefix chosen = kPrefixes[0];
  for (const Prefix& prefix : kPrefixes) {
    if (largest >= prefix.factor) chosen = prefix;
  }
  return chosen;
}

// The real axis from lo to hi as the frame's linear ticks divide it: ten divisions of a step of
// 1, 2 or 5 x 10^n from a multiple of it, so that every label is a round value and 0 lies on a
// grid line. The range handed to the frame lies a millionth of a step inside, where its ticks
// come out as that step; a step whose ticks do not is passed over for the next.
DataRange RoundRealAxis(double lo, double hi) {
  const double span = hi - lo;
  if (!(span > 0.0) || !std::isfinite(span)) return {lo, hi};
  double decade = std::pow(10.0, std::floor(std::log10(span / 10.0)));
  for (int attempt = 0; attempt < 12; ++attempt) {
    for (const double mantissa : {1.0, 2.0, 5.0}) {
      const double step = mantissa * decade;
      if (10.0 * step < span) continue;
      for (const double first : {std::floor(lo / step), std::floor(lo / step) - 1.0}) {
        const double start = first * step;
        if (start + 10.0 * step < hi) continue;
        const DataRange inside{start + 1e-6 * step, start + 10.0 * step - 1e-6 * step};
        const AxisTicks ticks = ComputeAxisTicks(inside.lo, inside.hi);
        if (std::fabs(ticks.step - step) <= 1e-9 * step &&
            std::fabs(ticks.start - start) <= 1e-9 * step) {
          return inside;
        }
      }
    }
    decade *= 10.0;
  }
  return {lo, hi};
}

bool Shown(const PoleZeroRoot& root, double reach) {
  return std::hypot(root.s.re, root.s.im) / kTwoPi <= reach;
}

}  // namespace

PoleZeroChartRange PoleZeroRange(const PolesAndZeros& roots, const NetworkDescription& network) {
  const double reach = kPoleZeroChartReach * std::max(network.endFrequency, 0.0);
  PoleZeroChartRange range;
  double reLo = 0.0, reHi = 0.0, imHi = 0.0;
  for (const std::vector<PoleZeroRoot>* list : {&roots.poles, &roots.zeros}) {
    for (const PoleZeroRoot& root : *list) {
      if (!Shown(root, reach)) {
        range.beyond += root.multiplicity;
        continue;
      }
      reLo = std::min(reLo, root.s.re / kTwoPi);
      reHi = std::max(reHi, root.s.re / kTwoPi);
      imHi = std::max(imHi, std::fabs(root.s.im) / kTwoPi);
    }
  }
  double span = std::max(reHi - reLo, 2.0 * imHi);
  // Roots at the origin alone, or none: a tenth of the sweep's end frequency around it.
  if (!(span > 0.0)) span = std::max(network.endFrequency, 1.0) * 0.2;
  const double margin = 0.1 * span;
  range.re = {reLo - margin, reHi + margin};
  range.im = {-std::max(imHi, 0.5 * span) - margin, std::max(imHi, 0.5 * span) + margin};
  return range;
}

void DrawPoleZeroChart(Canvas& canvas, const ScreenLayout& layout,
                       const NetworkDescription& network, const PoleZeroChartData& data,
                       const RefRect& rect) {
  const PolesAndZeros none;
  const PolesAndZeros& roots = data.roots ? *data.roots : none;
  const PoleZeroChartRange range = PoleZeroRange(roots, network);
  // compat: C83 the axes in hertz with an SI prefix, labelled at round values
  const double largest = std::max({std::fabs(range.re.lo), std::fabs(range.re.hi),
                                   std::fabs(range.im.lo), std::fabs(range.im.hi)});
  const Prefix prefix = PrefixFor(largest);
  const ChartTexts texts{"Poles and Zeros", "Re s/2pi", prefix.unit, "Im s/2pi", prefix.unit};
  ChartScales scales;
  scales.engineersChart = true;
  const double k = 1.0 / prefix.factor;
  const ChartMapping mapping =
      DrawChartFrame(canvas, layout, rect, RoundRealAxis(range.re.lo * k, range.re.hi * k),
                     {range.im.lo * k, range.im.hi * k}, texts, scales);
  const double sx = layout.scaleX, sy = layout.scaleY;
  const double px0 = sx * (rect.left + 40), py0 = sy * (rect.bottom - 40);
  const auto toPixel = [&](double re, double im) {
    return PixelPoint{
        static_cast<int>(px0 + (re * k - mapping.originX) * mapping.refPerUnitX * sx),
        static_cast<int>(py0 - (im * k - mapping.originY) * mapping.refPerUnitY * sy)};
  };
  // The plot inside the axes; the markers stay within it.
  const PixelRect plot{
      static_cast<int>(sx * (rect.left + 40)) + 1, static_cast<int>(sy * (rect.top + 40)),
      static_cast<int>(sx * (rect.right - 20)), static_cast<int>(sy * (rect.bottom - 40))};
  const ClipScope clip(canvas, plot);
  // compat: C83 the axes of the s-plane through the origin
  const PixelPoint origin = toPixel(0.0, 0.0);
  canvas.Line({origin.x, plot.top}, {origin.x, plot.bottom}, {kAxisGrey});
  canvas.Line({plot.left, origin.y}, {plot.right, origin.y}, {kAxisGrey});

  const double reach = kPoleZeroChartReach * std::max(network.endFrequency, 0.0);
  const int half = std::max(3, static_cast<int>(3.0 * sx));
  const TextStyle count{{"Arial", std::max(8, static_cast<int>(10.0 * sy))}, kBlack};
  const auto multiplicity = [&](PixelPoint at, int m) {
    if (m > 1)
      DrawText(canvas, at.x + half + 2, at.y - half - count.font.height / 2, count, "%d", m);
  };
  // compat: C84 zeros as circles, poles as crosses over them, the multiplicity beside
  for (const PoleZeroRoot& zero : roots.zeros) {
    if (!Shown(zero, reach)) continue;
    const PixelPoint at = toPixel(zero.s.re / kTwoPi, zero.s.im / kTwoPi);
    canvas.Ellipse({at.x - half, at.y - half, at.x + half + 1, at.y + half + 1}, {kZeroColour},
                   kWhite);
    multiplicity(at, zero.multiplicity);
  }
  for (const PoleZeroRoot& pole : roots.poles) {
    if (!Shown(pole, reach)) continue;
    const PixelPoint at = toPixel(pole.s.re / kTwoPi, pole.s.im / kTwoPi);
    canvas.Line({at.x - half, at.y - half}, {at.x + half + 1, at.y + half + 1}, {kPoleColour});
    canvas.Line({at.x - half, at.y + half}, {at.x + half + 1, at.y - half - 1}, {kPoleColour});
    multiplicity(at, pole.multiplicity);
  }
  const TextStyle note{{"Arial", std::max(8, static_cast<int>(11.0 * sy))}, kBlack};
  std::string text;
  if (!data.roots) {
    text = "H has no poles and zeros";
  } else if (range.beyond > 0) {
    text = std::to_string(range.beyond) + (range.beyond == 1 ? " root" : " roots") +
           " beyond the chart";
  }
  if (!text.empty()) {
    const int width = TextWidth(canvas, note.font, text.c_str());
    DrawText(canvas, plot.right - width - 4, plot.top + 2, note, "%s", text.c_str());
  }
}

// compat: C85 the dominant poles: nearest the imaginary axis
std::vector<PoleZeroRoot> DominantPoles(const PolesAndZeros& roots, std::size_t count) {
  std::vector<PoleZeroRoot> upper;
  for (const PoleZeroRoot& pole : roots.poles) {
    if (pole.s.im >= 0.0) upper.push_back(pole);
  }
  std::stable_sort(upper.begin(), upper.end(), [](const PoleZeroRoot& a, const PoleZeroRoot& b) {
    if (std::fabs(a.s.re) != std::fabs(b.s.re)) return std::fabs(a.s.re) < std::fabs(b.s.re);
    return std::hypot(a.s.re, a.s.im) < std::hypot(b.s.re, b.s.im);
  });
  if (upper.size() > count) upper.resize(count);
  return upper;
}
