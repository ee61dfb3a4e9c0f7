#pragma once

#include <optional>
#include <string>

#include "app/analysis_model.h"
#include "app/readout.h"
#include "app/shown_model.h"
#include "app/view_session.h"
#include "app/view_settings.h"
#include "draw/canvas.h"
#include "draw/layout.h"

// The keys the charts take.
enum class ChartKey { Left, Right, Home, End, Escape, Reference };

// What a gesture changed, for its owner to show.
struct GestureEffect {
  bool screen = false;   // the source or the range was tried: the screen is drawn anew
  bool overlay = false;  // the cursor, its label or the zoom band changed
  bool status = false;   // the status text was set (perhaps to the same text again)
  GestureEffect& operator|=(const GestureEffect& other) {
    screen = screen || other.screen;
    overlay = overlay || other.overlay;
    status = status || other.status;
    return *this;
  }
};

// The parts of a view the gestures work on; the view owns them and hands them to each call.
struct GestureView {
  const ViewSession& session;
  const AnalysisModel& model;  // the file's model, as the last run (or sweep) left it
  ViewSettings& settings;
};

// The mouse and the keys on the charts, free of any window toolkit: the readout under the
// pointer, the source frequency moved by a click, a drag or the keys, the zoom by a dragged
// range or the wheel. Positions are the canvas' pixels. It keeps the model the screens show
// while the settings hold a moved source or a zoom, computed once when they change (or when
// the file's model was analysed or swept anew), so that moving the pointer computes nothing.
class ChartGestures {
 public:
  // `idleText`: the status text when the pointer is over no chart (Windows-1252).
  explicit ChartGestures(std::string idleText) : idleText_(std::move(idleText)) {}

  static bool Explored(const ViewSettings& settings) { return IsExplored(settings); }
  // The model the screens draw: the file's, or the explored one. Throws FatalErrorException
  // when the explored model has to be made anew and cannot be.
  const AnalysisModel& Shown(const GestureView& view);
  // The explored model the gestures keep, for the repaint's ShowModel.
  ExploredModelCache& ExploredModels() { return explored_; }

  GestureEffect PointerMoved(const GestureView& view, int x, int y);
  GestureEffect PointerLeft();
  // A left press (with Ctrl: a zoom range, as the right button) and a right press.
  GestureEffect PressLeft(const GestureView& view, int x, int y, bool control);
  GestureEffect PressRight(const GestureView& view, int x, int y);
  // Ends a drag; a zoom range narrower than the charts can show is widened until they can.
  GestureEffect Release(const GestureView& view, int x, int y);
  // One wheel notch: towards the user (positive) zooms in, down to the narrowest range the
  // charts can show at the session's layout (FlooredZoom); there it does nothing more.
  GestureEffect Wheel(const GestureView& view, int x, int y, int rotation);
  // Left and Right step one sweep point (shift: ten), Home and End go to the ends, Escape
  // back to the file's frequency and takes the reference cursor away. Reference puts the
  // reference cursor at the readout's frequency while the pointer is over a Bode chart, else
  // at the source frequency shown; from then on a Bode readout also gives its differences
  // from the reference. Nothing before the first completed run.
  std::optional<GestureEffect> Key(const GestureView& view, ChartKey key, bool shift);
  // The file's range again; the source frequency stays.
  GestureEffect ResetZoom(const GestureView& view);
  // A drag that ends without a release (the pointer was taken away).
  GestureEffect CancelDrag();
  // The file's model was replaced: the explored model is made anew when next shown and the
  // readout waits for the next move.
  void ModelChanged();
  // Another file (or the same one read anew) is shown: the reference cursor goes. A model
  // replaced by an edit of the shown file keeps it, as it keeps the moved source.
  void ClearReference();

  bool Dragging() const { return draggingSource_ || zoomStart_.has_value(); }
  // Something to draw over the finished screen: the cursor, the zoom band or the reference.
  bool HasOverlay() const { return readout_.has_value() || Dragging() || reference_.has_value(); }
  // The reference cursor's line on each Bode chart that shows its frequency, then the cursor
  // and label or the band of a zoom being dragged; nothing without any of them.
  void DrawOverlay(Canvas& canvas, const GestureView& view);
  const std::optional<Readout>& CurrentReadout() const { return readout_; }
  // The reference cursor's frequency in hertz; absent while none is set.
  const std::optional<double>& ReferenceFrequency() const { return reference_; }
  // The status text as last set (Windows-1252); empty before any gesture.
  const std::string& StatusText() const { return status_; }

 private:
  // Takes the settings' source and range when the model for them can be computed; otherwise
  // keeps the old ones and puts the reason into the status text.
  GestureEffect Apply(const GestureView& view, const ViewSettings& next);
  GestureEffect SetStatus(const std::string& windows1252);
  // The readout under (x, y) with its differences from the reference, and its status text.
  GestureEffect Read(const GestureView& view, int x, int y);
  GestureEffect SetReference(const GestureView& view);

  std::string idleText_;
  ExploredModelCache explored_;
  std::optional<Readout> readout_;
  std::optional<double> reference_;
  // Where the pointer was read last, for the readout's differences from a reference set since.
  int readX_ = 0;
  int readY_ = 0;
  bool draggingSource_ = false;
  std::optional<int> zoomStart_;
  int zoomEnd_ = 0;
  int zoomTop_ = 0;
  int zoomBottom_ = 0;
  std::string status_;
};
