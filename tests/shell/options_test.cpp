// The window program's start-up options: the command line through the toolkit's parser and the
// test switches of the environment.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "app/shell/shell_options.h"

namespace shell_test {
namespace {

// Feeds ParseShellOptions a word list and a map in place of the process environment, so a case
// does not depend on the variables set where the tests run. "vizerad" goes in front as the program
// name, which is not a candidate for the file: with no further words the file stays empty.
ShellOptions Parse(const std::vector<wxString>& words,
                   const std::map<std::string, std::string>& environment = {}) {
  std::vector<wxString> arguments = {"vizerad"};
  arguments.insert(arguments.end(), words.begin(), words.end());
  // An unset variable gives nullptr and a set but empty one gives "", so the parser can be tried
  // with both. The pointers lead into the map and hold for the length of the call.
  return ParseShellOptions(arguments, [&](const char* name) -> const char* {
    const auto found = environment.find(name);
    return found == environment.end() ? nullptr : found->second.c_str();
  });
}

TEST(ShellOptions, FileIsTheFirstWordThatIsNoSwitch) {
  struct Case {
    const char* name;
    std::vector<wxString> words;
    std::optional<wxString> file;
    bool help;
  };
  // Empty words and words with a leading dash are skipped until `--`, after which the next word is
  // the file whatever it looks like. Help outranks the file: "dir/my file.txt" followed by --help
  // yields help and no file, although the name came first.
  const Case cases[] = {
      {"no arguments", {}, std::nullopt, false},
      {"one file", {"filter.txt"}, wxString("filter.txt"), false},
      {"the first of two", {"a.txt", "b.txt"}, wxString("a.txt"), false},
      {"a switch is passed over", {"-x", "a.txt"}, wxString("a.txt"), false},
      {"a long switch with a value", {"--size=3", "a.txt"}, wxString("a.txt"), false},
      {"an empty word is passed over", {"", "b.txt"}, wxString("b.txt"), false},
      {"only switches", {"-a", "--b"}, std::nullopt, false},
      {"a lone dash is passed over", {"-", "b.txt"}, wxString("b.txt"), false},
      // --help was taken for an unknown word and passed over.
      {"--help", {"--help"}, std::nullopt, true},
      {"-h", {"-h"}, std::nullopt, true},
      {"--help beside a file", {"dir/my file.txt", "--help"}, std::nullopt, true},
      {"a switch after the file", {"a.txt", "-x"}, wxString("a.txt"), false},
      {"after --, a word with a dash is the file", {"--", "-a.txt"}, wxString("-a.txt"), false},
      {"after --, --help is the file", {"--", "--help"}, wxString("--help"), false},
      {"after --, a plain word", {"--", "b.txt"}, wxString("b.txt"), false},
      {"non-ASCII name",
       {wxString(L"Verst\u00E4rker.txt")},
       wxString(L"Verst\u00E4rker.txt"),
       false},
  };
  for (const Case& c : cases) {
    // Adds the case's name to a failure message; the EXPECTs let the remaining cases run.
    SCOPED_TRACE(c.name);
    const ShellOptions options = Parse(c.words);
    EXPECT_EQ(options.file, c.file);
    EXPECT_EQ(options.help, c.help);
  }
}

TEST(ShellOptions, UsageNamesTheProgramTheHelpSwitchAndTheFile) {
  // Looks for fragments, so the wording around them may change, but the usage line must match up
  // to its line break.
  const std::string usage = ShellUsage().utf8_string();
  EXPECT_NE(usage.find("Usage: vizerad [-h] [FILE]\n"), std::string::npos) << usage;
  EXPECT_NE(usage.find("-h, --help"), std::string::npos) << usage;
  EXPECT_NE(usage.find("network data file"), std::string::npos) << usage;
}

TEST(ShellOptions, TestSwitchesComeFromTheEnvironment) {
  struct Case {
    const char* name;
    std::map<std::string, std::string> environment;
    bool trace;
    std::optional<wxString> autoOpenPath;
  };
  // Tracing is off when the variable is unset, empty or "0", and on for "1" and "yes". An empty
  // auto-open path counts as none.
  const Case cases[] = {
      {"neither", {}, false, std::nullopt},
      {"trace 1", {{"VIZERAD_TRACE", "1"}}, true, std::nullopt},
      {"trace yes", {{"VIZERAD_TRACE", "yes"}}, true, std::nullopt},
      {"trace 0", {{"VIZERAD_TRACE", "0"}}, false, std::nullopt},
      {"trace empty", {{"VIZERAD_TRACE", ""}}, false, std::nullopt},
      {"auto-open empty", {{"VIZERAD_AUTO_OPEN", ""}}, false, std::nullopt},
      {"auto-open UTF-8",
       {{"VIZERAD_AUTO_OPEN", "/tmp/Verst\xC3\xA4rker.txt"}, {"VIZERAD_TRACE", "1"}},
       true,
       wxString(L"/tmp/Verst\u00E4rker.txt")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ShellOptions options = Parse({"file.txt"}, c.environment);
    EXPECT_EQ(options.trace, c.trace);
    // The bytes C3 A4 must arrive as the single character U+00E4, which requires decoding the
    // variable as UTF-8.
    EXPECT_EQ(options.autoOpenPath, c.autoOpenPath);
    // The word from the command line stays the file even when an auto-open path is set; the two
    // are kept apart.
    EXPECT_EQ(options.file, wxString("file.txt"));
  }
}

}  // namespace
}  // namespace shell_test
