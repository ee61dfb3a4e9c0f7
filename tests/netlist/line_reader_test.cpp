/*
 * Pins down how a network file is read, from raw bytes to stored values. ReadChunk hands out
 * bounded pieces of a line, and the value readers and FindNextKeyword search these pieces, passing
 * over comments and empty lines. A value search can store a value, meet a keyword or find nothing,
 * so many tests preload the target with an unlikely number and check both the outcome and the
 * target. The reader carries the state between calls: stream position, line number, current
 * keyword and the list for warnings.
 */
#include "netlist/line_reader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>

#include "netlist_test_support.h"

namespace {

using netlist_test::StreamWith;

// Gives a new reader placed at the first byte. Since the bytes travel as a std::string, a test can
// include NUL bytes by building the string with an explicit length.
std::unique_ptr<NetworkFileReader> ReaderOver(const std::string& bytes) {
  return std::make_unique<NetworkFileReader>(StreamWith(bytes));
}

// Case matters: m is 1e-3 and M is 1e6, while K is no unit. A character that is no unit letter
// gives 1, so the number stays as it was read.
TEST(SiMultiplier, UnitLetters) {
  const struct {
    char unit;
    double factor;
  } cases[] = {{'p', 1e-12}, {'n', 1e-9}, {'u', 1e-6}, {'m', 1e-3}, {'k', 1e3},   {'M', 1e6},
               {'G', 1e9},   {'K', 1.0},  {'g', 1.0},  {'f', 1.0},  {'T', 1.0},   {'U', 1.0},
               {'\0', 1.0},  {' ', 1.0},  {'z', 1.0},  {'0', 1.0},  {'\xB5', 1.0}};
  for (const auto& test : cases) {
    // The unit is traced as a number because NUL and 0xB5 do not print well; the cast through
    // unsigned char keeps 0xB5 from showing as negative where char is signed.
    SCOPED_TRACE(testing::Message()
                 << "unit " << static_cast<int>(static_cast<unsigned char>(test.unit)));
    EXPECT_EQ(SiMultiplier(test.unit), test.factor);
  }
}

// The cut is made at the first CR or LF, and all that follows goes with it, so "ab\rcd\n" becomes
// "ab". A line without a line end is left as it is.
TEST(StripLineEnd, EndsAtFirstCrOrLf) {
  const struct {
    const char* in;
    const char* out;
  } cases[] = {{"abc\n", "abc"}, {"abc\r\n", "abc"}, {"ab\rcd\n", "ab"}, {"\n", ""},
               {"abc", "abc"},   {"a\nb\n", "a"},    {"\r", ""},         {"", ""}};
  for (const auto& test : cases) {
    SCOPED_TRACE(test.in);
    std::string line = test.in;
    StripLineEnd(line);
    EXPECT_EQ(line, test.out);
  }
}

// The end is the index just after the last character used, which lets a caller go on with the unit
// or the next number. An exponent counts if it has digits: "1e+" is 1 with end 1, but "1e+5k" is
// 1e5 with end 4. Without a number the value is 0 and the end is the start, even after leading
// blanks. Hexadecimal, inf and nan are not accepted, so "0x10" stops after its 0.
TEST(ScanNumber, DecimalFormOnly) {
  const struct {
    const char* text;
    double value;
    std::size_t end;
  } cases[] = {
      {"1e3", 1000.0, 3}, {"  -2.5x", -2.5, 6}, {"+7", 7.0, 2},       {".5", 0.5, 2},
      {"5.", 5.0, 2},     {"1E-2", 0.01, 4},    {"1e", 1.0, 1},       {"1e+", 1.0, 1},
      {"1e+5k", 1e5, 4},  {"abc", 0.0, 0},      {".", 0.0, 0},        {"-", 0.0, 0},
      {"  x", 0.0, 0},    {"", 0.0, 0},         {"0x10", 0.0, 1},     {"inf", 0.0, 0},
      {"nan", 0.0, 0},    {"-.e1", 0.0, 0},     {"\t\v\f 3", 3.0, 5}, {"2M75", 2.0, 1},
      {"4.7k", 4.7, 3},   {"007", 7.0, 3},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.text);
    const NumberScan scan = ScanNumber(test.text, 0);
    EXPECT_EQ(scan.value, test.value);
    EXPECT_EQ(scan.end, test.end);
  }
}

