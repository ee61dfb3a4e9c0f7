#pragma once

// The sensitivities of H at one frequency as every front end lists them: each element
// parameter by the element's name and the parameter's, ordered by |S|, largest first.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/one_point.h"
#include "app/analysis_model.h"

struct SensitivityRow {
  std::string element;         // the element's name, the file's bytes (R1, T1, "OP 1#2")
  std::string_view parameter;  // "value" for R, C and L, else "h21", "rIn", …
  double value = 0.0;          // the parameter as the file gives it
  double magnitude = 0.0;      // S = (p/|H|) d|H|/dp
  double phaseDeg = 0.0;       // p dphi/dp, degrees
};

struct SensitivityTable {
  double frequency = 0.0;  // hertz
  PointResult point;       // |H| and the phase there, as the sweep computes them
  std::vector<SensitivityRow> rows;
};

// Every parameter of the model's elements at `frequency` (Hz, above 0), ordered by |S| (ties
// in file order, NaN last). Throws FatalErrorException as the sweep does at that frequency.
SensitivityTable SensitivityTableAt(const AnalysisModel& model, double frequency);

// The same table's first `count` rows, computed without keeping or naming the others (a file
// may hold millions of elements).
SensitivityTable LargestSensitivityTableAt(const AnalysisModel& model, double frequency,
                                           std::size_t count);

// The first `count` rows of `table` (all of them when it has fewer).
SensitivityTable Largest(SensitivityTable table, std::size_t count);
