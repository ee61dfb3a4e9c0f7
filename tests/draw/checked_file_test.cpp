// The file the picture writers write through: checked writes, the first failure kept.

#include "draw/cairo/checked_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

// The process id in the name keeps test processes that run at the same time from overwriting each
// other's files; `name` separates the files within one process.
std::string OutputPath(const std::string& name) {
  return ::testing::TempDir() + "vizerad_checked_" + std::to_string(getpid()) + "_" + name;
}

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(CheckedFile, SmallAndLargeWritesArriveInOrder) {
  const std::string path = OutputPath("order.bin");
  std::ofstream(path) << "an older and longer content that must go";
  // A piece larger than the buffer between small ones, which are buffered.
  const std::string large(200000, 'x');
  {
    CheckedFile file(path);
    ASSERT_TRUE(file.is_open());
    EXPECT_TRUE(file.Write("head ", 5));
    EXPECT_TRUE(file.Write(large.data(), large.size()));
    EXPECT_TRUE(file.Write(" tail", 5));
    EXPECT_TRUE(file.Close());
    EXPECT_TRUE(file.ok());
    EXPECT_EQ(file.error(), 0);
    // A second close returns false although the first succeeded and the error was still 0, so
    // false alone does not mean that data was lost.
    EXPECT_FALSE(file.Close()) << "closed already";
  }
  EXPECT_EQ(ReadAll(path), "head " + large + " tail");
  std::filesystem::remove(path);
}

TEST(CheckedFile, OpenFailureKeepsItsErrno) {
  CheckedFile file("/nonexistent-vizerad-dir/out.bin");
  EXPECT_FALSE(file.is_open());
  EXPECT_EQ(file.error(), ENOENT);
  // The refused write and close must leave ENOENT in place, so that the caller still learns why
  // opening failed.
  EXPECT_FALSE(file.Write("x", 1));
  EXPECT_FALSE(file.Close());
  EXPECT_EQ(file.error(), ENOENT);
}

// A buffered write cannot fail yet; the close that writes it does, and the first failure stays.
TEST(CheckedFile, FullDeviceFailsAtCloseWithNoSpace) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  CheckedFile file("/dev/full");
  ASSERT_TRUE(file.is_open());
  // The seven bytes only reach the buffer, so true here means accepted, not stored.
  EXPECT_TRUE(file.Write("picture", 7));
  EXPECT_FALSE(file.Close());
  EXPECT_EQ(file.error(), ENOSPC) << std::strerror(file.error());
}

TEST(CheckedFile, WritesAfterAFailureAreRefused) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  CheckedFile file("/dev/full");
  ASSERT_TRUE(file.is_open());
  const std::string large(200000, 'x');
  // 200000 bytes exceed the buffer, so the device is reached within Write and ENOSPC shows before
  // any close.
  EXPECT_FALSE(file.Write(large.data(), large.size()));
  EXPECT_EQ(file.error(), ENOSPC);
  // One byte would fit the buffer and succeed on a fresh file, as the seven bytes do above; the
  // kept failure is what refuses it.
  EXPECT_FALSE(file.Write("y", 1));
  EXPECT_FALSE(file.ok());
  EXPECT_FALSE(file.Close());
  EXPECT_EQ(file.error(), ENOSPC);
}

}  // namespace
