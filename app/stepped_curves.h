#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/analysis_model.h"
#include "app/element_step.h"
#include "app/view_settings.h"
#include "errors/errors.h"
#include "netlist/element_names.h"

// The stepped curves of what is shown: the file's model with one element parameter set to each
// of the step's values (WithEdits), swept on the view's axis and explored as the view is, so
// that each is bit for bit what the file with that value written in shows.

struct SteppedCurve {
  double value = 0.0;
  // The model with the value in; empty when its sweep stopped, with `failure` saying how and
  // `error` its short text ("error 20: Matrix not invertible").
  std::optional<AnalysisModel> model;
  std::optional<FatalErrorException> failure;
  std::string error;
};

struct SteppedCurves {
  ElementStep step;
  std::string name;  // the parameter as FindParameter found it: "R3", "T1.h21"
  ParameterRef ref;
  double nominalValue = 0.0;         // the file's own value of it
  std::vector<SteppedCurve> curves;  // one per value, in the step's order
};

// Every parameter a step can name in a file, in file order, in the file's bytes: "R1" for a
// resistor, capacitor or inductor, "T1.h11" … for each parameter of a transistor or op-amp.
std::vector<std::string> StepParameterNames(const ElementList& elements);

// The step with its name in the file's bytes: a name typed in UTF-8 (on a command line, in the
// page) that is the UTF-8 form of a name of the file (a transistor's or op-amp's before its
// parameter) takes that name's Windows-1252 bytes; any other name stays as it is.
ElementStep InFileBytes(ElementStep step, const ElementList& elements);

// The parameter the step names in the file of `matrices`, with every value checked as the
// reader checks the file's: empty and the reference set when the step is possible, else a
// usage message that names the name or the value.
std::string ResolveElementStep(const ElementStep& step, const ElementMatrices& matrices,
                               ParameterRef& ref);

// The curves of the step for the file's model as it stands (swept on the settings' axis) and
// the settings' exploration. Throws std::invalid_argument with ResolveElementStep's message
// when the step is not possible; a value whose sweep stops gives a curve without a model.
SteppedCurves MakeSteppedCurves(const AnalysisModel& fileModel, const ViewSettings& settings,
                                const ElementStep& step);

// The stepped curves kept between repaints: made anew when the step, the run, the axis the
// file's model was swept on or the exploration change, and after Forget.
class SteppedCurveCache {
 public:
  // Nothing when the settings hold no step or the step is not possible for this file (its
  // message is then in error()).
  const SteppedCurves* Shown(const AnalysisModel& fileModel, const ViewSettings& settings, int run);
  const std::string& error() const { return error_; }
  void Forget();

 private:
  std::optional<SteppedCurves> curves_;
  std::string error_;
  bool made_ = false;
  int run_ = -1;
  FrequencyAxis axis_ = FrequencyAxis::Linear;
  ViewSettings made_for_;
};
