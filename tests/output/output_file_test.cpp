#include "app/output/output_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

const fs::path kExamples = fs::path(VIZERAD_SOURCE_DIR) / "examples";

class Folder {
 public:
  Folder() {
    std::string pattern = (fs::temp_directory_path() / "vizerad-output-file-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "mkdtemp failed";
    path_ = pattern;
  }
  ~Folder() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  const fs::path& path() const { return path_; }
  // Every file of the folder, by name.
  std::string Listing() const {
    std::string names;
    for (const auto& entry : fs::directory_iterator(path_)) {
      names += entry.path().filename().string() + " ";
    }
    return names;
  }

 private:
  fs::path path_;
};

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void WriteAll(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// Runs a shell command in `folder`; the exit status, or -1 when it did not exit.
int RunShell(const fs::path& folder, const std::string& command) {
  const std::string line = "cd '" + folder.string() + "' && " + command + " >/dev/null 2>&1";
  const int raw = std::system(line.c_str());
  return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

TEST(TemporaryOutput, CommitReplacesTheTargetAndLeavesNoTemporaryFile) {
  Folder folder;
  const fs::path target = folder.path() / "out.txt";
  WriteAll(target, "old");
  {
    TemporaryOutput output(target.string());
    ASSERT_FALSE(output.path().empty()) << output.error();
    EXPECT_EQ(fs::path(output.path()).parent_path(), folder.path());
    WriteAll(output.path(), "new");
    EXPECT_EQ(ReadAll(target), "old");  // nothing reaches the target before the commit
    EXPECT_TRUE(output.Commit()) << output.error();
  }
  EXPECT_EQ(ReadAll(target), "new");
  EXPECT_EQ(folder.Listing(), "out.txt ");
}

TEST(TemporaryOutput, WithoutCommitTheTargetStaysAndTheTemporaryFileGoes) {
  Folder folder;
  const fs::path target = folder.path() / "out.txt";
  WriteAll(target, "old");
  {
    TemporaryOutput output(target.string());
    ASSERT_FALSE(output.path().empty());
    WriteAll(output.path(), "half");
  }
  EXPECT_EQ(ReadAll(target), "old");
  EXPECT_EQ(folder.Listing(), "out.txt ");
}

// A device behind a link is written where it is; nothing is made beside the link.
TEST(TemporaryOutput, DeviceIsWrittenDirectly) {
  Folder folder;
  const fs::path link = folder.path() / "null.png";
  fs::create_symlink("/dev/null", link);
  {
    TemporaryOutput output(link.string());
    ASSERT_FALSE(output.path().empty()) << output.error();
    EXPECT_TRUE(output.direct());
    EXPECT_EQ(output.path(), link.string());
    EXPECT_EQ(folder.Listing(), "null.png ");
    EXPECT_TRUE(output.Commit()) << output.error();
  }
  EXPECT_TRUE(fs::is_symlink(fs::symlink_status(link)));
  EXPECT_EQ(folder.Listing(), "null.png ");
}

// A link to a file in another folder: the temporary file is made beside that file, so that the
// rename replaces it and not the link.
TEST(TemporaryOutput, LinkedFileIsReplacedInItsOwnFolder) {
  Folder folder;
  fs::create_directory(folder.path() / "real");
  const fs::path target = folder.path() / "real" / "out.txt";
  WriteAll(target, "old");
  const fs::path link = folder.path() / "out.txt";
  fs::create_symlink("real/out.txt", link);
  {
    TemporaryOutput output(link.string());
    ASSERT_FALSE(output.path().empty()) << output.error();
    EXPECT_FALSE(output.direct());
    EXPECT_EQ(fs::path(output.path()).parent_path(), folder.path() / "real");
    WriteAll(output.path(), "new");
    EXPECT_TRUE(output.Commit()) << output.error();
  }
  EXPECT_TRUE(fs::is_symlink(fs::symlink_status(link)));
  EXPECT_EQ(ReadAll(target), "new");
  std::string names;
  for (const auto& entry : fs::recursive_directory_iterator(folder.path())) {
    if (!entry.is_symlink() && entry.is_regular_file())
      names += entry.path().filename().string() + " ";
  }
  EXPECT_EQ(names, "out.txt ");  // the target alone: no temporary file stayed
}

TEST(TemporaryOutput, FolderThatCannotBeWrittenIsAnError) {
  TemporaryOutput output("/proc/no-such-folder/out.png");
  EXPECT_TRUE(output.path().empty());
  EXPECT_FALSE(output.error().empty());
  EXPECT_FALSE(output.Commit());
}

// render wrote OUT in place: a write that failed half-way (here a file-size limit) left a
// fragment where a good picture was, and the temporary name stayed behind.
TEST(RenderOutput, FailedWriteLeavesTheOldPictureAndNoFragment) {
  for (const char* extension : {"png", "svg", "pdf"}) {
    SCOPED_TRACE(extension);
    Folder folder;
    fs::copy_file(kExamples / "rc-lowpass.txt", folder.path() / "net.txt");
    const std::string out = std::string("picture.") + extension;
    WriteAll(folder.path() / out, "the good picture");
    // A limit of 8 blocks is far below any picture; the signal is ignored so that the write
    // fails with EFBIG instead of ending the program.
    const int status =
        RunShell(folder.path(),
                 "trap '' XFSZ; ulimit -f 8; '" VIZERAD_CLI_PATH "' render net.txt -o " + out);
    EXPECT_EQ(status, 3);
    EXPECT_EQ(ReadAll(folder.path() / out), "the good picture");
    EXPECT_EQ(folder.Listing().find(".tmp"), std::string::npos) << folder.Listing();
  }
}

// A file system of its own, small enough to be filled: a tmpfs mounted on a new folder, which
// needs root (or the capability to mount). mounted() is false when it could not be mounted.
class SmallFileSystem {
 public:
  SmallFileSystem() {
    mounted_ =
        ::mount("tmpfs", folder_.path().c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=512k") == 0;
    if (!mounted_) error_ = std::strerror(errno);
  }
  ~SmallFileSystem() {
    if (mounted_) ::umount2(folder_.path().c_str(), MNT_DETACH);
  }
  bool mounted() const { return mounted_; }
  const std::string& error() const { return error_; }
  const fs::path& path() const { return folder_.path(); }
  std::string Listing() const { return folder_.Listing(); }

  // Fills the file system with the file "filler" and then gives `bytes` of it back.
  bool FillLeaving(std::size_t bytes) const {
    const std::string filler = (path() / "filler").string();
    const int fd = ::open(filler.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    const std::string block(4096, '\0');
    off_t size = 0;
    for (ssize_t written; (written = ::write(fd, block.data(), block.size())) > 0;) {
      size += written;
    }
    const bool full = errno == ENOSPC;
    const bool cut = ::ftruncate(fd, size > off_t(bytes) ? size - off_t(bytes) : 0) == 0;
    ::close(fd);
    return full && cut;
  }

 private:
  Folder folder_;
  bool mounted_ = false;
  std::string error_;
};

// On a disk that filled up while the PDF was written, render exited 0 and put the PDF, cut off
// where the disk was full, in place of the old file: cairo's PDF surface reported the failed
// writes of the file's last part as success. PNG and SVG failed as they should, but their
// message has to name the reason too.
TEST(RenderOutput, FullDiskExitsWith3KeepsTheOldPictureAndSaysWhy) {
  // Nothing free, and room for the start of each picture (a PDF's first 32 KiB hold its page;
  // its fonts and the table of its objects come after).
  for (const std::size_t free : {std::size_t(0), std::size_t(32) << 10}) {
    for (const char* extension : {"png", "svg", "pdf"}) {
      SCOPED_TRACE(std::string(extension) + " with " + std::to_string(free) + " bytes free");
      SmallFileSystem disk;
      if (!disk.mounted()) GTEST_SKIP() << "cannot mount a tmpfs: " << disk.error();
      Folder outside;  // for standard error, which must not need the full disk
      fs::copy_file(kExamples / "rc-lowpass.txt", disk.path() / "net.txt");
      const std::string out = std::string("picture.") + extension;
      WriteAll(disk.path() / out, "the good picture");
      ASSERT_TRUE(disk.FillLeaving(free));
      const fs::path err = outside.path() / "stderr.txt";
      const std::string command = "cd '" + disk.path().string() +
                                  "' && '" VIZERAD_CLI_PATH "' render net.txt -o " + out +
                                  " >/dev/null 2>'" + err.string() + "'";
      const int raw = std::system(command.c_str());
      EXPECT_EQ(WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, 3);
      EXPECT_EQ(ReadAll(err), "vizerad-cli: cannot write " + out + ": No space left on device\n");
      // Equal to the old content exactly; a picture in its place is shown by its start only.
      EXPECT_EQ(ReadAll(disk.path() / out).substr(0, 64), "the good picture");
      EXPECT_EQ(disk.Listing().find(".tmp"), std::string::npos) << disk.Listing();
    }
  }
}

// SVG and PDF truncated OUT before FILE was read, so `render net.svg -o net.svg` drew the
// error screen of an empty file.
TEST(RenderOutput, OutputNamedLikeTheInputIsWrittenAfterTheInputWasRead) {
  for (const char* extension : {"png", "svg", "pdf"}) {
    SCOPED_TRACE(extension);
    Folder folder;
    const std::string name = std::string("net.") + extension;
    fs::copy_file(kExamples / "rc-lowpass.txt", folder.path() / name);
    EXPECT_EQ(RunShell(folder.path(), "'" VIZERAD_CLI_PATH "' render " + name + " -o " + name), 0);
    EXPECT_EQ(folder.Listing(), name + " ");
    const std::string picture = ReadAll(folder.path() / name);
    const std::string mark = name == "net.png" ? "PNG" : name == "net.svg" ? "<svg" : "%PDF";
    EXPECT_NE(picture.find(mark), std::string::npos);
    // The circuit's screen, not the error screen of an emptied file: its pictures are far
    // larger than the network file.
    EXPECT_GT(picture.size(), fs::file_size(kExamples / "rc-lowpass.txt") * 10);
  }
}

}  // namespace
