// The toolkit-free gestures on the charts: the example low-pass analysed from its file and
// shown at 1512 x 936, the gestures called with the screen's pixels.
#include "app/chart_gestures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "analysis/libm.h"
#include "app/explored_model.h"
#include "app/screen_arrangement.h"
#include "app/screens.h"
#include "draw/cairo/cairo_canvas.h"
#include "tests/support/recording_canvas.h"

namespace {

// The frequency labels of the magnitude chart of a drawn screen, left to right, their widths
// as the cairo canvas measures them in the faces it draws with: the lowest row of the chart's
// "Times New Roman" texts.
struct FrequencyLabel {
  int x = 0;
  int width = 0;
  int height = 0;  // the font's
  std::string text;
};
std::vector<FrequencyLabel> DrawnFrequencyLabels(const ViewSession& session,
                                                 const AnalysisModel& shown,
                                                 const ViewSettings& settings) {
  const std::unique_ptr<RenderSurface> probe = RenderSurface::Create(RenderFormat::Png, 8, 8, "");
  RecordingCanvas canvas([&](const Font& font, const std::string& text) {
    return probe->GetCanvas().MeasureText(text, font).width;
  });
  DrawScreen(canvas, session, shown, settings);
  const RefRect chart = ScreenCharts(settings.displayMode).front().rect;
  std::vector<DrawCall> texts;
  for (const DrawCall& call : canvas.CallsOf(DrawCall::Kind::Text)) {
    if (call.face == "Times New Roman" && call.x1 >= ScaleX(session.layout, chart.left) &&
        call.x1 < ScaleX(session.layout, chart.right) &&
        call.y1 < ScaleY(session.layout, chart.bottom)) {
      texts.push_back(call);
    }
  }
  int lowest = 0;
  for (const DrawCall& call : texts) lowest = std::max(lowest, call.y1);
  std::vector<FrequencyLabel> labels;
  for (const DrawCall& call : texts) {
    if (call.y1 == lowest) {
      const Font font{call.face, call.fontHeight, call.fontWeight};
      labels.push_back({call.x1, probe->GetCanvas().MeasureText(call.text, font).width,
                        call.fontHeight, call.text});
    }
  }
  std::sort(labels.begin(), labels.end(),
            [](const FrequencyLabel& a, const FrequencyLabel& b) { return a.x < b.x; });
  return labels;
}

class ChartGesturesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    model.Analyse(std::string(VIZERAD_SOURCE_DIR) + "/examples/rc-lowpass.txt");
    settings = ViewSettingsFromFile(model.network());
    session.layout = MakeScreenLayout(1512, 936);
    session.loaded = true;
    session.runCount = 1;
  }
  GestureView View() { return GestureView{session, model, settings}; }
  // A point of the mode-0 screen in reference units (756 x 468), in pixels.
  int X(double reference) const { return ScaleX(session.layout, reference); }
  int Y(double reference) const { return ScaleY(session.layout, reference); }
  const std::vector<double>& Grid() const { return model.results().frequencies; }

  AnalysisModel model;
  ViewSettings settings;
  ViewSession session;
  ChartGestures gestures{"Ready"};
};

