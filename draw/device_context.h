#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <variant>

// Colour word as the device expects it: 0x00BBGGRR, red in the lowest byte.
using ColorWord = std::uint32_t;

constexpr ColorWord RgbWord(int red, int green, int blue) {
  return static_cast<ColorWord>(red & 0xFF) | (static_cast<ColorWord>(green & 0xFF) << 8) |
         (static_cast<ColorWord>(blue & 0xFF) << 16);
}
constexpr int RedOf(ColorWord word) { return static_cast<int>(word & 0xFF); }
constexpr int GreenOf(ColorWord word) { return static_cast<int>((word >> 8) & 0xFF); }
constexpr int BlueOf(ColorWord word) { return static_cast<int>((word >> 16) & 0xFF); }

inline constexpr int kPenSolid = 0;
inline constexpr int kPenDotted = 2;
inline constexpr int kBackgroundTransparent = 1;

// Everything a logical font is created from.
struct FontParams {
  int height = 0;  // character cell height in pixels (ascent + descent)
  int width = 0;
  int escapement = 0;
  int orientation = 0;
  int weight = 0;
  bool italic = false;
  bool underline = false;
  bool strikeOut = false;
  int charSet = 0;
  int outPrecision = 0;
  int clipPrecision = 0;
  int quality = 0;
  int pitchAndFamily = 0;
  std::string face;
};

struct PenSpec {
  int style = kPenSolid;
  int width = 1;
  ColorWord color = 0;
};
struct BrushSpec {
  ColorWord color = 0;
};

struct TextExtent {
  int width = 0;
  int height = 0;
};

// Handle of a pen, brush or font that the device owns. 0 is no object.
using GdiObject = int;

// The device context every pixel goes through. Objects are created, selected and released
// explicitly; a primitive uses whatever pen, brush and font are selected when it is called.
// Coordinates are integer pixels, origin top-left, y downwards.
class DeviceContext {
 public:
  virtual ~DeviceContext() = default;

  virtual GdiObject CreatePen(int style, int width, ColorWord color) = 0;
  virtual GdiObject CreateSolidBrush(ColorWord color) = 0;
  // 0 when the font cannot be created.
  virtual GdiObject CreateFont(const FontParams& params) = 0;
  // Makes the object current for its kind and returns the object that was current before.
  virtual GdiObject SelectObject(GdiObject object) = 0;
  // Frees an object; a currently selected object is not freed (as on the platform).
  virtual void DeleteObject(GdiObject object) = 0;

  // Line from the current position with the current pen: start pixel drawn, end pixel not.
  virtual void MoveTo(int x, int y) = 0;
  virtual void LineTo(int x, int y) = 0;
  // Outlined with the current pen, filled with the current brush; the figure covers the
  // pixels left..right-1 and top..bottom-1.
  virtual void Ellipse(int left, int top, int right, int bottom) = 0;
  virtual void Rectangle(int left, int top, int right, int bottom) = 0;

  virtual void SetTextColor(ColorWord color) = 0;
  virtual void SetBkMode(int mode) = 0;
  // Windows-1252 bytes; the top-left corner of the first character cell lands at (x, y).
  virtual void TextOut(int x, int y, const char* text, int count) = 0;
  virtual TextExtent GetTextExtent(const char* text, int count) = 0;

  // Limits all following output to the pixels left..right-1, top..bottom-1, until ResetClip.
  virtual void SetClipBox(int left, int top, int right, int bottom) = 0;
  virtual void ResetClip() = 0;
};

// Keeps the object table, the current selections, the current position, the text colour and
// the background mode, so a concrete device only has to draw. Objects live until they are
// deleted or the device is destroyed.
class GdiDeviceBase : public DeviceContext {
 public:
  GdiDeviceBase();

  GdiObject CreatePen(int style, int width, ColorWord color) override;
  GdiObject CreateSolidBrush(ColorWord color) override;
  GdiObject CreateFont(const FontParams& params) override;
  GdiObject SelectObject(GdiObject object) override;
  void DeleteObject(GdiObject object) override;
  void MoveTo(int x, int y) override;
  void LineTo(int x, int y) override;
  void SetTextColor(ColorWord color) override { textColor_ = color; }
  void SetBkMode(int mode) override { bkMode_ = mode; }
  void SetClipBox(int left, int top, int right, int bottom) override;
  void ResetClip() override;

  // Number of created objects not yet deleted (stock objects excluded).
  int LiveObjectCount() const { return static_cast<int>(objects_.size()); }

 protected:
  // A line segment from (x1, y1) to (x2, y2) with the current pen, end pixel left out.
  virtual void DrawSegment(int x1, int y1, int x2, int y2) = 0;

  const PenSpec& CurrentPen() const;
  const BrushSpec& CurrentBrush() const;
  const FontParams& CurrentFont() const;
  ColorWord TextColor() const { return textColor_; }
  int BkMode() const { return bkMode_; }
  struct ClipBox {
    bool active = false;
    int left = 0, top = 0, right = 0, bottom = 0;
  };
  const ClipBox& Clip() const { return clip_; }
  // Called after the clip box changed, for devices that clip natively.
  virtual void ClipChanged() {}

 private:
  using Object = std::variant<PenSpec, BrushSpec, FontParams>;
  const Object& Lookup(GdiObject object) const;

  std::map<GdiObject, Object> objects_;
  Object stockPen_;
  Object stockBrush_;
  Object stockFont_;
  GdiObject nextObject_ = 1;
  GdiObject currentPen_;
  GdiObject currentBrush_;
  GdiObject currentFont_;
  int positionX_ = 0;
  int positionY_ = 0;
  ColorWord textColor_ = 0;
  int bkMode_ = 2;  // opaque, as a fresh device context starts
  ClipBox clip_;
};

// Handles of the stock objects current on a fresh device; never freed.
inline constexpr GdiObject kStockPen = -1;
inline constexpr GdiObject kStockBrush = -2;
inline constexpr GdiObject kStockFont = -3;
