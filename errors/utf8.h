#pragma once

#include <cstddef>
#include <string_view>

// Length of the valid UTF-8 text before an incomplete sequence at the very end, or npos when
// the text holds a byte that is no UTF-8 anywhere else. Shortest forms only, no surrogates,
// nothing above U+10FFFF.
std::size_t ValidUtf8Length(std::string_view text);

// Whether text is valid UTF-8 as ValidUtf8Length judges it, with nothing cut off at the end.
bool IsUtf8(std::string_view text);