// The end is an index into the whole text, not an offset from the start: scanning "12 34" from 2
// skips the blank and ends at 5. A failed scan gives back its start, so a caller sees that nothing
// was used by comparing the two. Numbers out of range become infinity or 0.
TEST(ScanNumber, StartsAtGivenPositionAndHandlesRange) {
  const NumberScan second = ScanNumber("12 34", 2);
  EXPECT_EQ(second.value, 34.0);
  EXPECT_EQ(second.end, 5u);
  const NumberScan none = ScanNumber("12 ab", 2);
  EXPECT_EQ(none.value, 0.0);
  EXPECT_EQ(none.end, 2u);
  EXPECT_EQ(ScanNumber("1e999", 0).value, std::numeric_limits<double>::infinity());
  EXPECT_EQ(ScanNumber("-1e999", 0).value, -std::numeric_limits<double>::infinity());
  EXPECT_EQ(ScanNumber("1e-999", 0).value, 0.0);
  EXPECT_EQ(ScanNumber("12", 7).end, 7u);  // a start past the end reads nothing
}

// Converting a double outside the int range is undefined in C++, so the limits have to be applied
// before the cast. NaN has no nearest integer and gives 0.
TEST(TruncateToInt32, TowardZeroAndSaturating) {
  constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
  constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
  const struct {
    double in;
    std::int32_t out;
  } cases[] = {{12.7, 12},
               {-2.9, -2},
               {0.99, 0},
               {-0.5, 0},
               {2147483647.0, kMax},
               {1e10, kMax},
               {-1e10, kMin},
               {-2147483648.0, kMin},
               {std::numeric_limits<double>::infinity(), kMax},
               {-std::numeric_limits<double>::infinity(), kMin},
               {std::numeric_limits<double>::quiet_NaN(), 0}};
  for (const auto& test : cases) {
    SCOPED_TRACE(testing::Message() << test.in);
    EXPECT_EQ(TruncateToInt32(test.in), test.out);
  }
}

// The number comes from the front of the line and the unit from its very end, whatever stands
// between. "10 kHz" ends in z and stays 10, and "5m " ends in a blank and stays 5.
TEST(ReadRealValue, ValueLineTable) {
  // The unit letter is the last character of the line.
  const struct {
    const char* line;
    double value;
  } cases[] = {
      {"4.7k", 4.7 * 1e3},  {"4.7 k", 4.7 * 1e3},  {"10 kHz", 10.0}, {"1e3", 1000.0},
      {"2.2K", 2.2},        {"1M", 1e6},           {"1m", 1e-3},     {"100n", 100.0 * 1e-9},
      {"0.5u", 0.5 * 1e-6}, {"47p", 47.0 * 1e-12}, {"5m ", 5.0},     {"-3", -3.0},
      {"1G", 1e9},          {"abc", 0.0},          {"  12", 12.0},   {"0x1p3", 0.0},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.line);
    auto reader = ReaderOver(std::string(test.line) + "\n");
    // A start value of 99 proves that "abc" really stores 0 and does not just leave the target
    // alone.
    double value = 99.0;
    EXPECT_EQ(ReadRealValue(*reader, value), ValueOutcome::Stored);
    // Exact comparison works because the table writes each scaled value as the same product the
    // reader forms.
    EXPECT_EQ(value, test.value);
  }
}

TEST(ReadRealValue, TableValuesAreTheIntendedQuantities) {
  // The products above, against the quantities they stand for.
  const struct {
    const char* line;
    double value;
  } cases[] = {{"4.7k", 4700.0}, {"100n", 1e-7}, {"0.5u", 5e-7}, {"47p", 4.7e-11}};
  for (const auto& test : cases) {
    SCOPED_TRACE(test.line);
    auto reader = ReaderOver(std::string(test.line) + "\n");
    double value = 0.0;
    ReadRealValue(*reader, value);
    EXPECT_DOUBLE_EQ(value, test.value);
  }
}

