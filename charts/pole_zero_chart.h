#pragma once

// The pole-zero chart: the s-plane in hertz (s / 6.2831853), poles as crosses and zeros as
// circles, a root's multiplicity written beside it; and the dominant poles the information
// panel lists.

#include <optional>
#include <vector>

#include "analysis/poles_zeros.h"
#include "charts/axes.h"
#include "draw/canvas.h"
#include "draw/layout.h"
#include "netlist/network.h"

// What the chart shows: the roots of the network's H, or none where H has none to show (its
// node matrix singular at every s).
struct PoleZeroChartData {
  std::optional<PolesAndZeros> roots;
};

// The data range of the chart: the roots up to kPoleZeroChartReach times the sweep's end
// frequency, the origin always, a tenth of the range beyond them on each side. The axes are
// the real and imaginary parts of s / 6.2831853 in hertz.
inline constexpr double kPoleZeroChartReach = 10.0;
struct PoleZeroChartRange {
  DataRange re;    // hertz
  DataRange im;    // hertz
  int beyond = 0;  // roots (multiplicities counted) farther out than the chart shows
};
PoleZeroChartRange PoleZeroRange(const PolesAndZeros& roots, const NetworkDescription& network);

// Titled "Poles and Zeros", the x axis "Re s/2pi in [..Hz]", the y axis "Im s/2pi in [..Hz]"
// with SI prefixes; the axes through the origin drawn grey; a zero as a blue circle and a pole
// as a red cross (over the zeros), the multiplicity beside a multiple root; the count of the
// roots beyond the chart in its top right corner.
void DrawPoleZeroChart(Canvas& canvas, const ScreenLayout& layout,
                       const NetworkDescription& network, const PoleZeroChartData& data,
                       const RefRect& rect);

// The poles that dominate the response, those closest to the imaginary axis (then the lower
// |s|), each complex pair once (by its upper root), at most `count` of them.
std::vector<PoleZeroRoot> DominantPoles(const PolesAndZeros& roots, std::size_t count);
