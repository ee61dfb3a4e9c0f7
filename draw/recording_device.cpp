/*
 * Turns each primitive into a DrawCall holding copies of the state in force, and appends it to one
 * list in drawing order. Shapes take their pen and brush from the current selections, texts take
 * the font, text colour and background mode, and both get the clip box stamped on. The query
 * methods search that list without changing it.
 */
#include "draw/recording_device.h"

namespace {
int HalfHeightPerCharacter(const FontParams& font, const std::string& text) {
  // Multiplies before halving, so an odd height loses at most half a pixel over the whole text: 3
  // characters at height 15 give 45 / 2 = 22, not 3 * 7 = 21.
  return static_cast<int>(text.size()) * font.height / 2;
}
}  // namespace

RecordingDevice::RecordingDevice() : measure_(HalfHeightPerCharacter) {}

RecordingDevice::RecordingDevice(Measure measure) : measure_(std::move(measure)) {}

void RecordingDevice::StampClip(DrawCall& call) const {
  // With no clip active the four edges are 0, because ResetClip clears the whole box; check the
  // flag before using them.
  call.clipped = Clip().active;
  call.clipLeft = Clip().left;
  call.clipTop = Clip().top;
  call.clipRight = Clip().right;
  call.clipBottom = Clip().bottom;
}

DrawCall RecordingDevice::WithShapeState(DrawCall::Kind kind, int left, int top, int right,
                                         int bottom) const {
  DrawCall call;
  call.kind = kind;
  call.x1 = left;
  call.y1 = top;
  call.x2 = right;
  call.y2 = bottom;
  // Values are copied, not handles, so the record still holds after the pen is deselected and
  // deleted.
  call.color = CurrentPen().color;
  call.penStyle = CurrentPen().style;
  call.penWidth = CurrentPen().width;
  call.fill = CurrentBrush().color;
  StampClip(call);
  return call;
}

void RecordingDevice::DrawSegment(int x1, int y1, int x2, int y2) {
  DrawCall call = WithShapeState(DrawCall::Kind::Line, x1, y1, x2, y2);
  // A line has no inside, so the brush colour that the shared helper filled in is cleared again.
  call.fill = 0;
  calls_.push_back(call);
}

void RecordingDevice::Ellipse(int left, int top, int right, int bottom) {
  calls_.push_back(WithShapeState(DrawCall::Kind::Ellipse, left, top, right, bottom));
}

void RecordingDevice::Rectangle(int left, int top, int right, int bottom) {
  calls_.push_back(WithShapeState(DrawCall::Kind::Rectangle, left, top, right, bottom));
}

void RecordingDevice::TextOut(int x, int y, const char* text, int count) {
  DrawCall call;
  call.kind = DrawCall::Kind::Text;
  call.x1 = x;
  call.y1 = y;
  call.color = TextColor();
  call.face = CurrentFont().face;
  call.fontHeight = CurrentFont().height;
  call.fontWeight = CurrentFont().weight;
  call.transparent = BkMode() == kBackgroundTransparent;
  // Takes exactly count bytes, so the text needs no terminator and zero bytes inside it are kept.
  call.text.assign(text, static_cast<std::size_t>(count));
  StampClip(call);
  calls_.push_back(call);
}

TextExtent RecordingDevice::GetTextExtent(const char* text, int count) {
  std::string measured(text, static_cast<std::size_t>(count));
  // The height is that of the font whatever the text, so an empty text still reports a full line
  // height.
  return {measure_(CurrentFont(), measured), CurrentFont().height};
}

std::vector<std::string> RecordingDevice::Texts() const {
  std::vector<std::string> texts;
  for (const DrawCall& call : calls_) {
    if (call.kind == DrawCall::Kind::Text) texts.push_back(call.text);
  }
  return texts;
}

std::vector<DrawCall> RecordingDevice::CallsOf(DrawCall::Kind kind) const {
  std::vector<DrawCall> selected;
  for (const DrawCall& call : calls_) {
    if (call.kind == kind) selected.push_back(call);
  }
  return selected;
}

// The pointer refers into the list, so the next recorded primitive or Clear() can invalidate it;
// copy the call to keep it longer.
const DrawCall* RecordingDevice::FindText(const std::string& text) const {
  for (const DrawCall& call : calls_) {
    if (call.kind == DrawCall::Kind::Text && call.text == text) return &call;
  }
  return nullptr;
}
