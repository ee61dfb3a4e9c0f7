#pragma once

#include <wx/string.h>

#include <functional>
#include <memory>
#include <optional>

#include "app/program_state.h"
#include "draw/canvas.h"

class wxDialog;
class wxWindow;

// Everything the window program reaches outside itself, each behind a function that a test
// replaces: the Open dialog, modal boxes and dialogs, the canvas a paint draws on, the end of
// the process.
struct ShellSeams {
  // The Open dialog with the owner window; the chosen file's full path, or nothing when the
  // user cancels.
  std::function<std::optional<wxString>(wxWindow* owner)> chooseFile;
  // A modal message box without owner (type, caption, text); returns the button chosen.
  std::function<int(unsigned type, const char* caption, const char* text)> messageBox;
  // Shows a dialog modally and returns its result.
  std::function<int(wxDialog& dialog)> showModal;
  // The canvas a repaint or a printed page draws on, over the cairo context of the toolkit's
  // device context.
  std::function<std::unique_ptr<Canvas>(void* cairoContext)> createCanvas;
  // Ends the process with the status; standard output is flushed first.
  std::function<void(int status)> exitProcess;
};

// The toolkit's dialogs, the cairo canvas, and _Exit.
ShellSeams DefaultShellSeams();

// The one process-wide state of the window program, owned by the application object.
struct ShellContext {
  ProgramState state;
  ShellSeams seams = DefaultShellSeams();
  // VIZERAD_TRACE set: paints, boxes and the view's geometry are written to standard error
  // with monotonic timestamps (for the start-up benchmark and the process tests).
  bool trace = false;
  // VIZERAD_AUTO_OPEN: after the first paint, the Open command runs once and its dialog
  // answers with this path (for the benchmark and the process tests).
  std::optional<wxString> autoOpenPath;
};

// One trace line "vizerad-trace <monotonic ms> <text>" on standard error, when tracing.
void TraceLine(const ShellContext& context, const char* format, ...)
    __attribute__((format(printf, 2, 3)));

// A fatal error raised inside a repaint or a printed page: the console line on standard
// output, the error screen on the repaint's canvas, then the box. The box itself is shown once the
// repaint has finished, so the error screen is on the screen behind it and the window keeps
// repainting; a repaint while the box is open finds the box shown and ends the process at once.
void ReportFatalError(ShellContext& context, Canvas& canvas, ErrorCode code);

// Installs the error reporting of the window program into the context's state.
void InstallErrorReporting(ShellContext& context);
