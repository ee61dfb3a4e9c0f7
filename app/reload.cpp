/*
 * Draws an error as a red-framed band on top of the window, with the model's screen greyed out
 * below it. ReloadErrorOf prepares the band's texts, and GreyingCanvas wraps the real canvas,
 * recolouring and moving each drawing call before passing it on. ReloadErrorLineHeight gives the
 * band's height, the screen's offset and the height taken from its layout, so the three agree.
 */
#include "app/reload.h"

#include <algorithm>
#include <vector>

#include "app/screens.h"
#include "draw/panels.h"

ReloadError ReloadErrorOf(const FatalErrorException& error) {
  ReloadError reload;
  reload.consoleLine = ConsoleLine(error.code());
  // The console line's leading and trailing line feeds belong to the console.
  const std::size_t first = reload.consoleLine.find_first_not_of('\n');
  const std::size_t last = reload.consoleLine.find_last_not_of('\n');
  // For "\nabc\n" first is 1 and last is 3, so 3 characters stay. Text of line feeds alone gives
  // npos, where substr would throw out_of_range.
  reload.consoleLine = first == std::string::npos
                           ? std::string()
                           : reload.consoleLine.substr(first, last - first + 1);
  if (error.hasDetail()) reload.detail = FormatDiagnostic(error.detail());
  return reload;
}

ColorWord GreyingCanvas::Grey(ColorWord color) {
  // Two parts of the panel grey (200) to one of the colour, channel by channel.
  auto wash = [](int channel) { return (channel + 2 * 200) / 3; };
  return RgbWord(wash(RedOf(color)), wash(GreenOf(color)), wash(BlueOf(color)));
}

void GreyingCanvas::Line(PixelPoint from, PixelPoint to, const Pen& pen) {
  // The copy keeps the pen's other settings and leaves the caller's pen unchanged.
  Pen grey = pen;
  grey.color = Grey(pen.color);
  target_.Line(Shifted(from), Shifted(to), grey);
}

void GreyingCanvas::Polyline(std::span<const PixelPoint> points, const Pen& pen) {
  Pen grey = pen;
  grey.color = Grey(pen.color);
  std::vector<PixelPoint> shifted(points.begin(), points.end());
  for (PixelPoint& point : shifted) point = Shifted(point);
  target_.Polyline(shifted, grey);
}

void GreyingCanvas::Rectangle(const PixelRect& box, const Pen& pen, ColorWord fill) {
  Pen grey = pen;
  grey.color = Grey(pen.color);
  target_.Rectangle(Shifted(box), grey, Grey(fill));
}

void GreyingCanvas::Ellipse(const PixelRect& box, const Pen& pen, ColorWord fill) {
  Pen grey = pen;
  grey.color = Grey(pen.color);
  target_.Ellipse(Shifted(box), grey, Grey(fill));
}

void GreyingCanvas::Text(PixelPoint at, std::string_view text, const Font& font, ColorWord color) {
  target_.Text(Shifted(at), text, font, Grey(color));
}

TextExtent GreyingCanvas::MeasureText(std::string_view text, const Font& font) {
  // Neither the colour nor the offset affects a text's size, so the extent passes through
  // unchanged.
  return target_.MeasureText(text, font);
}

void GreyingCanvas::SetClip(const PixelRect& box) {
  // The box comes in the moved screen's coordinates, so it must shift along with the drawing it
  // clips.
  target_.SetClip(Shifted(box));
}
void GreyingCanvas::ResetClip() {
  target_.ResetClip();
}

void GreyingCanvas::Image(PixelPoint at, const PixelImage& image) {
  std::vector<ColorWord> pixels(image.pixels.begin(), image.pixels.end());
  for (ColorWord& pixel : pixels) pixel = Grey(pixel);
  target_.Image(Shifted(at), PixelImage{image.width, image.height, pixels});
}

int ReloadErrorLineHeight(const ReloadError& error) {
  // That is 26 pixels for one line and 44 for two; the 18 matches the step between the text rows
  // at y = 4 and y = 22.
  return 8 + (error.detail.empty() ? 1 : 2) * 18;
}

void DrawReloadErrorScreen(Canvas& canvas, const ViewSession& session, const AnalysisModel& model,
                           const ViewSettings& settings, const ReloadError& error) {
  const Font font{"Arial", 15, kRegularWeight};
  const int height = ReloadErrorLineHeight(error);
  // compat: W46 the screen below the error line is laid out for the height it leaves; the line
  // used to cover the charts' title bars.
  ViewSession below = session;
  // Only the copy gets the reduced layout. A window shorter than the band gives height 0, not a
  // negative one.
  below.layout =
      MakeScreenLayout(session.layout.width, std::max(0, session.layout.height - height));
  GreyingCanvas grey(canvas, height);
  DrawScreen(grey, below, model, settings);
  constexpr ColorWord kErrorRed = RgbWord(191, 0, 0);
  // Drawn after the screen, so the band covers whatever reaches into it, and directly on canvas,
  // so it keeps its full colours.
  canvas.Rectangle({0, 0, session.layout.width, height}, {kErrorRed}, RgbWord(255, 240, 240));
  canvas.Text({8, 4}, error.consoleLine, font, kErrorRed);
  if (!error.detail.empty()) canvas.Text({8, 22}, error.detail, font, kBlack);
}
