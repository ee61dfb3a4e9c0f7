#include "web/web_session.h"

#include <new>
#include <string_view>
#include <utility>

#include "app/analysis_run.h"
#include "app/diagnostic_text.h"
#include "app/explored_model.h"
#include "app/output/measurement_formats.h"
#include "app/output/result_formats.h"
#include "app/output/result_json.h"
#include "app/redraw.h"
#include "app/stepped_curves.h"
#include "app/tolerances.h"
#include "draw/text_encoding.h"
#include "errors/errors.h"
#include "netlist/reader.h"

namespace {
// The console line without the blank lines around it.
std::string Trimmed(const std::string& text) {
  const std::size_t first = text.find_first_not_of("\r\n");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of("\r\n") - first + 1);
}

// compat: B10 a failed run lists the warnings before its error
// The warnings a failed run made before its error: the run keeps none, so the file is read
// again up to the error.
ReadWarnings WarningsBeforeTheError(const std::string& path) {
  ReadWarnings warnings;
  NetworkDescription description;
  ElementMatrices matrices;
  try {
    ReadNetworkFile(path, description, matrices, warnings);
  } catch (const std::exception&) {
    // The run's own error, kept already; the warnings up to it stand.
  }
  return warnings;
}

// The reader warns about the network file only, so each line given is one of the editor's.
std::vector<WebWarning> ListedWarnings(const ReadWarnings& warnings) {
  std::vector<WebWarning> listed;
  for (const Diagnostic& warning : warnings.listed()) {
    listed.push_back({DiagnosticUtf8(warning, "warning"), warning.line});
  }
  if (warnings.notListed() > 0) {
    const std::string file = warnings.listed().empty() ? "" : warnings.listed().back().file;
    const Diagnostic more{file, 0,
                          std::to_string(warnings.notListed()) + " more warnings are not listed"};
    listed.push_back({DiagnosticUtf8(more, "warning"), 0});
  }
  return listed;
}
}  // namespace

std::string ScreenSizeProblem(int width, int height) {
  const std::string size = std::to_string(width) + " x " + std::to_string(height);
  if (width < 1 || height < 1 || width > kMaximumScreenSide || height > kMaximumScreenSide) {
    return "The screen size " + size + " is outside the page's range: each side is 1 to " +
           std::to_string(kMaximumScreenSide) + " pixels.";
  }
  if (std::int64_t{width} * height > kMaximumScreenPixels) {
    return "The screen size " + size + " is too large for the page: it holds at most " +
           std::to_string(kMaximumScreenPixels) + " pixels (as " +
           std::to_string(kMaximumScreenSide) + " x " +
           std::to_string(kMaximumScreenPixels / kMaximumScreenSide) + ").";
  }
  return {};
}

std::string FailureMessage(std::exception_ptr failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const FatalErrorException& fatal) {
    std::string message = Trimmed(ConsoleLine(fatal.code()));
    if (fatal.hasDetail()) message += "\n" + DiagnosticUtf8(fatal.detail(), "error");
    return message;
  } catch (const std::bad_alloc&) {
    return "Out of memory";
  } catch (const std::exception& other) {
    const std::string what = other.what();
    return what.empty() ? "Unexpected error" : what;
  } catch (...) {
    return "Unexpected error of unknown kind";
  }
}

void WebSession::KeepFailure(std::string message) {
  error_ = WebError{};
  error_.present = true;
  error_.consoleLine = std::move(message);
}

bool WebSession::AfterFailedRun(const char* message) {
  session_.pendingPath.reset();
  listedWarnings_ = ListedWarnings(warnings_);
  canvas_->Clear();
  if (session_.loaded) return true;
  ShowErrorScreen(*canvas_, session_.layout, errors_, message);
  finished_ = canvas_->pixels().words;
  return false;
}

void WebSession::KeepError(const FatalErrorException& failure) {
  error_.present = true;
  error_.code = static_cast<int>(failure.code());
  error_.consoleLine = Trimmed(ConsoleLine(failure.code()));
  // compat: B13 the error's detail in UTF-8
  error_.detail = failure.hasDetail() ? DiagnosticUtf8(failure.detail(), "error") : "";
  error_.line = failure.hasDetail() ? failure.detail().line : 0;
}

// compat: B2 an edit keeps the moved source, the zoom and the scales, as the live reload does
void WebSession::KeepChoices(const ViewSettings& kept, const NetworkDescription& before) {
  settings_ = ChoicesAfterReread(kept, before, model_.network());
  if (!ChartGestures::Explored(settings_)) return;
  try {
    (void)ExploredModel(model_, settings_);
  } catch (const FatalErrorException&) {
    // The edited circuit cannot be shown at the moved source or in the zoom: the file's.
    settings_.sourceFrequency.reset();
    settings_.frequencyRange.reset();
  }
}

bool WebSession::Render(const std::string* path, int width, int height, int mode) {
  WebViewChoice choice;
  choice.mode = mode;
  return Render(path, width, height, choice);
}

