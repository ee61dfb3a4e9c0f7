// vizerad-cli measure, and the figures analyse's JSON carries: the band-pass and the low-pass
// of the examples, a zoom, the null figures, the options and the errors.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/bode_values.h"
#include "app/analysis_model.h"
#include "app/output/result_formats.h"
#include "in_process_cli.h"

namespace {

const std::string kExamples = std::string(VIZERAD_SOURCE_DIR) + "/examples/";
const std::string kBandPass = kExamples + "active-bandpass.txt";
const std::string kLowPass = kExamples + "rc-lowpass.txt";

CliRun Measure(std::vector<std::string> arguments) {
  return RunWith(arguments);
}

nlohmann::ordered_json Json(const CliRun& run) {
  EXPECT_EQ(run.status, 0) << run.err;
  return nlohmann::ordered_json::parse(run.out);
}

// The value of a line of the text table, after its label.
std::string TextValue(const std::string& text, const std::string& label) {
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind(label, 0) == 0 && line.size() > 22 && line[label.size()] == ' ') {
      return line.substr(line.find_first_not_of(' ', label.size()));
    }
  }
  return "(no line " + label + ")";
}

// The band-pass: f0 = 1000.3455 Hz and the bandwidth 1 / (pi R2 C) = 200.1949 Hz of its formula
// (as the analysis tests hold them to 1e-6), the JSON's members in their order, the text's lines
// with their units.
TEST(MeasureCommand, BandPassAsJsonAndAsText) {
  const nlohmann::ordered_json json = Json(Measure({"measure", kBandPass, "--format", "json"}));
  std::vector<std::string> keys;
  for (const auto& item : json.items()) keys.push_back(item.key());
  EXPECT_EQ(keys, (std::vector<std::string>{"file", "range_hz", "peak", "lower_3db_hz",
                                            "upper_3db_hz", "bandwidth_hz", "q", "unity_gain_hz",
                                            "phase_180_hz", "slope_db_per_decade"}));
  EXPECT_EQ(json["file"], kBandPass);
  EXPECT_EQ(json["range_hz"], nlohmann::json::parse("[10.0, 100000.0]"));
  EXPECT_NEAR(json["peak"]["frequency_hz"].get<double>(), 1000.3455355838728, 1e-3);
  EXPECT_EQ(json["peak"]["at_edge"], false);
  EXPECT_NEAR(json["bandwidth_hz"].get<double>(), 200.19489719969354, 2e-4);
  EXPECT_EQ(json["unity_gain_hz"].size(), 2u);
  EXPECT_EQ(json["phase_180_hz"].size(), 1u);
  EXPECT_NEAR(json["slope_db_per_decade"]["start"].get<double>(), 20.0, 0.01);

  const CliRun text = Measure({"measure", kBandPass});
  ASSERT_EQ(text.status, 0) << text.err;
  EXPECT_EQ(text.err, "");
  const auto digits = [](double value) {
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.10g", value);
    return std::string(buffer);
  };
  EXPECT_EQ(TextValue(text.out, "Range"), "10 ... 100000 Hz");
  EXPECT_EQ(TextValue(text.out, "Peak frequency"),
            digits(json["peak"]["frequency_hz"].get<double>()) + " Hz");
  EXPECT_EQ(TextValue(text.out, "Peak magnitude in dB"),
            digits(json["peak"]["magnitude_db"].get<double>()) + " dB");
  EXPECT_EQ(TextValue(text.out, "Peak at an edge"), "no");
  EXPECT_EQ(TextValue(text.out, "Bandwidth"), digits(json["bandwidth_hz"].get<double>()) + " Hz");
  EXPECT_EQ(TextValue(text.out, "Q"), digits(json["q"].get<double>()));
  EXPECT_EQ(TextValue(text.out, "0 dB crossings"),
            digits(json["unity_gain_hz"][0].get<double>()) + ", " +
                digits(json["unity_gain_hz"][1].get<double>()) + " Hz");
  EXPECT_EQ(TextValue(text.out, "-180\xC2\xB0 crossings"),
            digits(json["phase_180_hz"][0].get<double>()) + " Hz");
  EXPECT_EQ(TextValue(text.out, "Slope at the end"),
            digits(json["slope_db_per_decade"]["end"].get<double>()) + " dB/decade");
}

