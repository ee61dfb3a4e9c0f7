// The impedance view: its curves against vizerad-cli two-port's Zin and Zout at the same points
// and against the closed forms of an RC low-pass, the readout under the mouse on them, and the
// view as vizerad-cli render --impedances draws it.

#include "app/impedance_view.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "app/readout.h"
#include "app/shown_model.h"
#include "app/view_settings.h"
#include "in_process_cli.h"

namespace fs = std::filesystem;

namespace {

const fs::path kExamples = fs::path(VIZERAD_SOURCE_DIR) / "examples";

struct Shown {
  AnalysisModel file;
  ViewSettings settings;
  ExploredModelCache cache;
};

// The file as the window shows it with the impedance view on, the frequency axis and source
// frequency as given ("" keeps the file's).
void Show(Shown& shown, const std::string& name, FrequencyAxis axis, double source) {
  shown.file.Analyse((kExamples / name).string());
  shown.settings = ViewSettingsFromFile(shown.file.network());
  shown.settings.frequencyAxis = axis;
  if (source > 0) shown.settings.sourceFrequency = source;
  shown.settings.impedances = true;
}

// The phase difference brought into -180 ... 180: the view unwraps its phases on the log axis.
double PhaseDifference(double a, double b) {
  return std::remainder(a - b, 360.0);
}

TEST(ImpedanceView, CurvesAreTheTwoPortCommandsZinAndZoutAtTheSamePoints) {
  struct Case {
    const char* file;
    FrequencyAxis axis;
    double source;  // 0: the file's
    const char* options;
  };
  const Case cases[] = {
      {"common-emitter.txt", FrequencyAxis::Linear, 0, "--frequency-axis lin"},
      {"common-emitter.txt", FrequencyAxis::Logarithmic, 0, "--frequency-axis log"},
      {"amplifier.txt", FrequencyAxis::Logarithmic, 0, "--frequency-axis log"},
      {"two-stage-amplifier.txt", FrequencyAxis::Linear, 0, "--frequency-axis lin"},
      {"rc-lowpass.txt", FrequencyAxis::Logarithmic, 2500, "--frequency-axis log"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " " + c.options);
    Shown shown;
    Show(shown, c.file, c.axis, c.source);
    const ShownModel model = ShowModel(shown.file, shown.settings, shown.cache, 1);
    const ImpedanceCurves curves = ShownImpedanceCurves(model.model, shown.settings);

    std::vector<std::string> arguments = {"two-port", (kExamples / c.file).string(), "--format",
                                          "json"};
    std::istringstream options(c.options);
    for (std::string word; options >> word;) arguments.push_back(word);
    if (c.source > 0) {
      arguments.push_back("--source-frequency");
      arguments.push_back(std::to_string(static_cast<int>(c.source)));
    }
    const CliRun run = RunWith(arguments);
    ASSERT_EQ(run.status, 0) << run.err;
    const nlohmann::json points = nlohmann::json::parse(run.out)["points"];
    // The curves hold the sweep's points; the command prints the source frequency's last.
    ASSERT_EQ(curves.zin.magnitudeCurve.size() + 1, points.size());
    ASSERT_EQ(curves.zout.phaseCurve.size() + 1, points.size());
    const auto z = [](const nlohmann::json& point, const char* name) {
      const std::string n = name;
      return std::complex<double>(point[n + "_re"].get<double>(), point[n + "_im"].get<double>());
    };
    for (std::size_t k = 0; k + 1 < points.size(); ++k) {
      const std::complex<double> zin = z(points[k], "zin");
      const std::complex<double> zout = z(points[k], "zout");
      const double f = points[k]["frequency_hz"].get<double>();
      EXPECT_EQ(curves.zin.magnitudeCurve[k].x, f) << k;
      EXPECT_EQ(curves.zout.phaseCurve[k].x, f) << k;
      EXPECT_NEAR(curves.zin.magnitudeCurve[k].y, std::abs(zin), 1e-12 * std::abs(zin)) << k;
      EXPECT_NEAR(curves.zout.magnitudeCurve[k].y, std::abs(zout), 1e-12 * std::abs(zout)) << k;
      EXPECT_NEAR(
          PhaseDifference(curves.zin.phaseCurve[k].y, std::arg(zin) * 180 / std::numbers::pi), 0,
          1e-9)
          << k;
      EXPECT_NEAR(
          PhaseDifference(curves.zout.phaseCurve[k].y, std::arg(zout) * 180 / std::numbers::pi), 0,
          1e-9)
          << k;
    }
    const nlohmann::json& source = points.back();
    EXPECT_EQ(curves.zinAtSource.re, source["zin_re"].get<double>());
    EXPECT_EQ(curves.zinAtSource.im, source["zin_im"].get<double>());
    EXPECT_EQ(curves.zoutAtSource.re, source["zout_re"].get<double>());
    EXPECT_EQ(curves.zoutAtSource.im, source["zout_im"].get<double>());
  }
}

// R = 1 kOhm from node 1 to node 2, C = 1 uF at node 2, no load and an ideal source:
// Zin = R + 1/(jwC), Zout = R || 1/(jwC) = R / (1 + jwRC).
TEST(ImpedanceView, RcLowPassFollowsItsClosedForms) {
  Shown shown;
  Show(shown, "rc-lowpass.txt", FrequencyAxis::Logarithmic, 0);
  const ShownModel model = ShowModel(shown.file, shown.settings, shown.cache, 1);
  const ImpedanceCurves curves = ShownImpedanceCurves(model.model, shown.settings);
  ASSERT_FALSE(curves.zin.magnitudeCurve.empty());
  constexpr double R = 1000.0;
  constexpr double C = 1e-6;
  for (std::size_t k = 0; k < curves.zin.magnitudeCurve.size(); ++k) {
    const double f = curves.zin.magnitudeCurve[k].x;
    const double w = 2 * std::numbers::pi * f;
    const std::complex<double> zin = R + 1.0 / std::complex<double>(0, w * C);
    const std::complex<double> zout = R / std::complex<double>(1, w * R * C);
    SCOPED_TRACE(f);
    // The engine's 2 pi is 2 x 3.14159265: relative errors of about 1e-9.
    EXPECT_NEAR(curves.zin.magnitudeCurve[k].y, std::abs(zin), 1e-7 * std::abs(zin));
    EXPECT_NEAR(curves.zout.magnitudeCurve[k].y, std::abs(zout), 1e-7 * std::abs(zout));
    EXPECT_NEAR(curves.zin.phaseCurve[k].y, std::arg(zin) * 180 / std::numbers::pi, 1e-5);
    EXPECT_NEAR(curves.zout.phaseCurve[k].y, std::arg(zout) * 180 / std::numbers::pi, 1e-5);
  }
  // At the corner 1/(2 pi RC) = 159.155 Hz (the file's source): |Zin| = sqrt 2 kOhm at -45
  // degrees, |Zout| = kOhm / sqrt 2 at -45 degrees.
  EXPECT_NEAR(std::hypot(curves.zinAtSource.re, curves.zinAtSource.im), 1414.2136, 1e-3);
  EXPECT_NEAR(std::hypot(curves.zoutAtSource.re, curves.zoutAtSource.im), 707.10678, 1e-3);
}

// The readout reads |Zin|, |Zout| and their phases off the impedance view's curves, in ohms or
// dB ohm, and writes them with their names.
TEST(ImpedanceView, ReadoutReadsTheImpedanceCurves) {
  for (const MagnitudeScale scale : {MagnitudeScale::Linear, MagnitudeScale::Decibel}) {
    const bool db = scale == MagnitudeScale::Decibel;
    SCOPED_TRACE(db ? "dB" : "linear");
    Shown shown;
    Show(shown, "rc-lowpass.txt", FrequencyAxis::Logarithmic, 0);
    shown.settings.magnitudeScale = scale;
    const ShownModel model = ShowModel(shown.file, shown.settings, shown.cache, 1);
    const std::optional<Readout> readout = ReadoutAtFrequency(model.model, shown.settings, 159.155);
    ASSERT_TRUE(readout.has_value());
    ASSERT_TRUE(readout->impedances.has_value());
    const Readout::Impedances& z = *readout->impedances;
    const double zin = db ? 20 * std::log10(1414.2136) : 1414.2136;
    const double zout = db ? 20 * std::log10(707.10678) : 707.10678;
    // Read off the monotone curve between two of the 400 points.
    EXPECT_NEAR(z.zinMagnitude, zin, db ? 0.01 : 1.0);
    EXPECT_NEAR(z.zoutMagnitude, zout, db ? 0.01 : 1.0);
    EXPECT_NEAR(z.zinPhaseDeg, -45.0, 0.05);
    EXPECT_NEAR(z.zoutPhaseDeg, -45.0, 0.05);
    const std::vector<std::string> lines = ReadoutLines(*readout);
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0], "f = 159.16 Hz");
    EXPECT_EQ(lines[1].rfind(db ? "|Zin| = 63.01" : "|Zin| = 1.414", 0), 0u) << lines[1];
    EXPECT_NE(lines[1].find(db ? " dBOhm" : " kOhm"), std::string::npos) << lines[1];
    EXPECT_EQ(lines[2].rfind(db ? "|Zout| = 56.99" : "|Zout| = 707.", 0), 0u) << lines[2];
    EXPECT_EQ(lines[3].rfind("phi Zin = -45.0", 0), 0u) << lines[3];
    EXPECT_EQ(lines[4].rfind("phi Zout = -45.0", 0), 0u) << lines[4];

