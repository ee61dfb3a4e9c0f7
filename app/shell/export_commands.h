#pragma once

#include <wx/image.h>
#include <wx/string.h>

#include <optional>
#include <string>

class ViewAccess;

// "Bild exportieren...", "Daten exportieren..." and copying: the current screen and its data
// through the code of vizerad-cli render and analyse, at the window's client size.

// The current screen as a picture of the client size.
wxImage ScreenImage(ViewAccess& view);
// The CSV of the shown results; empty before a file has been analysed.
std::string ScreenCsv(ViewAccess& view);

// How an export ended: the path written, or nothing and why ("cannot write PATH: REASON";
// empty when there was nothing to export).
struct ExportResult {
  std::optional<std::string> path;
  std::string error;
};
// Writes the screen to `path` (.png, .svg or .pdf; another ending gets .png added).
ExportResult ExportScreenTo(ViewAccess& view, std::string path);
// Writes the data to `path` (.csv or .json; another ending gets .csv added), with the view's
// axis scales in its description.
ExportResult ExportDataTo(ViewAccess& view, std::string path);

// The menu commands: the save dialog, which suggests the network file's name with the first
// format's ending (.png, .csv) in its folder, then the export; the status bar tells the outcome.
void ExportImageCommand(ViewAccess& view);
void ExportDataCommand(ViewAccess& view);
// Strg+C: the screen as a picture and the CSV as text on the clipboard.
bool CopyScreen(ViewAccess& view);
