#pragma once

// What the page keeps between its repaints, free of the browser: the model of the last good
// run, the view's settings and session, and the last error. The page owns one and passes it
// to every call.

#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/analysis_model.h"
#include "app/chart_gestures.h"
#include "app/error_report.h"
#include "app/output/output_options.h"
#include "app/shown_model.h"
#include "app/view_session.h"
#include "app/view_settings.h"
#include "draw/draw_state.h"
#include "draw/raster/rgba_canvas.h"

struct WebError {
  bool present = false;
  int code = 0;
  std::string consoleLine;  // the line vizerad-cli prints, without the line breaks around it
  std::string detail;       // "FILE:LINE: error: TEXT" in UTF-8, empty when nothing more is known
  int line = 0;             // line of the network file, 0 when unknown
};

// compat: B21 a screen size the page cannot hold is refused before anything is allocated
// The largest screen the page draws: each side as `vizerad-cli render --size` takes it, and no
// more pixels than the module's memory holds twice over (the canvas and the finished screen
// beside it, 4 bytes a pixel each), with room left for the network.
inline constexpr int kMaximumScreenSide = 16384;
inline constexpr std::int64_t kMaximumScreenPixels = std::int64_t{16384} * 8192;

// Why the page cannot draw a screen of width x height pixels; empty when it can.
std::string ScreenSizeProblem(int width, int height);

// compat: B20 every failure reaching the page is shown by its message
// What the page says of a failure: a fatal error by its console line (with the detail on a
// line of its own), std::bad_alloc as "Out of memory", another std::exception by its what(),
// and anything else as an error of unknown kind.
std::string FailureMessage(std::exception_ptr failure);

// A warning of the reader as the page lists it under the editor.
struct WebWarning {
  std::string text;  // "FILE:LINE: warning: TEXT" in UTF-8, as vizerad-cli prints it
  int line = 0;      // the line of the network file it is about; 0 when it names none
};

// The view's choices a repaint takes after the run, as the page's controls give them; -1
// leaves the value the file (or the last choice) gave.
struct WebViewChoice {
  int mode = -1;            // 0..2 select the screen
  int frequencyAxis = -1;   // 0 linear, 1 logarithmic
  int magnitudeScale = -1;  // 0 linear, 1 in dB
  // The file is the one shown, read again after an edit (or new model files): the view's
  // choices stay unless the edit changed the file's own value of them, as a live reload in
  // the window keeps them. Otherwise the file starts from its own values.
  bool reread = false;
};

// What a gesture asks the page to draw.
enum class WebRedraw {
  None = 0,
  Overlay = 1,  // the finished screen again with the cursor, its label or the zoom band
  Screen = 2,   // the screen anew (the source or the range moved), then the overlay
};

class WebSession {
 public:
  explicit WebSession(TextPainter& text) : text_(text), gestures_("") {}

  // One repaint at width x height pixels. With a path, the file is analysed first, as the
  // window does after opening it; an error keeps the model of the last good run and draws
  // its screen again (or the error screen when there was none), and is kept in error(). A
  // failure beyond the reader's (memory running out) fails the run the same way, with its
  // message (FailureMessage) as the console line. A size that ScreenSizeProblem refuses is
  // kept as the error, and nothing is allocated or drawn.
  // A mode of 0..2 then selects the screen, as `vizerad-cli render --mode` does. Returns
  // true when the run (if any) completed.
  bool Render(const std::string* path, int width, int height, int mode);
  // The same with the axis scales chosen too; a changed frequency axis sweeps again, as the
  // window's repaint does (a sweep that fails keeps the axis it had and is kept in error()).
  // A completed run starts from the file: its scales, source frequency and range. Draws the
  // finished screen without the overlay; DrawOverlay puts that on.
  bool Render(const std::string* path, int width, int height, const WebViewChoice& choice);

  // The gestures on the charts, in canvas pixels, as the window's: the readout cursor and its
  // status text, the source frequency moved by a click, a drag or the keys, the wheel zoom.
  // None runs the analysis again; each says what is to be drawn anew (RedrawScreen, then
  // DrawOverlay). Nothing happens before the first completed run.
  WebRedraw PointerMoved(int x, int y);
  WebRedraw PointerLeft();
  WebRedraw PressLeft(int x, int y);
  // The start of a zoom range dragged to the release (the window's right button or Ctrl).
  WebRedraw PressRight(int x, int y);
  WebRedraw Release(int x, int y);
  WebRedraw Wheel(int x, int y, int rotation);
  // Nothing when the key was not taken (before the first completed run).
  std::optional<WebRedraw> Key(ChartKey key, bool shift);
  // The file's range again; the source frequency stays.
  WebRedraw ResetZoom();