// Integers ignore the unit letter, so "7k" is 7, but they accept an exponent, so "1e3" is 1000.
// The fraction is cut toward zero, and 1e20 stops at the largest int. A written -1 is stored like
// any other number; the outcome alone tells it from the -1 that marks a missing value.
TEST(ReadIntValue, ValueLineTable) {
  const struct {
    const char* line;
    std::int32_t value;
  } cases[] = {{"12.7", 12},  {"-2.9", -2}, {"7k", 7},
               {"abc", 0},    {"798", 798}, {" 5", 5},
               {"1e3", 1000}, {"-1", -1},   {"1e20", std::numeric_limits<std::int32_t>::max()}};
  for (const auto& test : cases) {
    SCOPED_TRACE(test.line);
    auto reader = ReaderOver(std::string(test.line) + "\n");
    std::int32_t value = 99;
    EXPECT_EQ(ReadIntValue(*reader, value), ValueOutcome::Stored);
    EXPECT_EQ(value, test.value);
  }
}

// Real and imaginary parts have their own unit letters: in "1k-j2u" the k makes the real part
// 1000, and the minus and the u make the imaginary part -2e-6. A part without a number is 0.
TEST(ReadComplexValue, ValueTextTable) {
  const struct {
    const char* text;
    double re, im;
  } cases[] = {
      {"50", 50.0, 0.0},
      {"1k", 1000.0, 0.0},
      {"-1", -1.0, 0.0},
      {"100+j10m", 100.0, 10.0 * 1e-3},
      {"1k+j10m", 1000.0, 10.0 * 1e-3},
      {"1k-j2u", 1000.0, -2.0 * 1e-6},
      {"0-j1n", 0.0, -1e-9},
      {"100 + j10", 100.0, 0.0},  // no number after the sign and its blank
      {"0+j1m", 0.0, 1e-3},
      {"10-5", 10.0, 5.0},  // the sign is read twice: once as the sign, once by the number
      {"10+", 10.0, 0.0},
      {"1k+", 1000.0, 0.0},
      {"abc", 0.0, 0.0},
      {"-j5", 0.0, -5.0},  // no real number: the rest starts at the sign
      {"0-j", 0.0, -0.0},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.text);
    auto reader = ReaderOver(std::string(test.text) + "\n");
    Complex value{7.0, 7.0};
    EXPECT_EQ(ReadComplexValue(*reader, value), ValueOutcome::Stored);
    EXPECT_EQ(value.re, test.re);
    // Comparing with == treats 0.0 and -0.0 as equal, so the sign of the zero read from "0-j" is
    // not checked.
    EXPECT_EQ(value.im, test.im);
  }
}

// Unlike the real and integer readers, the complex reader writes no -1 marker when it meets a
// keyword. The earlier value stays, so a caller has to look at the outcome to learn that none was
// read.
TEST(ReadComplexValue, NullTextAndKeywordLeaveTargetUnchanged) {
  {
    auto reader = ReaderOver("NULL\n");
    Complex value{3.0, 4.0};
    ReadComplexValue(*reader, value);
    EXPECT_EQ(value.re, 3.0);
    EXPECT_EQ(value.im, 4.0);
  }
  {
    auto reader = ReaderOver("/Anfangsfrequenz\n10\n");
    Complex value{3.0, 4.0};
    EXPECT_EQ(ReadComplexValue(*reader, value), ValueOutcome::KeywordMet);
    EXPECT_EQ(value.re, 3.0);
    EXPECT_EQ(value.im, 4.0);
    EXPECT_EQ(reader->currentKeyword, "Anfangsfrequenz");
  }
  {
    auto reader = ReaderOver("# only a comment\n");
    Complex value{3.0, 4.0};
    EXPECT_EQ(ReadComplexValue(*reader, value), ValueOutcome::NoValue);
    EXPECT_EQ(value.re, 3.0);
  }
}

