#include "cli/analyse_files.h"

#include <malloc.h>
#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <exception>
#include <mutex>
#include <new>
#include <optional>
#include <system_error>
#include <thread>

#include "analysis/sweep.h"
#include "app/analysis_model.h"
#include "app/output/diagnostics.h"
#include "app/output/result_formats.h"
#include "app/output/result_json.h"
#include "app/shown_model.h"
#include "cli/memory_reserve.h"

namespace {

// The limit of the address space (`ulimit -v`), in bytes; nothing without one.
std::optional<rlim_t> AddressSpaceLimit() {
  rlimit space{};
  if (::getrlimit(RLIMIT_AS, &space) != 0 || space.rlim_cur == RLIM_INFINITY) return std::nullopt;
  return space.rlim_cur;
}

// The workers an address-space limit leaves room for: each thread's stack takes the stack
// limit's size (8 MiB when there is none) of it, and their stacks get at most a quarter of it,
// so that the files keep the rest.
// compat: L30 fewer workers under a memory limit
std::size_t WorkersTheAddressSpaceHolds(rlim_t limit) {
  rlimit stack{};
  rlim_t stackSize = rlim_t(8) << 20;
  if (::getrlimit(RLIMIT_STACK, &stack) == 0 && stack.rlim_cur != RLIM_INFINITY &&
      stack.rlim_cur > 0) {
    stackSize = stack.rlim_cur;
  }
  return std::max<std::size_t>(1, static_cast<std::size_t>(limit / 4 / stackSize));
}

// Under an address-space limit the workers share the C library's one heap: by default each
// thread reserves a heap of its own, 64 MiB of address space, which takes most of a small
// limit and leaves the allocator mapping memory for every block.
// compat: L30 one heap under a memory limit
void ShareOneHeap() {
#ifdef M_ARENA_MAX
  ::mallopt(M_ARENA_MAX, 1);
#endif
}

// Files in flight at once beyond the workers: bounds the results held for writing in order.
constexpr std::size_t kAhead = 64;

// What one file gives: the text for standard output and the one for standard error.
struct FileResult {
  std::string out;
  std::string err;
  bool failed = false;
  // The file ran out of memory. Its texts are empty where not even its report could be made:
  // the writer makes it, once the worker has given everything back.
  bool outOfMemory = false;
};

// What a writer of diagnostics prints, as text: the lines stay exactly those of one file.
template <typename Write>
std::string Captured(Write write) {
  char* data = nullptr;
  std::size_t size = 0;
  // The stream allocates the buffer and brings data and size up to date when it is closed, so both
  // are read only after fclose; the buffer then belongs to this function, which frees it.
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

// What a file that failed gives: its error object (jsonl) and its lines on standard error.
FileResult FailedResult(const std::string& file, OutputFormat format,
                        const FatalErrorException& error, const ReadWarnings& warnings) {
  FileResult result;
  result.failed = true;
  result.outOfMemory = error.code() == ErrorCode::OutOfMemory;
  result.err = WarningsText(warnings) + ErrorText(file, error);
  if (format == OutputFormat::JsonLines) {
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    object["file"] = file;
    object["error"] = {{"code", static_cast<int>(error.code())},
                       {"message", ErrorMessage(error.code())},
                       {"detail", error.hasDetail() ? FormatDiagnostic(error.detail()) : ""}};
    if (!warnings.empty()) object["warnings"] = WarningsJson(warnings);
    result.out = Dump(object);
  }
  return result;
}

// compat: O4 each file is read and swept as a run of one file, its error with the detail
FileResult AnalyseOne(const std::string& file, OutputFormat format, const ScaleOverrides& overrides,
                      const ExploreOptions& explore) {
  FileResult result;
  AnalysisModel model;
  ReadWarnings warnings;
  std::string text;
  try {
    OutOfMemoryAsFileError(file, [&] {
      // The files are the parallel work: each file's sweeps stay on its own thread.
      model.Analyse(file, warnings, SweepExecution{SweepLanes::Automatic, 1});
      ExploredModelCache explored;
      const ShownModel shown =
          ShowModel(model, WithOptions(ViewSettingsFromFile(model.network()), overrides, explore),
                    explored, 0);
      if (format == OutputFormat::JsonLines) {
        nlohmann::ordered_json object = nlohmann::ordered_json::object();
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
    });
  } catch (const FatalErrorException& error) {
    return FailedResult(file, format, error, warnings);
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
  if (threads == 0) threads = static_cast<unsigned>(UsableCores());
  std::size_t workers = std::max<std::size_t>(1, std::min<std::size_t>(threads, count));
  if (const std::optional<rlim_t> limit = AddressSpaceLimit()) {
    workers = std::min(workers, WorkersTheAddressSpaceHolds(*limit));
    ShareOneHeap();
  }

  // One file's result, or the exception that no file's result can carry.
  auto analyse = [&](std::size_t index, std::exception_ptr& failure) {
    MemoryReserve::Refill();
    FileResult result;
    try {
      result = AnalyseOne(files[index], format, overrides, explore);
    } catch (const std::bad_alloc&) {
      // compat: L30 a file that ran out of memory is an error in its place
      result = FileResult{};
      result.outOfMemory = true;
    } catch (...) {
      failure = std::current_exception();
    }
    return result;
  };
  int status = kExitOk;
  // Writes one file's result in its place; false once the output has failed.
  auto write = [&](std::size_t index, FileResult& result) {
    if (result.outOfMemory && result.err.empty()) {
      MemoryReserve::Refill();
      result = FailedResult(files[index], format, OutOfMemoryError(files[index]), ReadWarnings{});
    }
    if (!result.err.empty()) std::fputs(result.err.c_str(), err);
    if (result.failed) status = kExitFatalError;
    if (!result.out.empty() && !WriteOutput(result.out, out, err)) status = kExitOutputFailed;
    return status != kExitOutputFailed;
  };

  if (format == OutputFormat::Csv &&
      !WriteOutput("file,k,frequency_hz,magnitude,phase_deg,magnitude_db,phase_unwrapped_deg,"
                   "group_delay_s\n",
                   out, err)) {
    return kExitOutputFailed;
  }

  std::vector<std::optional<FileResult>> results(count);
  std::vector<std::exception_ptr> failures(count);
  std::mutex mutex;
  std::condition_variable ready;    // a result has arrived
  std::condition_variable written;  // the writer has moved on
  std::size_t next = 0;             // the next file to take
  std::size_t writing = 0;          // the next file to write
  std::size_t active = 0;           // files being analysed
  bool paused = false;              // no file is taken while the writer analyses one alone
  bool stop = false;

  auto work = [&] {
    for (;;) {
      std::size_t index = 0;
      {
        std::unique_lock lock(mutex);
        written.wait(lock,
                     [&] { return stop || next >= count || (!paused && next < writing + kAhead); });
        if (stop || next >= count) return;
        index = next++;
        ++active;
      }
      std::exception_ptr failure;
      FileResult result = analyse(index, failure);
      {
        std::lock_guard lock(mutex);
        results[index] = std::move(result);
        failures[index] = failure;
        --active;
      }
      ready.notify_all();
    }
  };
  // The workers end when the writer stops, however it stops.
  struct StopWorkers {
    std::mutex& mutex;
    bool& stop;
    std::condition_variable& written;
    ~StopWorkers() {
      {
        std::lock_guard lock(mutex);
        stop = true;
      }
      written.notify_all();
    }
  };

  std::exception_ptr failure;
  {
    std::vector<std::jthread> pool;
    // compat: L30 as many workers as the system will start; none, and the files are analysed
    // one after the other here
    for (std::size_t i = 0; i < workers; ++i) {
      try {
        pool.emplace_back(work);
      } catch (const std::system_error&) {
        break;
      }
    }
    const StopWorkers stopWorkers{mutex, stop, written};
    while (!failure && writing < count) {
      FileResult result;
      if (pool.empty()) {
        result = analyse(writing, failure);
      } else {
        std::unique_lock lock(mutex);
        ready.wait(lock, [&] { return results[writing].has_value(); });
        result = std::move(*results[writing]);
        results[writing].reset();
        failure = failures[writing];
        if (!failure && result.outOfMemory) {
          // It may have run out only beside a larger file: it is analysed once more, alone,
          // once the files in flight are done.
          // compat: L30 a file that ran out beside others is analysed again alone
          paused = true;
          ready.wait(lock, [&] { return active == 0; });
          lock.unlock();
          result = analyse(writing, failure);
          lock.lock();
          paused = false;
          lock.unlock();
          written.notify_all();
        }
      }
      if (failure || !write(writing, result)) break;
      {
        std::lock_guard lock(mutex);
        ++writing;
      }
      written.notify_all();
    }
  }
  if (failure) std::rethrow_exception(failure);
  return status;
}
