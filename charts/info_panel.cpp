#include "charts/info_panel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <optional>

#include "analysis/impedance_values.h"
#include "draw/panels.h"
#include "draw/primitives.h"

// compat: C18, C22 display prefix 4/5/8; nan/inf printed
DisplayFrequency ScaleFrequencyForDisplay(double frequency) {
  DisplayFrequency display{frequency, " "};
  if (frequency == 0) return display;
  // The decade search ends only for a positive finite value; anything else (never produced by
  // the reader, but possible in a hand-made description) is shown as it is.
  if (!std::isfinite(frequency) || frequency < 0) return display;
  int n = 0;
  double x = frequency;
  for (;;) {
    if (x < 1) {
      x *= 10;
      --n;
    } else if (x <= 10) {
      break;
    } else {
      x *= 0.1;
      ++n;
    }
  }
  if (n >= 4) {
    display.value *= 0.001;
    display.prefix = "k";
  }
  if (n >= 5) {
    display.value *= 0.001;
    display.prefix = "M";
  }
  if (n >= 8) {
    display.value *= 0.001;
    display.prefix = "G";
  }
  return display;
}

// compat: C25 the "Axes" line only when a scale is not the default
const char* AxesText(FrequencyAxis frequencyAxis, MagnitudeScale magnitudeScale) {
  const bool log = frequencyAxis == FrequencyAxis::Logarithmic;
  const bool db = magnitudeScale == MagnitudeScale::Decibel;
  if (log && db) return "log / dB";
  if (log) return "log / linear";
  if (db) return "lin / dB";
  return nullptr;
}

namespace {
constexpr double kDegreesPerRadian = 57.29577957855229;

// Drawing helpers in the panel's reference units. Every text of the panel is black.
struct Panel {
  Canvas& canvas;
  const ScreenLayout& layout;
  int x1, y1, x2, y2;

  int X(double x) const { return static_cast<int>(x * layout.scaleX); }
  int Y(double y) const { return static_cast<int>(y * layout.scaleY); }
  // compat: D9 font height by scaleX
  // compat: C72 no taller than the row pitch
  // The fonts follow the horizontal scale, but never grow taller than the closest two rows
  // lie apart: in a window much wider than 756:468 the rows would print on top of each other.
  int BodyHeight() const { return std::min(static_cast<int>(12 * layout.scaleX), RowPitch()); }
  int SmallNameHeight() const {
    return std::min(static_cast<int>(11.3 * layout.scaleX), RowPitch());
  }
  // The smallest distance in pixels between the tops of two neighbouring rows.
  int RowPitch() const {
    int pitch = Y(RowY(1)) - Y(RowY(0));
    for (int k = 1; k < kRows; ++k) pitch = std::min(pitch, Y(RowY(k + 1)) - Y(RowY(k)));
    return pitch;
  }
  // The rows a panel uses: 0 ... 10.
  static constexpr int kRows = 11;
  // The face and height of every text of the panel unless said otherwise.
  TextStyle Body() const { return {{"font", BodyHeight()}, kBlack}; }
  TextStyle Symbol() const { return {{"Symbol", BodyHeight()}, kBlack}; }
  // Text origin of row k, reference units.
  int RowY(int k) const { return y1 + 40 + 15 * k; }

  // compat: C16, C17 panel texts; panel layout quirks
  void Frame(int titleBottom) const {
    DrawRaisedBox(canvas, X(x1), Y(y1), X(x2), Y(y2));
    DrawTitleBar(canvas, layout, x1 + 2, y1 + 2, x2 - 2, titleBottom, "Network Informations");
  }

  void Text(int x, int y, const char* text, const TextStyle& style) const {
    DrawText(canvas, X(x), Y(y), style, "%s", text);
  }
  void Text(int x, int y, const char* text) const { Text(x, y, text, Body()); }

  // A label row: label, optional symbol at x1 + 70, colon.
  void Label(int row, const char* label, const char* symbol, int colonX) const {
    Text(x1 + 20, RowY(row), label);
    if (symbol != nullptr) Text(x1 + 70, RowY(row), symbol);
    Text(colonX, RowY(row), ":");
  }

  // The phase row: its symbol (the Greek phi of the "Symbol" face) and its colon in "Symbol".
  // compat: C16, C17 panel texts; panel layout quirks
  void PhaseLabel(int row, int symbolX, int colonX) const {
    Text(x1 + 20, RowY(row), "Phase shift ");
    Text(symbolX, RowY(row), "j", Symbol());
    Text(colonX, RowY(row), ":", Symbol());
  }

