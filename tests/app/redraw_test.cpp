/*
 * Checks what a repaint draws by running it against a recording canvas and comparing the recorded
 * texts, rectangles, fonts and colours with fixed pixel values. One fixture holds the session,
 * model and settings that a repaint reads and changes, so consecutive repaints in a test build on
 * each other. Some tests put a finished sweep straight into the model, others set a pending path
 * and let the repaint read a data file. A run happens inside the repaint, before the screen is
 * chosen, and later repaints draw from the kept results. Recorded calls pile up until the canvas
 * is cleared, so a test clears it before it looks for texts that must be gone.
 */
#include "app/redraw.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "app/analysis_run.h"
#include "app/error_report.h"
#include "app/screens.h"
#include "app/start_screen.h"
#include "tests/support/recording_canvas.h"

namespace {

// The defaulted comparison lets whole vectors of boxes be checked with one EXPECT_EQ, which then
// covers number, order and all four edges.
struct Box {
  int left, top, right, bottom;
  bool operator==(const Box&) const = default;
};

// GoogleTest finds this operator through the namespace of Box and prints the coordinates when a
// check fails; without it a failure would show raw bytes.
std::ostream& operator<<(std::ostream& out, const Box& box) {
  return out << "(" << box.left << ", " << box.top << ")-(" << box.right << ", " << box.bottom
             << ")";
}

// GoogleTest builds a new fixture for each test, so settings, session and run count start from
// their defaults and nothing carries over from one test to the next.
class RedrawTest : public ::testing::Test {
 protected:
  // Sets the draw area alone. The session's layout follows at the next Redraw, so code that reads
  // session.layout directly needs a repaint first or a layout set by hand.
  void SetSize(int width, int height) { SetDrawArea(draw, 0, 0, width, height); }

  // Does not clear the canvas: calls of earlier repaints stay in the list and FindText would still
  // find them. Settings, model and session may come back changed when a path was pending.
  void Redraw() { RedrawView(draw, canvas, session, model, settings); }

  // A finished run of three sweep points plus the source frequency, without reading a file.
  void PretendLoaded(int displayMode) {
    NetworkDescription network;
    network.circuitName = "Test circuit";
    network.amplitude = 1.0;
    network.sourceFrequency = 150.0;
    network.startFrequency = 100.0;
    network.endFrequency = 300.0;
    // One inner point gives N + 2 = 3 sweep points, 200 / (1 + 1) = 100 Hz apart: 100, 200 and 300
    // Hz. The hand-written results below must agree with this count.
    network.pointCount = 1;
    network.nodeCount = 2;
    network.displayMode = displayMode;
    SweepResults results;
    // The three lists run in parallel, and the source frequency comes last, out of ascending
    // order. Code that builds curves relies on that position to leave it out.
    results.frequencies = {100.0, 200.0, 300.0, 150.0};
    results.magnitude = {1.0, 0.5, 0.25, 0.75};
    results.phaseDeg = {-10.0, -45.0, -80.0, -30.0};
    // Matches the last entry of the lists: 0.75 times the amplitude of 1 V, and -30 degrees as
    // -0.5236 rad.
    results.outputAmplitude = 0.75;
    results.outputPhaseRad = -0.5235987755;
    model = AnalysisModel(network, ElementMatrices{}, results);
    // The screens take the display mode from the settings, not from the network, so without this
    // line the mode passed in would have no effect on what is drawn.
    settings = ViewSettingsFromFile(network);
    // With the flag set and no pending path, the repaint goes on to the charts without starting a
    // run.
    session.loaded = true;
  }

  // Sunken boxes are the white rectangles: one per chart.
  std::vector<Box> SunkenBoxes() const {
    std::vector<Box> boxes;
    for (const DrawCall& call : canvas.CallsOf(DrawCall::Kind::Rectangle)) {
      // Fill and outline must both be white; a white box with an outline of another colour is not
      // counted. The boxes keep the order in which they were drawn, which the comparisons rely on.
      if (call.fill == RgbWord(255, 255, 255) && call.color == RgbWord(255, 255, 255)) {
        boxes.push_back({call.x1, call.y1, call.x2, call.y2});
      }
    }
    return boxes;
  }

