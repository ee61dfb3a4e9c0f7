/*
 * Sweeps a model's two-port and turns its input and output impedance into magnitude and phase
 * curves over frequency. ShownImpedanceCurves takes the points from SweepTwoPort and passes them
 * through CurvesOf, once for each impedance; BothCurves joins two finished curves for one chart.
 * The sweep's last point becomes no curve point but is handed out as a complex value.
 */
#include "app/impedance_view.h"

#include <limits>

#include "analysis/bode_values.h"
#include "analysis/two_port_parameters.h"

namespace {
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The curves of one impedance over the sweep's points, the phase unwrapped as H's is.
BodeCurves CurvesOf(const std::vector<double>& frequencies, const std::vector<Complex>& z,
                    const ViewSettings& settings) {
  std::vector<double> magnitude(z.size());
  std::vector<double> phase(z.size());
  for (std::size_t k = 0; k < z.size(); ++k) {
    magnitude[k] = ImpedanceMagnitude(z[k]);
    phase[k] = ImpedancePhaseDeg(z[k]);
  }
  // Done while the last point is still in the list; on other charts the phases stay as
  // ImpedancePhaseDeg gave them.
  if (BodeChartScales(settings, false).engineersChart) {
    phase = UnwrapPhase(frequencies, phase, settings.frequencyAxis);
  }
  BodeCurves curves;
  // 5 points give curves of 4. The empty case is split off because size() - 1 would wrap round to
  // a huge unsigned count.
  const std::size_t count = z.empty() ? 0 : z.size() - 1;
  curves.magnitudeCurve.resize(count);
  curves.phaseCurve.resize(count);
  for (std::size_t k = 0; k < count; ++k) {
    curves.magnitudeCurve[k] = {frequencies[k], magnitude[k]};
    curves.phaseCurve[k] = {frequencies[k], phase[k]};
  }
  return curves;
}
}  // namespace

// compat: C74 the curves are the two-port's Zin and Zout at the shown model's points
ImpedanceCurves ShownImpedanceCurves(const AnalysisModel& shown, const ViewSettings& settings) {
  ImpedanceCurves curves;
  // Set before the early return, so that a model without results yields NaN and not the members'
  // default of 0, which would read as a short circuit.
  curves.zinAtSource = {kNaN, kNaN};
  curves.zoutAtSource = {kNaN, kNaN};
  const std::vector<double>& frequencies = shown.results().frequencies;
  if (frequencies.empty()) return curves;
  // Z0 enters only the S parameters, which the view does not show.
  const TwoPortSweep sweep =
      SweepTwoPort(shown.network(), WithoutPortImpedances(shown.matrices()), frequencies,
                   kDefaultReferenceImpedance, shown.execution());
  std::vector<Complex> zin(sweep.points.size());
  std::vector<Complex> zout(sweep.points.size());
  for (std::size_t k = 0; k < sweep.points.size(); ++k) {
    zin[k] = sweep.points[k].zin;
    zout[k] = sweep.points[k].zout;
  }
  curves.zin = CurvesOf(frequencies, zin, settings);
  curves.zout = CurvesOf(frequencies, zout, settings);
  curves.zinAtSource = zin.back();
  curves.zoutAtSource = zout.back();
  return curves;
}

// Returns a copy with Zin's points first. The frequency jumps back where Zout's begin, so the list
// suits finding extents, not drawing one line.
std::vector<CurvePoint> BothCurves(const ImpedanceCurves& curves, bool magnitude) {
  const std::vector<CurvePoint>& a = magnitude ? curves.zin.magnitudeCurve : curves.zin.phaseCurve;
  const std::vector<CurvePoint>& b =
      magnitude ? curves.zout.magnitudeCurve : curves.zout.phaseCurve;
  std::vector<CurvePoint> both(a);
  both.insert(both.end(), b.begin(), b.end());
  return both;
}