TEST(ValueSearch, PassesOverCommentsAndEmptyLines) {
  auto reader = ReaderOver("\n# comment\n\n#\n42\n");
  double value = 0.0;
  EXPECT_EQ(ReadRealValue(*reader, value), ValueOutcome::Stored);
  EXPECT_EQ(value, 42.0);
}

// A comment needs its # in the first column, and an empty line must have no characters at all.
// Both texts start with a blank, so their first line is taken as a value without a number and
// gives 0; the 9 is not reached.
TEST(ValueSearch, BlankThenHashIsAValueLine) {
  const char* cases[] = {" # not a comment\n9\n", "   \n9\n"};
  for (const char* text : cases) {
    SCOPED_TRACE(text);
    auto reader = ReaderOver(text);
    double value = 5.0;
    EXPECT_EQ(ReadRealValue(*reader, value), ValueOutcome::Stored);
    EXPECT_EQ(value, 0.0);
  }
}

// When a keyword stands where a value is due, the target gets a marker, -1 for numbers and "NULL"
// for text, and the keyword's name goes into currentKeyword without its slash. The caller can then
// go on with that section.
TEST(ValueSearch, KeywordMetGivesMissingMarkers) {
  {
    auto reader = ReaderOver("/Frequenz\n1k\n");
    double value = 5.0;
    EXPECT_EQ(ReadRealValue(*reader, value), ValueOutcome::KeywordMet);
    EXPECT_EQ(value, -1.0);  // not scaled by the keyword's last letter
    EXPECT_EQ(reader->currentKeyword, "Frequenz");
  }
  {
    auto reader = ReaderOver("/Widerstaende\n");
    std::int32_t value = 5;
    EXPECT_EQ(ReadIntValue(*reader, value), ValueOutcome::KeywordMet);
    EXPECT_EQ(value, -1);
    EXPECT_EQ(reader->currentKeyword, "Widerstaende");
  }
  {
    auto reader = ReaderOver("# c\n/Amplitude\n");
    std::string value = "x";
    EXPECT_EQ(ReadTextValue(*reader, value), ValueOutcome::KeywordMet);
    EXPECT_EQ(value, "NULL");
    EXPECT_EQ(reader->currentKeyword, "Amplitude");
  }
}

// With no value before the end, both the target and currentKeyword keep what they held, so a
// default set earlier survives. The last text, "# c", has no line end and must still count as a
// comment.
TEST(ValueSearch, EndOfFileLeavesTargetUnchanged) {
  const char* cases[] = {"", "\n", "# c\n\n", "# c"};
  for (const char* text : cases) {
    SCOPED_TRACE(text);
    auto reader = ReaderOver(text);
    reader->currentKeyword = "Amplitude";
    double real = 5.0;
    EXPECT_EQ(ReadRealValue(*reader, real), ValueOutcome::NoValue);
    EXPECT_EQ(real, 5.0);
    EXPECT_EQ(reader->currentKeyword, "Amplitude");
    // The first search has used up its stream, so the text reader needs one of its own.
    auto second = ReaderOver(text);
    std::string name = "keep";
    EXPECT_EQ(ReadTextValue(*second, name), ValueOutcome::NoValue);
    EXPECT_EQ(name, "keep");
  }
}

// The same content with either line end must give the same text and the same end-of-file state. In
// the CR LF form the second line is a bare pair and has to pass as empty, or it would be taken as
// the value.
TEST(ValueSearch, CrLfReadsLikeLf) {
  const char* values[] = {"4.7k", "1k-j2u", "12.7", "Amplifier stage"};
  for (const char* value : values) {
    SCOPED_TRACE(value);
    auto lf = ReaderOver(std::string("# c\n\n") + value + "\n");
    auto crlf = ReaderOver(std::string("# c\r\n\r\n") + value + "\r\n");
    std::string a, b;
    EXPECT_EQ(ReadTextValue(*lf, a), ValueOutcome::Stored);
    EXPECT_EQ(ReadTextValue(*crlf, b), ValueOutcome::Stored);
    EXPECT_EQ(a, value);
    EXPECT_EQ(b, value);
    EXPECT_EQ(lf->AtEndOfFile(), crlf->AtEndOfFile());
  }
  auto crlf = ReaderOver("4.7k\r\n");
  double real = 0.0;
  ReadRealValue(*crlf, real);
  EXPECT_EQ(real, 4.7 * 1e3);  // the unit letter is not hidden behind the CR
}

