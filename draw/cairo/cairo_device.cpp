#include "draw/cairo/cairo_device.h"
#include "draw/cairo/cairo_png.h"

#include <cairo-pdf.h>
#include <cairo-svg.h>
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include "draw/cairo/cairo_fonts.h"
#include "draw/cairo/cairo_raster.h"

namespace {

// A fresh device context's background colour; used by an opaque background mode.
constexpr ColorWord kDefaultBackground = RgbWord(255, 255, 255);
constexpr int kPenDash = 1;
constexpr int kPenDashDot = 3;
constexpr int kPenDashDotDot = 4;
constexpr int kPenNull = 5;

void SetSource(cairo_t* cr, ColorWord color) {
  cairo_set_source_rgb(cr, RedOf(color) / 255.0, GreenOf(color) / 255.0, BlueOf(color) / 255.0);
}

int ClampToInt(double value) {
  return static_cast<int>(std::clamp(value, -1.0e9, 1.0e9));
}

// Writes straight into the pixels of an image surface the device owns.
class MemorySink final : public raster::PixelSink {
  // Both image formats take 0xAARRGGBB words; RGB24 ignores the top byte.
  static std::uint32_t Word(ColorWord color) {
    return 0xFF000000u | (static_cast<std::uint32_t>(RedOf(color)) << 16) |
           (static_cast<std::uint32_t>(GreenOf(color)) << 8) |
           static_cast<std::uint32_t>(BlueOf(color));
  }

 public:
  explicit MemorySink(cairo_surface_t* image)
      : data_(reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(image))),
        stride_(cairo_image_surface_get_stride(image) / 4),
        surface_{0, 0, cairo_image_surface_get_width(image), cairo_image_surface_get_height(image)},
        bounds_(surface_) {}

  void SetClip(const std::optional<raster::PixelBox>& clip) {
    bounds_ = clip ? raster::Intersect(surface_, *clip) : surface_;
  }

  void FillBox(int x, int y, int width, int height, ColorWord color) override {
    const raster::PixelBox box = raster::Intersect({x, y, x + width, y + height}, bounds_);
    if (box.Empty() || data_ == nullptr) return;
    const std::uint32_t word = Word(color);
    for (int row = box.y0; row < box.y1; ++row) {
      std::uint32_t* line = data_ + static_cast<std::ptrdiff_t>(row) * stride_;
      std::fill(line + box.x0, line + box.x1, word);
    }
  }

  void FillBoxes(const raster::PixelBox* boxes, int count, ColorWord color) override {
    if (data_ == nullptr) return;
    const std::uint32_t word = Word(color);
    for (int i = 0; i < count; ++i) {
      const raster::PixelBox box = raster::Intersect(boxes[i], bounds_);
      if (box.Empty()) continue;
      for (int row = box.y0; row < box.y1; ++row) {
        std::uint32_t* line = data_ + static_cast<std::ptrdiff_t>(row) * stride_;
        for (int x = box.x0; x < box.x1; ++x) line[x] = word;
      }
    }
  }

  raster::PixelBox Bounds() const override { return bounds_; }

  std::uint32_t At(int x, int y) const {
    if (data_ == nullptr || x < surface_.x0 || x >= surface_.x1 || y < surface_.y0 ||
        y >= surface_.y1) {
      return 0;
    }
    return data_[static_cast<std::ptrdiff_t>(y) * stride_ + x] & 0x00FFFFFFu;
  }

 private:
  std::uint32_t* data_;
  int stride_;
  raster::PixelBox surface_;
  raster::PixelBox bounds_;
};

// Paints whole-pixel boxes as cairo rectangles; used for vector surfaces and for contexts the
// device does not own. Boxes of one colour collect into one path across primitives (opaque
// boxes of one colour give the same pixels filled together or apart); the path is filled
// when the colour changes, before text, when the clip changes and at Sync.
class PathSink final : public raster::PixelSink {
 public:
  explicit PathSink(cairo_t* cr) : cr_(cr) {}

  void FillBox(int x, int y, int width, int height, ColorWord color) override {
    const raster::PixelBox box = raster::Intersect({x, y, x + width, y + height}, bounds_);
    if (box.Empty()) return;
    if (pending_ && color != color_) Commit();
    pending_ = true;
    color_ = color;
    cairo_rectangle(cr_, box.x0, box.y0, box.x1 - box.x0, box.y1 - box.y0);
  }

