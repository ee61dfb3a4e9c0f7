// The warnings about results that are not finite or lie beyond where the arithmetic holds,
// which the model hands to every front end with the reader's warnings.
#include "app/result_checks.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/analysis_model.h"
#include "app/shown_model.h"

namespace {

namespace fs = std::filesystem;

// A fresh directory for the files of one test, removed afterwards.
class Scratch {
 public:
  Scratch() {
    std::string pattern = (fs::temp_directory_path() / "vizerad-results-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "mkdtemp failed";
    path_ = pattern;
  }
  ~Scratch() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  std::string Write(const std::string& name, const std::string& bytes) const {
    std::ofstream(path_ / name, std::ios::binary) << bytes;
    return (path_ / name).string();
  }

 private:
  fs::path path_;
};

// An RC low-pass (1k from node 1 to 2, 1u from 2 to ground) with the given sweep and resistor;
// `more` stands at the end of the file.
std::string LowPass(const std::string& start, const std::string& end, const std::string& source,
                    int points, const std::string& resistor = "1k", const std::string& more = "") {
  return "/Amplitude\n1\n/Frequenz\n" + source + "\n/Anfangsfrequenz\n" + start +
         "\n/Endfrequenz\n" + end + "\n/Anzahl_Stuetzwerte\n" + std::to_string(points) +
         "\n/unabhaengige_Knoten\n2\n/Widerstaende\n1 2 " + resistor +
         "\nNULL\n/Kapazitaeten\n2 0 1u\nNULL\n" + more;
}

std::vector<std::string> Texts(const ReadWarnings& warnings) {
  std::vector<std::string> texts;
  for (const Diagnostic& warning : warnings.listed()) texts.push_back(warning.text);
  return texts;
}

// Each case was nan, or a wrong finite value, with no word at all.
TEST(ResultWarnings, SayAtHowManyPointsAndWhy) {
  const std::string zeroH11 =
      "/Amplitude\n1\n/Frequenz\n100\n/Anfangsfrequenz\n10\n/Endfrequenz\n1k\n"
      "/Anzahl_Stuetzwerte\n9\n/unabhaengige_Knoten\n2\n/Widerstaende\n1 2 1k\n2 0 1k\nNULL\n"
      "/Transistoren\nT1\n0\n0 1e-4 100 1e-5\n1 2 0\nNULL\n";
  const std::string nothingAtTheOutput =
      "/Amplitude\n1\n/Frequenz\n100\n/Anfangsfrequenz\n10\n/Endfrequenz\n1k\n"
      "/Anzahl_Stuetzwerte\n4\n/unabhaengige_Knoten\n2\n/Widerstaende\n1 0 50\nNULL\n";
  struct Case {
    const char* label;
    std::string file;
    std::vector<std::string> texts;  // the warnings about the results, after the reader's
  };
  const Case cases[] = {
      {"a resistor of 1e-160 ohm: 1e160 S squared overflows",
       LowPass("1", "10k", "159.155", 400, "1e-160"),
       {"H is not finite at 403 of 403 points: resistor 1 (R1, nodes 1 and 2) is 1e-160 ohm, "
        "outside the 1e-150 ... 1e+150 that the analysis computes with"}},
      {"a transistor with h11 = 0",
       zeroH11,
       {"H is not finite at 12 of 12 points: transistor 1 ('T1', base 1, collector 2, emitter 0) "
        "has "
        "h11 = 0, which its stamp divides by"}},
      {"nothing at node 2 and no load",
       nothingAtTheOutput,
       {"H is not finite at 7 of 7 points: nothing is connected at the output node 2 and there "
        "is no load, so y22 = 0"}},
      // |H| = 0 at +90 degrees there: finite, and wrong.
      {"a sweep from 1e159 to 1e160 Hz",
       LowPass("1e159", "1e160", "1e160", 4),
       {"the frequency is out of range at 7 of 7 points (from 1e+159 to 1e+160 Hz, outside "
        "1e-150 ... 1e+150 Hz): their results show the limits of the arithmetic, not the "
        "circuit"}},
      // 10k / 1e-305 is infinite, and so is every power of it.
      {"a logarithmic sweep from 1e-305 Hz",
       LowPass("1e-305", "10k", "159", 3, "1k", "/Frequenzachse\nlog\n"),
       {"H is not finite at 3 of 6 points: the frequency there is not finite: a logarithmic "
        "sweep takes powers of the end frequency over the start frequency, and 10000 / 1e-305 "
        "is beyond the range of a double",
        "the frequency is out of range at 4 of 6 points (from 1e-305 to infinity Hz, outside "
        "1e-150 ... 1e+150 Hz): their results show the limits of the arithmetic, not the "
        "circuit"}},
      // Steps of 1e-12 / 401 Hz add nothing to 100 Hz: points 0 ... 400 are all 100 Hz.
      {"400 points from 100 to 100.000000000001 Hz",
       LowPass("100", "100.000000000001", "100", 400),
       {"neighbouring sweep points share one frequency at 401 of 403 points: 402 points from 100 "
        "to 100.000000000001 Hz are more than a double can tell apart"}},
      {"a start equal to the end",
       LowPass("100", "100", "100", 2),
       {"neighbouring sweep points share one frequency at 4 of 5 points: 4 points from 100 to 100 "
        "Hz are more than a double can tell apart"}},
      {"the RC low-pass as it should be", LowPass("1", "10k", "159.155", 400), {}},
  };
  Scratch dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const std::string path = dir.Write("net.txt", c.file);
    AnalysisModel model;
    ReadWarnings read;
    model.Analyse(path, read);
    std::vector<std::string> texts = Texts(model.warnings());
    ASSERT_GE(texts.size(), read.listed().size());
    EXPECT_EQ(std::vector<std::string>(texts.begin(), texts.begin() + read.listed().size()),
              Texts(read));
    texts.erase(texts.begin(), texts.begin() + read.listed().size());
    EXPECT_EQ(texts, c.texts);
    for (std::size_t i = read.listed().size(); i < model.warnings().listed().size(); ++i) {
      EXPECT_EQ(model.warnings().listed()[i].file, path);
      EXPECT_EQ(model.warnings().listed()[i].line, 0);
    }
  }
}

TEST(ResultWarnings, LeaveTheNumbersAsTheyWere) {
  Scratch dir;
  AnalysisModel tiny;
  tiny.Analyse(dir.Write("tiny.txt", LowPass("1", "10k", "159.155", 400, "1e-160")));
  for (const double magnitude : tiny.results().magnitude) EXPECT_TRUE(std::isnan(magnitude));
  AnalysisModel high;
  high.Analyse(dir.Write("high.txt", LowPass("1e159", "1e160", "1e160", 4)));
  // H = 1 / (1 + j w RC) divides by c^2 + d^2, which overflows: 1 / infinity.
  EXPECT_EQ(high.results().magnitude.back(), 0.0);
  EXPECT_EQ(high.results().phaseDeg.back(), 90.0);
}

TEST(ResultWarnings, NoneForTheExampleFiles) {
  for (const char* name : {"active-bandpass.txt", "amplifier.txt", "common-emitter.txt",
                           "rc-lowpass.txt", "rl-highpass.txt", "two-stage-amplifier.txt"}) {
    SCOPED_TRACE(name);
    AnalysisModel model;
    ReadWarnings read;
    model.Analyse(std::string(VIZERAD_SOURCE_DIR) + "/examples/" + name, read);
    EXPECT_EQ(Texts(model.warnings()), Texts(read));
  }
}

// The window's axis switch sweeps the file's model again; its warnings are those of that sweep.
TEST(ResultWarnings, FollowTheSweepOnAnotherAxis) {
  Scratch dir;
  AnalysisModel model;
  model.Analyse(dir.Write("low.txt", LowPass("1e-305", "10k", "159", 3)));
  // Linear: 1e-305 Hz, then steps of 2500 Hz, which are fine.
  const std::vector<std::string> linear = {
      "the frequency is out of range at 1 of 6 points (from 1e-305 to 1e-305 Hz, outside 1e-150 "
      "... 1e+150 Hz): their results show the limits of the arithmetic, not the circuit"};
  EXPECT_EQ(Texts(model.warnings()), linear);
  model.SweepOn(FrequencyAxis::Logarithmic);
  ASSERT_EQ(model.warnings().listed().size(), 2u);
  EXPECT_EQ(model.warnings().listed()[0].text.rfind("H is not finite at 3 of 6 points", 0), 0u);
  model.SweepOn(FrequencyAxis::Linear);
  EXPECT_EQ(Texts(model.warnings()), linear);
}

// An explored view is another sweep: its results get their own warnings, beside the file's
// reader warnings, while the file's model keeps its own.
TEST(ResultWarnings, AnExploredModelHasItsOwnBesideTheFilesReaderWarnings) {
  Scratch dir;
  AnalysisModel model;
  // "1K" reads as 1 ohm, with the reader's warning.
  model.Analyse(dir.Write("rc.txt", LowPass("10", "1k", "100", 400, "1K")));
  ASSERT_EQ(model.warnings().listed().size(), 1u);
  const std::string guess = model.warnings().listed()[0].text;

  ViewSettings settings = ViewSettingsFromFile(model.network());
  settings.frequencyRange = ViewSettings::FrequencyRange{100, 100.000000000001};
  ExploredModelCache cache;
  const ShownModel shown = ShowModel(model, settings, cache, 1);
  EXPECT_EQ(Texts(shown.warnings),
            (std::vector<std::string>{
                guess,
                "neighbouring sweep points share one frequency at 401 of 403 points: 402 points "
                "from 100 to 100.000000000001 Hz are more than a double can tell apart"}));
  EXPECT_EQ(Texts(model.warnings()), std::vector<std::string>{guess});

  // Without the zoom the file's own.
  ExploredModelCache fresh;
  const ShownModel file = ShowModel(model, ViewSettingsFromFile(model.network()), fresh, 1);
  EXPECT_EQ(Texts(file.warnings), std::vector<std::string>{guess});
}

TEST(WithinComputedRange, BoundsAreIncludedZeroAndNonFiniteAreNot) {
  struct Case {
    double value;
    bool within;
  };
  const Case cases[] = {{1e-150, true}, {1e150, true},     {-1e150, true},
                        {1.0, true},    {1e-151, false},   {2e150, false},
                        {0.0, false},   {INFINITY, false}, {-INFINITY, false},
                        {NAN, false},   {4.9e-324, false}, {1.7976931348623157e308, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(WithinComputedRange(c.value), c.within);
  }
}

TEST(PointsSharingAFrequency, CountsSweepPointsWithAnEqualNeighbourOnly) {
  struct Case {
    const char* label;
    std::vector<double> frequencies;  // the source frequency last
    std::size_t expected;
  };
  const Case cases[] = {
      {"distinct", {1, 2, 3, 2}, 0},
      {"a pair in the middle", {1, 2, 2, 3, 9}, 2},
      {"all equal", {5, 5, 5, 5, 5}, 4},
      {"the source frequency equal to the last point is not counted", {1, 2, 3, 3}, 0},
      {"infinite frequencies are out of range, not shared", {1, INFINITY, INFINITY, 2}, 0},
      // 6.2831853 times these two neighbouring doubles rounds to one omega.
      {"distinct frequencies at one omega", {1, 1.5000000000000002, 1.5000000000000004, 2, 1}, 2},
      {"too short", {1, 1}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(PointsSharingAFrequency(c.frequencies), c.expected);
  }
}

}  // namespace