bool WebSession::Render(const std::string* path, int width, int height,
                        const WebViewChoice& choice) {
  // compat: B21 a size the page cannot hold is refused before anything is allocated
  if (std::string problem = ScreenSizeProblem(width, height); !problem.empty()) {
    KeepFailure(std::move(problem));
    return false;
  }
  if (!canvas_ || canvas_->pixels().width != width || canvas_->pixels().height != height) {
    canvas_ = std::make_unique<RgbaCanvas>(width, height, text_);
    // The cursor stood on a column of the old size.
    if (gestures_.CurrentReadout()) gestures_.PointerLeft();
  } else {
    canvas_->Clear();
  }
  SetDrawArea(draw_, 0, 0, width, height);
  session_.layout = MakeScreenLayout(width, height);
  bool completed = true;
  if (path != nullptr) {
    session_.pendingPath = *path;
    const bool reread = choice.reread && session_.loaded;
    const ViewSettings kept = settings_;
    const NetworkDescription before = reread ? model_.network() : NetworkDescription{};
    try {
      RunAnalysis(*canvas_, session_, model_, settings_);
      warnings_ = model_.warnings();
      listedWarnings_ = ListedWarnings(warnings_);
      error_ = WebError{};
      gestures_.ModelChanged();
      if (reread) {
        KeepChoices(kept, before);
      } else {
        // compat: B30 a file opened anew takes the reference cursor away; an edit keeps it
        gestures_.ClearReference();
      }
    } catch (const FatalErrorException& failure) {
      completed = false;
      KeepError(failure);
      warnings_ = WarningsBeforeTheError(*path);
      if (!AfterFailedRun(ErrorMessage(failure.code()))) return false;
    } catch (const std::exception&) {
      // compat: B20 a failure beyond the reader's fails the run with its message
      // Memory ran out (a network too large for the page): the model of the last good run
      // stands, as after the reader's errors. Reading the file again for its warnings would
      // run out again.
      completed = false;
      KeepFailure(FailureMessage(std::current_exception()));
      warnings_ = ReadWarnings{};
      if (!AfterFailedRun(error_.consoleLine.c_str())) return false;
    }
  }
  if (choice.mode >= 0 && choice.mode <= 2) settings_.displayMode = choice.mode;
  if (choice.frequencyAxis == 0 || choice.frequencyAxis == 1) {
    settings_.frequencyAxis =
        choice.frequencyAxis == 1 ? FrequencyAxis::Logarithmic : FrequencyAxis::Linear;
  }
  if (choice.magnitudeScale == 0 || choice.magnitudeScale == 1) {
    settings_.magnitudeScale =
        choice.magnitudeScale == 1 ? MagnitudeScale::Decibel : MagnitudeScale::Linear;
  }
  return DrawFinished() && completed;
}

namespace {
// The view's switches as the page names them.
constexpr std::pair<std::string_view, bool ViewSettings::*> kViewSwitches[] = {
    {"input_own_scale", &ViewSettings::inputOwnScale}, {"impedances", &ViewSettings::impedances},
    {"measurements", &ViewSettings::measurements},     {"poles_zeros", &ViewSettings::polesZeros},
    {"sensitivities", &ViewSettings::sensitivities},
};
}  // namespace

bool WebSession::SetViewSwitch(std::string_view name, bool on) {
  for (const auto& [switchName, setting] : kViewSwitches) {
    if (switchName == name) {
      settings_.*setting = on;
      return true;
    }
  }
  return false;
}

std::optional<bool> WebSession::ViewSwitch(std::string_view name) const {
  for (const auto& [switchName, setting] : kViewSwitches) {
    if (switchName == name) return settings_.*setting;
  }
  return std::nullopt;
}

// compat: B45 the page's tolerances, checked against the file shown
std::string WebSession::SetTolerances(const ToleranceSettings& tolerances) {
  const std::string error = MakeTolerancePlan(tolerances, model_.matrices().elements).error;
  if (error.empty()) settings_.tolerances = tolerances;
  return error;
}

// compat: B41 the page's element step, checked against the file shown
std::string WebSession::SetElementStep(const std::string& utf8) {
  if (utf8.find_first_not_of(' ') == std::string::npos) {
    settings_.elementStep.reset();
    return {};
  }
  ElementStepRead read = ReadElementStep(utf8);
  if (!read.step) return ToUtf8(read.error, TextEncoding::Windows1252);
  // The form's text is UTF-8, the file's names are its own bytes.
  read.step = InFileBytes(std::move(*read.step), model_.matrices().elements);
  ParameterRef ref;
  const std::string refused = ResolveElementStep(*read.step, model_.matrices(), ref);
  if (!refused.empty()) return ToUtf8(refused, TextEncoding::Windows1252);
  settings_.elementStep = std::move(read.step);
  return {};
}

std::string WebSession::ElementStepText() const {
  if (!settings_.elementStep) return {};
  return ToUtf8(settings_.elementStep->element, TextEncoding::Windows1252) + "=" +
         StepValuesText(settings_.elementStep->values);
}

