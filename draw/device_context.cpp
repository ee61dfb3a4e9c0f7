/*
 * Keeps the handle table and selection state that drawing relies on: created objects share one map
 * under handles counting up from 1, while the three stock objects sit outside it under negative
 * handles. Selecting an object stores its handle in the slot for its kind, and the Current
 * accessors resolve that handle afresh on each call. Moves and lines share one current position.
 */
#include "draw/device_context.h"

GdiDeviceBase::GdiDeviceBase()
    : stockPen_(PenSpec{kPenSolid, 1, RgbWord(0, 0, 0)}),
      stockBrush_(BrushSpec{RgbWord(255, 255, 255)}),
      stockFont_(FontParams{.height = 16, .weight = 400, .face = "System"}),
      currentPen_(kStockPen),
      currentBrush_(kStockBrush),
      currentFont_(kStockFont) {}

GdiObject GdiDeviceBase::CreatePen(int style, int width, ColorWord color) {
  GdiObject handle = nextObject_++;
  objects_.emplace(handle, PenSpec{style, width, color});
  return handle;
}

GdiObject GdiDeviceBase::CreateSolidBrush(ColorWord color) {
  GdiObject handle = nextObject_++;
  objects_.emplace(handle, BrushSpec{color});
  return handle;
}

GdiObject GdiDeviceBase::CreateFont(const FontParams& params) {
  GdiObject handle = nextObject_++;
  objects_.emplace(handle, params);
  return handle;
}

const GdiDeviceBase::Object& GdiDeviceBase::Lookup(GdiObject object) const {
  switch (object) {
    case kStockPen: return stockPen_;
    case kStockBrush: return stockBrush_;
    case kStockFont: return stockFont_;
    default: break;
  }
  // Throws std::out_of_range for an unknown handle, so SelectObject checks the table before it
  // calls this.
  return objects_.at(object);
}

GdiObject GdiDeviceBase::SelectObject(GdiObject object) {
  if (object != kStockPen && object != kStockBrush && object != kStockFont &&
      objects_.find(object) == objects_.end()) {
    // 0 works as the failure result because created handles start at 1 and stock handles are
    // negative.
    return 0;
  }
  const Object& value = Lookup(object);
  GdiObject* slot = std::holds_alternative<PenSpec>(value)     ? &currentPen_
                    : std::holds_alternative<BrushSpec>(value) ? &currentBrush_
                                                               : &currentFont_;
  GdiObject previous = *slot;
  *slot = object;
  return previous;
}

void GdiDeviceBase::DeleteObject(GdiObject object) {
  // A selected handle must stay in the table, or the next Current accessor would throw.
  if (object == currentPen_ || object == currentBrush_ || object == currentFont_) return;
  objects_.erase(object);
}

void GdiDeviceBase::MoveTo(int x, int y) {
  positionX_ = x;
  positionY_ = y;
}

void GdiDeviceBase::LineTo(int x, int y) {
  DrawSegment(positionX_, positionY_, x, y);
  positionX_ = x;
  positionY_ = y;
}

const PenSpec& GdiDeviceBase::CurrentPen() const {
  return std::get<PenSpec>(Lookup(currentPen_));
}
const BrushSpec& GdiDeviceBase::CurrentBrush() const {
  return std::get<BrushSpec>(Lookup(currentBrush_));
}
const FontParams& GdiDeviceBase::CurrentFont() const {
  return std::get<FontParams>(Lookup(currentFont_));
}

void GdiDeviceBase::SetClipBox(int left, int top, int right, int bottom) {
  clip_ = {true, left, top, right, bottom};
  // The hook runs after the store, so an override that reads Clip() sees the new box.
  ClipChanged();
}

void GdiDeviceBase::ResetClip() {
  clip_ = {};
  ClipChanged();
}
