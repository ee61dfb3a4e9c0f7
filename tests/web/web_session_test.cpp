// The page's session: a good run, a bad edit after it (the error with its line, the last good
// screen again), a bad first file (the error screen), the display mode, the axis scales and
// the gestures on the charts.

#include "web/web_session.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/error_report.h"
#include "app/explored_model.h"
#include "app/screens.h"
#include "cli/commands.h"
#include "errors/errors.h"

namespace {

namespace fs = std::filesystem;

class RecordingPainter final : public TextPainter {
 public:
  void Draw(RgbaPixels&, RgbaBox& changed, const RgbaBox&, PixelPoint, std::string_view text,
            const Font&, ColorWord) override {
    texts.emplace_back(text);
    changed = RgbaBox{};
  }
  TextExtent Measure(std::string_view text, const Font& font) override {
    return {static_cast<int>(text.size()) * font.height / 2, font.height};
  }
  std::vector<std::string> texts;
};

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A copy of examples/rc-lowpass.txt in a folder of its own, with one text replaced.
class EditedFile {
 public:
  EditedFile()
      : folder_(fs::temp_directory_path() / ("vizerad-web-session-" + std::to_string(::getpid()))) {
    fs::create_directories(folder_);
    original_ = ReadAll(fs::path(VIZERAD_SOURCE_DIR) / "examples" / "rc-lowpass.txt");
  }
  ~EditedFile() { fs::remove_all(folder_); }

  std::string Write(const std::string& from, const std::string& to) {
    std::string text = original_;
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    const fs::path file = folder_ / "rc-lowpass.txt";
    std::ofstream(file, std::ios::binary) << text;
    return file.string();
  }

