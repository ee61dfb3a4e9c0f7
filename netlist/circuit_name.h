#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "errors/utf8.h"

// Texts of a network file are bytes. A circuit name whose bytes are valid UTF-8 is shown as
// UTF-8; any other name is read as Windows-1252, as files have always been written.

// The name as UTF-8 text when it is to be read as UTF-8; nothing when its bytes are to be read
// as Windows-1252 (callers then use their Windows-1252 conversion). A name that was cut to its
// first 59 bytes may end inside a UTF-8 sequence: that incomplete character is left out.
std::optional<std::string> CircuitNameUtf8(std::string_view name);
