#include "draw/cairo/cairo_canvas.h"

#include <cairo-pdf.h>
#include <cairo-svg.h>
#include <cairo.h>
#include <sys/mman.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <optional>
#include <span>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "draw/cairo/cairo_fonts.h"
#include "draw/cairo/cairo_png.h"
#include "draw/cairo/checked_file.h"
#include "draw/raster/pixel_geometry.h"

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

// Surfaces whose units are lengths on paper, not pixels.
bool IsVectorTarget(cairo_t* cr) {
  switch (cairo_surface_get_type(cairo_get_target(cr))) {
    case CAIRO_SURFACE_TYPE_PDF:
    case CAIRO_SURFACE_TYPE_PS:
    case CAIRO_SURFACE_TYPE_SVG:
    case CAIRO_SURFACE_TYPE_SCRIPT:
    case CAIRO_SURFACE_TYPE_RECORDING: return true;
    default: return false;
  }
}

// Paints whole-pixel boxes as cairo rectangles; used for vector surfaces and for contexts the
// canvas does not own. Boxes of one colour collect into one path across primitives (opaque
// boxes of one colour give the same pixels filled together or apart); the path is filled
// when the colour changes, before text and images, when the clip changes and at Sync.
//
// On a scaled context (a printed page, a preview) pixel edges fall between device pixels, and a
// printer or viewer smooths each fill's edges on its own: one-pixel lines drawn side by side (the
// gradient ramps) would show a pale hairline at every joint. There, a box one pixel wide or high
// reaches half a pixel on to the right or down, under the next line, which covers it; and on a
// pixel device scaled down (a preview) it is at least one device pixel thick, so that no line
// drops out between the device's pixels.
class PathSink final : public raster::PixelSink {
 public:
  explicit PathSink(cairo_t* cr) : cr_(cr) {
    cairo_matrix_t matrix;
    cairo_get_matrix(cr_, &matrix);
    scaled_ = matrix.xx != 1.0 || matrix.yy != 1.0 || matrix.xy != 0.0 || matrix.yx != 0.0;
    thinWidth_ = thinHeight_ = 1.0 + kJointOverlap;
    if (scaled_ && !IsVectorTarget(cr_)) {
      const double deviceX = std::hypot(matrix.xx, matrix.yx);
      const double deviceY = std::hypot(matrix.xy, matrix.yy);
      if (deviceX > 0.0) thinWidth_ = std::max(thinWidth_, 1.0 / deviceX);
      if (deviceY > 0.0) thinHeight_ = std::max(thinHeight_, 1.0 / deviceY);
    }
  }

  void FillBox(int x, int y, int width, int height, ColorWord color) override {
    const raster::PixelBox box = raster::Intersect({x, y, x + width, y + height}, bounds_);
    if (box.Empty()) return;
    if (pending_ && color != color_) Commit();
    pending_ = true;
    color_ = color;
    double boxWidth = box.x1 - box.x0;
    double boxHeight = box.y1 - box.y0;
    if (scaled_) {
      // compat: W16 printed lines reach half a pixel under their neighbours, so ramps print solid.
      if (box.x1 - box.x0 == 1) boxWidth = thinWidth_;
      if (box.y1 - box.y0 == 1) boxHeight = thinHeight_;
    }
    cairo_rectangle(cr_, box.x0, box.y0, boxWidth, boxHeight);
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
  static constexpr double kJointOverlap = 0.5;

  cairo_t* cr_;
  raster::PixelBox bounds_{};
  bool scaled_ = false;
  double thinWidth_ = 1.0;  // the width of a box one pixel wide on a scaled context
  double thinHeight_ = 1.0;
  bool pending_ = false;
  ColorWord color_ = 0;
};

// Vector surfaces: figures as paths in their own coordinates instead of pixel boxes, so a
// line is one stroke and a viewer draws it at any scale. A one-pixel pen strokes along the
// pixel centres (x + 0.5, y + 0.5), which covers the same pixels as the raster rules at
// scale 1 up to the end pixel. Figures wait in batches, one path per pen and fill: a figure
// joins the last batch of its pen and fill unless a later batch may colour one of its
// pixels (joining would then change what lies on top). Each batch paints all its insides,
// then all its outlines; the batches are painted in order before anything is drawn that a
// waiting figure may touch, and before a clip change.
// compat: D13 SVG and PDF carry strokes and outlines instead of one-pixel boxes
class StrokeBatch {
 public:
  explicit StrokeBatch(cairo_t* cr) : cr_(cr) {}

