/*
 * Checks what an analysis run leaves in AnalysisModel and how ViewSettings are derived from it. A
 * run reads a network file, fills the node matrices and sweeps the frequencies; the results are
 * compared with the closed form of an RC low-pass, and failing files are checked for their error
 * and for the model left behind. The view tests start from a NetworkDescription, turn it into
 * settings, then switch, toggle or merge those. Paths such as data/rc_mode2.txt are relative, so
 * the tests depend on the working directory.
 */
#include "app/analysis_model.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/view_settings.h"
#include "errors/errors.h"

namespace {

namespace fs = std::filesystem;

// The RC low-pass of data/rc_mode2.txt: R = 1k in series, C = 1u to ground, no load, so
// H = 1 / (1 + jwRC) with w = 2 * 3.14159265 * f.
struct LowPassPoint {
  // Index into the parallel vectors of SweepResults: frequencies, magnitude and phaseDeg.
  std::size_t k;
  double frequency;
  double magnitude;  // 1 / sqrt(1 + (wRC)^2)
  double phaseDeg;   // -atan(wRC) in degrees
};
// With RC = 1 ms, 1000 Hz gives wRC = 6.2831853, so the magnitude is 1 / sqrt(1 + 39.478) = 0.157.
// Index 11 is the last sweep point; the source frequency stands behind it at 12, out of ascending
// order.
constexpr LowPassPoint kLowPassPoints[] = {
    {0, 10.0, 0.99803190450812930, -3.5952737757707522},
    {11, 1000.0, 0.15717672565275348, -80.956938910799860},
    {12, 159.0, 0.70745106233124430, -44.972096630475120},  // the source frequency
};

TEST(AnalysisModel, StartsEmpty) {
  const AnalysisModel model;
  EXPECT_TRUE(model.results().frequencies.empty());
  EXPECT_EQ(model.network().circuitName, "No name");
  EXPECT_EQ(model.network().displayMode, 0);
}

TEST(AnalysisModel, AnalyseReadsAndSweepsTheFile) {
  AnalysisModel model;
  model.Analyse("data/rc_mode2.txt");
  EXPECT_EQ(model.network().circuitName, "RC low-pass");
  EXPECT_EQ(model.network().displayMode, 2);
  // R = 1k between nodes 1 and 2 is stamped as its conductance.
  EXPECT_EQ(model.matrices().g(1, 2), -1e-3);
  const SweepResults& results = model.results();
  // N = 10 yields 12 sweep points (0 to 11, both ends included) plus the source frequency. The
  // assertion stops the test here, because the loop below indexes up to 12.
  ASSERT_EQ(results.frequencies.size(), 13u);  // N = 10
  for (const LowPassPoint& point : kLowPassPoints) {
    SCOPED_TRACE("k = " + std::to_string(point.k));
    // The frequencies must match exactly, while the computed magnitude and phase are allowed a
    // small tolerance.
    EXPECT_EQ(results.frequencies[point.k], point.frequency);
    EXPECT_NEAR(results.magnitude[point.k], point.magnitude, 1e-12);
    EXPECT_NEAR(results.phaseDeg[point.k], point.phaseDeg, 1e-6);
  }
  // Amplitude 1 V: the output amplitude is |H| at the source frequency.
  EXPECT_NEAR(results.outputAmplitude, 0.70745106233124430, 1e-12);
}

// The two cases fail at different stages: one before anything is read, the other after a complete
// read, during the sweep. Neither may leave a partly replaced model.
TEST(AnalysisModel, FailedRunLeavesThePreviousModel) {
  // The process id keeps test processes running at the same time out of each other's directory.
  const fs::path dir = fs::temp_directory_path() / ("vizerad-model-" + std::to_string(getpid()));
  fs::create_directories(dir);
  // Three nodes, the third connected to nothing: the file reads, the sweep cannot invert.
  const fs::path singular = dir / "singular.txt";
  // The stream is a temporary, so it is flushed and closed at the end of this statement, before
  // Analyse opens the file.
  std::ofstream(singular) << "/Amplitude\n1\n/Frequenz\n100\n/Anfangsfrequenz\n10\n"
                             "/Endfrequenz\n1k\n/Anzahl_Stuetzwerte\n10\n"
                             "/unabhaengige_Knoten\n3\n/Widerstaende\n1 2 1k\nNULL\n"
                             "/Darstellungsmodus\n1\n";
  struct Case {
    const char* name;
    std::string path;
    ErrorCode code;
    const char* message;
  };
  const Case cases[] = {
      {"missing file", (dir / "missing.txt").string(), ErrorCode::FileNotFound,
       "Config file: File not found"},
      {"singular block", singular.string(), ErrorCode::MatrixNotInvertible,
       "Matrix-Multiplication: Unable to create inverse. Possible cause: too many independend "
       "nodes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AnalysisModel model;
    // A good run first, in a fresh model for each case, gives the failed run something to
    // preserve.
    model.Analyse("data/rc_mode2.txt");
    try {
      model.Analyse(c.path);
      // ADD_FAILURE does not leave the function, so the state checks and the removal of the
      // directory still run.
      ADD_FAILURE() << "no error raised";
    } catch (const FatalErrorException& error) {
      EXPECT_EQ(error.code(), c.code);
      EXPECT_STREQ(error.what(), c.message);
    }
    EXPECT_EQ(model.network().circuitName, "RC low-pass");
    // The singular file asks for mode 1 and three nodes, so 2 here and the node count of 2 below
    // show that its description was not taken over even though it had been read.
    EXPECT_EQ(model.network().displayMode, 2);
    EXPECT_EQ(model.network().nodeCount, 2);
    ASSERT_EQ(model.results().frequencies.size(), 13u);
    EXPECT_NEAR(model.results().magnitude[12], 0.70745106233124430, 1e-12);
  }
  fs::remove_all(dir);
}

TEST(ViewSettings, StartFromTheFilesDisplayMode) {
  // 5 and -1 lie outside the cycle of modes and still pass through unchanged; nothing is clamped
  // on the way from the file.
  for (const int mode : {0, 1, 2, 5, -1}) {
    SCOPED_TRACE(mode);
    NetworkDescription network;
    network.displayMode = mode;
    EXPECT_EQ(ViewSettingsFromFile(network).displayMode, mode);
  }
}

TEST(ViewSettings, SwitchDisplayModeCyclesZeroOneTwo) {
  struct Case {
    int from, to;
  };
  // The cases fit adding one and going back to 0 when the result exceeds 2. A remainder by 3 would
  // differ: 3 would become 1 instead of 0. Negative modes climb step by step, as -3 to -2 shows.
  const Case cases[] = {{0, 1}, {1, 2}, {2, 0}, {5, 0}, {3, 0}, {-1, 0}, {-3, -2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.from) + " -> " + std::to_string(c.to));
    ViewSettings settings;
    settings.displayMode = c.from;
    SwitchDisplayMode(settings);
    EXPECT_EQ(settings.displayMode, c.to);
  }
}

}  // namespace

