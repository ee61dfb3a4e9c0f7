/*
 * Checks that a fatal error carries a fixed code and message with an optional detail beside them,
 * and how such details become text. FatalError throws the exception, whose detail holds a file, a
 * line and a reason; FormatDiagnostic joins those into one line. QuoteText and FormatValue turn
 * input text and numbers into printable form, and ReadWarnings collects diagnostics up to a fixed
 * number and counts the rest.
 */
#include "errors/errors.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(FatalErrorException, DetailLeavesCodeAndMessageAsTheyAre) {
  const FatalErrorException plain(ErrorCode::InvalidResistor);
  EXPECT_FALSE(plain.hasDetail());
  EXPECT_STREQ(plain.what(), "Config file: resistent specification not correct");

  const FatalErrorException detailed(ErrorCode::InvalidResistor,
                                     {"amplifier.txt", 23, "'1 1 1k': both nodes are 1"});
  EXPECT_TRUE(detailed.hasDetail());
  EXPECT_EQ(detailed.code(), ErrorCode::InvalidResistor);
  EXPECT_STREQ(detailed.what(), "Config file: resistent specification not correct");
  EXPECT_EQ(detailed.detail().file, "amplifier.txt");
  EXPECT_EQ(detailed.detail().line, 23);
  // ConsoleLine gets the code alone, so the detail cannot change the console text.
  EXPECT_EQ(ConsoleLine(detailed.code()),
            "\n\nErrorcode: 4 String: Config file: resistent specification not correct\n");
}

TEST(FatalError, ThrowsTheDetailGiven) {
  try {
    FatalError(ErrorCode::MatrixNotInvertible,
               {"", 0, "nodes 1 and 4 are not connected to ground or the rest of the network"});
    // Reached only when FatalError comes back to its caller.
    FAIL() << "FatalError returned";
  } catch (const FatalErrorException& error) {
    EXPECT_EQ(error.code(), ErrorCode::MatrixNotInvertible);
    EXPECT_EQ(FormatDiagnostic(error.detail()),
              "nodes 1 and 4 are not connected to ground or the rest of the network");
  }
}

TEST(FormatDiagnostic, LeavesOutWhatIsUnknown) {
  const struct {
    Diagnostic diagnostic;
    const char* label;
    const char* text;
  } cases[] = {
      {{"a.txt", 23, "what"}, "", "a.txt:23: what"},
      {{"a.txt", 0, "what"}, "", "a.txt: what"},
      {{"", 7, "what"}, "", "what"},
      {{"a.txt", 23, "what"}, "warning", "a.txt:23: warning: what"},
      {{"", 0, "what"}, "error", "error: what"},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.text);
    EXPECT_EQ(FormatDiagnostic(test.diagnostic, test.label), test.text);
  }
}

// An escape is \x with two uppercase hex digits. Text that is valid UTF-8 is judged by character,
// so C2 9B becomes the single \x9B. E4 9D is an incomplete UTF-8 sequence and is judged byte by
// byte: E4 stays and 9D is escaped.
TEST(QuoteText, ControlCharactersAreWrittenAsHex) {
  const struct {
    std::string text;
    const char* quoted;
  } cases[] = {
      {"1,5u", "'1,5u'"},
      {"\x1B[2J", "'\\x1B[2J'"},
      {"a\tb\x7F", "'a\\x09b\\x7F'"},
      // U+009B, the C1 control sequence introducer, in UTF-8 text
      {"\xC3\xA4\xC2\x9B", "'\xC3\xA4\\x9B'"},
      // 0x9D is a C1 control in Windows-1252 text, and the bytes of "a\xC3\x9D" are UTF-8 (Ý)
      {"\xE4\x9D", "'\xE4\\x9D'"},
      {"a\xC3\x9D", "'a\xC3\x9D'"},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.quoted);
    EXPECT_EQ(QuoteText(test.text), test.quoted);
  }
}

TEST(FormatValue, ShortestTextThatReadsBack) {
  EXPECT_EQ(FormatValue(4700.0), "4700");
  EXPECT_EQ(FormatValue(-0.5), "-0.5");
  EXPECT_EQ(FormatValue(1e-6), "1e-06");
  EXPECT_EQ(FormatValue(0.1), "0.1");
  // Under IEEE arithmetic this division gives infinity, which is spelled out as a word.
  EXPECT_EQ(FormatValue(1.0 / 0.0), "infinity");
}

TEST(ReadWarnings, KeepsTheFirstAndCountsTheRest) {
  ReadWarnings warnings;
  EXPECT_TRUE(warnings.empty());
  for (std::size_t i = 0; i < ReadWarnings::kMaxListed + 3; ++i) {
    // Line numbers count up from 1, so the front and back lines checked below prove that the
    // earliest warnings were kept and the last three were only counted.
    warnings.Add({"a.txt", static_cast<int>(i + 1), "w"});
  }
  EXPECT_EQ(warnings.listed().size(), ReadWarnings::kMaxListed);
  EXPECT_EQ(warnings.listed().front().line, 1);
  EXPECT_EQ(warnings.listed().back().line, static_cast<int>(ReadWarnings::kMaxListed));
  EXPECT_EQ(warnings.notListed(), 3u);
}

}  // namespace