TEST_F(ChartGesturesTest, ReadoutFollowsThePointerAndLeavingClearsIt) {
  const int x = X(200);
  const int y = Y(120);  // the magnitude chart's plot area
  const GestureEffect moved = gestures.PointerMoved(View(), x, y);
  EXPECT_TRUE(moved.overlay);
  EXPECT_TRUE(moved.status);
  EXPECT_FALSE(moved.screen) << "moving the pointer changes no settings";
  ASSERT_TRUE(gestures.CurrentReadout().has_value());
  const Readout readout = *gestures.CurrentReadout();
  EXPECT_EQ(readout.kind, ChartKind::Magnitude);
  EXPECT_EQ(readout.cursorX, x);
  // The same readout as the function the gestures stand on, and its status text.
  const std::optional<Readout> direct = ReadoutAt(session.layout, model, settings, x, y);
  ASSERT_TRUE(direct.has_value());
  EXPECT_EQ(readout.x, direct->x);
  EXPECT_EQ(readout.magnitude, direct->magnitude);
  EXPECT_EQ(gestures.StatusText(), ReadoutStatusText(*direct));
  EXPECT_EQ(gestures.StatusText().rfind("f = ", 0), 0u);
  EXPECT_FALSE(settings.sourceFrequency.has_value());

  RecordingCanvas canvas;
  gestures.DrawOverlay(canvas, View());
  EXPECT_NE(canvas.FindText(ReadoutLines(readout)[0]), nullptr);
  const std::vector<DrawCall> lines = canvas.CallsOf(DrawCall::Kind::Line);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0].x1, x);
  EXPECT_EQ(lines[0].x2, x);

  // Over the phase chart the readout is the phase chart's; off the charts there is none.
  gestures.PointerMoved(View(), x, Y(350));
  ASSERT_TRUE(gestures.CurrentReadout().has_value());
  EXPECT_EQ(gestures.CurrentReadout()->kind, ChartKind::Phase);
  gestures.PointerMoved(View(), X(5), Y(5));
  EXPECT_FALSE(gestures.CurrentReadout().has_value());
  EXPECT_EQ(gestures.StatusText(), "Ready");

  gestures.PointerMoved(View(), x, y);
  const GestureEffect left = gestures.PointerLeft();
  EXPECT_TRUE(left.overlay);
  EXPECT_FALSE(gestures.CurrentReadout().has_value());
  EXPECT_EQ(gestures.StatusText(), "Ready");
  RecordingCanvas after;
  gestures.DrawOverlay(after, View());
  EXPECT_TRUE(after.calls().empty());
  // Leaving again has nothing left to take away.
  EXPECT_FALSE(gestures.PointerLeft().overlay);
}

TEST_F(ChartGesturesTest, NothingBeforeTheFirstRun) {
  session.loaded = false;
  EXPECT_EQ(gestures.PointerMoved(View(), X(200), Y(120)).overlay, false);
  EXPECT_FALSE(gestures.CurrentReadout().has_value());
  EXPECT_FALSE(gestures.PressLeft(View(), X(200), Y(120), false).screen);
  EXPECT_FALSE(gestures.Key(View(), ChartKey::Right, false).has_value());
  EXPECT_FALSE(gestures.Wheel(View(), X(200), Y(120), 1).screen);
  EXPECT_FALSE(settings.sourceFrequency.has_value());
  EXPECT_FALSE(settings.frequencyRange.has_value());
}

