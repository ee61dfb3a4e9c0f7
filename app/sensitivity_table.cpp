#include "app/sensitivity_table.h"

#include <utility>

#include "analysis/sensitivity.h"
#include "netlist/element_names.h"

// compat: L89 every parameter by its element's name, ordered by |S|
SensitivityTable SensitivityTableAt(const AnalysisModel& model, double frequency) {
  const ElementMatrices& matrices = model.matrices();
  SensitivityPoint point = ComputeSensitivities(model.network(), matrices, frequency);
  const std::vector<ElementName> names = NameElements(matrices.elements);
  std::vector<const std::string*> nameOf(matrices.elements.size(), nullptr);
  for (const ElementName& name : names) nameOf.at(name.index) = &name.name;

  SensitivityTable table;
  table.frequency = frequency;
  table.point = point.point;
  for (const ParameterSensitivity& p : ByMagnitudeSensitivity(std::move(point.parameters))) {
    SensitivityRow row;
    row.element = *nameOf.at(p.element);
    const ElementKind kind = names.at(p.element).kind;
    row.parameter = ParameterNames(kind)[static_cast<std::size_t>(p.parameter)];
    row.value = p.value;
    row.magnitude = p.magnitude;
    row.phaseDeg = p.phaseDeg;
    table.rows.push_back(std::move(row));
  }
  return table;
}

SensitivityTable Largest(SensitivityTable table, std::size_t count) {
  if (table.rows.size() > count) table.rows.resize(count);
  return table;
}
