#pragma once

// The impedance view ("Impedanzen"): |Zin| and |Zout| with their phases on the Bode charts'
// frequency axis, from the two-port of the shown model (SweepTwoPort, the values vizerad-cli
// two-port prints).

#include <vector>

#include "analysis/impedance_values.h"
#include "app/analysis_model.h"
#include "app/screens.h"
#include "app/view_settings.h"
#include "netlist/complex.h"

struct ImpedanceCurves {
  BodeCurves zin;   // |Zin| in ohms, its phase in degrees
  BodeCurves zout;  // |Zout| in ohms, its phase in degrees
  // At the source frequency (the results' last point); NaN without results.
  Complex zinAtSource{};
  Complex zoutAtSource{};
};

// The curves at the N + 2 sweep points of the shown model, the source-frequency point left out
// of the curves as BuildCurves leaves it out; the phases unwrapped on the engineer's chart as
// ChartCurves unwraps H's. Empty curves without results. Throws FatalErrorException as
// SweepTwoPort does.
ImpedanceCurves ShownImpedanceCurves(const AnalysisModel& shown, const ViewSettings& settings);

// Both curves of one chart end to end, as the chart spans its axes over them.
std::vector<CurvePoint> BothCurves(const ImpedanceCurves& curves, bool magnitude);