// The low-pass has no lower corner, no Q and no crossings: null and [] in the JSON, "–" in the
// text; its bandwidth is its upper corner.
TEST(MeasureCommand, AbsentFiguresAreNullEmptyOrADash) {
  const nlohmann::ordered_json json = Json(Measure({"measure", kLowPass, "--format", "json"}));
  EXPECT_TRUE(json["lower_3db_hz"].is_null());
  EXPECT_TRUE(json["q"].is_null());
  EXPECT_EQ(json["unity_gain_hz"], nlohmann::json::array());
  EXPECT_EQ(json["phase_180_hz"], nlohmann::json::array());
  EXPECT_EQ(json["bandwidth_hz"], json["upper_3db_hz"]);
  EXPECT_EQ(json["peak"]["at_edge"], true);
  const CliRun text = Measure({"measure", kLowPass, "--format", "text"});
  for (const char* label :
       {"Lower -3 dB corner", "Q", "0 dB crossings", "-180\xC2\xB0 crossings"}) {
    EXPECT_EQ(TextValue(text.out, label), "\xE2\x80\x93") << label;
  }
  EXPECT_EQ(TextValue(text.out, "Peak at an edge"), "yes");
}

// --range measures the zoom alone: inside the band-pass's corners there are none, and the peak
// is the one of the whole range; --frequency-axis lin sweeps another grid with the same figures.
TEST(MeasureCommand, ZoomAndScaleOptionsAreAnalysesOptions) {
  const nlohmann::ordered_json whole = Json(Measure({"measure", kBandPass, "--format", "json"}));
  const nlohmann::ordered_json zoom =
      Json(Measure({"measure", kBandPass, "--format", "json", "--range", "950:1.05k"}));
  EXPECT_EQ(zoom["range_hz"], nlohmann::json::parse("[950.0, 1050.0]"));
  EXPECT_TRUE(zoom["lower_3db_hz"].is_null());
  EXPECT_TRUE(zoom["upper_3db_hz"].is_null());
  EXPECT_TRUE(zoom["bandwidth_hz"].is_null());
  EXPECT_EQ(zoom["unity_gain_hz"], nlohmann::json::array());
  EXPECT_NEAR(
      zoom["peak"]["frequency_hz"].get<double>() / whole["peak"]["frequency_hz"].get<double>(), 1.0,
      1e-9);
  const nlohmann::ordered_json linear =
      Json(Measure({"measure", kBandPass, "--format", "json", "--frequency-axis", "lin"}));
  for (const char* key : {"lower_3db_hz", "upper_3db_hz", "bandwidth_hz", "q"}) {
    EXPECT_NEAR(linear[key].get<double>() / whole[key].get<double>(), 1.0, 1e-9) << key;
  }
}

TEST(MeasureCommand, UsageAndFileErrors) {
  struct Case {
    std::vector<std::string> arguments;
    int status;
    std::string err;
  };
  const std::vector<Case> cases = {
      {{"measure"}, 2, "vizerad-cli: no FILE given\nsee vizerad-cli --help\n"},
      {{"measure", kBandPass, "--format", "csv"},
       2,
       "vizerad-cli: unknown format 'csv'\nsee vizerad-cli --help\n"},
      {{"measure", kBandPass, "--format"},
       2,
       "vizerad-cli: --format needs text or json\nsee vizerad-cli --help\n"},
      {{"measure", kBandPass, kLowPass},
       2,
       "vizerad-cli: more than one FILE given\nsee vizerad-cli --help\n"},
      {{"measure", kBandPass, "--range", "2k:1k"},
       2,
       "vizerad-cli: --range needs F1:F2 in Hz with 0 < F1 < F2, such as 100:10k (unit letters p "
       "n u m k M G)\nsee vizerad-cli --help\n"},
  };
  for (const Case& c : cases) {
    const CliRun run = Measure(c.arguments);
    EXPECT_EQ(run.status, c.status) << c.arguments.size();
    EXPECT_EQ(run.err, c.err);
    EXPECT_EQ(run.out, "");
  }
  const CliRun missing = Measure({"measure", kExamples + "no-such-file.txt"});
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.out.rfind("\n\nErrorcode: 1 ", 0), 0u) << missing.out;
}