  void Sample(int fromX, int fromY, int toX, int toY, const Pen& pen) const {
    canvas.Line({X(fromX), Y(fromY)}, {X(toX), Y(toY)}, pen);
  }
  void BlackSample(int fromX, int fromY, int toX, int toY) const {
    Sample(fromX, fromY, toX, toY, {kBlack});
  }
  void RedSample(int fromX, int fromY, int toX, int toY) const {
    Sample(fromX, fromY, toX, toY, {kDarkRed});
  }
  void DottedSample(int fromX, int fromY, int toX, int toY) const {
    Sample(fromX, fromY, toX, toY, {kBlack, kPenDotted});
  }

  // A long name must not run over the panel's right border.
  // compat: C21 name clip mended
  void Name(int x, int y, const char* name, const TextStyle& style) const {
    const ClipScope clip(canvas, {0, 0, X(x2) - 2, layout.height});
    Text(x, y, name, style);
  }

  // compat: C16, C17, C19 panel texts; phase of H only
  void Values(int frequencyRow, int phaseRow, int magnitudeRow, int interpolationRow, int pointsRow,
              const NetworkDescription& network, const SweepResults& results) const {
    const TextStyle body = Body();
    const int x = X(x1 + 100);
    const DisplayFrequency frequency = ScaleFrequencyForDisplay(network.sourceFrequency);
    DrawText(canvas, x, Y(RowY(frequencyRow)), body, "%.2lf %sHz", frequency.value,
             frequency.prefix);
    DrawText(canvas, x, Y(RowY(phaseRow)), body, "%.2lf\xB0",
             results.outputPhaseRad * kDegreesPerRadian);
    if (magnitudeRow >= 0) {
      DrawText(canvas, x, Y(RowY(magnitudeRow)), body, "%.2lf", SourceMagnitude(network, results));
    }
    Text(x1 + 100, RowY(interpolationRow), network.interpolation == 1 ? "ON" : "OFF");
    DrawText(canvas, x, Y(RowY(pointsRow)), body, "%d", static_cast<int>(network.pointCount));
  }

  // "Axes", its colon and the text on one row; the text at x1 + 100 unless given.
  void Axes(int labelX, int colonX, int row, const char* text, int textX = -1) const {
    Text(labelX, RowY(row), "Axes");
    Text(colonX, RowY(row), ":");
    Text(textX >= 0 ? textX : x1 + 100, RowY(row), text);
  }

  // Two rows "Pole 1 : 1.00 kHz, Q 2.25" (a real pole: "real"), the label at labelX, the colon
  // at colonX, the value at valueX; "Poles : none" without any.
  void PoleRows(int labelX, int colonX, int valueX, int firstY, int secondY,
                const std::vector<PoleZeroRoot>& poles) const {
    if (poles.empty()) {
      Text(labelX, firstY, "Poles");
      Text(colonX, firstY, ":");
      Text(valueX, firstY, "none");
      return;
    }
    const int rows[2] = {firstY, secondY};
    for (std::size_t i = 0; i < poles.size() && i < 2; ++i) {
      const int y = rows[i];
      Text(labelX, y, i == 0 ? "Pole 1" : "Pole 2");
      Text(colonX, y, ":");
      const DisplayFrequency f = ScaleFrequencyForDisplay(RootFrequency(poles[i]));
      const std::optional<double> q = RootQuality(poles[i]);
      if (q) {
        DrawText(canvas, X(valueX), Y(y), Body(), "%.2lf %sHz, Q %.3g", f.value, f.prefix, *q);
      } else if (poles[i].s.im != 0.0) {
        DrawText(canvas, X(valueX), Y(y), Body(), "%.2lf %sHz, undamped", f.value, f.prefix);
      } else {
        DrawText(canvas, X(valueX), Y(y), Body(), "%.2lf %sHz, real", f.value, f.prefix);
      }
    }
  }

  // magnitude[N + 2]; a result set that does not reach it is shown as undefined.
  // compat: C22 nan/inf printed
  static double SourceMagnitude(const NetworkDescription& network, const SweepResults& results) {
    const long long index = static_cast<long long>(network.pointCount) + 2;
    if (index < 0 || index >= static_cast<long long>(results.magnitude.size())) {
      return std::numeric_limits<double>::quiet_NaN();
    }
    return results.magnitude[static_cast<std::size_t>(index)];
  }
};
}  // namespace

