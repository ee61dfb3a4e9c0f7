/*
 * Turns an element step, one parameter with a list of values, into one analysed model per value
 * and keeps the set between repaints. The step's name is looked up and its values checked before
 * anything is swept; then each value is edited into the file's matrices, and the result is swept
 * and explored like the view. A sweep that stops becomes a curve with an error text, while an
 * impossible step leaves as std::invalid_argument, which the cache keeps as its message. The
 * lookup takes the name as it stands, so one typed in UTF-8 goes through InFileBytes beforehand.
 */
#include "app/stepped_curves.h"

#include <stdexcept>
#include <utility>

#include "app/explored_model.h"
#include "app/shown_model.h"
#include "draw/text_encoding.h"
#include "errors/errors.h"

std::vector<std::string> StepParameterNames(const ElementList& elements) {
  std::vector<std::string> names;
  for (const ElementName& name : NameElements(elements)) {
    const auto parameters = ParameterNames(name.kind);
    if (parameters.size() == 1) {
      names.push_back(name.name);
      continue;
    }
    for (std::string_view parameter : parameters) {
      names.push_back(name.name + "." + std::string(parameter));
    }
  }
  return names;
}

// compat: L76 a name typed in UTF-8 is the file's Windows-1252 name
ElementStep InFileBytes(ElementStep step, const ElementList& elements) {
  bool ascii = true;
  // ASCII bytes are the same in both encodings, so such a name needs no search. The unsigned type
  // matters: as signed chars, bytes from 0x80 up would be negative and count as ASCII.
  for (unsigned char c : step.element) ascii = ascii && c < 0x80;
  if (ascii) return step;
  for (const ElementName& name : NameElements(elements)) {
    const std::string utf8 = Windows1252ToUtf8(name.name);
    if (step.element == utf8) {
      step.element = name.name;
      return step;
    }
    // The dot must follow directly, or a name that merely begins with another element's would
    // match it. For "Tä.h21" the UTF-8 "Tä" has 3 bytes, byte 3 is the dot, and ".h21" is appended
    // to the 2-byte file name.
    if (step.element.size() > utf8.size() && step.element.starts_with(utf8) &&
        step.element[utf8.size()] == '.') {
      step.element = name.name + step.element.substr(utf8.size());
      return step;
    }
  }
  return step;
}

// compat: L77 a step names a parameter of the file and values the reader would take
std::string ResolveElementStep(const ElementStep& step, const ElementMatrices& matrices,
                               ParameterRef& ref) {
  const ParameterLookup found =
      FindParameter(NameElements(matrices.elements), matrices.elements, step.element);
  if (!found.ref) return found.error;
  const StampedElement element = matrices.elements[found.ref->element];
  for (double value : step.values) {
    const std::string why = CheckParameterValue(element, found.ref->parameter, value);
    if (!why.empty()) {
      return QuoteText(step.element) + " cannot be " + FormatValue(value) + ": " + why;
    }
  }
  // Set after every value has passed, so a refused step leaves the caller's reference untouched.
  ref = *found.ref;
  return {};
}

// compat: L78 every stepped curve is the edited file's, swept and explored as the view
SteppedCurves MakeSteppedCurves(const AnalysisModel& fileModel, const ViewSettings& settings,
                                const ElementStep& step) {
  ParameterRef ref;
  if (std::string error = ResolveElementStep(step, fileModel.matrices(), ref); !error.empty()) {
    throw std::invalid_argument(error);
  }
  SteppedCurves stepped;
  stepped.step = step;
  stepped.name = step.element;
  stepped.ref = ref;
  stepped.nominalValue =
      fileModel.matrices().elements[ref.element].values[static_cast<std::size_t>(ref.parameter)];
  for (double value : step.values) {
    SteppedCurve curve;
    curve.value = value;
    const ParameterEdit edit{ref, value};
    // Caught per value, so a network that cannot be solved at one value costs that curve alone.
    // The curve is still appended, which keeps the curves in step with the values.
    try {
      // Each edit starts from the file's own matrices, so the values do not build on each other.
      AnalysisModel edited = fileModel.WithElements(WithEdits(fileModel.matrices(), {&edit, 1}));
      curve.model = IsExplored(settings) ? ExploredModel(edited, settings) : std::move(edited);
    } catch (const FatalErrorException& error) {
      curve.failure = error;
      curve.error = "error " + std::to_string(static_cast<int>(error.code())) + ": " +
                    ErrorMessage(error.code());
    }
    stepped.curves.push_back(std::move(curve));
  }
  return stepped;
}

const SteppedCurves* SteppedCurveCache::Shown(const AnalysisModel& fileModel,
                                              const ViewSettings& settings, int run) {
  if (!settings.elementStep) {
    Forget();
    return nullptr;
  }
  const bool same = made_ && run_ == run && axis_ == fileModel.sweptAxis() &&
                    made_for_.elementStep == settings.elementStep &&
                    SameExploration(made_for_, settings);
  if (!same) {
    curves_.reset();
    error_.clear();
    try {
      curves_ = MakeSteppedCurves(fileModel, settings, *settings.elementStep);
    } catch (const std::invalid_argument& refused) {
      error_ = refused.what();
    }
    // Set after a refusal too: the empty curves and the message are then the kept answer, and a
    // repaint does not try the step again.
    made_ = true;
    run_ = run;
    axis_ = fileModel.sweptAxis();
    // These are the settings the comparison above reads; a setting that comes to affect the curves
    // has to be added in both places.
    made_for_.elementStep = settings.elementStep;
    made_for_.sourceFrequency = settings.sourceFrequency;
    made_for_.frequencyRange = settings.frequencyRange;
  }
  // Points into the cache, so it holds until the curves are next remade or forgotten.
  return curves_ ? &*curves_ : nullptr;
}

void SteppedCurveCache::Forget() {
  made_ = false;
  curves_.reset();
  error_.clear();
  run_ = -1;
}
