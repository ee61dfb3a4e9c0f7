#include "app/shell/shell_context.h"

#include <wx/app.h>
#include <wx/clipbrd.h>
#include <wx/config.h>
#include <wx/dataobj.h>
#include <wx/dialog.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/msgdlg.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

#include "app/diagnostic_text.h"
#include "app/shell/shell_resources.h"
#include "draw/cairo/cairo_canvas.h"

namespace {

// compat: W9 file filter
std::optional<wxString> ShowOpenDialog(wxWindow* owner) {
  wxFileDialog dialog(owner,
                      FromWindows1252("\xD6"
                                      "ffnen"),
                      wxEmptyString, wxEmptyString,
                      FromWindows1252("Textdateien (*.txt)|*.txt|All Files (*.*)|*.*"),
                      wxFD_OPEN | wxFD_FILE_MUST_EXIST);
  if (dialog.ShowModal() != wxID_OK) return std::nullopt;
  wxString path = dialog.GetPath();
  // The default extension: a typed name without one means the .txt file of that name.
  const wxFileName name(path);
  if (!name.FileExists() && !name.HasExt() && wxFileName::FileExists(path + ".txt")) {
    path += ".txt";
  }
  return path;
}

int ShowMessageBox(unsigned type, const char* caption, const char* text) {
  // The program only asks for the plain OK box: one button, no icon.
  (void)type;
  wxMessageDialog box(nullptr, wxString::FromUTF8(text), wxString::FromUTF8(caption),
                      wxOK | wxICON_NONE | wxCENTRE);
  return box.ShowModal() == wxID_OK ? 1 : 0;
}

std::optional<wxString> ShowSaveDialog(wxWindow* owner, const wxString& title,
                                       const wxString& wildcard, const wxString& suggested) {
  const wxFileName file(suggested);
  wxFileDialog dialog(owner, title, file.GetPath(), file.GetFullName(), wildcard,
                      wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
  if (dialog.ShowModal() != wxID_OK) return std::nullopt;
  return dialog.GetPath();
}

bool PutOnClipboard(const wxImage& image, const wxString& text) {
  if (!wxTheClipboard->Open()) return false;
  auto* both = new wxDataObjectComposite;
  both->Add(new wxBitmapDataObject(wxBitmap(image)), true);
  if (!text.empty()) both->Add(new wxTextDataObject(text));
  const bool put = wxTheClipboard->SetData(both);
  wxTheClipboard->Close();
  return put;
}

[[noreturn]] void EndProcess(int status) {
  std::fflush(stdout);
  std::fflush(stderr);
  // Not std::exit: the toolkit's own objects are still in use further up the stack.
  std::_Exit(status);
}

}  // namespace

ShellSeams DefaultShellSeams() {
  ShellSeams seams;
  seams.chooseFile = ShowOpenDialog;
  seams.messageBox = ShowMessageBox;
  seams.showModal = [](wxDialog& dialog) { return dialog.ShowModal(); };
  seams.createCanvas = [](void* cairoContext) { return CreateCairoCanvas(cairoContext); };
  seams.exitProcess = EndProcess;
  seams.chooseSaveFile = ShowSaveDialog;
  seams.putOnClipboard = PutOnClipboard;
  return seams;
}

void TraceLine(const ShellContext& context, const char* format, ...) {
  if (!context.options.trace) return;
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  char text[512];
  va_list arguments;
  va_start(arguments, format);
  std::vsnprintf(text, sizeof text, format, arguments);
  va_end(arguments);
  std::fprintf(stderr, "vizerad-trace %.3f %s\n", now.tv_sec * 1e3 + now.tv_nsec / 1e6, text);
  std::fflush(stderr);
}

void InstallErrorReporting(ShellContext& context) {
  // Inside the repaint the box is only asked for; it opens when the repaint is done.
  // compat: W14 the box opens after the repaint, not inside it
  context.errors.messageBox = [&context](unsigned type, const char* caption, const char* text) {
    // One trace line, whatever lines the text has.
    std::string flat = text;
    for (char& c : flat) {
      if (c == '\n') c = ' ';
    }
    TraceLine(context, "box caption=%s text=%s", caption, flat.c_str());
    wxTheApp->CallAfter([&context, type, caption = std::string(caption), text = std::string(text)] {
      context.seams.messageBox(type, caption.c_str(), text.c_str());
      TraceLine(context, "box closed");
      if (context.continueAfterErrors && context.continueAfterError && context.reportedError) {
        // compat: W47 with the switch on, OK returns to the window: the error is answered, and
        // the next one is reported anew.
        const ReloadError error = *std::exchange(context.reportedError, std::nullopt);
        context.errors.reported.reset();
        context.errors.errorBoxShown = false;
        TraceLine(context, "continue after error");
        context.continueAfterError(error);
        return;
      }
      context.seams.exitProcess(1);
    });
    // The box has one button; it is answered with it after the repaint.
    return 1;
  };
}

void ReportFatalError(ShellContext& context, Canvas& canvas, const ScreenLayout& layout,
                      const FatalErrorException& error) {
  const ErrorCode code = error.code();
  if (context.errors.reported) {
    // Raised again before the box of the first could stop the repaints: that box speaks for
    // both.
    RedrawErrorScreen(context, canvas, layout);
    return;
  }
  context.errors.reported = code;
  context.reportedError = ReloadErrorOf(error);
  WriteConsoleLine(code);
  TraceLine(context, "fatal code=%d", static_cast<int>(code));
  const bool boxAsked =
      ShowErrorScreen(canvas, layout, context.errors, ErrorMessage(code), ErrorDetailUtf8(error));
  // No box can be shown: the process ends at once, with the same status.
  if (!boxAsked) context.seams.exitProcess(1);
}

bool ReadContinueAfterErrorsSetting(const wxConfigBase* profile) {
  return profile != nullptr && profile->ReadBool(kContinueAfterErrorsSetting, false);
}

void WriteContinueAfterErrorsSetting(wxConfigBase* profile, bool enabled) {
  if (profile == nullptr) return;
  profile->Write(kContinueAfterErrorsSetting, enabled);
  profile->Flush();
}

void RedrawErrorScreen(ShellContext& context, Canvas& canvas, const ScreenLayout& layout) {
  if (!context.errors.reported) return;
  TraceLine(context, "error screen again code=%d", static_cast<int>(*context.errors.reported));
  // The box was asked for already, so this draws the screen only.
  ShowErrorScreen(canvas, layout, context.errors, ErrorMessage(*context.errors.reported));
}
