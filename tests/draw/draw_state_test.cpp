// The drawing layer's own rules, observed through the recording device.

#include "draw/draw_state.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "draw/recording_device.h"

namespace {

constexpr ColorWord kRed191 = 0x000000BF;   // (191, 0, 0) in device order
constexpr ColorWord kBlue191 = 0x00BF0000;  // (0, 0, 191)
constexpr ColorWord kBlackWord = 0x00000000;
constexpr ColorWord kWhiteWord = 0x00FFFFFF;

// Remembers every font the layer asks for, and can refuse to create one.
class FontLog : public RecordingDevice {
 public:
  GdiObject CreateFont(const FontParams& params) override {
    requested.push_back(params);
    if (refuseFonts) return 0;
    return RecordingDevice::CreateFont(params);
  }
  void SetBkMode(int mode) override {
    bkModes.push_back(mode);
    RecordingDevice::SetBkMode(mode);
  }
  std::vector<FontParams> requested;
  std::vector<int> bkModes;
  bool refuseFonts = false;
};

struct Layer {
  RecordingDevice device;
  DrawState state;
  Layer() { SetDrawTarget(state, device); }
};

TEST(DrawState, StartsWithBlackLinesWhiteFillAndSolidPen) {
  DrawState state;
  EXPECT_EQ(state.target, nullptr);
  EXPECT_EQ(state.lineColor, kBlackWord);
  EXPECT_EQ(state.textColor, kBlackWord);
  EXPECT_EQ(state.fillColor, kWhiteWord);
  EXPECT_EQ(state.penStyle, 0);
  EXPECT_EQ(state.penWidth, 1);
}

TEST(DrawState, ColourWordsPutRedInTheLowestByte) {
  EXPECT_EQ(RgbWord(191, 0, 0), 0x000000BFu);
  EXPECT_EQ(RgbWord(0, 0, 191), 0x00BF0000u);
  EXPECT_EQ(RgbWord(30, 30, 81), 0x00511E1Eu);
  EXPECT_EQ(RedOf(0x00123456u), 0x56);
  EXPECT_EQ(GreenOf(0x00123456u), 0x34);
  EXPECT_EQ(BlueOf(0x00123456u), 0x12);
}

TEST(DrawState, AreaSizeIsZeroBeforeSetDrawArea) {
  DrawState state;
  int width = -1, height = -1;
  GetDrawAreaSize(state, width, height);
  EXPECT_EQ(width, 0);
  EXPECT_EQ(height, 0);
}

TEST(DrawState, AreaSizeIsRightMinusLeftAndBottomMinusTop) {
  struct Case {
    const char* label;
    int left, top, right, bottom;
    int width, height;
  };
  const Case cases[] = {
      {"client 800x600", 0, 0, 800, 600, 800, 600},
      {"reference layout", 0, 0, 756, 468, 756, 468},
      {"offset rectangle", 10, 20, 110, 220, 100, 200},
      {"empty", 5, 5, 5, 5, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    DrawState state;
    SetDrawArea(state, c.left, c.top, c.right, c.bottom);
    int width = 0, height = 0;
    GetDrawAreaSize(state, width, height);
    EXPECT_EQ(width, c.width);
    EXPECT_EQ(height, c.height);
  }
}

TEST(DrawState, LineColourAlsoColoursText) {
  Layer layer;
  SetLineColor(layer.state, kRed191);
  DrawLine(layer.state, 0, 0, 10, 0);
  DrawText(layer.state, 5, 5, "%s", "red");
  const auto& calls = layer.device.calls();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].kind, DrawCall::Kind::Line);
  EXPECT_EQ(calls[0].color, kRed191);
  EXPECT_EQ(calls[1].kind, DrawCall::Kind::Text);
  EXPECT_EQ(calls[1].color, kRed191);
}

