#pragma once

#include <wx/cmdline.h>
#include <wx/string.h>

#include <functional>
#include <optional>
#include <vector>

// What the window program is started with: the command line and the test switches of the
// environment, read once at start-up and passed down.
struct ShellOptions {
  // The command line's FILE, opened as the Open command opens a file.
  std::optional<wxString> file;
  // -h or --help: the usage is printed and the program ends with status 0 (main does this
  // before the toolkit starts, so it needs no display).
  bool help = false;
  // VIZERAD_TRACE set, not empty and not "0": paints, boxes and the view's geometry are written
  // to standard error with monotonic timestamps (for the start-up benchmark and the process
  // tests).
  bool trace = false;
  // VIZERAD_AUTO_OPEN: after the first paint, the Open command runs once and its dialog
  // answers with this path (for the benchmark and the process tests).
  std::optional<wxString> autoOpenPath;
};

// The window program's command line: -h/--help and one optional FILE.
void DescribeCommandLine(wxCmdLineParser& parser);

// The options from the program's arguments (`arguments[0]` is the program) and from the
// environment through `environment`, which returns a variable's value or nullptr (getenv in
// the program). The FILE is the first word that is not empty and not a switch; "--" ends the
// switches, so that a FILE may begin with '-'. Other switches and further words are passed
// over.
ShellOptions ParseShellOptions(const std::vector<wxString>& arguments,
                               const std::function<const char*(const char*)>& environment);

// The text --help prints: what the program is and how it is called.
wxString ShellUsage();
