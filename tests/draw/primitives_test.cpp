// The canvas's value types and the thin drawing functions over it, observed through the
// recording canvas.

#include "draw/primitives.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "tests/support/recording_canvas.h"

namespace {

// Colour words keep red in the lowest byte and blue in bits 16 to 23, the reverse of the
// 0x00RRGGBB pixels: 191 is 0xBF, so red is 0x0000BF and blue is 0xBF0000.
constexpr ColorWord kRed191 = 0x000000BF;   // (191, 0, 0) as a colour word
constexpr ColorWord kBlue191 = 0x00BF0000;  // (0, 0, 191)

TEST(CanvasValues, PenIsBlackSolidAndOnePixelWide) {
  const Pen pen;
  EXPECT_EQ(pen.color, 0x00000000u);
  EXPECT_EQ(pen.style, kPenSolid);
  EXPECT_EQ(pen.width, 1);
  // A pen built from a colour alone keeps the default style and width, which is what the short
  // form {kRed191} in the drawing calls below relies on.
  const Pen red{kRed191};
  EXPECT_EQ(red.style, kPenSolid);
  EXPECT_EQ(red.width, 1);
}

TEST(CanvasValues, ScreenFontsAskForWeight100) {
  // Face and height are given and the weight is left out, so the 100 checked below is the default
  // and equals kThinWeight, not kRegularWeight.
  const Font font{"Symbol", 13};
  EXPECT_EQ(font.face, "Symbol");
  EXPECT_EQ(font.height, 13);
  EXPECT_EQ(font.weight, 100);
  EXPECT_EQ(kThinWeight, 100);
  EXPECT_EQ(kRegularWeight, 400);
}

// Colours, pen styles and fonts change between neighbouring calls, so a value left over from the
// call before would fail an expectation here.
TEST(Primitives, CallsCarryTheirOwnColoursPenAndFont) {
  // Nothing of one call reaches the next: each is recorded with what it was given.
  RecordingCanvas canvas;
  canvas.Line({0, 0}, {10, 0}, {kRed191});
  DrawText(canvas, 5, 5, {{"Arial", 17}, kBlue191}, "%s", "blue");
  canvas.Rectangle({0, 0, 10, 10}, {kBlue191, kPenDotted}, kRed191);
  // No style is named right after a dotted pen; calls[3] must be solid again.
  canvas.Ellipse({0, 0, 10, 10}, {kRed191}, kBlue191);
  DrawText(canvas, 6, 7, {{"Times New Roman", 12}, kRed191}, "x");
  const auto& calls = canvas.calls();
  // Stops the test on a wrong count, since the indexing below would otherwise run past the end of
  // the list.
  ASSERT_EQ(calls.size(), 5u);
  EXPECT_EQ(calls[0].color, kRed191);
  EXPECT_EQ(calls[0].penStyle, kPenSolid);
  EXPECT_EQ(calls[1].color, kBlue191);
  EXPECT_EQ(calls[1].face, "Arial");
  EXPECT_EQ(calls[1].fontHeight, 17);
  EXPECT_EQ(calls[2].color, kBlue191);
  EXPECT_EQ(calls[2].fill, kRed191);
  EXPECT_EQ(calls[2].penStyle, kPenDotted);
  EXPECT_EQ(calls[3].color, kRed191);
  EXPECT_EQ(calls[3].fill, kBlue191);
  EXPECT_EQ(calls[3].penStyle, kPenSolid);
  EXPECT_EQ(calls[4].color, kRed191);
  EXPECT_EQ(calls[4].face, "Times New Roman");
  EXPECT_EQ(calls[4].fontHeight, 12);
  EXPECT_EQ(calls[4].fontWeight, 100);
}

TEST(Primitives, CoordinatesPassUnchanged) {
  RecordingCanvas canvas;
  canvas.Line({10, 5}, {10, 9}, {});
  canvas.Rectangle({0, 0, 10, 10}, {}, 0);
  // The corners of the surrounding box go in, not a centre and radius: 98..102 by 48..52 surrounds
  // (100, 50), and the recorder must show those same four numbers.
  canvas.Ellipse({98, 48, 102, 52}, {}, 0);
  DrawText(canvas, 3, 4, {{"Arial", 17}, 0}, "text");
  const auto& calls = canvas.calls();
  ASSERT_EQ(calls.size(), 4u);
  EXPECT_EQ(calls[0].kind, DrawCall::Kind::Line);
  EXPECT_EQ((std::vector<int>{calls[0].x1, calls[0].y1, calls[0].x2, calls[0].y2}),
            (std::vector<int>{10, 5, 10, 9}));
  EXPECT_EQ(calls[1].kind, DrawCall::Kind::Rectangle);
  EXPECT_EQ((std::vector<int>{calls[1].x1, calls[1].y1, calls[1].x2, calls[1].y2}),
            (std::vector<int>{0, 0, 10, 10}));
  EXPECT_EQ(calls[2].kind, DrawCall::Kind::Ellipse);
  EXPECT_EQ((std::vector<int>{calls[2].x1, calls[2].y1, calls[2].x2, calls[2].y2}),
            (std::vector<int>{98, 48, 102, 52}));
  EXPECT_EQ(calls[3].kind, DrawCall::Kind::Text);
  EXPECT_EQ(calls[3].x1, 3);
  EXPECT_EQ(calls[3].y1, 4);
}

TEST(Primitives, DrawTextFormatsWithPrintfRules) {
  // The arguments of DrawText differ in type and number from case to case, so a case holds a
  // function that makes the call. The lambdas capture nothing, which lets them convert to a plain
  // function pointer.
  struct Case {
    const char* label;
    std::string expected;
    void (*draw)(Canvas&, const TextStyle&);
  };
  const Case cases[] = {
      {"two decimals and degree sign", "12.35\xB0",
       [](Canvas& c, const TextStyle& s) { DrawText(c, 0, 0, s, "%.2lf\xB0", 12.345); }},
      {"prefix blank before Hz", "10000.00  Hz",
       [](Canvas& c, const TextStyle& s) { DrawText(c, 0, 0, s, "%.2lf %sHz", 10000.0, " "); }},
      {"integer", "801", [](Canvas& c, const TextStyle& s) { DrawText(c, 0, 0, s, "%d", 801); }},
      {"string", "Network Informations",
       [](Canvas& c, const TextStyle& s) { DrawText(c, 0, 0, s, "%s", "Network Informations"); }},
      {"infinity as printf prints it", "inf",
       [](Canvas& c, const TextStyle& s) {
         // A precision has no effect on infinity. The C standard lets printf write "inf" or
         // "infinity", and the short form is expected here.
         DrawText(c, 0, 0, s, "%.2lf", std::numeric_limits<double>::infinity());
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // A new canvas for each case keeps the recorded text at index 0.
    RecordingCanvas canvas;
    c.draw(canvas, {{"font", 12}, 0});
    ASSERT_EQ(canvas.Texts().size(), 1u);
    EXPECT_EQ(canvas.Texts()[0], c.expected);
  }
}

TEST(Primitives, DrawTextKeepsAtMost255Characters) {
  struct Case {
    const char* label;
    std::size_t length;
    std::size_t drawn;
  };
  // The lengths sit on both sides of the limit: 255 passes whole, 256 loses one character and 1000
  // loses 745.
  const Case cases[] = {
      {"short", 10, 10}, {"exactly 255", 255, 255}, {"256", 256, 255}, {"1000", 1000, 255}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    RecordingCanvas canvas;
    const std::string text(c.length, 'x');
    // The long text comes in through "%s", so the limit is tested on the formatted result and not
    // on the format string.
    DrawText(canvas, 0, 0, {{"Arial", 17}, 0}, "%s", text.c_str());
    // One call is expected even for 1000 characters: the rest is dropped, not drawn in a second
    // piece.
    ASSERT_EQ(canvas.Texts().size(), 1u);
    EXPECT_EQ(canvas.Texts()[0], std::string(c.drawn, 'x'));
  }
}

TEST(Primitives, TextWidthMeasuresInTheGivenFont) {
  RecordingCanvas canvas([](const Font& font, const std::string& text) {
    return static_cast<int>(text.size()) * 100 + font.height;
  });
  EXPECT_EQ(TextWidth(canvas, {"Arial", 17}, "abc"), 317);
  EXPECT_EQ(TextWidth(canvas, {"Arial", 12}, ""), 12);
  // Measuring must not leave a drawing call behind.
  EXPECT_TRUE(canvas.calls().empty());
}

TEST(Primitives, ClipScopeAppliesUntilItEnds) {
  RecordingCanvas canvas;
  {
    // The clip lasts as long as this object, so it needs a name: an unnamed temporary would be
    // destroyed at the semicolon, before the line and the text are drawn.
    const ClipScope clip(canvas, {10, 20, 30, 40});
    canvas.Line({0, 0}, {50, 50}, {});
    DrawText(canvas, 0, 0, {{"Arial", 17}, 0}, "clipped");
  }
  canvas.Line({0, 0}, {50, 50}, {});
  const auto& calls = canvas.calls();
  ASSERT_EQ(calls.size(), 3u);
  // The recorder keeps the full call and notes the clip in force; the line from (0, 0) to (50, 50)
  // is not cut to the box.
  EXPECT_TRUE(calls[0].clipped);
  EXPECT_TRUE(calls[1].clipped);
  EXPECT_EQ((std::vector<int>{calls[1].clipLeft, calls[1].clipTop, calls[1].clipRight,
                              calls[1].clipBottom}),
            (std::vector<int>{10, 20, 30, 40}));
  EXPECT_FALSE(calls[2].clipped);
}

TEST(Primitives, PolylineByDefaultIsItsLinesOneByOne) {
  // A canvas that only draws lines gets a polyline as its lines, in order, with its pen.
  struct LinesOnly : RecordingCanvas {
    using RecordingCanvas::RecordingCanvas;
    // The qualified call below runs the base class version directly, without virtual dispatch, so
    // the default behaviour is tested whatever RecordingCanvas does with a polyline.
    void Polyline(std::span<const PixelPoint> points, const Pen& pen) override {
      Canvas::Polyline(points, pen);
    }
  };
  LinesOnly canvas;
  // Three points make two lines. The middle point (5, 2) ends the first and starts the second, and
  // no line closes the figure back to (1, 2).
  const PixelPoint points[] = {{1, 2}, {5, 2}, {5, 9}};
  canvas.Polyline(points, {kRed191, kPenDotted});
  const std::vector<DrawCall>& calls = canvas.calls();
  ASSERT_EQ(calls.size(), 2u);
  for (const DrawCall& call : calls) {
    EXPECT_EQ(call.kind, DrawCall::Kind::Line);
    EXPECT_EQ(call.color, kRed191);
    EXPECT_EQ(call.penStyle, kPenDotted);
  }
  EXPECT_EQ((std::vector<int>{calls[0].x1, calls[0].y1, calls[0].x2, calls[0].y2}),
            (std::vector<int>{1, 2, 5, 2}));
  EXPECT_EQ((std::vector<int>{calls[1].x1, calls[1].y1, calls[1].x2, calls[1].y2}),
            (std::vector<int>{5, 2, 5, 9}));
}

}  // namespace