TEST(DrawState, FillColourChangesNeitherLinesNorText) {
  Layer layer;
  SetLineColor(layer.state, kRed191);
  SetFillColor(layer.state, kBlue191);
  DrawLine(layer.state, 0, 0, 10, 0);
  DrawText(layer.state, 5, 5, "x");
  DrawRectangle(layer.state, 0, 0, 10, 10);
  DrawEllipse(layer.state, 0, 0, 10, 10);
  const auto& calls = layer.device.calls();
  ASSERT_EQ(calls.size(), 4u);
  for (const DrawCall& call : calls) EXPECT_EQ(call.color, kRed191);
  EXPECT_EQ(calls[2].fill, kBlue191);
  EXPECT_EQ(calls[3].fill, kBlue191);
  EXPECT_EQ(layer.state.textColor, kRed191);
}

TEST(DrawState, DottedStyleHoldsForEveryOutlineUntilReset) {
  Layer layer;
  SetLineStyle(layer.state, 2);
  DrawLine(layer.state, 0, 0, 10, 10);
  DrawEllipse(layer.state, 0, 0, 10, 10);
  DrawRectangle(layer.state, 0, 0, 10, 10);
  DrawLine(layer.state, 0, 5, 10, 5);
  SetLineStyle(layer.state, 0);
  DrawLine(layer.state, 0, 0, 10, 10);
  DrawRectangle(layer.state, 0, 0, 10, 10);
  const auto& calls = layer.device.calls();
  ASSERT_EQ(calls.size(), 6u);
  const int expected[] = {2, 2, 2, 2, 0, 0};
  for (std::size_t i = 0; i < calls.size(); ++i) {
    SCOPED_TRACE("call " + std::to_string(i));
    EXPECT_EQ(calls[i].penStyle, expected[i]);
    EXPECT_EQ(calls[i].penWidth, 1);
  }
}

TEST(DrawState, PrimitivesPassCoordinatesUnchanged) {
  Layer layer;
  DrawLine(layer.state, 10, 5, 10, 9);
  DrawRectangle(layer.state, 0, 0, 10, 10);
  DrawEllipse(layer.state, 98, 48, 102, 52);
  const auto& calls = layer.device.calls();
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[0].kind, DrawCall::Kind::Line);
  EXPECT_EQ((std::vector<int>{calls[0].x1, calls[0].y1, calls[0].x2, calls[0].y2}),
            (std::vector<int>{10, 5, 10, 9}));
  EXPECT_EQ(calls[1].kind, DrawCall::Kind::Rectangle);
  EXPECT_EQ((std::vector<int>{calls[1].x1, calls[1].y1, calls[1].x2, calls[1].y2}),
            (std::vector<int>{0, 0, 10, 10}));
  EXPECT_EQ(calls[2].kind, DrawCall::Kind::Ellipse);
  EXPECT_EQ((std::vector<int>{calls[2].x1, calls[2].y1, calls[2].x2, calls[2].y2}),
            (std::vector<int>{98, 48, 102, 52}));
}

