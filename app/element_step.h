#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// One element parameter stepped through a few values: what the user asks for with
// `--step NAME=VALUES`, the window's "Element variieren..." and the page's form. The name is
// looked up in the file when it is shown (FindParameter, netlist/element_names.h).
struct ElementStep {
  std::string element;         // "R3", "T1.h21", "OP1.rIn", as typed
  std::vector<double> values;  // 1 to kMaxStepValues, in the order given

  bool operator==(const ElementStep&) const = default;
};

inline constexpr std::size_t kMaxStepValues = 50;

// A number as the file's element lines read one: decimal digits with an optional unit letter
// directly behind (p n u m k M G), "2.2k" is 2.2 × 1000. Anything else behind the number, and
// a text without a number, give nothing.
std::optional<double> ReadStepNumber(std::string_view text);

struct StepValuesRead {
  std::vector<double> values;  // empty when the text is refused
  std::string error;           // a usage message naming the text
};
// "V1,V2,…", "lin:FROM:TO:COUNT" (COUNT values in equal steps) or "log:FROM:TO:COUNT" (in
// equal ratios, FROM and TO above 0), COUNT from 2; at most kMaxStepValues values. FROM and
// TO are the first and the last value exactly.
StepValuesRead ReadStepValues(std::string_view text);

struct ElementStepRead {
  std::optional<ElementStep> step;
  std::string error;
};
// "NAME=VALUES", split at the last "=" (a name line may hold one; a value holds none). The
// error names the offending text ("'x' is not a number").
ElementStepRead ReadElementStep(std::string_view text);

// The values as the user types them back: "1k,2.2k" is written "1000,2200".
std::string StepValuesText(const std::vector<double>& values);