TEST_F(ChartGesturesTest, ClickAndDragMoveTheSourceComputingOnlyThatPoint) {
  const SweepResults file = model.results();
  const int y = Y(120);
  const std::optional<double> under = FrequencyAt(session.layout, model, settings, X(150), y);
  ASSERT_TRUE(under.has_value());
  const GestureEffect pressed = gestures.PressLeft(View(), X(150), y, false);
  EXPECT_TRUE(pressed.screen);
  ASSERT_TRUE(settings.sourceFrequency.has_value());
  EXPECT_EQ(*settings.sourceFrequency, *under);
  EXPECT_TRUE(gestures.Dragging());

  const AnalysisModel& shown = gestures.Shown(View());
  ASSERT_EQ(shown.results().frequencies.size(), file.frequencies.size());
  EXPECT_EQ(shown.results().frequencies.back(), *under);
  EXPECT_EQ(shown.network().sourceFrequency, *under);
  // The sweep points are the file's, and the file's model is left as it was.
  for (std::size_t k = 0; k + 1 < file.frequencies.size(); ++k) {
    ASSERT_EQ(shown.results().magnitude[k], file.magnitude[k]) << k;
  }
  EXPECT_EQ(model.results().frequencies.back(), file.frequencies.back());
  const AnalysisModel expected = ExploredModel(model, settings);
  EXPECT_EQ(shown.results().outputAmplitude, expected.results().outputAmplitude);

  // Dragging follows the pointer; after the release a move only reads.
  const std::optional<double> dragged = FrequencyAt(session.layout, model, settings, X(250), y);
  ASSERT_TRUE(dragged.has_value());
  EXPECT_TRUE(gestures.PointerMoved(View(), X(250), y).screen);
  EXPECT_EQ(*settings.sourceFrequency, *dragged);
  EXPECT_EQ(gestures.Shown(View()).results().frequencies.back(), *dragged);
  gestures.Release(View(), X(250), y);
  EXPECT_FALSE(gestures.Dragging());
  EXPECT_FALSE(gestures.PointerMoved(View(), X(300), y).screen);
  EXPECT_EQ(*settings.sourceFrequency, *dragged);

  // A press on the oscilloscope moves nothing.
  EXPECT_FALSE(gestures.PressLeft(View(), X(560), Y(120), false).screen);
  EXPECT_FALSE(gestures.Dragging());
  EXPECT_EQ(*settings.sourceFrequency, *dragged);

  // Escape returns to the file's frequency and the file's own model.
  const std::optional<GestureEffect> escaped = gestures.Key(View(), ChartKey::Escape, false);
  ASSERT_TRUE(escaped.has_value());
  EXPECT_TRUE(escaped->screen);
  EXPECT_FALSE(settings.sourceFrequency.has_value());
  EXPECT_EQ(&gestures.Shown(View()), &model);
  // A second Escape has nothing to change.
  EXPECT_FALSE(gestures.Key(View(), ChartKey::Escape, false)->screen);
}

TEST_F(ChartGesturesTest, KeysStepAlongTheSweepPoints) {
  const std::vector<double> grid = Grid();
  const std::size_t last = grid.size() - 2;  // the last sweep point; the source follows it
  struct Case {
    ChartKey key;
    bool shift;
    double expected;
  };
  const Case cases[] = {
      {ChartKey::Home, false, grid[0]},        {ChartKey::Right, false, grid[1]},
      {ChartKey::Right, true, grid[11]},       {ChartKey::Left, false, grid[10]},
      {ChartKey::Left, true, grid[0]},         {ChartKey::Left, false, grid[0]},
      {ChartKey::End, false, grid[last]},      {ChartKey::Right, false, grid[last]},
      {ChartKey::Left, true, grid[last - 10]},
  };
  for (const Case& c : cases) {
    const std::optional<GestureEffect> effect = gestures.Key(View(), c.key, c.shift);
    ASSERT_TRUE(effect.has_value());
    ASSERT_TRUE(settings.sourceFrequency.has_value());
    EXPECT_EQ(*settings.sourceFrequency, c.expected);
    EXPECT_EQ(gestures.Shown(View()).results().frequencies.back(), c.expected);
  }
  // The first step from the file's frequency, which lies between two points, lands on its
  // neighbour above.
  gestures.Key(View(), ChartKey::Escape, false);
  const double source = model.network().sourceFrequency;
  gestures.Key(View(), ChartKey::Right, false);
  ASSERT_TRUE(settings.sourceFrequency.has_value());
  EXPECT_GT(*settings.sourceFrequency, source);
  EXPECT_EQ(*settings.sourceFrequency, *SteppedSourceFrequency(model.results(), 1));
}

