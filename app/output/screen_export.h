#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/output/output_options.h"
#include "app/shown_model.h"
#include "app/view_session.h"
#include "app/view_settings.h"
#include "draw/cairo/cairo_canvas.h"
#include "draw/canvas.h"

// The picture and data outputs of what is shown, for every front end: vizerad-cli render and
// the window's "Bild exportieren...", "Daten exportieren..." and copy. Every file is written
// through a TemporaryOutput (app/output/output_file.h): a file takes the target's place only
// when it is complete, so that a failed write leaves the old file as it was; a device or FIFO
// is written into as it is.

// The picture format an output path names by its ending (.png, .svg, .pdf); nothing for
// another ending.
std::optional<RenderFormat> RenderFormatOf(const std::string& path);
// CSV for a path ending in .csv, JSON for .json; nothing for another ending.
std::optional<OutputFormat> DataFormatOf(const std::string& path);

// How writing an output file ended; `error` says why it failed, as "cannot write OUT: REASON"
// (or "cannot create OUT: REASON" when the file could not even be begun).
struct OutputWrite {
  bool ok = false;
  std::string error;
};

// A picture of width x height pixels drawn by `draw` and written to `path` in `format`. The
// drawing runs only once the temporary file exists, so that nothing is computed for an
// output that cannot be written.
OutputWrite WriteScreen(const std::string& path, RenderFormat format, int width, int height,
                        const std::function<void(Canvas&)>& draw);

// The screen DrawShown gives for the session's client size, on a new image surface that
// writes no file (for the clipboard).
std::unique_ptr<RenderSurface> RenderScreen(const ViewSession& session, const ShownModel& shown,
                                            const ViewSettings& settings);
// The same written to `path` in the format its ending names.
OutputWrite ExportScreen(const std::string& path, const ViewSession& session,
                         const ShownModel& shown, const ViewSettings& settings);

// The CSV or JSON of what is shown, as vizerad-cli analyse writes it, written to `path`.
// Throws FatalErrorException as FormatResults does, before anything is written.
OutputWrite ExportData(const std::string& path, OutputFormat format, const ShownModel& shown);