  AnalysisModel model;
  ViewSettings settings;
  ViewSession session;
  DrawState draw;
  ErrorReporting errors;
  RecordingCanvas canvas;
};

TEST_F(RedrawTest, ChoosesTheTooSmallScreenBelow480By300) {
  struct Case {
    int width, height;
    bool tooSmall;
  };
  // Both limits are tried one at a time: 479 fails by width alone, 299 by height alone, and 480 x
  // 300 is the smallest size that still gets the start screen.
  const Case cases[] = {{479, 600, true}, {800, 299, true}, {480, 300, false}, {479, 299, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    // Without this the warning of the first two cases would still be found in the third, which
    // expects none.
    canvas.Clear();
    SetSize(c.width, c.height);
    Redraw();
    const DrawCall* warning = canvas.FindText("Window size is too small");
    const DrawCall* welcome = canvas.FindText(kWelcomeNotice);
    EXPECT_EQ(warning != nullptr, c.tooSmall);
    EXPECT_EQ(welcome != nullptr, !c.tooSmall);
    if (warning) {
      // The halves are integer divisions: for 479 x 600 the text starts at 239 - 82 = 157 and 300
      // - 38 = 262.
      EXPECT_EQ(warning->x1, c.width / 2 - 82);
      EXPECT_EQ(warning->y1, c.height / 2 - 38);
      EXPECT_EQ(warning->color, RgbWord(255, 255, 255));
      EXPECT_EQ(warning->face, "Arial");
      EXPECT_EQ(warning->fontHeight, 14);
      const DrawCall* enlarge = canvas.FindText("Please enlarge window");
      ASSERT_NE(enlarge, nullptr);
      EXPECT_EQ(enlarge->x1, c.width / 2 - 81);
      EXPECT_EQ(enlarge->y1, c.height / 2);
      EXPECT_EQ(enlarge->color, RgbWord(0, 0, 0));
    }
  }
}

TEST_F(RedrawTest, StartScreenAt800By600) {
  SetSize(800, 600);
  Redraw();
  // The panel and the notice box are the grey and the white rectangle after the background.
  std::vector<Box> grey;
  for (const DrawCall& call : canvas.CallsOf(DrawCall::Kind::Rectangle)) {
    if (call.fill == RgbWord(200, 200, 200)) grey.push_back({call.x1, call.y1, call.x2, call.y2});
  }
  ASSERT_EQ(grey.size(), 2u);
  // The background reaches the last pixel, 800 - 1 and 600 - 1. The two boxes after it are centred
  // on x = 400, 160 pixels to either side, with a gap of 10 pixels between 295 and 305.
  EXPECT_EQ(grey[0], (Box{0, 0, 799, 599}));
  EXPECT_EQ(grey[1], (Box{240, 200, 560, 295}));
  ASSERT_EQ(SunkenBoxes().size(), 1u);
  EXPECT_EQ(SunkenBoxes()[0], (Box{240, 305, 560, 400}));

  std::vector<const DrawCall*> notices;
  // Both copies of the notice are needed in drawing order, so the whole list is searched. The
  // pointers lead into the canvas's list and hold only while nothing more is drawn or cleared.
  for (const DrawCall& call : canvas.calls()) {
    if (call.kind == DrawCall::Kind::Text && call.text == kWelcomeNotice) notices.push_back(&call);
  }
  ASSERT_EQ(notices.size(), 2u);
  // The light shadow first, two pixels right and one below the black text.
  EXPECT_EQ(notices[0]->x1, 265);
  EXPECT_EQ(notices[0]->y1, 340);
  EXPECT_EQ(notices[0]->color, RgbWord(230, 230, 230));
  EXPECT_EQ(notices[1]->x1, 263);
  EXPECT_EQ(notices[1]->y1, 339);
  EXPECT_EQ(notices[1]->color, RgbWord(0, 0, 0));
  EXPECT_EQ(notices[1]->face, "Arial");
  EXPECT_EQ(notices[1]->fontHeight, 17);

  const DrawCall* subtitle = canvas.FindText("Simulator for");
  ASSERT_NE(subtitle, nullptr);
  EXPECT_EQ(subtitle->x1, 421);  // W/2 + 21, the light copy comes first
  EXPECT_EQ(subtitle->y1, 216);
}

TEST_F(RedrawTest, StartScreenKeepsItsSizeAndFollowsTheCentre) {
  // Returns the texts with their positions measured from the window's centre: a text at x = 185 in
  // a 640 pixel window becomes -135. The result is a copy, because the next call clears the
  // canvas. Both test sizes are even, so halving loses no pixel.
  auto logoTexts = [&](int width, int height) {
    canvas.Clear();
    SetSize(width, height);
    Redraw();
    std::vector<DrawCall> texts = canvas.CallsOf(DrawCall::Kind::Text);
    for (DrawCall& call : texts) {
      call.x1 -= width / 2;
      call.y1 -= height / 2;
    }
    return texts;
  };
  const std::vector<DrawCall> small = logoTexts(640, 400);
  const std::vector<DrawCall> large = logoTexts(1920, 1080);
  ASSERT_EQ(small.size(), large.size());
  for (std::size_t i = 0; i < small.size(); ++i) {
    SCOPED_TRACE(small[i].text);
    EXPECT_EQ(small[i].text, large[i].text);
    EXPECT_EQ(small[i].x1, large[i].x1);
    EXPECT_EQ(small[i].y1, large[i].y1);
    EXPECT_EQ(small[i].fontHeight, large[i].fontHeight);
  }
}

TEST_F(RedrawTest, LogoDrawsTheProductNameInThreePiecesWithShadows) {
  SetSize(800, 600);
  Redraw();
  struct Piece {
    const char* text;
    int x, y, height;
    ColorWord color;
  };
  // x0 = 240, y0 = 200, W/2 = 400.
  const Piece pieces[] = {
      {"ELM", 282, 227, 55, RgbWord(0, 0, 0)},     {"O", 360, 227, 55, RgbWord(0, 0, 0)},
      {"Q", 252, 210, 80, RgbWord(0, 0, 0)},       {"ELM", 280, 225, 55, RgbWord(255, 255, 255)},
      {"O", 358, 225, 55, RgbWord(255, 255, 255)}, {"Q", 250, 208, 80, RgbWord(255, 0, 0)},
  };
  std::vector<DrawCall> logo;
  // The typeface separates the logo from the other texts. The order matters too: the three black
  // shadows come first and the coloured pieces, two pixels further left and up, are painted over
  // them.
  for (const DrawCall& call : canvas.CallsOf(DrawCall::Kind::Text)) {
    if (call.face == "Arial Black") logo.push_back(call);
  }
  ASSERT_EQ(logo.size(), std::size(pieces));
  for (std::size_t i = 0; i < logo.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(logo[i].text, pieces[i].text);
    EXPECT_EQ(logo[i].x1, pieces[i].x);
    EXPECT_EQ(logo[i].y1, pieces[i].y);
    EXPECT_EQ(logo[i].fontHeight, pieces[i].height);
    EXPECT_EQ(logo[i].color, pieces[i].color);
  }
}

TEST_F(RedrawTest, ErrorScreenDiffersFromWelcomeOnlyInItsNotice) {
  SetSize(1024, 700);
  Redraw();
  // A copy, since the canvas is cleared before the error screen is drawn. The repaint above has
  // also filled session.layout, which ShowErrorScreen is given below.
  std::vector<DrawCall> welcome = canvas.calls();
  canvas.Clear();
  ShowErrorScreen(canvas, session.layout, errors, "Config file: File not found");
  std::vector<DrawCall> error = canvas.calls();
  // ShowErrorScreen clears the background once more before the start screen does.
  ASSERT_GT(error.size(), welcome.size());
  // Drops the surplus calls at the front so that the two lists line up from the end, and the loop
  // can compare them index by index.
  error.erase(error.begin(), error.begin() + static_cast<long>(error.size() - welcome.size()));
  int differing = 0;
  for (std::size_t i = 0; i < welcome.size(); ++i) {
    if (welcome[i].text != error[i].text) {
      ++differing;
      EXPECT_EQ(welcome[i].text, kWelcomeNotice);
      EXPECT_EQ(error[i].text, kErrorNotice);
    }
    EXPECT_EQ(welcome[i].x1, error[i].x1);
    EXPECT_EQ(welcome[i].y1, error[i].y1);
  }
  EXPECT_EQ(differing, 2);  // the notice and its shadow
}

TEST_F(RedrawTest, ErrorBoxIsShownOnceWithCaptionAndMessage) {
  SetSize(800, 600);
  std::vector<std::string> boxes;
  // Takes the place of the real message box: it records caption and text and returns at once, so
  // the test does not wait for a user.
  errors.messageBox = [&](unsigned type, const char* caption, const char* text) {
    EXPECT_EQ(type, kMessageBoxOk);
    boxes.push_back(std::string(caption) + "|" + text);
    return 1;
  };
  const char* longest = ErrorMessage(ErrorCode::MatrixNotInvertible);
  // The return value tells whether a box was shown. The flag stays set after the call, so the next
  // call acts as it would with the box still open.
  EXPECT_TRUE(ShowErrorScreen(canvas, session.layout, errors, longest));
  EXPECT_TRUE(errors.errorBoxShown);
  // A second error while the box is open finds the flag set and shows no second box.
  EXPECT_FALSE(ShowErrorScreen(canvas, session.layout, errors, longest));
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0], std::string("Error|") + longest);
  EXPECT_EQ(std::string(longest).size(), 91u);
}

