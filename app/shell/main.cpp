#include <wx/app.h>

#include <cstdio>
#include <vector>

#include "app/shell/shell_options.h"
#include "app/shell/vizerad_app.h"

wxIMPLEMENT_APP_NO_MAIN(VizeradApp);

int main(int argc, char** argv) {
  // --help is answered before the toolkit starts, so it needs no display. Only the switches
  // matter here; the application reads the whole command line again.
  std::vector<wxString> arguments;
  for (int i = 0; i < argc; ++i) arguments.push_back(wxString::FromUTF8(argv[i]));
  if (ParseShellOptions(arguments, [](const char*) { return nullptr; }).help) {
    std::fputs(ShellUsage().utf8_str().data(), stdout);
    return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
  }
  return wxEntry(argc, argv);
}
