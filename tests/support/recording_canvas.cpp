/*
 * Turns canvas calls into a list of records that can be searched and compared without pixels. Each
 * drawing method starts from Stamped, which fixes the kind and the clip state of that moment, then
 * fills in its own arguments and appends the record, so the list keeps drawing order. SetClip,
 * ResetClip and MeasureText add no record; a clip shows only in the calls drawn after it. The
 * queries at the end read the list and return copies, except FindText, which points into it.
 */
#include "tests/support/recording_canvas.h"

namespace {
// Counts bytes and multiplies before halving, so an odd height loses at most half a pixel over the
// whole text: 3 bytes at height 13 give 39 / 2 = 19, where halving first would give 18.
int HalfHeightPerCharacter(const Font& font, const std::string& text) {
  return static_cast<int>(text.size()) * font.height / 2;
}

void StampPen(DrawCall& call, const Pen& pen) {
  call.color = pen.color;
  call.penStyle = pen.style;
  call.penWidth = pen.width;
}
}  // namespace

RecordingCanvas::RecordingCanvas() : measure_(HalfHeightPerCharacter) {}

RecordingCanvas::RecordingCanvas(Measure measure) : measure_(std::move(measure)) {}

// Copies the clip box by value, so a later SetClip or ResetClip leaves earlier records as they
// were.
DrawCall RecordingCanvas::Stamped(DrawCall::Kind kind) const {
  DrawCall call;
  call.kind = kind;
  call.clipped = clipped_;
  call.clipLeft = clip_.left;
  call.clipTop = clip_.top;
  call.clipRight = clip_.right;
  call.clipBottom = clip_.bottom;
  return call;
}

void RecordingCanvas::Line(PixelPoint from, PixelPoint to, const Pen& pen) {
  DrawCall call = Stamped(DrawCall::Kind::Line);
  call.x1 = from.x;
  call.y1 = from.y;
  call.x2 = to.x;
  call.y2 = to.y;
  StampPen(call, pen);
  calls_.push_back(std::move(call));
}

void RecordingCanvas::Polyline(std::span<const PixelPoint> points, const Pen& pen) {
  DrawCall call = Stamped(DrawCall::Kind::Polyline);
  // The span owns nothing, so the points are copied; the caller may reuse its buffer after the
  // call.
  call.points.assign(points.begin(), points.end());
  StampPen(call, pen);
  calls_.push_back(std::move(call));
}

void RecordingCanvas::Rectangle(const PixelRect& box, const Pen& pen, ColorWord fill) {
  DrawCall call = Stamped(DrawCall::Kind::Rectangle);
  call.x1 = box.left;
  call.y1 = box.top;
  call.x2 = box.right;
  call.y2 = box.bottom;
  StampPen(call, pen);
  call.fill = fill;
  calls_.push_back(std::move(call));
}

void RecordingCanvas::Ellipse(const PixelRect& box, const Pen& pen, ColorWord fill) {
  DrawCall call = Stamped(DrawCall::Kind::Ellipse);
  call.x1 = box.left;
  call.y1 = box.top;
  call.x2 = box.right;
  call.y2 = box.bottom;
  StampPen(call, pen);
  call.fill = fill;
  calls_.push_back(std::move(call));
}

void RecordingCanvas::Text(PixelPoint at, std::string_view text, const Font& font,
                           ColorWord color) {
  DrawCall call = Stamped(DrawCall::Kind::Text);
  call.x1 = at.x;
  call.y1 = at.y;
  call.color = color;
  call.face = std::string(font.face);
  call.fontHeight = font.height;
  call.fontWeight = font.weight;
  call.text = std::string(text);
  calls_.push_back(std::move(call));
}

TextExtent RecordingCanvas::MeasureText(std::string_view text, const Font& font) {
  // The measuring function decides the width alone; the height is the font's even with a custom
  // function.
  return {measure_(font, std::string(text)), font.height};
}

void RecordingCanvas::SetClip(const PixelRect& box) {
  clipped_ = true;
  clip_ = box;
}

void RecordingCanvas::ResetClip() {
  clipped_ = false;
  clip_ = {};
}

void RecordingCanvas::Image(PixelPoint at, const PixelImage& image) {
  DrawCall call = Stamped(DrawCall::Kind::Image);
  call.x1 = at.x;
  call.y1 = at.y;
  call.x2 = image.width;
  call.y2 = image.height;
  call.pixels.assign(image.pixels.begin(), image.pixels.end());
  calls_.push_back(std::move(call));
}

std::vector<std::string> RecordingCanvas::Texts() const {
  std::vector<std::string> texts;
  for (const DrawCall& call : calls_) {
    if (call.kind == DrawCall::Kind::Text) texts.push_back(call.text);
  }
  return texts;
}

std::vector<DrawCall> RecordingCanvas::CallsOf(DrawCall::Kind kind) const {
  std::vector<DrawCall> selected;
  for (const DrawCall& call : calls_) {
    if (call.kind == kind) selected.push_back(call);
  }
  return selected;
}

// The pointer leads into calls_, so another drawing call or Clear can invalidate it.
const DrawCall* RecordingCanvas::FindText(const std::string& text) const {
  for (const DrawCall& call : calls_) {
    if (call.kind == DrawCall::Kind::Text && call.text == text) return &call;
  }
  return nullptr;
}

std::vector<DrawCall> RecordingCanvas::Lines() const {
  std::vector<DrawCall> lines;
  for (const DrawCall& call : PolylinesAsLines(calls_)) {
    if (call.kind == DrawCall::Kind::Line) lines.push_back(call);
  }
  return lines;
}

std::vector<DrawCall> PolylinesAsLines(const std::vector<DrawCall>& calls) {
  std::vector<DrawCall> result;
  for (const DrawCall& call : calls) {
    if (call.kind != DrawCall::Kind::Polyline) {
      result.push_back(call);
      continue;
    }
    // Starting at 1 pairs each point with the one before it: 3 points give 2 lines, and 0 or 1
    // point gives none.
    for (std::size_t i = 1; i < call.points.size(); ++i) {
      // Copying the whole call carries over pen and clip; the points are then cleared so the
      // result looks like a directly drawn line.
      DrawCall line = call;
      line.kind = DrawCall::Kind::Line;
      line.points.clear();
      line.x1 = call.points[i - 1].x;
      line.y1 = call.points[i - 1].y;
      line.x2 = call.points[i].x;
      line.y2 = call.points[i].y;
      result.push_back(std::move(line));
    }
  }
  return result;
}