    // Under the mouse in the middle of the mode-0 magnitude and phase charts: the same curves
    // read at the pointer's frequency.
    const ScreenLayout layout = MakeScreenLayout(756, 468);
    for (const int py : {120, 330}) {
      SCOPED_TRACE(py);
      const std::optional<Readout> under = ReadoutAt(layout, model.model, shown.settings, 200, py);
      ASSERT_TRUE(under.has_value());
      ASSERT_TRUE(under->impedances.has_value());
      const std::optional<Readout> there =
          ReadoutAtFrequency(model.model, shown.settings, under->x);
      ASSERT_TRUE(there.has_value());
      EXPECT_EQ(under->impedances->zinMagnitude, there->impedances->zinMagnitude);
      EXPECT_EQ(under->impedances->zoutPhaseDeg, there->impedances->zoutPhaseDeg);
    }
  }
}

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The picture of the view: its chart titles, the legend, the ohm caption and the panel's rows
// in the PDF's texts; without --impedances the Bode charts of H as before.
TEST(RenderCommand, ImpedancesDrawTheImpedanceView) {
  if (std::system("command -v pdftotext >/dev/null 2>&1") != 0) {
    GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
  }
  const fs::path scratch = fs::temp_directory_path() / "vizerad-impedance-view-test";
  fs::create_directories(scratch);
  const auto texts = [&](std::vector<std::string> options) {
    const fs::path out = scratch / "view.pdf";
    std::vector<std::string> arguments = {"render",
                                          (kExamples / "common-emitter.txt").string(),
                                          "-o",
                                          out.string(),
                                          "--frequency-axis",
                                          "log"};
    arguments.insert(arguments.end(), options.begin(), options.end());
    const CliRun run = RunWith(arguments);
    EXPECT_EQ(run.status, 0) << run.err;
    const fs::path text = scratch / "view.txt";
    EXPECT_EQ(
        std::system(("pdftotext -raw '" + out.string() + "' '" + text.string() + "'").c_str()), 0);
    return ReadAll(text);
  };
  const std::string view = texts({"--impedances"});
  const std::string db = texts({"--impedances", "--magnitude-scale", "dB"});
  const std::string plain = texts({});
  // Zin = 2.62 kOhm at -7.29 degrees, Zout = 4.53 kOhm at -0.22 degrees at 1 kHz: h11 = 2.7k
  // less h12 h21 / (h22 + 1/4.7k + 1/10k) = 95 Ohm, and 4.7k || 1/(h22 - h12 h21 / (h11 + 600)).
  for (const char* part :
       {"Impedance phase", "Zin", "Zout", "|Z| in [", "2.62 k", ", -7.29", "4.53 k", ", -0.22"}) {
    EXPECT_NE(view.find(part), std::string::npos) << part;
    EXPECT_EQ(plain.find(part), std::string::npos) << part;
  }
  // The ohm sign is the "Symbol" face's Omega, whose code the PDF's text keeps: "W".
  EXPECT_NE(view.find("2.62 kW, -7.29"), std::string::npos);
  EXPECT_NE(view.find("Common-emitter stage"), std::string::npos);
  EXPECT_NE(db.find("|Z| in [dBW]"), std::string::npos);
  EXPECT_NE(plain.find("Magnitude"), std::string::npos);
  EXPECT_NE(plain.find("|H(jw)| in ["), std::string::npos);
  EXPECT_EQ(view.find("|H(jw)|"), std::string::npos);
  fs::remove_all(scratch);
}

}  // namespace
