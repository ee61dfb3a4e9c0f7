#include "app/error_report.h"

#include <cstdarg>

#include "app/start_screen.h"
#include "draw/panels.h"

void WriteConsoleLine(ErrorCode code, std::FILE* out) {
  std::fputs(ConsoleLine(code).c_str(), out);
  std::fflush(out);
}

// compat: W15 99-char box text
int MessageBoxF(ErrorReporting& reporting, unsigned type, const char* caption, const char* format,
                ...) {
  char text[100];
  va_list arguments;
  va_start(arguments, format);
  std::vsnprintf(text, sizeof text, format, arguments);
  va_end(arguments);
  if (!reporting.messageBox) return 0;
  return reporting.messageBox(type, caption, text);
}

bool ShowErrorScreen(Canvas& canvas, const ScreenLayout& layout, ErrorReporting& reporting,
                     const char* message, const std::string& detail) {
  ClearBackground(canvas, layout);
  ShowNotice(canvas, layout, kErrorNotice);
  if (reporting.errorBoxShown || !reporting.messageBox) return false;
  reporting.errorBoxShown = true;
  if (detail.empty()) {
    // No message holds a percent sign, but the text is passed as an argument all the same.
    MessageBoxF(reporting, kMessageBoxOk, "Error", "%s", message);
  } else {
    // compat: W13 the box names where and what under the fixed message. That text can be longer
    // than a formatted box text may be, so it goes to the box whole.
    const std::string text = std::string(message) + "\n\n" + detail;
    reporting.messageBox(kMessageBoxOk, "Error", text.c_str());
  }
  return true;
}
