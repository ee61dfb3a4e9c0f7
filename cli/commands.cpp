#include "cli/commands.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <string_view>

#include "app/analysis_model.h"
#include "app/analysis_run.h"
#include "app/error_report.h"
#include "app/output/diagnostics.h"
#include "app/output/output_file.h"
#include "app/output/result_formats.h"
#include "app/output/screen_export.h"
#include "app/redraw.h"
#include "app/result_checks.h"
#include "app/stepped_curves.h"
#include "app/tolerances.h"
#include "cli/analyse_files.h"
#include "cli/element_commands.h"
#include "cli/measure_command.h"
#include "cli/memory_reserve.h"
#include "cli/poles_zeros_command.h"
#include "cli/sensitivity_command.h"
#include "cli/spice_export.h"
#include "cli/tolerance_command.h"
#include "cli/two_port_command.h"
#include "draw/cairo/cairo_canvas.h"
#include "netlist/line_reader.h"
#include "netlist/reader.h"

const char* UsageText() {
  return "Usage:\n"
         "  vizerad-cli analyse FILE [--format csv|json] [SCALES] [--source-frequency F]\n"
         "                      [--range F1:F2]\n"
         "      Reads the network data file FILE, sweeps it and prints the transfer function\n"
         "      H = U2/U1 at every point (csv: k,frequency_hz,magnitude,phase_deg,\n"
         "      magnitude_db,phase_unwrapped_deg,group_delay_s).\n"
         "      --source-frequency F analyses the source at F Hz instead of the file's\n"
         "      frequency (the last point is then at F); --range F1:F2 sweeps from F1 to F2 Hz\n"
         "      with the file's point count, as the window's zoom does. F, F1 and F2 are\n"
         "      written as in the file: 2000, 2e3 or 2k (unit letters p n u m k M G), from\n"
         "      1e-150 to 1e150 Hz, and F1:F2 wide enough for 800 distinct points.\n"
         "  vizerad-cli analyse FILE... [--format csv|jsonl] [SCALES] [--source-frequency F]\n"
         "                         [--range F1:F2]\n"
         "      The same for every FILE, with the same options, analysed in parallel and\n"
         "      printed in the order given:\n"
         "      jsonl one JSON object a line, its \"file\" first (a failed file's object has\n"
         "      \"error\": {\"code\", \"message\", \"detail\"}); csv one table with a leading\n"
         "      file column (a failed file has no rows; its error goes to standard error).\n"
         "      The exit status is 1 when any file failed.\n"
         "  vizerad-cli analyse FILE --monte-carlo RUNS --tolerance TARGET=P%,...\n"
         "                      [--distribution uniform|gauss] [--seed S] [SCALES]\n"
         "                      [--source-frequency F] [--range F1:F2] [--format jsonl]\n"
         "      Tolerances: RUNS runs (1 to 10000), each drawing every element the list\n"
         "      names anew, as JSON lines: {\"nominal\": the file's object}, then one\n"
         "      object a run (\"run\" from 0, \"values\" with every drawn value, then its\n"
         "      results as for the file), then {\"envelope\": {\"points\": [...]}} with the\n"
         "      smallest and largest magnitude and unwrapped phase of the runs at every point.\n"
         "      TARGET is R, C or L (every element of that kind) or an element's name (R3,\n"
         "      T1, T1.h21, OP1.rIn; a name's own tolerance overrides its kind's), P from 0\n"
         "      up to 100. uniform (the default) draws in [x(1-t), x(1+t)], gauss with\n"
         "      sigma = t/3 within +-t. The same seed (default 1) gives the same runs.\n"
         "  vizerad-cli analyse FILE --step NAME=VALUES [--format csv|jsonl] [SCALES]\n"
         "                      [--source-frequency F] [--range F1:F2]\n"
         "      The same once for each value of one element parameter: NAME is an element\n"
         "      (R3, C1, L2) or a parameter of a transistor or op-amp (T1.h21, OP1.rIn), as\n"
         "      'vizerad-cli elements FILE' lists them; VALUES is V1,V2,... or\n"
         "      lin:FROM:TO:COUNT or log:FROM:TO:COUNT (COUNT from 2), at most 50 values,\n"
         "      written as in the file (2.2k). csv: a leading column step_value; jsonl: one\n"
         "      object per value with \"step\": {\"element\", \"value\"}.\n"
         "  vizerad-cli elements FILE [--format text|json]\n"
         "      Lists every element of FILE by its name (R1, C1, L1 in file order, a\n"
         "      transistor or op-amp by its name line, #2 for a repeat) with its nodes, its\n"
         "      value or parameters and its file line.\n"
         "  vizerad-cli render [FILE] -o OUT [--size WxH] [--mode 0|1|2] [SCALES]\n"
         "                     [--source-frequency F] [--range F1:F2] [--input-own-scale]\n"
         "                     [--impedances]\n"
         "                     [--measurements]\n"
         "                     [--poles-zeros]\n"
         "                     [--sensitivity]\n"
         "                     [--step NAME=VALUES]\n"
         "      Draws what the window shows after opening FILE (without FILE: the start\n"
         "      screen) at a client size of W x H pixels (default 1512x936) into OUT;\n"
         "      the extension of OUT chooses the format: .png, .svg or .pdf.\n"
         "      SCALES: --frequency-axis lin|log (the sweep's spacing and the frequency\n"
         "      axis) and --magnitude-scale linear|dB, each in place of the file's and\n"
         "      spelt as there, in any case. --input-own-scale draws the oscilloscope's\n"
         "      u_in on a scale of its own at the right edge, as the window's \"Eingang\n"
         "      eigene Skala\" does.\n"
         "      --impedances shows |Zin| and |Zout| and their phases on the Bode charts\n"
         "      and Zin, Zout in the panel, as the window's \"Impedanzen\" does.\n"
         "      --measurements marks the peak and the -3 dB corners on the magnitude\n"
         "      chart and lists the figures of measure in the information panel, as the\n"
         "      window's \"Messwerte\" does.\n"
         "      --monte-carlo RUNS --tolerance ... as for analyse draws the band of the\n"
         "      runs behind the Bode curves.\n"
         "      --poles-zeros draws the pole-zero chart in the oscilloscope's place, as\n"
         "      the window's \"Pol-Nullstellen\" does.\n"
         "      --sensitivity adds the table of the five largest sensitivities at the\n"
         "      source frequency, as the window's \"Empfindlichkeiten\" does.\n"
         "      --step draws a curve for each value over the file's, with a legend, as\n"
         "      the window's \"Element variieren...\" does.\n"
         "  vizerad-cli export-spice FILE [-o OUT.cir]\n"
         "      Writes FILE as a SPICE deck (to standard output, or to OUT) that\n"
         "      'ngspice -b OUT.cir' runs to write H = U2/U1 at the same frequencies into\n"
         "      OUT.data (vizerad.data for standard output) in the current folder.\n"
         "  vizerad-cli two-port FILE [--format csv|json|touchstone] [--z0 R] [SCALES]\n"
         "                       [--source-frequency F] [--range F1:F2]\n"
         "      The two-port between node 1 and node 2 (without the source's internal\n"
         "      impedance and the load) at analyse's points: csv k,frequency_hz, then the\n"
         "      real and imaginary parts of y11 y12 y21 y22 z11 z12 z21 z22 s11 s21 s12 s22\n"
         "      zin zout (y11_re,y11_im,...); json the same members per point; touchstone\n"
         "      the S parameters of the sweep's points as a Touchstone 1.1 file (.s2p).\n"
         "      --z0 R is the reference impedance of S in ohms (default 50), written as in\n"
         "      the file (75, 1k). nan (null in json) where a set does not exist.\n"
         "  vizerad-cli measure FILE [--format text|json] [SCALES] [--source-frequency F]\n"
         "                      [--range F1:F2]\n"
         "      The figures of the Bode plot over the range analyse sweeps, each refined on\n"
         "      single points of H: peak (frequency, |H|, dB, at an edge), -3 dB corners,\n"
         "      bandwidth, Q, 0 dB and -180 degree crossings, slopes at the ends in dB per\n"
         "      decade; text one figure a line (a dash where absent), json one object.\n"
         "  vizerad-cli poles-zeros FILE [--format text|json]\n"
         "      The poles and zeros of H(s) = U2/U1 from the node matrices (s in rad/s) and\n"
         "      the gain K of H(s) = K * prod(s - zero) / prod(s - pole): text a table and\n"
         "      H(s) in factored form (the default); json {\"file\", \"gain\", \"poles\",\n"
         "      \"zeros\", \"zeros_at_infinity\"}, each root {\"real\", \"imag\",\n"
         "      \"frequency_hz\", \"q\", \"multiplicity\"}, ordered by |s|.\n"
         "  vizerad-cli sensitivity FILE [--at F] [--format text|json]\n"
         "      The sensitivity of H to every element parameter p at the source frequency\n"
         "      (or at F Hz, written as in the file: 2k), from the adjoint network, largest\n"
         "      first: S = (p/|H|) d|H|/dp (dB per 1 % is S * 0.0868589) and p dphi/dp in\n"
         "      degrees; json {\"file\", \"frequency_hz\", \"elements\": [{\"name\",\n"
         "      \"parameter\", \"value\", \"magnitude_sensitivity\",\n"
         "      \"phase_sensitivity_deg\"}]}, the parameter \"value\" for R, C and L.\n"
         "  vizerad-cli --help\n"
         "\n"
         "Model files named in FILE are read from database/ beside FILE, else from\n"
         "./database/ of the current directory.\n"
         "Exit status: 0 success, 1 error in the network data (the error line is printed on\n"
         "standard output, where and what on standard error) or, for export-spice, a part of\n"
         "the circuit that ngspice cannot compute as the program does (reported on standard\n"
         "error; the deck is written) or a file that needs more memory than the process may\n"
         "take (error 23, Out of memory), 2 usage error, 3 output could not be written.\n"
         "Warnings about the network data go to standard error.\n";
}