TEST_F(RedrawTest, ChartRectanglesOfEachModeAtTwoSizes) {
  struct Case {
    int mode, width, height;
    std::vector<Box> charts;
  };
  // Modes 5 and -1 expect the boxes of mode 0, the fallback for unknown values. The white box
  // begins 18 units below the chart's top edge of 10, which leaves room for the title; at double
  // size every edge doubles, so 28 becomes 56.
  const Case cases[] = {
      {0, 756, 468, {{10, 28, 373, 229}, {10, 257, 373, 458}, {383, 28, 746, 229}}},
      {0, 1512, 936, {{20, 56, 746, 458}, {20, 514, 746, 916}, {766, 56, 1492, 458}}},
      {1, 756, 468, {{10, 28, 499, 229}, {10, 257, 499, 458}}},
      {1, 1512, 936, {{20, 56, 998, 458}, {20, 514, 998, 916}}},
      {2, 756, 468, {{11, 28, 746, 307}}},
      {2, 1512, 936, {{22, 56, 1492, 614}}},
      {5, 756, 468, {{10, 28, 373, 229}, {10, 257, 373, 458}, {383, 28, 746, 229}}},
      {-1, 756, 468, {{10, 28, 373, 229}, {10, 257, 373, 458}, {383, 28, 746, 229}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("mode " + std::to_string(c.mode) + " at " + std::to_string(c.width));
    canvas.Clear();
    PretendLoaded(c.mode);
    SetSize(c.width, c.height);
    Redraw();
    EXPECT_EQ(SunkenBoxes(), c.charts);
  }
}

TEST_F(RedrawTest, TitlesAndPanelOfEachMode) {
  struct Case {
    int mode;
    std::vector<std::string> titles;
    Box panel;  // the information panel's raised box in pixels at 756 x 468
  };
  const Case cases[] = {
      {0, {"Magnitude", "Phase", "Oscilloscope", "Network Informations"}, {383, 239, 746, 458}},
      {1, {"Magnitude", "Phase", "Network Informations"}, {509, 10, 746, 458}},
      {2, {"Oscilloscope", "Network Informations"}, {11, 317, 746, 458}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("mode " + std::to_string(c.mode));
    canvas.Clear();
    PretendLoaded(c.mode);
    SetSize(756, 468);
    Redraw();
    std::vector<std::string> titles;
    for (const DrawCall& call : canvas.CallsOf(DrawCall::Kind::Text)) {
      // White Arial text is what marks a title here. The list is compared in drawing order, so a
      // missing, additional or moved title fails.
      if (call.color == RgbWord(255, 255, 255) && call.face == "Arial") titles.push_back(call.text);
    }
    EXPECT_EQ(titles, c.titles);
    bool panelFound = false;
    for (const DrawCall& call : canvas.CallsOf(DrawCall::Kind::Rectangle)) {
      // The window's background has the same grey, so the colour alone does not identify the panel
      // and its exact edges are compared as well.
      if (call.fill == RgbWord(200, 200, 200) &&
          Box{call.x1, call.y1, call.x2, call.y2} == c.panel) {
        panelFound = true;
      }
    }
    EXPECT_TRUE(panelFound) << c.panel;
  }
}

TEST_F(RedrawTest, BuildCurvesLeavesOutTheSpecialFrequency) {
  PretendLoaded(0);
  const BodeCurves curves = BuildCurves(model.results());
  ASSERT_EQ(curves.magnitudeCurve.size(), 3u);
  ASSERT_EQ(curves.phaseCurve.size(), 3u);
  // The model holds four frequencies. That the third point is 300 Hz and the size is 3 shows that
  // the trailing 150 Hz entry was dropped, not one of the sweep.
  EXPECT_EQ(curves.magnitudeCurve[2].x, 300.0);
  EXPECT_EQ(curves.magnitudeCurve[2].y, 0.25);
  EXPECT_EQ(curves.phaseCurve[1].y, -45.0);
}

TEST_F(RedrawTest, ScaleFactorsAreTakenAtEveryRepaint) {
  SetSize(1512, 936);
  Redraw();
  EXPECT_EQ(session.layout.width, 1512);
  EXPECT_EQ(session.layout.height, 936);
  // The factors are the window size over the reference size of 756 x 468: 1512 / 756 = 2 and 936 /
  // 468 = 2. The second repaint shows that they are worked out anew, not kept from the first.
  EXPECT_EQ(session.layout.scaleX, 2.0);
  EXPECT_EQ(session.layout.scaleY, 2.0);
  SetSize(756, 468);
  Redraw();
  EXPECT_EQ(session.layout.scaleX, 1.0);
  EXPECT_EQ(session.layout.scaleY, 1.0);
}

TEST_F(RedrawTest, ScreenFollowsTheViewSettingsAndReadsNoFile) {
  PretendLoaded(0);
  SetSize(756, 468);
  // DrawScreen is called directly here, without the repaint that would otherwise fill the layout,
  // so it has to be set by hand.
  session.layout = MakeScreenLayout(756, 468);
  // A pending file that cannot be read: drawing a screen must not touch it.
  session.pendingPath = "data/missing.txt";
  settings.displayMode = 2;
  DrawScreen(canvas, session, model, settings);
  EXPECT_NE(canvas.FindText("Oscilloscope"), nullptr);
  EXPECT_EQ(canvas.FindText("Magnitude"), nullptr);
  EXPECT_EQ(session.pendingPath, "data/missing.txt");
  EXPECT_EQ(session.runCount, 0);
  // The file's own mode stays in the model.
  EXPECT_EQ(model.network().displayMode, 0);
}

// --- The analysis run inside the repaint ---

TEST_F(RedrawTest, RunWritesItsCountAndRecordsTheFile) {
  SetSize(800, 600);
  // The path is relative, so the test needs a working directory that contains the data folder.
  session.pendingPath = "data/rc_mode2.txt";
  Redraw();
  ASSERT_FALSE(canvas.calls().empty());
  // The count is the very first call, ahead of the background. The reference points into the
  // canvas's list, so its checks must come before the next Clear.
  const DrawCall& first = canvas.calls().front();
  EXPECT_EQ(first.kind, DrawCall::Kind::Text);
  EXPECT_EQ(first.text, "1");
  EXPECT_EQ(first.x1, 0);
  EXPECT_EQ(first.y1, 0);
  // The stock font of a fresh device context, in black.
  EXPECT_EQ(first.face, "System");
  EXPECT_EQ(first.fontHeight, 16);
  EXPECT_EQ(first.fontWeight, 400);
  EXPECT_EQ(first.color, RgbWord(0, 0, 0));
  EXPECT_FALSE(session.pendingPath.has_value());
  EXPECT_EQ(session.lastLoadedPath, "data/rc_mode2.txt");
  EXPECT_TRUE(session.loaded);
  // 10 inner points and the two ends make 12, and the source frequency is the thirteenth.
  EXPECT_EQ(model.results().frequencies.size(), 13u);  // N = 10
  EXPECT_EQ(settings.displayMode, 2);
  EXPECT_NE(canvas.FindText("Oscilloscope"), nullptr);
  EXPECT_EQ(canvas.FindText("Magnitude"), nullptr);

  // A repaint without a pending file draws from the kept results.
  canvas.Clear();
  Redraw();
  EXPECT_EQ(session.runCount, 1);
  EXPECT_EQ(canvas.FindText("1"), nullptr);

  // Refresh: the same file again, the display mode back to the file's value.
  settings.displayMode = 0;
  session.pendingPath = session.lastLoadedPath;
  canvas.Clear();
  Redraw();
  EXPECT_EQ(session.runCount, 2);
  EXPECT_EQ(canvas.calls().front().text, "2");
  EXPECT_EQ(settings.displayMode, 2);
}

// "Eingang eigene Skala" is the view's switch: off until switched on, drawn by the next
// repaint, and kept by a run of a file (which starts the other choices from the file) and by
// a re-read after an edit.
TEST_F(RedrawTest, InputOwnScaleIsKeptByARunAndReachesTheOscilloscope) {
  EXPECT_FALSE(ViewSettings{}.inputOwnScale);
  SetSize(800, 600);
  session.pendingPath = "data/rc_mode2.txt";
  Redraw();
  EXPECT_FALSE(settings.inputOwnScale);
  // With a shared scale there is one caption for both voltages; with the switch on, each voltage
  // gets its own and the shared one disappears.
  EXPECT_NE(canvas.FindText("U in [ V]"), nullptr);
  EXPECT_EQ(canvas.FindText("u_in in [ V]"), nullptr);

  settings.inputOwnScale = true;
  canvas.Clear();
  Redraw();
  EXPECT_NE(canvas.FindText("u_out in [ V]"), nullptr);
  EXPECT_NE(canvas.FindText("u_in in [ V]"), nullptr);
  EXPECT_EQ(canvas.FindText("U in [ V]"), nullptr);

  // Refresh: the file's display mode again, the switch as the user left it.
  settings.displayMode = 0;
  session.pendingPath = session.lastLoadedPath;
  canvas.Clear();
  Redraw();
  EXPECT_EQ(session.runCount, 2);
  EXPECT_EQ(settings.displayMode, 2);
  EXPECT_TRUE(settings.inputOwnScale);
  EXPECT_NE(canvas.FindText("u_in in [ V]"), nullptr);
  // The same network is passed twice, as after a re-read that changed nothing in the file.
  EXPECT_TRUE(ChoicesAfterReread(settings, model.network(), model.network()).inputOwnScale);
}

// "Impedanzen" is the view's switch too: off until switched on, then the Bode charts of the
// display modes 0 and 1 show Zin and Zout and the panel their values; mode 2 has no Bode
// charts and stays as it is. A run of the file keeps it.
TEST_F(RedrawTest, ImpedanceViewIsKeptByARunAndReplacesTheBodeChartsOfModes0And1) {
  EXPECT_FALSE(ViewSettings{}.impedances);
  SetSize(800, 600);
  session.pendingPath = "data/rc_mode2.txt";
  Redraw();
  EXPECT_FALSE(settings.impedances);
  settings.impedances = true;
  // Switching needs no new run. The five repaints from here to the refresh draw from the kept
  // model, which is why the run count below is 2 and not higher.
  for (int mode : {0, 1, 2}) {
    SCOPED_TRACE(mode);
    settings.displayMode = mode;
    canvas.Clear();
    Redraw();
    const bool bode = mode != 2;
    EXPECT_EQ(canvas.FindText("Impedance") != nullptr, bode);
    EXPECT_EQ(canvas.FindText("Impedance phase") != nullptr, bode);
    EXPECT_EQ(canvas.FindText("Zout") != nullptr, bode);
    // Holds in all three modes for two reasons: modes 0 and 1 have their Bode charts replaced, and
    // mode 2 has none.
    EXPECT_EQ(canvas.FindText("Magnitude"), nullptr);
    EXPECT_EQ(canvas.FindText("Phase"), nullptr);
  }
  settings.displayMode = 0;
  canvas.Clear();
  Redraw();
  EXPECT_EQ(canvas.FindText("Magnitude"), nullptr);
  settings.impedances = false;
  canvas.Clear();
  Redraw();
  EXPECT_NE(canvas.FindText("Magnitude"), nullptr);
  EXPECT_EQ(canvas.FindText("Zin"), nullptr);

  settings.impedances = true;
  session.pendingPath = session.lastLoadedPath;
  canvas.Clear();
  Redraw();
  EXPECT_EQ(session.runCount, 2);
  EXPECT_TRUE(settings.impedances);
  EXPECT_TRUE(ChoicesAfterReread(settings, model.network(), model.network()).impedances);
}

TEST_F(RedrawTest, TooSmallWindowStillConsumesThePendingFile) {
  SetSize(400, 200);
  session.pendingPath = "data/rc_mode2.txt";
  Redraw();
  EXPECT_NE(canvas.FindText("Window size is too small"), nullptr);
  // The file is read before the size decides which screen is drawn. The larger repaint below
  // therefore finds finished results and the count stays at 1.
  EXPECT_TRUE(session.loaded);
  EXPECT_FALSE(session.pendingPath.has_value());
  canvas.Clear();
  SetSize(800, 600);
  Redraw();
  EXPECT_EQ(session.runCount, 1);
  EXPECT_NE(canvas.FindText("Oscilloscope"), nullptr);
}

TEST_F(RedrawTest, RefreshBeforeAnyRunReadsTheEmptyPathAndFails) {
  SetSize(800, 600);
  session.pendingPath = session.lastLoadedPath;  // empty, but pending
  try {
    Redraw();
    // Reached when the repaint throws nothing; without it the test would then skip the checks in
    // the handler.
    FAIL() << "no error raised";
  } catch (const FatalErrorException& error) {
    EXPECT_EQ(error.code(), ErrorCode::FileNotFound);
    EXPECT_STREQ(error.what(), "Config file: File not found");
  }
  EXPECT_FALSE(session.loaded);
  // The run is counted although reading failed, while the loaded flag and the results stay as they
  // were before it.
  EXPECT_EQ(session.runCount, 1);
  EXPECT_TRUE(model.results().frequencies.empty());
}

}  // namespace

namespace {

TEST_F(RedrawTest, ScalesOfTheSettingsReachChartsAndPanel) {
  PretendLoaded(0);
  session.layout = MakeScreenLayout(756, 468);
  DrawScreen(canvas, session, model, settings);
  // The file's linear scales: prefixed captions, no axes line.
  EXPECT_NE(canvas.FindText("|H(jw)| in [ ]"), nullptr);
  EXPECT_EQ(canvas.FindText("Axes"), nullptr);

  for (const int mode : {0, 1}) {
    SCOPED_TRACE(mode);
    canvas.Clear();
    settings.displayMode = mode;
    settings.frequencyAxis = FrequencyAxis::Logarithmic;
    settings.magnitudeScale = MagnitudeScale::Decibel;
    // Drawn directly, since a full repaint would sweep again for the changed axis, and the model
    // of PretendLoaded holds empty matrices.
    DrawScreen(canvas, session, model, settings);
    EXPECT_NE(canvas.FindText("|H(jw)| in [dB]"), nullptr);
    EXPECT_NE(canvas.FindText("phi in [ \xB0]"), nullptr);
    // 100 Hz ... 300 Hz, the axis spans half a decade: steps of 50 Hz on both charts.
    int fifties = 0;
    // Each match adds 1: two labels on each of two charts give 4. The comparison is with the whole
    // text, so a longer text that contains 150 does not count.
    for (const std::string& text : canvas.Texts()) fifties += text == "150" || text == "250";
    EXPECT_EQ(fifties, 4);
    EXPECT_NE(canvas.FindText("log / dB"), nullptr);
  }
}

TEST_F(RedrawTest, RepaintSweepsAgainWhenTheFrequencyAxisChanged) {
  SetSize(800, 600);
  session.pendingPath = "data/rc_mode2.txt";  // 10 Hz to 1 kHz, N = 10
  Redraw();
  const std::vector<double> linear = model.results().frequencies;
  // The step is the span over N + 1: 990 / 11 = 90 Hz, so the second point lies at 100 Hz.
  EXPECT_EQ(linear[1], 10.0 + 990.0 / 11.0);

  settings.frequencyAxis = FrequencyAxis::Logarithmic;
  canvas.Clear();
  Redraw();
  EXPECT_EQ(session.runCount, 1);  // not read again
  EXPECT_EQ(model.sweptAxis(), FrequencyAxis::Logarithmic);
  // Logarithmic points have a constant ratio instead: 100 to the power 1/11 is about 1.52, which
  // puts the second point near 15.2 Hz. The tolerance allows for rounding in pow.
  EXPECT_NEAR(model.results().frequencies[1], 10.0 * std::pow(100.0, 1.0 / 11.0), 1e-12);

  // A magnitude scale alone leaves the results as they are.
  const std::vector<double> magnitude = model.results().magnitude;
  settings.magnitudeScale = MagnitudeScale::Decibel;
  Redraw();
  // Compared exactly: the model keeps linear magnitudes whatever the scale, and decibels do not
  // enter the results.
  EXPECT_EQ(model.results().magnitude, magnitude);
  EXPECT_EQ(model.sweptAxis(), FrequencyAxis::Logarithmic);
}

}  // namespace