  void Commit() override {
    if (!pending_) return;
    SetSource(cr_, color_);
    cairo_fill(cr_);
    pending_ = false;
  }

  raster::PixelBox Bounds() const override { return bounds_; }

  // The pixels the context's current clip can reach, in user space.
  void UpdateBounds() {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    cairo_clip_extents(cr_, &x1, &y1, &x2, &y2);
    bounds_ = {ClampToInt(std::floor(x1)), ClampToInt(std::floor(y1)), ClampToInt(std::ceil(x2)),
               ClampToInt(std::ceil(y2))};
  }

 private:
  cairo_t* cr_;
  raster::PixelBox bounds_{};
  bool pending_ = false;
  ColorWord color_ = 0;
};

cairo_matrix_t CurrentMatrixOf(cairo_t* cr) {
  cairo_matrix_t matrix;
  cairo_get_matrix(cr, &matrix);
  return matrix;
}

// The cairo device. Shapes are rasterised to whole pixels by the raster routines and painted
// into the owned image surface directly, or as rectangles on any other context; text goes
// through cairo on every surface.
class CairoDevice final : public GdiDeviceBase {
 public:
  // `image` is an image surface behind `cr` that the device may write directly, or nullptr.
  CairoDevice(cairo_t* cr, cairo_surface_t* image)
      : cr_(cairo_reference(cr)), image_(image), path_(cr_), fonts_(CurrentMatrixOf(cr_)) {
    // Outer level: the caller's state comes back when the device goes. Inner level: the
    // clip box, replaced whenever it changes.
    cairo_save(cr_);
    cairo_new_path(cr_);
    cairo_set_antialias(cr_, CAIRO_ANTIALIAS_NONE);
    cairo_set_operator(cr_, CAIRO_OPERATOR_OVER);
    cairo_set_fill_rule(cr_, CAIRO_FILL_RULE_WINDING);
    cairo_save(cr_);
    if (image_ != nullptr && cairo_surface_status(image_) == CAIRO_STATUS_SUCCESS) {
      cairo_surface_flush(image_);
      memory_.emplace(image_);
    }
    path_.UpdateBounds();
  }

  ~CairoDevice() override {
    Sync();
    cairo_restore(cr_);
    cairo_restore(cr_);
    cairo_destroy(cr_);
  }

  CairoDevice(const CairoDevice&) = delete;
  CairoDevice& operator=(const CairoDevice&) = delete;

  void Ellipse(int left, int top, int right, int bottom) override {
    DrawShape(
        [&](raster::PixelSink& sink, const raster::PenPaint& pen, bool outline, ColorWord brush) {
          if (!outline) NullPenBox(left, top, right, bottom);
          raster::Ellipse(sink, left, top, right, bottom, pen, outline, brush);
        });
  }

  void Rectangle(int left, int top, int right, int bottom) override {
    DrawShape(
        [&](raster::PixelSink& sink, const raster::PenPaint& pen, bool outline, ColorWord brush) {
          if (!outline) NullPenBox(left, top, right, bottom);
          raster::Rectangle(sink, left, top, right, bottom, pen, outline, brush);
        });
  }

  void TextOut(int x, int y, const char* text, int count) override {
    if (text == nullptr || count <= 0) return;
    const cairo_text::DeviceFont* font = fonts_.Find(CurrentFont());
    if (font == nullptr) return;
    const std::string utf8 = cairo_text::ToUtf8(text, count, font->encoding);
    if (utf8.empty()) return;
    cairo_glyph_t* glyphs = nullptr;
    int glyphCount = 0;
    if (cairo_scaled_font_text_to_glyphs(font->scaled, x, y + font->baselineOffset, utf8.data(),
                                         static_cast<int>(utf8.size()), &glyphs, &glyphCount,
                                         nullptr, nullptr, nullptr) != CAIRO_STATUS_SUCCESS) {
      return;
    }
    if (BkMode() != kBackgroundTransparent) {
      // Opaque mode fills the text's cells with the background colour first.
      cairo_text_extents_t extents;
      cairo_scaled_font_glyph_extents(font->scaled, glyphs, glyphCount, &extents);
      raster::PixelSink& sink = BeginShape();
      sink.FillBox(x, y, static_cast<int>(std::lround(extents.x_advance)), font->cellHeight,
                   kDefaultBackground);
    }
    BeginCairo();
    cairo_set_scaled_font(cr_, font->scaled);
    SetSource(cr_, TextColor());
    cairo_show_glyphs(cr_, glyphs, glyphCount);
    cairo_glyph_free(glyphs);
  }