  enum class Shape { Chain, Box, Oval };
  struct Figure {
    Shape shape = Shape::Chain;
    std::vector<PixelPoint> points;  // Chain: the points; Box, Oval: the two corners
  };

  void Add(const Pen& pen, std::optional<ColorWord> fill, Figure figure) {
    if (figure.points.size() < 2) return;
    raster::PixelBox bounds = Cover(figure.points[0], figure.points[0]);
    for (const PixelPoint& p : figure.points) bounds = Union(bounds, Cover(p, p));
    if (figure.shape != Shape::Chain) {
      // The corners of a box are exclusive.
      bounds.x1 -= 1;
      bounds.y1 -= 1;
    }
    std::size_t target = batches_.size();
    for (std::size_t i = batches_.size(); i-- > 0;) {
      const Batch& batch = batches_[i];
      if (batch.pen.color == pen.color && batch.pen.style == pen.style && batch.fill == fill) {
        target = i;
        break;
      }
      if (batch.Touches(bounds)) break;
    }
    if (target == batches_.size()) batches_.push_back(Batch{pen, fill, {}, {}});
    Batch& batch = batches_[target];
    if (figure.shape == Shape::Chain) {
      for (std::size_t i = 1; i < figure.points.size(); ++i) {
        batch.covered.push_back(Cover(figure.points[i - 1], figure.points[i]));
      }
    } else {
      batch.covered.push_back(bounds);
    }
    if (figure.shape == Shape::Chain && pen.style == kPenSolid && !batch.figures.empty() &&
        batch.figures.back().shape == Shape::Chain &&
        batch.figures.back().points.back() == figure.points.front()) {
      // A solid line that starts where the batch's last one ended continues it.
      Figure& last = batch.figures.back();
      figure.points.insert(figure.points.begin(), last.points.begin(), last.points.end() - 1);
      batch.figures.pop_back();
    }
    if (figure.shape == Shape::Chain) {
      // A point in the middle of a straight run of the chain changes nothing drawn.
      std::vector<PixelPoint>& p = figure.points;
      std::size_t kept = 1;
      for (std::size_t i = 1; i < p.size(); ++i) {
        if (kept >= 2) {
          const PixelPoint a = p[kept - 2], b = p[kept - 1], c = p[i];
          const long long cross = static_cast<long long>(b.x - a.x) * (c.y - b.y) -
                                  static_cast<long long>(b.y - a.y) * (c.x - b.x);
          const long long dot = static_cast<long long>(b.x - a.x) * (c.x - b.x) +
                                static_cast<long long>(b.y - a.y) * (c.y - b.y);
          if (cross == 0 && dot > 0) {
            p[kept - 1] = c;
            continue;
          }
        }
        p[kept++] = p[i];
      }
      p.resize(kept);
    }
    batch.figures.push_back(std::move(figure));
  }

  // Whether a waiting figure may colour a pixel of `box`.
  bool Touches(const raster::PixelBox& box) const {
    for (const Batch& batch : batches_) {
      if (batch.Touches(box)) return true;
    }
    return false;
  }

  void Commit() {
    for (const Batch& batch : batches_) Paint(batch);
    batches_.clear();
  }

 private:
  struct Batch {
    Pen pen;
    std::optional<ColorWord> fill;
    std::vector<Figure> figures;
    std::vector<raster::PixelBox> covered;
    bool Touches(const raster::PixelBox& box) const {
      for (const raster::PixelBox& piece : covered) {
        if (!raster::Intersect(piece, box).Empty()) return true;
      }
      return false;
    }
  };

