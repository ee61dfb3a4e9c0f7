/*
 * Exports what the window shows, to a file or the clipboard. The menu commands ask for a path,
 * hand it to ExportScreenTo or ExportDataTo and report the result in the status bar; CopyScreen
 * combines ScreenImage and ScreenCsv. All of them read the model through Interaction().Shown(), so
 * an explored source frequency or zoom is exported as displayed, not as the file has it. Data
 * needs a completed run, a picture does not.
 */
#include "app/shell/export_commands.h"

#include <wx/statusbr.h>

#include <cstdio>

#include "app/shell/main_frame.h"
#include "app/shell/pelu1_view.h"
#include "app/shell/shell_context.h"
#include "app/shell/shell_resources.h"
#include "cli/screen_export.h"

namespace {
// Takes Windows-1252 text for the message pane; without a frame the message is dropped.
void SetStatus(CPelu1View& view, const std::string& windows1252) {
  if (CMainFrame* frame = view.MainFrame()) {
    frame->StatusBar()->SetStatusText(FromWindows1252(windows1252), 0);
  }
}

bool WriteText(const std::string& path, const std::string& text) {
  // Binary mode keeps the line ends exactly as ExportData made them.
  std::FILE* out = std::fopen(path.c_str(), "wb");
  if (out == nullptr) return false;
  const bool written = std::fwrite(text.data(), 1, text.size(), out) == text.size();
  // The file is closed even after a short write, and a failing close counts as failure because
  // buffered data may only reach the disk then.
  return std::fclose(out) == 0 && written;
}
}  // namespace

wxImage ScreenImage(CPelu1View& view) {
  const ViewSession& session = view.Session();
  wxImage image;
  // An empty client area or a failed render returns an image that is not IsOk, which CopyScreen
  // tests.
  if (session.width < 1 || session.height < 1) return image;
  std::unique_ptr<RenderSurface> surface = RenderScreen(
      RenderFormat::Png, std::string(), session, view.Interaction().Shown(), view.Settings());
  if (!surface) return image;
  surface->Finish();
  // Not cleared first, since the loops below write every pixel.
  image.Create(session.width, session.height, false);
  unsigned char* rgb = image.GetData();
  for (int y = 0; y < session.height; ++y) {
    for (int x = 0; x < session.width; ++x) {
      // Red sits in bits 16 to 23, green in 8 to 15, blue in 0 to 7: 0xBF0000 is stored as the
      // bytes 191, 0, 0.
      const std::uint32_t pixel = surface->PixelAt(x, y);
      *rgb++ = static_cast<unsigned char>(pixel >> 16);
      *rgb++ = static_cast<unsigned char>(pixel >> 8);
      *rgb++ = static_cast<unsigned char>(pixel);
    }
  }
  return image;
}

std::string ScreenCsv(CPelu1View& view) {
  if (!view.Session().loaded) return std::string();
  return ExportData(OutputFormat::Csv, view.Interaction().Shown());
}

std::optional<std::string> ExportScreenTo(CPelu1View& view, std::string path) {
  if (!RenderFormatOf(path)) path += ".png";
  if (!ExportScreen(path, view.Session(), view.Interaction().Shown(), view.Settings())) {
    return std::nullopt;
  }
  // The path may have gained an ending, so the caller reports this one: "plot" comes back as
  // "plot.png".
  return path;
}

std::optional<std::string> ExportDataTo(CPelu1View& view, std::string path) {
  if (!view.Session().loaded) return std::nullopt;
  std::optional<OutputFormat> format = DataFormatOf(path);
  // The ending picks the format; the fallback must set both path and format, so that name and
  // content agree.
  if (!format) {
    path += ".csv";
    format = OutputFormat::Csv;
  }
  if (!WriteText(path, ExportData(*format, view.Interaction().Shown()))) return std::nullopt;
  return path;
}

void ExportImageCommand(CPelu1View& view) {
  const std::optional<wxString> chosen =
      view.Context().seams.chooseSaveFile(view.MainFrame(), FromWindows1252("Bild exportieren"),
                                          "PNG (*.png)|*.png|SVG (*.svg)|*.svg|PDF (*.pdf)|*.pdf");
  // A cancelled dialog leaves the status bar as it was.
  if (!chosen) return;
  const std::optional<std::string> written = ExportScreenTo(view, std::string(chosen->utf8_str()));
  SetStatus(view,
            written ? "Bild gespeichert: " + *written : "Bild konnte nicht gespeichert werden");
}

void ExportDataCommand(CPelu1View& view) {
  if (!view.Session().loaded) {
    // The literal is split because the letters f after \xF6 would be read as further hex digits.
    SetStatus(view,
              "Keine Ergebnisse: zuerst eine Datei \xF6"
              "ffnen");
    return;
  }
  const std::optional<wxString> chosen =
      view.Context().seams.chooseSaveFile(view.MainFrame(), FromWindows1252("Daten exportieren"),
                                          "CSV (*.csv)|*.csv|JSON (*.json)|*.json");
  if (!chosen) return;
  const std::optional<std::string> written = ExportDataTo(view, std::string(chosen->utf8_str()));
  SetStatus(view,
            written ? "Daten gespeichert: " + *written : "Daten konnten nicht gespeichert werden");
}

bool CopyScreen(CPelu1View& view) {
  const wxImage image = ScreenImage(view);
  // Without a picture the clipboard is left alone; before a run the picture is still copied, with
  // empty text.
  if (!image.IsOk()) return false;
  const std::string csv = ScreenCsv(view);
  return view.Context().seams.putOnClipboard(image, wxString::FromUTF8(csv.data(), csv.size()));
}
