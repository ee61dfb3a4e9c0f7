#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "errors/errors.h"

// The reader's diagnostics as a window shows them: UTF-8 text. A file's name and the text
// quoted from it keep their bytes when those are valid UTF-8 and are read as Windows-1252
// otherwise, as the circuit name is.

// "FILE:LINE: TEXT" (see FormatDiagnostic), with the label when one is given.
std::string DiagnosticUtf8(const Diagnostic& diagnostic, std::string_view label = {});

// The detail of a fatal error that a box shows under the fixed message; empty when the error
// has none.
std::string ErrorDetailUtf8(const FatalErrorException& error);

// One line per listed warning, in the reader's order, and a last line that counts the
// warnings beyond the list when there are any.
std::vector<std::string> WarningLinesUtf8(const ReadWarnings& warnings);

// How many warnings there are, listed or not.
std::size_t WarningCount(const ReadWarnings& warnings);