  static raster::PixelBox Cover(PixelPoint a, PixelPoint b) {
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x) + 1, std::max(a.y, b.y) + 1};
  }
  static raster::PixelBox Union(const raster::PixelBox& a, const raster::PixelBox& b) {
    return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
  }

  // The outline of a box or an oval on the centres of its rim pixels.
  void Outline(const Figure& figure) {
    const double x0 = std::min(figure.points[0].x, figure.points[1].x) + 0.5;
    const double y0 = std::min(figure.points[0].y, figure.points[1].y) + 0.5;
    const double x1 = std::max(figure.points[0].x, figure.points[1].x) - 0.5;
    const double y1 = std::max(figure.points[0].y, figure.points[1].y) - 0.5;
    if (figure.shape == Shape::Box) {
      cairo_rectangle(cr_, x0, y0, x1 - x0, y1 - y0);
      return;
    }
    cairo_save(cr_);
    cairo_translate(cr_, (x0 + x1) / 2, (y0 + y1) / 2);
    cairo_scale(cr_, std::max((x1 - x0) / 2, 1e-6), std::max((y1 - y0) / 2, 1e-6));
    cairo_new_sub_path(cr_);
    cairo_arc(cr_, 0, 0, 1, 0, 2 * std::numbers::pi);
    cairo_restore(cr_);
  }

  void Paint(const Batch& batch) {
    for (const Figure& figure : batch.figures) {
      if (figure.shape != Shape::Chain) {
        Outline(figure);
        continue;
      }
      cairo_move_to(cr_, figure.points[0].x + 0.5, figure.points[0].y + 0.5);
      for (std::size_t i = 1; i < figure.points.size(); ++i) {
        cairo_line_to(cr_, figure.points[i].x + 0.5, figure.points[i].y + 0.5);
      }
    }
    if (batch.fill) {
      SetSource(cr_, *batch.fill);
      cairo_fill_preserve(cr_);
    }
    SetSource(cr_, batch.pen.color);
    cairo_set_line_width(cr_, 1.0);
    cairo_set_line_cap(cr_, CAIRO_LINE_CAP_BUTT);
    cairo_set_line_join(cr_, CAIRO_LINE_JOIN_MITER);
    static const double kDots[] = {3.0, 3.0};
    cairo_set_dash(cr_, kDots, batch.pen.style == kPenDotted ? 2 : 0, 0.0);
    cairo_stroke(cr_);
  }

  cairo_t* cr_;
  std::vector<Batch> batches_;
};

// Vector surfaces: side-by-side one-pixel lines of equal extent (a colour ramp, a thick
// edge) become one box. One colour fills it; a ramp gets a linear gradient with a stop
// wherever the colours leave a straight line by more than one level, at the centres of
// their pixels.
class LineBand {
 public:
  // False when the line cannot join the band as its next line.
  bool Continues(PixelPoint from, PixelPoint to) const {
    if (count_ == 0) return false;
    const bool vertical = from.x == to.x;
    if (vertical != vertical_) return false;
    const auto [lo, hi] = Extent(from, to);
    return lo == lo_ && hi == hi_ && (vertical ? from.x : from.y) == first_ + count_;
  }

  void Start(PixelPoint from, PixelPoint to, const Pen& pen) {
    vertical_ = from.x == to.x;
    std::tie(lo_, hi_) = Extent(from, to);
    first_ = vertical_ ? from.x : from.y;
    count_ = 0;
    colors_.clear();
    pen_ = pen;
    from_ = from;
    to_ = to;
    Append(pen.color);
  }

  void Append(ColorWord color) {
    colors_.push_back(color);
    ++count_;
  }

  int count() const { return count_; }
  const Pen& pen() const { return pen_; }
  PixelPoint from() const { return from_; }
  PixelPoint to() const { return to_; }
  void Clear() { count_ = 0; }

  // Fills the band's box (two lines or more).
  void Fill(cairo_t* cr) const {
    const double a0 = first_, a1 = first_ + count_;
    if (vertical_) {
      cairo_rectangle(cr, a0, lo_, a1 - a0, hi_ - lo_);
    } else {
      cairo_rectangle(cr, lo_, a0, hi_ - lo_, a1 - a0);
    }
    bool oneColour = true;
    for (ColorWord c : colors_) oneColour = oneColour && c == colors_[0];
    if (oneColour) {
      SetSource(cr, colors_[0]);
      cairo_fill(cr);
      return;
    }
    cairo_pattern_t* ramp = vertical_ ? cairo_pattern_create_linear(a0, 0, a1, 0)
                                      : cairo_pattern_create_linear(0, a0, 0, a1);
    auto stop = [&](int i) {
      const ColorWord c = colors_[static_cast<std::size_t>(i)];
      cairo_pattern_add_color_stop_rgb(ramp, (i + 0.5) / count_, RedOf(c) / 255.0,
                                       GreenOf(c) / 255.0, BlueOf(c) / 255.0);
    };
    int from = 0;
    stop(0);
    while (from < count_ - 1) {
      int to = from + 1;
      while (to + 1 < count_ && Straight(from, to + 1)) ++to;
      stop(to);
      from = to;
    }
    cairo_set_source(cr, ramp);
    cairo_pattern_destroy(ramp);
    cairo_fill(cr);
  }