const std::vector<std::string>& WebSession::StepNames() {
  if (stepNamesRun_ != session_.runCount) {
    stepNamesRun_ = session_.runCount;
    stepNames_.clear();
    if (model_.matrices().elements.size() <= kMostOfferedStepNames) {
      stepNames_ = StepParameterNames(model_.matrices().elements);
      for (std::string& name : stepNames_) name = ToUtf8(name, TextEncoding::Windows1252);
    }
  }
  return stepNames_;
}

ShownModel WebSession::Shown() {
  return ShowModel(model_, settings_, gestures_.ExploredModels(), session_.runCount);
}

// compat: O1 the downloads are what analyse writes with the page's scales
std::string WebSession::Results(OutputFormat format) {
  std::optional<ShownModel> shown;
  try {
    shown.emplace(Shown());
  } catch (const FatalErrorException&) {
    shown.emplace(ShownModel{model_, ShownDescription(model_, settings_), model_.warnings()});
  }
  BodeValues bode;
  try {
    bode = ShownBodeValues(*shown);
  } catch (const FatalErrorException&) {
  }
  const SweepResults& results = shown->model.results();
  if (format == OutputFormat::Csv) return FormatCsv(results, bode);
  // compat: L67 the JSON download carries analyse's "measurements" too
  BodeMeasurements measured;
  try {
    measured = ShownMeasurements(*shown);
  } catch (const FatalErrorException&) {
  }
  return WithMeasurements(AnalysisJson(shown->description, results, bode, shown->warnings),
                          measured)
             .dump(2) +
         "\n";
}

void WebSession::DrawShownScreen() {
  RedrawView(draw_, *canvas_, session_, model_, settings_, gestures_.ExploredModels());
  canvas_->ResetClip();
}

bool WebSession::DrawFinished() {
  bool drawn = true;
  try {
    DrawShownScreen();
  } catch (const FatalErrorException& failure) {
    drawn = false;
    KeepError(failure);
    // The sweep on the chosen axis failed and left the model on its own: the view keeps that.
    settings_.frequencyAxis = model_.sweptAxis();
    canvas_->Clear();
    try {
      DrawShownScreen();
    } catch (const FatalErrorException&) {
      canvas_->Clear();
      ShowErrorScreen(*canvas_, session_.layout, errors_, ErrorMessage(failure.code()));
    }
  }
  finished_ = canvas_->pixels().words;
  return drawn;
}

bool WebSession::RedrawScreen() {
  if (!canvas_) return false;
  canvas_->Clear();
  return DrawFinished();
}

void WebSession::DrawOverlay() {
  if (!canvas_ || finished_.size() != canvas_->pixels().words.size()) return;
  RgbaPixels& pixels = canvas_->pixels();
  pixels.words = finished_;
  canvas_->changed() = RgbaBox{0, 0, pixels.width, pixels.height};
  canvas_->ResetClip();
  if (session_.loaded) gestures_.DrawOverlay(*canvas_, View());
}

WebRedraw WebSession::RedrawOf(const GestureEffect& effect) {
  // The screen wins when both are asked for, as its redraw is followed by the overlay.
  if (effect.screen) return WebRedraw::Screen;
  return effect.overlay ? WebRedraw::Overlay : WebRedraw::None;
}

// The gesture comes as a callable so that it runs inside the try, along with the View() call in
// its arguments.
template <typename Gesture>
WebRedraw WebSession::Take(Gesture gesture) {
  if (!canvas_) return WebRedraw::None;
  try {
    return RedrawOf(gesture());
  } catch (const FatalErrorException& failure) {
    // The explored model could not be made anew; the screen stays as it is.
    KeepError(failure);
    return WebRedraw::None;
  }
}

WebRedraw WebSession::PointerMoved(int x, int y) {
  return Take([&] { return gestures_.PointerMoved(View(), x, y); });
}

WebRedraw WebSession::PointerLeft() {
  return Take([&] { return gestures_.PointerLeft(); });
}

WebRedraw WebSession::PressLeft(int x, int y) {
  return Take([&] { return gestures_.PressLeft(View(), x, y, false); });
}

WebRedraw WebSession::PressRight(int x, int y) {
  return Take([&] { return gestures_.PressRight(View(), x, y); });
}

WebRedraw WebSession::Release(int x, int y) {
  return Take([&] { return gestures_.Release(View(), x, y); });
}

WebRedraw WebSession::Wheel(int x, int y, int rotation) {
  return Take([&] { return gestures_.Wheel(View(), x, y, rotation); });
}

std::optional<WebRedraw> WebSession::Key(ChartKey key, bool shift) {
  if (!canvas_) return std::nullopt;
  // Take returns only a WebRedraw, where None cannot tell an untaken key from a taken one with
  // nothing to draw; this flag carries the difference out.
  bool taken = false;
  const WebRedraw redraw = Take([&] {
    const std::optional<GestureEffect> effect = gestures_.Key(View(), key, shift);
    taken = effect.has_value();
    return effect.value_or(GestureEffect{});
  });
  if (!taken) return std::nullopt;
  return redraw;
}

WebRedraw WebSession::ResetZoom() {
  return Take([&] { return gestures_.ResetZoom(View()); });
}
