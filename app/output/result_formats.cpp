/*
 * Writes an analysed sweep as a CSV table or a JSON object. FormatResults picks the form for what
 * is shown: CSV goes through FormatCsv, both JSON forms through ResultsJson, which takes the
 * object of AnalysisJson and has WithMeasurements add the figures. The Bode values are computed
 * anew on each call and not kept. Points are counted by results.frequencies, and all other arrays
 * are read at the same index.
 */
#include "app/output/result_formats.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "app/output/diagnostics.h"
#include "app/output/measurement_formats.h"
#include "app/output/result_json.h"
#include "errors/shortest_double.h"

// compat: L2 shortest form, nan
std::string FormatNumber(double value) {
  // NaN and the infinities are taken out first, so their spelling is fixed here and ShortestDouble
  // gets finite values only.
  if (std::isnan(value)) return "nan";
  if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
  return ShortestDouble(value);
}

namespace {
// Entry k of a Bode array, NaN where the array does not reach.
double BodeAt(const std::vector<double>& values, std::size_t k) {
  // With 103 frequencies and 101 Bode values, points 101 and 102 get NaN, which the CSV writes as
  // nan and the JSON as null.
  return k < values.size() ? values[k] : std::numeric_limits<double>::quiet_NaN();
}
}  // namespace

// compat: L1 source row last
std::string FormatCsv(const SweepResults& results, const BodeValues& bode) {
  // compat: L10 the first four columns as they always were; the Bode values are appended.
  std::string text =
      "k,frequency_hz,magnitude,phase_deg,magnitude_db,phase_unwrapped_deg,group_delay_s\n";
  // magnitude and phaseDeg are indexed without a check and must be at least as long as
  // frequencies; only the Bode arrays may be shorter.
  for (std::size_t k = 0; k < results.frequencies.size(); ++k) {
    text += std::to_string(k);
    text += ',';
    text += FormatNumber(results.frequencies[k]);
    text += ',';
    text += FormatNumber(results.magnitude[k]);
    text += ',';
    text += FormatNumber(results.phaseDeg[k]);
    text += ',';
    text += FormatNumber(BodeAt(bode.magnitudeDb, k));
    text += ',';
    text += FormatNumber(BodeAt(bode.phaseUnwrappedDeg, k));
    text += ',';
    text += FormatNumber(BodeAt(bode.groupDelay, k));
    text += '\n';
  }
  return text;
}

namespace {
// compat: L2 non-finite as null
nlohmann::json JsonNumber(double value) {
  // JSON has no notation for NaN or an infinity.
  if (!std::isfinite(value)) return nullptr;
  return value;
}
}  // namespace

nlohmann::ordered_json AnalysisJson(const NetworkDescription& network, const SweepResults& results,
                                    const BodeValues& bode, const ReadWarnings& warnings) {
  // An object before its members, as WarningsJson makes them (out of memory must unwind).
  nlohmann::ordered_json document = nlohmann::ordered_json::object();
  // dump throws on a string that is not UTF-8 unless told otherwise, so the name is converted
  // before it enters the document.
  document["circuit_name"] = TextAsUtf8(network.circuitName);
  document["amplitude"] = JsonNumber(network.amplitude);
  document["special_frequency_hz"] = JsonNumber(network.sourceFrequency);
  document["phase_angle_deg"] = JsonNumber(network.phaseAngle);
  document["start_frequency_hz"] = JsonNumber(network.startFrequency);
  document["end_frequency_hz"] = JsonNumber(network.endFrequency);
  document["point_count"] = network.pointCount;
  document["interpolation"] = network.interpolation;
  document["node_count"] = network.nodeCount;
  document["display_mode"] = network.displayMode;
  document["frequency_axis"] = network.frequencyAxis == FrequencyAxis::Logarithmic ? "log" : "lin";
  document["magnitude_scale"] = network.magnitudeScale == MagnitudeScale::Decibel ? "dB" : "linear";
  document["output_amplitude"] = JsonNumber(results.outputAmplitude);
  document["output_phase_rad"] = JsonNumber(results.outputPhaseRad);
  nlohmann::ordered_json points = nlohmann::ordered_json::array();
  for (std::size_t k = 0; k < results.frequencies.size(); ++k) {
    nlohmann::ordered_json point = nlohmann::ordered_json::object();
    // k is the index in the sweep's arrays, counted from 0, and equals the k of the same point's
    // CSV row.
    point["k"] = k;
    point["frequency_hz"] = JsonNumber(results.frequencies[k]);
    point["magnitude"] = JsonNumber(results.magnitude[k]);
    point["phase_deg"] = JsonNumber(results.phaseDeg[k]);
    point["magnitude_db"] = JsonNumber(BodeAt(bode.magnitudeDb, k));
    point["phase_unwrapped_deg"] = JsonNumber(BodeAt(bode.phaseUnwrappedDeg, k));
    point["group_delay_s"] = JsonNumber(BodeAt(bode.groupDelay, k));
    points.push_back(std::move(point));
  }
  // The points are moved, not copied, as a long sweep makes this array by far the largest part of
  // the document; `points` must not be used afterwards.
  document["points"] = std::move(points);
  // compat: L6 without warnings there is no such member, and the output is as it always was.
  if (!warnings.empty()) document["warnings"] = WarningsJson(warnings);
  return document;
}

std::string FormatJson(const NetworkDescription& network, const SweepResults& results,
                       const BodeValues& bode, const ReadWarnings& warnings) {
  return AnalysisJson(network, results, bode, warnings).dump(2) + "\n";
}

// For example, a"b,c becomes "a""b,c", while a text without any of the four characters, an empty
// one included, comes back unquoted.
std::string CsvField(const std::string& text) {
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string quoted = "\"";
  for (char c : text) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + "\"";
}

// The description is the shown one, options included, while matrices and results come from the
// model; the three must describe the same analysis.
BodeValues ShownBodeValues(const ShownModel& shown) {
  return ComputeBodeValues(shown.description, shown.model.matrices(), shown.model.results());
}

// The warnings are already in the object when WithMeasurements gets it, so placing the
// measurements before them is left to that function.
nlohmann::ordered_json ResultsJson(const ShownModel& shown) {
  return WithMeasurements(AnalysisJson(shown.description, shown.model.results(),
                                       ShownBodeValues(shown), shown.warnings),
                          ShownMeasurements(shown));
}

std::string FormatResults(OutputFormat format, const ShownModel& shown) {
  switch (format) {
    case OutputFormat::Csv: return FormatCsv(shown.model.results(), ShownBodeValues(shown));
    case OutputFormat::Json: return ResultsJson(shown).dump(2) + "\n";
    // JsonLines leaves the switch for the return below, which also ends the function for a value
    // without a case. There is no default, so a compiler can warn when OutputFormat gains a value.
    case OutputFormat::JsonLines: break;
  }
  // A file name need not be UTF-8: bytes that are not become U+FFFD.
  return ResultsJson(shown).dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}
