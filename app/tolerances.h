#pragma once

// Monte Carlo tolerances: the list of tolerances, the elements it names, the values each run
// draws and the envelope of the runs' results. Every draw is a function of the seed, the run
// and the element alone (a counter-based generator), so a run gives the same values on every
// machine, in every order and on any number of threads.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/tolerance_settings.h"
#include "netlist/element_names.h"
#include "netlist/network.h"

// One entry of the list: a kind letter (R, C, L) or an element's name (R3, T1, T1.h21, OP1.rIn)
// and the tolerance as a fraction (5% is 0.05), 0 <= fraction < 1.
struct ToleranceEntry {
  std::string target;
  double fraction = 0.0;
};
struct ToleranceListParse {
  std::vector<ToleranceEntry> entries;
  std::string error;  // empty when the list is read
};
// "R=5%,C=10%,T1.h21=2%": entries parted by commas, each TARGET=P% with P a decimal number from
// 0 up to, not including, 100; the target is the text before the last "=" (a name may hold
// blanks). An empty list, an entry without "=" or "%", a bad number, a tolerance of 100 % or
// more, or a target given twice is refused with a message that names the entry.
ToleranceListParse ParseToleranceList(std::string_view text);

// One parameter that every run draws anew: its name in the output ("R3", "T1.h21"), its value
// in the file and its tolerance.
struct ToleranceDraw {
  ParameterRef ref;
  std::string name;
  double nominal = 0.0;
  double fraction = 0.0;
};
struct ToleranceResolution {
  std::vector<ToleranceDraw> draws;  // in file order, a transistor's parameters in their order
  std::string error;                 // empty when every entry names something
};
// The parameters the entries name in the file's elements. A kind letter takes every element of
// that kind (an error when the file has none), a transistor's or op-amp's name all of its
// parameters; a name's own tolerance overrides its kind's, a parameter's its element's.
ToleranceResolution ResolveTolerances(std::span<const ToleranceEntry> entries,
                                      const ElementList& elements);

// What every run draws, and how.
struct TolerancePlan {
  std::vector<ToleranceDraw> draws;
  ToleranceDistribution distribution = ToleranceDistribution::Uniform;
  std::uint64_t seed = 1;
  int runs = 1;
};
// The runs and the seed as typed: a whole number from 1 to kMaxToleranceRuns, and one from 0
// to 2^64 - 1, without blanks or signs; nothing otherwise.
std::optional<int> ReadToleranceRuns(const std::string& text);
std::optional<std::uint64_t> ReadToleranceSeed(const std::string& text);

// The tolerances of a form (the window's dialog, the page's form): the list, the runs and the
// seed as typed and the distribution chosen; `error` why not (the list's reason, or that of
// the runs or the seed, in this order). The file is not asked: MakeTolerancePlan does that.
struct ToleranceFormResult {
  std::optional<ToleranceSettings> settings;
  std::string error;
};
ToleranceFormResult ReadToleranceForm(const std::string& list, const std::string& runs,
                                      ToleranceDistribution distribution, const std::string& seed);

// The plan of `settings` for a file's elements; `error` set (and no draws) when the list is
// refused or names nothing of the file.
struct TolerancePlanResult {
  TolerancePlan plan;
  std::string error;
};
TolerancePlanResult MakeTolerancePlan(const ToleranceSettings& settings,
                                      const ElementList& elements);

// The relative deviation d of draw `draw` (the place of the parameter in the file: element and
// parameter index) in run `run`, |d| <= fraction: uniform in [-t, t), or Gaussian with
// sigma = t/3, drawn again while outside [-t, t]. The value drawn is nominal * (1 + d).
double DrawnDeviation(std::uint64_t seed, int run, ParameterRef ref, double fraction,
                      ToleranceDistribution distribution);
// The values of run `run`, one edit a draw of the plan, in its order.
std::vector<ParameterEdit> RunEdits(const TolerancePlan& plan, int run);

// The natural logarithm from the four basic operations and frexp alone, the same double on
// every machine (the C libraries of the desktop and the browser round their log differently).
// Within a few units in the last place of the true value; x > 0 and finite.
double PortableLog(double x);

// The smallest and largest magnitude and unwrapped phase over the runs, point by point; a
// point's non-finite values stay out (a point no run gives a finite value stays NaN). The
// same for any order in which the runs are added or envelopes merged.
struct ToleranceEnvelope {
  std::vector<double> magnitudeMin, magnitudeMax;
  std::vector<double> phaseMinDeg, phaseMaxDeg;
  int runs = 0;
  void Add(std::span<const double> magnitude, std::span<const double> phaseUnwrappedDeg);
  void Merge(const ToleranceEnvelope& other);
};
