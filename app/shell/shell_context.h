#pragma once

#include <wx/string.h>

#include <functional>
#include <memory>
#include <optional>

#include "app/error_report.h"
#include "app/reload.h"
#include "app/shell/shell_options.h"
#include "draw/canvas.h"
#include "draw/layout.h"

class wxConfigBase;
class wxDialog;
class wxImage;
class wxWindow;

// Everything the window program reaches outside itself, each behind a function that a test
// replaces: the Open dialog, modal boxes and dialogs, the canvas a paint draws on, the end of
// the process.
struct ShellSeams {
  // The Open dialog with the owner window; the chosen file's full path, or nothing when the
  // user cancels.
  std::function<std::optional<wxString>(wxWindow* owner)> chooseFile;
  // A modal message box without owner (type, caption, UTF-8 text); returns the button chosen.
  std::function<int(unsigned type, const char* caption, const char* text)> messageBox;
  // Shows a dialog modally and returns its result.
  std::function<int(wxDialog& dialog)> showModal;
  // The canvas a repaint or a printed page draws on, over the cairo context of the toolkit's
  // device context.
  std::function<std::unique_ptr<Canvas>(void* cairoContext)> createCanvas;
  // Ends the process with the status; standard output is flushed first.
  std::function<void(int status)> exitProcess;
  // A save dialog (owner, title, file types, the suggested file: its folder and name, either
  // may be empty); the chosen path, or nothing when cancelled.
  std::function<std::optional<wxString>(wxWindow* owner, const wxString& title,
                                        const wxString& wildcard, const wxString& suggested)>
      chooseSaveFile;
  // Puts the picture and the text on the clipboard together; false when it is not to be had.
  std::function<bool(const wxImage& image, const wxString& text)> putOnClipboard;
};

// The toolkit's dialogs, the cairo canvas, and _Exit.
ShellSeams DefaultShellSeams();

// What the window program has once per process, owned by the application object. The
// analysed model is the document's; the session, the view settings and the drawing state are
// the view's.
struct ShellContext {
  ShellSeams seams = DefaultShellSeams();
  ErrorReporting errors;
  // As the program was started; set by VizeradApp::StartUp.
  ShellOptions options;
  // "Nach Fehlern weiterarbeiten": the box's OK returns to the window instead of ending the
  // process, through `continueAfterError`, which the view installs.
  bool continueAfterErrors = false;
  std::function<void(const ReloadError& error)> continueAfterError;
  // The reported error's line and detail, from the moment it is reported until its box is
  // answered.
  std::optional<ReloadError> reportedError;
};

// Where "Nach Fehlern weiterarbeiten" is kept in the profile, and its value there: off when
// absent, and when there is no profile, to which nothing is written then.
inline constexpr const char* kContinueAfterErrorsSetting = "/Ansicht/NachFehlernWeiterarbeiten";
bool ReadContinueAfterErrorsSetting(const wxConfigBase* profile);
void WriteContinueAfterErrorsSetting(wxConfigBase* profile, bool enabled);

// One trace line "vizerad-trace <monotonic ms> <text>" on standard error, when tracing.
void TraceLine(const ShellContext& context, const char* format, ...)
    __attribute__((format(printf, 2, 3)));

// A fatal error raised inside a repaint or a printed page: the console line on standard
// output, the error screen on the repaint's canvas laid out for `layout`, then the box. The
// box itself is shown once the repaint has finished, so the error screen is on the screen
// behind it; it waits for OK, and the process then ends with status 1, or, with
// "Nach Fehlern weiterarbeiten" on, the window goes on with the error's line over the last good
// results. Until OK only the first error is reported, and every repaint draws
// RedrawErrorScreen instead of reading anything.
void ReportFatalError(ShellContext& context, Canvas& canvas, const ScreenLayout& layout,
                      const FatalErrorException& error);

// A repaint while the reported error's box is open (or about to open): the error screen again
// for the current size, without reading the file or writing the console line again.
void RedrawErrorScreen(ShellContext& context, Canvas& canvas, const ScreenLayout& layout);

// Installs the error reporting of the window program into the context.
void InstallErrorReporting(ShellContext& context);
