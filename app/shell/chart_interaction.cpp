#include "app/shell/chart_interaction.h"

#include <wx/statusbr.h>

#include <algorithm>
#include <cstdlib>

#include "app/shell/main_frame.h"
#include "app/shell/pelu1_doc.h"
#include "app/shell/pelu1_view.h"
#include "app/shell/shell_resources.h"
#include "errors/errors.h"

namespace {
constexpr int kMinimumZoomPixels = 3;

bool SameSettings(const ViewSettings& a, const ViewSettings& b) {
  auto sameRange = [](const auto& x, const auto& y) {
    return x.has_value() == y.has_value() && (!x || (x->lo == y->lo && x->hi == y->hi));
  };
  return a.sourceFrequency == b.sourceFrequency && sameRange(a.frequencyRange, b.frequencyRange);
}
}  // namespace

void ChartInteraction::Attach(wxWindow* canvas) {
  canvas_ = canvas;
  canvas->Bind(wxEVT_MOTION, [this](wxMouseEvent& event) {
    PointerMoved(event.GetX(), event.GetY());
    event.Skip();
  });
  canvas->Bind(wxEVT_LEAVE_WINDOW, [this](wxMouseEvent& event) {
    if (!draggingSource_ && !zoomStart_) PointerLeft();
    event.Skip();
  });
  canvas->Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent& event) {
    canvas_->SetFocus();
    if (!canvas_->HasCapture()) canvas_->CaptureMouse();
    PressLeft(event.GetX(), event.GetY(), event.ControlDown());
  });
  canvas->Bind(wxEVT_RIGHT_DOWN, [this](wxMouseEvent& event) {
    if (!canvas_->HasCapture()) canvas_->CaptureMouse();
    PressRight(event.GetX(), event.GetY());
  });
  auto release = [this](wxMouseEvent& event) {
    if (canvas_->HasCapture()) canvas_->ReleaseMouse();
    Release(event.GetX(), event.GetY());
  };
  canvas->Bind(wxEVT_LEFT_UP, release);
  canvas->Bind(wxEVT_RIGHT_UP, release);
  canvas->Bind(wxEVT_MOUSE_CAPTURE_LOST, [this](wxMouseCaptureLostEvent&) {
    draggingSource_ = false;
    zoomStart_.reset();
    Redraw();
  });
  canvas->Bind(wxEVT_MOUSEWHEEL, [this](wxMouseEvent& event) {
    const int notches = event.GetWheelRotation() / std::max(1, event.GetWheelDelta());
    for (int i = 0; i < std::abs(notches); ++i) Wheel(event.GetX(), event.GetY(), notches);
  });
  // The keys go to the frame first, whichever window has the focus.
  if (wxWindow* frame = wxGetTopLevelParent(canvas)) {
    frame->Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& event) {
      if (event.GetModifiers() & ~wxMOD_SHIFT || !Key(event.GetKeyCode(), event.ShiftDown())) {
        event.Skip();
      }
    });
  }
}

bool ChartInteraction::Explored() const {
  const ViewSettings& settings = view_.Settings();
  return settings.sourceFrequency.has_value() || settings.frequencyRange.has_value();
}

const AnalysisModel& ChartInteraction::Shown() {
  const AnalysisModel& model = view_.Document().Model();
  if (!Explored()) return model;
  if (!explored_ || exploredRun_ != view_.Session().runCount) {
    explored_ = ExploredModel(model, view_.Settings());
    exploredRun_ = view_.Session().runCount;
  }
  return *explored_;
}

void ChartInteraction::Apply(const ViewSettings& next) {
  if (SameSettings(next, view_.Settings())) return;
  try {
    std::optional<AnalysisModel> shown;
    if (next.sourceFrequency || next.frequencyRange) {
      shown = ExploredModel(view_.Document().Model(), next);
    }
    explored_ = std::move(shown);
    exploredRun_ = view_.Session().runCount;
    view_.Settings().sourceFrequency = next.sourceFrequency;
    view_.Settings().frequencyRange = next.frequencyRange;
  } catch (const FatalErrorException& error) {
    SetStatus(ErrorMessage(error.code()));
  }
  Redraw();
}

void ChartInteraction::SetStatus(const std::string& windows1252) {
  status_ = windows1252;
  if (CMainFrame* frame = view_.MainFrame()) {
    if (wxStatusBar* bar = frame->StatusBar()) bar->SetStatusText(FromWindows1252(status_), 0);
  }
}

void ChartInteraction::Redraw() {
  if (canvas_ != nullptr) canvas_->Refresh(false);
}

void ChartInteraction::DrawOverlay(Canvas& canvas, const ScreenLayout& layout) const {
  if (zoomStart_) {
    DrawZoomSelection(canvas, *zoomStart_, zoomEnd_, zoomTop_, zoomBottom_);
  } else if (readout_) {
    DrawReadoutOverlay(canvas, layout, *readout_);
  }
}