TEST(DrawState, PrimitivesLeaveNoObjectsBehind) {
  struct Case {
    const char* label;
    void (*draw)(DrawState&);
  };
  const Case cases[] = {
      {"line", [](DrawState& s) { DrawLine(s, 0, 0, 5, 5); }},
      {"dotted line",
       [](DrawState& s) {
         SetLineStyle(s, 2);
         DrawLine(s, 0, 0, 5, 5);
         SetLineStyle(s, 0);
       }},
      {"rectangle", [](DrawState& s) { DrawRectangle(s, 0, 0, 5, 5); }},
      {"ellipse", [](DrawState& s) { DrawEllipse(s, 0, 0, 5, 5); }},
      {"text", [](DrawState& s) { DrawText(s, 0, 0, "%d", 42); }},
      {"text width", [](DrawState& s) { TextWidth(s, "abc"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Layer layer;
    for (int repeat = 0; repeat < 3; ++repeat) c.draw(layer.state);
    EXPECT_EQ(layer.device.LiveObjectCount(), 0);
  }
}

TEST(DrawState, PrimitivesPutThePreviousPenAndBrushBack) {
  // A pen and brush selected by someone else must be current again after each primitive.
  Layer layer;
  GdiObject pen = layer.device.CreatePen(0, 1, RgbWord(1, 2, 3));
  GdiObject brush = layer.device.CreateSolidBrush(RgbWord(4, 5, 6));
  layer.device.SelectObject(pen);
  layer.device.SelectObject(brush);
  SetLineColor(layer.state, kRed191);
  SetFillColor(layer.state, kBlue191);
  DrawRectangle(layer.state, 0, 0, 5, 5);
  DrawLine(layer.state, 0, 0, 5, 0);
  layer.device.Rectangle(1, 1, 2, 2);
  const DrawCall& last = layer.device.calls().back();
  EXPECT_EQ(last.color, RgbWord(1, 2, 3));
  EXPECT_EQ(last.fill, RgbWord(4, 5, 6));
  EXPECT_EQ(layer.device.LiveObjectCount(), 2);
}

TEST(DrawState, TwoSelectFontsLeaveOneLiveFont) {
  Layer layer;
  SelectFont(layer.state, "Arial", 17);
  EXPECT_EQ(layer.device.LiveObjectCount(), 1);
  SelectFont(layer.state, "Times New Roman", 12);
  EXPECT_EQ(layer.device.LiveObjectCount(), 1);
  DrawText(layer.state, 0, 0, "x");
  const DrawCall& text = layer.device.calls().back();
  EXPECT_EQ(text.face, "Times New Roman");
  EXPECT_EQ(text.fontHeight, 12);
}

TEST(DrawState, FontLivesUntilReplacedAcrossPrimitives) {
  Layer layer;
  SelectFont(layer.state, "Arial Black", 55);
  DrawLine(layer.state, 0, 0, 1, 1);
  DrawRectangle(layer.state, 0, 0, 1, 1);
  DrawText(layer.state, 1, 2, "Q");
  EXPECT_EQ(layer.device.LiveObjectCount(), 1);
  const DrawCall& text = layer.device.calls().back();
  EXPECT_EQ(text.face, "Arial Black");
  EXPECT_EQ(text.fontHeight, 55);
}

TEST(DrawState, SelectFontAsksForTheFixedParameters) {
  FontLog device;
  DrawState state;
  SetDrawTarget(state, device);
  SelectFont(state, "Symbol", 13);
  ASSERT_EQ(device.requested.size(), 1u);
  const FontParams& font = device.requested[0];
  EXPECT_EQ(font.height, 13);
  EXPECT_EQ(font.width, 0);
  EXPECT_EQ(font.escapement, 0);
  EXPECT_EQ(font.orientation, 0);
  EXPECT_EQ(font.weight, 100);
  EXPECT_FALSE(font.italic);
  EXPECT_FALSE(font.underline);
  EXPECT_FALSE(font.strikeOut);
  EXPECT_EQ(font.charSet, 1);
  EXPECT_EQ(font.outPrecision, 4);
  EXPECT_EQ(font.clipPrecision, 0x20);
  EXPECT_EQ(font.quality, 1);
  EXPECT_EQ(font.pitchAndFamily, 0);
  EXPECT_EQ(font.face, "Symbol");
  ASSERT_FALSE(device.bkModes.empty());
  EXPECT_EQ(device.bkModes.back(), kBackgroundTransparent);
}

TEST(DrawState, FontThatCannotBeCreatedKeepsThePreviousOne) {
  FontLog device;
  DrawState state;
  SetDrawTarget(state, device);
  SelectFont(state, "Arial", 17);
  device.refuseFonts = true;
  SelectFont(state, "Times New Roman", 30);
  EXPECT_EQ(device.LiveObjectCount(), 1);
  // The background mode is still set to transparent.
  EXPECT_EQ(device.bkModes.back(), kBackgroundTransparent);
  DrawText(state, 0, 0, "still drawn");
  const DrawCall& text = device.calls().back();
  EXPECT_EQ(text.face, "Arial");
  EXPECT_EQ(text.fontHeight, 17);
}

TEST(DrawState, NewTargetStartsWithoutTheOldFont) {
  RecordingDevice first;
  RecordingDevice second;
  DrawState state;
  SetDrawTarget(state, first);
  SelectFont(state, "Arial", 17);
  SetDrawTarget(state, second);
  // The old device keeps its font (it frees it itself); the new one has none of the layer's.
  EXPECT_EQ(first.LiveObjectCount(), 1);
  EXPECT_EQ(second.LiveObjectCount(), 0);
  SelectFont(state, "Arial", 14);
  SelectFont(state, "Arial", 12);
  EXPECT_EQ(second.LiveObjectCount(), 1);
  EXPECT_EQ(first.LiveObjectCount(), 1);
}

TEST(DrawState, SameTargetAgainKeepsTheFont) {
  Layer layer;
  SelectFont(layer.state, "Arial", 17);
  SetDrawTarget(layer.state, layer.device);
  SelectFont(layer.state, "Arial", 12);
  EXPECT_EQ(layer.device.LiveObjectCount(), 1);
}

TEST(DrawState, TextIsTransparentEvenWithoutSelectFont) {
  Layer layer;
  DrawText(layer.state, 3, 4, "no font selected");
  const DrawCall& text = layer.device.calls().back();
  EXPECT_TRUE(text.transparent);
  EXPECT_EQ(text.x1, 3);
  EXPECT_EQ(text.y1, 4);
}

TEST(DrawState, DrawTextFormatsWithPrintfRules) {
  struct Case {
    const char* label;
    std::string expected;
    void (*draw)(DrawState&);
  };
  const Case cases[] = {
      {"two decimals and degree sign", "12.35\xB0",
       [](DrawState& s) { DrawText(s, 0, 0, "%.2lf\xB0", 12.345); }},
      {"prefix blank before Hz", "10000.00  Hz",
       [](DrawState& s) { DrawText(s, 0, 0, "%.2lf %sHz", 10000.0, " "); }},
      {"integer", "801", [](DrawState& s) { DrawText(s, 0, 0, "%d", 801); }},
      {"string", "Network Informations",
       [](DrawState& s) { DrawText(s, 0, 0, "%s", "Network Informations"); }},
      {"infinity as printf prints it", "inf",
       [](DrawState& s) { DrawText(s, 0, 0, "%.2lf", std::numeric_limits<double>::infinity()); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Layer layer;
    c.draw(layer.state);
    ASSERT_EQ(layer.device.Texts().size(), 1u);
    EXPECT_EQ(layer.device.Texts()[0], c.expected);
  }
}

TEST(DrawState, DrawTextKeepsAtMost255Characters) {
  struct Case {
    const char* label;
    std::size_t length;
    std::size_t drawn;
  };
  const Case cases[] = {
      {"short", 10, 10}, {"exactly 255", 255, 255}, {"256", 256, 255}, {"1000", 1000, 255}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Layer layer;
    const std::string text(c.length, 'x');
    DrawText(layer.state, 0, 0, "%s", text.c_str());
    ASSERT_EQ(layer.device.Texts().size(), 1u);
    EXPECT_EQ(layer.device.Texts()[0], std::string(c.drawn, 'x'));
  }
}

TEST(DrawState, TextWidthMeasuresInTheCurrentFont) {
  RecordingDevice device([](const FontParams& font, const std::string& text) {
    return static_cast<int>(text.size()) * 100 + font.height;
  });
  DrawState state;
  SetDrawTarget(state, device);
  SelectFont(state, "Arial", 17);
  EXPECT_EQ(TextWidth(state, "abc"), 317);
  SelectFont(state, "Arial", 12);
  EXPECT_EQ(TextWidth(state, ""), 12);
  EXPECT_TRUE(device.calls().empty());
}

TEST(DrawState, ClipBoxAppliesUntilCleared) {
  Layer layer;
  SetClipBox(layer.state, 10, 20, 30, 40);
  DrawLine(layer.state, 0, 0, 50, 50);
  DrawText(layer.state, 0, 0, "clipped");
  ClearClipBox(layer.state);
  DrawLine(layer.state, 0, 0, 50, 50);
  const auto& calls = layer.device.calls();
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_TRUE(calls[0].clipped);
  EXPECT_TRUE(calls[1].clipped);
  EXPECT_EQ((std::vector<int>{calls[1].clipLeft, calls[1].clipTop, calls[1].clipRight,
                              calls[1].clipBottom}),
            (std::vector<int>{10, 20, 30, 40}));
  EXPECT_FALSE(calls[2].clipped);
}

}  // namespace
