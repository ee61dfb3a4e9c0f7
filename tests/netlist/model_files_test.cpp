#include "netlist/model_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "netlist/errors.h"
#include "netlist_test_support.h"

namespace {

using netlist_test::FatalCodeOf;
using netlist_test::ScopedCurrentDir;
using netlist_test::TempDir;

class ModelFiles : public testing::Test {
 protected:
  void Model(const std::string& name, const std::string& content) {
    dir_.Write("database/" + name + ".dat", content);
  }
  TempDir dir_;
  ScopedCurrentDir cwd_{dir_.path()};
};

TEST_F(ModelFiles, ReadsNumbersInAnyWhiteSpaceArrangement) {
  const struct {
    const char* label;
    const char* content;
  } cases[] = {
      {"one line", "2700 1.5e-4 220 18e-6\n"},
      {"four lines", "2700\n1.5e-4\n220\n18e-6\n"},
      {"tabs and CR LF", "\t2700\r\n\t1.5e-4\t220\r\n  18e-6"},
      {"a fifth number", "2700 1.5e-4 220 18e-6 99\n"},
      {"text after the fourth", "2700 1.5e-4 220 18e-6 remarks: BC547\n"},
      {"text glued to the fourth", "2700 1.5e-4 220 18e-6k"},
      {"signs and points", "+2700. 0.00015 +220 .000018"},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.label);
    Model("T1", test.content);
    const std::vector<double> values = LoadModelParameters("T1", 4);
    ASSERT_EQ(values.size(), 4u);
    EXPECT_EQ(values[0], 2700.0);
    EXPECT_EQ(values[1], 1.5e-4);
    EXPECT_EQ(values[2], 220.0);
    EXPECT_EQ(values[3], 18e-6);
  }
}

TEST_F(ModelFiles, OperationalAmplifierTakesThreeValues) {
  Model("OP1", "1e6 75 2e5\n");
  const std::vector<double> values = LoadModelParameters("OP1", 3);
  ASSERT_EQ(values.size(), 3u);
  EXPECT_EQ(values[0], 1e6);
  EXPECT_EQ(values[1], 75.0);
  EXPECT_EQ(values[2], 2e5);
}

TEST_F(ModelFiles, SameFileReadAgainForEveryCall) {
  Model("OP1", "1e6 75 2e5\n");
  const std::vector<double> first = LoadModelParameters("OP1", 3);
  Model("OP1", "5 6 7\n");
  const std::vector<double> second = LoadModelParameters("OP1", 3);
  EXPECT_EQ(first[2], 2e5);
  EXPECT_EQ(second[2], 7.0);
}

TEST_F(ModelFiles, LongNamesAndBlanksInNamesAreAccepted) {
  const std::string longName = "BC547B_small_signal_model_at_2mA_collector_current";
  Model(longName, "1 2 3 4");
  EXPECT_EQ(LoadModelParameters(longName, 4)[3], 4.0);
  Model("OP 1 ", "1 2 3");
  EXPECT_EQ(LoadModelParameters("OP 1 ", 3)[0], 1.0);
}

TEST_F(ModelFiles, MalformedOrShortFilesStopWithCode7) {
  const struct {
    const char* label;
    const char* content;
  } cases[] = {
      {"empty", ""},
      {"only blanks", "  \n\t\n"},
      {"three of four", "2700 1.5e-4 220\n"},
      {"unit letter", "2.7k 1.5e-4 220 18e-6\n"},
      {"text before the last value", "2700 1.5e-4 x 18e-6\n"},
      {"comma separator", "2700,1.5e-4,220,18e-6\n"},
      {"exponent without digits", "2700 1.5e-4 220 18e\n"},
      {"lone sign", "2700 1.5e-4 220 -\n"},
      {"lone point", "2700 1.5e-4 220 .\n"},
      {"hexadecimal", "0x10 1 2 3\n"},
      {"infinity", "inf 1 2 3\n"},
      {"comment line", "# h-parameters\n2700 1.5e-4 220 18e-6\n"},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.label);
    Model("T1", test.content);
    EXPECT_EQ(FatalCodeOf([] { LoadModelParameters("T1", 4); }), 7);
  }
}

TEST_F(ModelFiles, MissingFileOrDirectoryStopsWithCode7) {
  EXPECT_EQ(FatalCodeOf([] { LoadModelParameters("NONE", 4); }), 7);
  std::filesystem::create_directories(dir_.path() / "database" / "DIR.dat");
  EXPECT_EQ(FatalCodeOf([] { LoadModelParameters("DIR", 3); }), 7);
}

TEST_F(ModelFiles, NamesThatCouldLeaveTheDatabaseStopWithCode7) {
  // Files that such names would reach if they were used as paths.
  dir_.Write("evil.dat", "1 2 3 4");
  dir_.Write("database/..dat", "1 2 3 4");
  dir_.Write("database/sub/x.dat", "1 2 3 4");
  Model("ok", "1 2 3 4");
  const char* names[] = {"",       ".",           "..",   "../evil", "..\\evil", "sub/x",
                         "sub\\x", "/etc/passwd", "./ok", "ok/",     "\\ok"};
  for (const char* name : names) {
    SCOPED_TRACE(testing::Message() << "name '" << name << "'");
    EXPECT_EQ(FatalCodeOf([name] { LoadModelParameters(name, 4); }), 7);
  }
  EXPECT_EQ(LoadModelParameters("ok", 4)[0], 1.0);
}

}  // namespace