void DrawInfoPanelMode0(Canvas& canvas, const ScreenLayout& layout,
                        const NetworkDescription& network, const SweepResults& results, int x1,
                        int y1, int x2, int y2, const char* axesText) {
  DrawInfoPanelMode0(canvas, layout, network, results, x1, y1, x2, y2, axesText, nullptr);
}

// compat: C16, C17 panel texts; panel layout quirks
void DrawInfoPanelMode0(Canvas& canvas, const ScreenLayout& layout,
                        const NetworkDescription& network, const SweepResults& results, int x1,
                        int y1, int x2, int y2, const char* axesText,
                        const std::vector<PoleZeroRoot>* dominantPoles) {
  const Panel panel{canvas, layout, x1, y1, x2, y2};
  panel.Frame(y1 + 20);
  const int colon = x1 + 88;
  panel.Label(0, "Circuit Name", nullptr, colon);
  panel.Label(2, "Frequency", " f", colon);
  panel.PhaseLabel(3, x1 + 73, colon);
  panel.Label(4, "Absolute value ", nullptr, colon);
  panel.Label(5, "Interpolation ", nullptr, colon);
  panel.Label(6, "Retain Points", nullptr, colon);
  if (dominantPoles != nullptr) {
    // compat: C85 the dominant poles in the oscilloscope legend's place
    panel.PoleRows(x1 + 20, colon, x1 + 100, panel.RowY(8), panel.RowY(9), *dominantPoles);
  } else {
    panel.Label(8, "u_in [ t ]", nullptr, colon);
    panel.BlackSample(x1 + 100, y1 + 166, x2 - 210, y2 - 53);
    panel.Label(9, "u_out [ t ]", nullptr, colon);
    panel.RedSample(x1 + 100, y1 + 181, x2 - 210, y2 - 38);
  }
  panel.Label(10, "Frequency", " f", colon);
  panel.DottedSample(x1 + 100, y1 + 196, x2 - 210, y2 - 23);

  panel.Name(x1 + 100, panel.RowY(0), network.circuitName.c_str(), panel.Body());
  panel.Values(2, 3, 4, 5, 6, network, results);
  if (axesText != nullptr) panel.Axes(x1 + 20, colon, 7, axesText);
}

// compat: C16, C17 panel texts; panel layout quirks
void DrawInfoPanelMode1(Canvas& canvas, const ScreenLayout& layout,
                        const NetworkDescription& network, const SweepResults& results, int x1,
                        int y1, int x2, int y2, const char* axesText) {
  const Panel panel{canvas, layout, x1, y1, x2, y2};
  panel.Frame(y1 + 20);
  const int colon = x1 + 88;
  panel.Label(0, "Circuit Name", nullptr, x1 + 86);
  panel.Label(3, "Frequency ", "f", colon);
  panel.PhaseLabel(4, x1 + 70, colon);
  panel.Label(5, "Absolute value ", nullptr, colon);
  panel.Label(6, "Interpolation ", nullptr, colon);
  panel.Label(7, "Retain Points", nullptr, colon);
  panel.Label(9, "Frequency ", "f", colon);
  panel.DottedSample(x1 + 100, y1 + 181, x2 - 90, y2 - 267);

  // The narrow panel moves a long name below its label, in a smaller font.
  const char* name = network.circuitName.c_str();
  // compat: C20 name > 22 chars moves
  if (std::strlen(name) <= 22) {
    panel.Name(x1 + 100, panel.RowY(0), name, panel.Body());
  } else {
    panel.Name(x1 + 20, panel.RowY(1), name, {{"font", panel.SmallNameHeight()}, kBlack});
  }
  panel.Values(3, 4, 5, 6, 7, network, results);
  if (axesText != nullptr) panel.Axes(x1 + 20, colon, 8, axesText);
}

void DrawInfoPanelMode2(Canvas& canvas, const ScreenLayout& layout,
                        const NetworkDescription& network, const SweepResults& results, int x1,
                        int y1, int x2, int y2, const char* axesText) {
  DrawInfoPanelMode2(canvas, layout, network, results, x1, y1, x2, y2, axesText, nullptr);
}

