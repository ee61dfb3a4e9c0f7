#include "netlist/model_files.h"

#include <cstdio>
#include <memory>

#include "errors/errors.h"
#include "netlist/input_file.h"
#include "netlist/line_reader.h"

namespace {

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

// compat: F33, F45 safe model names, of any length
bool IsSafeModelName(const std::string& name) {
  if (name.empty() || name == "." || name == "..") {
    return false;
  }
  return name.find_first_of("/\\") == std::string::npos;
}

bool IsDigit(int c) {
  return c >= '0' && c <= '9';
}
bool IsSpace(int c) {
  return c == ' ' || (c >= '\t' && c <= '\r');
}

// A model file being read: its stream, its name as shown in messages and the line being read.
struct ModelStream {
  std::FILE* file;
  std::string path;
  int line = 1;
};

enum class NumberRead { Read, NotANumber, TooLong, EndOfFile };

// Appends the run of decimal digits at the stream position to item, as long as item stays
// within the longest number; returns their count.
int TakeDigits(ModelStream& in, int& c, std::string& item) {
  int count = 0;
  while (IsDigit(c) && item.size() <= kMaxModelNumberLength) {
    item.push_back(static_cast<char>(c));
    c = std::getc(in.file);
    ++count;
  }
  return count;
}

// Reads one number as "%lf" does: white space is skipped, then the longest sequence that is a
// number or the beginning of one is taken, and the read fails unless that sequence is a whole
// number. One character of look-ahead is pushed back, as the formatted input does. On failure
// item holds the text that could not be read (up to the next white space, shortened).
// compat: F32, F33 plain numbers, any white space; bad number is code 7
NumberRead ReadModelNumber(ModelStream& in, double& value, std::string& item) {
  item.clear();
  int c = std::getc(in.file);
  while (IsSpace(c)) {
    if (c == '\n') {
      ++in.line;
    }
    c = std::getc(in.file);
  }
  if (c == EOF) {
    return NumberRead::EndOfFile;
  }
  if (c == '+' || c == '-') {
    item.push_back(static_cast<char>(c));
    c = std::getc(in.file);
  }
  int digits = TakeDigits(in, c, item);
  if (c == '.' && item.size() <= kMaxModelNumberLength) {
    item.push_back('.');
    c = std::getc(in.file);
    digits += TakeDigits(in, c, item);
  }
  bool complete = digits > 0;
  if (complete && (c == 'e' || c == 'E') && item.size() <= kMaxModelNumberLength) {
    item.push_back(static_cast<char>(c));
    c = std::getc(in.file);
    if (c == '+' || c == '-') {
      item.push_back(static_cast<char>(c));
      c = std::getc(in.file);
    }
    complete = TakeDigits(in, c, item) > 0;
  }
  // compat: F42 an over-long number is a malformed file (code 7) instead of being read whole.
  if (item.size() > kMaxModelNumberLength) {
    return NumberRead::TooLong;
  }
  if (!complete) {
    // The rest of the token, for the message only.
    constexpr std::size_t kShown = 40;
    while (c != EOF && !IsSpace(c) && item.size() < kShown) {
      item.push_back(static_cast<char>(c));
      c = std::getc(in.file);
    }
    return NumberRead::NotANumber;
  }
  if (c != EOF) {
    std::ungetc(c, in.file);
  }
  value = ScanNumber(item, 0).value;
  return NumberRead::Read;
}

std::string Count(int k, int n) {
  return std::to_string(k) + " of " + std::to_string(n);
}

}  // namespace

std::vector<std::filesystem::path> ModelFolders(const std::string& networkPath) {
  const std::filesystem::path beside =
      (std::filesystem::path(networkPath).parent_path() / "database").lexically_normal();
  // compat: F32, F39 ./database/ of the current directory is still searched, after the file's own.
  const std::filesystem::path current("database");
  if (beside == current) {
    return {current};
  }
  return {beside, current};
}

// compat: F32, F33 database/ lookup, re-read; safe model names
std::vector<double> LoadModelParameters(const std::string& name, int n,
                                        const std::vector<std::filesystem::path>& folders,
                                        std::vector<Diagnostic>* warnings) {
  if (!IsSafeModelName(name)) {
    FatalError(ErrorCode::ModelFileNotFound,
               {"", 0,
                "model name " + QuoteText(name) +
                    " cannot be a file name: it may not be empty, '.' or '..', nor hold '/' "
                    "or '\\'"});
  }
  FileHandle file;
  std::string path;
  std::string tried;
  for (const std::filesystem::path& folder : folders) {
    const std::string candidate = (folder / (name + ".dat")).string();
    // The name comes from the network file: shown with its control characters escaped.
    path = EscapeControls(candidate);
    InputFile input = OpenInputFile(candidate);
    if (input.stream != nullptr) {
      file.reset(input.stream);
      break;
    }
    // compat: F40 a file that is there but cannot be read stops; no other folder is tried
    if (!input.missing) {
      FatalError(ErrorCode::ModelFileNotFound, {path, 0, input.failure});
    }
    tried += tried.empty() ? "" : " nor ";
    tried += path;
  }
  if (!file) {
    const std::string text =
        folders.size() > 1 ? "no model file " + QuoteText(name) + ": neither " + tried + " exists"
                           : "no model file " + QuoteText(name) + ": " + tried + " does not exist";
    FatalError(ErrorCode::ModelFileNotFound, {"", 0, text});
  }
  ModelStream in{file.get(), path};
  std::vector<double> values;
  values.reserve(n > 0 ? static_cast<std::size_t>(n) : 0);
  std::string item;
  for (int i = 0; i < n; ++i) {
    double value = 0.0;
    switch (ReadModelNumber(in, value, item)) {
      case NumberRead::Read:
        values.push_back(value);
        // compat: F70 a number beyond a double's range is said, as in the network file
        if (std::string warning = TooLargeWarning(item, value);
            !warning.empty() && warnings != nullptr) {
          warnings->push_back({path, in.line, std::move(warning)});
        }
        break;
      case NumberRead::EndOfFile:
        FatalError(ErrorCode::ModelFileNotFound, {path, 0, Count(i, n) + " numbers"});
      case NumberRead::TooLong:
        FatalError(ErrorCode::ModelFileNotFound,
                   {path, in.line,
                    "number " + Count(i + 1, n) + " is longer than " +
                        std::to_string(kMaxModelNumberLength) + " characters"});
      case NumberRead::NotANumber:
        FatalError(ErrorCode::ModelFileNotFound,
                   {path, in.line,
                    QuoteText(item) + " is not a number (number " + Count(i + 1, n) +
                        "); a model file holds plain numbers such as 2700 or 1.5e-4, without "
                        "unit letters"});
    }
  }
  return values;
}
