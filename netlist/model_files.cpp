#include "netlist/model_files.h"

#include <cstdio>
#include <memory>

#include "netlist/errors.h"
#include "netlist/line_reader.h"

namespace {

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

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

// Appends the run of decimal digits at the stream position to item; returns their count.
int TakeDigits(std::FILE* file, int& c, std::string& item) {
  int count = 0;
  while (IsDigit(c)) {
    item.push_back(static_cast<char>(c));
    c = std::getc(file);
    ++count;
  }
  return count;
}

// Reads one number as "%lf" does: white space is skipped, then the longest sequence that is a
// number or the beginning of one is taken, and the read fails unless that sequence is a whole
// number. One character of look-ahead is pushed back, as the formatted input does.
bool ReadModelNumber(std::FILE* file, double& value) {
  int c = std::getc(file);
  while (IsSpace(c)) {
    c = std::getc(file);
  }
  std::string item;
  if (c == '+' || c == '-') {
    item.push_back(static_cast<char>(c));
    c = std::getc(file);
  }
  int digits = TakeDigits(file, c, item);
  if (c == '.') {
    item.push_back('.');
    c = std::getc(file);
    digits += TakeDigits(file, c, item);
  }
  bool complete = digits > 0;
  if (complete && (c == 'e' || c == 'E')) {
    item.push_back(static_cast<char>(c));
    c = std::getc(file);
    if (c == '+' || c == '-') {
      item.push_back(static_cast<char>(c));
      c = std::getc(file);
    }
    complete = TakeDigits(file, c, item) > 0;
  }
  if (c != EOF) {
    std::ungetc(c, file);
  }
  if (!complete) {
    return false;
  }
  value = ScanNumber(item, 0).value;
  return true;
}

}  // namespace

std::vector<double> LoadModelParameters(const std::string& name, int n) {
  if (!IsSafeModelName(name)) {
    FatalError(ErrorCode::ModelFileNotFound);
  }
  const std::string path = "./database/" + name + ".dat";
  FileHandle file(std::fopen(path.c_str(), "r"));
  if (!file) {
    FatalError(ErrorCode::ModelFileNotFound);
  }
  std::vector<double> values;
  values.reserve(n > 0 ? static_cast<std::size_t>(n) : 0);
  for (int i = 0; i < n; ++i) {
    double value = 0.0;
    if (!ReadModelNumber(file.get(), value)) {
      FatalError(ErrorCode::ModelFileNotFound);
    }
    values.push_back(value);
  }
  return values;
}
