#include "netlist/circuit_name.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

TEST(IsUtf8, ShortestFormsOnly) {
  const struct {
    const char* label;
    std::string text;
    bool utf8;
  } cases[] = {
      {"empty", "", true},
      {"ASCII", "RC low-pass 1k / 1u", true},
      {"sharp s", "Tiefpa\xC3\x9F", true},
      {"euro sign", "\xE2\x82\xAC", true},
      {"emoji", "\xF0\x9F\x98\x80", true},
      {"highest code point", "\xF4\x8F\xBF\xBF", true},
      {"Windows-1252 sharp s", "Tiefpa\xDF", false},
      {"Windows-1252 degree and a letter",
       "\xB0"
       "C",
       false},
      {"lone continuation byte", "\x80", false},
      {"overlong slash", "\xC0\xAF", false},
      {"overlong three bytes", "\xE0\x80\xAF", false},
      {"surrogate", "\xED\xA0\x80", false},
      {"above U+10FFFF", "\xF4\x90\x80\x80", false},
      {"lead byte F5", "\xF5\x80\x80\x80", false},
      {"sequence cut off at the end", "a\xC3", false},
      {"continuation missing inside", "\xE2\x82z", false},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.label);
    EXPECT_EQ(IsUtf8(test.text), test.utf8);
  }
}

// A UTF-8 file used to show "TiefpaÃŸ": every name was read as Windows-1252.
TEST(CircuitNameUtf8, Utf8NameIsShownAsUtf8) {
  EXPECT_EQ(CircuitNameUtf8("Tiefpa\xC3\x9F"), std::optional<std::string>("Tiefpa\xC3\x9F"));
  EXPECT_EQ(CircuitNameUtf8("Stage 1"), std::optional<std::string>("Stage 1"));
}

TEST(CircuitNameUtf8, OtherNamesAreLeftToWindows1252) {
  EXPECT_EQ(CircuitNameUtf8("Tiefpa\xDF"), std::nullopt);
  EXPECT_EQ(CircuitNameUtf8("Verst\xE4rker \x80"), std::nullopt);
}

TEST(CircuitNameUtf8, ACharacterCutByThe59CharacterLimitIsLeftOut) {
  // 57 letters and a two-byte character: the cut at 59 bytes leaves its first byte.
  const std::string cut = std::string(58, 'a') + "\xC3";
  ASSERT_EQ(cut.size(), 59u);
  EXPECT_EQ(CircuitNameUtf8(cut), std::optional<std::string>(std::string(58, 'a')));
  const std::string cutEuro = std::string(57, 'a') + "\xE2\x82";
  EXPECT_EQ(CircuitNameUtf8(cutEuro), std::optional<std::string>(std::string(57, 'a')));
  // A shorter name was not cut: the same bytes are Windows-1252.
  EXPECT_EQ(CircuitNameUtf8(std::string(10, 'a') + "\xC3"), std::nullopt);
  // A byte that is no UTF-8 before the end decides for Windows-1252 all the same.
  EXPECT_EQ(CircuitNameUtf8("\xDF" + std::string(57, 'a') + "\xC3"), std::nullopt);
}

}  // namespace