TEST_F(ChartGesturesTest, WheelAndDraggedRangeZoomWithinTheFileRange) {
  const ViewSettings::FrequencyRange file = FileRange(model.network());
  const int y = Y(120);
  EXPECT_TRUE(gestures.Wheel(View(), X(200), y, 1).screen);
  ASSERT_TRUE(settings.frequencyRange.has_value());
  EXPECT_NEAR(settings.frequencyRange->hi - settings.frequencyRange->lo, (file.hi - file.lo) / 2,
              1e-9 * file.hi);
  const AnalysisModel& zoomed = gestures.Shown(View());
  EXPECT_EQ(zoomed.results().frequencies.front(), settings.frequencyRange->lo);
  EXPECT_EQ(zoomed.results().frequencies.size(), model.results().frequencies.size());
  // Out again twice: the file's range, which is no zoom at all.
  gestures.Wheel(View(), X(200), y, -1);
  gestures.Wheel(View(), X(200), y, -1);
  EXPECT_FALSE(settings.frequencyRange.has_value());
  EXPECT_EQ(&gestures.Shown(View()), &model);

  // A range dragged with the right button; the band is drawn while it is dragged.
  EXPECT_TRUE(gestures.PressRight(View(), X(100), y).overlay);
  gestures.PointerMoved(View(), X(200), y);
  EXPECT_FALSE(gestures.CurrentReadout().has_value());
  RecordingCanvas band;
  gestures.DrawOverlay(band, View());
  EXPECT_EQ(band.CallsOf(DrawCall::Kind::Line).size(), 4u);
  const std::optional<double> a = FrequencyAt(session.layout, model, settings, X(100), y);
  const std::optional<double> b = FrequencyAt(session.layout, model, settings, X(200), y);
  ASSERT_TRUE(a && b);
  EXPECT_TRUE(gestures.Release(View(), X(200), y).screen);
  ASSERT_TRUE(settings.frequencyRange.has_value());
  EXPECT_EQ(settings.frequencyRange->lo, *a);
  EXPECT_EQ(settings.frequencyRange->hi, *b);
  EXPECT_TRUE(gestures.ResetZoom(View()).screen);
  EXPECT_FALSE(settings.frequencyRange.has_value());

  // Fewer than three pixels are a slip of the hand, not a range; Ctrl with the left button
  // drags a range too.
  gestures.PressLeft(View(), X(100), y, true);
  gestures.Release(View(), X(100) + 2, y);
  EXPECT_FALSE(settings.frequencyRange.has_value());
  EXPECT_FALSE(settings.sourceFrequency.has_value());
  gestures.PressLeft(View(), X(100), y, true);
  gestures.Release(View(), X(150), y);
  EXPECT_TRUE(settings.frequencyRange.has_value());
  EXPECT_FALSE(settings.sourceFrequency.has_value());
}