// compat: L30 out of memory is the file's error
FatalErrorException OutOfMemoryError(const std::string& file) {
  return FatalErrorException(
      ErrorCode::OutOfMemory,
      {file, 0, "the process ran out of memory while reading and analysing this file"});
}

// compat: L22 one line of what is wrong and where the usage is, not the whole usage text
int UsageError(std::FILE* err, const std::string& reason) {
  std::fprintf(err, "vizerad-cli: %s\nsee vizerad-cli --help\n", reason.c_str());
  return kExitUsage;
}

int ReportFileError(const FatalErrorException& error, const ReadWarnings& warnings, std::FILE* out,
                    std::FILE* err) {
  WriteConsoleLine(error.code(), out);
  WriteWarnings(warnings, err);
  WriteErrorDetail(error, err);
  return kExitFatalError;
}

int RunShownFileCommand(const std::string& path, const ScaleOverrides& overrides,
                        const ExploreOptions& explore, std::FILE* out, std::FILE* err,
                        const std::function<std::string(const ShownModel&)>& format) {
  AnalysisModel model;
  ReadWarnings warnings;
  std::string text;
  try {
    OutOfMemoryAsFileError(path, [&] {
      model.Analyse(path, warnings);
      ExploredModelCache explored;
      const ShownModel shown =
          ShowModel(model, WithOptions(ViewSettingsFromFile(model.network()), overrides, explore),
                    explored, 0);
      text = format(shown);
      // The reader's warnings and those about the results written.
      warnings = shown.warnings;
    });
  } catch (const FatalErrorException& error) {
    return ReportFileError(error, warnings, out, err);
  }
  WriteWarnings(warnings, err);
  // compat: L3, L7 a failed write of the results exits 3 instead of 0.
  return WriteOutput(text, out, err) ? kExitOk : kExitOutputFailed;
}

