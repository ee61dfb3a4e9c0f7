#pragma once

#include <string>
#include <string_view>

// Network files, messages and drawn texts are Windows-1252 bytes. The five bytes that
// Windows-1252 leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the C1 controls of the
// same number, as the platform's own conversion does.
std::string Windows1252ToUtf8(std::string_view text);
