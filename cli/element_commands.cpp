/*
 * Lists the elements of one network file, as text or JSON, or analyses the file once for each
 * value of a stepped element. Both commands read inside OutOfMemoryAsFileError, turn a fatal error
 * into a report and an exit status, and write the warnings before the result. The output is
 * collected in one string and written at the end, so an error that ends the reading or analysis
 * leaves no partial result on `out`.
 */
#include "cli/element_commands.h"

#include <nlohmann/json.hpp>

#include "app/analysis_model.h"
#include "app/error_report.h"
#include "app/output/diagnostics.h"
#include "app/output/result_formats.h"
#include "app/output/result_json.h"
#include "app/shown_model.h"
#include "app/stepped_curves.h"
#include "cli/commands.h"
#include "draw/text_encoding.h"
#include "errors/errors.h"
#include "netlist/element_names.h"
#include "netlist/reader.h"

namespace {

// The leading space belongs to the unit, so it can follow the number directly; a kind without a
// unit here adds nothing.
const char* Unit(ElementKind kind) {
  switch (kind) {
    case ElementKind::Resistor: return " ohm";
    case ElementKind::Capacitor: return " F";
    case ElementKind::Inductor: return " H";
    default: return "";
  }
}

// The replace handler puts U+FFFD for bytes that are not valid UTF-8, where the default would
// throw; a path is passed in as given and may hold such bytes. An indent of -1 keeps the object on
// one line, as JSON Lines needs.
std::string Dump(const nlohmann::ordered_json& object, int indent) {
  return object.dump(indent, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

// compat: L79 the elements' names, nodes, values and lines
std::string ElementsText(const ElementList& elements, const std::vector<ElementName>& names) {
  std::string text;
  for (const ElementName& name : names) {
    // name.index refers to the list the names were made from, so both arguments must belong to the
    // same network.
    const StampedElement element = elements[name.index];
    text += Windows1252ToUtf8(name.name) + "  " + ElementKindWord(name.kind) + "  nodes";
    const std::size_t nodeCount =
        name.kind == ElementKind::Transistor || name.kind == ElementKind::OpAmp ? 3 : 2;
    for (std::size_t i = 0; i < nodeCount; ++i) {
      text += ' ';
      text += std::to_string(name.nodes[i]);
    }
    const auto parameters = ParameterNames(name.kind);
    // A single parameter is shown as a bare value with its unit; several are shown as NAME=VALUE
    // without one, and only these can carry the model file mark.
    if (parameters.size() == 1) {
      text += "  ";
      text += FormatNumber(element.values[0]);
      text += Unit(name.kind);
    } else {
      for (std::size_t i = 0; i < parameters.size(); ++i) {
        text += "  ";
        text += parameters[i];
        text += '=';
        text += FormatNumber(element.values[i]);
      }
      if (element.fromModelFile) text += "  (model file)";
    }
    text += "  line ";
    text += std::to_string(name.line);
    text += '\n';
  }
  return text;
}

// Keys appear in the order they are set here, because ordered_json keeps insertion order. The
// values go in as numbers, not through FormatNumber as in the text listing.
std::string ElementsJson(const std::string& path, const ElementList& elements,
                         const std::vector<ElementName>& names) {
  nlohmann::ordered_json document = nlohmann::ordered_json::object();
  document["file"] = path;
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  for (const ElementName& name : names) {
    const StampedElement element = elements[name.index];
    nlohmann::ordered_json entry = nlohmann::ordered_json::object();
    entry["name"] = Windows1252ToUtf8(name.name);
    entry["kind"] = ElementKindWord(name.kind);
    const std::size_t nodeCount =
        name.kind == ElementKind::Transistor || name.kind == ElementKind::OpAmp ? 3 : 2;
    entry["nodes"] = std::vector<int>(name.nodes.begin(), name.nodes.begin() + nodeCount);
    nlohmann::ordered_json values = nlohmann::ordered_json::object();
    const auto parameters = ParameterNames(name.kind);
    for (std::size_t i = 0; i < parameters.size(); ++i) {
      values[std::string(parameters[i])] = element.values[i];
    }
    entry["values"] = std::move(values);
    if (name.kind == ElementKind::Transistor || name.kind == ElementKind::OpAmp) {
      entry["from_model_file"] = element.fromModelFile;
    }
    entry["line"] = name.line;
    list.push_back(std::move(entry));
  }
  document["elements"] = std::move(list);
  return Dump(document, 2) + "\n";
}

}  // namespace

int RunElementsCommand(const std::vector<std::string>& arguments, std::FILE* out, std::FILE* err) {
  std::optional<std::string> file;
  bool json = false;
  for (std::size_t i = 1; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if (argument == "--format") {
      // Stepping i over the value keeps it from being taken as the FILE. A missing value becomes
      // an empty string and ends in the same usage error as an unknown one; of several --format
      // options the last wins.
      const std::string value = i + 1 < arguments.size() ? arguments[++i] : std::string();
      if (value == "json") {
        json = true;
      } else if (value == "text") {
        json = false;
      } else {
        return UsageError(err, "--format needs text or json");
      }
    } else {
      const std::string refused = TakeFileArgument(argument, file);
      if (!refused.empty()) return UsageError(err, refused);
    }
  }
  // An empty argument counts as no FILE.
  if (!file || file->empty()) return UsageError(err, "no FILE given");
  NetworkDescription description;
  ElementMatrices matrices;
  // Declared outside the try so that warnings made before a fatal error can still be reported with
  // it.
  ReadWarnings warnings;
  try {
    OutOfMemoryAsFileError(*file, [&] { ReadNetworkFile(*file, description, matrices, warnings); });
  } catch (const FatalErrorException& error) {
    return ReportFileError(error, warnings, out, err);
  }
  WriteWarnings(warnings, err);
  const std::vector<ElementName> names = NameElements(matrices.elements);
  const std::string text =
      json ? ElementsJson(*file, matrices.elements, names) : ElementsText(matrices.elements, names);
  return WriteOutput(text, out, err) ? kExitOk : kExitOutputFailed;
}

// compat: L80 analyse --step: one table or object per value
int RunSteppedAnalyseCommand(const std::string& path, OutputFormat format, const ElementStep& step,
                             std::FILE* out, std::FILE* err, const ScaleOverrides& overrides,
                             const ExploreOptions& explore) {
  AnalysisModel model;
  ReadWarnings warnings;
  std::string text;
  std::string failures;
  bool refused = false;
  std::string refusal;
  try {
    OutOfMemoryAsFileError(path, [&] {
      model.Analyse(path, warnings);
      ExploredModelCache cache;
      ViewSettings settings =
          WithOptions(ViewSettingsFromFile(model.network()), overrides, explore);
      settings.elementStep = InFileBytes(step, model.matrices().elements);
      const ShownModel shown = ShowModel(model, settings, cache, 0);
      // From here on the warnings of the shown model replace those of the analysis, also for the
      // report of a later error.
      warnings = shown.warnings;
      // Without stepped curves the cache holds the reason. It is copied out because the cache ends
      // with this lambda, and the return leaves only the lambda: the usage error follows after the
      // warnings.
      if (!shown.stepped) {
        refused = true;
        refusal = cache.stepped.error();
        return;
      }
      // The heading is written once, with step_value in front; the heading of each value's own
      // table is dropped below.
      if (format == OutputFormat::Csv) {
        text =
            "step_value,k,frequency_hz,magnitude,phase_deg,magnitude_db,phase_unwrapped_deg,"
            "group_delay_s\n";
      }
      for (const SteppedCurve& curve : shown.stepped->curves) {
        nlohmann::ordered_json object = nlohmann::ordered_json::object();
        object["file"] = path;
        object["step"] = {{"element", Windows1252ToUtf8(shown.stepped->step.element)},
                          {"value", curve.value}};
        // A value that fails does not stop the others. Its message is kept for `err`, and JSON
        // Lines also gets an object with the error in place of results, while CSV gets no rows for
        // it.
        if (!curve.model) {
          const FatalErrorException& error = *curve.failure;
          failures += "vizerad-cli: " + path + ": " +
                      Windows1252ToUtf8(shown.stepped->step.element) + " = " +
                      FormatValue(curve.value) + ": " + curve.error + "\n";
          if (error.hasDetail()) failures += FormatDiagnostic(error.detail()) + "\n";
          if (format == OutputFormat::JsonLines) {
            object["error"] = {
                {"code", static_cast<int>(error.code())},
                {"message", ErrorMessage(error.code())},
                {"detail", error.hasDetail() ? FormatDiagnostic(error.detail()) : ""}};
            text += Dump(object, -1) + "\n";
          }
          continue;
        }
        // Wrapping the curve's model as a shown model of its own lets the ordinary result
        // formatters serve each value.
        const ShownModel one{*curve.model, ShownDescription(*curve.model, settings),
                             curve.model->warnings()};
        if (format == OutputFormat::JsonLines) {
          nlohmann::ordered_json analysis = ResultsJson(one);
          // The result's keys are added beside file and step at the top level, not nested; a key
          // already present would have its value replaced.
          for (auto it = analysis.begin(); it != analysis.end(); ++it) {
            object[it.key()] = std::move(it.value());
          }
          text += Dump(object, -1) + "\n";
        } else {
          const std::string table = FormatResults(OutputFormat::Csv, one);
          const std::string field = FormatNumber(curve.value) + ",";
          // Skips the table's heading, then copies row by row with the step value in front. For
          // "h\na\nb\n" at starts at 2, the row "a\n" runs to the newline at 3, at moves to 4,
          // then to 6, the size, and the loop ends. The loop relies on a newline after every row,
          // the last included.
          std::size_t at = table.find('\n') + 1;
          while (at < table.size()) {
            const std::size_t end = table.find('\n', at);
            text += field;
            text.append(table, at, end + 1 - at);
            at = end + 1;
          }
        }
      }
    });
  } catch (const FatalErrorException& error) {
    return ReportFileError(error, warnings, out, err);
  }
  WriteWarnings(warnings, err);
  // compat: L77 an unknown name or a value the reader refuses is a usage error
  if (refused) return UsageError(err, "--step " + refusal);
  if (!failures.empty()) std::fputs(failures.c_str(), err);
  // A failed write takes precedence over failed values. Otherwise one failed value is enough for
  // kExitFatalError, although the results of the other values have been written.
  if (!WriteOutput(text, out, err)) return kExitOutputFailed;
  return failures.empty() ? kExitOk : kExitFatalError;
}
