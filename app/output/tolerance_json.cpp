#include "app/output/tolerance_json.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "app/output/diagnostics.h"
#include "app/output/measurement_formats.h"
#include "app/output/result_json.h"

namespace {
nlohmann::json Number(double value) {
  if (!std::isfinite(value)) return nullptr;
  return value;
}

double At(const std::vector<double>& values, std::size_t k) {
  return k < values.size() ? values[k] : std::nan("");
}

std::string Line(const nlohmann::ordered_json& object) {
  // A name need not be UTF-8: bytes that are not become U+FFFD.
  return object.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

nlohmann::ordered_json RunHead(int run, std::span<const ToleranceDraw> draws,
                               std::span<const ParameterEdit> edits) {
  nlohmann::ordered_json object = nlohmann::ordered_json::object();
  object["run"] = run;
  nlohmann::ordered_json values = nlohmann::ordered_json::object();
  // The names are distinct: appended as they are, without the object's search for each (a
  // file of 10^5 resistors would take 10^10 comparisons).
  auto& members = values.get_ref<nlohmann::ordered_json::object_t&>();
  members.reserve(draws.size());
  for (std::size_t i = 0; i < draws.size() && i < edits.size(); ++i) {
    members.emplace_back(draws[i].name, Number(edits[i].value));
  }
  object["values"] = std::move(values);
  return object;
}
}  // namespace

// compat: L87 the nominal object, one object a run, the envelope
std::string NominalLine(const ShownModel& shown) {
  nlohmann::ordered_json object = nlohmann::ordered_json::object();
  object["nominal"] = ResultsJson(shown);
  return Line(object);
}

std::string RunLine(int run, std::span<const ToleranceDraw> draws,
                    std::span<const ParameterEdit> edits, const ShownModel& shown,
                    const BodeValues& bode) {
  nlohmann::ordered_json object = RunHead(run, draws, edits);
  // The run's results as analyse gives them for the file with its values edited in, the
  // figures of its Bode plot included.
  nlohmann::ordered_json analysis =
      WithMeasurements(AnalysisJson(shown.description, shown.model.results(), bode, shown.warnings),
                       ShownMeasurements(shown));
  for (auto it = analysis.begin(); it != analysis.end(); ++it) {
    object[it.key()] = std::move(it.value());
  }
  return Line(object);
}

std::string FailedRunLine(int run, std::span<const ToleranceDraw> draws,
                          std::span<const ParameterEdit> edits, const FatalErrorException& error) {
  nlohmann::ordered_json object = RunHead(run, draws, edits);
  object["error"] = {{"code", static_cast<int>(error.code())},
                     {"message", ErrorMessage(error.code())},
                     {"detail", error.hasDetail() ? FormatDiagnostic(error.detail()) : ""}};
  return Line(object);
}

std::string EnvelopeLine(const ToleranceEnvelope& envelope, std::span<const double> frequencies) {
  nlohmann::ordered_json points = nlohmann::ordered_json::array();
  for (std::size_t k = 0; k < frequencies.size(); ++k) {
    nlohmann::ordered_json point = nlohmann::ordered_json::object();
    point["k"] = k;
    point["frequency_hz"] = Number(frequencies[k]);
    point["magnitude_min"] = Number(At(envelope.magnitudeMin, k));
    point["magnitude_max"] = Number(At(envelope.magnitudeMax, k));
    point["phase_min_deg"] = Number(At(envelope.phaseMinDeg, k));
    point["phase_max_deg"] = Number(At(envelope.phaseMaxDeg, k));
    points.push_back(std::move(point));
  }
  nlohmann::ordered_json object = nlohmann::ordered_json::object();
  object["envelope"] = {{"points", std::move(points)}};
  return Line(object);
}
