/*
 * Writes a sensitivity table as JSON or as aligned text columns. Both forms walk table.rows in
 * order and convert element names with TextAsUtf8. The JSON keeps the doubles, while the text
 * rounds them with Short and works in two passes: it makes all cells first, then takes each
 * column's width from its widest entry and pads the lines.
 */
#include "app/output/sensitivity_formats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <vector>

#include "analysis/sensitivity.h"
#include "app/output/diagnostics.h"

namespace {

nlohmann::ordered_json JsonNumber(double value) {
  if (!std::isfinite(value)) return nullptr;
  return value;
}

// %.6g, "nan" where the value is not a number.
std::string Short(double value) {
  // printf may write a NaN with a sign, so its spelling is fixed here; infinities are left to the
  // format.
  if (std::isnan(value)) return "nan";
  char text[32];
  std::snprintf(text, sizeof text, "%.6g", value);
  return text;
}

// The number of characters a UTF-8 text takes in a terminal's column, one a code point.
std::size_t Width(const std::string& text) {
  return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
    // Bytes of the form 10xxxxxx continue a code point and are not counted: the two bytes CE A9 of
    // an omega count as one.
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
}

void Pad(std::string& line, const std::string& cell, std::size_t width, bool right) {
  // The sizes are unsigned: without the test, a cell wider than its column would wrap round to a
  // huge fill.
  const std::size_t fill = width > Width(cell) ? width - Width(cell) : 0;
  if (right) line.append(fill, ' ');
  line += cell;
  if (!right) line.append(fill, ' ');
}

}  // namespace

// compat: O25 the members and their order; null where a value is not finite
std::string FormatSensitivityJson(const SensitivityTable& table, const std::string& file) {
  nlohmann::ordered_json document;
  document["file"] = TextAsUtf8(file);
  document["frequency_hz"] = JsonNumber(table.frequency);
  nlohmann::ordered_json elements = nlohmann::ordered_json::array();
  for (const SensitivityRow& row : table.rows) {
    nlohmann::ordered_json entry;
    entry["name"] = TextAsUtf8(row.element);
    entry["parameter"] = std::string(row.parameter);
    entry["value"] = JsonNumber(row.value);
    entry["magnitude_sensitivity"] = JsonNumber(row.magnitude);
    entry["phase_sensitivity_deg"] = JsonNumber(row.phaseDeg);
    elements.push_back(std::move(entry));
  }
  document["elements"] = std::move(elements);
  return document.dump(2) + "\n";
}

// compat: O25 a table with dB per 1 % as S · 0.0868589
std::string FormatSensitivityText(const SensitivityTable& table) {
  std::string text = "Sensitivities of H = U2/U1 at " + Short(table.frequency) +
                     " Hz (|H| = " + Short(table.point.magnitude) +
                     ", phase = " + Short(table.point.phaseDeg) + " deg)\n";
  // The heading sets the number of columns. Each row below must have its six cells in the same
  // order, as widths is indexed by cell.
  const std::vector<std::string> heading = {"element", "parameter",  "value",
                                            "S",       "dB per 1 %", "phase deg"};
  std::vector<std::vector<std::string>> cells;
  for (const SensitivityRow& row : table.rows) {
    cells.push_back({TextAsUtf8(row.element), std::string(row.parameter), Short(row.value),
                     Short(row.magnitude),
                     Short(row.magnitude * kDecibelsPerPercentPerUnitSensitivity),
                     Short(row.phaseDeg)});
  }
  std::vector<std::size_t> widths;
  // Starting from the titles keeps a column at least as wide as its heading, and lets a table
  // without rows still print the heading line.
  for (const std::string& title : heading) widths.push_back(Width(title));
  for (const std::vector<std::string>& line : cells) {
    for (std::size_t c = 0; c < line.size(); ++c) widths[c] = std::max(widths[c], Width(line[c]));
  }
  auto write = [&](const std::vector<std::string>& line) {
    std::string out;
    for (std::size_t c = 0; c < line.size(); ++c) {
      if (c > 0) out += "  ";
      // The first two columns hold names and are aligned left; from the third on they are numbers,
      // aligned right.
      Pad(out, line[c], widths[c], c >= 2);
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    text += out + "\n";
  };
  write(heading);
  for (const std::vector<std::string>& line : cells) write(line);
  return text;
}
