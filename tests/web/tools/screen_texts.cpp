// Draws a file's screen as `vizerad-cli render` does and prints every text drawn, one JSON
// object a line: {"x", "y", "width", "height", "text"} with the width the desktop's canvas
// measured and the text as UTF-8. The browser tests mask these boxes and compare the texts.
//
//   vizerad-screen-texts FILE MODE WIDTH HEIGHT [--frequency-axis lin|log]
//                        [--magnitude-scale linear|db] [--source-frequency F]
//                        [--range F1:F2] [--input-own-scale] [--impedances] [--measurements]
//                        [--poles-zeros] [--sensitivity] [--step NAME=VALUES]
//                        [--monte-carlo N --tolerance LIST [--distribution D] [--seed S]]
//
// The options stand in for the file's keywords and the moved source frequency as
// `vizerad-cli render` takes them.

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "app/analysis_run.h"
#include "app/shown_model.h"
#include "draw/cairo/cairo_canvas.h"
#include "draw/text_encoding.h"

namespace {

// Passes every call on to the desktop's canvas and writes down the texts.
class TextListingCanvas final : public Canvas {
 public:
  // Keeps only a reference, so the target must outlive this object; main() declares the surface
  // first, which makes it the last of the two to be destroyed.
  explicit TextListingCanvas(Canvas& target) : target_(target) {}

  void Line(PixelPoint from, PixelPoint to, const Pen& pen) override {
    target_.Line(from, to, pen);
  }
  void Polyline(std::span<const PixelPoint> points, const Pen& pen) override {
    target_.Polyline(points, pen);
  }
  void Rectangle(const PixelRect& box, const Pen& pen, ColorWord fill) override {
    target_.Rectangle(box, pen, fill);
  }
  void Ellipse(const PixelRect& box, const Pen& pen, ColorWord fill) override {
    target_.Ellipse(box, pen, fill);
  }
  void Text(PixelPoint at, std::string_view text, const Font& font, ColorWord color) override {
    // The box comes from the target, not from an estimate here, so the printed size is the one the
    // drawing itself is laid out with.
    const TextExtent extent = target_.MeasureText(text, font);
    const bool symbol = font.face == "Symbol";
    // ordered_json keeps the keys in the order they are set; plain json would sort them by name.
    nlohmann::ordered_json line;
    line["x"] = at.x;
    line["y"] = at.y;
    line["width"] = extent.width;
    line["height"] = extent.height;
    // The same byte stands for different characters in the Symbol face and in Windows-1252, so the
    // face picks the table. The conversion has to come before dump(), which throws on a string
    // that is not valid UTF-8.
    line["text"] = ToUtf8(text, symbol ? TextEncoding::SymbolToUnicode : TextEncoding::Windows1252);
    // dump() without an indent escapes line breaks inside the text, so one object stays on one
    // output line; puts() adds the newline that ends it.
    std::puts(line.dump().c_str());
    target_.Text(at, text, font, color);
  }
  // Measuring is not drawing: it is answered by the target and prints nothing.
  TextExtent MeasureText(std::string_view text, const Font& font) override {
    return target_.MeasureText(text, font);
  }
  // The clip reaches the target only. A text outside the box is still printed, with its full
  // unclipped size.
  void SetClip(const PixelRect& box) override { target_.SetClip(box); }
  void ResetClip() override { target_.ResetClip(); }
  void Image(PixelPoint at, const PixelImage& image) override { target_.Image(at, image); }

 private:
  Canvas& target_;
};

}  // namespace

