#pragma once

#include <functional>
#include <string>
#include <vector>

#include "draw/device_context.h"

// One primitive as it reached the device, with the state it was drawn with.
struct DrawCall {
  enum class Kind { Line, Ellipse, Rectangle, Text };
  Kind kind = Kind::Line;
  // Line: from (x1, y1) to (x2, y2). Ellipse, Rectangle: the box. Text: (x1, y1) is the origin.
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  ColorWord color = 0;  // pen colour (lines, outlines) or text colour (texts)
  ColorWord fill = 0;   // brush colour of ellipses and rectangles
  int penStyle = kPenSolid;
  int penWidth = 1;
  std::string face;     // current font (texts)
  int fontHeight = 0;
  int fontWeight = 0;
  bool transparent = false;  // texts: background mode transparent
  std::string text;
  bool clipped = false;  // a clip box was active
  int clipLeft = 0, clipTop = 0, clipRight = 0, clipBottom = 0;
};

// A device that draws nothing and remembers every primitive. Text widths come from a
// measuring function; the default gives every character half the font height.
class RecordingDevice : public GdiDeviceBase {
 public:
  using Measure = std::function<int(const FontParams& font, const std::string& text)>;

  RecordingDevice();
  explicit RecordingDevice(Measure measure);

  void Ellipse(int left, int top, int right, int bottom) override;
  void Rectangle(int left, int top, int right, int bottom) override;
  void TextOut(int x, int y, const char* text, int count) override;
  TextExtent GetTextExtent(const char* text, int count) override;

  const std::vector<DrawCall>& calls() const { return calls_; }
  void Clear() { calls_.clear(); }

  // The recorded texts in drawing order, and the calls of one kind.
  std::vector<std::string> Texts() const;
  std::vector<DrawCall> CallsOf(DrawCall::Kind kind) const;
  // The first text call whose text equals `text`; nullptr when there is none.
  const DrawCall* FindText(const std::string& text) const;

 protected:
  void DrawSegment(int x1, int y1, int x2, int y2) override;

 private:
  void StampClip(DrawCall& call) const;
  DrawCall WithShapeState(DrawCall::Kind kind, int left, int top, int right, int bottom) const;

  Measure measure_;
  std::vector<DrawCall> calls_;
};
