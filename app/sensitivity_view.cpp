#include "app/sensitivity_view.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "analysis/sensitivity.h"
#include "app/screen_arrangement.h"
#include "charts/info_panel.h"
#include "draw/panels.h"
#include "draw/primitives.h"

// compat: W79 beside the panel's values in modes 0 and 2, below them in mode 1
RefRect SensitivityArea(int displayMode, int rowsTaken) {
  const RefRect panel = ArrangeScreen(displayMode).infoPanel;
  RefRect area{panel.left + 168, panel.top + 57, panel.right - 6, panel.bottom - 6};
  if (displayMode == 1) area = {panel.left + 8, panel.top + 205, panel.right - 8, panel.bottom - 8};
  if (displayMode == 2)
    area = {panel.left + 360, panel.top + 27, panel.right - 8, panel.bottom - 5};
  // compat: W80 below the rows the impedance view's or the figures' lists take
  if (rowsTaken > 0) {
    const RefRect panel = ArrangeScreen(displayMode).infoPanel;
    area.top = std::max(area.top, panel.top + 40.0 + 15.0 * rowsTaken + 2.0);
  }
  // The heading, the column titles and the rows, 15 reference units each, and a margin.
  const double needed = (2.0 + static_cast<double>(kShownSensitivities)) * 15.0 + 8.0;
  area.bottom = std::min(area.bottom, area.top + needed);
  return area;
}

int PanelRowsTakenBeside(const ViewSettings& settings, int displayMode) {
  if (displayMode == 2) return 0;
  if (settings.impedances) return displayMode == 1 ? 13 : 4;
  return 0;
}

std::optional<SensitivityTable> ShownSensitivities(const AnalysisModel& model, double frequency) {
  try {
    return LargestSensitivityTableAt(model, frequency, kShownSensitivities);
  } catch (const FatalErrorException&) {
    return std::nullopt;
  }
}

namespace {

std::string Number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3g", value);
  return text;
}

}  // namespace

// compat: W79 the five largest, with S, dB per 1 % and the phase sensitivity
void DrawSensitivityTable(Canvas& canvas, const ScreenLayout& layout, int displayMode,
                          double frequency, const std::optional<SensitivityTable>& table,
                          int rowsTaken) {
  const RefRect area = SensitivityArea(displayMode, rowsTaken);
  const int left = ScaleX(layout, area.left), top = ScaleY(layout, area.top);
  const int right = ScaleX(layout, area.right), bottom = ScaleY(layout, area.bottom);
  DrawSunkenBox(canvas, left, top, right, bottom);
  const ClipScope clip(canvas, {left + 2, top + 2, right - 2, bottom - 2});

  // Rows 15 reference units apart, the text at most as tall, as the panel's own.
  const int pitch = ScaleY(layout, 15.0);
  const int height = std::min(static_cast<int>(11.3 * layout.scaleX), pitch);
  const TextStyle body{{"font", height}, kBlack};
  const int x = left + ScaleX(layout, 5.0);
  int y = top + ScaleY(layout, 4.0);
  const DisplayFrequency shown = ScaleFrequencyForDisplay(frequency);
  DrawText(canvas, x, y, body, "Sensitivities at %.2lf %sHz", shown.value, shown.prefix);
  y += pitch;
  if (!table) {
    DrawText(canvas, x, y, body, "%s", "not defined at this frequency");
    return;
  }

  std::vector<std::vector<std::string>> cells = {{"Element", "S", "dB / 1 %", "phase \xB0"}};
  for (const SensitivityRow& row : table->rows) {
    std::string name = row.element;
    if (row.parameter != "value") {
      name.push_back('.');
      name.append(row.parameter.data(), row.parameter.size());
    }
    cells.push_back({name, Number(row.magnitude),
                     Number(row.magnitude * kDecibelsPerPercentPerUnitSensitivity),
                     Number(row.phaseDeg)});
  }
  // The name left-aligned, the numbers right-aligned, each column as wide as its widest text.
  std::vector<int> widths(4, 0);
  for (const std::vector<std::string>& line : cells) {
    for (std::size_t c = 0; c < line.size(); ++c) {
      widths[c] = std::max(widths[c], TextWidth(canvas, body.font, line[c].c_str()));
    }
  }
  const int gap = ScaleX(layout, 8.0);
  for (const std::vector<std::string>& line : cells) {
    int column = x;
    for (std::size_t c = 0; c < line.size(); ++c) {
      const int indent = c == 0 ? 0 : widths[c] - TextWidth(canvas, body.font, line[c].c_str());
      DrawText(canvas, column + indent, y, body, "%s", line[c].c_str());
      column += widths[c] + gap;
    }
    y += pitch;
  }
}
