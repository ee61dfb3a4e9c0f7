// PNG, SVG and PDF files written by the render surfaces.

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "draw/cairo/cairo_canvas.h"
#include "draw/panels.h"
#include "draw/primitives.h"

namespace {

// Draws one scene through a RenderSurface in each format, finishes it and reads the written file
// back from disk. The good cases check signatures, sizes and, where the poppler tools are
// installed, the page and its text. The failing cases make the file system refuse the output and
// check that Finish returns false and WriteError gives the errno value. A surface is used in the
// order Create, draw, Finish, WriteError. File names carry the process id, so test processes
// running side by side do not overwrite each other's files.
std::string OutputPath(const std::string& name) {
  return ::testing::TempDir() + "vizerad_draw_" + std::to_string(getpid()) + "_" + name;
}

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// PNG stores the most significant byte first: 00 00 02 F4 gives 2 * 256 + 244 = 756. The cast
// matters where char is signed, since F4 would otherwise set all the upper bits. The caller makes
// sure that four bytes exist at `at`.
std::uint32_t BigEndian32(const std::string& bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < 4; ++i) {
    value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
  }
  return value;
}

// Standard output of a command; empty when it could not run.
std::string CommandOutput(const std::string& command) {
  std::string output;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[512];
    std::size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, got);
    pclose(pipe);
  }
  return output;
}

// The value of a "Key:   value" line of pdfinfo's report.
std::string InfoField(const std::string& info, const std::string& key) {
  // The leading line break ties the key to the start of a line, so a key on the very first line is
  // not found. The 2 added below skips that break and the colon.
  const std::size_t at = info.find("\n" + key + ":");
  if (at == std::string::npos) return {};
  std::size_t from = at + key.size() + 2;
  while (from < info.size() && info[from] == ' ') ++from;
  // Without a closing line break the length becomes huge, and substr cuts it to the end of the
  // text.
  return info.substr(from, info.find('\n', from) - from);
}

bool HaveCommand(const char* name) {
  return std::system((std::string("command -v ") + name + " >/dev/null 2>&1").c_str()) == 0;
}

// Uses fills, a gradient, a line and two fonts, so a vector file has to carry font data as well.
// The PDF test searches for the Arial text by its words. Sizes may be tiny: at 10 by 10 the line
// runs from 12 back to 3, partly outside the canvas.
void DrawScene(Canvas& canvas, int width, int height) {
  const ScreenLayout layout = MakeScreenLayout(width, height);
  ClearBackground(canvas, layout);
  DrawSunkenBox(canvas, 10, 10, width / 2, height / 2);
  DrawGradientBar(canvas, width / 2, 10, width - 10, 30, 0);
  canvas.Line({12, 12}, {width / 2 - 2, height / 2 - 2}, {kBlack});
  DrawText(canvas, 15, height / 2 + 5, {{"Arial", 17}, kBlack}, "%s",
           "Welcome. Please select network data file");
  DrawText(canvas, 15, height / 2 + 25, {{"Symbol", 17}, kBlack}, "%s", "j:");
}

struct FileCase {
  const char* label;
  RenderFormat format;
  const char* name;
  int width, height;
};

TEST(CairoFiles, PngHasSignatureAndSize) {
  const FileCase cases[] = {
      {"small", RenderFormat::Png, "small.png", 123, 45},
      {"reference", RenderFormat::Png, "reference.png", 756, 468},
      {"full hd", RenderFormat::Png, "fullhd.png", 1920, 1080},
  };
  for (const FileCase& c : cases) {
    SCOPED_TRACE(c.label);
    const std::string path = OutputPath(c.name);
    auto surface = RenderSurface::Create(c.format, c.width, c.height, path);
    ASSERT_NE(surface, nullptr);
    DrawScene(surface->GetCanvas(), c.width, c.height);
    ASSERT_TRUE(surface->Finish());
    const std::string png = ReadAll(path);
    // 33 bytes are the signature (8) and the whole IHDR chunk: length 4, type 4, data 13, checksum
    // 4. That puts the type at 12, the width at 16 and the height at 20.
    ASSERT_GE(png.size(), 33u);
    EXPECT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    EXPECT_EQ(png.substr(12, 4), "IHDR");
    EXPECT_EQ(BigEndian32(png, 16), static_cast<std::uint32_t>(c.width));
    EXPECT_EQ(BigEndian32(png, 20), static_cast<std::uint32_t>(c.height));
    // The last chunk has no data: its type is followed only by the 4-byte checksum and so starts 8
    // bytes before the end.
    EXPECT_EQ(png.substr(png.size() - 8, 4), "IEND");
    std::remove(path.c_str());
  }
}

