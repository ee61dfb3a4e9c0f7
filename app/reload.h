#pragma once

#include <string>

#include "app/analysis_model.h"
#include "app/view_session.h"
#include "app/view_settings.h"
#include "draw/canvas.h"
#include "errors/errors.h"

// A live reload that found an error: the console line's text and where the error is.
struct ReloadError {
  std::string consoleLine;  // "Errorcode: 4 String: Config file: ..."
  std::string detail;       // "FILE:LINE: TEXT", empty when the reader gave none
};
ReloadError ReloadErrorOf(const FatalErrorException& error);

// A canvas that hands every call on with its colours washed towards the panel grey, so that
// a screen drawn through it shows as the results of the past, and `shiftY` pixels lower.
class GreyingCanvas : public Canvas {
 public:
  explicit GreyingCanvas(Canvas& target, int shiftY = 0) : target_(target), shiftY_(shiftY) {}
  static ColorWord Grey(ColorWord color);

  void Line(PixelPoint from, PixelPoint to, const Pen& pen) override;
  void Polyline(std::span<const PixelPoint> points, const Pen& pen) override;
  void Rectangle(const PixelRect& box, const Pen& pen, ColorWord fill) override;
  void Ellipse(const PixelRect& box, const Pen& pen, ColorWord fill) override;
  void Text(PixelPoint at, std::string_view text, const Font& font, ColorWord color) override;
  TextExtent MeasureText(std::string_view text, const Font& font) override;
  void SetClip(const PixelRect& box) override;
  void ResetClip() override;
  void Image(PixelPoint at, const PixelImage& image) override;

 private:
  PixelPoint Shifted(PixelPoint point) const { return {point.x, point.y + shiftY_}; }
  PixelRect Shifted(const PixelRect& box) const {
    return {box.left, box.top + shiftY_, box.right, box.bottom + shiftY_};
  }

  Canvas& target_;
  int shiftY_ = 0;
};

// The error line across the top of the client area, the console line's text and the detail
// under it, and below it the screen of the last good results greyed, laid out for the height
// the line leaves, so that the line hides no part of it.
int ReloadErrorLineHeight(const ReloadError& error);
void DrawReloadErrorScreen(Canvas& canvas, const ViewSession& session, const AnalysisModel& model,
                           const ViewSettings& settings, const ReloadError& error);
