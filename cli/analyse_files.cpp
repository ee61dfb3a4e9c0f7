#include "cli/analyse_files.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <exception>
#include <mutex>
#include <optional>
#include <thread>

#include "analysis/sweep.h"
#include "app/analysis_model.h"
#include "app/output/diagnostics.h"
#include "app/output/result_formats.h"
#include "app/output/result_json.h"
#include "app/shown_model.h"

#ifdef __linux__
#include <sched.h>
#endif

namespace {

unsigned UsableCores() {
#ifdef __linux__
  cpu_set_t cores;
  if (sched_getaffinity(0, sizeof cores, &cores) == 0) {
    return static_cast<unsigned>(std::max(1, CPU_COUNT(&cores)));
  }
#endif
  return std::max(1u, std::thread::hardware_concurrency());
}

// Files in flight at once beyond the workers: bounds the results held for writing in order.
constexpr std::size_t kAhead = 64;

// What one file gives: the text for standard output and the one for standard error.
struct FileResult {
  std::string out;
  std::string err;
  bool failed = false;
};

// What a writer of diagnostics prints, as text: the lines stay exactly those of one file.
template <typename Write>
std::string Captured(Write write) {
  char* data = nullptr;
  std::size_t size = 0;
  std::FILE* stream = open_memstream(&data, &size);
  if (stream == nullptr) return {};
  write(stream);
  std::fclose(stream);
  std::string text(data, size);
  std::free(data);
  return text;
}

std::string ErrorText(const std::string& file, const FatalErrorException& error) {
  return "vizerad-cli: " + file + ": error " + std::to_string(static_cast<int>(error.code())) +
         ": " + ErrorMessage(error.code()) + "\n" +
         Captured([&](std::FILE* stream) { WriteErrorDetail(error, stream); });
}

std::string WarningsText(const ReadWarnings& warnings) {
  return Captured([&](std::FILE* stream) { WriteWarnings(warnings, stream); });
}

std::string Dump(const nlohmann::ordered_json& object) {
  // A file name need not be UTF-8: bytes that are not become U+FFFD.
  return object.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
}

// compat: O4 each file is read and swept as a run of one file, its error with the detail
FileResult AnalyseOne(const std::string& file, OutputFormat format, const ScaleOverrides& overrides,
                      const ExploreOptions& explore) {
  FileResult result;
  AnalysisModel model;
  ReadWarnings warnings;
  std::string text;
  try {
    // The files are the parallel work: each file's sweeps stay on its own thread.
    model.Analyse(file, warnings, SweepExecution{SweepLanes::Automatic, 1});
    ExploredModelCache explored;
    const ShownModel shown = ShowModel(
        model, WithOptions(ViewSettingsFromFile(model.network()), overrides, explore), explored, 0);
    if (format == OutputFormat::JsonLines) {
      nlohmann::ordered_json object;
      object["file"] = file;
      nlohmann::ordered_json analysis = ResultsJson(shown);
      for (auto it = analysis.begin(); it != analysis.end(); ++it) {
        object[it.key()] = std::move(it.value());
      }
      text = Dump(object);
    } else {
      text = FormatResults(OutputFormat::Csv, shown);
    }
    // The reader's warnings and those about the results written.
    warnings = shown.warnings;
  } catch (const FatalErrorException& error) {
    result.failed = true;
    result.err = WarningsText(warnings) + ErrorText(file, error);
    if (format == OutputFormat::JsonLines) {
      nlohmann::ordered_json object;
      object["file"] = file;
      object["error"] = {{"code", static_cast<int>(error.code())},
                         {"message", ErrorMessage(error.code())},
                         {"detail", error.hasDetail() ? FormatDiagnostic(error.detail()) : ""}};
      if (!warnings.empty()) object["warnings"] = WarningsJson(warnings);
      result.out = Dump(object);
    }
    return result;
  }
  result.err = WarningsText(warnings);
  if (format == OutputFormat::JsonLines) {
    result.out = std::move(text);
    return result;
  }
  // The single-file table without its header, each row behind the file's field.
  const std::string field = CsvField(file) + ",";
  result.out.reserve(text.size() + field.size() * (model.results().frequencies.size() + 1));
  std::size_t at = text.find('\n') + 1;
  while (at < text.size()) {
    const std::size_t end = text.find('\n', at);
    result.out += field;
    result.out.append(text, at, end + 1 - at);
    at = end + 1;
  }
  return result;
}

}  // namespace

int RunAnalyseFilesCommand(const std::vector<std::string>& files, OutputFormat format,
                           std::FILE* out, std::FILE* err, unsigned threads,
                           const ScaleOverrides& overrides, const ExploreOptions& explore) {
  const std::size_t count = files.size();
  if (threads == 0) threads = UsableCores();
  const std::size_t workers = std::max<std::size_t>(1, std::min<std::size_t>(threads, count));

  std::vector<std::optional<FileResult>> results(count);
  std::vector<std::exception_ptr> failures(count);
  std::mutex mutex;
  std::condition_variable ready;    // a result has arrived
  std::condition_variable written;  // the writer has moved on
  std::size_t next = 0;             // the next file to take
  std::size_t writing = 0;          // the next file to write
  bool stop = false;

  auto work = [&] {
    for (;;) {
      std::size_t index = 0;
      {
        std::unique_lock lock(mutex);
        written.wait(lock, [&] { return stop || next >= count || next < writing + kAhead; });
        if (stop || next >= count) return;
        index = next++;
      }
      FileResult result;
      std::exception_ptr failure;
      try {
        result = AnalyseOne(files[index], format, overrides, explore);
      } catch (...) {
        failure = std::current_exception();
      }
      {
        std::lock_guard lock(mutex);
        results[index] = std::move(result);
        failures[index] = failure;
      }
      ready.notify_all();
    }
  };

  int status = kExitOk;
  {
    std::vector<std::jthread> pool;
    for (std::size_t i = 0; i < workers; ++i) pool.emplace_back(work);
    if (format == OutputFormat::Csv &&
        !WriteOutput("file,k,frequency_hz,magnitude,phase_deg,magnitude_db,phase_unwrapped_deg,"
                     "group_delay_s\n",
                     out, err)) {
      status = kExitOutputFailed;
    }
    std::exception_ptr failure;
    while (status != kExitOutputFailed && !failure && writing < count) {
      FileResult result;
      {
        std::unique_lock lock(mutex);
        ready.wait(lock, [&] { return results[writing].has_value(); });
        result = std::move(*results[writing]);
        results[writing].reset();
        failure = failures[writing];
      }
      if (failure) break;
      if (!result.err.empty()) std::fputs(result.err.c_str(), err);
      if (result.failed) status = kExitFatalError;
      if (!result.out.empty() && !WriteOutput(result.out, out, err)) status = kExitOutputFailed;
      {
        std::lock_guard lock(mutex);
        ++writing;
      }
      written.notify_all();
    }
    {
      std::lock_guard lock(mutex);
      stop = true;
    }
    written.notify_all();
    pool.clear();
    if (failure) std::rethrow_exception(failure);
  }
  return status;
}
