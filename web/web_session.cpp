#include "web/web_session.h"

#include "app/analysis_run.h"
#include "app/redraw.h"
#include "errors/errors.h"

namespace {
// The console line without the blank lines around it.
std::string Trimmed(const std::string& text) {
  const std::size_t first = text.find_first_not_of("\r\n");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of("\r\n") - first + 1);
}
}  // namespace

bool WebSession::Render(const std::string* path, int width, int height, int mode) {
  if (!canvas_ || canvas_->pixels().width != width || canvas_->pixels().height != height) {
    canvas_ = std::make_unique<RgbaCanvas>(width, height, text_);
  } else {
    canvas_->Clear();
  }
  SetDrawArea(draw_, 0, 0, width, height);
  static_cast<ScreenLayout&>(session_) = MakeScreenLayout(width, height);
  bool completed = true;
  if (path != nullptr) {
    session_.pendingPath = *path;
    try {
      RunAnalysis(*canvas_, session_, model_, settings_);
      warnings_ = model_.warnings();
      error_ = WebError{};
    } catch (const FatalErrorException& failure) {
      completed = false;
      session_.pendingPath.reset();
      error_.present = true;
      error_.code = static_cast<int>(failure.code());
      error_.consoleLine = Trimmed(ConsoleLine(failure.code()));
      error_.detail = failure.hasDetail() ? FormatDiagnostic(failure.detail(), "error") : "";
      error_.line = failure.hasDetail() ? failure.detail().line : 0;
      canvas_->Clear();
      if (!session_.loaded) {
        ShowErrorScreen(*canvas_, session_, errors_, ErrorMessage(failure.code()));
        return false;
      }
    }
  }
  if (mode >= 0 && mode <= 2) settings_.displayMode = mode;
  RedrawView(draw_, *canvas_, session_, model_, settings_);
  return completed;
}