int RunAnalyseCommand(const std::string& path, OutputFormat format, std::FILE* out, std::FILE* err,
                      const ScaleOverrides& overrides, const ExploreOptions& explore) {
  return RunShownFileCommand(path, overrides, explore, out, err,
                             [&](const ShownModel& shown) { return FormatResults(format, shown); });
}

namespace {
// Options that the file read cannot take: a usage error, and OUT is not written.
struct RefusedOptions {
  std::string reason;
};
// Why the step cannot be shown for the file at `path`: empty when it can, and when the file
// cannot be read (the render then shows the file's error).
std::string StepRefusal(const std::string& path, const ElementStep& step) {
  NetworkDescription description;
  ElementMatrices matrices;
  try {
    ReadNetworkFile(path, description, matrices);
  } catch (const FatalErrorException&) {
    return {};
  } catch (const std::bad_alloc&) {
    return {};
  }
  ParameterRef ref;
  return ResolveElementStep(InFileBytes(step, matrices.elements), matrices, ref);
}

// compat: L4 render = window picture
int RenderFile(const RenderOptions& options, std::FILE* out, std::FILE* err) {
  const std::string& path = options.outputPath;
  const std::optional<RenderFormat> format = RenderFormatOf(path);
  if (!format) return UsageError(err, "OUT must end in .png, .svg or .pdf");
  // The window's state for one repaint, owned by this run: the model, the view's settings and
  // session, the drawing state, and error reporting without a box.
  AnalysisModel model;
  ViewSettings settings;
  ViewSession session;
  DrawState draw;
  ErrorReporting errors;
  ExploredModelCache explored;
  SetDrawArea(draw, 0, 0, options.width, options.height);
  // The error screen may be needed before the first repaint has taken the size.
  session.layout = MakeScreenLayout(options.width, options.height);
  int status = kExitOk;
  // compat: L77, L82 render --step: the step is checked before OUT is begun
  if (options.step && !options.inputPath.empty()) {
    const std::string refused = StepRefusal(options.inputPath, *options.step);
    if (!refused.empty()) return UsageError(err, "--step " + refused);
  }
  // compat: L9 OUT appears whole or not at all, and is replaced only after FILE was read.
  const OutputWrite written =
      WriteScreen(path, *format, options.width, options.height, [&](Canvas& canvas) {
        try {
          OutOfMemoryAsFileError(options.inputPath, [&] {
            if (!options.inputPath.empty()) {
              session.pendingPath = options.inputPath;
              RunAnalysis(canvas, session, model, settings);
              if (options.mode >= 0) settings.displayMode = options.mode;
              settings = WithOptions(settings, options.scales, options.explore);
              // compat: L50 the window's "Eingang eigene Skala"
              settings.inputOwnScale = options.inputOwnScale;
              // compat: L64 the window's "Impedanzen"
              settings.impedances = options.impedances;
              // compat: L69 the window's "Messwerte"
              settings.measurements = options.measurements;
              // compat: L88 the band of the tolerances; a list the file cannot take is refused
              settings.tolerances = options.tolerances;
              if (options.tolerances) {
                const TolerancePlanResult plan =
                    MakeTolerancePlan(*options.tolerances, model.matrices().elements);
                if (!plan.error.empty()) throw RefusedOptions{plan.error};
              }
              // compat: L73 the window's "Pol-Nullstellen"
              settings.polesZeros = options.polesZeros;
              // compat: W78 the window's "Empfindlichkeiten"
              settings.sensitivities = options.sensitivities;
              // compat: L77 the window's "Element variieren..."
              if (options.step) {
                settings.elementStep = InFileBytes(*options.step, model.matrices().elements);
              }
            }
            RedrawView(draw, canvas, session, model, settings, explored);
          });
        } catch (const FatalErrorException& error) {
          WriteConsoleLine(error.code(), out);
          WriteErrorDetail(error, err);
          ShowErrorScreen(canvas, session.layout, errors, ErrorMessage(error.code()));
          status = kExitFatalError;
        }
      });
  if (!written.ok) {
    std::fprintf(err, "vizerad-cli: %s\n", written.error.c_str());
    return kExitOutputFailed;
  }
  return status;
}
}  // namespace