void ChartInteraction::PointerMoved(int x, int y) {
  const ViewSession& session = view_.Session();
  if (!session.loaded) return;
  if (draggingSource_) {
    if (const std::optional<double> f = FrequencyAt(session, Shown(), view_.Settings(), x, y)) {
      ViewSettings next = view_.Settings();
      next.sourceFrequency = *f;
      Apply(next);
    }
  }
  if (zoomStart_) {
    zoomEnd_ = x;
    Redraw();
    return;
  }
  readout_ = ReadoutAt(session, Shown(), view_.Settings(), x, y);
  if (readout_) {
    SetStatus(ReadoutStatusText(*readout_));
  } else {
    SetStatus(kIdleText);
  }
  Redraw();
}

void ChartInteraction::PointerLeft() {
  const bool had = readout_.has_value();
  readout_.reset();
  SetStatus(kIdleText);
  if (had) Redraw();
}

void ChartInteraction::PressLeft(int x, int y, bool control) {
  if (control) {
    PressRight(x, y);
    return;
  }
  const ViewSession& session = view_.Session();
  if (!session.loaded) return;
  const std::optional<double> f = FrequencyAt(session, Shown(), view_.Settings(), x, y);
  if (!f) return;
  draggingSource_ = true;
  ViewSettings next = view_.Settings();
  next.sourceFrequency = *f;
  Apply(next);
  PointerMoved(x, y);
}

void ChartInteraction::PressRight(int x, int y) {
  const ViewSession& session = view_.Session();
  if (!session.loaded) return;
  const std::optional<Readout> at = ReadoutAt(session, Shown(), view_.Settings(), x, y);
  if (!at || at->kind == ChartKind::Oscilloscope) return;
  zoomStart_ = x;
  zoomEnd_ = x;
  zoomTop_ = at->plotTop;
  zoomBottom_ = at->plotBottom;
  readout_.reset();
  Redraw();
}

void ChartInteraction::Release(int x, int y) {
  draggingSource_ = false;
  if (!zoomStart_) return;
  const int start = *zoomStart_;
  zoomStart_.reset();
  const ViewSession& session = view_.Session();
  const int probeY = (zoomTop_ + zoomBottom_) / 2;
  const std::optional<double> a = FrequencyAt(session, Shown(), view_.Settings(), start, probeY);
  const std::optional<double> b = FrequencyAt(session, Shown(), view_.Settings(), x, probeY);
  if (std::abs(x - start) >= kMinimumZoomPixels && a && b && *a != *b) {
    ViewSettings next = view_.Settings();
    next.frequencyRange = ViewSettings::FrequencyRange{std::min(*a, *b), std::max(*a, *b)};
    Apply(next);
  }
  (void)y;
  Redraw();
}

void ChartInteraction::Wheel(int x, int y, int rotation) {
  const ViewSession& session = view_.Session();
  if (!session.loaded || rotation == 0) return;
  const std::optional<double> f = FrequencyAt(session, Shown(), view_.Settings(), x, y);
  if (!f) return;
  const NetworkDescription& file = view_.Document().Model().network();
  const ViewSettings::FrequencyRange fileRange = FileRange(file);
  const ViewSettings::FrequencyRange shown = view_.Settings().frequencyRange.value_or(fileRange);
  const ViewSettings::FrequencyRange range =
      ZoomAround(shown, *f, rotation > 0, fileRange, view_.Settings().frequencyAxis);
  ViewSettings next = view_.Settings();
  // The whole file range again is no zoom: the screen is the file's own.
  if (range.lo == fileRange.lo && range.hi == fileRange.hi) {
    next.frequencyRange.reset();
  } else {
    next.frequencyRange = range;
  }
  Apply(next);
  PointerMoved(x, y);
}

bool ChartInteraction::Key(int keyCode, bool shift) {
  if (!view_.Session().loaded) return false;
  const SweepResults& results = Shown().results();
  std::optional<double> f;
  switch (keyCode) {
    case WXK_LEFT: f = SteppedSourceFrequency(results, shift ? -10 : -1); break;
    case WXK_RIGHT: f = SteppedSourceFrequency(results, shift ? 10 : 1); break;
    case WXK_HOME: f = EndSourceFrequency(results, false); break;
    case WXK_END: f = EndSourceFrequency(results, true); break;
    case WXK_ESCAPE: {
      ViewSettings next = view_.Settings();
      next.sourceFrequency.reset();
      Apply(next);
      return true;
    }
    default: return false;
  }
  if (f) {
    ViewSettings next = view_.Settings();
    next.sourceFrequency = *f;
    Apply(next);
  }
  return true;
}

void ChartInteraction::ResetZoom() {
  ViewSettings next = view_.Settings();
  next.frequencyRange.reset();
  Apply(next);
}

void ChartInteraction::ModelChanged() {
  explored_.reset();
  exploredRun_ = -1;
  readout_.reset();
}
