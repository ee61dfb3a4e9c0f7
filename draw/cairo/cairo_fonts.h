#pragma once

// Fonts of the cairo canvas: the face map, GDI cell heights and the text encodings. Included
// only by the cairo backend's own sources.

#include <cairo.h>

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "draw/canvas.h"
#include "draw/text_encoding.h"

typedef struct _FcConfig FcConfig;

namespace cairo_text {

using Encoding = TextEncoding;

// The faces the canvas can draw with; every face name maps to one of them. `Default` stands in
// for a name that no installed face has ("font"), which the device gives its default face.
enum class FaceKind { Sans, Serif, Heavy, Symbol, Default, Count };

FaceKind FaceKindOf(std::string_view faceName);

// Converts the bytes to UTF-8 for a face of the given encoding. Zero bytes are dropped.
inline std::string ToUtf8(std::string_view text, Encoding encoding) {
  return ::ToUtf8(text, encoding);
}

// A font ready to draw: text drawn at (x, y) puts its baseline at y + baselineOffset, so the
// top of the character cell is at y and its bottom at y + cellHeight.
struct DeviceFont {
  cairo_scaled_font_t* scaled = nullptr;  // owned by the cache
  int cellHeight = 0;
  int baselineOffset = 0;
  Encoding encoding = Encoding::Windows1252;
};

// The font directories and caches of a usual fontconfig set-up without its rules: matching
// an explicit family in it is a few lookups in the caches, where fontconfig's full set-up
// first parses some fifty rule files (about 10 ms). The rules only alias names and choose
// rendering options, and the canvas asks for installed families by name and sets its own
// rendering options, so both find the same file. Null when the environment points fontconfig
// at another set-up, or when it cannot be made; users of the canvas then get the full one.
class FontDirectories {
 public:
  static std::unique_ptr<FontDirectories> Create();
  ~FontDirectories();
  FontDirectories(const FontDirectories&) = delete;
  FontDirectories& operator=(const FontDirectories&) = delete;
  FcConfig* config() const { return config_; }

 private:
  explicit FontDirectories(FcConfig* config) : config_(config) {}
  FcConfig* config_;
};

// The fonts one canvas has used. Faces are matched once per kind and scaled fonts made once
// per (kind, height); all are released with the cache.
class FontCache {
 public:
  // `ctm` is the canvas's user-to-device matrix without translation; hinting is done in
  // device space. `directories` is where to look for the
  // explicit families; `directories` (may be null: fontconfig's full set-up) must outlive
  // the cache.
  FontCache(const cairo_matrix_t& ctm, const FontDirectories* directories = nullptr);
  ~FontCache();
  FontCache(const FontCache&) = delete;
  FontCache& operator=(const FontCache&) = delete;

  // nullptr when no face at all could be loaded (no fonts installed).
  const DeviceFont* Find(const Font& font);

  // Name of the family matched for a kind, for tests and diagnostics ("" when none).
  std::string FamilyOf(FaceKind kind);

 private:
  struct Face {
    bool tried = false;
    cairo_font_face_t* face = nullptr;
    double winAscent = 0.8;  // in units of the em
    double winDescent = 0.2;
    // The em per pixel of cell; 0: the cell is winAscent + winDescent, as for every face
    // drawn in its own proportions.
    double emPerCell = 0.0;
    Encoding encoding = Encoding::Windows1252;
    std::string family;
  };
  Face& FaceFor(FaceKind kind);
  void Load(FaceKind kind, Face& face);

  cairo_matrix_t ctm_;
  FcConfig* config_;
  cairo_font_options_t* options_;
  Face faces_[static_cast<int>(FaceKind::Count)];
  std::map<std::pair<int, int>, DeviceFont> fonts_;
  // The last lookup, since texts come in runs of the same font.
  std::string lastFace_;
  int lastHeight_ = 0;
  const DeviceFont* last_ = nullptr;
};

}  // namespace cairo_text
