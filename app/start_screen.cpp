#include "app/start_screen.h"

#include "draw/panels.h"

namespace {
// The product name drawn in three pieces: first letter, middle three letters, last letter.
constexpr const char* kNameFirst = "Q";
constexpr const char* kNameMiddle = "ELM";
constexpr const char* kNameLast = "O";

struct Anchor {
  int x0, y0, halfWidth, halfHeight;
};

Anchor AnchorOf(const ScreenLayout& layout) {
  return {(layout.width - 320) / 2, (layout.height - 200) / 2, layout.width / 2,
          layout.height / 2};
}
}  // namespace

void ShowNotice(DrawState& state, const ScreenLayout& layout, const char* text) {
  DrawStartScreen(state, layout);
  const Anchor a = AnchorOf(layout);
  DrawSunkenBox(state, a.x0, a.halfHeight + 5, a.x0 + 320, a.halfHeight + 100);
  SelectFont(state, "Arial", 17);
  SetFillColor(state, kWhite);
  SetLineColor(state, RgbWord(230, 230, 230));
  DrawText(state, a.x0 + 25, a.halfHeight + 40, "%s", text);
  SetLineColor(state, kBlack);
  DrawText(state, a.x0 + 23, a.halfHeight + 39, "%s", text);
}

void DrawStartScreen(DrawState& state, const ScreenLayout& layout) {
  ClearBackground(state, layout);
  const Anchor a = AnchorOf(layout);
  DrawRaisedBox(state, a.x0, a.y0, a.x0 + 320, a.halfHeight - 5);
  SelectFont(state, "Arial", 17);
  static constexpr const char* kSubtitle[] = {"Simulator for", "small signal analysis",
                                              "of linearized active", "networks"};
  // A light copy one pixel right of and below the black text makes it look embossed.
  SetLineColor(state, kLightEdge);
  for (int row = 0; row < 4; ++row) {
    DrawText(state, a.halfWidth + 21, a.y0 + 16 + 15 * row, "%s", kSubtitle[row]);
  }
  SetLineColor(state, kBlack);
  for (int row = 0; row < 4; ++row) {
    DrawText(state, a.halfWidth + 20, a.y0 + 15 + 15 * row, "%s", kSubtitle[row]);
  }
  DrawLogo(state, layout);
}

void DrawLogo(DrawState& state, const ScreenLayout& layout) {
  const Anchor a = AnchorOf(layout);
  DrawGradientBar(state, a.x0 + 3, a.y0 + 92, a.x0 + 155, a.y0 + 3, 1);

  // Shadow pass; each bar is drawn after the letters of its pass and covers them.
  SetLineColor(state, kBlack);
  SelectFont(state, "Arial Black", 55);
  DrawText(state, a.halfWidth - 118, a.y0 + 27, "%s", kNameMiddle);
  DrawText(state, a.halfWidth - 40, a.y0 + 27, "%s", kNameLast);
  SelectFont(state, "Arial Black", 80);
  DrawText(state, a.halfWidth - 148, a.y0 + 10, "%s", kNameFirst);
  SetFillColor(state, kBlack);
  DrawRectangle(state, a.x0 + 13, a.y0 + 31, a.x0 + 147, a.y0 + 43);

  // Colour pass, two pixels left of and above the shadow.
  SetLineColor(state, kWhite);
  SelectFont(state, "Arial Black", 55);
  DrawText(state, a.halfWidth - 120, a.y0 + 25, "%s", kNameMiddle);
  DrawText(state, a.halfWidth - 42, a.y0 + 25, "%s", kNameLast);
  SetLineColor(state, RgbWord(255, 0, 0));
  SelectFont(state, "Arial Black", 80);
  DrawText(state, a.halfWidth - 150, a.y0 + 8, "%s", kNameFirst);
  SetFillColor(state, RgbWord(255, 0, 0));
  DrawRectangle(state, a.x0 + 11, a.y0 + 29, a.x0 + 145, a.y0 + 41);
}
