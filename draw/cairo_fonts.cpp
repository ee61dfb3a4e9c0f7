#include "draw/cairo_fonts.h"

#include <cairo-ft.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <iterator>

namespace cairo_text {

namespace {

bool SameName(const std::string& a, const char* b) {
  std::size_t i = 0;
  for (; i < a.size() && b[i] != '\0'; ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return i == a.size() && b[i] == '\0';
}

// clang-format off
// Windows-1252 0x80..0x9F; the five undefined codes stay the C1 controls of the same number.
constexpr char16_t kWindows1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// The Symbol encoding 0x20..0x7F in Unicode: Latin letters become their Greek counterparts
// ("j" is phi, "f" the other phi form), some punctuation becomes mathematical signs.
constexpr char16_t kSymbolLow[96] = {
    0x0020, 0x0021, 0x2200, 0x0023, 0x2203, 0x0025, 0x0026, 0x220B,  // 20
    0x0028, 0x0029, 0x2217, 0x002B, 0x002C, 0x2212, 0x002E, 0x002F,  // 28
    0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037,  // 30
    0x0038, 0x0039, 0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F,  // 38
    0x2245, 0x0391, 0x0392, 0x03A7, 0x0394, 0x0395, 0x03A6, 0x0393,  // 40
    0x0397, 0x0399, 0x03D1, 0x039A, 0x039B, 0x039C, 0x039D, 0x039F,  // 48
    0x03A0, 0x0398, 0x03A1, 0x03A3, 0x03A4, 0x03A5, 0x03C2, 0x03A9,  // 50
    0x039E, 0x03A8, 0x0396, 0x005B, 0x2234, 0x005D, 0x22A5, 0x005F,  // 58
    0x203E, 0x03B1, 0x03B2, 0x03C7, 0x03B4, 0x03B5, 0x03D5, 0x03B3,  // 60
    0x03B7, 0x03B9, 0x03C6, 0x03BA, 0x03BB, 0x03BC, 0x03BD, 0x03BF,  // 68
    0x03C0, 0x03B8, 0x03C1, 0x03C3, 0x03C4, 0x03C5, 0x03D6, 0x03C9,  // 70
    0x03BE, 0x03C8, 0x03B6, 0x007B, 0x007C, 0x007D, 0x223C, 0x007F,  // 78
};

// The Symbol encoding 0xA0..0xFF; 0xF0 has no Unicode counterpart and shows as '?'.
constexpr char16_t kSymbolHigh[96] = {
    0x20AC, 0x03D2, 0x2032, 0x2264, 0x2044, 0x221E, 0x0192, 0x2663,  // A0
    0x2666, 0x2665, 0x2660, 0x2194, 0x2190, 0x2191, 0x2192, 0x2193,  // A8
    0x00B0, 0x00B1, 0x2033, 0x2265, 0x00D7, 0x221D, 0x2202, 0x2022,  // B0
    0x00F7, 0x2260, 0x2261, 0x2248, 0x2026, 0x23D0, 0x23AF, 0x21B5,  // B8
    0x2135, 0x2111, 0x211C, 0x2118, 0x2297, 0x2295, 0x2205, 0x2229,  // C0
    0x222A, 0x2283, 0x2287, 0x2284, 0x2282, 0x2286, 0x2208, 0x2209,  // C8
    0x2220, 0x2207, 0x00AE, 0x00A9, 0x2122, 0x220F, 0x221A, 0x22C5,  // D0
    0x00AC, 0x2227, 0x2228, 0x21D4, 0x21D0, 0x21D1, 0x21D2, 0x21D3,  // D8
    0x25CA, 0x2329, 0x00AE, 0x00A9, 0x2122, 0x2211, 0x239B, 0x239C,  // E0
    0x239D, 0x23A1, 0x23A2, 0x23A3, 0x23A7, 0x23A8, 0x23A9, 0x23AA,  // E8
    0x003F, 0x232A, 0x222B, 0x2320, 0x23AE, 0x2321, 0x239E, 0x239F,  // F0
    0x23A0, 0x23A4, 0x23A5, 0x23A6, 0x23AB, 0x23AC, 0x23AD, 0x003F,  // F8
};
// clang-format on

void AppendUtf8(std::string& out, char32_t code) {
  if (code < 0x80) {
    out.push_back(static_cast<char>(code));
  } else if (code < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (code >> 6)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xE0 | (code >> 12)));
    out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  }
}

char32_t DecodeByte(unsigned char byte, Encoding encoding) {
  switch (encoding) {
    case Encoding::Windows1252:
      return byte >= 0x80 && byte < 0xA0 ? kWindows1252High[byte - 0x80] : byte;
    case Encoding::SymbolFontBytes:
      // The face's character map is indexed by the Symbol codes themselves.
      return byte;
    case Encoding::SymbolToUnicode:
      if (byte >= 0x20 && byte < 0x80) return kSymbolLow[byte - 0x20];
      if (byte >= 0xA0) return kSymbolHigh[byte - 0xA0];
      return byte < 0x20 ? byte : U'?';
  }
  return byte;
}

// One family to try for a face kind.
struct Candidate {
  const char* family;  // nullptr: take whatever fontconfig offers for "sans-serif"
  bool bold;
  Encoding encoding;
};

// Fontconfig alone sends unknown names to a monospaced face on a bare machine, so every kind
// lists the families it accepts, best first, and ends with any sans face at all.
constexpr Candidate kSansCandidates[] = {
    {"Liberation Sans", false, Encoding::Windows1252},
    {"Arimo", false, Encoding::Windows1252},
    {"DejaVu Sans", false, Encoding::Windows1252},
    {nullptr, false, Encoding::Windows1252},
};
constexpr Candidate kSerifCandidates[] = {
    {"Liberation Serif", false, Encoding::Windows1252},
    {"Tinos", false, Encoding::Windows1252},
    {"DejaVu Serif", false, Encoding::Windows1252},
    {"Liberation Sans", false, Encoding::Windows1252},
    {nullptr, false, Encoding::Windows1252},
};
constexpr Candidate kHeavyCandidates[] = {
    {"DejaVu Sans", true, Encoding::Windows1252},
    {"Liberation Sans", true, Encoding::Windows1252},
    {nullptr, true, Encoding::Windows1252},
};
constexpr Candidate kSymbolCandidates[] = {
    {"Standard Symbols PS", false, Encoding::SymbolFontBytes},
    {"DejaVu Sans", false, Encoding::SymbolToUnicode},
    {"Liberation Sans", false, Encoding::SymbolToUnicode},
    {nullptr, false, Encoding::SymbolToUnicode},
};

bool HasFamily(FcPattern* match, const char* family) {
  FcChar8* name = nullptr;
  for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &name) == FcResultMatch; ++i) {
    if (SameName(reinterpret_cast<const char*>(name), family)) return true;
  }
  return false;
}

