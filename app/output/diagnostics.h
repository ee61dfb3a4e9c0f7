#pragma once

#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "errors/errors.h"

// What vizerad-cli says beside its results: the reader's warnings and an error's detail on
// standard error, the warnings in the JSON output, and checked writes of the results.

// Text of a network file as UTF-8: its bytes when they are UTF-8 (CircuitNameUtf8,
// netlist/circuit_name.h), else the bytes read as Windows-1252.
std::string TextAsUtf8(std::string_view bytes);

// "FILE:LINE: warning: TEXT", one line each, and one line for the warnings not listed.
void WriteWarnings(const ReadWarnings& warnings, std::FILE* err);

// "FILE:LINE: error: TEXT" when the error has a detail; nothing otherwise.
void WriteErrorDetail(const FatalErrorException& error, std::FILE* err);

// The "warnings" member of the JSON output: one object {"file", "line", "text"} a warning
// (line 0 when the warning is about no single line), and one for the warnings not listed.
nlohmann::ordered_json WarningsJson(const ReadWarnings& warnings);

// Writes text whole and flushes out. On failure says so on err and returns false.
bool WriteOutput(std::string_view text, std::FILE* out, std::FILE* err);
