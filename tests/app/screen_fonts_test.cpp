// The screens' texts in the faces that the cairo canvas stands in with: the pieces that the
// layouts place side by side must fit where they are placed.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/analysis_model.h"
#include "app/screens.h"
#include "app/start_screen.h"
#include "draw/cairo/cairo_canvas.h"
#include "tests/support/recording_canvas.h"

namespace {

// Records the calls of a drawing, with text widths measured by the cairo canvas.
struct MeasuredRecording {
  MeasuredRecording()
      : probe(RenderSurface::Create(RenderFormat::Png, 8, 8, "")),
        canvas([this](const Font& font, const std::string& text) {
          return probe->GetCanvas().MeasureText(text, font).width;
        }) {}
  std::unique_ptr<RenderSurface> probe;
  RecordingCanvas canvas;
};

AnalysisModel PanelModel() {
  NetworkDescription network;
  network.circuitName = "Amplifier";
  network.amplitude = 1.0;
  network.sourceFrequency = 1000.0;
  network.startFrequency = 10.0;
  network.endFrequency = 100000.0;
  network.pointCount = 1;
  network.nodeCount = 2;
  network.interpolation = 1;
  SweepResults results;
  results.frequencies = {10.0, 1000.0, 100000.0, 1000.0};
  results.magnitude = {98.0, 123.45, 7.0, 123.45};
  results.phaseDeg = {-179.0, -178.0, -90.0, -178.0};
  results.outputAmplitude = 123.45;
  results.outputPhaseRad = -3.1066;
  return AnalysisModel(network, ElementMatrices{}, results);
}

// At the reference size and above, each text of a panel row ends before the next text of that
// row begins: a label before its symbol and colon, the colon before the value.
TEST(ScreenFonts, PanelLabelsEndBeforeTheirColonsAndValues) {
  const AnalysisModel model = PanelModel();
  struct Size {
    int width, height;
  };
  const Size sizes[] = {{756, 468},  {800, 600},  {1024, 768},  {1280, 800},
                        {1512, 936}, {1600, 900}, {1920, 1080}, {2560, 1440}};
  using DrawMode = void (*)(Canvas&, const ScreenLayout&, const AnalysisModel&);
  const DrawMode modes[] = {DrawScreenMode0, DrawScreenMode1, DrawScreenMode2};
  for (const Size& size : sizes) {
    for (int mode = 0; mode < 3; ++mode) {
      SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height) + " mode " +
                   std::to_string(mode));
      MeasuredRecording record;
      ASSERT_NE(record.probe, nullptr);
      modes[mode](record.canvas, MakeScreenLayout(size.width, size.height), model);
      // The panel's texts are the only ones in its default face and in "Symbol".
      std::map<int, std::vector<DrawCall>> rows;
      for (const DrawCall& call : record.canvas.CallsOf(DrawCall::Kind::Text)) {
        if (call.face == "font" || call.face == "Symbol") rows[call.y1].push_back(call);
      }
      ASSERT_GE(rows.size(), 5u);
      int pairs = 0;
      for (auto& [y, texts] : rows) {
        std::sort(texts.begin(), texts.end(),
                  [](const DrawCall& a, const DrawCall& b) { return a.x1 < b.x1; });
        for (std::size_t i = 0; i + 1 < texts.size(); ++i) {
          const DrawCall& left = texts[i];
          const DrawCall& right = texts[i + 1];
          SCOPED_TRACE("'" + left.text + "' then '" + right.text + "'");
          const Font font{left.face, left.fontHeight};
          const int end = left.x1 + record.probe->GetCanvas().MeasureText(left.text, font).width;
          EXPECT_LE(end, right.x1);
          ++pairs;
        }
      }
      EXPECT_GE(pairs, 10);
    }
  }
}

// Regression: "Arial Black" came out about a fifth larger in its stand-in face, so the middle
// piece of the logo ran into its last letter and that letter left the blue bar.
TEST(ScreenFonts, LogoLettersStayApartAndInsideTheBar) {
  const int width = 800, height = 600;
  MeasuredRecording record;
  ASSERT_NE(record.probe, nullptr);
  DrawLogo(record.canvas, MakeScreenLayout(width, height));
  // x0 = (800 - 320) / 2 = 240, y0 = (600 - 200) / 2 = 200: the bar covers x 243..394 and
  // y 203..291.
  const int barLeft = 243, barTop = 203, barRight = 394, barBottom = 291;

  // Each piece alone on a blank page: where its ink lies.
  struct Piece {
    DrawCall call;
    int left, top, right, bottom;
  };
  std::vector<Piece> pieces;
  for (const DrawCall& call : record.canvas.CallsOf(DrawCall::Kind::Text)) {
    auto surface = RenderSurface::Create(RenderFormat::Png, width, height, "");
    ASSERT_NE(surface, nullptr);
    Canvas& page = surface->GetCanvas();
    const ColorWord paper = RgbWord(0, 128, 0);
    page.Rectangle({0, 0, width, height}, {paper}, paper);
    page.Text({call.x1, call.y1}, call.text, {call.face, call.fontHeight}, RgbWord(255, 255, 255));
    Piece piece{call, width, height, -1, -1};
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        if (surface->PixelAt(x, y) == 0x008000) continue;
        piece.left = std::min(piece.left, x);
        piece.right = std::max(piece.right, x);
        piece.top = std::min(piece.top, y);
        piece.bottom = std::max(piece.bottom, y);
      }
    }
    pieces.push_back(piece);
  }
  ASSERT_EQ(pieces.size(), 6u);  // two passes of "ELM", "O" and "Q"
  for (const Piece& piece : pieces) {
    SCOPED_TRACE(piece.call.text + " at " + std::to_string(piece.call.x1));
    ASSERT_LE(piece.left, piece.right);
    EXPECT_GE(piece.left, barLeft);
    EXPECT_LE(piece.right, barRight);
    EXPECT_GE(piece.top, barTop);
    EXPECT_LE(piece.bottom, barBottom);
  }
  // Within each pass (shadow, colour): the word's piece ends before its last letter begins,
  // and the large first letter reaches no further than into the word's first letter.
  for (std::size_t pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass == 0 ? "shadow" : "colour");
    const Piece& middle = pieces[pass * 3];
    const Piece& last = pieces[pass * 3 + 1];
    const Piece& first = pieces[pass * 3 + 2];
    ASSERT_EQ(middle.call.text, "ELM");
    ASSERT_EQ(last.call.text, "O");
    ASSERT_EQ(first.call.text, "Q");
    EXPECT_LT(middle.right, last.left);
    const Font small{middle.call.face, middle.call.fontHeight};
    const int firstLetterEnd =
        middle.call.x1 + record.probe->GetCanvas().MeasureText("E", small).width;
    EXPECT_LT(first.right, firstLetterEnd);
  }
}

}  // namespace