TEST(CairoFiles, SvgHasItsSizeInPixels) {
  const std::string path = OutputPath("scene.svg");
  {
    auto surface = RenderSurface::Create(RenderFormat::Svg, 320, 200, path);
    ASSERT_NE(surface, nullptr);
    DrawScene(surface->GetCanvas(), 320, 200);
    ASSERT_TRUE(surface->Finish());
    EXPECT_EQ(surface->PixelAt(5, 5), 0u) << "no pixels on a vector surface";
  }
  const std::string svg = ReadAll(path);
  ASSERT_FALSE(svg.empty());
  EXPECT_EQ(svg.rfind("<?xml", 0), 0u);
  const std::size_t root = svg.find("<svg");
  ASSERT_NE(root, std::string::npos);
  // Only the opening svg tag is searched, because elements of the drawing can have a width and
  // height too.
  const std::string header = svg.substr(root, svg.find('>', root) - root);
  EXPECT_NE(header.find("width=\"320px\""), std::string::npos) << header;
  EXPECT_NE(header.find("height=\"200px\""), std::string::npos) << header;
  EXPECT_NE(svg.find("</svg>"), std::string::npos);
  std::remove(path.c_str());
}

TEST(CairoFiles, PdfIsOnePageOfTheSizeInPoints) {
  const std::string path = OutputPath("scene.pdf");
  {
    auto surface = RenderSurface::Create(RenderFormat::Pdf, 756, 468, path);
    ASSERT_NE(surface, nullptr);
    DrawScene(surface->GetCanvas(), 756, 468);
    ASSERT_TRUE(surface->Finish());
  }
  const std::string pdf = ReadAll(path);
  ASSERT_GT(pdf.size(), 100u);
  EXPECT_EQ(pdf.rfind("%PDF-", 0), 0u);
  // Only the last 16 bytes are searched, since the marker belongs at the end. The size check above
  // keeps the subtraction from wrapping around.
  EXPECT_NE(pdf.find("%%EOF", pdf.size() - 16), std::string::npos);
  if (!HaveCommand("pdfinfo")) {
    // GTEST_SKIP leaves the test at once, so the file has to be removed before it.
    std::remove(path.c_str());
    GTEST_SKIP() << "pdfinfo (poppler-utils) is not installed";
  }
  const std::string info = CommandOutput("pdfinfo '" + path + "'");
  EXPECT_EQ(InfoField(info, "Pages"), "1") << info;
  // One pixel of the surface becomes one point of the page.
  EXPECT_EQ(InfoField(info, "Page size"), "756 x 468 pts") << info;
  if (HaveCommand("pdftotext")) {
    const std::string text = CommandOutput("pdftotext '" + path + "' -");
    EXPECT_NE(text.find("Welcome. Please select network data file"), std::string::npos) << text;
  }
  std::remove(path.c_str());
}

TEST(CairoFiles, UnwritablePathsFail) {
  const std::string missing = "/nonexistent-vizerad-dir/out";
  auto png = RenderSurface::Create(RenderFormat::Png, 10, 10, missing + ".png");
  ASSERT_NE(png, nullptr);  // a PNG is only written by Finish
  EXPECT_FALSE(png->Finish());
  // The vector formats already fail in Create when their file cannot be opened, so a caller has to
  // check both the pointer and Finish.
  EXPECT_EQ(RenderSurface::Create(RenderFormat::Pdf, 10, 10, missing + ".pdf"), nullptr);
  EXPECT_EQ(RenderSurface::Create(RenderFormat::Svg, 10, 10, missing + ".svg"), nullptr);
}

