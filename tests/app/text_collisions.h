#pragma once

// What makes a screen's texts unreadable, found in the calls a recording canvas took: two
// text boxes that overlap, a box that leaves the canvas, a solid black line (an axis, a tick,
// an arrow) that runs through a box. A box is the text's origin and its measured extent.

#include <algorithm>
#include <string>
#include <vector>

#include "draw/panels.h"
#include "tests/support/recording_canvas.h"

struct TextBox {
  int left = 0, top = 0, right = 0, bottom = 0;  // covers left..right-1, top..bottom-1
  std::string text;
};

inline bool Overlap(const TextBox& a, const TextBox& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// The boxes of the texts drawn, with widths from `canvas`'s measure; blank texts draw nothing
// and have none.
inline std::vector<TextBox> TextBoxes(RecordingCanvas& canvas) {
  std::vector<TextBox> boxes;
  for (const DrawCall& call : canvas.CallsOf(DrawCall::Kind::Text)) {
    if (call.text.find_first_not_of(' ') == std::string::npos) continue;
    const TextExtent extent =
        canvas.MeasureText(call.text, {call.face, call.fontHeight, call.fontWeight});
    boxes.push_back({call.x1, call.y1, call.x1 + extent.width, call.y1 + extent.height, call.text});
  }
  return boxes;
}

// Whether the line from `call` (start pixel drawn, end pixel not) passes a pixel of `box`.
inline bool LineCrosses(const DrawCall& call, const TextBox& box) {
  const int dx = call.x2 - call.x1;
  const int dy = call.y2 - call.y1;
  const int steps = std::max(std::abs(dx), std::abs(dy));
  for (int k = 0; k < steps; ++k) {
    const int x = call.x1 + (dx * k) / steps;
    const int y = call.y1 + (dy * k) / steps;
    if (x >= box.left && x < box.right && y >= box.top && y < box.bottom) return true;
  }
  return false;
}

// Every collision of the recorded screen of `width` x `height`, one line each; none when the
// texts are readable.
inline std::vector<std::string> TextCollisions(RecordingCanvas& canvas, int width, int height) {
  std::vector<std::string> found;
  const std::vector<TextBox> boxes = TextBoxes(canvas);
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    const TextBox& a = boxes[i];
    if (a.left < 0 || a.top < 0 || a.right > width || a.bottom > height) {
      found.push_back("'" + a.text + "' leaves the canvas");
    }
    for (std::size_t j = i + 1; j < boxes.size(); ++j) {
      if (Overlap(a, boxes[j]))
        found.push_back("'" + a.text + "' overlaps '" + boxes[j].text + "'");
    }
  }
  for (const DrawCall& line : canvas.Lines()) {
    // The axes, ticks and arrows, and the dotted source-frequency marker.
    if (line.color != kBlack) continue;
    for (const TextBox& box : boxes) {
      if (LineCrosses(line, box)) {
        found.push_back("a line from (" + std::to_string(line.x1) + ", " + std::to_string(line.y1) +
                        ") to (" + std::to_string(line.x2) + ", " + std::to_string(line.y2) +
                        ") crosses '" + box.text + "'");
      }
    }
  }
  return found;
}
