#pragma once

// What the page keeps between its repaints, free of the browser: the model of the last good
// run, the view's settings and session, and the last error. The page owns one and passes it
// to every call.

#include <memory>
#include <string>

#include "app/analysis_model.h"
#include "app/error_report.h"
#include "app/view_session.h"
#include "app/view_settings.h"
#include "draw/draw_state.h"
#include "draw/raster/rgba_canvas.h"

struct WebError {
  bool present = false;
  int code = 0;
  std::string consoleLine;  // the line vizerad-cli prints, without the line breaks around it
  std::string detail;       // "FILE:LINE: error: TEXT", empty when nothing more is known
  int line = 0;             // line of the network file, 0 when unknown
};

class WebSession {
 public:
  explicit WebSession(TextPainter& text) : text_(text) {}

  // One repaint at width x height pixels. With a path, the file is analysed first, as the
  // window does after opening it; an error keeps the model of the last good run and draws
  // its screen again (or the error screen when there was none), and is kept in error().
  // A mode of 0..2 then selects the screen, as `vizerad-cli render --mode` does. Returns
  // true when the run (if any) completed.
  bool Render(const std::string* path, int width, int height, int mode);

  RgbaCanvas* canvas() { return canvas_.get(); }
  const WebError& error() const { return error_; }
  const AnalysisModel& model() const { return model_; }
  bool loaded() const { return session_.loaded; }
  int displayMode() const { return settings_.displayMode; }
  const ReadWarnings& warnings() const { return warnings_; }

 private:
  TextPainter& text_;
  std::unique_ptr<RgbaCanvas> canvas_;
  AnalysisModel model_;
  ViewSettings settings_;
  ViewSession session_;
  DrawState draw_;
  ErrorReporting errors_;
  WebError error_;
  ReadWarnings warnings_;
};