// Seventy wheel notches in one place ran the range down to a few units in the last place:
// the frequency labels ran into one string long before, and at last the grid's frequencies
// fell together and the charts showed their empty -0.7 ... 0.9 axes. The zoom now stops where
// the charts can still show the range; there the wheel does nothing more.
TEST_F(ChartGesturesTest, WheelStopsWhereTheChartsCanNoLongerLabelTheRange) {
  struct Case {
    const char* name;
    int width, height, mode;
    FrequencyAxis axis;
    int x, y;  // reference units: the magnitude chart's plot area
  };
  const Case cases[] = {
      {"1512 x 936, mode 0, linear", 1512, 936, 0, FrequencyAxis::Linear, 200, 120},
      {"1920 x 1153, mode 0, linear", 1920, 1153, 0, FrequencyAxis::Linear, 200, 120},
      {"640 x 480, mode 0, linear", 640, 480, 0, FrequencyAxis::Linear, 200, 120},
      {"1512 x 936, mode 1, linear", 1512, 936, 1, FrequencyAxis::Linear, 300, 120},
      {"1512 x 936, mode 0, logarithmic", 1512, 936, 0, FrequencyAxis::Logarithmic, 200, 120},
      {"1920 x 1153, mode 1, logarithmic", 1920, 1153, 1, FrequencyAxis::Logarithmic, 300, 120},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ChartGestures wheel{"Ready"};
    ViewSession view = session;
    view.layout = MakeScreenLayout(c.width, c.height);
    ViewSettings chosen = settings;
    chosen.displayMode = c.mode;
    chosen.frequencyAxis = c.axis;
    AnalysisModel file = model;
    file.SweepOn(c.axis);
    const GestureView target{view, file, chosen};
    const int x = ScaleX(view.layout, c.x);
    const int y = ScaleY(view.layout, c.y);
    // The first notches halve the range as always.
    const ViewSettings::FrequencyRange whole = FileRange(file.network());
    for (int notch = 0; notch < 4; ++notch) ASSERT_TRUE(wheel.Wheel(target, x, y, 1).screen);
    ASSERT_TRUE(chosen.frequencyRange.has_value());
    if (c.axis == FrequencyAxis::Linear) {
      EXPECT_NEAR(chosen.frequencyRange->hi - chosen.frequencyRange->lo, (whole.hi - whole.lo) / 16,
                  1e-9 * whole.hi);
    } else {
      EXPECT_NEAR(Log10(chosen.frequencyRange->hi / chosen.frequencyRange->lo),
                  Log10(whole.hi / whole.lo) / 16, 1e-9);
    }
    for (int notch = 4; notch < 70; ++notch) wheel.Wheel(target, x, y, 1);
    const ViewSettings::FrequencyRange floor = *chosen.frequencyRange;
    EXPECT_LT(floor.hi - floor.lo, (whole.hi - whole.lo) / 16) << "the zoom stopped too soon";
    // Where it stopped, the wheel does nothing more.
    EXPECT_FALSE(wheel.Wheel(target, x, y, 1).screen);
    EXPECT_EQ(chosen.frequencyRange->lo, floor.lo);
    EXPECT_EQ(chosen.frequencyRange->hi, floor.hi);

    // The swept frequencies are distinct, and so are their places on the axis.
    const AnalysisModel& shown = wheel.Shown(target);
    std::vector<double> grid = shown.results().frequencies;
    grid.pop_back();
    for (std::size_t k = 1; k < grid.size(); ++k) {
      ASSERT_LT(grid[k - 1], grid[k]) << k;
      if (c.axis == FrequencyAxis::Logarithmic) {
        ASSERT_LT(Log10(grid[k - 1]), Log10(grid[k])) << k;
      }
    }
    for (double m : shown.results().magnitude) ASSERT_TRUE(m > 0 && m <= 1) << m;
    // The labels are distinct and stand apart by a quarter of their height at least, measured
    // in the faces the window draws with.
    const std::vector<FrequencyLabel> labels = DrawnFrequencyLabels(view, shown, chosen);
    ASSERT_GE(labels.size(), 2u);
    for (std::size_t i = 1; i < labels.size(); ++i) {
      EXPECT_LE(labels[i - 1].x + labels[i - 1].width + labels[i - 1].height / 4, labels[i].x)
          << "'" << labels[i - 1].text << "' runs into '" << labels[i].text << "'";
      for (std::size_t j = 0; j < i; ++j) EXPECT_NE(labels[j].text, labels[i].text);
    }
    // Out again, the wheel still zooms.
    EXPECT_TRUE(wheel.Wheel(target, x, y, -1).screen);
    EXPECT_GT(chosen.frequencyRange->hi - chosen.frequencyRange->lo, floor.hi - floor.lo);
  }
}

// A range dragged at the floor is widened about its middle to what the charts can show.
TEST_F(ChartGesturesTest, DraggedRangeNarrowerThanTheFloorIsWidenedToIt) {
  const int x = X(200);
  const int y = Y(120);
  for (int notch = 0; notch < 70; ++notch) gestures.Wheel(View(), x, y, 1);
  ASSERT_TRUE(settings.frequencyRange.has_value());
  const ViewSettings::FrequencyRange floor = *settings.frequencyRange;
  const double middle = (floor.lo + floor.hi) / 2;
  // A tenth of the chart's width, about its middle.
  gestures.PressRight(View(), X(180), y);
  gestures.Release(View(), X(200), y);
  ASSERT_TRUE(settings.frequencyRange.has_value());
  const ViewSettings::FrequencyRange dragged = *settings.frequencyRange;
  EXPECT_TRUE(ZoomShowable(dragged, model, settings, session.layout));
  EXPECT_GE(dragged.lo, floor.lo);
  EXPECT_LE(dragged.hi, floor.hi);
  EXPECT_LT(dragged.lo, middle);
  EXPECT_GT(dragged.hi, middle);
  const std::vector<FrequencyLabel> labels =
      DrawnFrequencyLabels(session, gestures.Shown(View()), settings);
  ASSERT_GE(labels.size(), 2u);
  for (std::size_t i = 1; i < labels.size(); ++i) {
    EXPECT_LE(labels[i - 1].x + labels[i - 1].width + labels[i - 1].height / 4, labels[i].x);
  }
}

