#include "app/sensitivity_table.h"

#include <algorithm>
#include <utility>

#include "analysis/sensitivity.h"
#include "netlist/element_names.h"

namespace {

bool IsTwoTerminal(ElementKind kind) {
  return kind == ElementKind::Resistor || kind == ElementKind::Capacitor ||
         kind == ElementKind::Inductor;
}

// The names of the elements at `indices`, as NameElements gives them. A resistor's,
// capacitor's or inductor's is its kind's letter and its place among its kind, found in one
// pass that keeps no names; a transistor's or op-amp's depends on every name before it, and
// then every element is named.
std::vector<std::string> NamesOf(const ElementList& elements,
                                 const std::vector<std::size_t>& indices) {
  std::vector<std::string> names(indices.size());
  const bool fourLine = std::any_of(indices.begin(), indices.end(), [&](std::size_t i) {
    return !IsTwoTerminal(elements[i].kind);
  });
  if (fourLine) {
    const std::vector<ElementName> all = NameElements(elements);
    for (std::size_t k = 0; k < indices.size(); ++k) names[k] = all.at(indices[k]).name;
    return names;
  }
  const std::size_t last = indices.empty() ? 0 : *std::max_element(indices.begin(), indices.end());
  std::size_t counts[3] = {0, 0, 0};
  const char letters[3] = {'R', 'C', 'L'};
  for (std::size_t i = 0; i <= last && i < elements.size(); ++i) {
    const ElementKind kind = elements[i].kind;
    if (!IsTwoTerminal(kind)) continue;
    const std::size_t k = static_cast<std::size_t>(kind);
    ++counts[k];
    for (std::size_t at = 0; at < indices.size(); ++at) {
      if (indices[at] == i) names[at] = letters[k] + std::to_string(counts[k]);
    }
  }
  return names;
}

SensitivityTable TableOf(const AnalysisModel& model, double frequency, SensitivityPoint point,
                         bool ordered) {
  const ElementList& elements = model.matrices().elements;
  std::vector<ParameterSensitivity> parameters =
      ordered ? std::move(point.parameters) : ByMagnitudeSensitivity(std::move(point.parameters));
  std::vector<std::size_t> indices;
  for (const ParameterSensitivity& p : parameters) indices.push_back(p.element);
  const std::vector<std::string> names = NamesOf(elements, indices);

  SensitivityTable table;
  table.frequency = frequency;
  table.point = point.point;
  for (std::size_t k = 0; k < parameters.size(); ++k) {
    const ParameterSensitivity& p = parameters[k];
    SensitivityRow row;
    row.element = names[k];
    row.parameter = ParameterNames(elements[p.element].kind)[static_cast<std::size_t>(p.parameter)];
    row.value = p.value;
    row.magnitude = p.magnitude;
    row.phaseDeg = p.phaseDeg;
    table.rows.push_back(std::move(row));
  }
  return table;
}

}  // namespace

// compat: L89 every parameter by its element's name, ordered by |S|
SensitivityTable SensitivityTableAt(const AnalysisModel& model, double frequency) {
  return TableOf(model, frequency,
                 ComputeSensitivities(model.network(), model.matrices(), frequency), false);
}

SensitivityTable LargestSensitivityTableAt(const AnalysisModel& model, double frequency,
                                           std::size_t count) {
  return TableOf(model, frequency,
                 ComputeLargestSensitivities(model.network(), model.matrices(), frequency, count),
                 true);
}

SensitivityTable Largest(SensitivityTable table, std::size_t count) {
  if (table.rows.size() > count) table.rows.resize(count);
  return table;
}