 private:
  fs::path folder_;
  std::string original_;
};

std::vector<std::uint32_t> Pixels(WebSession& session) {
  return session.canvas()->pixels().words;
}

TEST(WebSession, BadEditKeepsTheLastGoodRunAndReportsItsLine) {
  EditedFile file;
  RecordingPainter painter;
  WebSession session(painter);
  const std::string good = file.Write("2 0 1u", "2 0 1u");
  ASSERT_TRUE(session.Render(&good, 756, 468, -1));
  EXPECT_TRUE(session.loaded());
  EXPECT_FALSE(session.error().present);
  EXPECT_EQ(session.model().results().frequencies.size(), 403u);  // N = 400, plus 3
  const std::vector<std::uint32_t> goodScreen = Pixels(session);

  const std::string bad = file.Write("1 2 1k", "1 2");
  EXPECT_FALSE(session.Render(&bad, 756, 468, -1));
  const WebError& error = session.error();
  EXPECT_TRUE(error.present);
  EXPECT_EQ(error.code, 4);
  EXPECT_EQ(error.consoleLine,
            "Errorcode: 4 String: Config file: resistent specification not correct");
  EXPECT_EQ(error.line, 21);
  EXPECT_EQ(error.detail.rfind(bad + ":21: error: '1 2' (R1) has no resistor value", 0), 0u)
      << error.detail;
  EXPECT_TRUE(session.loaded());
  EXPECT_EQ(session.model().results().frequencies.size(), 403u);
  EXPECT_TRUE(Pixels(session) == goodScreen) << "the last good screen is drawn again";

  const std::string fixed = file.Write("2 0 1u", "2 0 2u");
  EXPECT_TRUE(session.Render(&fixed, 756, 468, -1));
  EXPECT_FALSE(session.error().present);
  EXPECT_FALSE(Pixels(session) == goodScreen) << "another capacitor, another curve";
}

// The detail quoted the file's Windows-1252 bytes as they were, and the page, which reads UTF-8,
// showed the replacement character for them.
TEST(WebSession, ErrorDetailQuotesTheFileInUtf8) {
  EditedFile file;
  RecordingPainter painter;
  WebSession session(painter);
  const std::string bad = file.Write("1 2 1k", "1 2 \xE4");  // a Windows-1252 a-umlaut
  EXPECT_FALSE(session.Render(&bad, 756, 468, -1));
  EXPECT_EQ(
      session.error().detail,
      bad +
          ":21: error: '1 2 \xC3\xA4' (R1) has no resistor value, and a value greater than 0 is "
          "needed; expected: node node value, as in 1 3 10k");
}

// The page listed no warning: "1 2 2K" made a 2 ohm resistor, and only the JSON download said so.
TEST(WebSession, ListsTheReadersWarningsWithTheirLinesUntilAnEditRemovesTheCause) {
  EditedFile file;
  RecordingPainter painter;
  WebSession session(painter);
  const std::string guessed = file.Write("1 2 1k", "1 2 2K");
  ASSERT_TRUE(session.Render(&guessed, 756, 468, -1));
  ASSERT_EQ(session.listedWarnings().size(), 1u);
  EXPECT_EQ(session.listedWarnings()[0].text,
            guessed +
                ":21: warning: resistor value '2K' reads as 2: 'K' is no unit letter; did "
                "you mean k?");
  EXPECT_EQ(session.listedWarnings()[0].line, 21);

  // Another screen of the same run keeps them.
  ASSERT_TRUE(session.Render(nullptr, 756, 468, 1));
  EXPECT_EQ(session.listedWarnings().size(), 1u);

  const std::string mended = file.Write("1 2 1k", "1 2 2k");
  ASSERT_TRUE(session.Render(&mended, 756, 468, -1));
  EXPECT_TRUE(session.listedWarnings().empty());
  EXPECT_TRUE(session.warnings().empty());
}

// As vizerad-cli prints them before the error; the warnings of the last good run were about
// a text the editor no longer holds.
TEST(WebSession, AFailedRunListsTheWarningsMadeBeforeItsError) {
  EditedFile file;
  RecordingPainter painter;
  WebSession session(painter);
  const std::string guessed = file.Write("2 0 1u", "2 0 1U");
  ASSERT_TRUE(session.Render(&guessed, 756, 468, -1));
  ASSERT_EQ(session.listedWarnings().size(), 1u);
  EXPECT_EQ(session.listedWarnings()[0].line, 24);

  // The error on line 22 stops the read before line 24.
  const std::string bad = file.Write("1 2 1k", "1 2 2K\n1 2");
  EXPECT_FALSE(session.Render(&bad, 756, 468, -1));
  EXPECT_EQ(session.error().line, 22);
  ASSERT_EQ(session.listedWarnings().size(), 1u);
  EXPECT_EQ(session.listedWarnings()[0].text,
            bad +
                ":21: warning: resistor value '2K' reads as 2: 'K' is no unit letter; did you "
                "mean k?");
  EXPECT_EQ(session.listedWarnings()[0].line, 21);

  const std::string errorOnly = file.Write("1 2 1k", "1 2");
  EXPECT_FALSE(session.Render(&errorOnly, 756, 468, -1));
  EXPECT_TRUE(session.listedWarnings().empty());
}

// Beyond the reader's list, one line counts the rest and marks no line.
TEST(WebSession, WarningsBeyondTheListAreCountedOnALineOfTheirOwn) {
  EditedFile file;
  RecordingPainter painter;
  WebSession session(painter);
  // 205 resistors in parallel, each with a "K" that is no unit letter.
  std::string resistors;
  for (int i = 0; i < 205; ++i) resistors += "1 2 1K\n";
  const std::string many = file.Write("1 2 1k\n", resistors);
  ASSERT_TRUE(session.Render(&many, 756, 468, -1));
  const std::vector<WebWarning>& listed = session.listedWarnings();
  ASSERT_EQ(listed.size(), ReadWarnings::kMaxListed + 1);
  EXPECT_EQ(listed[0].line, 21);
  EXPECT_EQ(listed[ReadWarnings::kMaxListed - 1].line, 220);
  EXPECT_EQ(listed.back().text, many + ": warning: 5 more warnings are not listed");
  EXPECT_EQ(listed.back().line, 0);
}

TEST(WebSession, BadFirstFileShowsTheErrorScreen) {
  EditedFile file;
  RecordingPainter painter;
  WebSession session(painter);
  const std::string bad = file.Write("1 2 1k", "1 2");
  EXPECT_FALSE(session.Render(&bad, 756, 468, -1));
  EXPECT_FALSE(session.loaded());
  EXPECT_EQ(session.error().line, 21);
  ASSERT_FALSE(painter.texts.empty());
  EXPECT_EQ(painter.texts.back(), kErrorNotice);
}

TEST(WebSession, ModeChoosesTheScreenAndStaysWithoutANewFile) {
  EditedFile file;
  RecordingPainter painter;
  WebSession session(painter);
  const std::string good = file.Write("2 0 1u", "2 0 1u");
  ASSERT_TRUE(session.Render(&good, 756, 468, -1));
  EXPECT_EQ(session.displayMode(), 0);  // the file's /Darstellungsmodus
  ASSERT_TRUE(session.Render(nullptr, 756, 468, 2));
  EXPECT_EQ(session.displayMode(), 2);
  ASSERT_TRUE(session.Render(nullptr, 800, 500, -1));
  EXPECT_EQ(session.displayMode(), 2);
  EXPECT_EQ(session.canvas()->pixels().width, 800);
  EXPECT_EQ(session.canvas()->pixels().height, 500);
  ASSERT_TRUE(session.Render(nullptr, 756, 468, 7));  // no such screen: the mode stays
  EXPECT_EQ(session.displayMode(), 2);
}

// What a gesture asks to be drawn, drawn as the page does.
void Draw(WebSession& session, WebRedraw redraw) {
  if (redraw == WebRedraw::Screen) {
    ASSERT_TRUE(session.RedrawScreen());
  }
  if (redraw != WebRedraw::None) session.DrawOverlay();
}

std::uint32_t PixelAt(WebSession& session, int x, int y) {
  RgbaPixels& pixels = session.canvas()->pixels();
  return pixels.words[static_cast<std::size_t>(y) * pixels.width + x];
}

TEST(WebSession, AxisChoicesStartFromTheFileAndSweepAgain) {
  EditedFile file;
  RecordingPainter painter;
  WebSession session(painter);
  const std::string linear = file.Write("2 0 1u", "2 0 1u");
  ASSERT_TRUE(session.Render(&linear, 756, 468, -1));
  EXPECT_EQ(session.settings().frequencyAxis, FrequencyAxis::Linear);
  EXPECT_EQ(session.settings().magnitudeScale, MagnitudeScale::Linear);
  const std::vector<std::uint32_t> linearScreen = Pixels(session);
  const std::vector<double> linearGrid = session.model().results().frequencies;

  WebViewChoice log;
  log.frequencyAxis = 1;
  ASSERT_TRUE(session.Render(nullptr, 756, 468, log));
  EXPECT_EQ(session.model().sweptAxis(), FrequencyAxis::Logarithmic);
  EXPECT_NE(session.model().results().frequencies, linearGrid);
  const std::vector<std::uint32_t> logScreen = Pixels(session);
  EXPECT_FALSE(logScreen == linearScreen);

  // The same screen as a file that asks for the logarithmic axis itself.
  {
    RecordingPainter otherPainter;
    WebSession fromFile(otherPainter);
    const std::string logFile =
        file.Write("/Darstellungsmodus\n0\n", "/Darstellungsmodus\n0\n/Frequenzachse\nlog\n");
    ASSERT_TRUE(fromFile.Render(&logFile, 756, 468, -1));
    EXPECT_EQ(fromFile.settings().frequencyAxis, FrequencyAxis::Logarithmic);
    EXPECT_TRUE(Pixels(fromFile) == logScreen);
  }

  WebViewChoice db;
  db.magnitudeScale = 1;
  ASSERT_TRUE(session.Render(nullptr, 756, 468, db));
  EXPECT_EQ(session.settings().frequencyAxis, FrequencyAxis::Logarithmic) << "-1 keeps the axis";
  EXPECT_EQ(session.settings().magnitudeScale, MagnitudeScale::Decibel);
  EXPECT_FALSE(Pixels(session) == logScreen);

  // Both back: the linear screen of before, swept anew.
  WebViewChoice back;
  back.frequencyAxis = 0;
  back.magnitudeScale = 0;
  ASSERT_TRUE(session.Render(nullptr, 756, 468, back));
  EXPECT_EQ(session.model().results().frequencies, linearGrid);
  EXPECT_TRUE(Pixels(session) == linearScreen);

  // A run of the file starts from the file's scales again.
  ASSERT_TRUE(session.Render(nullptr, 756, 468, log));
  ASSERT_EQ(file.Write("2 0 1u", "2 0 1u"), linear);  // the file as it was (one path for both)
  ASSERT_TRUE(session.Render(&linear, 756, 468, -1));
  EXPECT_EQ(session.settings().frequencyAxis, FrequencyAxis::Linear);
  EXPECT_EQ(session.model().results().frequencies, linearGrid);
}

TEST(WebSession, PointerDrawsTheCursorOverTheFinishedScreenAndLeavingRemovesIt) {
  EditedFile file;
  RecordingPainter painter;
  WebSession session(painter);
  EXPECT_EQ(session.PointerMoved(200, 120), WebRedraw::None) << "no canvas yet";
  const std::string good = file.Write("2 0 1u", "2 0 1u");
  ASSERT_TRUE(session.Render(&good, 756, 468, -1));
  const std::vector<std::uint32_t> screen = Pixels(session);
  const SweepResults results = session.model().results();

  // The middle of the mode-0 magnitude chart.
  const WebRedraw moved = session.PointerMoved(200, 120);
  EXPECT_EQ(moved, WebRedraw::Overlay);
  ASSERT_TRUE(session.HasOverlay());
  painter.texts.clear();
  Draw(session, moved);
  EXPECT_EQ(session.statusText().rfind("f = ", 0), 0u) << session.statusText();
  EXPECT_EQ(PixelAt(session, 200, 120), RgbaWord(RgbWord(0, 0, 200))) << "the cursor line";
  EXPECT_FALSE(Pixels(session) == screen);
  // Only the label's lines were drawn; the status text is the label's on one line.
  ASSERT_EQ(painter.texts.size(), 3u);
  EXPECT_EQ(session.statusText(),
            painter.texts[0] + "    " + painter.texts[1] + "    " + painter.texts[2]);
  // Nothing was analysed again.
  EXPECT_EQ(session.model().results().frequencies, results.frequencies);
  EXPECT_FALSE(session.settings().sourceFrequency.has_value());

  const WebRedraw left = session.PointerLeft();
  EXPECT_EQ(left, WebRedraw::Overlay);
  Draw(session, left);
  EXPECT_FALSE(session.HasOverlay());
  EXPECT_EQ(session.statusText(), "");
  EXPECT_TRUE(Pixels(session) == screen) << "the finished screen as it was";

  // Off the charts there is no readout.
  Draw(session, session.PointerMoved(3, 3));
  EXPECT_FALSE(session.HasOverlay());
  EXPECT_TRUE(Pixels(session) == screen);
}

// The rows of column x between y0 and y1 (exclusive) in the reference cursor's green.
int GreenRows(WebSession& session, int x, int y0, int y1) {
  int rows = 0;
  for (int y = y0; y < y1; ++y) rows += PixelAt(session, x, y) == RgbaWord(RgbWord(0, 150, 0));
  return rows;
}

// The page's R (and its button): the reference cursor's dotted line over the finished screen
// on both Bode charts, also with the pointer away; an edit keeps it, a file opened anew (not
// an edit of the shown one) takes it away.
TEST(WebSession, ReferenceStaysThroughAnEditAndGoesWithAnotherFile) {
  EditedFile file;
  RecordingPainter painter;
  WebSession session(painter);
  const std::string good = file.Write("2 0 1u", "2 0 1u");
  ASSERT_TRUE(session.Render(&good, 756, 468, -1));
  const std::vector<std::uint32_t> screen = Pixels(session);
  Draw(session, session.PointerMoved(200, 120));
  const std::optional<WebRedraw> set = session.Key(ChartKey::Reference, false);
  ASSERT_TRUE(set.has_value());
  Draw(session, *set);
  ASSERT_TRUE(session.referenceFrequency().has_value());
  EXPECT_NE(session.statusText().find("    delta f = 0.0000 Hz"), std::string::npos)
      << session.statusText();
  Draw(session, session.PointerLeft());
  EXPECT_TRUE(session.HasOverlay()) << "the page draws the overlay after each repaint";
  EXPECT_EQ(session.statusText(), "");
  // Dotted, three on and three off, from the plot's top (50) to its axis (189), and at the same
  // column of the phase chart (279 ... 418).
  EXPECT_GE(GreenRows(session, 200, 50, 190), 69);
  EXPECT_GE(GreenRows(session, 200, 279, 419), 69);
  EXPECT_EQ(GreenRows(session, 201, 0, 468), 0);

  WebViewChoice edit;
  edit.reread = true;
  const std::string edited = file.Write("1 2 1k", "1 2 1.2k");
  ASSERT_TRUE(session.Render(&edited, 756, 468, edit));
  EXPECT_TRUE(session.referenceFrequency().has_value()) << "an edit keeps the reference";
  session.DrawOverlay();
  EXPECT_GE(GreenRows(session, 200, 50, 190), 69);

  const std::string other = file.Write("2 0 1u", "2 0 2u");
  ASSERT_TRUE(session.Render(&other, 756, 468, -1));
  EXPECT_FALSE(session.referenceFrequency().has_value()) << "a file opened anew has none";
  EXPECT_FALSE(session.HasOverlay());
  session.DrawOverlay();
  EXPECT_EQ(GreenRows(session, 200, 0, 468), 0);
  EXPECT_FALSE(Pixels(session) == screen) << "the other file's screen";
}

// The page's "Input on its own scale" is the view's choice: set before the first file, it
// holds for that file, for an edit of it and for a file opened anew, until it is cleared.
TEST(WebSession, InputOwnScaleIsKeptThroughEveryRun) {
  EditedFile file;
  RecordingPainter painter;
  WebSession session(painter);
  const auto captions = [&] {
    const bool own = std::find(painter.texts.begin(), painter.texts.end(), "u_in in [ V]") !=
                     painter.texts.end();
    const bool shared =
        std::find(painter.texts.begin(), painter.texts.end(), "U in [ V]") != painter.texts.end();
    painter.texts.clear();
    return std::make_pair(own, shared);
  };
  session.SetInputOwnScale(true);
  const std::string good = file.Write("2 0 1u", "2 0 1u");
  ASSERT_TRUE(session.Render(&good, 756, 468, -1));
  EXPECT_TRUE(session.settings().inputOwnScale);
  EXPECT_EQ(captions(), std::make_pair(true, false));
  WebViewChoice edit;
  edit.reread = true;
  const std::string edited = file.Write("1 2 1k", "1 2 1.2k");
  ASSERT_TRUE(session.Render(&edited, 756, 468, edit));
  EXPECT_EQ(captions(), std::make_pair(true, false));
  const std::string other = file.Write("2 0 1u", "2 0 2u");
  ASSERT_TRUE(session.Render(&other, 756, 468, -1));
  EXPECT_EQ(captions(), std::make_pair(true, false));
  session.SetInputOwnScale(false);
  ASSERT_TRUE(session.Render(nullptr, 756, 468, -1));
  EXPECT_EQ(captions(), std::make_pair(false, true));
}

// The page's "Impedances" is the view's choice too: it holds for the file, an edit of it and a
// file opened anew, until it is cleared, and draws the impedance view's charts and rows.
TEST(WebSession, ImpedancesAreKeptThroughEveryRun) {
  EditedFile file;
  RecordingPainter painter;
  WebSession session(painter);
  const auto shown = [&] {
    const auto has = [&](const char* text) {
      return std::find(painter.texts.begin(), painter.texts.end(), text) != painter.texts.end();
    };
    const bool impedances = has("Impedance phase") && has("Zin") && has("Zout");
    const bool h = has("Magnitude") && has("Phase");
    painter.texts.clear();
    return std::make_pair(impedances, h);
  };
  session.SetImpedances(true);
  const std::string good = file.Write("2 0 1u", "2 0 1u");
  ASSERT_TRUE(session.Render(&good, 756, 468, -1));
  EXPECT_TRUE(session.settings().impedances);
  EXPECT_EQ(shown(), std::make_pair(true, false));
  WebViewChoice edit;
  edit.reread = true;
  const std::string edited = file.Write("1 2 1k", "1 2 1.2k");
  ASSERT_TRUE(session.Render(&edited, 756, 468, edit));
  EXPECT_EQ(shown(), std::make_pair(true, false));
  const std::string other = file.Write("2 0 1u", "2 0 2u");
  ASSERT_TRUE(session.Render(&other, 756, 468, -1));
  EXPECT_EQ(shown(), std::make_pair(true, false));
  session.SetImpedances(false);
  ASSERT_TRUE(session.Render(nullptr, 756, 468, -1));
  EXPECT_EQ(shown(), std::make_pair(false, true));
}

// The page's "Measurements" is the view's choice as "Input on its own scale" is: set before the
// first file, the panel lists the figures for it, for an edit and for a file opened anew,
// until it is cleared.
TEST(WebSession, MeasurementsAreKeptThroughEveryRun) {
  EditedFile file;
  RecordingPainter painter;
  WebSession session(painter);
  const auto listed = [&] {
    const bool peak =
        std::find(painter.texts.begin(), painter.texts.end(), "Peak f") != painter.texts.end();
    painter.texts.clear();
    return peak;
  };
  session.SetMeasurements(true);
  const std::string good = file.Write("2 0 1u", "2 0 1u");
  ASSERT_TRUE(session.Render(&good, 756, 468, -1));
  EXPECT_TRUE(session.settings().measurements);
  EXPECT_TRUE(listed());
  WebViewChoice edit;
  edit.reread = true;
  const std::string edited = file.Write("1 2 1k", "1 2 1.2k");
  ASSERT_TRUE(session.Render(&edited, 756, 468, edit));
  EXPECT_TRUE(listed());
  const std::string other = file.Write("2 0 1u", "2 0 2u");
  ASSERT_TRUE(session.Render(&other, 756, 468, -1));
  EXPECT_TRUE(listed());
  session.SetMeasurements(false);
  ASSERT_TRUE(session.Render(nullptr, 756, 468, -1));
  EXPECT_FALSE(listed());
}

// The page's "Poles and zeros" is the view's choice as the input's own scale is: the pole-zero
// chart in the oscilloscope's place for the file, an edit of it and a file opened anew, until
// it is cleared.
TEST(WebSession, PolesZerosIsKeptThroughEveryRun) {
  EditedFile file;
  RecordingPainter painter;
  WebSession session(painter);
  const auto chart = [&] {
    const bool poles = std::find(painter.texts.begin(), painter.texts.end(), "Poles and Zeros") !=
                       painter.texts.end();
    const bool scope = std::find(painter.texts.begin(), painter.texts.end(), "Oscilloscope") !=
                       painter.texts.end();
    painter.texts.clear();
    return std::make_pair(poles, scope);
  };
  session.SetPolesZeros(true);
  const std::string good = file.Write("2 0 1u", "2 0 1u");
  ASSERT_TRUE(session.Render(&good, 756, 468, -1));
  EXPECT_TRUE(session.settings().polesZeros);
  EXPECT_EQ(chart(), std::make_pair(true, false));
  WebViewChoice edit;
  edit.reread = true;
  const std::string edited = file.Write("1 2 1k", "1 2 1.2k");
  ASSERT_TRUE(session.Render(&edited, 756, 468, edit));
  EXPECT_EQ(chart(), std::make_pair(true, false));
  const std::string other = file.Write("2 0 1u", "2 0 2u");
  ASSERT_TRUE(session.Render(&other, 756, 468, -1));
  EXPECT_EQ(chart(), std::make_pair(true, false));
  session.SetPolesZeros(false);
  ASSERT_TRUE(session.Render(nullptr, 756, 468, -1));
  EXPECT_EQ(chart(), std::make_pair(false, true));
}

// The page's "Sensitivities": the table at the source frequency through a file opened anew,
// and, while the pointer reads the magnitude chart, at the readout's frequency over it.
TEST(WebSession, SensitivitiesFollowTheSwitchAndTheReadout) {
  EditedFile file;
  RecordingPainter painter;
  WebSession session(painter);
  const auto has = [&](const std::string& text) {
    return std::find(painter.texts.begin(), painter.texts.end(), text) != painter.texts.end();
  };
  const auto headings = [&] {
    std::vector<std::string> found;
    for (const std::string& t : painter.texts) {
      if (t.rfind("Sensitivities at ", 0) == 0) found.push_back(t);
    }
    painter.texts.clear();
    return found;
  };
  const std::string good = file.Write("2 0 1u", "2 0 1u");
  ASSERT_TRUE(session.Render(&good, 756, 468, -1));
  EXPECT_FALSE(session.settings().sensitivities);
  EXPECT_TRUE(headings().empty());
  session.SetSensitivities(true);
  const std::string other = file.Write("2 0 1u", "2 0 2u");
  ASSERT_TRUE(session.Render(&other, 756, 468, -1));
  EXPECT_TRUE(session.settings().sensitivities);
  // The low-pass's R1 and C1, the only two rows.
  EXPECT_TRUE(has("R1"));
  EXPECT_TRUE(has("C1"));
  const std::vector<std::string> atSource = headings();
  ASSERT_EQ(atSource.size(), 1u);
  // The middle of the mode-0 magnitude chart: the overlay's table at another frequency.
  Draw(session, session.PointerMoved(190, 120));
  ASSERT_FALSE(session.statusText().empty());
  EXPECT_TRUE(has("R1"));
  const std::vector<std::string> atReadout = headings();
  ASSERT_FALSE(atReadout.empty());
  EXPECT_NE(atReadout.back(), atSource.front());
  session.SetSensitivities(false);
  ASSERT_TRUE(session.Render(nullptr, 756, 468, -1));
  EXPECT_TRUE(headings().empty());
}

// The page's element step: checked against the file (what is wrong comes back and changes
// nothing), drawn with its legend by the next repaint, kept through an edit, gone when another
// file is opened or the form is emptied; the names the form offers are the file's.
TEST(WebSession, ElementStepIsCheckedDrawnKeptThroughAnEditAndClearedByAnotherFile) {
  EditedFile file;
  RecordingPainter painter;
  WebSession session(painter);
  const auto legend = [&] {
    const bool shown = std::find(painter.texts.begin(), painter.texts.end(), "R1 (file: 1k)") !=
                       painter.texts.end();
    painter.texts.clear();
    return shown;
  };
  const std::string good = file.Write("2 0 1u", "2 0 1u");
  ASSERT_TRUE(session.Render(&good, 756, 468, -1));
  EXPECT_EQ(session.StepNames(), (std::vector<std::string>{"R1", "C1"}));
  EXPECT_FALSE(legend());
  EXPECT_EQ(session.SetElementStep("R7=1k"), "'R7' names no element of the file");
  EXPECT_EQ(session.SetElementStep("R1=1k,x"), "'x' is not a number");
  EXPECT_EQ(session.SetElementStep("R1=-1"),
            "'R1' cannot be -1: a resistor value greater than 0 is needed, not -1 ohm");
  EXPECT_FALSE(session.settings().elementStep.has_value());
  EXPECT_EQ(session.SetElementStep("R1=470,2.2k"), "");
  EXPECT_EQ(session.ElementStepText(), "R1=470,2200");
  ASSERT_TRUE(session.Render(nullptr, 756, 468, -1));
  EXPECT_TRUE(legend());
  WebViewChoice edit;
  edit.reread = true;
  const std::string edited = file.Write("2 0 1u", "2 0 2u");
  ASSERT_TRUE(session.Render(&edited, 756, 468, edit));
  EXPECT_TRUE(legend());
  EXPECT_EQ(session.ElementStepText(), "R1=470,2200");
  const std::string other = file.Write("2 0 1u", "2 0 1.5u");
  ASSERT_TRUE(session.Render(&other, 756, 468, -1));
  EXPECT_FALSE(legend());
  EXPECT_EQ(session.ElementStepText(), "");
  EXPECT_EQ(session.SetElementStep("C1=1u,2u"), "");
  ASSERT_TRUE(session.Render(nullptr, 756, 468, -1));
  EXPECT_NE(std::find(painter.texts.begin(), painter.texts.end(), "C1 (file: 1.5u)"),
            painter.texts.end());
  EXPECT_EQ(session.SetElementStep(""), "");
  painter.texts.clear();
  ASSERT_TRUE(session.Render(nullptr, 756, 468, -1));
  EXPECT_EQ(std::find(painter.texts.begin(), painter.texts.end(), "C1 (file: 1.5u)"),
            painter.texts.end());
}

// An edit in the editor reads the shown file again: the moved source and the zoom stay, and
// the screen is the edited circuit at that source; an edit of "Frequenz" (or of the range)
// returns to the file's; another file opened starts from its own values.
TEST(WebSession, EditKeepsTheMovedSourceAndZoomUnlessItChangesTheFilesOwn) {
  EditedFile file;
  RecordingPainter painter;
  WebSession session(painter);
  const std::string good = file.Write("2 0 1u", "2 0 1u");
  ASSERT_TRUE(session.Render(&good, 756, 468, -1));
  const std::optional<WebRedraw> right = session.Key(ChartKey::Right, false);
  ASSERT_EQ(right, WebRedraw::Screen);
  Draw(session, *right);
  ASSERT_TRUE(session.settings().sourceFrequency.has_value());
  const double moved = *session.settings().sourceFrequency;
  WebViewChoice reread;
  reread.reread = true;

  // Another capacitor: the source stays where the user moved it, on the edited circuit.
  const std::string edited = file.Write("2 0 1u", "2 0 2u");
  ASSERT_TRUE(session.Render(&edited, 756, 468, reread));
  ASSERT_TRUE(session.settings().sourceFrequency.has_value());
  EXPECT_EQ(*session.settings().sourceFrequency, moved);
  EXPECT_EQ(session.shown().network().sourceFrequency, moved);
  AnalysisModel alone;
  alone.Analyse(edited);
  ViewSettings atMoved = ViewSettingsFromFile(alone.network());
  atMoved.sourceFrequency = moved;
  EXPECT_EQ(session.shown().results().magnitude, ExploredModel(alone, atMoved).results().magnitude);

  // "Frequenz" edited: the file's new frequency.
  const std::string newSource = file.Write("/Frequenz\n159.155", "/Frequenz\n200");
  ASSERT_TRUE(session.Render(&newSource, 756, 468, reread));
  EXPECT_FALSE(session.settings().sourceFrequency.has_value());
  EXPECT_EQ(session.shown().network().sourceFrequency, 200);

  // Moved again, then the file opened anew (no reread): its own frequency.
  Draw(session, *session.Key(ChartKey::Right, false));
  ASSERT_TRUE(session.settings().sourceFrequency.has_value());
  ASSERT_TRUE(session.Render(&newSource, 756, 468, -1));
  EXPECT_FALSE(session.settings().sourceFrequency.has_value());
}

TEST(WebSession, ClickAndKeysMoveTheSourceAndEscapeReturnsTheFileScreen) {
  EditedFile file;
  RecordingPainter painter;
  WebSession session(painter);
  const std::string good = file.Write("2 0 1u", "2 0 1u");
  ASSERT_TRUE(session.Render(&good, 756, 468, -1));
  const std::vector<std::uint32_t> screen = Pixels(session);
  const AnalysisModel fileModel = session.model();
  const double fileFrequency = fileModel.network().sourceFrequency;

  const WebRedraw clicked = session.PressLeft(200, 120);
  EXPECT_EQ(clicked, WebRedraw::Screen);
  Draw(session, clicked);
  Draw(session, session.Release(200, 120));
  ASSERT_TRUE(session.settings().sourceFrequency.has_value());
  const double clickedFrequency = *session.settings().sourceFrequency;
  EXPECT_NE(clickedFrequency, fileFrequency);
  EXPECT_EQ(session.shown().network().sourceFrequency, clickedFrequency);
  EXPECT_EQ(session.shown().results().frequencies.back(), clickedFrequency);
  // The file's model stays as the run left it: only the one point was computed.
  EXPECT_EQ(session.model().results().frequencies, fileModel.results().frequencies);
  EXPECT_EQ(session.model().results().magnitude, fileModel.results().magnitude);
  Draw(session, session.PointerLeft());
  const std::vector<std::uint32_t> moved = Pixels(session);
  EXPECT_FALSE(moved == screen) << "the oscilloscope and the panel show the clicked frequency";

  // A repaint of another mode and back keeps the moved source.
  ASSERT_TRUE(session.Render(nullptr, 756, 468, 1));
  ASSERT_TRUE(session.Render(nullptr, 756, 468, 0));
  EXPECT_TRUE(Pixels(session) == moved);

  const std::optional<WebRedraw> escaped = session.Key(ChartKey::Escape, false);
  ASSERT_EQ(escaped, WebRedraw::Screen);
  Draw(session, *escaped);
  EXPECT_FALSE(session.settings().sourceFrequency.has_value());
  EXPECT_TRUE(Pixels(session) == screen);

  // Right: the sweep point above the file's frequency, drawn as `vizerad-cli render
  // --source-frequency` draws it.
  const std::optional<WebRedraw> right = session.Key(ChartKey::Right, false);
  ASSERT_EQ(right, WebRedraw::Screen);
  Draw(session, *right);
  ASSERT_TRUE(session.settings().sourceFrequency.has_value());
  EXPECT_EQ(*session.settings().sourceFrequency, *SteppedSourceFrequency(fileModel.results(), 1));
  RecordingPainter cliPainter;
  RgbaCanvas cli(756, 468, cliPainter);
  ViewSession cliSession;
  cliSession.layout = MakeScreenLayout(756, 468);
  cliSession.loaded = true;
  ViewSettings cliSettings = ViewSettingsFromFile(fileModel.network());
  cliSettings.sourceFrequency = session.settings().sourceFrequency;
  DrawScreen(cli, cliSession, ExploredModel(fileModel, cliSettings), cliSettings);
  EXPECT_TRUE(cli.pixels().words == Pixels(session));
  EXPECT_FALSE(Pixels(session) == screen);

  // The logarithmic axis chosen now: swept again there, the moved source kept, as `render
  // --frequency-axis log --source-frequency F` draws it.
  WebViewChoice log;
  log.frequencyAxis = 1;
  ASSERT_TRUE(session.Render(nullptr, 756, 468, log));
  EXPECT_EQ(session.settings().sourceFrequency, cliSettings.sourceFrequency);
  EXPECT_EQ(session.shown().sweptAxis(), FrequencyAxis::Logarithmic);
  cliSettings.frequencyAxis = FrequencyAxis::Logarithmic;
  AnalysisModel onLog = fileModel;
  onLog.SweepOn(FrequencyAxis::Logarithmic);
  RgbaCanvas cliLog(756, 468, cliPainter);
  DrawScreen(cliLog, cliSession, ExploredModel(onLog, cliSettings), cliSettings);
  EXPECT_TRUE(cliLog.pixels().words == Pixels(session));
}

TEST(WebSession, DraggedRangeAndWheelZoomAndResetZoomReturns) {
  EditedFile file;
  RecordingPainter painter;
  WebSession session(painter);
  const std::string good = file.Write("2 0 1u", "2 0 1u");
  ASSERT_TRUE(session.Render(&good, 756, 468, -1));
  const std::vector<std::uint32_t> screen = Pixels(session);
  const std::size_t points = session.model().results().frequencies.size();

  // The band follows the pointer while the range is dragged; the screen stays the file's.
  EXPECT_EQ(session.PressRight(100, 120), WebRedraw::Overlay);
  const WebRedraw dragged = session.PointerMoved(200, 120);
  EXPECT_EQ(dragged, WebRedraw::Overlay);
  Draw(session, dragged);
  EXPECT_TRUE(session.HasOverlay());
  EXPECT_FALSE(Pixels(session) == screen) << "the band is drawn";
  EXPECT_FALSE(session.settings().frequencyRange.has_value());

  const WebRedraw released = session.Release(200, 120);
  EXPECT_EQ(released, WebRedraw::Screen);
  Draw(session, released);
  ASSERT_TRUE(session.settings().frequencyRange.has_value());
  const ViewSettings::FrequencyRange range = *session.settings().frequencyRange;
  EXPECT_LT(range.lo, range.hi);
  // The range swept anew with the file's point count.
  EXPECT_EQ(session.shown().results().frequencies.front(), range.lo);
  EXPECT_EQ(session.shown().results().frequencies.size(), points);
  EXPECT_EQ(session.model().results().frequencies.size(), points);
  const std::vector<std::uint32_t> zoomed = Pixels(session);
  EXPECT_FALSE(zoomed == screen);

  const WebRedraw reset = session.ResetZoom();
  EXPECT_EQ(reset, WebRedraw::Screen);
  Draw(session, reset);
  EXPECT_FALSE(session.settings().frequencyRange.has_value());
  Draw(session, session.PointerLeft());
  EXPECT_TRUE(Pixels(session) == screen);

  // A wheel notch towards the screen halves the range around the mouse.
  const WebRedraw wheeled = session.Wheel(200, 120, 1);
  EXPECT_EQ(wheeled, WebRedraw::Screen);
  ASSERT_TRUE(session.settings().frequencyRange.has_value());
  const NetworkDescription& network = session.model().network();
  EXPECT_NEAR(session.settings().frequencyRange->hi - session.settings().frequencyRange->lo,
              (network.endFrequency - network.startFrequency) / 2, 1e-9 * network.endFrequency);
  // Opening the file again returns to its range.
  ASSERT_TRUE(session.Render(&good, 756, 468, -1));
  EXPECT_FALSE(session.settings().frequencyRange.has_value());
  EXPECT_TRUE(Pixels(session) == screen);
}

TEST(WebSession, GesturesWaitForTheFirstCompletedRun) {
  EditedFile file;
  RecordingPainter painter;
  WebSession session(painter);
  const std::string bad = file.Write("1 2 1k", "1 2");
  EXPECT_FALSE(session.Render(&bad, 756, 468, -1));
  EXPECT_EQ(session.PointerMoved(200, 120), WebRedraw::None);
  EXPECT_EQ(session.PressLeft(200, 120), WebRedraw::None);
  EXPECT_FALSE(session.Key(ChartKey::Right, false).has_value());
  EXPECT_FALSE(session.HasOverlay());
  EXPECT_FALSE(session.settings().sourceFrequency.has_value());
}

// A painter that runs out of memory once, at its next text.
class ExhaustedPainter final : public TextPainter {
 public:
  void Draw(RgbaPixels&, RgbaBox& changed, const RgbaBox&, PixelPoint, std::string_view text,
            const Font&, ColorWord) override {
    if (armed) {
      armed = false;
      throw std::bad_alloc();
    }
    texts.emplace_back(text);
    changed = RgbaBox{};
  }
  TextExtent Measure(std::string_view text, const Font& font) override {
    return {static_cast<int>(text.size()) * font.height / 2, font.height};
  }
  bool armed = false;
  std::vector<std::string> texts;
};

// The page said nothing but a number (the C++ exception's address) when the size of
// `size=16384x16384` could not be allocated, after half a screen was drawn.
TEST(WebSession, RefusesAScreenSizeItCannotHoldBeforeAllocatingIt) {
  struct Case {
    int width, height;
    const char* problem;
  };
  const Case cases[] = {
      {16384, 16384,
       "The screen size 16384 x 16384 is too large for the page: it holds at most 134217728 "
       "pixels (as 16384 x 8192)."},
      {11586, 11586,
       "The screen size 11586 x 11586 is too large for the page: it holds at most 134217728 "
       "pixels (as 16384 x 8192)."},
      {16385, 100,
       "The screen size 16385 x 100 is outside the page's range: each side is 1 to 16384 "
       "pixels."},
      {100, 0,
       "The screen size 100 x 0 is outside the page's range: each side is 1 to 16384 pixels."},
      {-5, 100,
       "The screen size -5 x 100 is outside the page's range: each side is 1 to 16384 pixels."},
      {16384, 8192, ""},
      {11585, 11585, ""},
      {1, 1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
    EXPECT_EQ(ScreenSizeProblem(c.width, c.height), c.problem);
  }

  const std::string file = (fs::path(VIZERAD_SOURCE_DIR) / "examples" / "amplifier.txt").string();
  RecordingPainter painter;
  WebSession session(painter);
  EXPECT_FALSE(session.Render(&file, 16384, 16384, -1));
  EXPECT_EQ(session.canvas(), nullptr) << "no canvas is made";
  EXPECT_TRUE(painter.texts.empty()) << "nothing is drawn";
  EXPECT_FALSE(session.loaded()) << "nothing is read";
  EXPECT_TRUE(session.error().present);
  EXPECT_EQ(session.error().consoleLine, cases[0].problem);
  EXPECT_EQ(session.error().line, 0);

  // A size it can hold then draws as ever.
  EXPECT_TRUE(session.Render(&file, 756, 468, -1));
  EXPECT_FALSE(session.error().present);
  ASSERT_NE(session.canvas(), nullptr);
  EXPECT_EQ(session.canvas()->pixels().width, 756);
}

TEST(WebSession, FailureMessageNamesEveryKindOfFailure) {
  struct Case {
    const char* label;
    std::exception_ptr failure;
    std::string message;
  };
  const Case cases[] = {
      {"memory", std::make_exception_ptr(std::bad_alloc()), "Out of memory"},
      {"another std::exception", std::make_exception_ptr(std::runtime_error("disk on fire")),
       "disk on fire"},
      {"a fatal error with its detail",
       std::make_exception_ptr(
           FatalErrorException(ErrorCode::InvalidResistor,
                               Diagnostic{"rc.txt", 21, "'1 2' (R1) has no resistor value"})),
       "Errorcode: 4 String: Config file: resistent specification not correct\n"
       "rc.txt:21: error: '1 2' (R1) has no resistor value"},
      {"a fatal error alone", std::make_exception_ptr(FatalErrorException(ErrorCode::FileNotFound)),
       "Errorcode: 1 String: Config file: File not found"},
      {"not an exception", std::make_exception_ptr(42), "Unexpected error of unknown kind"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(FailureMessage(c.failure), c.message);
  }
}

// A C++ exception leaving the module reached the page's script as a bare number, which the
// page showed as it was, or not at all.
TEST(WebSession, GuardedCallKeepsWhatWasThrownAndReturnsTheFailedValue) {
  RecordingPainter painter;
  WebSession session(painter);
  std::vector<std::string> reported;
  const auto report = [&](const char* message) { reported.emplace_back(message); };

  EXPECT_EQ(GuardedCall(
                session, -7, [] { return 5; }, report),
            5);
  EXPECT_TRUE(reported.empty());
  EXPECT_FALSE(session.error().present);

  EXPECT_EQ(GuardedCall(
                session, -7, []() -> int { throw std::bad_alloc(); }, report),
            -7);
  EXPECT_EQ(reported, std::vector<std::string>{"Out of memory"});
  EXPECT_TRUE(session.error().present);
  EXPECT_EQ(session.error().consoleLine, "Out of memory");

  EXPECT_EQ(GuardedCall(
                session, -7, []() -> int { throw std::length_error("vector too long"); }, report),
            -7);
  EXPECT_EQ(reported.back(), "vector too long");
  EXPECT_EQ(session.error().consoleLine, "vector too long");
}

// An 87 MB file ran the module out of memory while it was read: the exception went past the
// page, and the page showed nothing of it.
TEST(WebSession, AFailureBeyondTheReadersFailsTheRunWithItsMessage) {
  EditedFile file;
  const std::string good = file.Write("2 0 1u", "2 0 1u");
  {
    SCOPED_TRACE("after a good run");
    ExhaustedPainter painter;
    WebSession session(painter);
    ASSERT_TRUE(session.Render(&good, 756, 468, -1));
    const std::vector<std::uint32_t> goodScreen = Pixels(session);
    painter.armed = true;
    EXPECT_FALSE(session.Render(&good, 756, 468, -1));
    EXPECT_TRUE(session.error().present);
    EXPECT_EQ(session.error().code, 0);
    EXPECT_EQ(session.error().consoleLine, "Out of memory");
    EXPECT_EQ(session.error().detail, "");
    EXPECT_EQ(session.error().line, 0);
    EXPECT_TRUE(session.loaded());
    EXPECT_EQ(session.model().results().frequencies.size(), 403u);
    EXPECT_TRUE(Pixels(session) == goodScreen) << "the last good screen is drawn again";
    // The next run reads the file again.
    EXPECT_TRUE(session.Render(&good, 756, 468, -1));
    EXPECT_FALSE(session.error().present);
  }
  {
    SCOPED_TRACE("as the first run");
    ExhaustedPainter painter;
    WebSession session(painter);
    painter.armed = true;
    EXPECT_FALSE(session.Render(&good, 756, 468, -1));
    EXPECT_FALSE(session.loaded());
    EXPECT_EQ(session.error().consoleLine, "Out of memory");
    ASSERT_FALSE(painter.texts.empty());
    EXPECT_EQ(painter.texts.back(), kErrorNotice);
  }
}

}  // namespace

namespace {
std::string CliAnalyse(const std::string& path, OutputFormat format, const ScaleOverrides& scales,
                       const ExploreOptions& explore = {}) {
  char* data = nullptr;
  std::size_t size = 0;
  std::FILE* out = open_memstream(&data, &size);
  std::FILE* err = std::fopen("/dev/null", "w");
  EXPECT_EQ(RunAnalyseCommand(path, format, out, err, scales, explore), kExitOk);
  std::fclose(out);
  std::fclose(err);
  std::string text(data, size);
  std::free(data);
  return text;
}
}  // namespace

// The page's downloads took the file's network as it stood: "frequency_axis": "lin" for a
// log-spaced sweep and "magnitude_scale": "linear" with the magnitude in dB, and Bode values
// computed on the file's axis.
TEST(WebSession, DownloadsAreWhatVizeradCliAnalyseWritesWithTheViewsScales) {
  const std::string file = (fs::path(VIZERAD_SOURCE_DIR) / "examples" / "amplifier.txt").string();
  RecordingPainter painter;
  WebSession session(painter);
  WebViewChoice choice;
  choice.frequencyAxis = 1;
  choice.magnitudeScale = 1;
  ASSERT_TRUE(session.Render(&file, 756, 468, choice));
  ScaleOverrides scales;
  scales.frequencyAxis = FrequencyAxis::Logarithmic;
  scales.magnitudeScale = MagnitudeScale::Decibel;
  const std::string json = session.Results(OutputFormat::Json);
  EXPECT_NE(json.find("\"frequency_axis\": \"log\""), std::string::npos);
  EXPECT_NE(json.find("\"magnitude_scale\": \"dB\""), std::string::npos);
  EXPECT_TRUE(json == CliAnalyse(file, OutputFormat::Json, scales)) << json.substr(0, 600);
  EXPECT_TRUE(session.Results(OutputFormat::Csv) == CliAnalyse(file, OutputFormat::Csv, scales));

  // With the source moved, as `analyse --source-frequency F` gives it.
  ASSERT_EQ(session.Key(ChartKey::Right, false), WebRedraw::Screen);
  ExploreOptions explore;
  explore.sourceFrequency = session.settings().sourceFrequency;
  EXPECT_TRUE(session.Results(OutputFormat::Json) ==
              CliAnalyse(file, OutputFormat::Json, scales, explore));
}

// The explored model carries no warnings of its own: with the source moved, the downloads
// (and the window's exports) dropped the "warnings" member the file's JSON has.
TEST(WebSession, DownloadsOfAnExploredViewKeepTheFilesWarnings) {
  EditedFile file;
  RecordingPainter painter;
  WebSession session(painter);
  const std::string guessed = file.Write("1 2 1k", "1 2 1K");
  ASSERT_TRUE(session.Render(&guessed, 756, 468, -1));
  ASSERT_FALSE(session.warnings().empty());
  ASSERT_EQ(session.Key(ChartKey::Right, false), WebRedraw::Screen);
  ExploreOptions explore;
  explore.sourceFrequency = session.settings().sourceFrequency;
  const std::string json = session.Results(OutputFormat::Json);
  EXPECT_NE(json.find("\"warnings\""), std::string::npos);
  EXPECT_TRUE(json == CliAnalyse(guessed, OutputFormat::Json, {}, explore));
}

// A resistor of 1e-160 ohm: the page drew "nan" and empty charts, and its downloads said
// nothing; they carry the warning about the results as vizerad-cli analyse writes it.
TEST(WebSession, DownloadsCarryTheWarningAboutResultsThatAreNotFinite) {
  EditedFile file;
  RecordingPainter painter;
  WebSession session(painter);
  const std::string tiny = file.Write("1 2 1k", "1 2 1e-160");
  ASSERT_TRUE(session.Render(&tiny, 756, 468, -1));
  const std::string json = session.Results(OutputFormat::Json);
  EXPECT_NE(
      json.find("\"text\": \"H is not finite at 403 of 403 points: resistor 1 (R1, nodes 1 and "
                "2) is 1e-160 ohm, outside the 1e-150 ... 1e+150 that the analysis "
                "computes with\""),
      std::string::npos)
      << json;
  EXPECT_TRUE(json == CliAnalyse(tiny, OutputFormat::Json, {}));
}

namespace {
// The page's tolerances form: taken when the file has what the list names, refused with the
// reason (the view keeps what it had) otherwise; the band stays through an edit and Clear
// gives the one curve back.
TEST(WebSession, TolerancesAreCheckedAgainstTheFileAndKeptThroughAnEdit) {
  EditedFile file;
  RecordingPainter painter;
  WebSession session(painter);
  const std::string path = file.Write("2 0 1u", "2 0 1u");
  ASSERT_TRUE(session.Render(&path, 756, 468, -1));
  const std::vector<std::uint32_t> plain = Pixels(session);

  EXPECT_EQ(session.SetTolerances({"T1=5%", 10, ToleranceDistribution::Uniform, 1}),
            "--tolerance: 'T1' names no element of the file");
  EXPECT_FALSE(session.settings().tolerances.has_value());
  const ToleranceSettings taken{"R=5%,C=10%", 10, ToleranceDistribution::Gauss, 4};
  EXPECT_EQ(session.SetTolerances(taken), "");
  EXPECT_EQ(session.settings().tolerances, taken);
  ASSERT_TRUE(session.Render(nullptr, 756, 468, -1));
  const std::vector<std::uint32_t> banded = Pixels(session);
  EXPECT_FALSE(banded == plain) << "the band is drawn";

  const std::string edited = file.Write("2 0 1u", "2 0 2u");
  ASSERT_TRUE(session.Render(&edited, 756, 468, -1));
  EXPECT_EQ(session.settings().tolerances, taken) << "an edit keeps the tolerances";
  session.ClearTolerances();
  const std::string back = file.Write("2 0 1u", "2 0 1u");
  ASSERT_TRUE(session.Render(&back, 756, 468, -1));
  EXPECT_TRUE(Pixels(session) == plain) << "the one curve again";
}
// The page sets its switches by name: each name turns its own setting and no other, and a name
// that is none sets nothing.
TEST(WebSession, ViewSwitchesByNameTurnTheirOwnSetting) {
  RecordingPainter painter;
  WebSession session(painter);
  struct Case {
    const char* name;
    bool ViewSettings::*setting;
  };
  const Case cases[] = {{"input_own_scale", &ViewSettings::inputOwnScale},
                        {"impedances", &ViewSettings::impedances},
                        {"measurements", &ViewSettings::measurements},
                        {"poles_zeros", &ViewSettings::polesZeros},
                        {"sensitivities", &ViewSettings::sensitivities}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(session.SetViewSwitch(c.name, true));
    EXPECT_EQ(session.ViewSwitch(c.name), std::optional<bool>(true));
    for (const Case& other : cases) {
      EXPECT_EQ(session.settings().*other.setting, &other == &c) << other.name;
    }
    ASSERT_TRUE(session.SetViewSwitch(c.name, false));
    EXPECT_FALSE(session.settings().*c.setting);
  }
  EXPECT_FALSE(session.SetViewSwitch("oscilloscope", true));
  EXPECT_EQ(session.ViewSwitch("oscilloscope"), std::nullopt);
}

}  // namespace
