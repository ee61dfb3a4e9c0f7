// The reader's diagnostics as the window shows them: UTF-8, each part read on its own.
#include "app/diagnostic_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(DiagnosticText, EachPartIsUtf8OrReadAsWindows1252) {
  struct Case {
    const char* name;
    Diagnostic diagnostic;
    const char* expected;
  };
  const Case cases[] = {
      {"file, line and text",
       {"amplifier.txt", 23, "'1,5u' is not a number"},
       "amplifier.txt:23: '1,5u' is not a number"},
      {"no line", {"database/OP1.dat", 0, "2 of 3 numbers"}, "database/OP1.dat: 2 of 3 numbers"},
      {"text only", {"", 0, "does not exist"}, "does not exist"},
      // "Tiefpaß" in UTF-8 stays; in Windows-1252 (0xDF) it becomes the same UTF-8.
      {"UTF-8 text",
       {"f.txt", 3, "'Tiefpa\xC3\x9F' is no keyword"},
       "f.txt:3: 'Tiefpa\xC3\x9F' is no keyword"},
      {"Windows-1252 text",
       {"f.txt", 3, "'Tiefpa\xDF' is no keyword"},
       "f.txt:3: 'Tiefpa\xC3\x9F' is no keyword"},
      // A UTF-8 folder name beside a Windows-1252 text: neither spoils the other.
      {"UTF-8 path, Windows-1252 text",
       {"/home/j\xC3\xBCrgen/f.txt", 4, "'1\xB5' reads as 1"},
       "/home/j\xC3\xBCrgen/f.txt:4: '1\xC2\xB5' reads as 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(DiagnosticUtf8(c.diagnostic), c.expected);
  }
  EXPECT_EQ(DiagnosticUtf8({"f.txt", 2, "odd"}, "warning"), "f.txt:2: warning: odd");
}

TEST(DiagnosticText, ErrorDetailIsEmptyWithoutOne) {
  EXPECT_EQ(ErrorDetailUtf8(FatalErrorException(ErrorCode::MatrixNotInvertible)), "");
  EXPECT_EQ(ErrorDetailUtf8(FatalErrorException(ErrorCode::InvalidResistor,
                                                {"r.txt", 21, "'1 2' has no resistor value"})),
            "r.txt:21: '1 2' has no resistor value");
}

TEST(DiagnosticText, WarningLinesListThenCountTheRest) {
  ReadWarnings none;
  EXPECT_TRUE(WarningLinesUtf8(none).empty());
  EXPECT_EQ(WarningCount(none), 0u);

  ReadWarnings two;
  two.Add({"w.txt", 8, "'159,155' reads as 159"});
  two.Add({"w.txt", 21, "'1K' reads as 1"});
  EXPECT_EQ(WarningLinesUtf8(two), (std::vector<std::string>{"w.txt:8: '159,155' reads as 159",
                                                             "w.txt:21: '1K' reads as 1"}));
  EXPECT_EQ(WarningCount(two), 2u);

  // 203 warnings: 200 listed, one line for the 3 beyond the list.
  ReadWarnings many;
  for (int line = 1; line <= 203; ++line) many.Add({"m.txt", line, "odd"});
  const std::vector<std::string> lines = WarningLinesUtf8(many);
  ASSERT_EQ(lines.size(), 201u);
  EXPECT_EQ(lines[199], "m.txt:200: odd");
  EXPECT_EQ(lines[200], "m.txt: 3 more warnings are not listed");
  EXPECT_EQ(WarningCount(many), 203u);
}

}  // namespace
