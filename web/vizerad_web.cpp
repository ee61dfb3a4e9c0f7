// The page's module: a C interface over WebSession, and a text painter that draws with the
// page's canvas (fillText). The page hands the module its callbacks on the Module object.

#include <emscripten/emscripten.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include "cli/result_formats.h"
#include "draw/text_encoding.h"
#include "web/web_session.h"

namespace {

// Face kinds as the page's font table numbers them.
enum class WebFace { Sans = 0, Serif = 1, Heavy = 2, Symbol = 3 };

bool SameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

WebFace FaceOf(std::string_view name) {
  if (SameName(name, "Times New Roman")) return WebFace::Serif;
  if (SameName(name, "Arial Black")) return WebFace::Heavy;
  if (SameName(name, "Symbol")) return WebFace::Symbol;
  return WebFace::Sans;  // "Arial", "font" and every other name
}

// The cell height a font asks for, as the desktop's backend forms it: a positive height is
// the cell, 0 the default of 16 pixels; rounded and kept within 1..2000. (No screen asks
// for a negative height; it is taken by its size.)
int CellHeight(const Font& font) {
  double cell = font.height > 0 ? font.height : font.height < 0 ? -font.height : 16.0;
  cell = std::clamp(std::floor(cell + 0.5), 1.0, 2000.0);
  return static_cast<int>(cell);
}

std::string Utf8Of(std::string_view text, WebFace face) {
  return ToUtf8(
      text, face == WebFace::Symbol ? TextEncoding::SymbolToUnicode : TextEncoding::Windows1252);
}

}  // namespace

// clang-format off
EM_JS(void, vz_js_text, (std::uint32_t* pixels, int width, int height, int cx0, int cy0, int cx1,
                         int cy1, int dx0, int dy0, int dx1, int dy1, int x, int y,
                         const char* text, int face, int cell, unsigned color), {
  Module.vzText(pixels, width, height, [cx0, cy0, cx1, cy1], [dx0, dy0, dx1, dy1], x, y,
                UTF8ToString(text), face, cell, color);
});
EM_JS(int, vz_js_measure, (const char* text, int face, int cell), {
  return Module.vzMeasure(UTF8ToString(text), face, cell);
});
EM_JS(void, vz_js_present, (std::uint32_t* pixels, int width, int height, int dx0, int dy0,
                            int dx1, int dy1), {
  Module.vzPresent(pixels, width, height, [dx0, dy0, dx1, dy1]);
});
// clang-format on

namespace {

class PageTextPainter final : public TextPainter {
 public:
  void Draw(RgbaPixels& pixels, RgbaBox& changed, const RgbaBox& clip, PixelPoint at,
            std::string_view text, const Font& font, ColorWord color) override {
    const WebFace face = FaceOf(font.face);
    const std::string utf8 = Utf8Of(text, face);
    if (utf8.empty()) return;
    vz_js_text(pixels.words.data(), pixels.width, pixels.height, clip.x0, clip.y0, clip.x1, clip.y1,
               changed.x0, changed.y0, changed.x1, changed.y1, at.x, at.y, utf8.c_str(),
               static_cast<int>(face), CellHeight(font), color & 0x00FFFFFFu);
    changed = RgbaBox{};
  }

  TextExtent Measure(std::string_view text, const Font& font) override {
    const WebFace face = FaceOf(font.face);
    const int cell = CellHeight(font);
    if (text.empty()) return {0, cell};
    return {vz_js_measure(Utf8Of(text, face).c_str(), static_cast<int>(face), cell), cell};
  }
};

struct WebApp {
  PageTextPainter text;
  WebSession session{text};
  std::string output;  // the text last handed to the page
};

}  // namespace

namespace {
// The Bode values of the model's sweep; none (written as nan and null) when the two points
// beside the source frequency cannot be analysed, as no exception may leave the page's calls.
BodeValues ModelBodeValues(const AnalysisModel& model) {
  try {
    return ComputeBodeValues(model.network(), model.matrices(), model.results());
  } catch (const FatalErrorException&) {
    return BodeValues{};
  }
}
}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE WebApp* vz_create() {
  return new WebApp();
}

EMSCRIPTEN_KEEPALIVE void vz_destroy(WebApp* app) {
  delete app;
}

// Analyses `path` (of the module's file system; null or empty: no new file) and draws the
// screen into the page's canvas. Returns 1 when the run completed or there was none.
EMSCRIPTEN_KEEPALIVE int vz_render(WebApp* app, const char* path, int width, int height, int mode) {
  const std::string file = path != nullptr ? path : "";
  const bool completed = app->session.Render(file.empty() ? nullptr : &file, width, height, mode);
  if (RgbaCanvas* canvas = app->session.canvas()) {
    const RgbaBox& changed = canvas->changed();
    RgbaPixels& pixels = canvas->pixels();
    vz_js_present(pixels.words.data(), pixels.width, pixels.height, changed.x0, changed.y0,
                  changed.x1, changed.y1);
    canvas->changed() = RgbaBox{};
  }
  return completed ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE int vz_loaded(WebApp* app) {
  return app->session.loaded() ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE int vz_display_mode(WebApp* app) {
  return app->session.displayMode();
}

EMSCRIPTEN_KEEPALIVE int vz_error_present(WebApp* app) {
  return app->session.error().present ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE int vz_error_line(WebApp* app) {
  return app->session.error().line;
}

// The console line, then the detail on a line of its own when there is one.
EMSCRIPTEN_KEEPALIVE const char* vz_error_text(WebApp* app) {
  const WebError& error = app->session.error();
  app->output = error.consoleLine;
  if (!error.detail.empty()) app->output += "\n" + error.detail;
  return app->output.c_str();
}

// compat: browser phases may differ in the last places
// The page's atan is correctly rounded and glibc's is not for about one argument in two
// thousand: there a phase is a few units in the last place away from the desktop's.
EMSCRIPTEN_KEEPALIVE const char* vz_csv(WebApp* app) {
  const AnalysisModel& model = app->session.model();
  app->output = FormatCsv(model.results(), ModelBodeValues(model));
  return app->output.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* vz_json(WebApp* app) {
  const AnalysisModel& model = app->session.model();
  app->output =
      FormatJson(model.network(), model.results(), ModelBodeValues(model), model.warnings());
  return app->output.c_str();
}

}  // extern "C"
