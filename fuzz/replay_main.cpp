// Runs the fuzz target over stored inputs without libFuzzer, so that any compiler builds it
// and the seed corpus is replayed with every test run.
//
//   fuzz_network_reader_replay PATH...
//
// Each PATH is an input file or a folder whose files (in name order) are inputs. The target
// aborts on a wrong outcome; no input at all is a failure too, so a lost corpus cannot pass.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv);
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

struct Input {
  std::string name;
  std::vector<char> bytes;
};

bool ReadInput(const std::filesystem::path& path, std::vector<Input>& inputs) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    std::fprintf(stderr, "cannot read %s\n", path.c_str());
    return false;
  }
  inputs.push_back({path.string(), std::vector<char>(std::istreambuf_iterator<char>(file), {})});
  return true;
}

bool CollectInputs(const std::filesystem::path& path, std::vector<Input>& inputs) {
  std::error_code error;
  if (!std::filesystem::is_directory(path, error)) return ReadInput(path, inputs);
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(path, error)) {
    if (entry.is_regular_file()) files.push_back(entry.path());
  }
  if (error) {
    std::fprintf(stderr, "cannot list %s: %s\n", path.c_str(), error.message().c_str());
    return false;
  }
  std::sort(files.begin(), files.end());
  for (const auto& file : files) {
    if (!ReadInput(file, inputs)) return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  // Everything is read first: the target's set-up moves into a private working folder.
  std::vector<Input> inputs;
  for (int i = 1; i < argc; ++i) {
    if (!CollectInputs(argv[i], inputs)) return 1;
  }
  if (inputs.empty()) {
    std::fprintf(stderr, "no inputs to replay\n");
    return 1;
  }
  LLVMFuzzerInitialize(&argc, &argv);
  for (const Input& input : inputs) {
    std::printf("%s\n", input.name.c_str());
    std::fflush(stdout);
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(input.bytes.data()),
                           input.bytes.size());
  }
  std::printf("replayed %zu inputs\n", inputs.size());
  return 0;
}
