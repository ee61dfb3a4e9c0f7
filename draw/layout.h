#pragma once

// The display-mode screens are laid out in units of a fixed 756 x 468 area and stretched to
// the client area: a reference x becomes trunc(x * scaleX), a reference y trunc(y * scaleY).
inline constexpr int kReferenceWidth = 756;
inline constexpr int kReferenceHeight = 468;

struct ScreenLayout {
  int width = 0;   // client width W in pixels
  int height = 0;  // client height H in pixels
  double scaleX = 0.0;
  double scaleY = 0.0;
};

// scaleX = W * (1/756) and scaleY = H * (1/468), each product rounded to double.
// compat: D1 756x468 reciprocal scale
inline ScreenLayout MakeScreenLayout(int width, int height) {
  return {width, height, width * (1.0 / 756), height * (1.0 / 468)};
}

// Reference units to pixels, truncating toward zero.
// compat: D1 truncating reference units
inline int ScaleX(const ScreenLayout& layout, double x) {
  return static_cast<int>(x * layout.scaleX);
}
inline int ScaleY(const ScreenLayout& layout, double y) {
  return static_cast<int>(y * layout.scaleY);
}
