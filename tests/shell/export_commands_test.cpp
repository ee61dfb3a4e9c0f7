// Export and copy from the window: the same pictures and numbers as vizerad-cli.
#include "app/shell/export_commands.h"

#include <sys/resource.h>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/image.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>

#include "app/shell/shell_resources.h"
#include "shell_test_support.h"

namespace shell_test {
namespace {

class ExportCommandsTest : public ShellFixture {
 protected:
  void OpenExample() {
    path = dir.Write("filter.txt", ReadFile(ExampleFile("rc-lowpass.txt")));
    fake.fileAnswers.push_back(wxString(path));
    const int before = PaintCount();
    ASSERT_TRUE(SendCommand(57601));
    ASSERT_TRUE(WaitForPaint(before));
    ASSERT_TRUE(PumpUntil([&] { return Session().loaded && !Session().pendingPath; }));
  }
  void AnswerSaveDialog(const std::string& answer) {
    App().Context().seams.chooseSaveFile = [this, answer](wxWindow*, const wxString& title,
                                                          const wxString&,
                                                          const wxString& suggested) {
      saveTitles.push_back(title);
      suggestedFiles.push_back(suggested);
      return std::optional<wxString>(wxString::FromUTF8(answer));
    };
  }
  // vizerad-cli with the window's client size, mode and source frequency.
  std::string Cli(const std::string& arguments) {
    const std::string out = dir.path() + "/cli.out";
    const std::string command =
        std::string("'") + VIZERAD_CLI_PATH + "' " + arguments + " >'" + out + "' 2>/dev/null";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    return ReadFile(out);
  }
  std::string SizeArgument() {
    return std::to_string(Session().layout.width) + "x" + std::to_string(Session().layout.height);
  }

