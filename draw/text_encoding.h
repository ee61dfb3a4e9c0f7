#pragma once

#include <string>
#include <string_view>

// Texts of this program are single bytes: Windows-1252, or the Symbol face's own codes.
enum class TextEncoding {
  Windows1252,      // the usual case: Windows-1252 to Unicode
  SymbolFontBytes,  // a Symbol face whose character map is indexed by the Symbol codes
  SymbolToUnicode,  // Symbol codes translated to Unicode (Greek etc.) for a normal face
};

// Converts the bytes to UTF-8. Zero bytes are dropped. The five codes that Windows-1252 leaves
// undefined stay the C1 controls of the same number.
std::string ToUtf8(std::string_view bytes, TextEncoding encoding);

// compat: D6 Windows-1252 texts
inline std::string Windows1252ToUtf8(std::string_view bytes) {
  return ToUtf8(bytes, TextEncoding::Windows1252);
}
