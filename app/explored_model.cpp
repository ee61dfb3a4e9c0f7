#include "app/explored_model.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "analysis/libm.h"
#include "analysis/one_point.h"
#include "analysis/sweep.h"
#include "app/screen_arrangement.h"
#include "charts/axes.h"
#include "charts/frequency_axis.h"
#include "errors/errors.h"

namespace {
std::size_t SweepPointCount(const SweepResults& results) {
  return results.frequencies.empty() ? 0 : results.frequencies.size() - 1;
}

// A text's width in the chart labels' face without a font at hand: in Times New Roman (and
// the faces standing in for it) digits are half an em wide, the point and the space a
// quarter, the minus a third; the em is about nine tenths of the cell height the charts ask
// for.
int EstimatedTextWidth(std::string_view text, int cellHeight) {
  const double em = 0.9 * cellHeight;
  double width = 0.0;
  for (const char c : text) {
    switch (c) {
      case '.':
      case ',':
      case ' ': width += 0.25 * em; break;
      case '-': width += 0.34 * em; break;
      case 'm':
      case 'M':
      case 'G': width += 0.9 * em; break;
      default: width += 0.5 * em; break;
    }
  }
  return static_cast<int>(std::ceil(width));
}

// Draws nothing and keeps where the texts of a drawing stand, measured as above.
class TextProbe : public Canvas {
 public:
  struct Placed {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    std::string text;
  };

  void Line(PixelPoint, PixelPoint, const Pen&) override {}
  void Polyline(std::span<const PixelPoint>, const Pen&) override {}
  void Rectangle(const PixelRect&, const Pen&, ColorWord) override {}
  void Ellipse(const PixelRect&, const Pen&, ColorWord) override {}
  void Text(PixelPoint at, std::string_view text, const Font& font, ColorWord) override {
    texts_.push_back(
        {at.x, at.y, EstimatedTextWidth(text, font.height), font.height, std::string(text)});
  }
  TextExtent MeasureText(std::string_view text, const Font& font) override {
    return {EstimatedTextWidth(text, font.height), font.height};
  }
  void SetClip(const PixelRect&) override {}
  void ResetClip() override {}
  void Image(PixelPoint, const PixelImage&) override {}

  // The labels along the x axis: of the texts that share one row, the row with the most, from
  // left to right (the y labels stand one to a row, the captions and the title alone).
  std::vector<Placed> XAxisLabels() const {
    std::vector<Placed> best;
    for (const Placed& text : texts_) {
      std::vector<Placed> row;
      for (const Placed& other : texts_) {
        if (other.y == text.y) row.push_back(other);
      }
      if (row.size() > best.size()) best = std::move(row);
    }
    std::sort(best.begin(), best.end(), [](const Placed& a, const Placed& b) { return a.x < b.x; });
    return best;
  }

