/*
 * Turns pointer, wheel and key input on the charts into a moved source frequency, a zoomed range,
 * a readout and a reference cursor. A handler that changes the exploration edits a copy of the
 * view's settings and passes it to Apply, which makes the new model before it commits the
 * settings. Readings are taken from the model that Shown returns, so they follow the exploration.
 * A drag lives in members from the press through PointerMoved to Release or CancelDrag, and the
 * returned GestureEffect tells the caller whether screen, overlay or status changed.
 */
#include "app/chart_gestures.h"

#include <algorithm>
#include <cstdlib>

#include "app/explored_model.h"
#include "app/sensitivity_view.h"
#include "app/stepped_readout.h"
#include "errors/errors.h"

namespace {
// The shortest drag that can zoom: pressed at x = 100, letting go at 102 zooms nothing, at 103 it
// may.
constexpr int kMinimumZoomPixels = 3;

}  // namespace

const AnalysisModel& ChartGestures::Shown(const GestureView& view) {
  return explored_.Shown(view.model, view.settings, view.session.runCount);
}

// Takes over only the source frequency and the frequency range of `next`; any other difference in
// it is dropped.
GestureEffect ChartGestures::Apply(const GestureView& view, const ViewSettings& next) {
  if (SameExploration(next, view.settings)) return {};
  GestureEffect effect;
  effect.screen = true;
  try {
    std::optional<AnalysisModel> shown;
    // Where `next` explores nothing, `shown` stays empty and is kept that way.
    if (Explored(next)) shown = ExploredModel(view.model, next);
    explored_.Keep(std::move(shown), view.model, next, view.session.runCount);
    // Written last, so a throw above leaves the caller's settings at the previous exploration. For
    // the same reason Keep is given `next`: view.settings still holds the old values at that
    // point.
    view.settings.sourceFrequency = next.sourceFrequency;
    view.settings.frequencyRange = next.frequencyRange;
  } catch (const FatalErrorException& error) {
    // The screen flag is already set, so a failure asks for a redraw as well as showing its
    // reason.
    effect |= SetStatus(ErrorMessage(error.code()));
  }
  return effect;
}

GestureEffect ChartGestures::SetStatus(const std::string& windows1252) {
  status_ = windows1252;
  GestureEffect effect;
  effect.status = true;
  return effect;
}

GestureEffect ChartGestures::Read(const GestureView& view, int x, int y) {
  // The position is remembered so that SetReference can repeat the reading without a pointer
  // event.
  readX_ = x;
  readY_ = y;
  const AnalysisModel& shown = Shown(view);
  readout_ = ReadoutAt(view.session.layout, shown, view.settings, x, y);
  if (readout_) {
    // Naming the curve replaces the whole readout, so it comes before the delta is added.
    if (const SteppedCurves* stepped =
            explored_.stepped.Shown(view.model, view.settings, view.session.runCount)) {
      readout_ = NameCurveUnder(*readout_, view.session.layout, shown, *stepped, view.settings, y);
    }
  }
  // compat: C61 a Bode readout gives its differences from the reference cursor
  if (readout_ && reference_ && readout_->kind != ChartKind::Oscilloscope) {
    // A reference outside the range shown, for example 1 kHz after a zoom to 10 to 100 kHz, yields
    // no readout, and the delta is left out.
    if (const std::optional<Readout> reference =
            ReadoutAtFrequency(shown, view.settings, *reference_)) {
      readout_->delta = DeltaFrom(*readout_, *reference);
    }
  }
  return SetStatus(readout_ ? ReadoutStatusText(*readout_) : idleText_);
}

// The reference goes to the frequency under the pointer, or to the source's frequency when there
// is no readout or it is on the oscilloscope. With a Bode readout at 2000 Hz it is set to 2000 Hz.
GestureEffect ChartGestures::SetReference(const GestureView& view) {
  const AnalysisModel& shown = Shown(view);
  const double f = readout_ && readout_->kind != ChartKind::Oscilloscope
                       ? readout_->x
                       : shown.network().sourceFrequency;
  // A source frequency outside the sweep's range has no values to refer to.
  if (!ReadoutAtFrequency(shown, view.settings, f)) return {};
  reference_ = f;
  GestureEffect effect;
  effect.overlay = true;
  // Reads the same spot again, so that the visible readout and the status text give their
  // differences from the new reference.
  if (readout_) effect |= Read(view, readX_, readY_);
  return effect;
}

// The status text is left as it was; a caller that removes a visible delta has to renew it, as Key
// does.
void ChartGestures::ClearReference() {
  reference_.reset();
  if (readout_) readout_->delta.reset();
}