// compat: C16, C17 panel texts; panel layout quirks
void DrawInfoPanelMode2(Canvas& canvas, const ScreenLayout& layout,
                        const NetworkDescription& network, const SweepResults& results, int x1,
                        int y1, int x2, int y2, const char* axesText,
                        const std::vector<PoleZeroRoot>* dominantPoles) {
  const Panel panel{canvas, layout, x1, y1, x2, y2};
  panel.Frame(y1 + 19);
  const int colon = x1 + 86;
  panel.Label(0, "Circuit Name", nullptr, colon);
  panel.Label(2, "Frequency ", "f", colon);
  panel.PhaseLabel(3, x1 + 70, colon);
  panel.Label(4, "Interpolation ", nullptr, colon);
  panel.Label(5, "Retain Points", nullptr, colon);

  panel.Name(x1 + 100, panel.RowY(0), network.circuitName.c_str(), panel.Body());
  panel.Values(2, 3, -1, 4, 5, network, results);

  // The trace legend sits in a second column, after the values.
  if (dominantPoles != nullptr) {
    // compat: C85 the dominant poles in the oscilloscope legend's place
    panel.PoleRows(x1 + 220, x1 + 260, x1 + 276, y1 + 70, y1 + 85, *dominantPoles);
  } else {
    panel.Text(x1 + 220, y1 + 70, "u1 [ t ]");
    panel.Text(x1 + 260, y1 + 70, ":");
    panel.BlackSample(x1 + 276, y1 + 77, x2 - 400, y2 - 64);
    panel.Text(x1 + 220, y1 + 85, "u2 [ t ]");
    panel.Text(x1 + 260, y1 + 85, ":");
    panel.RedSample(x1 + 276, y1 + 92, x2 - 400, y2 - 49);
  }
  // Below the legend in the second column: the first column is full.
  if (axesText != nullptr) panel.Axes(x1 + 220, x1 + 260, 4, axesText, x1 + 276);
}

// compat: C76 magnitude with its prefix and the ohm sign, then the phase, two decimals each
ImpedanceText PanelImpedanceText(Complex z) {
  const double magnitude = ImpedanceMagnitude(z);
  const double phase = ImpedancePhaseDeg(z);
  if (!std::isfinite(magnitude) || !std::isfinite(phase)) return {"not defined", false, ""};
  struct Prefix {
    double factor;
    const char* name;
  };
  static const Prefix prefixes[] = {{1e9, "G"}, {1e6, "M"}, {1e3, "k"}, {1, ""}, {1e-3, "m"}};
  const Prefix* chosen = &prefixes[3];
  if (magnitude > 0) {
    for (const Prefix& prefix : prefixes) {
      chosen = &prefix;
      if (magnitude >= prefix.factor) break;
    }
  }
  char head[64];
  std::snprintf(head, sizeof head, "%.2f %s", magnitude / chosen->factor, chosen->name);
  char tail[64];
  std::snprintf(tail, sizeof tail, ", %.2f\xB0", phase);
  return {head, true, tail};
}

void DrawImpedanceRows(Canvas& canvas, const ScreenLayout& layout, int displayMode, int x1, int y1,
                       int x2, int y2, Complex zin, Complex zout) {
  if (displayMode == 2) return;
  const Panel panel{canvas, layout, x1, y1, x2, y2};
  // Mode 0: a second column beside rows 2 and 3; mode 1: rows 11 and 12 below the legend.
  const bool second = displayMode != 1;
  const int labelX = second ? x1 + 220 : x1 + 20;
  const int colonX = second ? x1 + 252 : x1 + 88;
  const int valueX = second ? x1 + 264 : x1 + 100;
  const int firstRow = second ? 2 : 11;
  const struct {
    const char* label;
    Complex z;
  } rows[] = {{"Zin", zin}, {"Zout", zout}};
  for (int k = 0; k < 2; ++k) {
    const int y = panel.RowY(firstRow + k);
    panel.Text(labelX, y, rows[k].label);
    panel.Text(colonX, y, ":");
    const ImpedanceText text = PanelImpedanceText(rows[k].z);
    const TextStyle body = panel.Body();
    int x = panel.X(valueX);
    DrawText(canvas, x, panel.Y(y), body, "%s", text.magnitude.c_str());
    x += TextWidth(canvas, body.font, text.magnitude.c_str());
    if (!text.ohm) continue;
    const TextStyle symbol = panel.Symbol();
    DrawText(canvas, x, panel.Y(y), symbol, "W");
    x += TextWidth(canvas, symbol.font, "W");
    DrawText(canvas, x, panel.Y(y), body, "%s", text.phase.c_str());
  }
}
