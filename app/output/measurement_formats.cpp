/*
 * Turns the measured figures of a Bode plot into a JSON object or a text table. Both JSON outputs
 * take their figures from MeasurementsJson: WithMeasurements puts them inside an existing analysis
 * object, FormatMeasurementsJson after the file and range. The text table is built separately from
 * the same struct. Small helpers decide in one place how an absent or non-finite number looks:
 * null in JSON, a dash in text. The JSON type keeps insertion order, so the order of the
 * assignments is the order of the output.
 */
#include "app/output/measurement_formats.h"

#include <cmath>
#include <cstdio>
#include <optional>
#include <vector>

namespace {

// JSON has no notation for NaN or infinity, so they share null with an absent value.
nlohmann::ordered_json NumberOrNull(std::optional<double> value) {
  if (!value || !std::isfinite(*value)) return nullptr;
  return *value;
}

// A non-finite element becomes null in its place, so the list keeps its length and order. Starting
// from array() makes an empty input [] and not null.
nlohmann::ordered_json NumberList(const std::vector<double>& values) {
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  for (const double value : values) list.push_back(NumberOrNull(value));
  return list;
}

// compat: L66 what is absent reads as an en dash
constexpr const char* kAbsent = "\xE2\x80\x93";

// Ten significant digits without trailing zeros: 1000 gives "1000", 12345678901 gives
// "1.23456789e+10". The longest result is well under the 40 bytes of the buffer.
std::string Digits(double value) {
  if (!std::isfinite(value)) return kAbsent;
  char text[40];
  std::snprintf(text, sizeof text, "%.10g", value);
  return text;
}

// Tests for a finite value itself, although Digits does too, so that a dash is never followed by a
// unit.
std::string WithUnit(std::optional<double> value, const char* unit) {
  if (!value || !std::isfinite(*value)) return kAbsent;
  return Digits(*value) + unit;
}

// The unit stands once, after the last number: 10 and 200 with " Hz" give "10, 200 Hz".
std::string ListWithUnit(const std::vector<double>& values, const char* unit) {
  if (values.empty()) return kAbsent;
  std::string text;
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (i > 0) text += ", ";
    text += Digits(values[i]);
  }
  return text + unit;
}

}  // namespace

BodeMeasurements ShownMeasurements(const ShownModel& shown) {
  return MeasureBode(shown.description, shown.model.matrices(), shown.model.results());
}

// compat: L66 the figures' object, null where absent, lists never null
nlohmann::ordered_json MeasurementsJson(const BodeMeasurements& measured) {
  nlohmann::ordered_json object = nlohmann::ordered_json::object();
  if (measured.peak) {
    nlohmann::ordered_json peak = nlohmann::ordered_json::object();
    peak["frequency_hz"] = NumberOrNull(measured.peak->frequencyHz);
    peak["magnitude"] = NumberOrNull(measured.peak->magnitude);
    peak["magnitude_db"] = NumberOrNull(measured.peak->magnitudeDb);
    peak["at_edge"] = measured.peak->atEdge;
    object["peak"] = std::move(peak);
  } else {
    // The key is written even without a peak, so readers find the same members in every object.
    object["peak"] = nullptr;
  }
  object["lower_3db_hz"] = NumberOrNull(measured.lower3dbHz);
  object["upper_3db_hz"] = NumberOrNull(measured.upper3dbHz);
  object["bandwidth_hz"] = NumberOrNull(measured.bandwidthHz);
  object["q"] = NumberOrNull(measured.q);
  object["unity_gain_hz"] = NumberList(measured.unityGainHz);
  object["phase_180_hz"] = NumberList(measured.phase180Hz);
  nlohmann::ordered_json slope = nlohmann::ordered_json::object();
  slope["start"] = NumberOrNull(measured.slopeStartDbPerDecade);
  slope["end"] = NumberOrNull(measured.slopeEndDbPerDecade);
  object["slope_db_per_decade"] = std::move(slope);
  return object;
}

