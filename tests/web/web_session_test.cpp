// The page's session: a good run, a bad edit after it (the error with its line, the last good
// screen again), a bad first file (the error screen), and the display mode.

#include "web/web_session.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/error_report.h"

namespace {

namespace fs = std::filesystem;

class RecordingPainter final : public TextPainter {
 public:
  void Draw(RgbaPixels&, RgbaBox& changed, const RgbaBox&, PixelPoint, std::string_view text,
            const Font&, ColorWord) override {
    texts.emplace_back(text);
    changed = RgbaBox{};
  }
  TextExtent Measure(std::string_view text, const Font& font) override {
    return {static_cast<int>(text.size()) * font.height / 2, font.height};
  }
  std::vector<std::string> texts;
};

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A copy of examples/rc-lowpass.txt in a folder of its own, with one text replaced.
class EditedFile {
 public:
  EditedFile()
      : folder_(fs::temp_directory_path() / ("vizerad-web-session-" + std::to_string(::getpid()))) {
    fs::create_directories(folder_);
    original_ = ReadAll(fs::path(VIZERAD_SOURCE_DIR) / "examples" / "rc-lowpass.txt");
  }
  ~EditedFile() { fs::remove_all(folder_); }

  std::string Write(const std::string& from, const std::string& to) {
    std::string text = original_;
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    const fs::path file = folder_ / "rc-lowpass.txt";
    std::ofstream(file, std::ios::binary) << text;
    return file.string();
  }

 private:
  fs::path folder_;
  std::string original_;
};

std::vector<std::uint32_t> Pixels(WebSession& session) {
  return session.canvas()->pixels().words;
}

TEST(WebSession, BadEditKeepsTheLastGoodRunAndReportsItsLine) {
  EditedFile file;
  RecordingPainter painter;
  WebSession session(painter);
  const std::string good = file.Write("2 0 1u", "2 0 1u");
  ASSERT_TRUE(session.Render(&good, 756, 468, -1));
  EXPECT_TRUE(session.loaded());
  EXPECT_FALSE(session.error().present);
  EXPECT_EQ(session.model().results().frequencies.size(), 403u);  // N = 400, plus 3
  const std::vector<std::uint32_t> goodScreen = Pixels(session);

  const std::string bad = file.Write("1 2 1k", "1 2");
  EXPECT_FALSE(session.Render(&bad, 756, 468, -1));
  const WebError& error = session.error();
  EXPECT_TRUE(error.present);
  EXPECT_EQ(error.code, 4);
  EXPECT_EQ(error.consoleLine,
            "Errorcode: 4 String: Config file: resistent specification not correct");
  EXPECT_EQ(error.line, 21);
  EXPECT_EQ(error.detail.rfind(bad + ":21: error: '1 2' has no resistor value", 0), 0u)
      << error.detail;
  EXPECT_TRUE(session.loaded());
  EXPECT_EQ(session.model().results().frequencies.size(), 403u);
  EXPECT_TRUE(Pixels(session) == goodScreen) << "the last good screen is drawn again";

  const std::string fixed = file.Write("2 0 1u", "2 0 2u");
  EXPECT_TRUE(session.Render(&fixed, 756, 468, -1));
  EXPECT_FALSE(session.error().present);
  EXPECT_FALSE(Pixels(session) == goodScreen) << "another capacitor, another curve";
}

TEST(WebSession, BadFirstFileShowsTheErrorScreen) {
  EditedFile file;
  RecordingPainter painter;
  WebSession session(painter);
  const std::string bad = file.Write("1 2 1k", "1 2");
  EXPECT_FALSE(session.Render(&bad, 756, 468, -1));
  EXPECT_FALSE(session.loaded());
  EXPECT_EQ(session.error().line, 21);
  ASSERT_FALSE(painter.texts.empty());
  EXPECT_EQ(painter.texts.back(), kErrorNotice);
}

TEST(WebSession, ModeChoosesTheScreenAndStaysWithoutANewFile) {
  EditedFile file;
  RecordingPainter painter;
  WebSession session(painter);
  const std::string good = file.Write("2 0 1u", "2 0 1u");
  ASSERT_TRUE(session.Render(&good, 756, 468, -1));
  EXPECT_EQ(session.displayMode(), 0);  // the file's /Darstellungsmodus
  ASSERT_TRUE(session.Render(nullptr, 756, 468, 2));
  EXPECT_EQ(session.displayMode(), 2);
  ASSERT_TRUE(session.Render(nullptr, 800, 500, -1));
  EXPECT_EQ(session.displayMode(), 2);
  EXPECT_EQ(session.canvas()->pixels().width, 800);
  EXPECT_EQ(session.canvas()->pixels().height, 500);
  ASSERT_TRUE(session.Render(nullptr, 756, 468, 7));  // no such screen: the mode stays
  EXPECT_EQ(session.displayMode(), 2);
}

}  // namespace