TEST_F(ChartGesturesTest, ShownModelIsMadeAnewWhenTheFileModelIsSweptOnAnotherAxis) {
  gestures.Key(View(), ChartKey::Right, false);
  ASSERT_TRUE(settings.sourceFrequency.has_value());
  const std::vector<double> linear = gestures.Shown(View()).results().frequencies;
  // The view's frequency axis changed and its repaint swept the file's model again.
  settings.frequencyAxis = FrequencyAxis::Logarithmic;
  model.SweepOn(settings.frequencyAxis);
  const AnalysisModel& shown = gestures.Shown(View());
  EXPECT_EQ(shown.sweptAxis(), FrequencyAxis::Logarithmic);
  EXPECT_NE(shown.results().frequencies, linear);
  EXPECT_EQ(shown.results().frequencies, ExploredModel(model, settings).results().frequencies);
  EXPECT_EQ(shown.results().frequencies.back(), *settings.sourceFrequency);
}

// The example's RC low-pass in closed form: |H| in dB and the phase in degrees at f, with the
// engine's omega = 6.2831853 f and RC = 1 ms.
double LowPassDb(double f) {
  const double wrc = 6.2831853 * f * 1e-3;
  return -10 * std::log10(1 + wrc * wrc);
}
double LowPassPhase(double f) {
  return -std::atan(6.2831853 * f * 1e-3) * 180 / 3.14159265358979;
}

// The reference lines of an overlay: dotted and green, apart from the blue cursor line.
std::vector<DrawCall> ReferenceLines(const RecordingCanvas& canvas) {
  std::vector<DrawCall> lines;
  for (const DrawCall& line : canvas.CallsOf(DrawCall::Kind::Line)) {
    if (line.penStyle == kPenDotted && line.color == RgbWord(0, 150, 0)) lines.push_back(line);
  }
  return lines;
}

