/*
 * Checks how a failed reload is presented: a fatal error becomes a console line and an optional
 * detail, and the last screen is redrawn in grey beneath them. Drawing goes to a RecordingCanvas,
 * which keeps the calls in order, so a greyed screen can be compared call by call with a plain
 * DrawScreen of the same model. That pairing by index needs both to issue the same calls in the
 * same order, with the calls of the error line coming after those of the screen.
 */
#include "app/reload.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "app/screens.h"
#include "netlist/stamps.h"
#include "tests/support/recording_canvas.h"

namespace {

// The detail joins the three parts of the Diagnostic as file:line: text. An error raised without a
// Diagnostic gives an empty detail, which the drawing code takes as one line of text fewer.
TEST(ReloadErrorOf, ConsoleLineTextAndTheDetail) {
  const FatalErrorException error(ErrorCode::InvalidResistor,
                                  Diagnostic{"filter.txt", 20, "'1 2 -1k' gives -1000 ohm"});
  const ReloadError reload = ReloadErrorOf(error);
  EXPECT_EQ(reload.consoleLine,
            "Errorcode: 4 String: Config file: resistent specification not correct");
  EXPECT_EQ(reload.detail, "filter.txt:20: '1 2 -1k' gives -1000 ohm");
  const ReloadError bare = ReloadErrorOf(FatalErrorException(ErrorCode::FileNotFound));
  EXPECT_EQ(bare.consoleLine, "Errorcode: 1 String: Config file: File not found");
  EXPECT_EQ(bare.detail, "");
}

TEST(GreyingCanvas, WashesEveryColourTowardsThePanelGrey) {
  struct Case {
    // The expected values fit a mix of one third colour and two thirds of grey 200, per channel
    // and rounded down: 0 gives 400 / 3 = 133, 255 gives 655 / 3 = 218, 191 gives 591 / 3 = 197.
    // Grey 200 itself stays as it is.
    ColorWord in, out;
  } cases[] = {{RgbWord(0, 0, 0), RgbWord(133, 133, 133)},
               {RgbWord(255, 255, 255), RgbWord(218, 218, 218)},
               {RgbWord(191, 0, 0), RgbWord(197, 133, 133)},
               {RgbWord(200, 200, 200), RgbWord(200, 200, 200)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(GreyingCanvas::Grey(c.in), c.out);
  }
  RecordingCanvas target;
  GreyingCanvas grey(target);
  // The wrapper changes colours only: pen style, coordinates and text have to reach the target as
  // they were given. A rectangle has two colours, and its fill must be greyed as well as its pen.
  grey.Line({1, 2}, {3, 4}, {RgbWord(0, 0, 0), kPenDotted});
  grey.Rectangle({0, 0, 5, 5}, {RgbWord(255, 255, 255)}, RgbWord(0, 0, 0));
  grey.Text({7, 8}, "x", Font{"Arial", 12}, RgbWord(191, 0, 0));
  // An ASSERT, because the lines below index the recorded calls and would read past the end if one
  // had not been forwarded.
  ASSERT_EQ(target.calls().size(), 3u);
  EXPECT_EQ(target.calls()[0].color, RgbWord(133, 133, 133));
  EXPECT_EQ(target.calls()[0].penStyle, kPenDotted);
  EXPECT_EQ(target.calls()[0].x2, 3);
  EXPECT_EQ(target.calls()[1].fill, RgbWord(133, 133, 133));
  EXPECT_EQ(target.calls()[2].color, RgbWord(197, 133, 133));
  EXPECT_EQ(target.calls()[2].text, "x");
}

// The last good screen in grey, the error line across the top in full colour.
TEST(DrawReloadErrorScreen, GreyScreenUnderTheErrorLine) {
  NetworkDescription network;
  network.nodeCount = 2;
  network.startFrequency = 100;
  network.endFrequency = 500;
  // Three points mean six results on a linear axis: steps of 400 / 4 = 100 Hz give 100, 200, 300,
  // 400 and 500 Hz, and the source frequency comes last.
  network.pointCount = 3;
  network.sourceFrequency = 300;
  network.amplitude = 1;
  ElementMatrices matrices;
  StampResistor(matrices, 1, 2, 1000.0);
  StampResistor(matrices, 2, 0, 1000.0);
  SweepResults results;
  RunSweep(network, matrices, results);
  const AnalysisModel model(network, matrices, results);
  ViewSession session;
  session.layout = MakeScreenLayout(756, 468);
  session.loaded = true;

  RecordingCanvas plain;
  DrawScreen(plain, session, model, ViewSettings{});
  RecordingCanvas canvas;
  DrawReloadErrorScreen(canvas, session, model, ViewSettings{},
                        ReloadError{"Errorcode: 4 String: x", "f.txt:3: y"});
  const std::vector<DrawCall>& calls = canvas.calls();
  // The three extra calls are the bar, the console line and the detail.
  ASSERT_EQ(calls.size(), plain.calls().size() + 3);
  for (std::size_t i = 0; i < plain.calls().size(); ++i) {
    // Only text and its colour are compared here. Positions differ, since the grey screen is laid
    // out for 468 - 44 = 424 pixels of height and the plain one for 468.
    if (plain.calls()[i].kind != DrawCall::Kind::Text) continue;
    EXPECT_EQ(calls[i].text, plain.calls()[i].text);
    EXPECT_EQ(calls[i].color, GreyingCanvas::Grey(plain.calls()[i].color));
  }
  // The first call after the screen's own, so the bar is painted later than everything grey.
  const DrawCall& bar = calls[plain.calls().size()];
  EXPECT_EQ(bar.kind, DrawCall::Kind::Rectangle);
  EXPECT_EQ(bar.x1, 0);
  EXPECT_EQ(bar.y1, 0);
  EXPECT_EQ(bar.x2, 756);
  EXPECT_EQ(calls[calls.size() - 2].text, "Errorcode: 4 String: x");
  EXPECT_EQ(calls[calls.size() - 2].color, RgbWord(191, 0, 0));
  EXPECT_EQ(calls.back().text, "f.txt:3: y");
}

// Regression: the error line lay over the top of the grey screen and covered the title bars
// of the upper charts. The screen now stands below it, laid out for the height it leaves.
TEST(DrawReloadErrorScreen, TheErrorLineHidesNoPartOfTheGreyScreen) {
  NetworkDescription network;
  network.nodeCount = 2;
  network.startFrequency = 100;
  network.endFrequency = 500;
  network.pointCount = 3;
  network.sourceFrequency = 300;
  network.amplitude = 1;
  ElementMatrices matrices;
  StampResistor(matrices, 1, 2, 1000.0);
  StampResistor(matrices, 2, 0, 1000.0);
  SweepResults results;
  RunSweep(network, matrices, results);
  const AnalysisModel model(network, matrices, results);
  struct Case {
    const char* name;
    ReloadError error;
    // With a detail 8 + 2 * 18 = 44, without one 8 + 18 = 26.
    int lineHeight;  // 8 and 18 for each of its lines
  };
  const Case cases[] = {{"with the detail", {"Errorcode: 4 String: x", "f.txt:3: y"}, 44},
                        {"without", {"Errorcode: 1 String: Config file: File not found", ""}, 26}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ViewSession session;
    session.layout = MakeScreenLayout(1512, 936);
    session.loaded = true;
    EXPECT_EQ(ReloadErrorLineHeight(c.error), c.lineHeight);
    RecordingCanvas canvas;
    // The session still holds the layout for the full 936 pixels; the function itself has to take
    // the line height off and move the screen down.
    DrawReloadErrorScreen(canvas, session, model, ViewSettings{}, c.error);
    // The screen as it is drawn for the height below the line, one line height lower.
    ViewSession below = session;
    // The reference is laid out for 936 - 44 = 892 or 936 - 26 = 910 pixels and starts at y = 0,
    // so each of its y values must turn up larger by exactly the line height.
    below.layout = MakeScreenLayout(1512, 936 - c.lineHeight);
    RecordingCanvas plain;
    DrawScreen(plain, below, model, ViewSettings{});
    const std::vector<DrawCall>& calls = canvas.calls();
    // The line's box, the console line and the detail when there is one.
    const std::size_t lineCalls = c.error.detail.empty() ? 2 : 3;
    ASSERT_EQ(calls.size(), plain.calls().size() + lineCalls);
    for (std::size_t i = 0; i < plain.calls().size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(calls[i].text, plain.calls()[i].text);
      // The point counts must agree before the loop below uses one index for both lists.
      ASSERT_EQ(calls[i].points.size(), plain.calls()[i].points.size());
      for (std::size_t p = 0; p < calls[i].points.size(); ++p) {
        EXPECT_EQ(calls[i].points[p].y, plain.calls()[i].points[p].y + c.lineHeight);
      }
      EXPECT_EQ(calls[i].x1, plain.calls()[i].x1);
      // A polyline's position is held in its points, which are compared above.
      if (calls[i].kind != DrawCall::Kind::Polyline) {
        EXPECT_EQ(calls[i].y1, plain.calls()[i].y1 + c.lineHeight);
      }
      // Nothing of the screen reaches up under the line (a line's or box's top is its smaller
      // y).
      if (calls[i].kind == DrawCall::Kind::Polyline) {
        for (const PixelPoint& point : calls[i].points) EXPECT_GE(point.y, c.lineHeight);
      } else {
        EXPECT_GE(std::min(calls[i].y1,
                           calls[i].kind == DrawCall::Kind::Line ? calls[i].y2 : calls[i].y1),
                  c.lineHeight);
      }
    }
    // The title bars of the upper charts are all there, below the line.
    for (const char* title : {"Magnitude", "Oscilloscope"}) {
      SCOPED_TRACE(title);
      // The search stops before the calls of the error line, so a title found there would not
      // count as one drawn by the screen.
      const auto screenEnd = calls.end() - static_cast<std::ptrdiff_t>(lineCalls);
      const auto drawn = std::find_if(calls.begin(), screenEnd,
                                      [&](const DrawCall& call) { return call.text == title; });
      ASSERT_NE(drawn, screenEnd);
      EXPECT_GE(drawn->y1, c.lineHeight);
    }
    const DrawCall& line = calls[plain.calls().size()];
    EXPECT_EQ(line.kind, DrawCall::Kind::Rectangle);
    EXPECT_EQ(line.y1, 0);
    EXPECT_EQ(line.y2, c.lineHeight);
    EXPECT_EQ(line.x2, 1512);
  }
}

}  // namespace