int RunRenderCommand(const RenderOptions& options, std::FILE* out, std::FILE* err) {
  try {
    return RenderFile(options, out, err);
  } catch (const RefusedOptions& refused) {
    return UsageError(err, refused.reason);
  }
}

namespace {
std::optional<int> ParseInt(const std::string& text) {
  int value = 0;
  const char* end = text.data() + text.size();
  auto result = std::from_chars(text.data(), end, value);
  // from_chars reports overflow through ec and stops at the first character it cannot use, so the
  // end must be reached too. "12" gives 12, while "12px", "+12", " 12" and 99999999999 give no
  // value.
  if (result.ec != std::errc() || result.ptr != end) return std::nullopt;
  return value;
}

// A word of the file's /Frequenzachse and /Betragsachse sections, spelt as the file may spell
// it: in any case, with blanks around it.
bool SameWordAsTheFile(std::string_view value, std::string_view word) {
  const auto blank = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
  while (!value.empty() && blank(value.front())) value.remove_prefix(1);
  while (!value.empty() && blank(value.back())) value.remove_suffix(1);
  const auto lower = [](char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  };
  return value.size() == word.size() &&
         std::equal(value.begin(), value.end(), word.begin(),
                    [&](char a, char b) { return lower(a) == lower(b); });
}

// --frequency-axis and --magnitude-scale with their value at arguments[i + 1]: true when
// arguments[i] is one of them (i then stands on its value), with `error` set when the value
// is wrong.
// compat: L11, L21 a bad value is a usage error; the words of the file's sections in any case
// ("dB" as the file and the JSON)
bool ParseScaleOption(const std::vector<std::string>& arguments, std::size_t& i,
                      ScaleOverrides& scales, std::string& error) {
  const std::string& argument = arguments[i];
  const bool hasValue = i + 1 < arguments.size();
  if (argument == "--frequency-axis") {
    const std::string value = hasValue ? arguments[++i] : std::string();
    if (SameWordAsTheFile(value, "lin")) {
      scales.frequencyAxis = FrequencyAxis::Linear;
    } else if (SameWordAsTheFile(value, "log")) {
      scales.frequencyAxis = FrequencyAxis::Logarithmic;
    } else {
      error = "--frequency-axis needs lin or log";
    }
    return true;
  }
  if (argument == "--magnitude-scale") {
    const std::string value = hasValue ? arguments[++i] : std::string();
    if (SameWordAsTheFile(value, "linear")) {
      scales.magnitudeScale = MagnitudeScale::Linear;
    } else if (SameWordAsTheFile(value, "dB")) {
      scales.magnitudeScale = MagnitudeScale::Decibel;
    } else {
      error = "--magnitude-scale needs linear or dB";
    }
    return true;
  }
  return false;
}

// The largest side cairo's image surfaces take.
constexpr int kMaximumSide = 16384;

// A frequency in hertz, a finite number above 0, read as the file reads a frequency's value
// line: "2k" is 2000 and "470m" 470 times 0.001. What the file would read other than it is
// written (a warning there: "2K", "2kHz", "1,5k") is refused here.
// compat: L21 unit letters as in the file
std::optional<double> ParseFrequency(const std::string& text) {
  if (!RealLineWarning(text).empty()) return std::nullopt;
  const double value = ConvertRealLine(text);
  if (!std::isfinite(value) || !(value > 0)) return std::nullopt;
  return value;
}

// Splits at the first colon, so "10:1e5" gives 10 to 100000, while a second colon lands in the
// upper part and makes it unreadable. Equal or reversed bounds are refused, so lo < hi holds for
// each range returned.
std::optional<ViewSettings::FrequencyRange> ParseRange(const std::string& text) {
  const std::size_t colon = text.find(':');
  if (colon == std::string::npos) return std::nullopt;
  const std::optional<double> lo = ParseFrequency(text.substr(0, colon));
  const std::optional<double> hi = ParseFrequency(text.substr(colon + 1));
  if (!lo || !hi || !(*hi > *lo)) return std::nullopt;
  return ViewSettings::FrequencyRange{*lo, *hi};
}

// Why an option's frequency is refused although it is a number above 0: the analysis computes
// nothing of the circuit outside kLowestComputedValue ... kHighestComputedValue Hz.
// compat: L40 frequencies beyond the computed range are refused
std::string OutOfRange(const std::string& option) {
  return option + " is out of range: the analysis computes from " +
         FormatValue(kLowestComputedValue) + " to " + FormatValue(kHighestComputedValue) + " Hz";
}

// Whether every sweep from lo to hi that a file can ask for has distinct points, on either
// axis. The most points a file gives lie closest together, so their grid is the one to try.
// compat: L40 a range whose grid would repeat frequencies is refused
bool GridsAreDistinct(double lo, double hi) {
  for (const FrequencyAxis axis : {FrequencyAxis::Linear, FrequencyAxis::Logarithmic}) {
    NetworkDescription network;
    network.startFrequency = lo;
    network.endFrequency = hi;
    network.sourceFrequency = lo;
    network.pointCount = kMaxPointCount;
    network.frequencyAxis = axis;
    if (PointsSharingAFrequency(SweepFrequencies(network)) > 0) return false;
  }
  return true;
}

// --source-frequency F and --range F1:F2 at arguments[i]; true when it was one of them (i
// then stands on its value). `error` is set for a bad value.
// compat: L11 a bad value is a usage error
bool ParseExploreOption(const std::vector<std::string>& arguments, std::size_t& i,
                        ExploreOptions& explore, std::string& error) {
  const std::string& argument = arguments[i];
  const bool hasValue = i + 1 < arguments.size();
  if (argument == "--source-frequency") {
    explore.sourceFrequency = hasValue ? ParseFrequency(arguments[i + 1]) : std::nullopt;
    if (!explore.sourceFrequency) {
      error =
          "--source-frequency needs a frequency above 0 in Hz, such as 2000 or 2k (unit letters "
          "p n u m k M G)";
    } else if (!WithinComputedRange(*explore.sourceFrequency)) {
      error = OutOfRange("--source-frequency " + EscapeControls(arguments[i + 1]));
    }
    ++i;
    return true;
  }
  if (argument == "--range") {
    explore.range = hasValue ? ParseRange(arguments[i + 1]) : std::nullopt;
    if (!explore.range) {
      error =
          "--range needs F1:F2 in Hz with 0 < F1 < F2, such as 100:10k (unit letters p n u m k "
          "M G)";
    } else {
      const std::string range = EscapeControls(arguments[i + 1]);
      if (!WithinComputedRange(explore.range->lo) || !WithinComputedRange(explore.range->hi)) {
        error = OutOfRange("--range " + range);
      } else if (!GridsAreDistinct(explore.range->lo, explore.range->hi)) {
        error = "--range " + range + " is too narrow: a sweep of up to " +
                std::to_string(kMaxPointCount + 2) +
                " points between them would repeat frequencies";
      }
    }
    ++i;
    return true;
  }
  return false;
}

// --step NAME=VALUES at arguments[i]; true when it was (i then stands on its value), with
// `error` set for a value that is not NAME=VALUES or a second --step.
// compat: L76 --step NAME=VALUES
bool ParseStepOption(const std::vector<std::string>& arguments, std::size_t& i,
                     std::optional<ElementStep>& step, std::string& error) {
  if (arguments[i] != "--step") return false;
  if (step) {
    error = "--step is given twice: one element is stepped at a time";
  } else if (i + 1 >= arguments.size()) {
    error = "--step needs NAME=VALUES, such as R3=1k,2.2k,4.7k or R3=log:1k:10k:5";
  } else {
    ElementStepRead read = ReadElementStep(arguments[i + 1]);
    if (read.step) {
      step = std::move(read.step);
    } else {
      error = "--step " + read.error;
    }
  }
  ++i;
  return true;
}

// Reads a size such as 800x600. Both numbers are checked before either is stored, so a refused
// text leaves width and height untouched.
bool ParseSize(const std::string& text, int& width, int& height) {
  const std::size_t cross = text.find('x');
  if (cross == std::string::npos) return false;
  const std::optional<int> w = ParseInt(text.substr(0, cross));
  const std::optional<int> h = ParseInt(text.substr(cross + 1));
  if (!w || !h || *w < 1 || *h < 1 || *w > kMaximumSide || *h > kMaximumSide) return false;
  width = *w;
  height = *h;
  return true;
}
}  // namespace

