/*
 * Turns the mouse and key events of one window into gesture calls, and the effects they return
 * into status text and repaints. Where a gesture needs the view, Target() gathers session, model
 * and settings anew for that call, so none of them is kept between events. Attach() has to come
 * before any event, since the handlers use the canvas pointer it stores. The drag's state lives in
 * the gestures, while the mouse capture that goes with it is held here.
 */
#include "app/shell/chart_interaction.h"

#include <algorithm>
#include <cstdlib>

#include "app/shell/shell_resources.h"
#include "app/shell/view_access.h"

ChartInteraction::ChartInteraction(ViewAccess& view) : view_(view), gestures_(kIdleText) {}

void ChartInteraction::Attach(wxWindow* canvas) {
  canvas_ = canvas;
  canvas->Bind(wxEVT_MOTION, [this](wxMouseEvent& event) {
    PointerMoved(event.GetX(), event.GetY());
    event.Skip();
  });
  canvas->Bind(wxEVT_LEAVE_WINDOW, [this](wxMouseEvent& event) {
    // While a drag runs the mouse is captured and may pass the window's edge, so leaving must not
    // end the readout then.
    if (!gestures_.Dragging()) PointerLeft();
    event.Skip();
  });
  canvas->Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent& event) {
    canvas_->SetFocus();
    // The capture keeps motion and the button's release coming from outside the window; the check
    // avoids a second capture when the other button is already down.
    if (!canvas_->HasCapture()) canvas_->CaptureMouse();
    PressLeft(event.GetX(), event.GetY(), event.ControlDown());
  });
  canvas->Bind(wxEVT_RIGHT_DOWN, [this](wxMouseEvent& event) {
    if (!canvas_->HasCapture()) canvas_->CaptureMouse();
    PressRight(event.GetX(), event.GetY());
  });
  // Shared by both buttons: the first one released gives up the capture, and the check covers the
  // second, as releasing without a capture is an error in wxWidgets.
  auto release = [this](wxMouseEvent& event) {
    if (canvas_->HasCapture()) canvas_->ReleaseMouse();
    Release(event.GetX(), event.GetY());
  };
  canvas->Bind(wxEVT_LEFT_UP, release);
  canvas->Bind(wxEVT_RIGHT_UP, release);
  // wxWidgets requires this handler of a window that captures the mouse. The button's release may
  // never arrive after it, so the drag is cancelled here.
  canvas->Bind(wxEVT_MOUSE_CAPTURE_LOST,
               [this](wxMouseCaptureLostEvent&) { Show(gestures_.CancelDrag()); });
  canvas->Bind(wxEVT_MOUSEWHEEL, [this](wxMouseEvent& event) {
    // With a delta of 120, a rotation of -240 gives -2 and so two Wheel() calls; max() keeps a
    // delta of 0 from dividing by zero.
    const int notches = event.GetWheelRotation() / std::max(1, event.GetWheelDelta());
    for (int i = 0; i < std::abs(notches); ++i) Wheel(event.GetX(), event.GetY(), notches);
  });
  // The keys go to the frame first, whichever window has the focus.
  if (wxWindow* frame = wxGetTopLevelParent(canvas)) {
    frame->Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& event) {
      // A key with a modifier other than Shift never reaches Key(); it is skipped on, like one
      // Key() declines, so menu shortcuts still work.
      if (event.GetModifiers() & ~wxMOD_SHIFT || !Key(event.GetKeyCode(), event.ShiftDown())) {
        event.Skip();
      }
    });
  }
}

GestureView ChartInteraction::Target() {
  return GestureView{view_.Session(), view_.Model(), view_.Settings()};
}

void ChartInteraction::Show(const GestureEffect& effect) {
  if (effect.status) view_.ShowStatus(gestures_.StatusText());
  if (effect.screen || effect.overlay) view_.Repaint();
}

bool ChartInteraction::Explored() const {
  return ChartGestures::Explored(view_.Settings());
}

const AnalysisModel& ChartInteraction::Shown() {
  return gestures_.Shown(Target());
}

ShownModel ChartInteraction::ShownForOutput() {
  return ShowModel(view_.Model(), view_.Settings(), gestures_.ExploredModels(),
                   view_.Session().runCount);
}

void ChartInteraction::DrawOverlay(Canvas& canvas) {
  gestures_.DrawOverlay(canvas, Target());
}

void ChartInteraction::PointerMoved(int x, int y) {
  Show(gestures_.PointerMoved(Target(), x, y));
}

void ChartInteraction::PointerLeft() {
  Show(gestures_.PointerLeft());
}

void ChartInteraction::PressLeft(int x, int y, bool control) {
  Show(gestures_.PressLeft(Target(), x, y, control));
}

void ChartInteraction::PressRight(int x, int y) {
  Show(gestures_.PressRight(Target(), x, y));
}

void ChartInteraction::Release(int x, int y) {
  Show(gestures_.Release(Target(), x, y));
}

void ChartInteraction::Wheel(int x, int y, int rotation) {
  Show(gestures_.Wheel(Target(), x, y, rotation));
}

bool ChartInteraction::Key(int keyCode, bool shift) {
  ChartKey key;
  switch (keyCode) {
    case WXK_LEFT: key = ChartKey::Left; break;
    case WXK_RIGHT: key = ChartKey::Right; break;
    case WXK_HOME: key = ChartKey::Home; break;
    case WXK_END: key = ChartKey::End; break;
    case WXK_ESCAPE: key = ChartKey::Escape; break;
    // compat: W60 R puts the reference cursor at the readout's frequency (Ctrl+R stays Refresh)
    case 'R': key = ChartKey::Reference; break;
    default: return false;
  }
  // No effect means the gestures did not use the key, and false lets the handler pass it on.
  const std::optional<GestureEffect> effect = gestures_.Key(Target(), key, shift);
  if (!effect) return false;
  Show(*effect);
  return true;
}

void ChartInteraction::ResetZoom() {
  Show(gestures_.ResetZoom(Target()));
}

void ChartInteraction::ModelChanged() {
  gestures_.ModelChanged();
}
