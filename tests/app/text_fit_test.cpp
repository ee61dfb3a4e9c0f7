// The screens' texts at every window size: none overlaps another, none leaves the canvas and
// no axis line runs through one, in every display mode and on the linear and the engineer's
// scales; where nothing collided, the layout is the one at 756 x 468 stretched.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/analysis_model.h"
#include "app/screens.h"
#include "app/view_settings.h"
#include "draw/cairo/cairo_canvas.h"
#include "tests/app/text_collisions.h"

namespace {

// Records a drawing with text widths measured by the cairo canvas.
struct MeasuredRecording {
  MeasuredRecording()
      : probe(RenderSurface::Create(RenderFormat::Png, 8, 8, "")),
        canvas([this](const Font& font, const std::string& text) {
          return probe->GetCanvas().MeasureText(text, font).width;
        }) {}
  std::unique_ptr<RenderSurface> probe;
  RecordingCanvas canvas;
};

struct Size {
  int width, height;
};

std::string Join(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += "\n  " + line;
  return text;
}

std::vector<std::string> CollisionsOf(const AnalysisModel& model, ViewSettings settings, Size size,
                                      int mode) {
  MeasuredRecording record;
  if (!record.probe) return {"no cairo surface"};
  settings.displayMode = mode;
  ViewSession session;
  session.layout = MakeScreenLayout(size.width, size.height);
  session.loaded = true;
  session.runCount = 1;
  DrawScreen(record.canvas, session, model, settings);
  return TextCollisions(record.canvas, size.width, size.height);
}

TEST(TextFit, NoTextCollidesAtAnySizeModeOrScale) {
  // The too-small limit, the reference, the page's layouts and common windows, the extreme
  // aspects 1:1.5 and 4.5:1.
  const Size sizes[] = {{480, 300},   {756, 468},  {900, 700},  {960, 1040},
                        {1366, 768},  {1512, 936}, {1900, 420}, {1920, 1080},
                        {3840, 2160}, {600, 900},  {1350, 300}, {480, 720}};
  struct Scales {
    FrequencyAxis axis;
    MagnitudeScale magnitude;
    const char* name;
  };
  const Scales scales[] = {{FrequencyAxis::Linear, MagnitudeScale::Linear, "lin"},
                           {FrequencyAxis::Logarithmic, MagnitudeScale::Decibel, "log+dB"}};
  for (const char* example :
       {"amplifier", "active-bandpass", "rc-lowpass", "two-stage-amplifier"}) {
    AnalysisModel model;
    model.Analyse(std::string(VIZERAD_SOURCE_DIR) + "/examples/" + example + ".txt");
    for (const Scales& scale : scales) {
      ViewSettings settings = ViewSettingsFromFile(model.network());
      settings.frequencyAxis = scale.axis;
      settings.magnitudeScale = scale.magnitude;
      for (const Size& size : sizes) {
        for (int mode = 0; mode < 3; ++mode) {
          const std::vector<std::string> found = CollisionsOf(model, settings, size, mode);
          EXPECT_TRUE(found.empty()) << example << " " << scale.name << " " << size.width << "x"
                                     << size.height << " mode " << mode << ":" << Join(found);
        }
      }
    }
  }
}

// The impedance view's texts (the legend beside the ohm caption, the panel's Zin and Zout
// column) as well, in the modes that show it.
TEST(TextFit, NoImpedanceViewTextCollidesAtAnySizeModeOrScale) {
  const Size sizes[] = {{480, 300},  {756, 468},   {960, 1040}, {1366, 768}, {1512, 936},
                        {1900, 420}, {3840, 2160}, {600, 900},  {1350, 300}, {480, 720}};
  const MagnitudeScale magnitudes[] = {MagnitudeScale::Linear, MagnitudeScale::Decibel};
  const FrequencyAxis axes[] = {FrequencyAxis::Linear, FrequencyAxis::Logarithmic};
  for (const char* example : {"common-emitter", "amplifier", "rc-lowpass", "active-bandpass"}) {
    AnalysisModel model;
    model.Analyse(std::string(VIZERAD_SOURCE_DIR) + "/examples/" + example + ".txt");
    for (const FrequencyAxis axis : axes) {
      for (const MagnitudeScale magnitude : magnitudes) {
        ViewSettings settings = ViewSettingsFromFile(model.network());
        settings.frequencyAxis = axis;
        settings.magnitudeScale = magnitude;
        settings.impedances = true;
        for (const Size& size : sizes) {
          for (int mode = 0; mode < 2; ++mode) {
            const std::vector<std::string> found = CollisionsOf(model, settings, size, mode);
            EXPECT_TRUE(found.empty())
                << example << (axis == FrequencyAxis::Logarithmic ? " log" : " lin")
                << (magnitude == MagnitudeScale::Decibel ? " dB " : " linear ") << size.width << "x"
                << size.height << " mode " << mode << ":" << Join(found);
          }
        }
      }
    }
  }
}

// The checker finds what it is for: a text drawn over another, one cut off by the canvas's
// edge and an axis drawn through a label.
TEST(TextFit, CollisionsAreFound) {
  RecordingCanvas canvas;  // every character half the font height wide
  const Font font{"Arial", 10};
  canvas.Text({10, 10}, "-143.00", font, kBlack);    // 35 x 10
  canvas.Text({40, 15}, "phi", font, kBlack);        // overlaps the label's last character
  canvas.Text({95, 50}, "t in [ms]", font, kBlack);  // reaches x = 140 on a 120 wide canvas
  canvas.Line({30, 0}, {30, 40}, {kBlack});          // the axis through the label
  canvas.Line({60, 0}, {60, 40}, {kPaleEdge});       // a grid line: not an axis
  const std::vector<std::string> found = TextCollisions(canvas, 120, 80);
  EXPECT_EQ(found,
            (std::vector<std::string>{"'-143.00' overlaps 'phi'", "'t in [ms]' leaves the canvas",
                                      "a line from (30, 0) to (30, 40) crosses '-143.00'"}));
}

}  // namespace
