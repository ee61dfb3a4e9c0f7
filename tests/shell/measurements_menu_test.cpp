// Ansicht -> "Messwerte" in the window: off unless switched on, remembered in the profile, and
// the figures of the Bode plot in the panel and on the magnitude chart while it is on.

#include <gtest/gtest.h>
#include <wx/menu.h>

#include <string>

#include "app/shell/main_frame.h"
#include "app/shell/shell_context.h"
#include "app/shell/shell_resources.h"
#include "app/shell/view_switches.h"
#include "shell_test_support.h"

namespace {

using namespace shell_test;

class MeasurementsMenu : public ShellFixture {
 protected:
  void OpenAndPaint(const std::string& path) {
    fake.fileAnswers.push_back(wxString(path));
    const int before = PaintCount();
    ASSERT_TRUE(SendCommand(57601));
    ASSERT_TRUE(WaitForPaint(before));
    ASSERT_TRUE(PumpUntil([&] { return !Session().pendingPath.has_value(); }));
  }
};

// The band-pass: f0 = 1000.3455 Hz and the bandwidth 1 / (pi R2 C) = 200.195 Hz of its formula
// in the panel, "peak" and "-3 dB" on the chart, through Refresh and the next start.
TEST_F(MeasurementsMenu, IsOffUntilSwitchedOnAndRemembered) {
  ASSERT_TRUE(StartApp());
  wxMenuItem* item = Frame().GetMenuBar()->FindItem(kIdMeasurements);
  ASSERT_NE(item, nullptr);
  EXPECT_TRUE(item->IsCheckable());
  EXPECT_FALSE(item->IsChecked());
  EXPECT_FALSE(ReadViewSwitch(App().Profile(), kMeasurementsSetting));
  OpenAndPaint(ExampleFile("active-bandpass.txt"));
  std::size_t paint = RepaintNow();
  EXPECT_FALSE(fake.paints->HasText(paint, "Peak f"));
  EXPECT_FALSE(fake.paints->HasText(paint, "peak"));

  ASSERT_TRUE(SendCommand(kCommandMeasurements));
  EXPECT_TRUE(item->IsChecked());
  EXPECT_TRUE(Settings().measurements);
  EXPECT_TRUE(ReadViewSwitch(App().Profile(), kMeasurementsSetting));
  paint = RepaintNow();
  for (const char* text : {"Peak f", "1000.35 Hz", "200.195 Hz", "peak", "-3 dB"}) {
    EXPECT_TRUE(fake.paints->HasText(paint, text)) << text;
  }
  const int before = PaintCount();
  ASSERT_TRUE(SendCommand(kCommandRefresh));
  ASSERT_TRUE(WaitForPaint(before));
  ASSERT_TRUE(PumpUntil([&] { return !Session().pendingPath; }));
  EXPECT_TRUE(Settings().measurements);
  EXPECT_TRUE(fake.paints->HasText(RepaintNow(), "Peak f"));

  StopApp();
  ASSERT_TRUE(StartApp());
  item = Frame().GetMenuBar()->FindItem(kIdMeasurements);
  ASSERT_NE(item, nullptr);
  EXPECT_TRUE(item->IsChecked());
  OpenAndPaint(ExampleFile("active-bandpass.txt"));
  EXPECT_TRUE(fake.paints->HasText(RepaintNow(), "200.195 Hz"));
  ASSERT_TRUE(SendCommand(kCommandMeasurements));
  EXPECT_FALSE(item->IsChecked());
  EXPECT_FALSE(ReadViewSwitch(App().Profile(), kMeasurementsSetting));
  EXPECT_FALSE(fake.paints->HasText(RepaintNow(), "Peak f"));
}

}  // namespace
