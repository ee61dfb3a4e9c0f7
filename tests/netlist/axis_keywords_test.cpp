/*
 * Reads small network files and checks the two optional axis keywords: the values they set and the
 * errors they raise. Each case adds its sections to a set of valid settings, or replaces them, and
 * writes the text to a temporary file. The fixture then runs the reader and returns the caught
 * error, where code 0 stands for success. Results of a successful read are taken from the
 * fixture's description.
 */
#include <gtest/gtest.h>

#include <string>

#include "errors/errors.h"
#include "netlist/reader.h"
#include "tests/netlist/netlist_test_support.h"

namespace {

using netlist_test::CaughtErrorOf;
using netlist_test::TempDir;

// Everything a file needs to pass the closing tests, 10 Hz to 1 kHz over 2 nodes.
const std::string kSettings =
    "/Amplitude\n1\n/Frequenz\n100\n/Anfangsfrequenz\n10\n/Endfrequenz\n1k\n"
    "/Anzahl_Stuetzwerte\n10\n/unabhaengige_Knoten\n2\n/Widerstaende\n1 2 1k\n2 0 1k\nNULL\n";

// GoogleTest builds a new fixture for each test, but the cases looped over inside one test share
// these members, so a value from one read is still there when the next begins.
class AxisKeywords : public testing::Test {
 protected:
  netlist_test::CaughtError Caught(const std::string& text) {
    // Cases overwrite the same file name, which lets the expected details be built from one path.
    const std::string path = dir_.Write("network.txt", text);
    return CaughtErrorOf([&] { ReadNetworkFile(path, description_, matrices_); });
  }
  TempDir dir_;
  NetworkDescription description_;
  ElementMatrices matrices_;
};

TEST_F(AxisKeywords, ValuesAreReadWithoutRegardToCaseAndBlanks) {
  struct Case {
    const char* label;
    std::string sections;
    FrequencyAxis axis;
    MagnitudeScale scale;
  };
  // The order matters as well: the comment case names no magnitude axis and expects Linear right
  // after a case that set Decibel, so it passes only if a read puts the default back.
  const Case cases[] = {
      {"neither keyword: the behaviour of stored files", "", FrequencyAxis::Linear,
       MagnitudeScale::Linear},
      {"log and dB", "/Frequenzachse\nlog\n/Betragsachse\ndB\n", FrequencyAxis::Logarithmic,
       MagnitudeScale::Decibel},
      {"lin and linear", "/Frequenzachse\nlin\n/Betragsachse\nlinear\n", FrequencyAxis::Linear,
       MagnitudeScale::Linear},
      {"other cases, blanks and a tab", "/Frequenzachse\n  LOG \t\n/Betragsachse\n DB\n",
       FrequencyAxis::Logarithmic, MagnitudeScale::Decibel},
      {"comment between keyword and value", "/Frequenzachse\n# spacing\nLog\n",
       FrequencyAxis::Logarithmic, MagnitudeScale::Linear},
      {"magnitude only", "/Betragsachse\nLinear\n", FrequencyAxis::Linear, MagnitudeScale::Linear},
      {"the later of two sections counts", "/Frequenzachse\nlog\n/Frequenzachse\nlin\n",
       FrequencyAxis::Linear, MagnitudeScale::Linear},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const netlist_test::CaughtError error = Caught(kSettings + c.sections);
    // The detail is printed on failure, since the code alone does not tell which line the reader
    // rejected.
    EXPECT_EQ(error.code, 0) << error.detail;
    EXPECT_EQ(description_.frequencyAxis, c.axis);
    EXPECT_EQ(description_.magnitudeScale, c.scale);
  }
}

TEST_F(AxisKeywords, WrongOrMissingValueIsFatalAfterTheOtherClosingTests) {
  struct Case {
    const char* label;
    std::string text;
    int code;
    const char* message;
    std::string detail;  // after "FILE:"
  };
  const Case cases[] = {
      {"frequency axis value unknown", kSettings + "/Frequenzachse\nlogarithmic\n", 21,
       "Config file: Frequency axis not correct",
       "18: 'logarithmic' is no /Frequenzachse value: \"lin\" or \"log\" is needed"},
      {"magnitude axis value unknown", kSettings + "/Betragsachse\ndecibel\n", 22,
       "Config file: Magnitude axis not correct",
       "18: 'decibel' is no /Betragsachse value: \"linear\" or \"dB\" is needed"},
      {"frequency axis without a value at the end", kSettings + "/Frequenzachse\n", 21,
       "Config file: Frequency axis not correct",
       "17: /Frequenzachse has no value line before the end of the file: \"lin\" or \"log\" is "
       "needed"},
      {"frequency axis followed by a keyword", kSettings + "/Frequenzachse\n/Betragsachse\ndB\n",
       21, "Config file: Frequency axis not correct",
       "17: /Frequenzachse has no value line before /Betragsachse: \"lin\" or \"log\" is needed"},
      {"both wrong: the frequency axis is tested first",
       kSettings + "/Frequenzachse\nx\n/Betragsachse\ny\n", 21,
       "Config file: Frequency axis not correct",
       "18: 'x' is no /Frequenzachse value: \"lin\" or \"log\" is needed"},
      // The existing closing tests come first: a missing amplitude is still code 2.
      {"existing closing tests first", "/Frequenzachse\nsquare\n", 2,
       "Config file: Amplitude not defined", ""},
      {"short circuit before the axes", kSettings + "/Lastwiderstand\n0\n/Betragsachse\nx\n", 15,
       "Config file: Short circuit (Rl = 0)!", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const netlist_test::CaughtError error = Caught(c.text);
    EXPECT_EQ(error.code, c.code);
    // This looks up the text of the expected code, so it checks the message table and not the
    // caught error.
    EXPECT_STREQ(ErrorMessage(static_cast<ErrorCode>(c.code)), c.message);
    // An empty detail in the table means it is not compared, not that the error must come without
    // one.
    if (!c.detail.empty()) {
      // The table leaves out the path because the temporary directory is known only at run time.
      EXPECT_EQ(error.detail, (dir_.path() / "network.txt").string() + ":" + c.detail);
    }
  }
}

}  // namespace
