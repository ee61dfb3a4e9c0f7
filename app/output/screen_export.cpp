/*
 * Writes what is shown to a picture or data file, or draws it on an image in memory. ExportScreen
 * checks the path's ending and the layout, then leaves the file to WriteScreen, which draws into a
 * temporary output and commits it once the surface is finished. ExportData builds the whole text
 * before it touches the file. File errors come back in OutputWrite; exceptions from drawing or
 * formatting are not caught here.
 */
#include "app/output/screen_export.h"

#include <cstring>

#include "app/output/output_file.h"
#include "app/output/result_formats.h"

namespace {
// The text must be longer than the suffix, so "a.png" matches but a bare ".png" does not. Case
// counts: "a.PNG" does not match.
bool EndsWith(const std::string& text, const char* suffix) {
  const std::string s(suffix);
  return text.size() > s.size() && text.compare(text.size() - s.size(), s.size(), s) == 0;
}

// `ok` keeps its default of false. Without a reason the message ends after the path, with no
// dangling colon.
OutputWrite Failed(const char* what, const std::string& path, const std::string& reason) {
  OutputWrite result;
  result.error = std::string(what) + " " + path;
  if (!reason.empty()) result.error += ": " + reason;
  return result;
}
}  // namespace

std::optional<RenderFormat> RenderFormatOf(const std::string& path) {
  if (EndsWith(path, ".png")) return RenderFormat::Png;
  if (EndsWith(path, ".svg")) return RenderFormat::Svg;
  if (EndsWith(path, ".pdf")) return RenderFormat::Pdf;
  return std::nullopt;
}

std::optional<OutputFormat> DataFormatOf(const std::string& path) {
  if (EndsWith(path, ".csv")) return OutputFormat::Csv;
  if (EndsWith(path, ".json")) return OutputFormat::Json;
  return std::nullopt;
}

// compat: L9, O5 OUT is replaced whole or not at all, and a failure says why
OutputWrite WriteScreen(const std::string& path, RenderFormat format, int width, int height,
                        const std::function<void(Canvas&)>& draw) {
  // Declared before the surface, so that on an early return the surface, which draws into this
  // path, is destroyed first.
  TemporaryOutput output(path);
  if (output.path().empty()) return Failed("cannot create", path, output.error());
  std::unique_ptr<RenderSurface> surface =
      RenderSurface::Create(format, width, height, output.path());
  if (!surface) return Failed("cannot create", path, "");
  draw(surface->GetCanvas());
  // compat: L20 every failed write of a picture fails it, with the system's reason.
  // Finish closes the file before it takes OUT's place.
  if (!surface->Finish()) {
    // The error is read while the surface still exists; 0 means no system reason is known, and
    // strerror(0) would describe a success.
    const int reason = surface->WriteError();
    return Failed("cannot write", path, reason != 0 ? std::strerror(reason) : "");
  }
  surface.reset();
  if (!output.Commit()) return Failed("cannot write", path, output.error());
  return OutputWrite{true, {}};
}

std::unique_ptr<RenderSurface> RenderScreen(const ViewSession& session, const ShownModel& shown,
                                            const ViewSettings& settings) {
  const ScreenLayout& layout = session.layout;
  std::unique_ptr<RenderSurface> surface =
      RenderSurface::Create(RenderFormat::Png, layout.width, layout.height, std::string());
  // A surface that could not be created is returned as null, so the caller has to test for it.
  if (surface) DrawShown(surface->GetCanvas(), session, shown, settings);
  return surface;
}

OutputWrite ExportScreen(const std::string& path, const ViewSession& session,
                         const ShownModel& shown, const ViewSettings& settings) {
  const std::optional<RenderFormat> format = RenderFormatOf(path);
  if (!format) return Failed("cannot write", path, "the name ends in neither .png, .svg nor .pdf");
  const ScreenLayout& layout = session.layout;
  // Checked before WriteScreen, so that a layout without an area never begins a file.
  if (layout.width < 1 || layout.height < 1) return Failed("cannot write", path, "no screen");
  // Capturing by reference is enough because WriteScreen calls the function before it returns and
  // does not keep it.
  return WriteScreen(path, *format, layout.width, layout.height,
                     [&](Canvas& canvas) { DrawShown(canvas, session, shown, settings); });
}

// compat: O5 written as render writes OUT
OutputWrite ExportData(const std::string& path, OutputFormat format, const ShownModel& shown) {
  const std::string text = FormatResults(format, shown);
  std::string error;
  if (!WriteFileAtomically(path, text, error)) return Failed("cannot write", path, error);
  return OutputWrite{true, {}};
}
