// The table of the five largest sensitivities in the information panel: drawn by the screens
// at the source frequency when the view asks for it, by the readout's overlay at the frequency
// under the pointer, and kept by a new run of the file.
#include "app/sensitivity_view.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/analysis_run.h"
#include "app/chart_gestures.h"
#include "app/screen_arrangement.h"
#include "app/screens.h"
#include "app/sensitivity_table.h"
#include "charts/info_panel.h"
#include "tests/support/recording_canvas.h"

namespace {

const std::string kAmplifier = std::string(VIZERAD_SOURCE_DIR) + "/examples/amplifier.txt";

class SensitivityViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    model.Analyse(kAmplifier);
    settings = ViewSettingsFromFile(model.network());
    session.layout = MakeScreenLayout(1512, 936);
    session.loaded = true;
    session.runCount = 1;
  }
  GestureView View() { return GestureView{session, model, settings}; }

  // The texts drawn inside the table's area of the display mode, in drawing order.
  std::vector<std::string> TableTexts(const RecordingCanvas& canvas, int mode) const {
    const RefRect area = SensitivityArea(mode);
    std::vector<std::string> texts;
    for (const DrawCall& call : canvas.CallsOf(DrawCall::Kind::Text)) {
      if (call.x1 >= ScaleX(session.layout, area.left) &&
          call.x1 < ScaleX(session.layout, area.right) &&
          call.y1 >= ScaleY(session.layout, area.top) &&
          call.y1 < ScaleY(session.layout, area.bottom)) {
        texts.push_back(call.text);
      }
    }
    return texts;
  }

  AnalysisModel model;
  ViewSettings settings;
  ViewSession session;
};

std::string Number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3g", value);
  return text;
}

// The texts the table holds for `table` at `heading`: the heading, the column titles, then
// each row's label and numbers (S, S · 0.0868589, the phase sensitivity).
std::vector<std::string> Expected(const std::string& heading, const SensitivityTable& table) {
  std::vector<std::string> texts = {heading, "Element", "S", "dB / 1 %", "phase \xB0"};
  for (const SensitivityRow& row : table.rows) {
    texts.push_back(row.parameter == "value" ? row.element
                                             : row.element + "." + std::string(row.parameter));
    texts.push_back(Number(row.magnitude));
    texts.push_back(Number(row.magnitude * 0.0868589));
    texts.push_back(Number(row.phaseDeg));
  }
  return texts;
}

// Off by default and then not drawn; on, every display mode shows the five largest at the
// source frequency inside its area, in the order of the command's list.
TEST_F(SensitivityViewTest, ScreensShowTheFiveLargestAtTheSourceFrequencyWhenAsked) {
  EXPECT_FALSE(ViewSettings{}.sensitivities);
  const SensitivityTable all = SensitivityTableAt(model, 1000.0);
  ASSERT_EQ(all.rows.size(), 10u);
  const SensitivityTable five = Largest(all, 5);
  ASSERT_EQ(five.rows.size(), 5u);
  EXPECT_EQ(five.rows[0].element, "T1");
  EXPECT_EQ(five.rows[0].parameter, "h21");
  for (int mode = 0; mode < 3; ++mode) {
    SCOPED_TRACE("mode " + std::to_string(mode));
    settings.displayMode = mode;
    settings.sensitivities = false;
    RecordingCanvas off;
    DrawScreen(off, session, model, settings);
    EXPECT_EQ(off.FindText("Sensitivities at 1000.00  Hz"), nullptr);
    settings.sensitivities = true;
    RecordingCanvas on;
    DrawScreen(on, session, model, settings);
    EXPECT_EQ(TableTexts(on, mode), Expected("Sensitivities at 1000.00  Hz", five));
    // Nothing of the panel's own texts is drawn inside the table's area.
    RecordingCanvas panelOnly;
    settings.sensitivities = false;
    DrawScreen(panelOnly, session, model, settings);
    EXPECT_TRUE(TableTexts(panelOnly, mode).empty());
  }
}

// With the impedance view the table stands below the rows of Zin and Zout, and nothing of
// theirs is drawn inside it; with "Messwerte" the table takes the figures' place in the panel
// (the chart's marks stay), since both do not fit beside the panel's values.
TEST_F(SensitivityViewTest, TableKeepsClearOfTheImpedanceRowsAndTakesTheFiguresPlace) {
  settings.sensitivities = true;
  for (int mode = 0; mode < 2; ++mode) {
    SCOPED_TRACE("mode " + std::to_string(mode));
    settings.displayMode = mode;
    settings.impedances = true;
    settings.measurements = false;
    RecordingCanvas canvas;
    DrawScreen(canvas, session, model, settings);
    const RefRect panel = ArrangeScreen(mode).infoPanel;
    const RefRect area = SensitivityArea(mode, PanelRowsTakenBeside(settings, mode));
    const DrawCall* heading = canvas.FindText("Sensitivities at 1000.00  Hz");
    ASSERT_NE(heading, nullptr);
    int rows = 0;
    for (const DrawCall& call : canvas.CallsOf(DrawCall::Kind::Text)) {
      // The panel's rows, not the charts' legends.
      if ((call.text == "Zin" || call.text == "Zout") &&
          call.x1 >= ScaleX(session.layout, panel.left)) {
        ++rows;
        EXPECT_LT(call.y1, ScaleY(session.layout, area.top)) << call.text;
        EXPECT_LT(call.y1, heading->y1) << call.text;
      }
    }
    EXPECT_EQ(rows, 2);

    settings.impedances = false;
    settings.measurements = true;
    RecordingCanvas measured;
    DrawScreen(measured, session, model, settings);
    EXPECT_NE(measured.FindText("Sensitivities at 1000.00  Hz"), nullptr);
    EXPECT_EQ(measured.FindText("Peak f"), nullptr);
    EXPECT_NE(measured.FindText("peak"), nullptr);
    settings.sensitivities = false;
    RecordingCanvas figures;
    DrawScreen(figures, session, model, settings);
    EXPECT_NE(figures.FindText("Peak f"), nullptr);
    settings.sensitivities = true;
  }
}

