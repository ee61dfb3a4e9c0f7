#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "errors/errors.h"
#include "netlist/network.h"
#include "netlist/reader.h"
#include "netlist_test_support.h"

namespace {

using netlist_test::ScopedCurrentDir;
using netlist_test::TempDir;

const std::string kSettings =
    "/Amplitude\n1\n/Frequenz\n100\n/Anfangsfrequenz\n10\n/Endfrequenz\n1k\n"
    "/Anzahl_Stuetzwerte\n10\n/unabhaengige_Knoten\n3\n";

// What any input must lead to: a complete, tested description, or one of the reader's codes.
// Returns the code (0 for a successful read) after checking the description of a success.
int ReadAndCheck(const std::string& path) {
  NetworkDescription d;
  ElementMatrices m;
  try {
    ReadNetworkFile(path, d, m);
  } catch (const FatalErrorException& error) {
    const int code = static_cast<int>(error.code());
    EXPECT_GE(code, 1);
    EXPECT_LE(code, 17);
    return code;
  }
  EXPECT_LE(d.circuitName.size(), 59u);
  EXPECT_NE(d.circuitName, "NULL");
  EXPECT_NE(d.amplitude, -1.0);
  EXPECT_GE(d.startFrequency, 0.0001);
  EXPECT_LE(d.startFrequency, d.sourceFrequency);
  EXPECT_LE(d.sourceFrequency, d.endFrequency);
  EXPECT_GE(d.pointCount, 0);
  EXPECT_LE(d.pointCount, 798);
  EXPECT_GE(d.nodeCount, 2);
  EXPECT_LE(d.nodeCount, 15);
  EXPECT_GE(d.sourceImpedance.re, 0.0);
  EXPECT_GE(d.loadImpedance.re, -1.0);
  EXPECT_FALSE(d.loadImpedance.re == 0.0 && d.loadImpedance.im == 0.0);
  return 0;
}

// The model files the fuzz target provides, so its findings replay the same way.
void WriteFuzzDatabase(const TempDir& dir) {
  dir.Write("database/OP1.dat", "1e6 75 2e5\n");
  dir.Write("database/T1.dat", "2.7e3 1.5e-4 220 18e-6\n");
  dir.Write("database/Z.dat", "0 0 0 0\n");
  dir.Write("database/S.dat", "1 2\n");
}

struct BadInput {
  const char* label;
  std::string bytes;
  int code;
};

TEST(BadInput, HostileFilesReadOrStopWithTheirCode) {
  TempDir dir;
  WriteFuzzDatabase(dir);
  ScopedCurrentDir cwd(dir.path());
  const std::string longLine(10000, 'x');
  const std::vector<BadInput> cases = {
      {"NUL inside a keyword cuts it", std::string("/Ampli\0tude\n1\n", 14) + kSettings.substr(13),
       2},
      {"NUL inside a value cuts it", kSettings + std::string("/Widerstaende\n1 2 1\0k\nNULL\n", 27),
       0},
      {"NUL bytes only", std::string(200, '\0'), 2},
      {"high bytes", "/\xFF\xFE\n\x80\x81\n" + kSettings, 0},
      {"line of 10000 characters", longLine + "\n" + kSettings, 0},
      {"value line of 10000 characters", "/Amplitude\n" + longLine + "\n" + kSettings.substr(13),
       0},
      {"keyword of 10000 characters", "/" + longLine + "\n" + kSettings, 0},
      // CR is no line end for reading: the first chunk takes the whole file and reaches its end.
      {"only bare CR line ends", "/Amplitude\r1\r/Frequenz\r100\r", 2},
      {"node numbers overflowing int", kSettings + "/Widerstaende\n1 1e999 1k\nNULL\n", 4},
      {"first node overflowing int", kSettings + "/Widerstaende\n-1e999 2 1k\n1 1 1\n", 0},
      {"transistor nodes overflowing int",
       kSettings + "/Transistoren\nT1\n0\n1 2 3 4\n1e999 -1e999 1e999\nNULL\n", 9},
      {"op-amp nodes overflowing int",
       kSettings + "/Operationsverstaerker\nOP1\n0\n1 2 3\n2147483648 1 2\nNULL\n", 8},
      {"counts overflowing int", kSettings + "/Anzahl_Stuetzwerte\n1e99\n/Interpolation\n-1e99\n",
       0},
      {"long model name from the library",
       kSettings + "/Transistoren\n" + std::string(59, 'M') + "\n1\n0\n1 2 0\nNULL\n", 7},
      {"model with too few numbers", kSettings + "/Operationsverstaerker\nS\n1\n0\n1 2 3\nNULL\n",
       7},
      {"zero model parameters divide to infinity",
       kSettings +
           "/Transistoren\nZ\n1\n0\n1 2 3\nNULL\n/Operationsverstaerker\nZ\n1\n0\n1 2 3\nNULL\n",
       0},
      {"infinite values", kSettings + "/Amplitude\n1e999\n/Endfrequenz\n1e999\n", 0},
      {"empty keyword lines only", "/\n/\n/\n", 2},
      {"slash without line end", "/", 2},
      // Both read as 0 - j0: accepted for the source, a short circuit for the load.
      {"complex values of signs", kSettings + "/Innenwiderstand\n+-+-jjj\n/Lastwiderstand\n-j-j\n",
       15},
  };
  for (const BadInput& test : cases) {
    SCOPED_TRACE(test.label);
    EXPECT_EQ(ReadAndCheck(dir.Write("input.txt", test.bytes)), test.code);
  }
}

// Inputs kept from fuzzing runs (tests/netlist/data/fuzz/), replayed with the fuzz target's
// model files. None of them may crash or trip a sanitizer.
TEST(BadInput, FuzzFindingsReplay) {
  const std::filesystem::path folder =
      std::filesystem::path(VIZERAD_SOURCE_DIR) / "tests/netlist/data/fuzz";
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.is_regular_file()) {
      files.push_back(entry.path());
    }
  }
  std::sort(files.begin(), files.end());
  ASSERT_FALSE(files.empty());
  TempDir dir;
  WriteFuzzDatabase(dir);
  ScopedCurrentDir cwd(dir.path());
  for (const auto& file : files) {
    SCOPED_TRACE(file.filename().string());
    std::ifstream in(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ReadAndCheck(dir.Write("input.txt", bytes));
  }
}

}  // namespace
