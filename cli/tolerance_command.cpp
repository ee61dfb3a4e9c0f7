/*
 * Runs a tolerance analysis: the nominal circuit first, then one edited model for each run, and
 * last an envelope over the runs that succeeded. ParseToleranceOption collects options one at a
 * time, ToleranceSettingsOf checks their combination and fills in defaults, and
 * RunToleranceCommand does the work. There, produce computes a run and consume takes the results
 * in run order, so that lines and envelope do not depend on which thread finishes first.
 */
#include "cli/tolerance_command.h"

#include <thread>

#include "analysis/bode_values.h"
#include "analysis/sweep.h"
#include "app/analysis_model.h"
#include "app/error_report.h"
#include "app/ordered_runs.h"
#include "app/output/diagnostics.h"
#include "app/output/result_formats.h"
#include "app/output/tolerance_json.h"
#include "app/shown_model.h"
#include "app/tolerance_band.h"
#include "app/tolerances.h"
#include "cli/commands.h"
#include "errors/errors.h"

// compat: L83 the tolerance options; a bad value is a usage error that names it
bool ParseToleranceOption(const std::vector<std::string>& arguments, std::size_t& i,
                          ToleranceOptions& options, std::string& error) {
  const std::string& argument = arguments[i];
  // False leaves i and error untouched, so the caller can try the argument as something else. True
  // means the option was taken, and error then tells whether its value was good.
  if (argument != "--monte-carlo" && argument != "--tolerance" && argument != "--distribution" &&
      argument != "--seed") {
    return false;
  }
  const bool hasValue = i + 1 < arguments.size();
  // A missing value is read as an empty one, and i moves only if there was a value. With
  // "--distribution" last the message ends at "uniform or gauss"; "--distribution flat" adds ",
  // not 'flat'".
  const std::string value = hasValue ? arguments[++i] : std::string();
  const std::string shown = EscapeControls(value);
  if (argument == "--monte-carlo") {
    const std::optional<int> runs = ReadToleranceRuns(value);
    if (!runs) {
      error = "--monte-carlo needs a number of runs from 1 to " +
              std::to_string(kMaxToleranceRuns) + (hasValue ? ", not '" + shown + "'" : "");
    } else {
      options.runs = *runs;
    }
  } else if (argument == "--tolerance") {
    // Parsed here only to find mistakes early. The text is what is kept, since MakeTolerancePlan
    // needs the file's elements as well.
    const ToleranceListParse parse = ParseToleranceList(value);
    if (!parse.error.empty()) {
      error = parse.error;
    } else {
      options.list = value;
    }
  } else if (argument == "--distribution") {
    if (value == "uniform") {
      options.distribution = ToleranceDistribution::Uniform;
    } else if (value == "gauss") {
      options.distribution = ToleranceDistribution::Gauss;
    } else {
      error = "--distribution needs uniform or gauss" + (hasValue ? ", not '" + shown + "'" : "");
    }
  } else {
    const std::optional<std::uint64_t> seed = ReadToleranceSeed(value);
    if (!seed) {
      error = "--seed needs a whole number from 0 to 18446744073709551615" +
              (hasValue ? ", not '" + shown + "'" : "");
    } else {
      options.seed = *seed;
    }
  }
  return true;
}

// An empty result has two meanings: no tolerance option was given, which leaves error as it was,
// or the combination is incomplete, which sets it. The caller therefore has to pass an empty error
// and test it. Without --seed the seed is 1, the same from one call to the next.
std::optional<ToleranceSettings> ToleranceSettingsOf(const ToleranceOptions& options,
                                                     std::string& error) {
  if (!options.Given()) return std::nullopt;
  if (!options.runs) {
    error = "--tolerance, --distribution and --seed go with --monte-carlo RUNS";
    return std::nullopt;
  }
  if (!options.list) {
    error = "--monte-carlo needs --tolerance TARGET=P%,... such as R=5%,C=10%";
    return std::nullopt;
  }
  ToleranceSettings settings;
  settings.runs = *options.runs;
  settings.list = *options.list;
  settings.distribution = options.distribution.value_or(ToleranceDistribution::Uniform);
  settings.seed = options.seed.value_or(1);
  return settings;
}