  TextExtent GetTextExtent(const char* text, int count) override {
    const cairo_text::DeviceFont* font = fonts_.Find(CurrentFont());
    if (font == nullptr) return {};
    if (text == nullptr || count <= 0) return {0, font->cellHeight};
    const std::string utf8 = cairo_text::ToUtf8(text, count, font->encoding);
    cairo_text_extents_t extents;
    cairo_scaled_font_text_extents(font->scaled, utf8.c_str(), &extents);
    return {static_cast<int>(std::lround(extents.x_advance)), font->cellHeight};
  }

  std::uint32_t PixelAt(int x, int y) {
    Sync();
    return memory_ ? memory_->At(x, y) : 0;
  }

  // Everything drawn so far is in the surface, visible to cairo and to readers of the pixels.
  void Sync() {
    path_.Commit();
    if (image_ != nullptr) {
      if (memoryDirty_) cairo_surface_mark_dirty(image_);
      memoryDirty_ = false;
      cairo_surface_flush(image_);
      cairoDrew_ = false;
    }
  }

 protected:
  void DrawSegment(int x1, int y1, int x2, int y2) override {
    const PenPaint pen = Pen();
    if (!pen.visible) return;
    raster::PixelSink& sink = BeginShape();
    raster::Line(sink, x1, y1, x2, y2, pen.paint);
  }

  void ClipChanged() override {
    path_.Commit();
    cairo_restore(cr_);
    cairo_save(cr_);
    std::optional<raster::PixelBox> box;
    if (Clip().active) {
      box = raster::PixelBox{Clip().left, Clip().top, Clip().right, Clip().bottom};
      cairo_rectangle(cr_, box->x0, box->y0, std::max(0, box->x1 - box->x0),
                      std::max(0, box->y1 - box->y0));
      cairo_clip(cr_);
    }
    path_.UpdateBounds();
    if (memory_) memory_->SetClip(box);
  }

 private:
  struct PenPaint {
    bool visible = true;
    raster::PenPaint paint;
  };

  PenPaint Pen() const {
    const PenSpec& current = CurrentPen();
    PenPaint pen;
    pen.visible = current.style != kPenNull;
    pen.paint.color = current.color;
    // Every styled pen draws with the dot pattern; only solid and dotted are in use.
    pen.paint.dotted = current.style == kPenDotted || current.style == kPenDash ||
                       current.style == kPenDashDot || current.style == kPenDashDotDot;
    pen.paint.opaqueGaps = BkMode() != kBackgroundTransparent;
    pen.paint.gapColor = kDefaultBackground;
    return pen;
  }

  // Without an outline the figure is one pixel smaller; a one-pixel figure vanishes.
  static void NullPenBox(int& left, int& top, int& right, int& bottom) {
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
    if (right > left) --right;
    if (bottom > top) --bottom;
  }

  template <typename Draw>
  void DrawShape(Draw draw) {
    const PenPaint pen = Pen();
    raster::PixelSink& sink = BeginShape();
    draw(sink, pen.paint, pen.visible, CurrentBrush().color);
  }

  // The sink for the next shape; direct pixel writes wait for cairo's pending drawing.
  raster::PixelSink& BeginShape() {
    if (!memory_) return path_;
    if (cairoDrew_) cairo_surface_flush(image_);
    cairoDrew_ = false;
    memoryDirty_ = true;
    return *memory_;
  }

  // Cairo is about to draw: it has to see the pixels written directly.
  void BeginCairo() {
    path_.Commit();
    if (image_ == nullptr) return;
    if (memoryDirty_) cairo_surface_mark_dirty(image_);
    memoryDirty_ = false;
    cairoDrew_ = true;
  }

