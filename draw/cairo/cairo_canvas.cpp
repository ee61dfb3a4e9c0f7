#include "draw/cairo/cairo_canvas.h"

#include <cairo-pdf.h>
#include <cairo-svg.h>
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <span>
#include <string_view>
#include <utility>

#include "draw/cairo/cairo_fonts.h"
#include "draw/cairo/cairo_png.h"
#include "draw/cairo/cairo_raster.h"

namespace {

void SetSource(cairo_t* cr, ColorWord color) {
  cairo_set_source_rgb(cr, RedOf(color) / 255.0, GreenOf(color) / 255.0, BlueOf(color) / 255.0);
}

int ClampToInt(double value) {
  return static_cast<int>(std::clamp(value, -1.0e9, 1.0e9));
}

// Writes straight into the pixels of an image surface the canvas owns.
class MemorySink final : public raster::PixelSink {
 public:
  // Both image formats take 0xAARRGGBB words; RGB24 ignores the top byte.
  static std::uint32_t Word(ColorWord color) {
    return 0xFF000000u | (static_cast<std::uint32_t>(RedOf(color)) << 16) |
           (static_cast<std::uint32_t>(GreenOf(color)) << 8) |
           static_cast<std::uint32_t>(BlueOf(color));
  }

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

  // The image with its top-left pixel at (x, y), clipped.
  void Blit(int x, int y, const PixelImage& image) {
    const std::int64_t right = static_cast<std::int64_t>(x) + image.width;
    const std::int64_t bottom = static_cast<std::int64_t>(y) + image.height;
    const raster::PixelBox box =
        raster::Intersect({x, y, static_cast<int>(std::min<std::int64_t>(right, bounds_.x1)),
                           static_cast<int>(std::min<std::int64_t>(bottom, bounds_.y1))},
                          bounds_);
    if (box.Empty() || data_ == nullptr) return;
    for (int row = box.y0; row < box.y1; ++row) {
      const ColorWord* source =
          image.pixels.data() + static_cast<std::ptrdiff_t>(row - y) * image.width + (box.x0 - x);
      std::uint32_t* line = data_ + static_cast<std::ptrdiff_t>(row) * stride_;
      for (int column = box.x0; column < box.x1; ++column) line[column] = Word(*source++);
    }
  }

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
// canvas does not own. Boxes of one colour collect into one path across primitives (opaque
// boxes of one colour give the same pixels filled together or apart); the path is filled
// when the colour changes, before text and images, when the clip changes and at Sync.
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

// The cairo canvas. Shapes are rasterised to whole pixels by the raster routines and painted
// into the owned image surface directly, or as rectangles on any other context; text and
// images on other contexts go through cairo.
class CairoCanvas final : public Canvas {
 public:
  // `image` is an image surface behind `cr` that the canvas may write directly, or nullptr;
  // `fonts` where to find the faces (nullptr: fontconfig's full set-up), outliving the canvas.
  CairoCanvas(cairo_t* cr, cairo_surface_t* image,
              const cairo_text::FontDirectories* fonts = nullptr)
      : cr_(cairo_reference(cr)),
        image_(image),
        path_(cr_),
        fonts_(CurrentMatrixOf(cr_), fonts) {
    // Outer level: the caller's state comes back when the canvas goes. Inner level: the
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

  ~CairoCanvas() override {
    Sync();
    cairo_restore(cr_);
    cairo_restore(cr_);
    cairo_destroy(cr_);
  }

  CairoCanvas(const CairoCanvas&) = delete;
  CairoCanvas& operator=(const CairoCanvas&) = delete;

  void Line(PixelPoint from, PixelPoint to, const Pen& pen) override {
    raster::Line(BeginShape(), from.x, from.y, to.x, to.y, Paint(pen));
  }

  void Polyline(std::span<const PixelPoint> points, const Pen& pen) override {
    if (points.size() < 2) return;
    const raster::PenPaint paint = Paint(pen);
    raster::PixelSink& sink = BeginShape();
    for (std::size_t i = 1; i < points.size(); ++i) {
      raster::Line(sink, points[i - 1].x, points[i - 1].y, points[i].x, points[i].y, paint);
    }
  }

  void Rectangle(const PixelRect& box, const Pen& pen, ColorWord fill) override {
    raster::Rectangle(BeginShape(), box.left, box.top, box.right, box.bottom, Paint(pen), fill);
  }

  void Ellipse(const PixelRect& box, const Pen& pen, ColorWord fill) override {
    raster::Ellipse(BeginShape(), box.left, box.top, box.right, box.bottom, Paint(pen), fill);
  }

  void Text(PixelPoint at, std::string_view text, const Font& font, ColorWord color) override {
    if (text.empty()) return;
    const cairo_text::DeviceFont* face = fonts_.Find(font);
    if (face == nullptr) return;
    const std::string utf8 = cairo_text::ToUtf8(text, face->encoding);
    if (utf8.empty()) return;
    cairo_glyph_t* glyphs = nullptr;
    int glyphCount = 0;
    if (cairo_scaled_font_text_to_glyphs(face->scaled, at.x, at.y + face->baselineOffset,
                                         utf8.data(), static_cast<int>(utf8.size()), &glyphs,
                                         &glyphCount, nullptr, nullptr,
                                         nullptr) != CAIRO_STATUS_SUCCESS) {
      return;
    }
    BeginCairo();
    cairo_set_scaled_font(cr_, face->scaled);
    SetSource(cr_, color);
    cairo_show_glyphs(cr_, glyphs, glyphCount);
    cairo_glyph_free(glyphs);
  }

  TextExtent MeasureText(std::string_view text, const Font& font) override {
    const cairo_text::DeviceFont* face = fonts_.Find(font);
    if (face == nullptr) return {};
    if (text.empty()) return {0, face->cellHeight};
    const std::string utf8 = cairo_text::ToUtf8(text, face->encoding);
    cairo_text_extents_t extents;
    cairo_scaled_font_text_extents(face->scaled, utf8.c_str(), &extents);
    return {static_cast<int>(std::lround(extents.x_advance)), face->cellHeight};
  }

  void SetClip(const PixelRect& box) override {
    ApplyClip(raster::PixelBox{box.left, box.top, box.right, box.bottom});
  }

  void ResetClip() override { ApplyClip(std::nullopt); }

  void Image(PixelPoint at, const PixelImage& image) override {
    if (image.width <= 0 || image.height <= 0 ||
        image.pixels.size() / static_cast<std::size_t>(image.width) <
            static_cast<std::size_t>(image.height)) {
      return;
    }
    if (memory_) {
      BeginShape();
      memory_->Blit(at.x, at.y, image);
      return;
    }
    // Other contexts paint a copy through cairo, one image pixel per unit, unfiltered.
    cairo_surface_t* copy =
        cairo_image_surface_create(CAIRO_FORMAT_RGB24, image.width, image.height);
    if (cairo_surface_status(copy) != CAIRO_STATUS_SUCCESS) {
      cairo_surface_destroy(copy);
      return;
    }
    cairo_surface_flush(copy);
    auto* data = reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(copy));
    const int stride = cairo_image_surface_get_stride(copy) / 4;
    for (int y = 0; y < image.height; ++y) {
      const ColorWord* row = image.pixels.data() + static_cast<std::ptrdiff_t>(y) * image.width;
      for (int x = 0; x < image.width; ++x) {
        data[static_cast<std::ptrdiff_t>(y) * stride + x] = MemorySink::Word(row[x]);
      }
    }
    cairo_surface_mark_dirty(copy);
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(copy);
    cairo_surface_destroy(copy);
    cairo_pattern_set_filter(pattern, CAIRO_FILTER_NEAREST);
    cairo_matrix_t placement;
    cairo_matrix_init_translate(&placement, -at.x, -at.y);
    cairo_pattern_set_matrix(pattern, &placement);
    BeginCairo();
    cairo_set_source(cr_, pattern);
    cairo_pattern_destroy(pattern);
    cairo_rectangle(cr_, at.x, at.y, image.width, image.height);
    cairo_fill(cr_);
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

 private:
  static raster::PenPaint Paint(const Pen& pen) { return {pen.color, pen.style == kPenDotted}; }

  void ApplyClip(const std::optional<raster::PixelBox>& box) {
    path_.Commit();
    cairo_restore(cr_);
    cairo_save(cr_);
    if (box) {
      cairo_rectangle(cr_, box->x0, box->y0, std::max(0, box->x1 - box->x0),
                      std::max(0, box->y1 - box->y0));
      cairo_clip(cr_);
    }
    path_.UpdateBounds();
    if (memory_) memory_->SetClip(box);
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
      : surface_(surface),
        cr_(cairo_create(surface)),
        path_(std::move(path)),
        fonts_(cairo_text::FontDirectories::Create()) {
    // A new image starts white, like an erased window.
    cairo_set_source_rgb(cr_, 1, 1, 1);
    cairo_paint(cr_);
    canvas_ = std::make_unique<CairoCanvas>(cr_, surface_, fonts_.get());
  }
  ~ImageRenderSurface() override {
    canvas_.reset();
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
  }
  ImageRenderSurface(const ImageRenderSurface&) = delete;
  ImageRenderSurface& operator=(const ImageRenderSurface&) = delete;

  Canvas& GetCanvas() override { return *canvas_; }

  bool Finish() override {
    canvas_->Sync();
    if (path_.empty()) return cairo_surface_status(surface_) == CAIRO_STATUS_SUCCESS;
    return WriteImageSurfacePng(surface_, path_);
  }

  std::uint32_t PixelAt(int x, int y) override { return canvas_->PixelAt(x, y); }

 private:
  cairo_surface_t* surface_;
  cairo_t* cr_;
  std::string path_;
  std::unique_ptr<cairo_text::FontDirectories> fonts_;
  std::unique_ptr<CairoCanvas> canvas_;
};

class VectorRenderSurface final : public RenderSurface {
 public:
  explicit VectorRenderSurface(cairo_surface_t* surface)
      : surface_(surface),
        cr_(cairo_create(surface)),
        fonts_(cairo_text::FontDirectories::Create()),
        canvas_(std::make_unique<CairoCanvas>(cr_, nullptr, fonts_.get())) {}
  ~VectorRenderSurface() override {
    canvas_.reset();
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
  }
  VectorRenderSurface(const VectorRenderSurface&) = delete;
  VectorRenderSurface& operator=(const VectorRenderSurface&) = delete;

  Canvas& GetCanvas() override { return *canvas_; }

  bool Finish() override {
    canvas_->Sync();
    cairo_surface_finish(surface_);
    return cairo_surface_status(surface_) == CAIRO_STATUS_SUCCESS &&
           cairo_status(cr_) == CAIRO_STATUS_SUCCESS;
  }

  std::uint32_t PixelAt(int, int) override { return 0; }

 private:
  cairo_surface_t* surface_;
  cairo_t* cr_;
  std::unique_ptr<cairo_text::FontDirectories> fonts_;
  std::unique_ptr<CairoCanvas> canvas_;
};

bool Usable(cairo_surface_t* surface) {
  if (cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS) return true;
  cairo_surface_destroy(surface);
  return false;
}

}  // namespace

std::unique_ptr<Canvas> CreateCairoCanvas(void* cairoContext) {
  // A null context gets cairo's inert error context: the canvas then draws nothing.
  cairo_t* cr = static_cast<cairo_t*>(cairoContext);
  if (cr == nullptr) {
    cairo_t* inert = cairo_create(nullptr);
    auto canvas = std::make_unique<CairoCanvas>(inert, nullptr);
    cairo_destroy(inert);
    return canvas;
  }
  return std::make_unique<CairoCanvas>(cr, nullptr);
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