// The text after the CR is dropped before the unit is looked up. If it stayed, the last character
// would be z and the value 4.7 instead of 4700.
TEST(ValueSearch, BareCrEndsTheLine) {
  auto reader = ReaderOver("4.7k\rjunk z\n");
  double value = 0.0;
  ReadRealValue(*reader, value);
  EXPECT_EQ(value, 4.7 * 1e3);
}

TEST(ValueSearch, TextIsCutTo59Characters) {
  const std::string seventy(70, 'a');
  auto reader = ReaderOver(seventy + "\n");
  std::string value;
  EXPECT_EQ(ReadTextValue(*reader, value), ValueOutcome::Stored);
  EXPECT_EQ(value, std::string(59, 'a'));
}

// Blanks and tabs at both ends belong to the text; the line end alone is removed.
TEST(ValueSearch, TextIsNotTrimmed) {
  auto reader = ReaderOver("  Amp stage \t\n");
  std::string value;
  ReadTextValue(*reader, value);
  EXPECT_EQ(value, "  Amp stage \t");
}

// A long line acts as several value lines, each with its own number and unit. Here the first chunk
// takes 89 characters and ends in k, giving 7000; the other 11 end in m and give 0.0025.
TEST(ValueSearch, RealReaderReadsLongLinesIn89CharacterChunks) {
  // 100 characters: "7", 87 blanks, "k" (89 characters), then "2.5", 7 blanks, "m".
  const std::string line = "7" + std::string(87, ' ') + "k" + "2.5" + std::string(7, ' ') + "m";
  ASSERT_EQ(line.size(), 100u);
  auto reader = ReaderOver(line + "\n");
  double first = 0.0, second = 0.0;
  EXPECT_EQ(ReadRealValue(*reader, first), ValueOutcome::Stored);
  EXPECT_EQ(ReadRealValue(*reader, second), ValueOutcome::Stored);
  EXPECT_EQ(first, 7.0 * 1e3);
  EXPECT_EQ(second, 2.5 * 1e-3);
}

// The chunk of 88 is wider than the 59 characters that are kept. Characters 59 to 87 are therefore
// lost, and the second read starts at index 88 with the last 12.
TEST(ValueSearch, TextReaderReadsLongLinesIn88CharacterChunks) {
  std::string line;
  for (int i = 0; i < 100; ++i) {
    line.push_back(static_cast<char>('A' + i % 26));
  }
  auto reader = ReaderOver(line + "\n");
  std::string first, second;
  ReadTextValue(*reader, first);
  ReadTextValue(*reader, second);
  EXPECT_EQ(first, line.substr(0, 59));
  EXPECT_EQ(second, line.substr(88));
}

// The line end left behind by the full chunk comes back as an empty line. The integer search
// passes over it and finds 7, so no false value of 0 appears.
TEST(ValueSearch, ChunkEndingAtCrOfCrLfLeavesOnlyAnEmptyLine) {
  // 88 characters then CR LF: the text reader's chunk is full before the line end.
  const std::string line(88, 'x');
  auto reader = ReaderOver(line + "\r\n7\r\n");
  std::string text;
  std::int32_t number = 0;
  ReadTextValue(*reader, text);
  EXPECT_EQ(ReadIntValue(*reader, number), ValueOutcome::Stored);
  EXPECT_EQ(text, std::string(59, 'x'));
  EXPECT_EQ(number, 7);
}

