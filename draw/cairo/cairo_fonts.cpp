#include "draw/cairo/cairo_fonts.h"

#include <cairo-ft.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <iterator>

namespace cairo_text {

namespace {

bool SameName(std::string_view a, const char* b) {
  std::size_t i = 0;
  for (; i < a.size() && b[i] != '\0'; ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return i == a.size() && b[i] == '\0';
}

// One family to try for a face kind.
struct Candidate {
  const char* family;  // nullptr: take whatever fontconfig offers for "sans-serif"
  bool bold;
  Encoding encoding;
  int width = FC_WIDTH_NORMAL;
  const char* format = nullptr;  // fontconfig's font format to prefer ("CFF"); nullptr: any
};

// Fontconfig alone sends unknown names to a monospaced face on a bare machine, so every kind
// lists the families it accepts, best first, and ends with any sans face at all.
// compat: D5 fallback fonts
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
// The device's default face is narrower than Arial: the information panels' labels fit the
// room before their colons in it. A narrow sans stands in (its OpenType file, which carries the
// cell metrics; the Type 1 copy of the same face has none).
constexpr Candidate kDefaultCandidates[] = {
    {"Nimbus Sans Narrow", false, Encoding::Windows1252, FC_WIDTH_SEMICONDENSED, "CFF"},
    {"DejaVu Sans Condensed", false, Encoding::Windows1252, FC_WIDTH_SEMICONDENSED},
    {"Liberation Sans", false, Encoding::Windows1252},
    {"Arimo", false, Encoding::Windows1252},
    {nullptr, false, Encoding::Windows1252},
};
constexpr Candidate kSymbolCandidates[] = {
    {"Standard Symbols PS", false, Encoding::SymbolFontBytes},
    {"DejaVu Sans", false, Encoding::SymbolToUnicode},
    {"Liberation Sans", false, Encoding::SymbolToUnicode},
    {nullptr, false, Encoding::SymbolToUnicode},
};

// The black face is asked for in pieces placed side by side at fixed distances: the logo gives
// the capitals "ELM" 78 pixels at a cell of 55 before its next piece begins. A stand-in drawn
// in its own proportions is wider than that room, so it is scaled down until they fit.
constexpr const char* kHeavyFitText = "ELM";
constexpr double kHeavyFitRoomPerCell = 78.0 / 55.0;

// Advance of `text` in ems of the face, unhinted; 0 when a glyph is missing.
double AdvanceInEms(FT_Face ft, const char* text) {
  if (ft->units_per_EM == 0) return 0.0;
  double units = 0.0;
  for (const char* c = text; *c != '\0'; ++c) {
    const FT_UInt glyph = FT_Get_Char_Index(ft, static_cast<unsigned char>(*c));
    if (glyph == 0 || FT_Load_Glyph(ft, glyph, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING) != 0) {
      return 0.0;
    }
    units += static_cast<double>(ft->glyph->advance.x);
  }
  return units / ft->units_per_EM;
}

bool HasFamily(FcPattern* match, const char* family) {
  FcChar8* name = nullptr;
  for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &name) == FcResultMatch; ++i) {
    if (SameName(reinterpret_cast<const char*>(name), family)) return true;
  }
  return false;
}

// The matched font as a pattern naming only its file, so that cairo's rendering options come
// from the canvas and not from the machine's fontconfig settings.
// `config` serves the explicit families; "sans-serif" needs the full set-up's aliases.
cairo_font_face_t* MatchFace(FcConfig* config, const Candidate& candidate, std::string& family) {
  if (candidate.family == nullptr) config = nullptr;
  FcPattern* request = FcPatternCreate();
  if (request == nullptr) return nullptr;
  const char* asked = candidate.family != nullptr ? candidate.family : "sans-serif";
  FcPatternAddString(request, FC_FAMILY, reinterpret_cast<const FcChar8*>(asked));
  FcPatternAddInteger(request, FC_WEIGHT, candidate.bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(request, FC_SLANT, FC_SLANT_ROMAN);
  FcPatternAddInteger(request, FC_WIDTH, candidate.width);
  if (candidate.format != nullptr) {
    FcPatternAddString(request, FC_FONTFORMAT, reinterpret_cast<const FcChar8*>(candidate.format));
  }
  FcConfigSubstitute(config, request, FcMatchPattern);
  FcDefaultSubstitute(request);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(config, request, &result);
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

// compat: D5 fallback fonts
FaceKind FaceKindOf(std::string_view faceName) {
  if (SameName(faceName, "Arial")) return FaceKind::Sans;
  if (SameName(faceName, "Times New Roman")) return FaceKind::Serif;
  if (SameName(faceName, "Arial Black")) return FaceKind::Heavy;
  if (SameName(faceName, "Symbol")) return FaceKind::Symbol;
  // compat: D5 "font" and every other unknown name get the narrow default face, not Arial's.
  return FaceKind::Default;
}

// compat: D14 render files find their faces without fontconfig's rule files
std::unique_ptr<FontDirectories> FontDirectories::Create() {
  for (const char* variable : {"FONTCONFIG_FILE", "FONTCONFIG_PATH", "FONTCONFIG_SYSROOT"}) {
    if (std::getenv(variable) != nullptr) return nullptr;
  }
  // The directories and caches of fontconfig's own default configuration file.
  static const char kDirectories[] =
      "<fontconfig>"
      "<dir>/usr/share/fonts</dir>"
      "<dir>/usr/local/share/fonts</dir>"
      "<dir prefix=\"xdg\">fonts</dir>"
      "<dir>~/.fonts</dir>"
      "<cachedir>/var/cache/fontconfig</cachedir>"
      "<cachedir prefix=\"xdg\">fontconfig</cachedir>"
      "<cachedir>~/.fontconfig</cachedir>"
      "</fontconfig>";
  FcConfig* config = FcConfigCreate();
  if (config == nullptr) return nullptr;
  if (!FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8*>(kDirectories),
                                      FcFalse) ||
      !FcConfigBuildFonts(config)) {
    FcConfigDestroy(config);
    return nullptr;
  }
  return std::unique_ptr<FontDirectories>(new FontDirectories(config));
}

FontDirectories::~FontDirectories() {
  FcConfigDestroy(config_);
}

FontCache::FontCache(const cairo_matrix_t& ctm, const FontDirectories* directories)
    : ctm_(ctm),
      config_(directories != nullptr ? directories->config() : nullptr),
      options_(cairo_font_options_create()) {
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
    case FaceKind::Default:
      first = kDefaultCandidates;
      count = std::size(kDefaultCandidates);
      break;
    default: break;
  }
  for (std::size_t i = 0; i < count && face.face == nullptr; ++i) {
    face.face = MatchFace(config_, first[i], face.family);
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
      if (kind == FaceKind::Heavy) {
        // compat: D5 the stand-in for the black face is drawn smaller than its own cell would
        // make it (about a fifth), so that its pieces fit where the layout places them.
        const double fit = AdvanceInEms(ft, kHeavyFitText);
        const double own = 1.0 / (face.winAscent + face.winDescent);
        if (fit > 0.0) face.emPerCell = std::min(own, kHeavyFitRoomPerCell / fit);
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
    if (kind == FaceKind::Default && face.face != nullptr) {
      // The narrow face takes Arial's division of the cell, so that its letters stand as tall
      // as the other texts of the screen; its own cell leaves much room above the capitals.
      const Face& sans = FaceFor(FaceKind::Sans);
      if (sans.face != nullptr) {
        face.winAscent = sans.winAscent;
        face.winDescent = sans.winDescent;
      }
    }
  }
  return face;
}

std::string FontCache::FamilyOf(FaceKind kind) {
  return FaceFor(kind).family;
}

// compat: D4 cell height
const DeviceFont* FontCache::Find(const Font& params) {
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
    const double em = face.emPerCell > 0.0 ? cellHeight * face.emPerCell : cellHeight / cellPerEm;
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
    if (face.emPerCell > 0.0) {
      // A face drawn smaller than its cell sits in the middle of it.
      const double margin = (cellHeight - em * cellPerEm) / 2;
      font.baselineOffset = static_cast<int>(std::floor(margin + em * face.winAscent + 0.5));
    } else {
      font.baselineOffset =
          static_cast<int>(std::floor(cellHeight * face.winAscent / cellPerEm + 0.5));
    }
    font.encoding = face.encoding;
    found = fonts_.emplace(key, font).first;
  }
  lastFace_ = params.face;
  lastHeight_ = params.height;
  last_ = &found->second;
  return last_;
}

}  // namespace cairo_text
