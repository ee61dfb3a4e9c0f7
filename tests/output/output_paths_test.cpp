// What `-o OUT` does to what already stands at OUT, seen from outside: vizerad-cli runs as a
// program on devices, FIFOs, links and files of other modes and owners in a scratch folder.

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <future>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path kExamples = fs::path(VIZERAD_SOURCE_DIR) / "examples";
constexpr uid_t kNobody = 65534;
constexpr gid_t kNoGroup = 65534;

class Folder {
 public:
  Folder() {
    std::string pattern = (fs::temp_directory_path() / "vizerad-output-paths-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "mkdtemp failed";
    path_ = pattern;
  }
  ~Folder() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  const fs::path& path() const { return path_; }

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

// The names in a folder and its subfolders that look like temporary outputs.
std::string TemporaryFiles(const fs::path& folder) {
  std::string names;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (name.find(".tmp") != std::string::npos) names += name + " ";
  }
  return names;
}

struct CliRun {
  int status = -1;  // the exit status; -1 when the program did not exit
  std::string err;
};

// Runs vizerad-cli with `arguments` in `folder`, standard output to `out` (a path, written as
// the shell's `>` would) and standard error captured; as the user `uid` when one is given.
CliRun RunCli(const fs::path& folder, const std::vector<std::string>& arguments,
              const fs::path& out, std::optional<uid_t> uid = std::nullopt) {
  const fs::path err = out.parent_path() / (out.filename().string() + ".err");
  const pid_t child = ::fork();
  if (child == 0) {
    if (::chdir(folder.c_str()) != 0) ::_exit(125);
    const int o = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    const int e = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    if (o < 0 || e < 0 || ::dup2(o, 1) < 0 || ::dup2(e, 2) < 0) ::_exit(125);
    if (uid && (::setgroups(0, nullptr) != 0 || ::setgid(kNoGroup) != 0 || ::setuid(*uid) != 0)) {
      ::_exit(125);
    }
    std::vector<char*> argv;
    std::string program = VIZERAD_CLI_PATH;
    argv.push_back(program.data());
    std::vector<std::string> copies = arguments;
    for (std::string& argument : copies) argv.push_back(argument.data());
    argv.push_back(nullptr);
    ::execv(argv[0], argv.data());
    ::_exit(126);
  }
  int raw = 0;
  ::waitpid(child, &raw, 0);
  CliRun run;
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  run.err = ReadAll(err);
  fs::remove(err);
  return run;
}

// A scratch folder with the example network in it and a place for standard output outside.
struct Scene {
  Folder folder;
  Folder outside;
  Scene() { fs::copy_file(kExamples / "rc-lowpass.txt", folder.path() / "net.txt"); }
  CliRun Cli(const std::vector<std::string>& arguments, std::optional<uid_t> uid = std::nullopt) {
    return RunCli(folder.path(), arguments, outside.path() / "stdout", uid);
  }
  std::string Stdout() const { return ReadAll(outside.path() / "stdout"); }
  // What the command writes to a new regular file of OUT's name (a deck names its data file
  // after it): the yardstick of every other target.
  std::string Yardstick(std::vector<std::string> arguments) {
    const fs::path plain = outside.path() / fs::path(arguments.back()).filename();
    arguments.back() = plain.string();
    EXPECT_EQ(Cli(arguments).status, 0);
    const std::string bytes = ReadAll(plain);
    fs::remove(plain);
    return bytes;
  }
};

bool IsLink(const fs::path& path) {
  return fs::is_symlink(fs::symlink_status(path));
}

struct stat StatOf(const fs::path& path) {
  struct stat info {};
  EXPECT_EQ(::lstat(path.c_str(), &info), 0) << path << ": " << std::strerror(errno);
  return info;
}

// export-spice turned a link to /dev/null into a regular file (and, as root, -o /dev/null
// replaced the device itself): a device is written into, and a link to it stays a link.
TEST(OutputPaths, LinkToADeviceWritesIntoTheDeviceAndTheLinkStays) {
  Scene scene;
  const fs::path link = scene.folder.path() / "null.cir";
  fs::create_symlink("/dev/null", link);
  const CliRun run = scene.Cli({"export-spice", "net.txt", "-o", "null.cir"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_TRUE(IsLink(link));
  EXPECT_EQ(fs::read_symlink(link), "/dev/null");
  EXPECT_TRUE(S_ISCHR(StatOf("/dev/null").st_mode));
  for (const char* picture : {"null.png", "null.svg", "null.pdf"}) {
    SCOPED_TRACE(picture);
    fs::create_symlink("/dev/null", scene.folder.path() / picture);
    const CliRun render = scene.Cli({"render", "net.txt", "-o", picture});
    EXPECT_EQ(render.status, 0) << render.err;
    EXPECT_TRUE(IsLink(scene.folder.path() / picture));
  }
  EXPECT_EQ(TemporaryFiles(scene.folder.path()), "");
}

// A device that refuses the bytes fails the write with its reason, as `>` into it would.
TEST(OutputPaths, DeviceThatRefusesTheBytesIsAWriteError) {
  Scene scene;
  fs::create_symlink("/dev/full", scene.folder.path() / "full.cir");
  fs::create_symlink("/dev/full", scene.folder.path() / "full.png");
  const CliRun run = scene.Cli({"export-spice", "net.txt", "-o", "full.cir"});
  EXPECT_EQ(run.status, 3);
  EXPECT_EQ(run.err, "vizerad-cli: cannot write full.cir: No space left on device\n");
  const CliRun render = scene.Cli({"render", "net.txt", "-o", "full.png"});
  EXPECT_EQ(render.status, 3);
  EXPECT_EQ(render.err, "vizerad-cli: cannot write full.png: No space left on device\n");
  EXPECT_TRUE(IsLink(scene.folder.path() / "full.cir"));
  EXPECT_TRUE(S_ISCHR(StatOf("/dev/full").st_mode));
  EXPECT_EQ(TemporaryFiles(scene.folder.path()), "");
}

// The device itself as OUT, made in the scratch folder (which needs the right to make device
// files) so that a fault cannot replace the system's /dev/null.
TEST(OutputPaths, DeviceFileIsWrittenIntoAndStaysADevice) {
  Scene scene;
  const fs::path device = scene.folder.path() / "device.cir";
  if (::mknod(device.c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0) {
    GTEST_SKIP() << "cannot make a device file: " << std::strerror(errno);
  }
  const int probe = ::open(device.c_str(), O_WRONLY);
  if (probe < 0) GTEST_SKIP() << "the folder's file system refuses devices";
  ::close(probe);
  const CliRun run = scene.Cli({"export-spice", "net.txt", "-o", "device.cir"});
  EXPECT_EQ(run.status, 0) << run.err;
  const struct stat info = StatOf(device);
  EXPECT_TRUE(S_ISCHR(info.st_mode));
  EXPECT_EQ(info.st_rdev, makedev(1, 3));
  EXPECT_EQ(TemporaryFiles(scene.folder.path()), "");
}

// The bytes that reach a FIFO's reader while vizerad-cli writes `name` in the scene's folder.
// The test holds a writer of its own until the program has ended, so that the reader waits
// for the program's bytes and still ends when the program never opens the FIFO.
std::string ThroughFifo(Scene& scene, const std::string& name,
                        const std::vector<std::string>& arguments, CliRun& run) {
  const fs::path fifo = scene.folder.path() / name;
  EXPECT_EQ(::mkfifo(fifo.c_str(), 0644), 0) << std::strerror(errno);
  const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  const int holder = ::open(fifo.c_str(), O_WRONLY | O_CLOEXEC);
  EXPECT_TRUE(reader >= 0 && holder >= 0) << std::strerror(errno);
  ::fcntl(reader, F_SETFL, ::fcntl(reader, F_GETFL) & ~O_NONBLOCK);
  std::future<std::string> read = std::async(std::launch::async, [reader] {
    std::string bytes;
    char buffer[4096];
    for (ssize_t got; (got = ::read(reader, buffer, sizeof buffer)) > 0;) {
      bytes.append(buffer, static_cast<std::size_t>(got));
    }
    return bytes;
  });
  run = scene.Cli(arguments);
  ::close(holder);
  const std::string bytes = read.get();
  ::close(reader);
  EXPECT_TRUE(S_ISFIFO(StatOf(fifo).st_mode));
  return bytes;
}

// `-o fifo.png` replaced the FIFO by a regular file; a reader waiting on it got nothing.
TEST(OutputPaths, FifoIsWrittenIntoAndStaysAFifo) {
  Scene scene;
  {
    CliRun run;
    const std::string deck =
        ThroughFifo(scene, "deck.cir", {"export-spice", "net.txt", "-o", "deck.cir"}, run);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(deck, scene.Yardstick({"export-spice", "net.txt", "-o", "deck.cir"}));
  }
  for (const char* picture : {"fifo.png", "fifo.svg"}) {
    SCOPED_TRACE(picture);
    CliRun run;
    const std::string bytes =
        ThroughFifo(scene, picture, {"render", "net.txt", "-o", picture}, run);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(bytes, scene.Yardstick({"render", "net.txt", "-o", picture}));
  }
  {
    // A PDF carries the time it was made: its start and end are enough.
    CliRun run;
    const std::string pdf =
        ThroughFifo(scene, "fifo.pdf", {"render", "net.txt", "-o", "fifo.pdf"}, run);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(pdf.substr(0, 5), "%PDF-");
    EXPECT_NE(pdf.find("%%EOF", pdf.size() > 16 ? pdf.size() - 16 : 0), std::string::npos);
  }
  EXPECT_EQ(TemporaryFiles(scene.folder.path()), "");
}

// `-o /dev/stdout` replaced the link with a regular file. Standard output is reached through a
// link to /proc/self/fd/1 of the scene's own, as /dev/stdout is one: written through when it
// is a pipe, and its file replaced (the link kept) when it is a regular file.
TEST(OutputPaths, StandardOutputThroughItsLinkIsWrittenThrough) {
  Scene scene;
  const fs::path link = scene.folder.path() / "stdout.cir";
  fs::create_symlink("/proc/self/fd/1", link);
  const std::string deck = scene.Yardstick({"export-spice", "net.txt", "-o", "stdout.cir"});
  // Standard output to a pipe.
  const std::string command = "cd '" + scene.folder.path().string() +
                              "' && '" VIZERAD_CLI_PATH "' export-spice net.txt -o stdout.cir";
  std::FILE* pipe = ::popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string piped;
  char buffer[4096];
  for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
    piped.append(buffer, got);
  }
  const int raw = ::pclose(pipe);
  EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0);
  EXPECT_EQ(piped, deck);
  // Standard output to a regular file.
  const CliRun run = scene.Cli({"export-spice", "net.txt", "-o", "stdout.cir"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(scene.Stdout(), deck);
  EXPECT_TRUE(IsLink(link));
  EXPECT_EQ(TemporaryFiles(scene.folder.path()), "");
  EXPECT_EQ(TemporaryFiles(scene.outside.path()), "");
}

// `-o link.cir` replaced the link with a regular file and left its target as it was.
TEST(OutputPaths, LinkIsFollowedToItsFileAndStays) {
  Scene scene;
  const fs::path folder = scene.folder.path();
  fs::create_directory(folder / "real");
  WriteAll(folder / "real" / "target.cir", "old deck");
  fs::create_symlink("real/target.cir", folder / "link.cir");
  fs::create_symlink("link.cir", folder / "chain.cir");  // a link to a link
  fs::create_symlink("real/new.cir", folder / "dangling.cir");
  fs::create_symlink(folder / "real" / "target.svg", folder / "absolute.svg");
  struct Case {
    const char* out;
    const char* linkText;  // nullptr: an absolute link
    fs::path file;
  };
  const Case cases[] = {
      {"link.cir", "real/target.cir", folder / "real" / "target.cir"},
      {"chain.cir", "link.cir", folder / "real" / "target.cir"},
      {"dangling.cir", "real/new.cir", folder / "real" / "new.cir"},
      {"absolute.svg", nullptr, folder / "real" / "target.svg"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.out);
    WriteAll(folder / "real" / "target.cir", "old deck");
    const std::vector<std::string> arguments =
        fs::path(c.out).extension() == ".svg"
            ? std::vector<std::string>{"render", "net.txt", "-o", c.out}
            : std::vector<std::string>{"export-spice", "net.txt", "-o", c.out};
    const CliRun run = scene.Cli(arguments);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(IsLink(folder / c.out));
    if (c.linkText != nullptr) {
      EXPECT_EQ(fs::read_symlink(folder / c.out), c.linkText);
    }
    EXPECT_FALSE(IsLink(c.file));
    EXPECT_EQ(ReadAll(c.file), scene.Yardstick(arguments));
  }
  EXPECT_TRUE(IsLink(folder / "link.cir"));
  EXPECT_EQ(TemporaryFiles(folder), "");
}

// A read-only file came back with the process's mode (0644 under the usual umask) and owner.
TEST(OutputPaths, ReplacedFileKeepsItsModeAndOwner) {
  Scene scene;
  const fs::path out = scene.folder.path() / "out.cir";
  const fs::path picture = scene.folder.path() / "out.png";
  const bool root = ::geteuid() == 0;
  for (const mode_t mode : {mode_t(0640), mode_t(0604), mode_t(0777)}) {
    SCOPED_TRACE(mode);
    for (const fs::path& file : {out, picture}) {
      WriteAll(file, "old");
      ASSERT_EQ(::chmod(file.c_str(), mode), 0);
      // Root may give the file away, and must give it back to its owner when it replaces it.
      if (root) {
        ASSERT_EQ(::chown(file.c_str(), kNobody, kNoGroup), 0);
      }
    }
    EXPECT_EQ(scene.Cli({"export-spice", "net.txt", "-o", "out.cir"}).status, 0);
    EXPECT_EQ(scene.Cli({"render", "net.txt", "-o", "out.png"}).status, 0);
    for (const fs::path& file : {out, picture}) {
      SCOPED_TRACE(file.filename().string());
      const struct stat info = StatOf(file);
      EXPECT_NE(ReadAll(file), "old");
      EXPECT_EQ(info.st_mode & 07777, mode);
      EXPECT_EQ(info.st_uid, root ? kNobody : ::geteuid());
      if (root) {
        EXPECT_EQ(info.st_gid, kNoGroup);
      }
    }
  }
  // A new file is made as `>` makes it: 0666 less the umask.
  const mode_t umask = ::umask(0);
  ::umask(umask);
  EXPECT_EQ(scene.Cli({"export-spice", "net.txt", "-o", "new.cir"}).status, 0);
  EXPECT_EQ(StatOf(scene.folder.path() / "new.cir").st_mode & 07777, 0666 & ~umask);
  EXPECT_EQ(TemporaryFiles(scene.folder.path()), "");
}

// A file that the shell's `>` could not open for writing was replaced all the same, since the
// rename asks only the folder: a write error now, with the file and the folder as they were.
// As root every file may be written (`>` into a 0444 file succeeds), so the test also runs the
// program as nobody, on root's file in a folder that nobody may write.
TEST(OutputPaths, FileTheProcessMayNotOpenForWritingIsAWriteError) {
  Scene scene;
  const fs::path folder = scene.folder.path();
  ASSERT_EQ(::chmod(folder.c_str(), 0777), 0);
  ASSERT_EQ(::chmod((folder / "net.txt").c_str(), 0644), 0);
  const fs::path out = folder / "out.cir";
  const fs::path picture = folder / "out.png";
  const bool root = ::geteuid() == 0;
  for (const fs::path& file : {out, picture}) {
    WriteAll(file, "old");
    ASSERT_EQ(::chmod(file.c_str(), root ? 0644 : 0444), 0);
  }
  const std::optional<uid_t> as = root ? std::optional<uid_t>(kNobody) : std::nullopt;
  const CliRun deck = scene.Cli({"export-spice", "net.txt", "-o", "out.cir"}, as);
  if (deck.status == 126 || deck.status == 125) GTEST_SKIP() << "cannot run vizerad-cli as nobody";
  EXPECT_EQ(deck.status, 3);
  EXPECT_EQ(deck.err, "vizerad-cli: cannot write out.cir: Permission denied\n");
  const CliRun render = scene.Cli({"render", "net.txt", "-o", "out.png"}, as);
  EXPECT_EQ(render.status, 3);
  EXPECT_EQ(render.err, "vizerad-cli: cannot create out.png: Permission denied\n");
  for (const fs::path& file : {out, picture}) {
    SCOPED_TRACE(file.filename().string());
    EXPECT_EQ(ReadAll(file), "old");
    EXPECT_EQ(StatOf(file).st_uid, ::geteuid());
  }
  EXPECT_EQ(TemporaryFiles(folder), "");
  if (root) {
    // Root itself writes the 0444 file, as `>` would, and the file stays 0444.
    ASSERT_EQ(::chmod(out.c_str(), 0444), 0);
    EXPECT_EQ(scene.Cli({"export-spice", "net.txt", "-o", "out.cir"}).status, 0);
    EXPECT_NE(ReadAll(out), "old");
    EXPECT_EQ(StatOf(out).st_mode & 07777, 0444u);
  }
}

// A folder as OUT is refused with the reason `>` gives.
TEST(OutputPaths, FolderIsAWriteError) {
  Scene scene;
  fs::create_directory(scene.folder.path() / "folder.cir");
  const CliRun run = scene.Cli({"export-spice", "net.txt", "-o", "folder.cir"});
  EXPECT_EQ(run.status, 3);
  EXPECT_EQ(run.err, "vizerad-cli: cannot write folder.cir: Is a directory\n");
  EXPECT_TRUE(fs::is_directory(scene.folder.path() / "folder.cir"));
}

}  // namespace