// Draws from back to front: the reference lines, the sensitivity table, then either the zoom
// selection or the readout, never both.
void ChartGestures::DrawOverlay(Canvas& canvas, const GestureView& view) {
  const ScreenLayout& layout = view.session.layout;
  if (reference_ && view.session.loaded) {
    try {
      DrawReferenceLines(canvas, FrequencyColumns(layout, Shown(view), view.settings, *reference_));
    } catch (const FatalErrorException&) {
      // The explored model cannot be made, so the screen below was not drawn from it either.
    }
  }
  // compat: W79 the sensitivities follow the readout's frequency on a Bode chart
  if (!zoomStart_ && readout_ && readout_->kind != ChartKind::Oscilloscope &&
      view.settings.sensitivities && view.session.loaded) {
    try {
      const AnalysisModel& shown = Shown(view);
      DrawSensitivityTable(canvas, layout, view.settings.displayMode, readout_->x,
                           ShownSensitivities(shown, readout_->x),
                           PanelRowsTakenBeside(view.settings, view.settings.displayMode));
    } catch (const FatalErrorException&) {
      // The explored model cannot be made: the screen below shows no model either.
    }
  }
  if (zoomStart_) {
    DrawZoomSelection(canvas, *zoomStart_, zoomEnd_, zoomTop_, zoomBottom_);
  } else if (readout_) {
    DrawReadoutOverlay(canvas, layout, *readout_);
  }
}

GestureEffect ChartGestures::PointerMoved(const GestureView& view, int x, int y) {
  if (!view.session.loaded) return {};
  GestureEffect effect;
  if (draggingSource_) {
    // Where the pointer has no frequency the source stays at its last one, and the drag goes on
    // when the pointer returns to a chart.
    if (const std::optional<double> f =
            FrequencyAt(view.session.layout, Shown(view), view.settings, x, y)) {
      ViewSettings next = view.settings;
      next.sourceFrequency = *f;
      effect |= Apply(view, next);
    }
  }
  effect.overlay = true;
  // While a zoom is being selected only its end column moves, and no readout is made.
  if (zoomStart_) {
    zoomEnd_ = x;
    return effect;
  }
  // Comes after Apply, so the values are those of the model with the source already moved.
  effect |= Read(view, x, y);
  return effect;
}

GestureEffect ChartGestures::PointerLeft() {
  GestureEffect effect;
  // Has to be noted before the reset below. The reference cursor and a drag in progress are not
  // ended by leaving.
  effect.overlay = readout_.has_value();
  readout_.reset();
  effect |= SetStatus(idleText_);
  return effect;
}

GestureEffect ChartGestures::PressLeft(const GestureView& view, int x, int y, bool control) {
  if (control) return PressRight(view, x, y);
  if (!view.session.loaded) return {};
  const std::optional<double> f =
      FrequencyAt(view.session.layout, Shown(view), view.settings, x, y);
  if (!f) return {};
  // Set only once the press has hit a frequency, so a press elsewhere starts no drag.
  draggingSource_ = true;
  ViewSettings next = view.settings;
  next.sourceFrequency = *f;
  GestureEffect effect = Apply(view, next);
  effect |= PointerMoved(view, x, y);
  return effect;
}

GestureEffect ChartGestures::PressRight(const GestureView& view, int x, int y) {
  if (!view.session.loaded) return {};
  const std::optional<Readout> at =
      ReadoutAt(view.session.layout, Shown(view), view.settings, x, y);
  // The oscilloscope has no frequency axis to zoom.
  if (!at || at->kind == ChartKind::Oscilloscope) return {};
  zoomStart_ = x;
  zoomEnd_ = x;
  // The rows of the chart where the drag began bound the selection, and Release takes its middle
  // row from them.
  zoomTop_ = at->plotTop;
  zoomBottom_ = at->plotBottom;
  readout_.reset();
  GestureEffect effect;
  effect.overlay = true;
  return effect;
}