// While the pointer reads a Bode chart the overlay draws the table again at the readout's
// frequency; not over the oscilloscope, and not while the view does not ask for it.
TEST_F(SensitivityViewTest, OverlayFollowsTheReadoutFrequency) {
  settings.sensitivities = true;
  ChartGestures gestures("idle");
  const RefRect magnitude = ScreenCharts(0).front().rect;
  const int x = ScaleX(session.layout, (magnitude.left + magnitude.right) / 2);
  const int y = ScaleY(session.layout, (magnitude.top + magnitude.bottom) / 2);
  gestures.PointerMoved(View(), x, y);
  ASSERT_TRUE(gestures.CurrentReadout().has_value());
  const double f = gestures.CurrentReadout()->x;
  ASSERT_NE(f, 1000.0);
  RecordingCanvas overlay;
  gestures.DrawOverlay(overlay, View());
  const DisplayFrequency shown = ScaleFrequencyForDisplay(f);
  char heading[64];
  std::snprintf(heading, sizeof heading, "Sensitivities at %.2lf %sHz", shown.value, shown.prefix);
  EXPECT_EQ(TableTexts(overlay, 0), Expected(heading, Largest(SensitivityTableAt(model, f), 5)));
  // The table is drawn before the cursor's label, which stays on top.
  ASSERT_FALSE(overlay.Texts().empty());
  EXPECT_EQ(overlay.Texts().front(), heading);

  settings.sensitivities = false;
  RecordingCanvas without;
  gestures.DrawOverlay(without, View());
  EXPECT_TRUE(TableTexts(without, 0).empty());

  settings.sensitivities = true;
  const RefRect scope = ScreenCharts(0).back().rect;
  gestures.PointerMoved(View(), ScaleX(session.layout, (scope.left + scope.right) / 2),
                        ScaleY(session.layout, (scope.top + scope.bottom) / 2));
  ASSERT_TRUE(gestures.CurrentReadout().has_value());
  ASSERT_EQ(gestures.CurrentReadout()->kind, ChartKind::Oscilloscope);
  RecordingCanvas overScope;
  gestures.DrawOverlay(overScope, View());
  EXPECT_TRUE(TableTexts(overScope, 0).empty());
}

// A frequency whose internal block cannot be inverted says so in place of the rows.
TEST_F(SensitivityViewTest, TableSaysWhenTheSensitivitiesAreNotDefined) {
  RecordingCanvas canvas;
  DrawSensitivityTable(canvas, session.layout, 0, 50.0, std::nullopt);
  EXPECT_EQ(TableTexts(canvas, 0), (std::vector<std::string>{"Sensitivities at 50.00  Hz",
                                                             "not defined at this frequency"}));
}

// The switch is the view's: a new run of the file keeps it, as it keeps the input's own scale.
TEST_F(SensitivityViewTest, ANewRunKeepsTheSwitch) {
  settings.sensitivities = true;
  session.pendingPath = kAmplifier;
  RecordingCanvas canvas;
  RunAnalysis(canvas, session, model, settings);
  EXPECT_TRUE(settings.sensitivities);
  settings.sensitivities = false;
  session.pendingPath = kAmplifier;
  RunAnalysis(canvas, session, model, settings);
  EXPECT_FALSE(settings.sensitivities);
}

// The view's few rows, computed and named without the others, are the whole table's first ones,
// on every example: names of resistors, capacitors and inductors found by their place alone,
// and of transistors and op-amps (the amplifiers) among all names.
TEST(LargestSensitivityTable, IsTheWholeTablesFirstRowsOnEveryExample) {
  for (const char* example : {"amplifier", "two-stage-amplifier", "active-bandpass",
                              "common-emitter", "rc-lowpass", "rl-highpass"}) {
    SCOPED_TRACE(example);
    AnalysisModel model;
    model.Analyse(std::string(VIZERAD_SOURCE_DIR) + "/examples/" + example + ".txt");
    const double f = model.network().sourceFrequency;
    const SensitivityTable all = SensitivityTableAt(model, f);
    for (std::size_t count = 0; count <= all.rows.size() + 1; ++count) {
      const SensitivityTable few = LargestSensitivityTableAt(model, f, count);
      const SensitivityTable first = Largest(all, count);
      ASSERT_EQ(few.rows.size(), first.rows.size()) << count;
      EXPECT_EQ(few.frequency, f);
      EXPECT_EQ(few.point.magnitude, first.point.magnitude);
      for (std::size_t i = 0; i < few.rows.size(); ++i) {
        EXPECT_EQ(few.rows[i].element, first.rows[i].element) << count << " " << i;
        EXPECT_EQ(few.rows[i].parameter, first.rows[i].parameter) << count << " " << i;
        EXPECT_EQ(few.rows[i].magnitude, first.rows[i].magnitude) << count << " " << i;
        EXPECT_EQ(few.rows[i].phaseDeg, first.rows[i].phaseDeg) << count << " " << i;
      }
    }
  }
}

}  // namespace
