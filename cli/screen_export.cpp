/*
 * Chooses an output format from a path's ending and produces the picture or data for a model
 * already in memory. Pictures go through RenderScreen, which draws but does not finish the
 * surface; ExportScreen adds the finishing step that completes the file. ExportData returns text
 * and leaves the writing to its caller.
 */
#include "cli/screen_export.h"

#include <cstdio>

#include "analysis/bode_values.h"
#include "app/redraw.h"

namespace {
// The text must be longer than the suffix, so a path that is just ".png" does not match. Case
// counts: "plot.PNG" does not match ".png".
bool EndsWith(const std::string& text, const char* suffix) {
  const std::string s(suffix);
  return text.size() > s.size() && text.compare(text.size() - s.size(), s.size(), s) == 0;
}
}  // namespace

std::optional<RenderFormat> RenderFormatOf(const std::string& path) {
  if (EndsWith(path, ".png")) return RenderFormat::Png;
  if (EndsWith(path, ".svg")) return RenderFormat::Svg;
  if (EndsWith(path, ".pdf")) return RenderFormat::Pdf;
  return std::nullopt;
}

std::unique_ptr<RenderSurface> RenderScreen(RenderFormat format, const std::string& path,
                                            const ViewSession& session, const AnalysisModel& model,
                                            const ViewSettings& settings) {
  std::unique_ptr<RenderSurface> surface =
      RenderSurface::Create(format, session.width, session.height, path);
  // Create may return null, which is passed on to the caller undrawn.
  if (surface) DrawScreen(surface->GetCanvas(), session, model, settings);
  return surface;
}

bool ExportScreen(const std::string& path, const ViewSession& session, const AnalysisModel& model,
                  const ViewSettings& settings) {
  const std::optional<RenderFormat> format = RenderFormatOf(path);
  // Create turns down only negative sizes, so an empty client area has to be caught here.
  if (!format || session.width < 1 || session.height < 1) return false;
  std::unique_ptr<RenderSurface> surface = RenderScreen(*format, path, session, model, settings);
  // A PNG is written only in Finish(), and SVG and PDF are completed there, so its result decides
  // success.
  return surface && surface->Finish();
}

std::string ExportData(OutputFormat format, const AnalysisModel& model) {
  // As vizerad-cli analyse writes the model: on the axis it was swept on.
  NetworkDescription shown = model.network();
  shown.frequencyAxis = model.sweptAxis();
  const BodeValues bode = ComputeBodeValues(shown, model.matrices(), model.results());
  // Every format but Csv takes the JSON branch, JsonLines included; DataFormatOf yields only Csv
  // or Json.
  return format == OutputFormat::Csv ? FormatCsv(model.results(), bode)
                                     : FormatJson(shown, model.results(), bode, model.warnings());
}

std::optional<OutputFormat> DataFormatOf(const std::string& path) {
  if (EndsWith(path, ".csv")) return OutputFormat::Csv;
  if (EndsWith(path, ".json")) return OutputFormat::Json;
  return std::nullopt;
}
