#include "errors/utf8.h"

namespace {

// Length of the UTF-8 sequence that begins at text[i], or 0 when none begins there. When
// incomplete is given, a sequence that is cut off by the end of the text sets it instead.
std::size_t SequenceLength(std::string_view text, std::size_t i, bool* incomplete) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char lead = byte(i);
  if (lead < 0x80) {
    return 1;
  }
  std::size_t length = 0;
  unsigned char low = 0x80;   // range of the second byte, to exclude overlong forms,
  unsigned char high = 0xBF;  // surrogates and code points above U+10FFFF
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  for (std::size_t k = 1; k < length; ++k) {
    if (i + k >= text.size()) {
      if (incomplete != nullptr) *incomplete = true;
      return 0;
    }
    const unsigned char next = byte(i + k);
    const unsigned char min = k == 1 ? low : 0x80;
    const unsigned char max = k == 1 ? high : 0xBF;
    if (next < min || next > max) {
      return 0;
    }
  }
  return length;
}

}  // namespace

// Length of the valid UTF-8 text before an incomplete sequence at the very end, or npos when
// the text holds a byte that is no UTF-8 anywhere else.
std::size_t ValidUtf8Length(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    bool incomplete = false;
    const std::size_t length = SequenceLength(text, i, &incomplete);
    if (length == 0) {
      return incomplete ? i : std::string_view::npos;
    }
    i += length;
  }
  return i;
}

bool IsUtf8(std::string_view text) {
  return ValidUtf8Length(text) == text.size();
}