 private:
  std::vector<Placed> texts_;
};

// How the frequency axis labels a range: its labels distinct, and the width they need.
struct AxisLabelling {
  bool distinct = false;
  bool fits = false;  // each ends half an em (a digit's width) before the next begins
  int widest = 0;
};

// The frequency axis of a Bode chart of the display mode, drawn over `range` at the layout.
std::optional<AxisLabelling> LabellingOf(const ViewSettings::FrequencyRange& range,
                                         FrequencyAxis axis, const ScreenLayout& layout,
                                         std::int32_t displayMode) {
  const std::vector<ScreenChart> charts = ScreenCharts(displayMode);
  const auto bode = std::find_if(charts.begin(), charts.end(), [](const ScreenChart& chart) {
    return chart.kind != ChartKind::Oscilloscope;
  });
  if (bode == charts.end()) return std::nullopt;
  TextProbe probe;
  const DataRange x{FrequencyAxisValue(range.lo, axis), FrequencyAxisValue(range.hi, axis)};
  const ChartTexts texts{"", "f", "Hz", "|H|", ""};
  DrawChartFrame(probe, layout, bode->rect, x, DataRange{0.0, 1.0}, texts,
                 ChartScales{axis == FrequencyAxis::Logarithmic, false});
  const std::vector<TextProbe::Placed> labels = probe.XAxisLabels();
  AxisLabelling labelling;
  labelling.distinct = labels.size() >= 2;
  labelling.fits = true;
  for (std::size_t i = 0; i < labels.size(); ++i) {
    labelling.widest = std::max(labelling.widest, labels[i].width);
    for (std::size_t j = 0; j < i; ++j) {
      if (labels[j].text == labels[i].text) labelling.distinct = false;
    }
    if (i > 0) {
      const TextProbe::Placed& before = labels[i - 1];
      const int gap = static_cast<int>(std::ceil(0.5 * 0.9 * before.height));
      if (before.x + before.width + gap > labels[i].x) labelling.fits = false;
    }
  }
  return labelling;
}

// Whether each value stands apart from the one before it by more than a few units in the
// last place.
bool Increasing(const std::vector<double>& values) {
  constexpr double kUnits = 4 * std::numeric_limits<double>::epsilon();
  for (std::size_t k = 1; k < values.size(); ++k) {
    const double scale = std::max(std::abs(values[k - 1]), std::abs(values[k]));
    if (!(values[k] - values[k - 1] > kUnits * scale)) return false;
  }
  return true;
}
}  // namespace

ViewSettings::FrequencyRange FileRange(const NetworkDescription& network) {
  return {network.startFrequency, network.endFrequency};
}

// compat: W24 a moved source computes its point only; a zoom sweeps with the file's point count
AnalysisModel ExploredModel(const AnalysisModel& model, const ViewSettings& settings) {
  if (!settings.sourceFrequency && !settings.frequencyRange) return model;
  NetworkDescription network = model.network();
  // The range is swept on the axis the model was swept on, which the view may have changed.
  network.frequencyAxis = model.sweptAxis();
  if (settings.sourceFrequency) network.sourceFrequency = *settings.sourceFrequency;
  if (settings.frequencyRange) {
    // A new, finer analysis over the range: the whole grid again, the source point last.
    network.startFrequency = settings.frequencyRange->lo;
    network.endFrequency = settings.frequencyRange->hi;
    SweepResults results;
    RunSweep(network, model.matrices(), results, model.execution());
    return model.WithSweep(std::move(network), std::move(results));
  }
  SweepResults results = model.results();
  MoveSourceFrequency(network, model.matrices(), results, network.sourceFrequency);
  return model.WithSweep(std::move(network), std::move(results));
}

std::optional<double> SteppedSourceFrequency(const SweepResults& results, int steps) {
  const std::size_t count = SweepPointCount(results);
  if (count == 0 || steps == 0) return std::nullopt;
  const std::vector<double>& f = results.frequencies;
  const double source = f[count];
  // The point the source sits on; between two points, the one behind it in the direction of
  // the step, so that the first step lands on its neighbour.
  long at;
  if (steps > 0) {
    at = -1;
    for (std::size_t k = 0; k < count; ++k) {
      if (f[k] <= source) at = static_cast<long>(k);
    }
  } else {
    at = static_cast<long>(count);
    for (std::size_t k = count; k-- > 0;) {
      if (f[k] >= source) at = static_cast<long>(k);
    }
  }
  const long target = std::clamp(at + steps, 0L, static_cast<long>(count) - 1);
  return f[static_cast<std::size_t>(target)];
}

std::optional<double> EndSourceFrequency(const SweepResults& results, bool last) {
  const std::size_t count = SweepPointCount(results);
  if (count == 0) return std::nullopt;
  return results.frequencies[last ? count - 1 : 0];
}