  // The screen of the model shown, at the size of the last repaint, kept as the finished
  // screen. False when it could not be computed (then as Render's error).
  bool RedrawScreen();
  // The finished screen again with the overlay (if any) over it.
  void DrawOverlay();
  bool HasOverlay() const { return gestures_.HasOverlay(); }
  const std::optional<double>& referenceFrequency() const { return gestures_.ReferenceFrequency(); }
  // The page's "Input on its own scale": kept through every run, as the window keeps it; the
  // next repaint draws it.
  void SetInputOwnScale(bool own) { settings_.inputOwnScale = own; }
  // The view's switches by the page's names: "input_own_scale", "impedances", "measurements",
  // "poles_zeros", "sensitivities"; false (and nothing set) for a name that is none.
  bool SetViewSwitch(std::string_view name, bool on);
  std::optional<bool> ViewSwitch(std::string_view name) const;
  // The page's "Impedances" (the window's "Impedanzen"), kept so too.
  void SetImpedances(bool shown) { settings_.impedances = shown; }
  // The page's "Measurements", the window's "Messwerte": kept through every run, as the window
  // keeps it; the next repaint draws it.
  void SetMeasurements(bool on) { settings_.measurements = on; }
  // The page's tolerances form: the band of the runs behind the Bode curves, kept through
  // every run as the window keeps it. Empty when taken; else why not (the list, or what the
  // file lacks), and the view keeps what it had. The next repaint draws it.
  std::string SetTolerances(const ToleranceSettings& tolerances);
  void ClearTolerances() { settings_.tolerances.reset(); }
  // The page's "Poles and zeros": the pole-zero chart in the oscilloscope's place, kept as the
  // input's own scale is.
  void SetPolesZeros(bool on) { settings_.polesZeros = on; }
  // The page's "Sensitivities" (the window's "Empfindlichkeiten"): kept through every run; the
  // next repaint draws it, the readout's overlay at the frequency under the pointer.
  void SetSensitivities(bool shown) { settings_.sensitivities = shown; }
  // The page's element step, "NAME=VALUES" as --step takes it in UTF-8 (empty: the one curve
  // again): checked against the file shown, kept in the settings, and drawn by the next
  // repaint. Returns what is wrong with it (UTF-8; the settings then stay), or empty. A file
  // opened anew returns to the one curve; an edit keeps the step.
  std::string SetElementStep(const std::string& utf8);
  // The step as the form shows it ("R3=1000,2200"), empty without one; and the parameters the
  // file shown offers, in UTF-8, made once a run: none for a file of more than
  // kMostOfferedStepNames elements (a name can still be typed).
  std::string ElementStepText() const;
  const std::vector<std::string>& StepNames();
  static constexpr std::size_t kMostOfferedStepNames = 2000;
  // The readout's text while the pointer is over a chart, else empty (Windows-1252).
  const std::string& statusText() const { return gestures_.StatusText(); }

  RgbaCanvas* canvas() { return canvas_.get(); }
  const WebError& error() const { return error_; }
  // Keeps a failure that is none of the reader's as the error: the message as the console
  // line, no detail, no line.
  void KeepFailure(std::string message);
  const AnalysisModel& model() const { return model_; }
  bool loaded() const { return session_.loaded; }
  int displayMode() const { return settings_.displayMode; }
  const ViewSettings& settings() const { return settings_; }
  // The model the screens show: the file's, or the one with the moved source or range.
  const AnalysisModel& shown() { return gestures_.Shown(View()); }
  // The same with its description, as the exports write it. Throws FatalErrorException when
  // the explored model cannot be made.
  ShownModel Shown();
  // What is shown as vizerad-cli analyse writes it (CSV or JSON), with nothing thrown: the
  // file's model when the explored one cannot be made, and no Bode values (written as nan and
  // null) when the points beside the source frequency cannot be analysed.
  std::string Results(OutputFormat format);
  // The reader's warnings about the file last read: those of the last completed run, or after
  // a failed one those made before its error (as vizerad-cli prints them before the error).
  const ReadWarnings& warnings() const { return warnings_; }
  // The same as the page lists them, with a last line counting those beyond the list.
  const std::vector<WebWarning>& listedWarnings() const { return listedWarnings_; }

 private:
  GestureView View() { return GestureView{session_, model_, settings_}; }
  void KeepError(const FatalErrorException& failure);
  // After a failed run: the canvas cleared for the last good screen, or the error screen with
  // `message` when no run has completed. False in the second case.
  bool AfterFailedRun(const char* message);
  // After a completed reread: the choices of `kept` that the edit left alone (ChoicesAfterReread).
  void KeepChoices(const ViewSettings& kept, const NetworkDescription& before);
  std::vector<std::string> stepNames_;
  int stepNamesRun_ = -1;
  // The screen of the model shown onto the cleared canvas; throws FatalErrorException.
  void DrawShownScreen();
  // The same, kept as the finished screen; false (and the error kept) when the model shown
  // could not be computed.
  bool DrawFinished();
  static WebRedraw RedrawOf(const GestureEffect& effect);
  // Runs one gesture of gestures_ and says what it asks to be drawn.
  template <typename Gesture>
  WebRedraw Take(Gesture gesture);

  TextPainter& text_;
  std::unique_ptr<RgbaCanvas> canvas_;
  AnalysisModel model_;
  ViewSettings settings_;
  ViewSession session_;
  DrawState draw_;
  ErrorReporting errors_;
  WebError error_;
  ReadWarnings warnings_;
  std::vector<WebWarning> listedWarnings_;
  ChartGestures gestures_;
  std::vector<std::uint32_t> finished_;  // the screen without the overlay
};

// compat: B20 no exception reaches the page's script
// Runs one call of the page's interface: whatever `body` throws is kept as the session's error
// (FailureMessage), handed to `report` as a C string, and `failed` is returned instead. A C++
// exception that reached the page's script would arrive there as a bare number.
template <typename Result, typename Body, typename Report>
Result GuardedCall(WebSession& session, Result failed, Body&& body, Report&& report) {
  try {
    return body();
  } catch (...) {
    try {
      std::string message = FailureMessage(std::current_exception());
      session.KeepFailure(message);
      report(message.c_str());
    } catch (...) {
      // Only the message's own memory can have failed here.
      report("Out of memory");
    }
    return failed;
  }
}
