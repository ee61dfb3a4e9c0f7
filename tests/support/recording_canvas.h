#pragma once

#include <functional>
#include <string>
#include <vector>

#include "draw/canvas.h"

// One canvas call as it was made, with the values it carried.
struct DrawCall {
  enum class Kind { Line, Polyline, Ellipse, Rectangle, Text, Image };
  Kind kind = Kind::Line;
  // Line: from (x1, y1) to (x2, y2). Ellipse, Rectangle: the box. Text, Image: (x1, y1) is
  // the origin; an image's width and height are x2 and y2.
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  std::vector<PixelPoint> points;  // Polyline
  ColorWord color = 0;             // pen colour (lines, outlines) or text colour (texts)
  ColorWord fill = 0;              // inside of ellipses and rectangles
  PenStyle penStyle = kPenSolid;
  int penWidth = 1;
  std::string face;  // texts
  int fontHeight = 0;
  int fontWeight = 0;
  std::string text;
  std::vector<ColorWord> pixels;  // images
  bool clipped = false;           // a clip box was set
  int clipLeft = 0, clipTop = 0, clipRight = 0, clipBottom = 0;
};

// A canvas that draws nothing and remembers every call. Text widths come from a measuring
// function; the default gives every character half the font height.
class RecordingCanvas : public Canvas {
 public:
  using Measure = std::function<int(const Font& font, const std::string& text)>;

  RecordingCanvas();
  explicit RecordingCanvas(Measure measure);

  void Line(PixelPoint from, PixelPoint to, const Pen& pen) override;
  void Polyline(std::span<const PixelPoint> points, const Pen& pen) override;
  void Rectangle(const PixelRect& box, const Pen& pen, ColorWord fill) override;
  void Ellipse(const PixelRect& box, const Pen& pen, ColorWord fill) override;
  void Text(PixelPoint at, std::string_view text, const Font& font, ColorWord color) override;
  TextExtent MeasureText(std::string_view text, const Font& font) override;
  void SetClip(const PixelRect& box) override;
  void ResetClip() override;
  void Image(PixelPoint at, const PixelImage& image) override;

  const std::vector<DrawCall>& calls() const { return calls_; }
  void Clear() { calls_.clear(); }

  // The recorded texts in drawing order, and the calls of one kind.
  std::vector<std::string> Texts() const;
  std::vector<DrawCall> CallsOf(DrawCall::Kind kind) const;
  // The first text call whose text equals `text`; nullptr when there is none.
  const DrawCall* FindText(const std::string& text) const;
  // Every line drawn, a polyline as its lines one by one, in drawing order.
  std::vector<DrawCall> Lines() const;

 private:
  DrawCall Stamped(DrawCall::Kind kind) const;

  Measure measure_;
  std::vector<DrawCall> calls_;
  bool clipped_ = false;
  PixelRect clip_;
};

// The calls with every polyline replaced by its lines one by one, each with the polyline's
// pen; other calls unchanged.
std::vector<DrawCall> PolylinesAsLines(const std::vector<DrawCall>& calls);
