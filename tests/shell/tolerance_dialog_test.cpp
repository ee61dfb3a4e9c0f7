// Ansicht -> "Toleranzen...": the dialog's choice draws the band of the runs behind the Bode
// curves, a list the file cannot take is refused in the dialog, and "Zurücksetzen" returns to
// the one curve.

#include "app/shell/tolerance_dialog.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "app/shell/shell_resources.h"
#include "charts/curve_band.h"
#include "shell_test_support.h"

namespace shell_test {
namespace {

class ShellTolerances : public ShellFixture {
 protected:
  void OpenAndPaint(const std::string& path) {
    fake.fileAnswers.push_back(wxString(path));
    const int before = PaintCount();
    ASSERT_TRUE(SendCommand(57601));
    ASSERT_TRUE(WaitForPaint(before));
    ASSERT_TRUE(PumpUntil([&] { return !Session().pendingPath.has_value(); }));
  }
  // The band's calls in a paint: filled columns and run lines.
  std::pair<int, int> BandCalls(std::size_t paint) const {
    int fills = 0;
    int lines = 0;
    for (const DrawCall& call : fake.paints->paints[paint]) {
      if (call.color == kBandFillColor) ++fills;
      if (call.color == kBandLineColor && call.kind == DrawCall::Kind::Polyline) ++lines;
    }
    return {fills, lines};
  }
  // Runs the command with the dialog filled in by `fill`.
  void Tolerances(std::function<void(ToleranceDialog&)> fill) {
    fake.inspectDialog = [fill](wxDialog& dialog) {
      auto* tolerances = dynamic_cast<ToleranceDialog*>(&dialog);
      ASSERT_NE(tolerances, nullptr);
      fill(*tolerances);
    };
    ASSERT_TRUE(SendCommand(kCommandTolerances));
    fake.inspectDialog = nullptr;
  }
};

TEST_F(ShellTolerances, TheDialogsChoiceDrawsTheBandAndResetReturnsToTheOneCurve) {
  ASSERT_TRUE(StartApp());
  OpenAndPaint(ExampleFile("active-bandpass.txt"));
  EXPECT_EQ(BandCalls(RepaintNow()), std::pair(0, 0));

  // A name the file lacks: the reason stands in the dialog and nothing changes.
  std::string reason;
  Tolerances([&](ToleranceDialog& dialog) {
    dialog.List()->SetValue("R9=5%");
    EXPECT_FALSE(dialog.Accept());
    reason = dialog.Message()->GetLabel().utf8_string();
  });
  EXPECT_EQ(reason, "'R9' names no element of the file");
  EXPECT_FALSE(Settings().tolerances.has_value());
  Tolerances([&](ToleranceDialog& dialog) {
    dialog.Runs()->SetValue("10001");
    EXPECT_FALSE(dialog.Accept());
    reason = dialog.Message()->GetLabel().utf8_string();
  });
  EXPECT_EQ(reason, "the runs are a number from 1 to 10000");
  EXPECT_FALSE(Settings().tolerances.has_value());

  // Taken: the band of 12 Gaussian runs, the view's until cleared.
  Tolerances([&](ToleranceDialog& dialog) {
    dialog.List()->SetValue("R=5%,C=10%");
    dialog.Runs()->SetValue("12");
    dialog.Distribution()->SetSelection(1);
    dialog.Seed()->SetValue("7");
    EXPECT_TRUE(dialog.Accept());
  });
  ASSERT_TRUE(Settings().tolerances.has_value());
  EXPECT_EQ(*Settings().tolerances,
            (ToleranceSettings{"R=5%,C=10%", 12, ToleranceDistribution::Gauss, 7}));
  const auto [fills, lines] = BandCalls(RepaintNow());
  EXPECT_GT(fills, 600);
  EXPECT_EQ(lines, 2 * 12);

  // The dialog shows the view's tolerances; Refresh reads the file anew and keeps them.
  Tolerances([&](ToleranceDialog& dialog) {
    EXPECT_EQ(dialog.List()->GetValue(), "R=5%,C=10%");
    EXPECT_EQ(dialog.Runs()->GetValue(), "12");
    EXPECT_EQ(dialog.Distribution()->GetSelection(), 1);
    EXPECT_EQ(dialog.Seed()->GetValue(), "7");
  });
  const int before = PaintCount();
  ASSERT_TRUE(SendCommand(kCommandRefresh));
  ASSERT_TRUE(WaitForPaint(before));
  ASSERT_TRUE(PumpUntil([&] { return !Session().pendingPath; }));
  EXPECT_EQ(BandCalls(RepaintNow()).second, 2 * 12);

  Tolerances([](ToleranceDialog& dialog) { dialog.Clear(); });
  EXPECT_FALSE(Settings().tolerances.has_value());
  EXPECT_EQ(BandCalls(RepaintNow()), std::pair(0, 0));
}

}  // namespace
}  // namespace shell_test
