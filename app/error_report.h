#pragma once

#include <cstdio>
#include <functional>
#include <optional>
#include <string>

#include "draw/canvas.h"
#include "draw/layout.h"
#include "errors/errors.h"

// compat: W7 screen texts
inline constexpr const char* kErrorNotice = "Error. See message box for details!";
inline constexpr unsigned kMessageBoxOk = 0;  // one OK button, no icon

// How a program shows a fatal error beyond the console line and the error screen.
struct ErrorReporting {
  // The fatal error being reported, from the moment it was raised until the process ends. A
  // program with a window draws the error screen for it at every repaint meanwhile, and reads
  // and computes nothing more.
  std::optional<ErrorCode> reported;
  // Set once the error message box has been shown; stays set until the process ends, unless
  // the window program goes on after the box was answered.
  bool errorBoxShown = false;
  // Shows a modal box (type, caption, UTF-8 text) and returns the button chosen, or 0 when the
  // box could not be shown. Empty in programs without a window.
  std::function<int(unsigned type, const char* caption, const char* text)> messageBox;
};

// The console line of a fatal error, written to `out` and flushed.
void WriteConsoleLine(ErrorCode code, std::FILE* out = stdout);

// printf-style text of at most 99 characters in a message box; 0 when there is no box.
int MessageBoxF(ErrorReporting& reporting, unsigned type, const char* caption, const char* format,
                ...) __attribute__((format(printf, 4, 5)));

// The error screen, then the box once: the message, and under it the detail (UTF-8, where and
// what) when there is one. Returns true when the box was shown by this call (the caller ends
// the process with status 1 after it), false when it had been shown before (the screen is
// drawn again behind it) or there is no box.
bool ShowErrorScreen(Canvas& canvas, const ScreenLayout& layout, ErrorReporting& reporting,
                     const char* message, const std::string& detail = std::string());