  TempDir dir;
  std::string path;
  std::vector<wxString> saveTitles;
  std::vector<wxString> suggestedFiles;
};

TEST_F(ExportCommandsTest, PictureIsWhatVizeradCliRendersAtTheClientSize) {
  ASSERT_TRUE(StartApp());
  OpenExample();
  ASSERT_TRUE(View().Interaction().Key(WXK_RIGHT, false));
  const double source = *Settings().sourceFrequency;
  // The PNG has the CLI's bytes. (The CLI's SVG and PDF also carry the run count the CLI's
  // run writes first and the screen covers, so those are compared by their page only.)
  const std::string exported = dir.path() + "/screen.png";
  AnswerSaveDialog(exported);
  ASSERT_TRUE(SendCommand(kCommandExportImage));
  EXPECT_EQ(saveTitles.back(), "Bild exportieren");
  EXPECT_EQ(Frame().StatusBar()->GetStatusText(0), "Bild gespeichert: " + exported);
  const std::string cliPicture = dir.path() + "/cli.png";
  char frequency[64];
  std::snprintf(frequency, sizeof frequency, "%.17g", source);
  Cli("render '" + path + "' -o '" + cliPicture + "' --size " + SizeArgument() +
      " --source-frequency " + frequency);
  const std::string bytes = ReadFile(exported);
  EXPECT_FALSE(bytes.empty());
  EXPECT_TRUE(bytes == ReadFile(cliPicture)) << "the PNGs differ";

  const std::string svg = dir.path() + "/screen.svg";
  AnswerSaveDialog(svg);
  ASSERT_TRUE(SendCommand(kCommandExportImage));
  const std::string svgText = ReadFile(svg);
  EXPECT_EQ(svgText.rfind("<?xml", 0), 0u);
  EXPECT_NE(svgText.find("width=\"" + std::to_string(Session().layout.width) + "px\" height=\"" +
                         std::to_string(Session().layout.height) + "px\""),
            std::string::npos);
  // Without a known ending the picture is a PNG.
  const std::optional<std::string> plain = ExportScreenTo(View(), dir.path() + "/screen").path;
  ASSERT_TRUE(plain.has_value());
  EXPECT_EQ(*plain, dir.path() + "/screen.png");
  EXPECT_EQ(ReadFile(*plain).substr(1, 3), "PNG");
}

TEST_F(ExportCommandsTest, DataIsTheCsvAndJsonOfVizeradCliAnalyse) {
  ASSERT_TRUE(StartApp());
  // Nothing analysed yet: no data, and no dialog.
  AnswerSaveDialog(dir.path() + "/none.csv");
  ASSERT_TRUE(SendCommand(kCommandExportData));
  // The answer was ready, so a dialog would have left its title here.
  EXPECT_TRUE(saveTitles.empty());
  EXPECT_FALSE(std::filesystem::exists(dir.path() + "/none.csv"));

  OpenExample();
  for (const char* format : {"csv", "json"}) {
    SCOPED_TRACE(format);
    // Both rounds send the same command; only the ending of the answered name selects CSV or JSON.
    const std::string exported = dir.path() + "/data." + format;
    AnswerSaveDialog(exported);
    ASSERT_TRUE(SendCommand(kCommandExportData));
    EXPECT_TRUE(ReadFile(exported) == Cli("analyse '" + path + "' --format " + format));
  }
}

// The export wrote the file's own scales: "magnitude_scale": "linear" while "Betrag in dB" was
// checked, and "lin" after the log axis was switched on.
TEST_F(ExportCommandsTest, DataNamesTheScalesTheViewShows) {
  ASSERT_TRUE(StartApp());
  OpenExample();
  ASSERT_TRUE(SendCommand(kCommandMagnitudeInDb));
  ASSERT_TRUE(SendCommand(kCommandLogFrequencyAxis));
  const std::string exported = dir.path() + "/data.json";
  AnswerSaveDialog(exported);
  ASSERT_TRUE(SendCommand(kCommandExportData));
  const std::string json = ReadFile(exported);
  EXPECT_NE(json.find("\"frequency_axis\": \"log\""), std::string::npos);
  EXPECT_NE(json.find("\"magnitude_scale\": \"dB\""), std::string::npos);
  EXPECT_TRUE(json == Cli("analyse '" + path +
                          "' --frequency-axis log --magnitude-scale db --format json"));
}

// The exports wrote with a plain fopen: a failed write left a truncated file in place of the
// old one and said nothing of why.
TEST_F(ExportCommandsTest, FailedExportLeavesTheOldFileAndSaysWhy) {
  ASSERT_TRUE(StartApp());
  OpenExample();
  struct Case {
    const char* name;
    int command;
    const char* failure;
  };
  const Case cases[] = {
      {"data.csv", kCommandExportData, "Daten konnten nicht gespeichert werden"},
      {"screen.png", kCommandExportImage, "Bild konnte nicht gespeichert werden"},
      {"screen.pdf", kCommandExportImage, "Bild konnte nicht gespeichert werden"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string target = dir.Write(c.name, "the old file");
    AnswerSaveDialog(target);
    // No file may grow beyond 64 bytes while the export runs; the signal is ignored so that
    // the write fails with EFBIG instead of ending the program.
    struct sigaction ignore {};
    struct sigaction before {};
    ignore.sa_handler = SIG_IGN;
    ASSERT_EQ(sigaction(SIGXFSZ, &ignore, &before), 0);
    rlimit limit{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &limit), 0);
    const rlimit saved = limit;
    limit.rlim_cur = 64;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
    const bool sent = SendCommand(c.command);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &saved), 0);
    ASSERT_EQ(sigaction(SIGXFSZ, &before, nullptr), 0);
    ASSERT_TRUE(sent);
    EXPECT_EQ(ReadFile(target), "the old file");
    EXPECT_EQ(Frame().StatusBar()->GetStatusText(0).utf8_string(),
              std::string(c.failure) + " (cannot write " + target + ": File too large)");
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
      EXPECT_NE(entry.path().extension(), ".tmp") << "a temporary file was left";
    }
  }
}

