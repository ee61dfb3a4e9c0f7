#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "draw/layout.h"
#include "draw/panels.h"
#include "tests/support/recording_canvas.h"

// A recording canvas at a chosen scale. Most cases use sx = sy = 1, the 756 x 468 reference
// area, so pixels equal reference units.
struct Recorder {
  explicit Recorder(ScreenLayout screen = {kReferenceWidth, kReferenceHeight, 1.0, 1.0})
      : layout(screen) {}

  // Every line, those of a polyline one by one.
  std::vector<DrawCall> Lines() const { return canvas.Lines(); }
  std::vector<DrawCall> Ellipses() const { return canvas.CallsOf(DrawCall::Kind::Ellipse); }
  std::vector<DrawCall> TextCalls() const { return canvas.CallsOf(DrawCall::Kind::Text); }
  std::vector<DrawCall> TextsInFace(const std::string& face) const {
    std::vector<DrawCall> selected;
    for (const DrawCall& call : TextCalls()) {
      if (call.face == face) selected.push_back(call);
    }
    return selected;
  }
  // The calls recorded after the first `skip` ones.
  std::vector<DrawCall> CallsAfter(std::size_t skip) const {
    const std::vector<DrawCall>& all = canvas.calls();
    if (skip >= all.size()) return {};
    return std::vector<DrawCall>(all.begin() + static_cast<std::ptrdiff_t>(skip), all.end());
  }

  RecordingCanvas canvas;
  ScreenLayout layout;
};

struct Segment {
  int x1, y1, x2, y2;
  bool operator==(const Segment&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Segment& s) {
  return out << "(" << s.x1 << ", " << s.y1 << ")-(" << s.x2 << ", " << s.y2 << ")";
}

inline Segment SegmentOf(const DrawCall& call) {
  return {call.x1, call.y1, call.x2, call.y2};
}

inline std::vector<DrawCall> OfKind(const std::vector<DrawCall>& calls, DrawCall::Kind kind) {
  std::vector<DrawCall> selected;
  for (const DrawCall& call : calls) {
    if (call.kind == kind) selected.push_back(call);
  }
  return selected;
}

inline std::vector<std::string> TextsOf(const std::vector<DrawCall>& calls) {
  std::vector<std::string> texts;
  for (const DrawCall& call : calls) texts.push_back(call.text);
  return texts;
}