std::string TakeFileArgument(const std::string& argument, std::optional<std::string>& file) {
  if (argument.size() > 1 && argument[0] == '-') {
    return "unknown option '" + EscapeControls(argument) + "'";
  }
  if (file) return "more than one FILE given";
  file = argument;
  return {};
}

bool ParseSweepOption(const std::vector<std::string>& arguments, std::size_t& i,
                      ScaleOverrides& scales, ExploreOptions& explore, std::string& error) {
  return ParseExploreOption(arguments, i, explore, error) ||
         ParseScaleOption(arguments, i, scales, error);
}

namespace {
// Room, on each thread, for unwinding and reporting a file that ran out of memory.
constexpr std::size_t kMemoryReserve = std::size_t(256) << 10;

int RunCommand(const std::vector<std::string>& arguments, std::FILE* out, std::FILE* err) {
  for (const std::string& argument : arguments) {
    if (argument == "--help" || argument == "-h") {
      std::fputs(UsageText(), out);
      return kExitOk;
    }
  }
  if (arguments.empty()) return UsageError(err, "no command given");
  const std::string& command = arguments[0];
  if (command == "analyse") {
    std::vector<std::string> files;
    OutputFormat format = OutputFormat::Csv;
    bool formatGiven = false;
    ExploreOptions explore;
    ScaleOverrides scales;
    ToleranceOptions toleranceOptions;
    std::optional<ElementStep> step;
    for (std::size_t i = 1; i < arguments.size(); ++i) {
      const std::string& argument = arguments[i];
      std::string error;
      if (ParseExploreOption(arguments, i, explore, error)) {
        if (!error.empty()) return UsageError(err, error);
      } else if (ParseStepOption(arguments, i, step, error)) {
        if (!error.empty()) return UsageError(err, error);
      } else if (ParseScaleOption(arguments, i, scales, error)) {
        if (!error.empty()) return UsageError(err, error);
      } else if (ParseToleranceOption(arguments, i, toleranceOptions, error)) {
        if (!error.empty()) return UsageError(err, error);
      } else if (argument == "--format") {
        if (i + 1 >= arguments.size()) return UsageError(err, "--format needs csv or json");
        formatGiven = true;
        const std::string& value = arguments[++i];
        if (value == "csv") {
          format = OutputFormat::Csv;
        } else if (value == "json") {
          format = OutputFormat::Json;
        } else if (value == "jsonl") {
          format = OutputFormat::JsonLines;
        } else {
          return UsageError(err, "unknown format '" + value + "'");
        }
      } else if (argument.size() > 1 && argument[0] == '-') {
        return UsageError(err, "unknown option '" + argument + "'");
      } else {
        files.push_back(argument);
      }
    }
    if (files.empty()) return UsageError(err, "no FILE given");
    // compat: L87 the runs of the tolerances as JSON lines, of one FILE
    std::string toleranceError;
    const std::optional<ToleranceSettings> tolerances =
        ToleranceSettingsOf(toleranceOptions, toleranceError);
    if (!toleranceError.empty()) return UsageError(err, toleranceError);
    // compat: L70 one variation a run: the runs of the tolerances or the values of a step
    if (tolerances && step)
      return UsageError(err, "--step and --monte-carlo are given: one at a time");
    if (tolerances) {
      if (files.size() > 1) return UsageError(err, "--monte-carlo takes one FILE");
      if (formatGiven && format != OutputFormat::JsonLines) {
        return UsageError(err, "--monte-carlo writes --format jsonl");
      }
      return RunToleranceCommand(files[0], *tolerances, scales, explore, out, err);
    }
    if (step) {
      if (files.size() > 1) return UsageError(err, "--step takes one FILE");
      if (format == OutputFormat::Json) {
        return UsageError(err, "--step writes csv or jsonl (one object per value)");
      }
      return RunSteppedAnalyseCommand(files[0], format, *step, out, err, scales, explore);
    }
    if (files.size() > 1 && format == OutputFormat::Json) {
      return UsageError(err, "--format json takes one FILE (--format jsonl takes several)");
    }
    // compat: L12 several FILEs are analysed together (was a usage error); json keeps one FILE
    if (files.size() > 1 || format == OutputFormat::JsonLines) {
      return RunAnalyseFilesCommand(files, format, out, err, 0, scales, explore);
    }
    return RunAnalyseCommand(files[0], format, out, err, scales, explore);
  }
  if (command == "render") {
    RenderOptions options;
    std::optional<std::string> file;
    bool haveOutput = false;
    ToleranceOptions toleranceOptions;
    for (std::size_t i = 1; i < arguments.size(); ++i) {
      const std::string& argument = arguments[i];
      const bool hasValue = i + 1 < arguments.size();
      std::string error;
      if (ParseExploreOption(arguments, i, options.explore, error)) {
        if (!error.empty()) return UsageError(err, error);
      } else if (ParseScaleOption(arguments, i, options.scales, error)) {
        if (!error.empty()) return UsageError(err, error);
      } else if (ParseToleranceOption(arguments, i, toleranceOptions, error)) {
        if (!error.empty()) return UsageError(err, error);
      } else if (argument == "-o") {
        if (!hasValue) return UsageError(err, "-o needs a file name");
        options.outputPath = arguments[++i];
        haveOutput = true;
      } else if (argument == "--size") {
        if (!hasValue || !ParseSize(arguments[i + 1], options.width, options.height)) {
          return UsageError(err, "--size needs WxH with 1 <= W, H <= 16384");
        }
        ++i;
      } else if (argument == "--input-own-scale") {
        options.inputOwnScale = true;
      } else if (argument == "--impedances") {
        options.impedances = true;
      } else if (argument == "--measurements") {
        options.measurements = true;
      } else if (argument == "--poles-zeros") {
        options.polesZeros = true;
      } else if (argument == "--sensitivity") {
        options.sensitivities = true;
      } else if (ParseStepOption(arguments, i, options.step, error)) {
        if (!error.empty()) return UsageError(err, error);
      } else if (argument == "--mode") {
        const std::optional<int> mode = hasValue ? ParseInt(arguments[i + 1]) : std::nullopt;
        if (!mode || *mode < 0 || *mode > 2) return UsageError(err, "--mode needs 0, 1 or 2");
        options.mode = *mode;
        ++i;
      } else {
        const std::string refused = TakeFileArgument(argument, file);
        if (!refused.empty()) return UsageError(err, refused);
      }
    }
    if (!haveOutput || options.outputPath.empty())
      return UsageError(err, "no output file given (-o OUT)");
    if (file && file->empty()) return UsageError(err, "FILE is empty");
    std::string toleranceError;
    options.tolerances = ToleranceSettingsOf(toleranceOptions, toleranceError);
    if (!toleranceError.empty()) return UsageError(err, toleranceError);
    options.inputPath = file.value_or(std::string());
    return RunRenderCommand(options, out, err);
  }
  if (command == "export-spice") return RunExportSpiceCommand(arguments, out, err);
  // compat: L79 the elements by the names --step takes
  if (command == "elements") return RunElementsCommand(arguments, out, err);
  // compat: L61 the two-port between node 1 and node 2 at analyse's points
  if (command == "two-port") return RunTwoPortCli(arguments, out, err);
  // compat: L68 the figures of the Bode plot
  if (command == "measure") return RunMeasureCli(arguments, out, err);
  // compat: L72 the poles and zeros of H from the node matrices
  if (command == "poles-zeros") return RunPolesZerosCli(arguments, out, err);
  // compat: L89 the sensitivity of H to every element parameter
  if (command == "sensitivity") return RunSensitivityCli(arguments, out, err);
  return UsageError(err, "unknown command '" + command + "'");
}
}  // namespace

int RunCli(const std::vector<std::string>& arguments, std::FILE* out, std::FILE* err) {
  // A report of a file that ran out of memory may run out too; the unwinding has removed
  // every temporary file by now.
  // compat: L30 out of memory is an error, not an abort
  const MemoryReserve reserve(kMemoryReserve);
  try {
    return RunCommand(arguments, out, err);
  } catch (const std::bad_alloc&) {
    std::fputs("vizerad-cli: out of memory\n", err);
    return kExitFatalError;
  }
}