// The slash and the name together are limited to 59 characters, which leaves 58 for the name.
// FindNextKeyword cuts at the same place, so a long keyword reads alike on both paths.
TEST(ValueSearch, LongKeywordMetByValueReaderIsCutTo58) {
  const std::string keyword(80, 'K');
  auto reader = ReaderOver("/" + keyword + "\n");
  double value = 0.0;
  EXPECT_EQ(ReadRealValue(*reader, value), ValueOutcome::KeywordMet);
  EXPECT_EQ(reader->currentKeyword, std::string(58, 'K'));
}

// A slash counts in the first column only, so "  /NotAtStart" is passed over. At the end of the
// file the old keyword remains, which means the return value has to be checked before
// currentKeyword is used.
TEST(FindNextKeyword, FindsKeywordAndPassesOverOtherLines) {
  auto reader = ReaderOver("# comment\n12\n\n  /NotAtStart\n/Amplitude \n0.1\n");
  EXPECT_TRUE(FindNextKeyword(*reader));
  EXPECT_EQ(reader->currentKeyword, "Amplitude ");  // the trailing blank is kept
  EXPECT_FALSE(FindNextKeyword(*reader));
  EXPECT_EQ(reader->currentKeyword, "Amplitude ");  // unchanged at the end of the file
}

// An empty keyword is a find like any other, so an empty currentKeyword does not mean that the
// search failed.
TEST(FindNextKeyword, SlashAloneIsTheEmptyKeyword) {
  auto reader = ReaderOver("/\n");
  reader->currentKeyword = "x";
  EXPECT_TRUE(FindNextKeyword(*reader));
  EXPECT_EQ(reader->currentKeyword, "");
}

// This search reads narrower chunks than the value readers, which use 89 and 88, so the same long
// line splits at different places depending on who reads it.
TEST(FindNextKeyword, ReadsIn59CharacterChunks) {
  // A comment of 59 characters is followed in the same physical line by "/Amplitude",
  // which the search then reads as a line of its own.
  const std::string comment = "#" + std::string(58, 'c');
  auto reader = ReaderOver(comment + "/Amplitude\n");
  EXPECT_TRUE(FindNextKeyword(*reader));
  EXPECT_EQ(reader->currentKeyword, "Amplitude");

  // A keyword line of 70 characters gives a keyword of its first 58 characters after "/".
  const std::string longKeyword(69, 'k');
  auto second = ReaderOver("/" + longKeyword + "\n");
  EXPECT_TRUE(FindNextKeyword(*second));
  EXPECT_EQ(second->currentKeyword, std::string(58, 'k'));
  EXPECT_FALSE(FindNextKeyword(*second));  // the remaining 11 characters are no keyword line
}

// The indicator tells what the last read ran into, not whether data remains. After "abc\n" it is
// still false though nothing is left, and after "abc" it is true though a line was just delivered.
// A loop should go by the result of ReadChunk; testing the indicator first would drop a last line
// without a line break.
TEST(EndOfFileIndicator, SetByTheReadThatReachesTheEnd) {
  {
    auto reader = ReaderOver("abc\n");
    std::string line;
    EXPECT_FALSE(reader->AtEndOfFile());
    EXPECT_TRUE(reader->ReadChunk(kTextChunk, line));
    EXPECT_EQ(line, "abc\n");
    EXPECT_FALSE(reader->AtEndOfFile());  // last line ends with a line break
    EXPECT_FALSE(reader->ReadChunk(kTextChunk, line));
    EXPECT_TRUE(reader->AtEndOfFile());
  }
  {
    auto reader = ReaderOver("abc");
    std::string line;
    EXPECT_TRUE(reader->ReadChunk(kTextChunk, line));
    EXPECT_EQ(line, "abc");
    EXPECT_TRUE(reader->AtEndOfFile());  // last line without a line break
  }
  {
    // Exactly a full chunk without a line break: the end is not reached by that read.
    auto reader = ReaderOver(std::string(5, 'x'));
    std::string line;
    EXPECT_TRUE(reader->ReadChunk(5, line));
    EXPECT_FALSE(reader->AtEndOfFile());
    EXPECT_FALSE(reader->ReadChunk(5, line));
    EXPECT_TRUE(reader->AtEndOfFile());
  }
  {
    // The CR does not complete the chunk, so the read goes on and meets the end.
    auto reader = ReaderOver("abc\r");  // a final bare CR
    std::string line;
    EXPECT_TRUE(reader->ReadChunk(kTextChunk, line));
    EXPECT_EQ(line, "abc\r");
    EXPECT_TRUE(reader->AtEndOfFile());
  }
}