// The matched font as a pattern naming only its file, so that cairo's rendering options come
// from the device and not from the machine's fontconfig settings.
cairo_font_face_t* MatchFace(const Candidate& candidate, std::string& family) {
  FcPattern* request = FcPatternCreate();
  if (request == nullptr) return nullptr;
  const char* asked = candidate.family != nullptr ? candidate.family : "sans-serif";
  FcPatternAddString(request, FC_FAMILY, reinterpret_cast<const FcChar8*>(asked));
  FcPatternAddInteger(request, FC_WEIGHT, candidate.bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(request, FC_SLANT, FC_SLANT_ROMAN);
  FcPatternAddInteger(request, FC_WIDTH, FC_WIDTH_NORMAL);
  FcConfigSubstitute(nullptr, request, FcMatchPattern);
  FcDefaultSubstitute(request);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, request, &result);
  FcPatternDestroy(request);
  if (match == nullptr) return nullptr;

  cairo_font_face_t* face = nullptr;
  FcChar8* file = nullptr;
  int index = 0;
  if ((candidate.family == nullptr || HasFamily(match, candidate.family)) &&
      FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
    FcPatternGetInteger(match, FC_INDEX, 0, &index);
    FcPattern* exact = FcPatternCreate();
    if (exact != nullptr) {
      FcPatternAddString(exact, FC_FILE, file);
      FcPatternAddInteger(exact, FC_INDEX, index);
      face = cairo_ft_font_face_create_for_pattern(exact);
      FcPatternDestroy(exact);
      if (cairo_font_face_status(face) != CAIRO_STATUS_SUCCESS) {
        cairo_font_face_destroy(face);
        face = nullptr;
      } else {
        FcChar8* name = nullptr;
        if (FcPatternGetString(match, FC_FAMILY, 0, &name) == FcResultMatch) {
          family = reinterpret_cast<const char*>(name);
        }
      }
    }
  }
  FcPatternDestroy(match);
  return face;
}

}  // namespace

