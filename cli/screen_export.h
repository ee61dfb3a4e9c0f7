#pragma once

#include <optional>
#include <string>

#include "app/analysis_model.h"
#include "app/view_session.h"
#include "app/view_settings.h"
#include "cli/commands.h"
#include "draw/cairo/cairo_canvas.h"

// The picture and data outputs of vizerad-cli render and analyse, for a program that has the
// model in hand already (the window's "Bild exportieren...", "Daten exportieren..." and copy).

// The picture format an output path names by its ending (.png, .svg, .pdf); nothing for
// another ending.
std::optional<RenderFormat> RenderFormatOf(const std::string& path);

// The screen DrawScreen gives for the session's client size, on a new surface of that size.
std::unique_ptr<RenderSurface> RenderScreen(RenderFormat format, const std::string& path,
                                            const ViewSession& session, const AnalysisModel& model,
                                            const ViewSettings& settings);
// The same written to `path` in the format its ending names; false when it names none or the
// file could not be written.
bool ExportScreen(const std::string& path, const ViewSession& session, const AnalysisModel& model,
                  const ViewSettings& settings);

// The CSV or JSON vizerad-cli analyse writes for the model.
std::string ExportData(OutputFormat format, const AnalysisModel& model);
// CSV for a path ending in .csv, JSON for .json; nothing for another ending.
std::optional<OutputFormat> DataFormatOf(const std::string& path);