namespace {
// What one run hands from produce to consume. The line ends in a newline for good and failed runs
// alike; the two vectors are read only when failed is false.
struct RunOutput {
  std::string line;
  bool failed = false;
  std::vector<double> magnitude;
  std::vector<double> phaseUnwrappedDeg;
};

unsigned Threads(unsigned threads) {
  return threads != 0 ? threads : static_cast<unsigned>(UsableCores());
}
}  // namespace

// compat: L86, L87 each run is analyse of the file with its drawn values, in run order
int RunToleranceCommand(const std::string& path, const ToleranceSettings& tolerances,
                        const ScaleOverrides& overrides, const ExploreOptions& explore,
                        std::FILE* out, std::FILE* err, unsigned threads) {
  AnalysisModel model;
  ReadWarnings warnings;
  std::string nominal;
  std::vector<double> frequencies;
  TolerancePlanResult plan;
  ViewSettings shownSettings;
  try {
    OutOfMemoryAsFileError(path, [&] {
      model.Analyse(path, warnings);
      // Fixed once from the unedited file and reused for each run. The envelope gets the runs'
      // values without frequencies, so points can be matched only by position with the nominal
      // frequencies kept below.
      shownSettings = WithOptions(ViewSettingsFromFile(model.network()), overrides, explore);
      ExploredModelCache explored;
      const ShownModel shown = ShowModel(model, shownSettings, explored, 0);
      nominal = NominalLine(shown) + "\n";
      frequencies = shown.model.results().frequencies;
      warnings = shown.warnings;
      plan = MakeTolerancePlan(tolerances, model.matrices().elements);
    });
  } catch (const FatalErrorException& error) {
    return ReportFileError(error, warnings, out, err);
  }
  WriteWarnings(warnings, err);
  // The plan's error can only be known after the file is read, but it is tested before the nominal
  // line goes out, so a usage error puts no results on `out`.
  if (!plan.error.empty()) return UsageError(err, plan.error);
  if (!WriteOutput(nominal, out, err)) return kExitOutputFailed;

  const TolerancePlan& runs = plan.plan;
  // One thread for each sweep: eight runs at once, each sweeping on eight threads, would make 64.
  const SweepExecution single{SweepLanes::Automatic, 1};
  const std::function<RunOutput(std::size_t)> produce = [&](std::size_t index) {
    const int run = static_cast<int>(index);
    RunOutput output;
    // Drawn before the try block because the line of a failed run reports the edits too.
    const std::vector<ParameterEdit> edits = RunEdits(runs, run);
    try {
      OutOfMemoryAsFileError(path, [&] {
        AnalysisModel edited = EditedModel(model, edits, single);
        ExploredModelCache explored;
        const ShownModel shown = ShowModel(edited, shownSettings, explored, 0);
        // The runs are the parallel work: each run's group delay stays on its thread.
        const BodeValues bode = ComputeBodeValues(shown.description, shown.model.matrices(),
                                                  shown.model.results(), single);
        output.line = RunLine(run, runs.draws, edits, shown, bode) + "\n";
        output.magnitude = shown.model.results().magnitude;
        output.phaseUnwrappedDeg = bode.phaseUnwrappedDeg;
      });
    } catch (const FatalErrorException& error) {
      output.failed = true;
      output.line = FailedRunLine(run, runs.draws, edits, error) + "\n";
    }
    return output;
  };
  ToleranceEnvelope envelope;
  int status = kExitOk;
  // A failed run still gets its line but stays out of the envelope, and later good runs do not
  // reset the status. With 3 failures in 100 runs there are 100 run lines, an envelope over 97 and
  // status kExitFatalError. A failed write overrides that status and returns false to ask for no
  // more results.
  const std::function<bool(std::size_t, RunOutput&)> consume = [&](std::size_t, RunOutput& output) {
    if (output.failed) {
      status = kExitFatalError;
    } else {
      envelope.Add(output.magnitude, output.phaseUnwrappedDeg);
    }
    if (!WriteOutput(output.line, out, err)) {
      status = kExitOutputFailed;
      return false;
    }
    return true;
  };
  RunInOrder<RunOutput>(static_cast<std::size_t>(runs.runs), Threads(threads), 64, produce,
                        consume);
  // After a failed write the envelope is left out; after failed runs it is still written, even if
  // no run succeeded.
  if (status == kExitOutputFailed) return status;
  if (!WriteOutput(EnvelopeLine(envelope, frequencies) + "\n", out, err)) return kExitOutputFailed;
  return status;
}
