#include "app/shell/shell_options.h"

#include <string_view>

void DescribeCommandLine(wxCmdLineParser& parser) {
  // compat: arguments that look like switches are passed over rather than refused, as the
  // program always did; no switch character makes every argument reach the list as a word.
  parser.SetSwitchChars(wxEmptyString);
  parser.AddParam("FILE", wxCMD_LINE_VAL_STRING,
                  wxCMD_LINE_PARAM_OPTIONAL | wxCMD_LINE_PARAM_MULTIPLE);
}

ShellOptions ParseShellOptions(const std::vector<wxString>& arguments,
                               const std::function<const char*(const char*)>& environment) {
  ShellOptions options;

  // The parser takes the arguments as the C runtime hands them over.
  std::vector<wxWCharBuffer> buffers;
  std::vector<wxChar*> argv;
  for (const wxString& argument : arguments) buffers.push_back(argument.wc_str());
  for (wxWCharBuffer& buffer : buffers) argv.push_back(buffer.data());
  argv.push_back(nullptr);
  wxCmdLineParser parser(static_cast<int>(arguments.size()), argv.data());
  DescribeCommandLine(parser);
  // Without switches every word is accepted; there is no error to report.
  if (parser.Parse(false) == 0) {
    for (std::size_t i = 0; i < parser.GetParamCount(); ++i) {
      const wxString word = parser.GetParam(i);
      if (!word.empty() && word[0] != '-') {
        options.file = word;
        break;
      }
    }
  }

  const char* trace = environment("VIZERAD_TRACE");
  options.trace = trace != nullptr && *trace != '\0' && std::string_view(trace) != "0";
  if (const char* autoOpen = environment("VIZERAD_AUTO_OPEN"); autoOpen && *autoOpen) {
    options.autoOpenPath = wxString::FromUTF8(autoOpen);
  }
  return options;
}
