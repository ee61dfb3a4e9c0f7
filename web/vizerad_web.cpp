// The page's module: a C interface over WebSession, and a text painter that draws with the
// page's canvas (fillText). The page hands the module its callbacks on the Module object.

#include <emscripten/emscripten.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "draw/text_encoding.h"
#include "web/web_session.h"

namespace {

// Face kinds as the page's font table numbers them.
enum class WebFace { Sans = 0, Serif = 1, Heavy = 2, Symbol = 3, Default = 4 };

bool SameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

// As the desktop chooses its faces: "font" and every unknown name draw in the narrow default.
// compat: B3 the desktop's faces
WebFace FaceOf(std::string_view name) {
  if (SameName(name, "Arial")) return WebFace::Sans;
  if (SameName(name, "Times New Roman")) return WebFace::Serif;
  if (SameName(name, "Arial Black")) return WebFace::Heavy;
  if (SameName(name, "Symbol")) return WebFace::Symbol;
  return WebFace::Default;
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
EM_JS(void, vz_js_failure, (const char* message), {
  Module.vzFailure(UTF8ToString(message));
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
// compat: B20 no exception leaves the module
// Every function of the interface that can fail runs its body through this: the failure is
// kept as the session's error, shown in the page's error line, and `failed` returned. (The
// ones that only read a number cannot fail.)
template <typename Result, typename Body>
Result Guarded(WebApp* app, Result failed, Body&& body) {
  return GuardedCall(app->session, failed, std::forward<Body>(body),
                     [](const char* message) { vz_js_failure(message); });
}

// Hands the pixels the canvas changed to the page's canvas.
void Present(WebApp* app) {
  if (RgbaCanvas* canvas = app->session.canvas()) {
    const RgbaBox& changed = canvas->changed();
    RgbaPixels& pixels = canvas->pixels();
    vz_js_present(pixels.words.data(), pixels.width, pixels.height, changed.x0, changed.y0,
                  changed.x1, changed.y1);
    canvas->changed() = RgbaBox{};
  }
}
}  // namespace

extern "C" {

// Null (and the failure shown) when the module has no memory for it.
EMSCRIPTEN_KEEPALIVE WebApp* vz_create() {
  try {
    return new WebApp();
  } catch (...) {
    vz_js_failure("Out of memory");
    return nullptr;
  }
}

EMSCRIPTEN_KEEPALIVE void vz_destroy(WebApp* app) {
  delete app;
}

// compat: B21 a size the page cannot hold is refused before anything is allocated
// Why the page cannot draw a screen of width x height pixels (ScreenSizeProblem), or empty.
EMSCRIPTEN_KEEPALIVE const char* vz_size_problem(WebApp* app, int width, int height) {
  return Guarded(app, static_cast<const char*>(""), [&] {
    app->output = ScreenSizeProblem(width, height);
    return app->output.c_str();
  });
}

// Analyses `path` (of the module's file system; null or empty: no new file) and draws the
// screen into the page's canvas, without the readout cursor (vz_draw_overlay). The mode, the
// frequency axis (0 linear, 1 logarithmic) and the magnitude scale (0 linear, 1 dB) are
// taken after the run; -1 leaves each as the file or the last choice gave it. Returns 1 when
// the run (if any) and the sweep completed.
EMSCRIPTEN_KEEPALIVE int vz_render(WebApp* app, const char* path, int width, int height, int mode,
                                   int frequencyAxis, int magnitudeScale, int reread) {
  return Guarded(app, 0, [&] {
    const std::string file = path != nullptr ? path : "";
    WebViewChoice choice;
    choice.mode = mode;
    choice.frequencyAxis = frequencyAxis;
    choice.magnitudeScale = magnitudeScale;
    choice.reread = reread != 0;
    const bool completed =
        app->session.Render(file.empty() ? nullptr : &file, width, height, choice);
    Present(app);
    return completed ? 1 : 0;
  });
}

// The gestures on the charts, in canvas pixels. Each returns what is to be drawn: 0 nothing
// (also after a failure), 1 the overlay (vz_draw_overlay), 2 the screen (vz_draw_screen, then
// vz_draw_overlay).
EMSCRIPTEN_KEEPALIVE int vz_pointer_moved(WebApp* app, int x, int y) {
  return Guarded(app, 0, [&] { return static_cast<int>(app->session.PointerMoved(x, y)); });
}

EMSCRIPTEN_KEEPALIVE int vz_pointer_left(WebApp* app) {
  return Guarded(app, 0, [&] { return static_cast<int>(app->session.PointerLeft()); });
}

EMSCRIPTEN_KEEPALIVE int vz_press_left(WebApp* app, int x, int y) {
  return Guarded(app, 0, [&] { return static_cast<int>(app->session.PressLeft(x, y)); });
}

EMSCRIPTEN_KEEPALIVE int vz_press_right(WebApp* app, int x, int y) {
  return Guarded(app, 0, [&] { return static_cast<int>(app->session.PressRight(x, y)); });
}

EMSCRIPTEN_KEEPALIVE int vz_release(WebApp* app, int x, int y) {
  return Guarded(app, 0, [&] { return static_cast<int>(app->session.Release(x, y)); });
}

EMSCRIPTEN_KEEPALIVE int vz_wheel(WebApp* app, int x, int y, int rotation) {
  return Guarded(app, 0, [&] { return static_cast<int>(app->session.Wheel(x, y, rotation)); });
}

// Keys as the page numbers them: 0 Left, 1 Right, 2 Home, 3 End, 4 Escape, 5 the reference
// cursor (R and the page's button). -1 when the key was not taken (or failed).
EMSCRIPTEN_KEEPALIVE int vz_key(WebApp* app, int key, int shift) {
  return Guarded(app, -1, [&] {
    static constexpr ChartKey kKeys[] = {ChartKey::Left, ChartKey::Right,  ChartKey::Home,
                                         ChartKey::End,  ChartKey::Escape, ChartKey::Reference};
    if (key < 0 || key >= static_cast<int>(std::size(kKeys))) return -1;
    const std::optional<WebRedraw> redraw = app->session.Key(kKeys[key], shift != 0);
    return redraw ? static_cast<int>(*redraw) : -1;
  });
}

EMSCRIPTEN_KEEPALIVE int vz_reset_zoom(WebApp* app) {
  return Guarded(app, 0, [&] { return static_cast<int>(app->session.ResetZoom()); });
}

// The screen of the model shown, without the overlay. Returns 0 when it could not be
// computed (the error then as after a run).
EMSCRIPTEN_KEEPALIVE int vz_draw_screen(WebApp* app) {
  return Guarded(app, 0, [&] {
    const bool drawn = app->session.RedrawScreen();
    Present(app);
    return drawn ? 1 : 0;
  });
}

EMSCRIPTEN_KEEPALIVE void vz_draw_overlay(WebApp* app) {
  Guarded(app, 0, [&] {
    app->session.DrawOverlay();
    Present(app);
    return 0;
  });
}

EMSCRIPTEN_KEEPALIVE int vz_has_overlay(WebApp* app) {
  return Guarded(app, 0, [&] { return app->session.HasOverlay() ? 1 : 0; });
}

// The readout's text for the status line, as UTF-8; empty off the charts.
EMSCRIPTEN_KEEPALIVE const char* vz_status_text(WebApp* app) {
  return Guarded(app, static_cast<const char*>(""), [&] {
    app->output = ToUtf8(app->session.statusText(), TextEncoding::Windows1252);
    return app->output.c_str();
  });
}

EMSCRIPTEN_KEEPALIVE int vz_frequency_axis(WebApp* app) {
  return app->session.settings().frequencyAxis == FrequencyAxis::Logarithmic ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE int vz_magnitude_scale(WebApp* app) {
  return app->session.settings().magnitudeScale == MagnitudeScale::Decibel ? 1 : 0;
}

// The source frequency moved to, in hertz; NaN while the file's own is shown.
EMSCRIPTEN_KEEPALIVE double vz_source_frequency(WebApp* app) {
  const ViewSettings& settings = app->session.settings();
  return settings.sourceFrequency.value_or(std::nan(""));
}

// compat: B31, B32, B35, B38, B48 the view's switches by the page's names: 1 on, 0 off; the page
// renders next
EMSCRIPTEN_KEEPALIVE void vz_set_view_switch(WebApp* app, const char* name, int on) {
  app->session.SetViewSwitch(name, on != 0);
}

// A switch's value: 1 on, 0 off, -1 for a name that is none.
EMSCRIPTEN_KEEPALIVE int vz_view_switch(WebApp* app, const char* name) {
  const std::optional<bool> on = app->session.ViewSwitch(name);
  return on ? (*on ? 1 : 0) : -1;
}

// compat: B41 the element step: "NAME=VALUES" (UTF-8; empty: the one curve); what is wrong
// with it, or empty. The page renders next.
EMSCRIPTEN_KEEPALIVE const char* vz_set_element_step(WebApp* app, const char* text) {
  return Guarded(app, static_cast<const char*>(""), [&] {
    app->output = app->session.SetElementStep(text);
    return app->output.c_str();
  });
}

// The step as the form shows it, empty without one.
EMSCRIPTEN_KEEPALIVE const char* vz_element_step(WebApp* app) {
  return Guarded(app, static_cast<const char*>(""), [&] {
    app->output = app->session.ElementStepText();
    return app->output.c_str();
  });
}

// The parameters the file offers for a step, one a line.
EMSCRIPTEN_KEEPALIVE const char* vz_step_names(WebApp* app) {
  return Guarded(app, static_cast<const char*>(""), [&] {
    app->output.clear();
    for (const std::string& name : app->session.StepNames()) {
      app->output += name;
      app->output += '\n';
    }
    return app->output.c_str();
  });
}

// compat: B45 the page's tolerances form: "" when taken, else why not; the page renders next.
// The seed comes as text, as a JavaScript number cannot hold every one.
EMSCRIPTEN_KEEPALIVE const char* vz_set_tolerances(WebApp* app, const char* list, int runs,
                                                   int gauss, const char* seed) {
  return Guarded(app, static_cast<const char*>("out of memory"), [&] {
    const ToleranceFormResult form = ReadToleranceForm(
        list, std::to_string(runs),
        gauss != 0 ? ToleranceDistribution::Gauss : ToleranceDistribution::Uniform, seed);
    app->output = form.settings ? app->session.SetTolerances(*form.settings) : form.error;
    return app->output.c_str();
  });
}

EMSCRIPTEN_KEEPALIVE void vz_clear_tolerances(WebApp* app) {
  app->session.ClearTolerances();
}

// The view's tolerance list, "" without tolerances.
EMSCRIPTEN_KEEPALIVE const char* vz_tolerances(WebApp* app) {
  const std::optional<ToleranceSettings>& tolerances = app->session.settings().tolerances;
  return tolerances ? tolerances->list.c_str() : "";
}

// The reference cursor's frequency in hertz; NaN while none is set.
EMSCRIPTEN_KEEPALIVE double vz_reference_frequency(WebApp* app) {
  return app->session.referenceFrequency().value_or(std::nan(""));
}

// 1 while a zoomed range is shown.
EMSCRIPTEN_KEEPALIVE int vz_zoomed(WebApp* app) {
  return app->session.settings().frequencyRange.has_value() ? 1 : 0;
}

// The ends of the zoomed range in hertz (last = 0: the lower one); NaN without a zoom.
EMSCRIPTEN_KEEPALIVE double vz_zoom_end(WebApp* app, int last) {
  const std::optional<ViewSettings::FrequencyRange>& range = app->session.settings().frequencyRange;
  if (!range) return std::nan("");
  return last != 0 ? range->hi : range->lo;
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
  return Guarded(app, static_cast<const char*>(""), [&] {
    const WebError& error = app->session.error();
    app->output = error.consoleLine;
    if (!error.detail.empty()) app->output += "\n" + error.detail;
    return app->output.c_str();
  });
}

// compat: B10 the reader's warnings under the editor
// The reader's warnings about the file last read (WebSession::listedWarnings): how many lines
// the list has, the text of line i as UTF-8 ("FILE:LINE: warning: TEXT"), and the line of the
// network file it is about (0: none). Out of range: an empty text and line 0.
EMSCRIPTEN_KEEPALIVE int vz_warning_count(WebApp* app) {
  return static_cast<int>(app->session.listedWarnings().size());
}

EMSCRIPTEN_KEEPALIVE const char* vz_warning_text(WebApp* app, int i) {
  return Guarded(app, static_cast<const char*>(""), [&] {
    const std::vector<WebWarning>& listed = app->session.listedWarnings();
    app->output = i >= 0 && i < static_cast<int>(listed.size()) ? listed[i].text : "";
    return app->output.c_str();
  });
}

EMSCRIPTEN_KEEPALIVE int vz_warning_line(WebApp* app, int i) {
  const std::vector<WebWarning>& listed = app->session.listedWarnings();
  return i >= 0 && i < static_cast<int>(listed.size()) ? listed[i].line : 0;
}

// compat: B1 browser phases may differ in the last places
// The page's atan is correctly rounded and glibc's is not for about one argument in two
// thousand: there a phase is a few units in the last place away from the desktop's.
EMSCRIPTEN_KEEPALIVE const char* vz_csv(WebApp* app) {
  return Guarded(app, static_cast<const char*>(""), [&] {
    app->output = app->session.Results(OutputFormat::Csv);
    return app->output.c_str();
  });
}

EMSCRIPTEN_KEEPALIVE const char* vz_json(WebApp* app) {
  return Guarded(app, static_cast<const char*>(""), [&] {
    app->output = app->session.Results(OutputFormat::Json);
    return app->output.c_str();
  });
}

}  // extern "C"