FaceKind FaceKindOf(const std::string& faceName) {
  if (SameName(faceName, "Arial")) return FaceKind::Sans;
  if (SameName(faceName, "Times New Roman")) return FaceKind::Serif;
  if (SameName(faceName, "Arial Black")) return FaceKind::Heavy;
  if (SameName(faceName, "Symbol")) return FaceKind::Symbol;
  return FaceKind::Sans;  // "font" and every other name
}

std::string ToUtf8(const char* text, int count, Encoding encoding) {
  std::string out;
  out.reserve(static_cast<std::size_t>(std::max(count, 0)) + 8);
  for (int i = 0; i < count; ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte == 0) continue;
    AppendUtf8(out, DecodeByte(byte, encoding));
  }
  return out;
}

FontCache::FontCache(const cairo_matrix_t& ctm) : ctm_(ctm), options_(cairo_font_options_create()) {
  ctm_.x0 = 0;
  ctm_.y0 = 0;
  // Glyph advances are whole device pixels (hinted metrics), so a measured width is exactly
  // the width drawn. Outlines are hinted fully, which keeps stems and the baseline on whole
  // pixels at every size (light hinting lets a glyph spill half a pixel below its baseline
  // at some sizes), and anti-aliased in grey.
  cairo_font_options_set_antialias(options_, CAIRO_ANTIALIAS_GRAY);
  cairo_font_options_set_subpixel_order(options_, CAIRO_SUBPIXEL_ORDER_DEFAULT);
  cairo_font_options_set_hint_style(options_, CAIRO_HINT_STYLE_FULL);
  cairo_font_options_set_hint_metrics(options_, CAIRO_HINT_METRICS_ON);
}

FontCache::~FontCache() {
  for (auto& entry : fonts_) cairo_scaled_font_destroy(entry.second.scaled);
  for (Face& face : faces_) {
    if (face.face != nullptr) cairo_font_face_destroy(face.face);
  }
  cairo_font_options_destroy(options_);
}

