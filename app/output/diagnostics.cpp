#include "app/output/diagnostics.h"

#include <cerrno>
#include <cstring>

#include "analysis/sweep.h"
#include "draw/text_encoding.h"
#include "netlist/circuit_name.h"
#include "netlist/reader.h"

// compat: F47 a UTF-8 circuit name is no longer read as Windows-1252.
std::string TextAsUtf8(std::string_view bytes) {
  if (std::optional<std::string> utf8 = CircuitNameUtf8(bytes)) {
    return *utf8;
  }
  return Windows1252ToUtf8(bytes);
}

namespace {

Diagnostic NotListed(const ReadWarnings& warnings) {
  const std::string file = warnings.listed().empty() ? "" : warnings.listed().back().file;
  return {file, 0, std::to_string(warnings.notListed()) + " more warnings are not listed"};
}

void WriteLine(const Diagnostic& diagnostic, const char* label, std::FILE* err) {
  const std::string line = TextAsUtf8(FormatDiagnostic(diagnostic, label)) + "\n";
  std::fputs(line.c_str(), err);
}

// Each object is made an object before its members go in (here and in result_formats.cpp): the
// JSON library's operator[] on a null value gives it the object type before it allocates the
// object, so running out of memory there would leave a value that its destructor dereferences.
// compat: L30 out of memory unwinds
nlohmann::ordered_json Entry(const Diagnostic& warning) {
  nlohmann::ordered_json entry = nlohmann::ordered_json::object();
  entry["file"] = TextAsUtf8(warning.file);
  entry["line"] = warning.line;
  entry["text"] = TextAsUtf8(warning.text);
  return entry;
}

}  // namespace

// compat: L5 warnings and an error's detail go to standard error
void WriteWarnings(const ReadWarnings& warnings, std::FILE* err) {
  for (const Diagnostic& warning : warnings.listed()) {
    WriteLine(warning, "warning", err);
  }
  if (warnings.notListed() > 0) {
    WriteLine(NotListed(warnings), "warning", err);
  }
  std::fflush(err);
}

void WriteErrorDetail(const FatalErrorException& error, std::FILE* err) {
  if (error.hasDetail()) {
    WriteLine(error.detail(), "error", err);
    std::fflush(err);
  }
}

nlohmann::ordered_json WarningsJson(const ReadWarnings& warnings) {
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  for (const Diagnostic& warning : warnings.listed()) {
    list.push_back(Entry(warning));
  }
  if (warnings.notListed() > 0) {
    list.push_back(Entry(NotListed(warnings)));
  }
  return list;
}

// compat: L7 a failed write or flush is said on standard error; the caller exits 3
bool WriteOutput(std::string_view text, std::FILE* out, std::FILE* err) {
  errno = 0;
  const bool written = std::fwrite(text.data(), 1, text.size(), out) == text.size();
  const bool flushed = std::fflush(out) == 0;
  if (written && flushed) {
    return true;
  }
  const int error = errno;
  std::fprintf(err, "vizerad-cli: cannot write the output%s%s\n", error != 0 ? ": " : "",
               error != 0 ? std::strerror(error) : "");
  return false;
}
