// The explore gestures on the window's charts, through the interaction's own entry points,
// with every paint recorded.
#include "app/shell/chart_interaction.h"

#include <wx/statusbr.h>

#include <algorithm>

#include "app/explored_model.h"
#include "app/shell/shell_resources.h"
#include "shell_test_support.h"

namespace shell_test {
namespace {

// Fixture that opens an example network and reads the effect of a gesture back from the settings
// and the recorded paints.
class ChartInteractionTest : public ShellFixture {
 protected:
  void OpenExample() {
    fake.fileAnswers.push_back(wxString(ExampleFile("rc-lowpass.txt")));
    // Counted before the command, so that a paint made while the command runs is not missed.
    const int before = PaintCount();
    ASSERT_TRUE(SendCommand(57601));
    ASSERT_TRUE(WaitForPaint(before));
    // Open only stores a pending path, and a later paint reads the file. One new paint alone
    // therefore does not prove that there are results to explore.
    ASSERT_TRUE(PumpUntil([&] { return Session().loaded && !Session().pendingPath; }));
  }
  ChartInteraction& Interaction() { return View().Interaction(); }
  // The information panel's frequency line of the last paint ("159.16  Hz").
  std::string PanelFrequency() {
    // Without a fresh paint the texts could still show the frequency from before the last key.
    RepaintNow();
    const std::vector<std::string> texts = fake.paints->TextsOf(fake.paints->paints.size() - 1);
    // The bound i + 1 < size() leaves out the last text and, unlike size() - 1, does not wrap
    // round when the list is empty.
    for (std::size_t i = 0; i + 1 < texts.size(); ++i) {
      if (texts[i].find("Hz") != std::string::npos && texts[i].find('.') != std::string::npos &&
          texts[i].find(" in ") == std::string::npos) {
        return texts[i];
      }
    }
    // Empty means that no text matched. A test has to check for this first, since two empty
    // results would compare as equal.
    return {};
  }
};

TEST_F(ChartInteractionTest, ArrowKeysStepTheSourceAlongTheSweepAndEscapeReturns) {
  ASSERT_TRUE(StartApp());
  OpenExample();
  // A copy taken before any key is pressed, so the expected frequencies cannot change along with
  // the source.
  const std::vector<double> grid = Model().results().frequencies;
  const int runs = Session().runCount;
  const std::string fileFrequency = PanelFrequency();
  ASSERT_FALSE(fileFrequency.empty());

  ASSERT_TRUE(Interaction().Key(WXK_HOME, false));
  ASSERT_TRUE(Settings().sourceFrequency.has_value());
  EXPECT_EQ(*Settings().sourceFrequency, grid[0]);
  ASSERT_TRUE(Interaction().Key(WXK_RIGHT, false));
  EXPECT_EQ(*Settings().sourceFrequency, grid[1]);
  // With true as second argument a step covers ten points: index 1 goes to 11, and the same step
  // to the left returns to 1.
  ASSERT_TRUE(Interaction().Key(WXK_RIGHT, true));
  EXPECT_EQ(*Settings().sourceFrequency, grid[11]);
  const std::string moved = PanelFrequency();
  EXPECT_NE(moved, fileFrequency);
  ASSERT_TRUE(Interaction().Key(WXK_LEFT, true));
  EXPECT_EQ(*Settings().sourceFrequency, grid[1]);
  ASSERT_TRUE(Interaction().Key(WXK_END, false));
  // The last result belongs to the source frequency and is no sweep point. The end of the sweep is
  // the one before it, index 401 of the 403 results.
  EXPECT_EQ(*Settings().sourceFrequency, grid[grid.size() - 2]);

  ASSERT_TRUE(Interaction().Key(WXK_ESCAPE, false));
  // Escape removes the override instead of storing the file's frequency in it, so the panel falls
  // back to the file's value.
  EXPECT_FALSE(Settings().sourceFrequency.has_value());
  EXPECT_EQ(PanelFrequency(), fileFrequency);
  EXPECT_FALSE(Interaction().Key('A', false));
  // Nothing of this read the file again.
  EXPECT_EQ(Session().runCount, runs);
}

TEST_F(ChartInteractionTest, ReadoutFollowsTheMouseAndLeavingRestoresBereit) {
  ASSERT_TRUE(StartApp());
  OpenExample();
  const ScreenLayout& layout = Session().layout;
  // The middle of the mode-0 magnitude chart's plot area.
  const int x = ScaleX(layout, 200);
  const int y = ScaleY(layout, 120);
  Interaction().PointerMoved(x, y);
  ASSERT_TRUE(Interaction().CurrentReadout().has_value());
  EXPECT_EQ(Interaction().CurrentReadout()->kind, ChartKind::Magnitude);
  EXPECT_EQ(Interaction().StatusText().rfind("f = ", 0), 0u);
  EXPECT_EQ(Frame().StatusBar()->GetStatusText(0).rfind("f = ", 0), 0u);
  const std::size_t paint = RepaintNow();
  EXPECT_TRUE(fake.paints->HasText(paint, ReadoutLines(*Interaction().CurrentReadout())[0]));

  Interaction().PointerLeft();
  EXPECT_FALSE(Interaction().CurrentReadout().has_value());
  EXPECT_EQ(Frame().StatusBar()->GetStatusText(0), "Bereit");
  const std::size_t after = RepaintNow();
  const std::vector<std::string> texts = fake.paints->TextsOf(after);
  EXPECT_TRUE(std::none_of(texts.begin(), texts.end(),
                           [](const std::string& text) { return text.rfind("f = ", 0) == 0; }));
}

// The significant digits of a number as the readout prints it: "0.078901" and "300.00" have
// five, "-45.000" too; an exponent ("1.0000e-06") is not counted.
int SignificantDigits(std::string number) {
  number = number.substr(0, number.find('e'));
  std::string digits;
  for (const char c : number) {
    if (c >= '0' && c <= '9') digits += c;
  }
  const std::size_t first = digits.find_first_not_of('0');
  return first == std::string::npos ? 0 : static_cast<int>(digits.size() - first);
}

// The numbers after each " = " of a status text.
std::vector<std::string> NumbersOf(const std::string& text) {
  std::vector<std::string> numbers;
  for (std::size_t at = text.find(" = "); at != std::string::npos; at = text.find(" = ", at)) {
    at += 3;
    numbers.push_back(text.substr(at, text.find(' ', at) - at));
  }
  return numbers;
}

// What the message pane shows over the magnitude, the phase and the dB chart: f, |H| (and
// its dB) and phi with five significant digits each.
TEST_F(ChartInteractionTest, StatusBarShowsTheReadoutWithFiveSignificantDigits) {
  ASSERT_TRUE(StartApp());
  OpenExample();
  const ScreenLayout& layout = Session().layout;
  struct Probe {
    const char* label;
    double x, y;  // reference units of the mode-0 screen
    std::size_t values;
  };
  for (const Probe& probe :
       {Probe{"magnitude chart", 120, 120, 3}, Probe{"phase chart", 300, 350, 3},
        Probe{"magnitude in dB", 200, 120, 4}}) {
    SCOPED_TRACE(probe.label);
    if (probe.values == 4) {
      ASSERT_TRUE(SendCommand(kCommandMagnitudeInDb));
    }
    Interaction().PointerMoved(ScaleX(layout, probe.x), ScaleY(layout, probe.y));
    const std::string shown = Frame().StatusBar()->GetStatusText(0).utf8_string();
    const std::vector<std::string> numbers = NumbersOf(shown);
    ASSERT_EQ(numbers.size(), probe.values) << shown;
    for (const std::string& number : numbers) EXPECT_EQ(SignificantDigits(number), 5) << shown;
    EXPECT_EQ(shown.rfind("f = ", 0), 0u) << shown;
    EXPECT_NE(shown.find("Hz    |H| = "), std::string::npos) << shown;
  }
}

// R over a Bode chart sets the reference cursor: the message pane then gives the differences
// from it, the window draws its dotted green line on both Bode charts, Esc takes it away, and
// Refresh, which reads the file anew, too. Ctrl+R stays Refresh.
TEST_F(ChartInteractionTest, ReferenceKeyShowsDifferencesInTheMessagePaneUntilEsc) {
  ASSERT_TRUE(StartApp());
  OpenExample();
  const ScreenLayout& layout = Session().layout;
  const int y = ScaleY(layout, 120);
  Interaction().PointerMoved(ScaleX(layout, 100), y);
  ASSERT_TRUE(Interaction().Key('R', false));
  const std::string atReference = Frame().StatusBar()->GetStatusText(0).utf8_string();
  EXPECT_NE(atReference.find("    delta f = 0.0000 Hz    delta |H| = 0.0000 dB    delta phi = "
                             "0.0000 \u00B0"),
            std::string::npos)
      << atReference;
  Interaction().PointerMoved(ScaleX(layout, 250), y);
  const std::string shown = Frame().StatusBar()->GetStatusText(0).utf8_string();
  const std::vector<std::string> numbers = NumbersOf(shown);
  ASSERT_EQ(numbers.size(), 6u) << shown;
  // Further up the low-pass' slope: a higher frequency, less |H|, more lag.
  EXPECT_GT(std::stod(numbers[3]), 0) << shown;
  EXPECT_LT(std::stod(numbers[4]), 0) << shown;
  EXPECT_LT(std::stod(numbers[5]), 0) << shown;
  for (const std::string& number : numbers) EXPECT_EQ(SignificantDigits(number), 5) << shown;

  // The dotted green lines of a paint at the column of `x` reference units.
  const auto referenceLines = [&](std::size_t paint, double x = 100) {
    int count = 0;
    for (const DrawCall& call : fake.paints->paints[paint]) {
      count += call.kind == DrawCall::Kind::Line && call.penStyle == kPenDotted &&
                       call.color == RgbWord(0, 150, 0) && call.x1 == ScaleX(layout, x)
                   ? 1
                   : 0;
    }
    return count;
  };
  EXPECT_EQ(referenceLines(RepaintNow()), 2);
  Interaction().PointerLeft();
  EXPECT_EQ(Frame().StatusBar()->GetStatusText(0), "Bereit");
  EXPECT_EQ(referenceLines(RepaintNow()), 2) << "the reference stays with the pointer away";

  ASSERT_TRUE(Interaction().Key(WXK_ESCAPE, false));
  EXPECT_EQ(referenceLines(RepaintNow()), 0);
  Interaction().PointerMoved(ScaleX(layout, 250), y);
  EXPECT_EQ(Frame().StatusBar()->GetStatusText(0).Find("delta"), wxNOT_FOUND);

  ASSERT_TRUE(Interaction().Key('R', false));
  EXPECT_EQ(referenceLines(RepaintNow(), 250), 2);
  const int before = PaintCount();
  ASSERT_TRUE(SendCommand(kCommandRefresh));
  ASSERT_TRUE(WaitForPaint(before));
  ASSERT_TRUE(PumpUntil([&] { return !Session().pendingPath; }));
  Interaction().PointerMoved(ScaleX(layout, 250), y);
  EXPECT_EQ(Frame().StatusBar()->GetStatusText(0).Find("delta"), wxNOT_FOUND)
      << "Refresh takes the reference away";
  EXPECT_EQ(referenceLines(RepaintNow(), 250), 0);
}

// Regression: opening another file with the pointer over a chart left the old file's readout,
// its line and label, on the new chart and its values in the status bar.
TEST_F(ChartInteractionTest, OpeningAnotherFileTakesTheOldReadoutAway) {
  ASSERT_TRUE(StartApp());
  OpenExample();
  const ScreenLayout& layout = Session().layout;
  Interaction().PointerMoved(ScaleX(layout, 200), ScaleY(layout, 120));
  ASSERT_TRUE(Interaction().CurrentReadout().has_value());
  const std::vector<std::string> oldLines = ReadoutLines(*Interaction().CurrentReadout());
  ASSERT_EQ(Frame().StatusBar()->GetStatusText(0).rfind("f = ", 0), 0u);

  fake.fileAnswers.push_back(wxString(ExampleFile("rl-highpass.txt")));
  const int before = PaintCount();
  ASSERT_TRUE(SendCommand(57601));
  ASSERT_TRUE(WaitForPaint(before));
  ASSERT_TRUE(PumpUntil([&] { return !Session().pendingPath; }));
  EXPECT_FALSE(Interaction().CurrentReadout().has_value());
  EXPECT_EQ(Frame().StatusBar()->GetStatusText(0), "Bereit");
  // Neither the paint that read the new file nor a later one shows a readout.
  for (const std::size_t paint : {fake.paints->paints.size() - 1, RepaintNow()}) {
    SCOPED_TRACE(paint);
    const std::vector<std::string> texts = fake.paints->TextsOf(paint);
    EXPECT_TRUE(std::none_of(texts.begin(), texts.end(),
                             [](const std::string& text) { return text.rfind("f = ", 0) == 0; }));
    for (const std::string& line : oldLines) EXPECT_FALSE(fake.paints->HasText(paint, line));
  }
  // The next move reads the new file's chart.
  Interaction().PointerMoved(ScaleX(layout, 200), ScaleY(layout, 120));
  ASSERT_TRUE(Interaction().CurrentReadout().has_value());
  EXPECT_NE(ReadoutLines(*Interaction().CurrentReadout()), oldLines);
}

TEST_F(ChartInteractionTest, WheelZoomsAndResetZoomReturnsToTheFileRange) {
  ASSERT_TRUE(StartApp());
  OpenExample();
  const NetworkDescription file = Model().network();
  const ScreenLayout& layout = Session().layout;
  const int x = ScaleX(layout, 200);
  const int y = ScaleY(layout, 120);
  Interaction().Wheel(x, y, 1);
  ASSERT_TRUE(Settings().frequencyRange.has_value());
  const double width = Settings().frequencyRange->hi - Settings().frequencyRange->lo;
  EXPECT_NEAR(width, (file.endFrequency - file.startFrequency) / 2, 1e-6 * file.endFrequency);
  ASSERT_TRUE(SendCommand(kCommandResetZoom));
  EXPECT_FALSE(Settings().frequencyRange.has_value());
  // A zoom range dragged with the right button.
  Interaction().PressRight(ScaleX(layout, 100), y);
  Interaction().PointerMoved(ScaleX(layout, 200), y);
  Interaction().Release(ScaleX(layout, 200), y);
  ASSERT_TRUE(Settings().frequencyRange.has_value());
  EXPECT_LT(Settings().frequencyRange->lo, Settings().frequencyRange->hi);
  EXPECT_GT(Settings().frequencyRange->lo, file.startFrequency);
  EXPECT_LT(Settings().frequencyRange->hi, file.endFrequency);
  // Refresh reads the file again and shows its own range.
  const int before = PaintCount();
  ASSERT_TRUE(SendCommand(kCommandRefresh));
  ASSERT_TRUE(WaitForPaint(before));
  ASSERT_TRUE(PumpUntil([&] { return !Session().pendingPath; }));
  EXPECT_FALSE(Settings().frequencyRange.has_value());
}

TEST_F(ChartInteractionTest, LogAxisWithAMovedSourceSweepsAgainAndKeepsTheSource) {
  ASSERT_TRUE(StartApp());
  OpenExample();
  ASSERT_TRUE(Interaction().Key(WXK_RIGHT, false));
  ASSERT_TRUE(Settings().sourceFrequency.has_value());
  const double source = *Settings().sourceFrequency;
  ASSERT_TRUE(SendCommand(kCommandLogFrequencyAxis));
  // The command changes the setting, and the repaint does the new sweep, so the shown model must
  // be read after it.
  RepaintNow();
  // The screen shows the logarithmic grid, as `vizerad-cli render --frequency-axis log
  // --source-frequency F` draws it, with the source where it was moved to.
  EXPECT_EQ(Settings().sourceFrequency, source);
  const AnalysisModel& shown = Interaction().Shown();
  EXPECT_EQ(shown.sweptAxis(), FrequencyAxis::Logarithmic);
  // Sweeping a copy gives an independent expectation and leaves the window's own model as it is.
  AnalysisModel onLog = Model();
  onLog.SweepOn(FrequencyAxis::Logarithmic);
  EXPECT_EQ(shown.results().frequencies, ExploredModel(onLog, Settings()).results().frequencies);
  // The moved source comes after the sweep points and is not sorted in among them by frequency.
  EXPECT_EQ(shown.results().frequencies.back(), source);
}

}  // namespace
}  // namespace shell_test