// A singular node matrix gave only the fixed message, with no word of which nodes cause it.
TEST(AnalysisModel, SingularMatrixNamesTheNodesThatReachNoGround) {
  const fs::path dir =
      fs::temp_directory_path() / ("vizerad-model-nodes-" + std::to_string(getpid()));
  fs::create_directories(dir);
  const fs::path file = dir / "island.txt";
  // Nodes 3 and 4 are joined to each other only.
  std::ofstream(file) << "/Amplitude\n1\n/Frequenz\n100\n/Innenwiderstand\n50\n"
                         "/Lastwiderstand\n1k\n/Anfangsfrequenz\n10\n/Endfrequenz\n1k\n"
                         "/Anzahl_Stuetzwerte\n10\n/unabhaengige_Knoten\n4\n"
                         "/Widerstaende\n1 2 1k\n3 4 1k\nNULL\n";
  AnalysisModel model;
  try {
    model.Analyse(file.string());
    ADD_FAILURE() << "no error raised";
  } catch (const FatalErrorException& error) {
    EXPECT_EQ(error.code(), ErrorCode::MatrixNotInvertible);
    // The detail is read next, so the test must stop here if the error carries none.
    ASSERT_TRUE(error.hasDetail());
    EXPECT_EQ(error.detail().file, file.string());
    // Nodes 1 and 2 are also joined by a resistor, but only the island is named.
    EXPECT_EQ(error.detail().text,
              "nodes 3 and 4 are not connected to ground or the rest of the network");
  }
  fs::remove_all(dir);
}

