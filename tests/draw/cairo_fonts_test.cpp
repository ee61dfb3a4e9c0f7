// The font directories without fontconfig's rules find the faces its full set-up finds.

#include "draw/cairo/cairo_fonts.h"

#include <cairo-ft.h>
#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

#include <string>

namespace {

// The file behind the face the cache drew a kind with ("" when none).
std::string FileOf(cairo_text::FontCache& cache, const char* faceName) {
  // The result is the family and style name that FreeType reports, which stands for the face's
  // identity. A kind that was not found and a face that is not FreeType's both give an empty
  // string.
  const cairo_text::DeviceFont* font = cache.Find(Font{faceName, 17});
  if (font == nullptr) return {};
  cairo_font_face_t* face = cairo_scaled_font_get_font_face(font->scaled);
  FT_Face ft = cairo_ft_scaled_font_lock_face(font->scaled);
  std::string name = ft != nullptr && ft->family_name != nullptr ? ft->family_name : "";
  if (ft != nullptr && ft->style_name != nullptr) name += std::string(" ") + ft->style_name;
  // The names belong to the locked face, so they are copied into the string before the unlock.
  cairo_ft_scaled_font_unlock_face(font->scaled);
  return cairo_font_face_get_type(face) == CAIRO_FONT_TYPE_FT ? name : std::string();
}

TEST(FontDirectories, FindTheFacesOfTheFullSetUp) {
  const std::unique_ptr<cairo_text::FontDirectories> directories =
      cairo_text::FontDirectories::Create();
  ASSERT_NE(directories, nullptr);
  cairo_matrix_t identity;
  cairo_matrix_init_identity(&identity);
  cairo_text::FontCache full(identity);
  // The cache gets a plain pointer. The directories are declared earlier and so are destroyed
  // after it.
  cairo_text::FontCache light(identity, directories.get());
  for (const char* face : {"Arial", "Times New Roman", "Arial Black", "Symbol", "font"}) {
    SCOPED_TRACE(face);
    const std::string expected = FileOf(full, face);
    // Without this, two failed lookups would compare equal and pass.
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(FileOf(light, face), expected);
    const cairo_text::DeviceFont* a = full.Find(Font{face, 17});
    const cairo_text::DeviceFont* b = light.Find(Font{face, 17});
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    // The same face could still be scaled or placed differently, so height, baseline and encoding
    // are compared as well.
    EXPECT_EQ(a->cellHeight, b->cellHeight);
    EXPECT_EQ(a->baselineOffset, b->baselineOffset);
    EXPECT_EQ(a->encoding, b->encoding);
  }
  for (auto kind :
       {cairo_text::FaceKind::Sans, cairo_text::FaceKind::Serif, cairo_text::FaceKind::Heavy,
        cairo_text::FaceKind::Symbol, cairo_text::FaceKind::Default}) {
    SCOPED_TRACE(static_cast<int>(kind));
    EXPECT_EQ(light.FamilyOf(kind), full.FamilyOf(kind));
  }
}

// With FONTCONFIG_FILE set, Create must return null, even though the variable names an ordinary
// path.
TEST(FontDirectories, AnotherSetUpNamedByTheEnvironmentIsLeftToFontconfig) {
  const char* before = std::getenv("FONTCONFIG_FILE");
  // Copied because setenv may invalidate the pointer that getenv returned.
  const std::string saved = before != nullptr ? before : "";
  setenv("FONTCONFIG_FILE", "/etc/fonts/fonts.conf", 1);
  EXPECT_EQ(cairo_text::FontDirectories::Create(), nullptr);
  // The environment belongs to the whole process, so later tests depend on this. An unset variable
  // is removed again, not set to an empty value.
  if (before != nullptr) {
    setenv("FONTCONFIG_FILE", saved.c_str(), 1);
  } else {
    unsetenv("FONTCONFIG_FILE");
  }
}

}  // namespace