// The whole line is taken from the stream, but the caller sees just the part before the NUL. "cd"
// is lost, and the next read starts cleanly at "ef".
TEST(ReadChunk, NulByteEndsTheLineAsACString) {
  auto reader = ReaderOver(std::string("ab\0cd\nef\n", 9));
  std::string line;
  EXPECT_TRUE(reader->ReadChunk(kTextChunk, line));
  EXPECT_EQ(line, "ab");
  EXPECT_TRUE(reader->ReadChunk(kTextChunk, line));
  EXPECT_EQ(line, "ef\n");
}

TEST(ReadChunk, CrLfCountsAsOneLineEnd) {
  // Read as a text stream would on a CR LF platform: the pair is one LF character.
  auto reader = ReaderOver("abc\r\nxy\r\n");
  std::string line;
  // The limit of 4 fits "abc" and one LF exactly. If CR and LF counted separately, the LF would be
  // left over and turn up as an extra empty line.
  EXPECT_TRUE(reader->ReadChunk(4, line));
  EXPECT_EQ(line, "abc\n");
  EXPECT_TRUE(reader->ReadChunk(4, line));
  EXPECT_EQ(line, "xy\n");
  EXPECT_FALSE(reader->AtEndOfFile());
  EXPECT_FALSE(reader->ReadChunk(4, line));
  EXPECT_TRUE(reader->AtEndOfFile());
}

// ReadChunk passes a bare CR through, and StripLineEnd cuts there later. The text between the CR
// and the next LF is thus consumed together with the value before it.
TEST(ReadChunk, BareCrStaysInTheChunk) {
  auto reader = ReaderOver("a\rb\n");
  std::string line;
  EXPECT_TRUE(reader->ReadChunk(10, line));
  EXPECT_EQ(line, "a\rb\n");
}

// Four NUL bytes fill the limit of 4, so the first read succeeds with an empty string. An empty
// chunk is therefore no sign of the end of the file.
TEST(ReadChunk, NulBytesCountTowardTheChunk) {
  auto reader = ReaderOver(std::string("\0\0\0\0xy\n", 7));
  std::string line;
  EXPECT_TRUE(reader->ReadChunk(4, line));
  EXPECT_EQ(line, "");
  EXPECT_TRUE(reader->ReadChunk(4, line));
  EXPECT_EQ(line, "xy\n");
}

TEST(ValueSearch, LeadingNulMakesAnEmptyLine) {
  // The literal is split after the NUL because "\05" would be read as one octal escape. The length
  // of 5 keeps the NUL, which would otherwise end the string at once.
  auto reader =
      ReaderOver(std::string("\0"
                             "5\n8\n",
                             5));
  double value = 0.0;
  EXPECT_EQ(ReadRealValue(*reader, value), ValueOutcome::Stored);
  EXPECT_EQ(value, 8.0);
}

TEST(ValueSearch, ReadErrorEndsTheSearch) {
  // A stream opened for writing only fails every read; that must end the search.
  std::FILE* stream = std::tmpfile();
  ASSERT_NE(stream, nullptr);
  // freopen closes the old stream even when it fails, so the skip below leaves nothing to close.
  std::FILE* writeOnly = std::freopen(nullptr, "w", stream);
  if (writeOnly == nullptr) {
    GTEST_SKIP() << "freopen with a new mode is not supported here";
  }
  NetworkFileReader reader(writeOnly);
  double value = 3.0;
  // A failed read sets the error state and not the end-of-file state, so a search that waited for
  // the end of the file would loop forever.
  EXPECT_EQ(ReadRealValue(reader, value), ValueOutcome::NoValue);
  EXPECT_FALSE(FindNextKeyword(reader));
  EXPECT_EQ(value, 3.0);
}

