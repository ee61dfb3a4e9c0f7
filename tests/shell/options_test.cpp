// The window program's start-up options: the command line through the toolkit's parser and the
// test switches of the environment.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "app/shell/shell_options.h"

namespace shell_test {
namespace {

ShellOptions Parse(const std::vector<wxString>& words,
                   const std::map<std::string, std::string>& environment = {}) {
  std::vector<wxString> arguments = {"vizerad"};
  arguments.insert(arguments.end(), words.begin(), words.end());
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
  };
  const Case cases[] = {
      {"no arguments", {}, std::nullopt},
      {"one file", {"filter.txt"}, wxString("filter.txt")},
      {"the first of two", {"a.txt", "b.txt"}, wxString("a.txt")},
      {"a switch is passed over", {"-x", "a.txt"}, wxString("a.txt")},
      {"a long switch with a value", {"--size=3", "a.txt"}, wxString("a.txt")},
      {"--help is not known yet", {"--help", "dir/my file.txt"}, wxString("dir/my file.txt")},
      {"an empty word is passed over", {"", "b.txt"}, wxString("b.txt")},
      {"only switches", {"-a", "--b"}, std::nullopt},
      {"after --, a word with a dash is still passed over", {"--", "-a.txt"}, std::nullopt},
      {"after --, a plain word", {"--", "b.txt"}, wxString("b.txt")},
      {"non-ASCII name", {wxString(L"Verst\u00E4rker.txt")}, wxString(L"Verst\u00E4rker.txt")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Parse(c.words).file, c.file);
  }
}

TEST(ShellOptions, TestSwitchesComeFromTheEnvironment) {
  struct Case {
    const char* name;
    std::map<std::string, std::string> environment;
    bool trace;
    std::optional<wxString> autoOpenPath;
  };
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
    EXPECT_EQ(options.autoOpenPath, c.autoOpenPath);
    EXPECT_EQ(options.file, wxString("file.txt"));
  }
}

}  // namespace
}  // namespace shell_test