void FontCache::Load(FaceKind kind, Face& face) {
  const Candidate* first = kSansCandidates;
  std::size_t count = std::size(kSansCandidates);
  switch (kind) {
    case FaceKind::Serif:
      first = kSerifCandidates;
      count = std::size(kSerifCandidates);
      break;
    case FaceKind::Heavy:
      first = kHeavyCandidates;
      count = std::size(kHeavyCandidates);
      break;
    case FaceKind::Symbol:
      first = kSymbolCandidates;
      count = std::size(kSymbolCandidates);
      break;
    default: break;
  }
  for (std::size_t i = 0; i < count && face.face == nullptr; ++i) {
    face.face = MatchFace(first[i], face.family);
    face.encoding = first[i].encoding;
  }
  if (face.face == nullptr) {
    // No fontconfig match at all: cairo's own choice, with a nominal cell.
    face.face = cairo_toy_font_face_create(
        "sans-serif", CAIRO_FONT_SLANT_NORMAL,
        kind == FaceKind::Heavy ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    face.family.clear();
    if (kind == FaceKind::Symbol) face.encoding = Encoding::SymbolToUnicode;
    if (cairo_font_face_status(face.face) != CAIRO_STATUS_SUCCESS) {
      cairo_font_face_destroy(face.face);
      face.face = nullptr;
      return;
    }
  }
  // The cell is usWinAscent + usWinDescent of the OS/2 table, as on the platform; faces
  // without that table use their ascender and descender.
  cairo_matrix_t unit;
  cairo_matrix_init_scale(&unit, 100, 100);
  cairo_matrix_t identity;
  cairo_matrix_init_identity(&identity);
  cairo_scaled_font_t* probe = cairo_scaled_font_create(face.face, &unit, &identity, options_);
  if (cairo_scaled_font_status(probe) == CAIRO_STATUS_SUCCESS) {
    if (FT_Face ft = cairo_ft_scaled_font_lock_face(probe)) {
      const double unitsPerEm = ft->units_per_EM > 0 ? ft->units_per_EM : 1000.0;
      const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(ft, FT_SFNT_OS2));
      double ascent = 0, descent = 0;
      if (os2 != nullptr && os2->version != 0xFFFF && os2->usWinAscent + os2->usWinDescent > 0) {
        ascent = os2->usWinAscent;
        descent = os2->usWinDescent;
      } else if (ft->ascender - ft->descender > 0) {
        ascent = ft->ascender;
        descent = -ft->descender;
      }
      if (ascent + descent > 0) {
        face.winAscent = ascent / unitsPerEm;
        face.winDescent = descent / unitsPerEm;
      }
      cairo_ft_scaled_font_unlock_face(probe);
    }
  }
  cairo_scaled_font_destroy(probe);
}

FontCache::Face& FontCache::FaceFor(FaceKind kind) {
  Face& face = faces_[static_cast<int>(kind)];
  if (!face.tried) {
    face.tried = true;
    Load(kind, face);
  }
  return face;
}

std::string FontCache::FamilyOf(FaceKind kind) {
  return FaceFor(kind).family;
}

const DeviceFont* FontCache::Find(const FontParams& params) {
  if (last_ != nullptr && params.height == lastHeight_ && params.face == lastFace_) return last_;
  const FaceKind kind = FaceKindOf(params.face);
  Face& face = FaceFor(kind);
  if (face.face == nullptr) return nullptr;
  const double cellPerEm = face.winAscent + face.winDescent;
  // A positive height is the cell, a negative one the em (character height), 0 the default.
  double cell = params.height > 0   ? params.height
                : params.height < 0 ? -static_cast<double>(params.height) * cellPerEm
                                    : 16.0;
  cell = std::clamp(std::floor(cell + 0.5), 1.0, 2000.0);
  const int cellHeight = static_cast<int>(cell);
  const auto key = std::make_pair(static_cast<int>(kind), cellHeight);
  auto found = fonts_.find(key);
  if (found == fonts_.end()) {
    const double em = cellHeight / cellPerEm;
    cairo_matrix_t size;
    cairo_matrix_init_scale(&size, em, em);
    cairo_scaled_font_t* scaled = cairo_scaled_font_create(face.face, &size, &ctm_, options_);
    if (cairo_scaled_font_status(scaled) != CAIRO_STATUS_SUCCESS) {
      cairo_scaled_font_destroy(scaled);
      return nullptr;
    }
    DeviceFont font;
    font.scaled = scaled;
    font.cellHeight = cellHeight;
    font.baselineOffset =
        static_cast<int>(std::floor(cellHeight * face.winAscent / cellPerEm + 0.5));
    font.encoding = face.encoding;
    found = fonts_.emplace(key, font).first;
  }
  lastFace_ = params.face;
  lastHeight_ = params.height;
  last_ = &found->second;
  return last_;
}

}  // namespace cairo_text