TEST(LineNumber, CountsLineFeedsAndContinuesLongLines) {
  auto reader = ReaderOver("ab\r\ncdefgh\n\nxy");
  std::string line;
  EXPECT_EQ(reader->LineNumber(), 0);
  const struct {
    const char* chunk;
    int line;
    bool startsLine;
    bool endsLine;
  } chunks[] = {
      {"ab\n", 1, true, true}, {"cdef", 2, true, false}, {"gh\n", 2, false, true},
      {"\n", 3, true, true},   {"xy", 4, true, true},
  };
  for (const auto& expected : chunks) {
    SCOPED_TRACE(expected.chunk);
    ASSERT_TRUE(reader->ReadChunk(4, line));
    EXPECT_EQ(line, expected.chunk);
    EXPECT_EQ(reader->LineNumber(), expected.line);
    EXPECT_EQ(reader->ChunkStartedLine(), expected.startsLine);
    EXPECT_EQ(reader->ChunkEndedLine(), expected.endsLine);
  }
  EXPECT_FALSE(reader->ReadChunk(4, line));
  EXPECT_EQ(reader->LineNumber(), 4);  // a read that finds nothing leaves the position alone
}

TEST(FindNextKeyword, CountsTheValueLinesItPassesOver) {
  // The rest of the 70-character line is part of the same line and not counted again.
  auto reader = ReaderOver("# comment\n\n1 2 3\n" + std::string(70, 'x') + "\n/Amplitude\n");
  PassedOver passed;
  ASSERT_TRUE(FindNextKeyword(*reader, &passed));
  EXPECT_EQ(reader->currentKeyword, "Amplitude");
  EXPECT_EQ(reader->LastLineNumber(), 5);
  EXPECT_EQ(passed.count, 2);
  EXPECT_EQ(passed.firstLine, 3);
  EXPECT_EQ(passed.firstText, "1 2 3");
}

TEST(ValueSearch, WarningsGoToTheReadersListWithTheLine) {
  auto reader = ReaderOver("# c\n\n2.2K\n");
  ReadWarnings warnings;
  // The list has to be attached before the read that should report to it. Without one, values are
  // read just the same, as the earlier tests show.
  reader->ReportTo("a.txt", &warnings);
  double value = 0.0;
  EXPECT_EQ(ReadRealValue(*reader, value), ValueOutcome::Stored);
  EXPECT_EQ(value, 2.2);
  ASSERT_EQ(warnings.listed().size(), 1u);
  EXPECT_EQ(FormatDiagnostic(warnings.listed()[0]),
            "a.txt:3: '2.2K' reads as 2.2: 'K' is no unit letter; did you mean k?");
}

// An empty string means there is nothing to report. A trailing blank, as in "5 ", passes without a
// warning although it is no unit letter.
TEST(ValueWarnings, ValuesAsWrittenGiveNone) {
  for (const char* line : {"4.7k", "4.7 k", "1e3", "-3", "0.5u", "5", "5 ", "47p"}) {
    SCOPED_TRACE(line);
    EXPECT_EQ(RealLineWarning(line), "");
  }
  for (const char* line : {"12", "12.7", "-2.9", "7 "}) {
    SCOPED_TRACE(line);
    EXPECT_EQ(IntLineWarning(line), "");
  }
  for (const char* text : {"50", "1k", "-1", "100+j10m", "1k-j2u", "0-j1n", "NULL", "-j5"}) {
    SCOPED_TRACE(text);
    EXPECT_EQ(ComplexTextWarning(text), "");
  }
  // Both inputs are still read, as infinity and as 0; the warning tells the user what the line
  // turned into.
  EXPECT_EQ(RealLineWarning("1e999"), "'1e999' is too large: it reads as infinity");
  EXPECT_EQ(RealLineWarning("   "), "a value line of blanks reads as 0");
}

}  // namespace
