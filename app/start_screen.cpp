#include "app/start_screen.h"

#include "draw/panels.h"
#include "draw/primitives.h"

namespace {
// The product name drawn in three pieces: first letter, middle three letters, last letter.
constexpr const char* kNameFirst = "Q";
constexpr const char* kNameMiddle = "ELM";
constexpr const char* kNameLast = "O";

struct Anchor {
  int x0, y0, halfWidth, halfHeight;
};

// compat: W6 integer halving
Anchor AnchorOf(const ScreenLayout& layout) {
  return {(layout.width - 320) / 2, (layout.height - 200) / 2, layout.width / 2, layout.height / 2};
}
}  // namespace

void ShowNotice(Canvas& canvas, const ScreenLayout& layout, const char* text) {
  DrawStartScreen(canvas, layout);
  const Anchor a = AnchorOf(layout);
  DrawSunkenBox(canvas, a.x0, a.halfHeight + 5, a.x0 + 320, a.halfHeight + 100);
  const Font arial{"Arial", 17};
  // A light grey copy, two pixels right of and one below the black text, as its shadow.
  DrawText(canvas, a.x0 + 25, a.halfHeight + 40, {arial, RgbWord(230, 230, 230)}, "%s", text);
  DrawText(canvas, a.x0 + 23, a.halfHeight + 39, {arial, kBlack}, "%s", text);
}

void DrawStartScreen(Canvas& canvas, const ScreenLayout& layout) {
  ClearBackground(canvas, layout);
  const Anchor a = AnchorOf(layout);
  DrawRaisedBox(canvas, a.x0, a.y0, a.x0 + 320, a.halfHeight - 5);
  const Font arial{"Arial", 17};
  static constexpr const char* kSubtitle[] = {"Simulator for", "small signal analysis",
                                              "of linearized active", "networks"};
  // A light copy one pixel right of and below the black text makes it look embossed.
  for (int row = 0; row < 4; ++row) {
    DrawText(canvas, a.halfWidth + 21, a.y0 + 16 + 15 * row, {arial, kLightEdge}, "%s",
             kSubtitle[row]);
  }
  for (int row = 0; row < 4; ++row) {
    DrawText(canvas, a.halfWidth + 20, a.y0 + 15 + 15 * row, {arial, kBlack}, "%s", kSubtitle[row]);
  }
  DrawLogo(canvas, layout);
}

// compat: W1 three product names
void DrawLogo(Canvas& canvas, const ScreenLayout& layout) {
  const Anchor a = AnchorOf(layout);
  DrawGradientBar(canvas, a.x0 + 3, a.y0 + 92, a.x0 + 155, a.y0 + 3, 1);
  const Font small{"Arial Black", 55};
  const Font large{"Arial Black", 80};

  // Shadow pass; each bar is drawn after the letters of its pass and covers them.
  DrawText(canvas, a.halfWidth - 118, a.y0 + 27, {small, kBlack}, "%s", kNameMiddle);
  DrawText(canvas, a.halfWidth - 40, a.y0 + 27, {small, kBlack}, "%s", kNameLast);
  DrawText(canvas, a.halfWidth - 148, a.y0 + 10, {large, kBlack}, "%s", kNameFirst);
  canvas.Rectangle({a.x0 + 13, a.y0 + 31, a.x0 + 147, a.y0 + 43}, {kBlack}, kBlack);

  // Colour pass, two pixels left of and above the shadow.
  const ColorWord red = RgbWord(255, 0, 0);
  DrawText(canvas, a.halfWidth - 120, a.y0 + 25, {small, kWhite}, "%s", kNameMiddle);
  DrawText(canvas, a.halfWidth - 42, a.y0 + 25, {small, kWhite}, "%s", kNameLast);
  DrawText(canvas, a.halfWidth - 150, a.y0 + 8, {large, red}, "%s", kNameFirst);
  canvas.Rectangle({a.x0 + 11, a.y0 + 29, a.x0 + 145, a.y0 + 41}, {red}, red);
}
