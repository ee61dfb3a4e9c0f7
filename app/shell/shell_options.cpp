#include "app/shell/shell_options.h"

#include <string_view>

namespace {

// The parser refuses a switch it does not know; those are dropped before it sees them, and so
// are the words after the first FILE and empty words.
std::vector<wxString> WordsForTheParser(const std::vector<wxString>& arguments) {
  std::vector<wxString> words;
  if (arguments.empty()) return words;
  words.push_back(arguments[0]);
  bool switches = true;
  bool fileSeen = false;
  for (std::size_t i = 1; i < arguments.size(); ++i) {
    const wxString& word = arguments[i];
    if (switches && word == "--") {
      switches = false;
      continue;
    }
    if (switches && word.StartsWith("-")) {
      // compat: W10 a switch the program does not know is passed over, as it always was.
      if (word == "-h" || word == "--help") words.push_back(word);
      continue;
    }
    if (word.empty() || fileSeen) continue;
    fileSeen = true;
    // After "--" the parser must not take the word for a switch either.
    if (!switches && words.back() != "--") words.push_back("--");
    words.push_back(word);
  }
  return words;
}

}  // namespace

void DescribeCommandLine(wxCmdLineParser& parser) {
  parser.SetSwitchChars("-");
  parser.SetLogo(
      "Vizerad: small-signal analysis of a linear active network, drawn in a window.\n"
      "Without FILE the window asks for a network data file (Ctrl+O).");
  parser.AddSwitch("h", "help", "show this help and exit", wxCMD_LINE_OPTION_HELP);
  parser.AddParam("FILE", wxCMD_LINE_VAL_STRING, wxCMD_LINE_PARAM_OPTIONAL);
  parser.AddUsageText("\nFILE, a network data file, is opened as Open (Ctrl+O) opens one.");
}

ShellOptions ParseShellOptions(const std::vector<wxString>& arguments,
                               const std::function<const char*(const char*)>& environment) {
  ShellOptions options;

  const std::vector<wxString> words = WordsForTheParser(arguments);
  // The parser takes the arguments as the C runtime hands them over.
  std::vector<wxWCharBuffer> buffers;
  std::vector<wxChar*> argv;
  for (const wxString& word : words) buffers.push_back(word.wc_str());
  for (wxWCharBuffer& buffer : buffers) argv.push_back(buffer.data());
  argv.push_back(nullptr);
  wxCmdLineParser parser(static_cast<int>(words.size()), argv.data());
  DescribeCommandLine(parser);
  // Only known switches and at most one word reach the parser: -1 is the help switch, and
  // there is no other error to report.
  const int parsed = parser.Parse(false);
  if (parsed == -1) {
    options.help = true;
  } else if (parsed == 0 && parser.GetParamCount() > 0) {
    options.file = parser.GetParam(0);
  }

  const char* trace = environment("VIZERAD_TRACE");
  options.trace = trace != nullptr && *trace != '\0' && std::string_view(trace) != "0";
  if (const char* autoOpen = environment("VIZERAD_AUTO_OPEN"); autoOpen && *autoOpen) {
    options.autoOpenPath = wxString::FromUTF8(autoOpen);
  }
  return options;
}

wxString ShellUsage() {
  // The usage names the program by its first argument.
  wchar_t name[] = L"vizerad";
  wxChar* argv[] = {name, nullptr};
  wxCmdLineParser parser(1, argv);
  DescribeCommandLine(parser);
  return parser.GetUsageString();
}