// analyse --format json carries measure's object as "measurements" after the points, and the
// other members are the JSON of before; jsonl carries it in every file's object; the CSV has no
// trace of it.
TEST(AnalyseMeasurements, JsonAndJsonLinesCarryTheFiguresAndTheOtherMembersStay) {
  nlohmann::ordered_json analysed = Json(Measure({"analyse", kBandPass, "--format", "json"}));
  nlohmann::ordered_json measured = Json(Measure({"measure", kBandPass, "--format", "json"}));
  measured.erase("file");
  measured.erase("range_hz");
  EXPECT_EQ(analysed["measurements"], measured);
  analysed.erase("measurements");
  AnalysisModel model;
  model.Analyse(kBandPass);
  const BodeValues bode = ComputeBodeValues(model.network(), model.matrices(), model.results());
  EXPECT_EQ(analysed.dump(2) + "\n", FormatJson(model.network(), model.results(), bode));

  const CliRun lines = Measure({"analyse", kBandPass, kLowPass, "--format", "jsonl"});
  ASSERT_EQ(lines.status, 0) << lines.err;
  std::istringstream stream(lines.out);
  std::string line;
  ASSERT_TRUE(std::getline(stream, line));
  EXPECT_EQ(nlohmann::ordered_json::parse(line)["measurements"], measured);
  ASSERT_TRUE(std::getline(stream, line));
  EXPECT_TRUE(nlohmann::ordered_json::parse(line)["measurements"]["lower_3db_hz"].is_null());

  const CliRun csv = Measure({"analyse", kBandPass});
  EXPECT_EQ(csv.out, FormatCsv(model.results(), bode));
}

// render --measurements draws what the window's "Messwerte" shows: the panel's figures (the
// band-pass's f0 and bandwidth of its formula) and the chart's labels; without it the picture
// has none of them.
TEST(RenderCommand, MeasurementsPutTheFiguresIntoThePicture) {
  if (std::system("command -v pdftotext >/dev/null 2>&1") != 0) {
    GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
  }
  const std::filesystem::path scratch =
      std::filesystem::temp_directory_path() / ("vizerad-measure-" + std::to_string(::getpid()));
  std::filesystem::create_directories(scratch);
  const auto texts = [&](const std::vector<std::string>& options) {
    const std::string out = (scratch / "screen.pdf").string();
    std::vector<std::string> arguments = {"render", kBandPass, "-o", out};
    arguments.insert(arguments.end(), options.begin(), options.end());
    const CliRun run = Measure(arguments);
    EXPECT_EQ(run.status, 0) << run.err;
    const std::string text = (scratch / "screen.txt").string();
    EXPECT_EQ(std::system(("pdftotext -raw '" + out + "' '" + text + "'").c_str()), 0);
    std::ifstream in(text);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
  };
  const std::string on = texts({"--measurements"});
  const std::string off = texts({});
  for (const char* part : {"Peak f", "1000.35 Hz", "200.195 Hz", "peak", "-3 dB"}) {
    EXPECT_NE(on.find(part), std::string::npos) << part;
    EXPECT_EQ(off.find(part), std::string::npos) << part;
  }
  std::filesystem::remove_all(scratch);
}

}  // namespace
