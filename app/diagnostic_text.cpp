/*
 * Builds the UTF-8 lines a window shows for fatal errors and warnings: the file name and the text
 * are converted separately, and FormatDiagnostic then joins them with the line number. The error
 * detail and the warning list both take this one path.
 */
#include "app/diagnostic_text.h"

#include "draw/text_encoding.h"
#include "netlist/circuit_name.h"

namespace {

std::string TextUtf8(std::string_view bytes) {
  if (IsUtf8(bytes)) return std::string(bytes);
  return Windows1252ToUtf8(bytes);
}

}  // namespace

std::string DiagnosticUtf8(const Diagnostic& diagnostic, std::string_view label) {
  // Each part on its own: a UTF-8 path may stand beside a Windows-1252 text from the file.
  const Diagnostic utf8{TextUtf8(diagnostic.file), diagnostic.line, TextUtf8(diagnostic.text)};
  return FormatDiagnostic(utf8, label);
}

std::string ErrorDetailUtf8(const FatalErrorException& error) {
  if (!error.hasDetail()) return std::string();
  return DiagnosticUtf8(error.detail());
}

std::vector<std::string> WarningLinesUtf8(const ReadWarnings& warnings) {
  std::vector<std::string> lines;
  for (const Diagnostic& warning : warnings.listed()) lines.push_back(DiagnosticUtf8(warning));
  if (warnings.notListed() > 0) {
    // The counting line has no place of its own, so it takes the last listed warning's file name
    // and line number 0.
    const std::string file = warnings.listed().empty() ? "" : warnings.listed().back().file;
    lines.push_back(DiagnosticUtf8(
        {file, 0, std::to_string(warnings.notListed()) + " more warnings are not listed"}));
  }
  return lines;
}

std::size_t WarningCount(const ReadWarnings& warnings) {
  return warnings.listed().size() + warnings.notListed();
}