TEST_F(ExportCommandsTest, CopyPutsTheScreenAndTheCsvOnTheClipboard) {
  ASSERT_TRUE(StartApp());
  OpenExample();
  wxImage copied;
  wxString text;
  App().Context().seams.putOnClipboard = [&](const wxImage& image, const wxString& csv) {
    copied = image;
    text = csv;
    return true;
  };
  ASSERT_TRUE(SendCommand(57634));
  ASSERT_TRUE(copied.IsOk());
  EXPECT_EQ(copied.GetWidth(), Session().layout.width);
  EXPECT_EQ(copied.GetHeight(), Session().layout.height);
  EXPECT_TRUE(text.utf8_string() == Cli("analyse '" + path + "'"));
  // The picture is the rendered screen's pixels: compare with the CLI's PNG.
  const std::string png = dir.path() + "/cli.png";
  Cli("render '" + path + "' -o '" + png + "' --size " + SizeArgument());
  const std::optional<Picture> picture = Picture::Load(png);
  ASSERT_TRUE(picture.has_value());
  int differing = 0;
  for (int y = 0; y < picture->height(); y += 7) {
    for (int x = 0; x < picture->width(); x += 7) {
      const std::uint32_t expected = picture->At(x, y);
      const std::uint32_t actual = (std::uint32_t(copied.GetRed(x, y)) << 16) |
                                   (std::uint32_t(copied.GetGreen(x, y)) << 8) |
                                   copied.GetBlue(x, y);
      if (expected != actual) ++differing;
    }
  }
  EXPECT_EQ(differing, 0);
}

// The window's own clipboard path, not the seam: after Ctrl+C the toolkit's clipboard offers a
// bitmap of the screen's size and the CSV as text.
TEST_F(ExportCommandsTest, CopyReachesTheToolkitsClipboard) {
  ASSERT_TRUE(StartApp());
  OpenExample();
  App().Context().seams.putOnClipboard = DefaultShellSeams().putOnClipboard;
  ASSERT_TRUE(SendCommand(57634));
  ASSERT_TRUE(wxTheClipboard->Open());
  wxTextDataObject text;
  wxBitmapDataObject bitmap;
  const bool haveText =
      wxTheClipboard->IsSupported(wxDF_UNICODETEXT) && wxTheClipboard->GetData(text);
  const bool haveBitmap =
      wxTheClipboard->IsSupported(wxDF_BITMAP) && wxTheClipboard->GetData(bitmap);
  wxTheClipboard->Close();
  ASSERT_TRUE(haveText);
  EXPECT_TRUE(text.GetText().utf8_string() == Cli("analyse '" + path + "'"));
  ASSERT_TRUE(haveBitmap);
  EXPECT_EQ(bitmap.GetBitmap().GetWidth(), Session().layout.width);
  EXPECT_EQ(bitmap.GetBitmap().GetHeight(), Session().layout.height);
}

// Before a file was analysed there is nothing to export or copy: no save dialog, nothing on
// the clipboard, and the data export says why in the message pane.
TEST(ExportCommandsOnAView, NothingAnalysedAsksForNoFileAndCopiesNothing) {
  FakeView view;
  int dialogs = 0;
  view.seams.chooseSaveFile = [&](wxWindow*, const wxString&, const wxString&, const wxString&) {
    ++dialogs;
    return std::optional<wxString>();
  };
  int clipboards = 0;
  view.seams.putOnClipboard = [&](const wxImage&, const wxString&) { return ++clipboards > 0; };

  ExportDataCommand(view);
  EXPECT_EQ(dialogs, 0);
  EXPECT_EQ(view.statusTexts, std::vector<std::string>{"Keine Ergebnisse: zuerst eine Datei \xF6"
                                                       "ffnen"});
  EXPECT_FALSE(CopyScreen(view));
  EXPECT_EQ(clipboards, 0);
}

}  // namespace
}  // namespace shell_test