namespace {

TEST(ViewSettings, AxisScalesStartFromTheFileAndToggle) {
  NetworkDescription network;
  // A default description already carries linear scales, so a file that sets neither shows linear
  // axes.
  EXPECT_EQ(ViewSettingsFromFile(network).frequencyAxis, FrequencyAxis::Linear);
  EXPECT_EQ(ViewSettingsFromFile(network).magnitudeScale, MagnitudeScale::Linear);
  network.frequencyAxis = FrequencyAxis::Logarithmic;
  network.magnitudeScale = MagnitudeScale::Decibel;
  ViewSettings settings = ViewSettingsFromFile(network);
  EXPECT_EQ(settings.frequencyAxis, FrequencyAxis::Logarithmic);
  EXPECT_EQ(settings.magnitudeScale, MagnitudeScale::Decibel);
  ToggleFrequencyAxis(settings);
  EXPECT_EQ(settings.frequencyAxis, FrequencyAxis::Linear);
  EXPECT_EQ(settings.magnitudeScale, MagnitudeScale::Decibel);
  ToggleMagnitudeScale(settings);
  EXPECT_EQ(settings.magnitudeScale, MagnitudeScale::Linear);
  // A second toggle of each returns to the starting value; the checks in between show that
  // toggling one scale leaves the other alone.
  ToggleFrequencyAxis(settings);
  ToggleMagnitudeScale(settings);
  EXPECT_EQ(settings.frequencyAxis, FrequencyAxis::Logarithmic);
  EXPECT_EQ(settings.magnitudeScale, MagnitudeScale::Decibel);
}

// A reread keeps each of the view's choices unless the file's own value of it changed.
TEST(ViewSettings, ChoicesAfterRereadKeepWhatTheFileLeftAlone) {
  NetworkDescription before;
  before.displayMode = 0;
  before.sourceFrequency = 1000;
  before.startFrequency = 10;
  before.endFrequency = 100000;
  before.frequencyAxis = FrequencyAxis::Logarithmic;
  before.magnitudeScale = MagnitudeScale::Decibel;
  ViewSettings view;
  view.displayMode = 2;
  view.frequencyAxis = FrequencyAxis::Logarithmic;
  view.magnitudeScale = MagnitudeScale::Decibel;
  // The source frequency and the range are optional overrides. Both are set here, so that a
  // dropped one shows as an empty optional.
  view.sourceFrequency = 1234.5;
  view.frequencyRange = ViewSettings::FrequencyRange{100, 1000};

  struct Case {
    const char* name;
    // The lambdas in the table capture nothing, which lets them convert to this plain function
    // pointer.
    void (*edit)(NetworkDescription&);
    bool mode, axis, scale, source, range;  // the view's own value stays
  } cases[] = {
      {"nothing the view shows", [](NetworkDescription& n) { n.amplitude = 2; }, true, true, true,
       true, true},
      {"display mode", [](NetworkDescription& n) { n.displayMode = 1; }, false, true, true, true,
       true},
      {"frequency axis", [](NetworkDescription& n) { n.frequencyAxis = FrequencyAxis::Linear; },
       true, false, true, true, true},
      {"magnitude scale", [](NetworkDescription& n) { n.magnitudeScale = MagnitudeScale::Linear; },
       true, true, false, true, true},
      {"source frequency", [](NetworkDescription& n) { n.sourceFrequency = 50; }, true, true, true,
       false, true},
      {"start frequency", [](NetworkDescription& n) { n.startFrequency = 20; }, true, true, true,
       true, false},
      {"end frequency", [](NetworkDescription& n) { n.endFrequency = 50000; }, true, true, true,
       true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Starting from a copy of the old description makes the edited field the only difference
    // between the two readings.
    NetworkDescription after = before;
    c.edit(after);
    const ViewSettings next = ChoicesAfterReread(view, before, after);
    // The view shows 2 while the file said 0. Only the edit to 1 replaces the 2; in the other
    // cases the file's unchanged 0 must not win.
    EXPECT_EQ(next.displayMode, c.mode ? 2 : after.displayMode);
    EXPECT_EQ(next.frequencyAxis, c.axis ? view.frequencyAxis : after.frequencyAxis);
    EXPECT_EQ(next.magnitudeScale, c.scale ? view.magnitudeScale : after.magnitudeScale);
    EXPECT_EQ(next.sourceFrequency.has_value(), c.source);
    // Either end changing drops the whole range, even where it would still fit: 100 to 1000 Hz
    // lies inside the new 10 to 50000 Hz and is dropped all the same.
    EXPECT_EQ(next.frequencyRange.has_value(), c.range);
  }
}

TEST(AnalysisModel, SweepOnANewAxisKeepsTheFileAndChangesOnlyTheGrid) {
  AnalysisModel model;
  model.Analyse("data/rc_mode2.txt");  // 10 Hz to 1 kHz, N = 10, source 159 Hz
  // This has to be a copy, since the sweeps below change the model's results and the comparisons
  // need the first ones.
  const SweepResults linear = model.results();
  EXPECT_EQ(model.sweptAxis(), FrequencyAxis::Linear);

  model.SweepOn(FrequencyAxis::Logarithmic);
  EXPECT_EQ(model.sweptAxis(), FrequencyAxis::Logarithmic);
  EXPECT_EQ(model.network().frequencyAxis, FrequencyAxis::Linear);  // the file's value
  const SweepResults& log = model.results();
  ASSERT_EQ(log.frequencies.size(), 13u);
  // Two decades over 11 intervals: f_k = 10 * 100^(k / 11).
  EXPECT_EQ(log.frequencies[0], 10.0);
  // About 15.2 Hz; the linear grid, with steps of 990 / 11 = 90 Hz, has 100 Hz at this index.
  EXPECT_NEAR(log.frequencies[1], 10.0 * std::pow(100.0, 1.0 / 11.0), 1e-12);
  // The end point is compared exactly, so it must not carry rounding from the power formula.
  EXPECT_EQ(log.frequencies[11], 1000.0);
  EXPECT_EQ(log.frequencies[12], 159.0);
  // The same circuit: the end points and the source frequency give the same bits.
  for (std::size_t k : {0u, 11u, 12u}) {
    EXPECT_EQ(log.magnitude[k], linear.magnitude[k]) << "k = " << k;
    EXPECT_EQ(log.phaseDeg[k], linear.phaseDeg[k]) << "k = " << k;
  }
  EXPECT_EQ(log.outputAmplitude, linear.outputAmplitude);

  model.SweepOn(FrequencyAxis::Linear);
  // Sweeping back must reproduce the first grid and its magnitudes bit for bit, so no trace of the
  // logarithmic sweep may remain.
  EXPECT_EQ(model.results().frequencies, linear.frequencies);
  EXPECT_EQ(model.results().magnitude, linear.magnitude);
}

// Without an analysed network the request is ignored entirely: the results stay empty and the
// swept axis does not take the requested value.
TEST(AnalysisModel, SweepOnBeforeAnyRunDoesNothing) {
  AnalysisModel model;
  model.SweepOn(FrequencyAxis::Logarithmic);
  EXPECT_TRUE(model.results().frequencies.empty());
  EXPECT_EQ(model.sweptAxis(), FrequencyAxis::Linear);
}

}  // namespace