// R over a Bode chart puts the reference cursor at the readout's frequency; the readout then
// also gives Delta f, Delta |H| in dB and Delta phi from it, on either chart and either
// magnitude scale, and the reference's line stands on both Bode charts until Escape.
TEST_F(ChartGesturesTest, ReferenceKeyPutsTheReferenceAtTheReadoutAndTheReadoutGivesDifferences) {
  const int y = Y(120);
  gestures.PointerMoved(View(), X(100), y);
  ASSERT_TRUE(gestures.CurrentReadout().has_value());
  const double f1 = gestures.CurrentReadout()->x;
  EXPECT_FALSE(gestures.CurrentReadout()->delta.has_value());
  const std::optional<GestureEffect> set = gestures.Key(View(), ChartKey::Reference, false);
  ASSERT_TRUE(set.has_value());
  EXPECT_TRUE(set->overlay);
  EXPECT_FALSE(set->screen) << "the reference moves no source and sweeps nothing";
  ASSERT_TRUE(gestures.ReferenceFrequency().has_value());
  EXPECT_EQ(*gestures.ReferenceFrequency(), f1);
  // Right at the reference every difference is zero.
  ASSERT_TRUE(gestures.CurrentReadout()->delta.has_value());
  EXPECT_EQ(gestures.CurrentReadout()->delta->frequency, 0.0);
  EXPECT_NE(gestures.StatusText().find("    delta f = 0.0000 Hz    delta |H| = 0.0000 dB    "
                                       "delta phi = 0.0000 \xB0"),
            std::string::npos)
      << gestures.StatusText();

  struct Probe {
    const char* label;
    double x, y;  // reference units of the mode-0 screen
    bool decibel;
  };
  for (const Probe& probe :
       {Probe{"magnitude chart", 250, 120, false}, Probe{"phase chart", 60, 350, false},
        Probe{"magnitude chart in dB", 300, 120, true}}) {
    SCOPED_TRACE(probe.label);
    settings.magnitudeScale = probe.decibel ? MagnitudeScale::Decibel : MagnitudeScale::Linear;
    gestures.PointerMoved(View(), X(probe.x), Y(probe.y));
    ASSERT_TRUE(gestures.CurrentReadout().has_value());
    const Readout& readout = *gestures.CurrentReadout();
    ASSERT_TRUE(readout.delta.has_value());
    const double f2 = readout.x;
    EXPECT_EQ(readout.delta->frequency, f2 - f1);
    EXPECT_NEAR(readout.delta->magnitudeDb, LowPassDb(f2) - LowPassDb(f1), 0.005);
    EXPECT_NEAR(readout.delta->phaseDeg, LowPassPhase(f2) - LowPassPhase(f1), 0.02);
    const std::vector<std::string> lines = ReadoutLines(readout);
    ASSERT_EQ(lines.size(), probe.decibel ? 7u : 6u);
    EXPECT_EQ(lines[lines.size() - 3].rfind("delta f = ", 0), 0u);
    EXPECT_EQ(lines[lines.size() - 2].rfind("delta |H| = ", 0), 0u);
    EXPECT_EQ(lines.back().rfind("delta phi = ", 0), 0u);
  }
  settings.magnitudeScale = MagnitudeScale::Linear;

  // The overlay: the reference's dotted green line on the magnitude and the phase chart at
  // the column it was set at, then the cursor's blue line and the label with the differences.
  gestures.PointerMoved(View(), X(250), y);
  RecordingCanvas canvas;
  gestures.DrawOverlay(canvas, View());
  const std::vector<DrawCall> reference = ReferenceLines(canvas);
  ASSERT_EQ(reference.size(), 2u);
  for (const DrawCall& line : reference) {
    EXPECT_EQ(line.x1, X(100));
    EXPECT_EQ(line.x2, X(100));
  }
  EXPECT_EQ(reference[0].y1, Y(50));
  EXPECT_EQ(reference[1].y1, Y(279));
  EXPECT_NE(canvas.FindText(ReadoutLines(*gestures.CurrentReadout()).back()), nullptr);
  const std::vector<DrawCall> lines = canvas.CallsOf(DrawCall::Kind::Line);
  EXPECT_EQ(lines.back().x1, X(250));
  EXPECT_EQ(lines.back().color, RgbWord(0, 0, 200));
  EXPECT_EQ(lines.back().penStyle, kPenSolid);

  // The oscilloscope's readout has no differences; off the charts the line stays alone.
  gestures.PointerMoved(View(), X(560), Y(120));
  ASSERT_TRUE(gestures.CurrentReadout().has_value());
  EXPECT_FALSE(gestures.CurrentReadout()->delta.has_value());
  gestures.PointerLeft();
  EXPECT_TRUE(gestures.HasOverlay());
  RecordingCanvas alone;
  gestures.DrawOverlay(alone, View());
  EXPECT_EQ(ReferenceLines(alone).size(), 2u);
  EXPECT_EQ(alone.calls().size(), 2u);

  // Escape takes the reference away with the moved source; the readout has no differences.
  gestures.Key(View(), ChartKey::Right, false);
  gestures.PointerMoved(View(), X(250), y);
  ASSERT_TRUE(gestures.CurrentReadout()->delta.has_value());
  const std::optional<GestureEffect> escaped = gestures.Key(View(), ChartKey::Escape, false);
  ASSERT_TRUE(escaped.has_value());
  EXPECT_TRUE(escaped->overlay);
  EXPECT_FALSE(settings.sourceFrequency.has_value());
  EXPECT_FALSE(gestures.ReferenceFrequency().has_value());
  EXPECT_FALSE(gestures.CurrentReadout()->delta.has_value());
  EXPECT_EQ(gestures.StatusText().find("delta"), std::string::npos) << gestures.StatusText();
  RecordingCanvas after;
  gestures.DrawOverlay(after, View());
  EXPECT_TRUE(ReferenceLines(after).empty());
}