GestureEffect ChartGestures::Release(const GestureView& view, int x, int y) {
  (void)y;
  // Moves of the source were applied during the drag, so ending it needs nothing more; the rest of
  // the method concerns a zoom.
  draggingSource_ = false;
  if (!zoomStart_) return {};
  const int start = *zoomStart_;
  // Reset before the frequencies are looked up, so the selection ends whether or not a zoom
  // follows.
  zoomStart_.reset();
  GestureEffect effect;
  effect.overlay = true;
  // Both ends are read on the chart's middle row, wherever the pointer was let go.
  const int probeY = (zoomTop_ + zoomBottom_) / 2;
  const AnalysisModel& shown = Shown(view);
  const std::optional<double> a =
      FrequencyAt(view.session.layout, shown, view.settings, start, probeY);
  const std::optional<double> b = FrequencyAt(view.session.layout, shown, view.settings, x, probeY);
  // Both ends must lie on a frequency, and on different ones, or the range would be empty. The
  // direction doesn't matter: a drag from 5000 Hz back to 1000 Hz gives lo = 1000 and hi = 5000.
  if (std::abs(x - start) >= kMinimumZoomPixels && a && b && *a != *b) {
    ViewSettings next = view.settings;
    // compat: W53 a range narrower than the charts can show is widened about its middle
    // until they can.
    next.frequencyRange =
        FlooredZoom(ViewSettings::FrequencyRange{std::min(*a, *b), std::max(*a, *b)},
                    view.settings.frequencyRange.value_or(FileRange(view.model.network())),
                    view.model, view.settings, view.session.layout);
    effect |= Apply(view, next);
  }
  return effect;
}

// Only the sign of `rotation` counts: 120 and 240 both zoom in by one step about the frequency
// under the pointer.
GestureEffect ChartGestures::Wheel(const GestureView& view, int x, int y, int rotation) {
  if (!view.session.loaded || rotation == 0) return {};
  const std::optional<double> f =
      FrequencyAt(view.session.layout, Shown(view), view.settings, x, y);
  if (!f) return {};
  const ViewSettings::FrequencyRange fileRange = FileRange(view.model.network());
  const ViewSettings::FrequencyRange shown = view.settings.frequencyRange.value_or(fileRange);
  ViewSettings::FrequencyRange range =
      ZoomAround(shown, *f, rotation > 0, fileRange, view.settings.frequencyAxis);
  // compat: W53 zooming in stops at the narrowest range the charts can show.
  if (rotation > 0) {
    range = FlooredZoom(range, shown, view.model, view.settings, view.session.layout);
  }
  ViewSettings next = view.settings;
  // The whole file range again is no zoom: the screen is the file's own.
  if (range.lo == fileRange.lo && range.hi == fileRange.hi) {
    next.frequencyRange.reset();
  } else {
    next.frequencyRange = range;
  }
  GestureEffect effect = Apply(view, next);
  // The pointer has not moved, but the frequency under it may have, so the readout is taken again.
  effect |= PointerMoved(view, x, y);
  return effect;
}

// Returns no value before a file is loaded, which differs from the empty effect of a key that was
// taken but changed nothing.
std::optional<GestureEffect> ChartGestures::Key(const GestureView& view, ChartKey key, bool shift) {
  if (!view.session.loaded) return std::nullopt;
  const SweepResults& results = Shown(view).results();
  std::optional<double> f;
  switch (key) {
    case ChartKey::Left: f = SteppedSourceFrequency(results, shift ? -10 : -1); break;
    case ChartKey::Right: f = SteppedSourceFrequency(results, shift ? 10 : 1); break;
    case ChartKey::Home: f = EndSourceFrequency(results, false); break;
    case ChartKey::End: f = EndSourceFrequency(results, true); break;
    case ChartKey::Escape: {
      ViewSettings next = view.settings;
      // Only the source returns to the file's frequency; a zoomed range stays until ResetZoom or
      // the wheel removes it.
      next.sourceFrequency.reset();
      GestureEffect effect = Apply(view, next);
      // compat: C61 Esc takes the reference cursor away with the moved source
      if (reference_) {
        effect.overlay = true;
        // Noted before ClearReference removes the delta, since only a status text that showed one
        // has to be written again.
        const bool delta = readout_ && readout_->delta;
        ClearReference();
        // A failed return to the file's frequency keeps its reason in the status text.
        if (delta && !effect.status) effect |= SetStatus(ReadoutStatusText(*readout_));
      }
      return effect;
    }
    case ChartKey::Reference: return SetReference(view);
  }
  if (!f) return GestureEffect{};
  ViewSettings next = view.settings;
  next.sourceFrequency = *f;
  return Apply(view, next);
}

// Goes back to the file's range and leaves a moved source frequency where it is.
GestureEffect ChartGestures::ResetZoom(const GestureView& view) {
  ViewSettings next = view.settings;
  next.frequencyRange.reset();
  return Apply(view, next);
}

// Drops a zoom selection without applying it. A source drag is ended too, but the frequency it has
// reached remains.
GestureEffect ChartGestures::CancelDrag() {
  draggingSource_ = false;
  zoomStart_.reset();
  GestureEffect effect;
  effect.overlay = true;
  return effect;
}

// Models and readings derived from the old circuit are dropped. The reference cursor is only a
// frequency, so it stays and is looked up in the new model.
void ChartGestures::ModelChanged() {
  explored_.Forget();
  readout_.reset();
}
