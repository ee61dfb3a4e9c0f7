#pragma once

#include <wx/cmdline.h>
#include <wx/string.h>

#include <functional>
#include <optional>
#include <vector>

// What the window program is started with: the command line and the test switches of the
// environment, read once at start-up and passed down.
struct ShellOptions {
  // The command line's FILE. It becomes the document's name; it is not read.
  std::optional<wxString> file;
  // VIZERAD_TRACE set, not empty and not "0": paints, boxes and the view's geometry are written
  // to standard error with monotonic timestamps (for the start-up benchmark and the process
  // tests).
  bool trace = false;
  // VIZERAD_AUTO_OPEN: after the first paint, the Open command runs once and its dialog
  // answers with this path (for the benchmark and the process tests).
  std::optional<wxString> autoOpenPath;
};

// The window program's command line: one optional FILE. The program knows no switch yet, so
// every argument is taken as a word (see ParseShellOptions); a switch such as --help is
// described here.
void DescribeCommandLine(wxCmdLineParser& parser);

// The options from the program's arguments (`arguments[0]` is the program) and from the
// environment through `environment`, which returns a variable's value or nullptr (getenv in
// the program). The first word that is neither empty nor begins with '-' is the FILE.
ShellOptions ParseShellOptions(const std::vector<wxString>& arguments,
                               const std::function<const char*(const char*)>& environment);