  cairo_t* cr_;
  cairo_surface_t* image_;
  std::optional<MemorySink> memory_;
  PathSink path_;
  cairo_text::FontCache fonts_;
  bool cairoDrew_ = false;
  bool memoryDirty_ = false;
};

class ImageRenderSurface final : public RenderSurface {
 public:
  ImageRenderSurface(cairo_surface_t* surface, std::string path)
      : surface_(surface), cr_(cairo_create(surface)), path_(std::move(path)) {
    // A new image starts white, like an erased window.
    cairo_set_source_rgb(cr_, 1, 1, 1);
    cairo_paint(cr_);
    device_ = std::make_unique<CairoDevice>(cr_, surface_);
  }
  ~ImageRenderSurface() override {
    device_.reset();
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
  }
  ImageRenderSurface(const ImageRenderSurface&) = delete;
  ImageRenderSurface& operator=(const ImageRenderSurface&) = delete;

  DeviceContext& Device() override { return *device_; }

  bool Finish() override {
    device_->Sync();
    if (path_.empty()) return cairo_surface_status(surface_) == CAIRO_STATUS_SUCCESS;
    return WriteImageSurfacePng(surface_, path_);
  }

  std::uint32_t PixelAt(int x, int y) override { return device_->PixelAt(x, y); }

 private:
  cairo_surface_t* surface_;
  cairo_t* cr_;
  std::string path_;
  std::unique_ptr<CairoDevice> device_;
};

class VectorRenderSurface final : public RenderSurface {
 public:
  explicit VectorRenderSurface(cairo_surface_t* surface)
      : surface_(surface),
        cr_(cairo_create(surface)),
        device_(std::make_unique<CairoDevice>(cr_, nullptr)) {}
  ~VectorRenderSurface() override {
    device_.reset();
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
  }
  VectorRenderSurface(const VectorRenderSurface&) = delete;
  VectorRenderSurface& operator=(const VectorRenderSurface&) = delete;

  DeviceContext& Device() override { return *device_; }

  bool Finish() override {
    device_->Sync();
    cairo_surface_finish(surface_);
    return cairo_surface_status(surface_) == CAIRO_STATUS_SUCCESS &&
           cairo_status(cr_) == CAIRO_STATUS_SUCCESS;
  }

  std::uint32_t PixelAt(int, int) override { return 0; }

 private:
  cairo_surface_t* surface_;
  cairo_t* cr_;
  std::unique_ptr<CairoDevice> device_;
};

bool Usable(cairo_surface_t* surface) {
  if (cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS) return true;
  cairo_surface_destroy(surface);
  return false;
}

}  // namespace

std::unique_ptr<DeviceContext> CreateCairoDevice(void* cairoContext) {
  // A null context gets cairo's inert error context: the device then draws nothing.
  cairo_t* cr = static_cast<cairo_t*>(cairoContext);
  if (cr == nullptr) {
    cairo_t* inert = cairo_create(nullptr);
    auto device = std::make_unique<CairoDevice>(inert, nullptr);
    cairo_destroy(inert);
    return device;
  }
  return std::make_unique<CairoDevice>(cr, nullptr);
}

std::unique_ptr<RenderSurface> RenderSurface::Create(RenderFormat format, int width, int height,
                                                     const std::string& path) {
  if (width < 0 || height < 0) return nullptr;
  const char* file = path.empty() ? nullptr : path.c_str();
  switch (format) {
    case RenderFormat::Png: {
      cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
      if (!Usable(surface)) return nullptr;
      return std::make_unique<ImageRenderSurface>(surface, path);
    }
    case RenderFormat::Svg: {
      cairo_surface_t* surface = cairo_svg_surface_create(file, width, height);
      if (!Usable(surface)) return nullptr;
      // One SVG user unit per pixel, so the document says width="W" height="H" in pixels.
      cairo_svg_surface_set_document_unit(surface, CAIRO_SVG_UNIT_PX);
      return std::make_unique<VectorRenderSurface>(surface);
    }
    case RenderFormat::Pdf: {
      cairo_surface_t* surface = cairo_pdf_surface_create(file, width, height);
      if (!Usable(surface)) return nullptr;
      return std::make_unique<VectorRenderSurface>(surface);
    }
  }
  return nullptr;
}