// compat: L67 the figures after the points, the warnings stay last
nlohmann::ordered_json WithMeasurements(nlohmann::ordered_json analysis,
                                        const BodeMeasurements& measured) {
  // A new key goes to the end of an ordered object. The warnings are therefore taken out and
  // erased, then added again after the measurements; without the erase the key would keep its old
  // place. "points", "warnings" becomes "points", "measurements", "warnings".
  std::optional<nlohmann::ordered_json> warnings;
  if (analysis.contains("warnings")) {
    warnings = std::move(analysis["warnings"]);
    analysis.erase("warnings");
  }
  analysis["measurements"] = MeasurementsJson(measured);
  if (warnings) analysis["warnings"] = std::move(*warnings);
  return analysis;
}

std::string FormatMeasurementsJson(const BodeMeasurements& measured, const std::string& file) {
  nlohmann::ordered_json object = nlohmann::ordered_json::object();
  object["file"] = file;
  nlohmann::ordered_json range = nlohmann::ordered_json::array();
  range.push_back(NumberOrNull(measured.rangeStartHz));
  range.push_back(NumberOrNull(measured.rangeEndHz));
  object["range_hz"] = std::move(range);
  nlohmann::ordered_json figures = MeasurementsJson(measured);
  // Appends the figures behind "file" and "range_hz" in their own order; the values can be moved
  // because figures is a local object that is not used again.
  for (auto it = figures.begin(); it != figures.end(); ++it)
    object[it.key()] = std::move(it.value());
  // A file name need not be UTF-8: bytes that are not become U+FFFD.
  return object.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
}

// compat: L66 one figure a line with its unit
std::string FormatMeasurementsText(const BodeMeasurements& measured, const std::string& file) {
  const std::optional<MeasuredPeak>& peak = measured.peak;
  // Reads one number of the peak through a member pointer. Without a peak it gives nullopt, which
  // WithUnit turns into a dash, so the rows below need no test of their own.
  const auto peakValue = [&](double MeasuredPeak::*member) -> std::optional<double> {
    if (!peak) return std::nullopt;
    return (*peak).*member;
  };
  // The rows print in this order, each value already formatted as text.
  const std::vector<std::pair<const char*, std::string>> lines = {
      {"File", file},
      {"Range", Digits(measured.rangeStartHz) + " ... " + Digits(measured.rangeEndHz) + " Hz"},
      {"Peak frequency", WithUnit(peakValue(&MeasuredPeak::frequencyHz), " Hz")},
      {"Peak magnitude", WithUnit(peakValue(&MeasuredPeak::magnitude), " V/V")},
      {"Peak magnitude in dB", WithUnit(peakValue(&MeasuredPeak::magnitudeDb), " dB")},
      {"Peak at an edge", peak ? (peak->atEdge ? "yes" : "no") : kAbsent},
      {"Lower -3 dB corner", WithUnit(measured.lower3dbHz, " Hz")},
      {"Upper -3 dB corner", WithUnit(measured.upper3dbHz, " Hz")},
      {"Bandwidth", WithUnit(measured.bandwidthHz, " Hz")},
      {"Q", WithUnit(measured.q, "")},
      {"0 dB crossings", ListWithUnit(measured.unityGainHz, " Hz")},
      {"-180\xC2\xB0 crossings", ListWithUnit(measured.phase180Hz, " Hz")},
      {"Slope at the start", WithUnit(measured.slopeStartDbPerDecade, " dB/decade")},
      {"Slope at the end", WithUnit(measured.slopeEndDbPerDecade, " dB/decade")},
  };
  std::string text;
  for (const auto& [label, value] : lines) {
    std::string line = label;
    // Labels are ASCII but for the degree sign, which takes two bytes for one column.
    const std::size_t columns = line.size() - (line.find('\xC2') != std::string::npos ? 1 : 0);
    // Pads the label so that values start at column 22, counted from 0: "Q" gets 21 spaces, the
    // label with the degree sign has 16 bytes but 15 columns and gets 7. The test keeps the
    // unsigned subtraction from wrapping; a label of 22 columns or more would get one space.
    line.append(columns < 22 ? 22 - columns : 1, ' ');
    text += line + value + "\n";
  }
  return text;
}