// The scene in `format` written to path; false when Finish failed, with its write error.
bool WriteScene(RenderFormat format, const std::string& path, int& writeError) {
  auto surface = RenderSurface::Create(format, 756, 468, path);
  if (surface == nullptr) {
    // Stands for "no surface"; errno values are positive, so it cannot be mistaken for one.
    writeError = -1;
    return false;
  }
  DrawScene(surface->GetCanvas(), 756, 468);
  const bool finished = surface->Finish();
  writeError = surface->WriteError();
  return finished;
}

// Limits the size of the files this process writes while it lives; a write beyond the limit
// then fails with EFBIG instead of ending the process.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &saved_);
    // The signal has to be ignored before the limit drops, as SIGXFSZ ends the process by default.
    // Only the soft limit is lowered; with the hard one untouched, the destructor can raise it
    // again without privileges.
    oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = saved_;
    limit.rlim_cur = bytes;
    applied_ = setrlimit(RLIMIT_FSIZE, &limit) == 0;
  }
  ~FileSizeLimit() {
    // The limit goes back first and the handler second, so there is no moment with the low limit
    // and the deadly signal together. The limit counts for every file of the process, a redirected
    // test log included, so keep the object's scope short.
    setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, oldHandler_);
  }
  bool applied() const { return applied_; }

 private:
  rlimit saved_{};
  void (*oldHandler_)(int) = nullptr;
  bool applied_ = false;
};

// cairo's PDF surface reported success when the write of the file's last part failed (the
// fonts, the cross reference table, the trailer), so a PDF cut short on a full disk was taken
// for a picture. Every format now fails when the very last byte cannot be written.
TEST(CairoFiles, WriteThatFailsAtTheLastByteFailsFinish) {
  const struct {
    RenderFormat format;
    const char* name;
  } cases[] = {{RenderFormat::Png, "last-byte.png"},
               {RenderFormat::Svg, "last-byte.svg"},
               {RenderFormat::Pdf, "last-byte.pdf"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = OutputPath(c.name);
    int writeError = 0;
    // The first run, without a limit, finds the full size; the second writes the same scene to the
    // same path with one byte less allowed. This relies on both runs giving files of equal length.
    ASSERT_TRUE(WriteScene(c.format, path, writeError));
    EXPECT_EQ(writeError, 0);
    const auto size = std::filesystem::file_size(path);
    ASSERT_GT(size, 1000u);
    {
      FileSizeLimit limit(size - 1);
      ASSERT_TRUE(limit.applied());
      EXPECT_FALSE(WriteScene(c.format, path, writeError));
    }
    EXPECT_EQ(writeError, EFBIG) << std::strerror(writeError);
    // All bytes but the last arrived, which shows that the failure came at the very end and not
    // earlier.
    EXPECT_EQ(std::filesystem::file_size(path), size - 1);
    std::remove(path.c_str());
  }
}

// /dev/full takes no byte: every format says so with ENOSPC, the reason a full disk gives.
TEST(CairoFiles, FullDeviceFailsFinishWithNoSpace) {
  // The device does not exist on every system, and without it the test has nothing to say.
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  for (RenderFormat format : {RenderFormat::Png, RenderFormat::Svg, RenderFormat::Pdf}) {
    SCOPED_TRACE(static_cast<int>(format));
    int writeError = 0;
    EXPECT_FALSE(WriteScene(format, "/dev/full", writeError));
    EXPECT_EQ(writeError, ENOSPC) << std::strerror(writeError);
  }
}

TEST(CairoFiles, ImpossibleSizesGiveNoSurface) {
  EXPECT_EQ(RenderSurface::Create(RenderFormat::Png, -1, 10, ""), nullptr);
  EXPECT_EQ(RenderSurface::Create(RenderFormat::Png, 10, -1, ""), nullptr);
  // cairo's image surfaces end at 32767 pixels a side, so a width of 100000 is refused.
  EXPECT_EQ(RenderSurface::Create(RenderFormat::Png, 100000, 10, ""), nullptr);
}

TEST(CairoFiles, ProbeOnlyPngFinishesWithoutAFile) {
  auto surface = RenderSurface::Create(RenderFormat::Png, 10, 10, "");
  ASSERT_NE(surface, nullptr);
  DrawScene(surface->GetCanvas(), 10, 10);
  EXPECT_TRUE(surface->Finish());
  EXPECT_EQ(surface->WriteError(), 0);
}

}  // namespace
