#pragma once

#include <wx/event.h>
#include <wx/window.h>

#include <optional>
#include <string>

#include "app/analysis_model.h"
#include "app/chart_gestures.h"
#include "app/readout.h"
#include "app/shown_model.h"
#include "app/view_session.h"
#include "app/view_settings.h"
#include "draw/canvas.h"

class ViewAccess;

// The mouse and the keys on the charts of the window: the window's events handed to the
// toolkit-free ChartGestures (the readout under the mouse, drawn over the finished screen
// with its text in the status bar; the source frequency moved by a click, a drag or the
// arrow keys; the zoom by a dragged range or the wheel), and what they changed shown in the
// status bar and the canvas.
class ChartInteraction {
 public:
  explicit ChartInteraction(ViewAccess& view);

  // Binds the pointer events of the view's window and the keys of its frame.
  void Attach(wxWindow* canvas);

  // The model the screens draw: the document's, or the explored one.
  const AnalysisModel& Shown();
  // The same with its description, as the exports write it (ShowModel).
  ShownModel ShownForOutput();
  // The explored model the gestures keep, for the repaint.
  ExploredModelCache& ExploredModels() { return gestures_.ExploredModels(); }
  bool Explored() const;
  // The reference cursor, the cursor and label or the band of a zoom being dragged, over the
  // screen the view's session is laid out for; nothing without any of them.
  void DrawOverlay(Canvas& canvas);

  // The toolkit-free gestures, in window pixels; the event handlers call them and tests may.
  void PointerMoved(int x, int y);
  void PointerLeft();
  // A left press (with Ctrl: a zoom range) and a right press.
  void PressLeft(int x, int y, bool control);
  void PressRight(int x, int y);
  void Release(int x, int y);
  // One wheel notch per call: towards the user (positive) zooms in.
  void Wheel(int x, int y, int rotation);
  // Left, Right (shift: ten points), Home, End, Escape and R (the reference cursor); false for
  // other keys.
  bool Key(int keyCode, bool shift);
  // "Zoom zurücksetzen": the file's range again, the source frequency stays.
  void ResetZoom();
  // The document's model was replaced without a run (a live reload): the explored model is
  // made anew at the next draw and the readout waits for the next move.
  void ModelChanged();
  // A completed Open or Refresh: the reference cursor goes.
  void ClearReference() { gestures_.ClearReference(); }

  const std::optional<Readout>& CurrentReadout() const { return gestures_.CurrentReadout(); }
  // The message pane's text as last set.
  const std::string& StatusText() const { return gestures_.StatusText(); }

 private:
  GestureView Target();
  // The status bar and the canvas as the gesture changed them.
  void Show(const GestureEffect& effect);

  ViewAccess& view_;
  wxWindow* canvas_ = nullptr;
  ChartGestures gestures_;
};
