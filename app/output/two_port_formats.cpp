/*
 * Turns the two-port parameters of the shown circuit into text. ShownTwoPort computes the sweep
 * and FormatTwoPort hands it to the CSV, JSON or Touchstone writer. CSV and JSON pair the array
 * from Values with kTwoPortParameterNames by position, so both orders must stay the same, while
 * Touchstone reads the S parameters directly. In a sweep, frequencies[k] belongs to points[k].
 */
#include "app/output/two_port_formats.h"

#include <array>
#include <cmath>
#include <nlohmann/json.hpp>

#include "app/output/diagnostics.h"
#include "app/output/result_formats.h"
#include "errors/errors.h"

TwoPortSweep ShownTwoPort(const ShownModel& shown, double z0) {
  const AnalysisModel& model = shown.model;
  return SweepTwoPort(shown.description, WithoutPortImpedances(model.matrices()),
                      model.results().frequencies, z0, model.execution());
}

namespace {

constexpr std::size_t kParameterCount = std::size(kTwoPortParameterNames);

// The values of one point in the order of kTwoPortParameterNames.
std::array<Complex, kParameterCount> Values(const TwoPortPoint& p) {
  // S21 stands before S12, as in the name table. A value too many fails to compile, but a missing
  // one is silently default-filled, so change both lists together.
  return {p.y.y11, p.y.y12, p.y.y21, p.y.y22, p.z.z11, p.z.z12, p.z.z21,
          p.z.z22, p.s.s11, p.s.s21, p.s.s12, p.s.s22, p.zin,   p.zout};
}

nlohmann::json JsonNumber(double value) {
  // JSON has no literal for NaN or infinity.
  if (!std::isfinite(value)) return nullptr;
  return value;
}

}  // namespace

// compat: L61 the parameters in their order, one row per point, the source row last
std::string FormatTwoPortCsv(const TwoPortSweep& sweep) {
  std::string text = "k,frequency_hz";
  // Each name gives two columns, so the 14 names after k and frequency_hz make 30 columns, as the
  // row loop below writes them.
  for (const char* name : kTwoPortParameterNames) {
    text += ',';
    text += name;
    text += "_re,";
    text += name;
    text += "_im";
  }
  text += '\n';
  for (std::size_t k = 0; k < sweep.points.size(); ++k) {
    text += std::to_string(k);
    text += ',';
    text += FormatNumber(sweep.frequencies[k]);
    for (const Complex& value : Values(sweep.points[k])) {
      text += ',';
      text += FormatNumber(value.re);
      text += ',';
      text += FormatNumber(value.im);
    }
    text += '\n';
  }
  return text;
}

// compat: L61 null for a value that is not finite
std::string FormatTwoPortJson(const TwoPortSweep& sweep, const std::string& file) {
  // ordered_json keeps the keys as inserted; the plain json type would sort them by name.
  nlohmann::ordered_json document;
  // dump throws on a string that is not valid UTF-8, hence the conversion.
  document["file"] = TextAsUtf8(file);
  document["z0"] = JsonNumber(sweep.referenceImpedance);
  nlohmann::ordered_json points = nlohmann::ordered_json::array();
  for (std::size_t k = 0; k < sweep.points.size(); ++k) {
    nlohmann::ordered_json point;
    point["k"] = k;
    point["frequency_hz"] = JsonNumber(sweep.frequencies[k]);
    const auto values = Values(sweep.points[k]);
    for (std::size_t i = 0; i < kParameterCount; ++i) {
      const std::string name = kTwoPortParameterNames[i];
      point[name + "_re"] = JsonNumber(values[i].re);
      point[name + "_im"] = JsonNumber(values[i].im);
    }
    points.push_back(std::move(point));
  }
  document["points"] = std::move(points);
  return document.dump(2) + "\n";
}

// compat: L62 Touchstone 1.1, sweep points only, strictly ascending, exact numbers
std::string FormatTouchstone(const TwoPortSweep& sweep, const std::string& file,
                             const std::string& circuitName) {
  const std::string z0 = FormatNumber(sweep.referenceImpedance);
  std::string text;
  text += "! Two-port S parameters written by vizerad-cli two-port\n";
  // A raw line feed in a name would end the "!" comment and leave the rest to be read as data.
  text += "! Network data file: " + EscapeControls(TextAsUtf8(file)) + "\n";
  text += "! Circuit: " + EscapeControls(TextAsUtf8(circuitName)) + "\n";
  text += "! Reference impedance " + z0 + " ohm at both ports; node 1 is port 1, node 2 port 2,\n";
  text += "! without the source's internal impedance and the load\n";
  text += "# HZ S RI R " + z0 + "\n";
  text += "! f S11re S11im S21re S21im S12re S12im S22re S22im\n";
  // The sweep's points are 0 .. N + 1; the last point, the source frequency, is not one.
  const std::size_t sweepPoints = sweep.points.empty() ? 0 : sweep.points.size() - 1;
  bool first = true;
  double last = 0.0;
  for (std::size_t k = 0; k < sweepPoints; ++k) {
    const double frequency = sweep.frequencies[k];
    // The first point is written whatever its frequency, so a sweep may start at 0 although last
    // does too. Frequencies 10, 10, 20 give the rows 10 and 20; the negated test also drops a NaN
    // after the first row.
    if (!first && !(frequency > last)) continue;
    first = false;
    last = frequency;
    const TwoPortS& s = sweep.points[k].s;
    text += FormatNumber(frequency);
    // Touchstone 1 fixes this order for two-ports, S21 before S12.
    for (const Complex& value : {s.s11, s.s21, s.s12, s.s22}) {
      text += ' ';
      text += FormatNumber(value.re);
      text += ' ';
      text += FormatNumber(value.im);
    }
    text += '\n';
  }
  return text;
}

std::string FormatTwoPort(TwoPortFormat format, const TwoPortSweep& sweep, const std::string& file,
                          const std::string& circuitName) {
  switch (format) {
    case TwoPortFormat::Csv: return FormatTwoPortCsv(sweep);
    case TwoPortFormat::Json: return FormatTwoPortJson(sweep, file);
    case TwoPortFormat::Touchstone: break;
  }
  return FormatTouchstone(sweep, file, circuitName);
}