int main(int argc, char** argv) {
  // Prints the help and returns exit code 2, so that "return usage();" does both. The other codes
  // are 0 for success, 1 for a fatal error and 3 when no surface could be made.
  auto usage = [] {
    std::fputs(
        "usage: vizerad-screen-texts FILE MODE WIDTH HEIGHT [--frequency-axis lin|log]\n"
        "       [--magnitude-scale linear|db] [--source-frequency F] [--range F1:F2]\n"
        "       [--input-own-scale] [--impedances] [--measurements] [--poles-zeros]\n"
        "       [--sensitivity] [--step NAME=VALUES]\n"
        "       [--monte-carlo N --tolerance LIST [--distribution D]\n"
        "       [--seed S]]\n",
        stderr);
    return 2;
  };
  if (argc < 5) return usage();
  // Empty means the option was not given, which is different from choosing the first value of the
  // enum.
  std::optional<FrequencyAxis> axis;
  std::optional<MagnitudeScale> scale;
  std::optional<double> source;
  std::optional<ViewSettings::FrequencyRange> range;
  bool inputOwnScale = false;
  bool impedances = false;
  bool measurements = false;
  bool polesZeros = false;
  bool sensitivities = false;
  std::optional<ElementStep> step;
  auto frequency = [](std::string_view text) -> std::optional<double> {
    double f = 0.0;
    const char* end = text.data() + text.size();
    const auto parsed = std::from_chars(text.data(), end, f);
    // The whole text must be one number above 0: "1e3" gives 1000, while "1k" stops before the k
    // and is refused, as is an empty text. Written as !(f > 0), the test also refuses NaN.
    if (parsed.ec != std::errc() || parsed.ptr != end || !(f > 0)) return std::nullopt;
    return f;
  };
  ToleranceSettings tolerances;
  bool withTolerances = false;
  // Options are read as pairs of name and value. A switch takes one place only, so its branch
  // steps back first: at i = 5, --i gives 4 and the loop's += 2 goes on at 6.
  for (int i = 5; i < argc; i += 2) {
    const std::string option = argv[i];
    if (option == "--input-own-scale" || option == "--measurements") {
      (option == "--measurements" ? measurements : inputOwnScale) = true;
      --i;  // a switch without a value
      continue;
    }
    if (option == "--impedances") {
      impedances = true;
      --i;
      continue;
    }
    if (option == "--poles-zeros") {
      polesZeros = true;
      --i;
      continue;
    }
    if (option == "--sensitivity") {
      sensitivities = true;
      --i;
      continue;
    }
    if (i + 1 >= argc) return usage();
    const std::string value = argv[i + 1];
    // The value is tested together with the name, so a known option with a bad value falls through
    // to the last else and ends in the usage text.
    if (option == "--frequency-axis" && (value == "lin" || value == "log")) {
      axis = value == "log" ? FrequencyAxis::Logarithmic : FrequencyAxis::Linear;
    } else if (option == "--magnitude-scale" && (value == "linear" || value == "db")) {
      scale = value == "db" ? MagnitudeScale::Decibel : MagnitudeScale::Linear;
    } else if (option == "--source-frequency" && frequency(value)) {
      source = frequency(value);
    } else if (option == "--step" && ReadElementStep(value).step) {
      step = ReadElementStep(value).step;
    } else if (option == "--range" && value.find(':') != std::string::npos) {
      const std::string_view text = value;
      // Split at the first colon: "100:200" gives 100 and 200. A second colon stays in the upper
      // part, where frequency() refuses it; equal or reversed limits are refused below.
      const std::optional<double> lo = frequency(text.substr(0, text.find(':')));
      const std::optional<double> hi = frequency(text.substr(text.find(':') + 1));
      if (!lo || !hi || !(*hi > *lo)) return usage();
      range = ViewSettings::FrequencyRange{*lo, *hi};
    } else if (option == "--monte-carlo") {
      tolerances.runs = std::atoi(value.c_str());
      // Only --monte-carlo switches the tolerances on; the list, distribution and seed just fill
      // the settings and have no effect without it.
      withTolerances = true;
    } else if (option == "--tolerance") {
      tolerances.list = value;
    } else if (option == "--distribution" && (value == "uniform" || value == "gauss")) {
      tolerances.distribution =
          value == "gauss" ? ToleranceDistribution::Gauss : ToleranceDistribution::Uniform;
    } else if (option == "--seed") {
      tolerances.seed = std::strtoull(value.c_str(), nullptr, 10);
    } else {
      return usage();
    }
  }
  const int mode = std::atoi(argv[2]);
  const int width = std::atoi(argv[3]);
  const int height = std::atoi(argv[4]);
  std::unique_ptr<RenderSurface> surface =
      RenderSurface::Create(RenderFormat::Png, width, height, "");
  if (!surface) return 3;
  TextListingCanvas canvas(surface->GetCanvas());
  AnalysisModel model;
  ViewSettings settings;
  ViewSession session;
  session.layout = MakeScreenLayout(width, height);
  try {
    session.pendingPath = std::string(argv[1]);
    // Runs on the listing canvas too, so any text drawn during the run is also printed.
    RunAnalysis(canvas, session, model, settings);
    // The options are applied after the run, so they have the last word. A negative mode, or an
    // axis or scale not given, leaves the setting as it is; the source, range, step and switches
    // below are assigned even when absent, which clears them.
    if (mode >= 0) settings.displayMode = mode;
    if (axis) settings.frequencyAxis = *axis;
    if (scale) settings.magnitudeScale = *scale;
    settings.sourceFrequency = source;
    settings.frequencyRange = range;
    settings.inputOwnScale = inputOwnScale;
    settings.impedances = impedances;
    settings.measurements = measurements;
    if (withTolerances) settings.tolerances = tolerances;
    settings.polesZeros = polesZeros;
    settings.sensitivities = sensitivities;
    settings.elementStep = step;
    // Declared outside the call so that it lives until DrawShown has finished with what ShowModel
    // returns.
    ExploredModelCache explored;
    DrawShown(canvas, session, ShowModel(model, settings, explored, session.runCount), settings);
  } catch (const FatalErrorException&) {
    // Lines printed before the error stay on the output, so a caller must check the exit code
    // before using the list.
    return 1;
  }
  return 0;
}