ViewSettings::FrequencyRange ZoomAround(const ViewSettings::FrequencyRange& shown, double f,
                                        bool zoomIn, const ViewSettings::FrequencyRange& file,
                                        FrequencyAxis axis) {
  const double factor = zoomIn ? 0.5 : 2.0;
  double lo;
  double hi;
  if (axis == FrequencyAxis::Logarithmic && f > 0 && shown.lo > 0) {
    // Around f in decades, as the axis shows it.
    const double at = Log10(f);
    lo = Pow(10.0, at - (at - Log10(shown.lo)) * factor);
    hi = Pow(10.0, at + (Log10(shown.hi) - at) * factor);
  } else {
    lo = f - (f - shown.lo) * factor;
    hi = f + (shown.hi - f) * factor;
  }
  if (lo < file.lo) lo = file.lo;
  if (hi > file.hi) hi = file.hi;
  if (!(hi > lo)) return shown;
  return {lo, hi};
}

// compat: W53 the zoom stops where the sweep's frequencies or the axis' labels would no
// longer be distinct
bool ZoomShowable(const ViewSettings::FrequencyRange& range, const AnalysisModel& model,
                  const ViewSettings& settings, const ScreenLayout& layout) {
  if (!(range.hi > range.lo)) return false;
  const FrequencyAxis axis = settings.frequencyAxis;
  // The grid the zoom is swept on, as ExploredModel sweeps it: the sweep points without the
  // source frequency's.
  NetworkDescription network = model.network();
  network.frequencyAxis = model.sweptAxis();
  network.startFrequency = range.lo;
  network.endFrequency = range.hi;
  std::vector<double> grid;
  try {
    grid = SweepFrequencies(network);
  } catch (const FatalErrorException&) {
    return false;
  }
  if (grid.empty()) return false;
  grid.pop_back();
  if (!Increasing(grid)) return false;
  if (axis == FrequencyAxis::Logarithmic) {
    if (!(range.lo > 0)) return false;
    std::vector<double> placed(grid.size());
    std::transform(grid.begin(), grid.end(), placed.begin(), [](double f) { return Log10(f); });
    if (!Increasing(placed)) return false;
  }
  const std::optional<AxisLabelling> labelling =
      LabellingOf(range, axis, layout, settings.displayMode);
  if (!labelling || labelling->fits) return !labelling || labelling->distinct;
  if (!labelling->distinct) return false;
  // Labels that run into each other already over the file's own range (a small window) may
  // stay as wide as those.
  const std::optional<AxisLabelling> file =
      LabellingOf(FileRange(model.network()), axis, layout, settings.displayMode);
  return file && labelling->widest <= file->widest;
}

ViewSettings::FrequencyRange FlooredZoom(const ViewSettings::FrequencyRange& wanted,
                                         const ViewSettings::FrequencyRange& from,
                                         const AnalysisModel& model, const ViewSettings& settings,
                                         const ScreenLayout& layout) {
  if (ZoomShowable(wanted, model, settings, layout)) return wanted;
  if (!ZoomShowable(from, model, settings, layout)) return from;
  // On the axis' own scale, the ends of `wanted` moved towards those of `from` by the share u.
  const bool logarithmic =
      settings.frequencyAxis == FrequencyAxis::Logarithmic && wanted.lo > 0 && from.lo > 0;
  const auto onAxis = [&](double f) { return logarithmic ? Log10(f) : f; };
  const auto back = [&](double v) { return logarithmic ? Pow(10.0, v) : v; };
  const auto between = [&](double u) {
    const double lo = onAxis(wanted.lo) + (onAxis(from.lo) - onAxis(wanted.lo)) * u;
    const double hi = onAxis(wanted.hi) + (onAxis(from.hi) - onAxis(wanted.hi)) * u;
    return ViewSettings::FrequencyRange{u >= 1 ? from.lo : back(lo), u >= 1 ? from.hi : back(hi)};
  };
  double shown = 1.0;  // accepted
  double refused = 0.0;
  for (int step = 0; step < 48; ++step) {
    const double u = (shown + refused) / 2;
    if (ZoomShowable(between(u), model, settings, layout)) {
      shown = u;
    } else {
      refused = u;
    }
  }
  // Within a hundredth of `from`, at the floor already: nothing changes, so that a further
  // notch there draws nothing anew.
  if (shown > 0.99) return from;
  return between(shown);
}