// Off the Bode charts (the pointer over the oscilloscope or away, a button of the page) the
// reference goes to the source frequency shown; a source outside the sweep's range has no
// values, and nothing is set.
TEST_F(ChartGesturesTest, ReferenceOffTheBodeChartsIsAtTheSourceFrequency) {
  gestures.Key(View(), ChartKey::Home, false);
  gestures.Key(View(), ChartKey::Right, true);
  ASSERT_TRUE(settings.sourceFrequency.has_value());
  EXPECT_TRUE(gestures.Key(View(), ChartKey::Reference, false)->overlay);
  ASSERT_TRUE(gestures.ReferenceFrequency().has_value());
  EXPECT_EQ(*gestures.ReferenceFrequency(), Grid()[10]);
  gestures.PointerMoved(View(), X(560), Y(120));
  gestures.Key(View(), ChartKey::Escape, false);
  EXPECT_TRUE(gestures.Key(View(), ChartKey::Reference, false)->overlay);
  ASSERT_TRUE(gestures.ReferenceFrequency().has_value());
  EXPECT_EQ(*gestures.ReferenceFrequency(), model.network().sourceFrequency);

  // A zoom to 2 ... 3 kHz leaves the reference at 159 Hz out of sight: no line, no differences.
  settings.frequencyRange = ViewSettings::FrequencyRange{2000, 3000};
  gestures.PointerMoved(View(), X(200), Y(120));
  ASSERT_TRUE(gestures.CurrentReadout().has_value());
  EXPECT_FALSE(gestures.CurrentReadout()->delta.has_value());
  RecordingCanvas zoomed;
  gestures.DrawOverlay(zoomed, View());
  EXPECT_TRUE(ReferenceLines(zoomed).empty());
  // Nor can the file's source frequency be a reference there.
  gestures.ClearReference();
  gestures.PointerLeft();
  EXPECT_FALSE(gestures.Key(View(), ChartKey::Reference, false)->overlay);
  EXPECT_FALSE(gestures.ReferenceFrequency().has_value());
}

// A model replaced under the view (an edit, a live reload) keeps the reference, as it keeps a
// moved source; ClearReference, for another file, takes it away.
TEST_F(ChartGesturesTest, ReferenceStaysThroughAModelChangeUntilCleared) {
  gestures.PointerMoved(View(), X(100), Y(120));
  gestures.Key(View(), ChartKey::Reference, false);
  ASSERT_TRUE(gestures.ReferenceFrequency().has_value());
  gestures.ModelChanged();
  EXPECT_TRUE(gestures.ReferenceFrequency().has_value());
  EXPECT_TRUE(gestures.HasOverlay());
  gestures.ClearReference();
  EXPECT_FALSE(gestures.ReferenceFrequency().has_value());
  EXPECT_FALSE(gestures.HasOverlay());
}

TEST_F(ChartGesturesTest, ModelChangedDropsTheReadoutAndTheCachedModel) {
  gestures.Key(View(), ChartKey::Home, false);
  gestures.PointerMoved(View(), X(200), Y(120));
  ASSERT_TRUE(gestures.CurrentReadout().has_value());
  const double before = gestures.Shown(View()).results().magnitude[0];
  // The file's model replaced by one that starts at 2 Hz (a reload of the saved file).
  NetworkDescription network = model.network();
  ElementMatrices matrices = model.matrices();
  network.startFrequency = 2;
  SweepResults results;
  RunSweep(network, matrices, results);
  model = AnalysisModel(network, matrices, std::move(results));
  gestures.ModelChanged();
  EXPECT_FALSE(gestures.CurrentReadout().has_value());
  EXPECT_NE(gestures.Shown(View()).results().magnitude[0], before);
  EXPECT_EQ(gestures.Shown(View()).results().frequencies[0], 2.0);
}

}  // namespace
