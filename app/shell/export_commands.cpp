/*
 * Turns what the view currently shows into a picture, CSV text or a file on disk. The two menu
 * commands ask for a path, pass it to ExportScreenTo or ExportDataTo, and turn the returned
 * ExportResult into a status bar message. CopyScreen takes the same screen and results to the
 * clipboard without a file. Everything is read from the ViewAccess at the time of the call and
 * nothing is kept between calls.
 */
#include "app/shell/export_commands.h"

#include <cstdio>
#include <filesystem>

#include "app/output/result_formats.h"
#include "app/output/screen_export.h"
#include "app/shell/shell_context.h"
#include "app/shell/shell_resources.h"
#include "app/shell/view_access.h"

namespace {
// The status bar's text of a failed export: what failed, and why.
// compat: O5 the reason follows the old text
std::string FailureText(const char* what, const ExportResult& result) {
  return result.error.empty() ? std::string(what) : std::string(what) + " (" + result.error + ")";
}

// compat: W45 the save dialogs suggest the network file's name with the format's ending, in
// its folder; they suggested nothing.
wxString SuggestedFile(ViewAccess& view, const char* ending) {
  const std::string& network = view.Session().lastLoadedPath;
  if (network.empty()) return wxString();
  std::filesystem::path file(network);
  // Only the last ending is replaced: "nets/a.b.txt" with ".png" suggests "nets/a.b.png".
  file.replace_extension(ending);
  return wxString(file.string().c_str(), *wxConvFileName);
}
}  // namespace

wxImage ScreenImage(ViewAccess& view) {
  const ViewSession& session = view.Session();
  const ScreenLayout& layout = session.layout;
  wxImage image;
  // The image returned here has no pixels, so its IsOk() is false; callers must test that before
  // using it.
  if (layout.width < 1 || layout.height < 1) return image;
  std::unique_ptr<RenderSurface> surface =
      RenderScreen(session, view.ShownForOutput(), view.Settings());
  if (!surface) return image;
  surface->Finish();
  // The pixels are left uncleared because the loop below writes each of them.
  image.Create(layout.width, layout.height, false);
  // wxImage keeps three bytes per pixel, row after row without padding, so one advancing pointer
  // is enough. A pixel of 0xFF8000 is stored as 255, 128, 0; bits above the lowest 24 are dropped.
  unsigned char* rgb = image.GetData();
  for (int y = 0; y < layout.height; ++y) {
    for (int x = 0; x < layout.width; ++x) {
      const std::uint32_t pixel = surface->PixelAt(x, y);
      *rgb++ = static_cast<unsigned char>(pixel >> 16);
      *rgb++ = static_cast<unsigned char>(pixel >> 8);
      *rgb++ = static_cast<unsigned char>(pixel);
    }
  }
  return image;
}

std::string ScreenCsv(ViewAccess& view) {
  if (!view.Session().loaded) return std::string();
  return FormatResults(OutputFormat::Csv, view.ShownForOutput());
}

// compat: W26 the picture is what render draws at the view's client size
ExportResult ExportScreenTo(ViewAccess& view, std::string path) {
  // The ending is added, not replaced: "plot.jpg" is written as "plot.jpg.png", and that longer
  // path is the one reported back.
  if (!RenderFormatOf(path)) path += ".png";
  const OutputWrite written =
      ExportScreen(path, view.Session(), view.ShownForOutput(), view.Settings());
  return ExportResult{written.ok ? std::optional<std::string>(path) : std::nullopt, written.error};
}

ExportResult ExportDataTo(ViewAccess& view, std::string path) {
  // Path and error both stay empty here, which FailureText shows without a reason in brackets.
  if (!view.Session().loaded) return ExportResult{};
  std::optional<OutputFormat> format = DataFormatOf(path);
  if (!format) {
    // Path and format change together, so the ending always matches the content written.
    path += ".csv";
    format = OutputFormat::Csv;
  }
  const OutputWrite written = ExportData(path, *format, view.ShownForOutput());
  return ExportResult{written.ok ? std::optional<std::string>(path) : std::nullopt, written.error};
}

void ExportImageCommand(ViewAccess& view) {
  const std::optional<wxString> chosen = view.Seams().chooseSaveFile(
      view.DialogOwner(), FromWindows1252("Bild exportieren"),
      "PNG (*.png)|*.png|SVG (*.svg)|*.svg|PDF (*.pdf)|*.pdf", SuggestedFile(view, ".png"));
  // A cancelled dialog leaves the status bar as it was.
  if (!chosen) return;
  const ExportResult written = ExportScreenTo(view, std::string(chosen->utf8_str()));
  view.ShowStatus(written.path ? "Bild gespeichert: " + *written.path
                               : FailureText("Bild konnte nicht gespeichert werden", written));
}

void ExportDataCommand(ViewAccess& view) {
  // Checked before the dialog, so that nobody picks a file name for results that don't exist.
  if (!view.Session().loaded) {
    // The literal is split after \xF6 because a hex escape would otherwise take the following "ff"
    // as further digits.
    view.ShowStatus(
        "Keine Ergebnisse: zuerst eine Datei \xF6"
        "ffnen");
    return;
  }
  const std::optional<wxString> chosen = view.Seams().chooseSaveFile(
      view.DialogOwner(), FromWindows1252("Daten exportieren"),
      "CSV (*.csv)|*.csv|JSON (*.json)|*.json", SuggestedFile(view, ".csv"));
  if (!chosen) return;
  const ExportResult written = ExportDataTo(view, std::string(chosen->utf8_str()));
  view.ShowStatus(written.path ? "Daten gespeichert: " + *written.path
                               : FailureText("Daten konnten nicht gespeichert werden", written));
}

bool CopyScreen(ViewAccess& view) {
  const wxImage image = ScreenImage(view);
  // Without a picture the clipboard keeps its content; an empty CSV doesn't stop the copy.
  if (!image.IsOk()) return false;
  const std::string csv = ScreenCsv(view);
  return view.Seams().putOnClipboard(image, wxString::FromUTF8(csv.data(), csv.size()));
}