 private:
  // The pixels a line covers along its own direction, as [lo, hi).
  static std::pair<int, int> Extent(PixelPoint from, PixelPoint to) {
    const int a = from.x == to.x ? from.y : from.x;
    const int b = from.x == to.x ? to.y : to.x;
    return b > a ? std::make_pair(a, b) : std::make_pair(b + 1, a + 1);
  }

  // Whether every colour strictly between i and j lies within one level of the straight
  // line between the colours at i and j.
  bool Straight(int i, int j) const {
    const ColorWord ci = colors_[static_cast<std::size_t>(i)];
    const ColorWord cj = colors_[static_cast<std::size_t>(j)];
    for (int k = i + 1; k < j; ++k) {
      const ColorWord ck = colors_[static_cast<std::size_t>(k)];
      const double t = static_cast<double>(k - i) / (j - i);
      auto off = [&](int a, int b, int c) { return std::abs(a + (b - a) * t - c) > 1.0; };
      if (off(RedOf(ci), RedOf(cj), RedOf(ck)) || off(GreenOf(ci), GreenOf(cj), GreenOf(ck)) ||
          off(BlueOf(ci), BlueOf(cj), BlueOf(ck))) {
        return false;
      }
    }
    return true;
  }

  bool vertical_ = false;
  int lo_ = 0, hi_ = 0, first_ = 0, count_ = 0;
  std::vector<ColorWord> colors_;
  Pen pen_;
  PixelPoint from_, to_;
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
  // `vector`: figures become strokes and fills of their outlines (SVG, PDF); otherwise
  // they keep the exact pixels of the raster rules.
  CairoCanvas(cairo_t* cr, cairo_surface_t* image,
              const cairo_text::FontDirectories* fonts = nullptr, bool vector = false)
      : cr_(cairo_reference(cr)),
        image_(image),
        path_(cr_),
        strokes_(cr_),
        vector_(vector && image == nullptr),
        fonts_(CurrentMatrixOf(cr_), fonts) {
    // Outer level: the caller's state comes back when the canvas goes. Inner level: the
    // clip box, replaced whenever it changes.
    cairo_save(cr_);
    cairo_new_path(cr_);
    cairo_set_antialias(cr_, vector_ ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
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
    if (vector_) {
      FlushText();
      if (from == to) return;
      const bool straight = from.x == to.x || from.y == to.y;
      if (straight && pen.style == kPenSolid && band_.Continues(from, to)) {
        band_.Append(pen.color);
        return;
      }
      EndBand();
      if (straight && pen.style == kPenSolid) {
        band_.Start(from, to, pen);
      } else {
        strokes_.Add(pen, std::nullopt, {StrokeBatch::Shape::Chain, {from, to}});
      }
      return;
    }
    raster::Line(BeginShape(), from.x, from.y, to.x, to.y, Paint(pen));
  }

  void Polyline(std::span<const PixelPoint> points, const Pen& pen) override {
    if (points.size() < 2) return;
    if (vector_) {
      FlushText();
      EndBand();
      // Each line of a dotted polyline starts its own dots, as on pixel targets.
      StrokeBatch::Figure chain;
      for (std::size_t i = 0; i < points.size(); ++i) {
        if (i > 0 && points[i - 1] == points[i]) continue;
        if (pen.style == kPenDotted && chain.points.size() == 2) {
          strokes_.Add(pen, std::nullopt, std::move(chain));
          chain = StrokeBatch::Figure{StrokeBatch::Shape::Chain, {points[i - 1]}};
        }
        chain.points.push_back(points[i]);
      }
      strokes_.Add(pen, std::nullopt, std::move(chain));
      return;
    }
    const raster::PenPaint paint = Paint(pen);
    raster::PixelSink& sink = BeginShape();
    for (std::size_t i = 1; i < points.size(); ++i) {
      raster::Line(sink, points[i - 1].x, points[i - 1].y, points[i].x, points[i].y, paint);
    }
  }

  void Rectangle(const PixelRect& box, const Pen& pen, ColorWord fill) override {
    if (vector_) {
      VectorFigure(box, pen, fill, false);
      return;
    }
    raster::Rectangle(BeginShape(), box.left, box.top, box.right, box.bottom, Paint(pen), fill);
  }

  void Ellipse(const PixelRect& box, const Pen& pen, ColorWord fill) override {
    if (vector_) {
      VectorFigure(box, pen, fill, true);
      return;
    }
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
    if (vector_) {
      VectorText(at, *face, color, glyphs, glyphCount);
      cairo_glyph_free(glyphs);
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
    FlushText();
    EndBand();
    strokes_.Commit();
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

  // Vector surfaces: texts of one face and colour in a row are drawn as one run of glyphs;
  // strokes still waiting are drawn first where the text's cell may touch them.
  void VectorText(PixelPoint at, const cairo_text::DeviceFont& face, ColorWord color,
                  const cairo_glyph_t* glyphs, int count) {
    EndBand();
    cairo_text_extents_t ink;
    cairo_scaled_font_glyph_extents(face.scaled, glyphs, count, &ink);
    const double baseline = at.y + face.baselineOffset;
    const int margin = 2;
    const raster::PixelBox cell{
        ClampToInt(std::floor(std::min(at.x + 0.0, at.x + ink.x_bearing))) - margin,
        ClampToInt(std::floor(std::min(at.y + 0.0, baseline + ink.y_bearing))) - margin,
        ClampToInt(std::ceil(std::max(at.x + ink.x_advance, at.x + ink.x_bearing + ink.width))) +
            margin,
        ClampToInt(std::ceil(
            std::max(at.y + face.cellHeight + 0.0, baseline + ink.y_bearing + ink.height))) +
            margin};
    if (strokes_.Touches(cell)) strokes_.Commit();
    if (!glyphs_.empty() && (glyphFont_ != face.scaled || glyphColor_ != color)) FlushText();
    glyphFont_ = face.scaled;
    glyphColor_ = color;
    glyphs_.insert(glyphs_.end(), glyphs, glyphs + count);
  }

  void FlushText() {
    if (glyphs_.empty()) return;
    cairo_set_scaled_font(cr_, glyphFont_);
    SetSource(cr_, glyphColor_);
    cairo_show_glyphs(cr_, glyphs_.data(), static_cast<int>(glyphs_.size()));
    glyphs_.clear();
  }

  // The band of lines so far: a single line joins the pending strokes, more become a box.
  void EndBand() {
    if (band_.count() == 1) {
      strokes_.Add(band_.pen(), std::nullopt,
                   {StrokeBatch::Shape::Chain, {band_.from(), band_.to()}});
    } else if (band_.count() > 1) {
      strokes_.Commit();
      band_.Fill(cr_);
    }
    band_.Clear();
  }

  // A rectangle or an ellipse on a vector surface: the inside filled, the outline stroked on
  // the centres of its rim pixels. A box two pixels thin or less is all rim.
  void VectorFigure(const PixelRect& box, const Pen& pen, ColorWord fill, bool ellipse) {
    FlushText();
    EndBand();
    const double left = std::min(box.left, box.right), right = std::max(box.left, box.right);
    const double top = std::min(box.top, box.bottom), bottom = std::max(box.top, box.bottom);
    if (right <= left || bottom <= top) return;
    if (right - left <= 2 || bottom - top <= 2) {
      strokes_.Commit();
      if (ellipse) {
        cairo_save(cr_);
        cairo_translate(cr_, (left + right) / 2, (top + bottom) / 2);
        cairo_scale(cr_, (right - left) / 2, (bottom - top) / 2);
        cairo_arc(cr_, 0, 0, 1, 0, 2 * std::numbers::pi);
        cairo_restore(cr_);
      } else {
        cairo_rectangle(cr_, left, top, right - left, bottom - top);
      }
      SetSource(cr_, pen.color);
      cairo_fill(cr_);
      return;
    }
    strokes_.Add(pen, fill,
                 {ellipse ? StrokeBatch::Shape::Oval : StrokeBatch::Shape::Box,
                  {{static_cast<int>(left), static_cast<int>(top)},
                   {static_cast<int>(right), static_cast<int>(bottom)}}});
  }

  void ApplyClip(const std::optional<raster::PixelBox>& box) {
    FlushText();
    EndBand();
    strokes_.Commit();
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
    FlushText();
    EndBand();
    strokes_.Commit();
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
  StrokeBatch strokes_;
  LineBand band_;
  std::vector<cairo_glyph_t> glyphs_;  // vector surfaces: the run of text not yet drawn
  cairo_scaled_font_t* glyphFont_ = nullptr;
  ColorWord glyphColor_ = 0;
  bool vector_;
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
    if (cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS) return false;
    if (path_.empty()) return true;
    CheckedFile file(path_);
    const bool written = WriteImageSurfacePng(surface_, file);
    const bool closed = file.Close();
    writeError_ = file.error();
    return written && closed;
  }

  int WriteError() const override { return writeError_; }

  std::uint32_t PixelAt(int x, int y) override { return canvas_->PixelAt(x, y); }

 private:
  cairo_surface_t* surface_;
  cairo_t* cr_;
  std::string path_;
  int writeError_ = 0;
  std::unique_ptr<cairo_text::FontDirectories> fonts_;
  std::unique_ptr<CairoCanvas> canvas_;
};

// cairo's write function for a CheckedFile.
cairo_status_t WriteToFile(void* file, const unsigned char* data, unsigned int length) {
  return static_cast<CheckedFile*>(file)->Write(data, length) ? CAIRO_STATUS_SUCCESS
                                                              : CAIRO_STATUS_WRITE_ERROR;
}

class VectorRenderSurface final : public RenderSurface {
 public:
  // `file` receives what the surface writes through WriteToFile; nullptr when it writes
  // nowhere.
  VectorRenderSurface(cairo_surface_t* surface, std::unique_ptr<CheckedFile> file)
      : file_(std::move(file)),
        surface_(surface),
        cr_(cairo_create(surface)),
        fonts_(cairo_text::FontDirectories::Create()),
        canvas_(std::make_unique<CairoCanvas>(cr_, nullptr, fonts_.get(), true)) {}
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
    const bool drawn = cairo_surface_status(surface_) == CAIRO_STATUS_SUCCESS &&
                       cairo_status(cr_) == CAIRO_STATUS_SUCCESS;
    // compat: L20 the file's own record decides: cairo's status misses a failed write of a
    // PDF's end.
    const bool written = file_ == nullptr || file_->Close();
    return drawn && written;
  }

  int WriteError() const override { return file_ != nullptr ? file_->error() : 0; }

  std::uint32_t PixelAt(int, int) override { return 0; }

 private:
  // Outlives the cairo surface, which writes into it until it is destroyed.
  std::unique_ptr<CheckedFile> file_;
  cairo_surface_t* surface_;
  cairo_t* cr_;
  std::unique_ptr<cairo_text::FontDirectories> fonts_;
  std::unique_ptr<CairoCanvas> canvas_;
};

// An RGB24 image in 2 MiB pages where the system gives them on request: a 1512 x 936 image
// is then touched in three page faults instead of some 1,400. Smaller images, and systems
// without such pages, get cairo's own memory.
cairo_surface_t* CreateImageSurface(int width, int height) {
  constexpr std::size_t kLargePage = std::size_t(2) << 20;
  const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_RGB24, width);
  const std::size_t size = stride > 0 && height > 0 ? std::size_t(stride) * std::size_t(height) : 0;
  if (size < kLargePage) return cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
  const std::size_t rounded = (size + kLargePage - 1) / kLargePage * kLargePage;
  void* memory = std::aligned_alloc(kLargePage, rounded);
  if (memory == nullptr) return cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
#ifdef MADV_HUGEPAGE
  madvise(memory, rounded, MADV_HUGEPAGE);
#endif
  cairo_surface_t* surface = cairo_image_surface_create_for_data(
      static_cast<unsigned char*>(memory), CAIRO_FORMAT_RGB24, width, height, stride);
  // The surface frees the memory when it goes.
  static const cairo_user_data_key_t kMemoryKey{};
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS ||
      cairo_surface_set_user_data(surface, &kMemoryKey, memory, std::free) !=
          CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    std::free(memory);
    return cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
  }
  return surface;
}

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
  if (format == RenderFormat::Png) {
    cairo_surface_t* surface = CreateImageSurface(width, height);
    if (!Usable(surface)) return nullptr;
    return std::make_unique<ImageRenderSurface>(surface, path);
  }
  // The vector surfaces write into a file of ours rather than one cairo opens, so that every
  // failed write is seen.
  std::unique_ptr<CheckedFile> file;
  if (!path.empty()) {
    file = std::make_unique<CheckedFile>(path);
    if (!file->is_open()) return nullptr;
  }
  const cairo_write_func_t write = file != nullptr ? WriteToFile : nullptr;
  cairo_surface_t* surface =
      format == RenderFormat::Svg
          ? cairo_svg_surface_create_for_stream(write, file.get(), width, height)
          : cairo_pdf_surface_create_for_stream(write, file.get(), width, height);
  if (!Usable(surface)) return nullptr;
  if (format == RenderFormat::Svg) {
    // One SVG user unit per pixel, so the document says width="W" height="H" in pixels.
    cairo_svg_surface_set_document_unit(surface, CAIRO_SVG_UNIT_PX);
  }
  return std::make_unique<VectorRenderSurface>(surface, std::move(file));
}
