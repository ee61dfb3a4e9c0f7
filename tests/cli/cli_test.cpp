/*
 * Starts the built vizerad-cli through the shell and checks its exit status, its two output
 * streams and the pictures it writes; FormatNumber and FormatJson are also called directly.
 * RunCliProcess sends both streams to files in a scratch folder of the test process and reads them
 * back into a ProcessResult. Those files are overwritten by the next run, so a result is a copy
 * that outlives it. Tables are cut into lines and numbers and compared with closed formulas or
 * with the JSON of the same circuit, while PNG, SVG and PDF files are checked by their headers and
 * sizes, and PDF text through pdftotext.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <string>

#include "app/output/result_formats.h"
#include "cli/commands.h"

namespace fs = std::filesystem;

namespace {

// Binary mode keeps the bytes of a PNG as they are. A file that cannot be opened gives an empty
// string, which the size and content checks of the callers then reject.
std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

struct ProcessResult {
  int status = -1;
  std::string out;
  std::string err;
};

// Repeated calls in one process return the same folder, since create_directories accepts one that
// exists. Files of earlier tests may therefore still lie in it.
fs::path ScratchDir() {
  fs::path dir = fs::temp_directory_path() / ("vizerad-cli-test-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  return dir;
}

// Runs vizerad-cli with `arguments` (already quoted for the shell) in `directory`.
ProcessResult RunCliProcess(const fs::path& directory, const std::string& arguments) {
  const fs::path scratch = ScratchDir();
  const fs::path outFile = scratch / "stdout.txt";
  const fs::path errFile = scratch / "stderr.txt";
  // VIZERAD_CLI_PATH must be a string literal, as it is joined to its neighbours at compile time.
  // The paths stand in single quotes and so may not contain one themselves. The && keeps the
  // program from running in the wrong folder if cd fails, and /dev/null as input keeps it from
  // waiting on a terminal.
  const std::string command = "cd '" + directory.string() + "' && '" VIZERAD_CLI_PATH "' " +
                              arguments + " >'" + outFile.string() + "' 2>'" + errFile.string() +
                              "' </dev/null";
  // system returns only when the shell has ended, so both output files are complete when they are
  // read below.
  const int raw = std::system(command.c_str());
  ProcessResult run;
  // The raw value is a wait status, not the exit code: on Linux an exit with 2 arrives as 512. If
  // the shell did not end normally, or could not be started, the status becomes -1, which no test
  // expects.
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  run.out = ReadAll(outFile);
  run.err = ReadAll(errFile);
  return run;
}

// The two folders serve as working directories, so the tests can name their circuits by short
// relative paths.
const fs::path kExamples = fs::path(VIZERAD_SOURCE_DIR) / "examples";
const fs::path kTestDir = fs::path(VIZERAD_SOURCE_DIR) / "tests" / "cli";

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(FormatNumber, ShortestRoundTripAndNonFinite) {
  struct Case {
    double value;
    const char* text;
  };
  // The shorter spelling wins: 100000 takes six characters against five for 1e+05, while 1000
  // takes four against five for 1e+03. Negative zero keeps its sign, but a NaN loses it.
  const Case cases[] = {{0.1, "0.1"},       {-45.000000051419995, "-45.000000051419995"},
                        {1e300, "1e+300"},  {100000.0, "1e+05"},
                        {1000.0, "1000"},   {0.0, "0"},
                        {-0.0, "-0"},       {NAN, "nan"},
                        {-NAN, "nan"},      {INFINITY, "inf"},
                        {-INFINITY, "-inf"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(FormatNumber(c.value), c.text);
  }
  // The fixed seed gives the same 2000 patterns in each run, so a failure can be repeated.
  std::mt19937_64 random(42);
  for (int i = 0; i < 2000; ++i) {
    // Random bits, unlike random numbers from a range, spread over the whole span of exponents and
    // both signs.
    std::uint64_t bits = random();
    double value;
    std::memcpy(&value, &bits, sizeof value);
    // Infinities and NaNs are left out because a NaN need not come back with the same bits; their
    // texts are covered by the table above.
    if (!std::isfinite(value)) continue;
    const std::string text = FormatNumber(value);
    const double back = std::strtod(text.c_str(), nullptr);
    // Comparing the bytes is stricter than ==, which would let 0 and -0 pass as equal.
    ASSERT_EQ(std::memcmp(&back, &value, sizeof value), 0) << text;
  }
}

TEST(FormatJson, CircuitNameIsConvertedToUtf8AndEscaped) {
  NetworkDescription network;
  // The name is in Windows-1252. Byte E4 is U+00E4 and becomes C3 A4 in UTF-8; byte 80 is the euro
  // sign, U+20AC, and becomes E2 82 AC. The quotes and the backslash must be escaped, or parsing
  // the result would fail.
  network.circuitName = "Stufe \"A\" \\ Verst\xE4rker \x80";
  SweepResults results;
  results.frequencies = {10.0, 20.0, 15.0};
  // JSON has no spelling for infinity or NaN, so both must come out as null and still leave the
  // document readable.
  results.magnitude = {0.5, INFINITY, NAN};
  results.phaseDeg = {0.0, -90.0, 90.0};
  const nlohmann::json parsed = nlohmann::json::parse(FormatJson(network, results, BodeValues{}));
  EXPECT_EQ(parsed["circuit_name"], "Stufe \"A\" \\ Verst\xC3\xA4rker \xE2\x82\xAC");
  ASSERT_EQ(parsed["points"].size(), 3u);
  EXPECT_TRUE(parsed["points"][1]["magnitude"].is_null());
  EXPECT_TRUE(parsed["points"][2]["magnitude"].is_null());
  EXPECT_EQ(parsed["points"][2]["k"], 2);
  EXPECT_EQ(parsed["points"][1]["phase_deg"], -90.0);
}

TEST(AnalyseCommand, CsvOfTheExample) {
  const ProcessResult run = RunCliProcess(kExamples, "analyse amplifier.txt");
  ASSERT_EQ(run.status, 0) << run.err;
  const std::vector<std::string> lines = Lines(run.out);
  // N = 200: points 0 .. 202.
  ASSERT_EQ(lines.size(), 204u);
  EXPECT_EQ(lines[0],
            "k,frequency_hz,magnitude,phase_deg,magnitude_db,phase_unwrapped_deg,group_delay_s");
  EXPECT_EQ(lines[1].substr(0, 5), "0,10,");
  // k = 201 is the last point of the sweep, at the end frequency. The row after it, k = 202, is
  // the additional point at the source frequency, which is why the frequency falls back to 1000.
  EXPECT_EQ(lines[202].substr(0, 10), "201,1e+05,");
  EXPECT_EQ(lines[203].substr(0, 9), "202,1000,");
  EXPECT_TRUE(run.err.empty());
}

// First-order low-pass: |H| = 1 / sqrt(1 + (wRC)^2), phase = -atan(wRC), with w = 2 pi f.
TEST(AnalyseCommand, CsvValuesOfTheLowPassFollowTheClosedForm) {
  const ProcessResult run = RunCliProcess(kExamples, "analyse rc-lowpass.txt");
  ASSERT_EQ(run.status, 0) << run.err;
  const std::vector<std::string> lines = Lines(run.out);
  ASSERT_EQ(lines.size(), 404u);  // header and N + 3 = 403 points
  // 1 kilohm times 1 microfarad is a time constant of 1 ms.
  const double rc = 1e3 * 1e-6;
  // Row r holds point r - 1, because row 0 is the header: these are the first point, an inner one,
  // the last of the sweep and the one at the source frequency.
  for (const std::size_t row : {1u, 200u, 402u, 403u}) {
    SCOPED_TRACE(lines[row]);
    std::istringstream cells(lines[row]);
    std::string cell;
    std::vector<double> values;
    while (std::getline(cells, cell, ',')) values.push_back(std::strtod(cell.c_str(), nullptr));
    ASSERT_EQ(values.size(), 7u);
    // At about 159.15 Hz, for example, wRC is 1: the magnitude is 0.7071 or -3.01 dB, the phase
    // -45 degrees and the group delay 0.5 ms.
    const double wrc = 2 * M_PI * values[1] * rc;
    EXPECT_NEAR(values[2], 1 / std::sqrt(1 + wrc * wrc), 1e-6);
    EXPECT_NEAR(values[3], -std::atan(wrc) * 180 / M_PI, 1e-5);
    // 20 log10 |H| = -10 log10 (1 + (wRC)^2); a first-order phase needs no unwrapping.
    EXPECT_NEAR(values[4], -10 * std::log10(1 + wrc * wrc), 1e-5);
    // Equality without a tolerance holds because the phase stays between 0 and -90 degrees, so
    // unwrapping has no 360 degree step to add.
    EXPECT_EQ(values[5], values[3]);
    // tau = RC / (1 + (wRC)^2) at an inner point and at the source frequency; the ends are
    // one-sided differences over 25 Hz and are left out.
    if (row == 200u || row == 403u) {
      EXPECT_NEAR(values[6], rc / (1 + wrc * wrc), 1e-3 * rc / (1 + wrc * wrc));
    }
  }
}

TEST(AnalyseCommand, JsonOfTheExampleMatchesTheCsv) {
  // The option follows the file here and precedes it in the next call, so both positions are
  // covered.
  const ProcessResult csv = RunCliProcess(kExamples, "analyse amplifier.txt --format csv");
  const ProcessResult json = RunCliProcess(kExamples, "analyse --format json amplifier.txt");
  ASSERT_EQ(csv.status, 0);
  ASSERT_EQ(json.status, 0) << json.err;
  const nlohmann::json document = nlohmann::json::parse(json.out);
  EXPECT_EQ(document["circuit_name"], "Amplifier stage");
  EXPECT_EQ(document["amplitude"], 0.1);
  EXPECT_EQ(document["special_frequency_hz"], 1000.0);
  EXPECT_EQ(document["phase_angle_deg"], 0.0);
  EXPECT_EQ(document["start_frequency_hz"], 10.0);
  EXPECT_EQ(document["end_frequency_hz"], 100000.0);
  EXPECT_EQ(document["point_count"], 200);
  EXPECT_EQ(document["interpolation"], 1);
  EXPECT_EQ(document["node_count"], 4);
  EXPECT_EQ(document["display_mode"], 0);
  ASSERT_EQ(document["points"].size(), 203u);
  const std::vector<std::string> lines = Lines(csv.out);
  for (std::size_t k = 0; k < 203; ++k) {
    const nlohmann::json& point = document["points"][k];
    std::istringstream row(lines[k + 1]);
    std::string cell;
    std::vector<double> values;
    while (std::getline(row, cell, ',')) values.push_back(std::strtod(cell.c_str(), nullptr));
    ASSERT_EQ(values.size(), 7u);
    SCOPED_TRACE(k);
    // The seven values are compared exactly: both formats print the same analysis, and neither may
    // lose digits on the way through text.
    EXPECT_EQ(point["k"].get<double>(), values[0]);
    EXPECT_EQ(point["frequency_hz"].get<double>(), values[1]);
    EXPECT_EQ(point["magnitude"].get<double>(), values[2]);
    EXPECT_EQ(point["phase_deg"].get<double>(), values[3]);
    EXPECT_EQ(point["magnitude_db"].get<double>(), values[4]);
    EXPECT_EQ(point["phase_unwrapped_deg"].get<double>(), values[5]);
    EXPECT_EQ(point["group_delay_s"].get<double>(), values[6]);
  }
  EXPECT_EQ(document["frequency_axis"], "lin");
  EXPECT_EQ(document["magnitude_scale"], "linear");
  // The output signal at the source frequency is |H| there times the amplitude.
  const double magnitudeAtSource = document["points"][202]["magnitude"].get<double>();
  // Point 202 is the one at the source frequency, and 0.1 is the amplitude of the file. The exact
  // comparison expects the output to be this very product.
  EXPECT_EQ(document["output_amplitude"].get<double>(), magnitudeAtSource * 0.1);
}

// strtod also reads "inf" and "nan", the spellings FormatNumber uses, whereas a cell that is not a
// number silently becomes 0. The header line is therefore not meant for this function.
std::vector<double> Cells(const std::string& line) {
  std::istringstream row(line);
  std::vector<double> values;
  for (std::string cell; std::getline(row, cell, ',');) {
    values.push_back(std::strtod(cell.c_str(), nullptr));
  }
  return values;
}

// The low-pass example (1 Hz to 10 kHz, N = 400) swept on a logarithmic grid from the command
// line: the points in equal ratios, the four first columns of the same circuit.
TEST(AnalyseCommand, FrequencyAxisOptionSweepsInEqualRatios) {
  const ProcessResult run = RunCliProcess(kExamples, "analyse rc-lowpass.txt --frequency-axis log");
  ASSERT_EQ(run.status, 0) << run.err;
  const std::vector<std::string> lines = Lines(run.out);
  ASSERT_EQ(lines.size(), 404u);
  // The two ends are compared exactly, so a rounding error from computing them as powers would
  // show. The inner point below, k = 100, lies at about 9.943 Hz and gets a tolerance.
  EXPECT_EQ(Cells(lines[1])[1], 1.0);
  EXPECT_EQ(Cells(lines[402])[1], 10000.0);
  // Four decades over 401 intervals: f_k = 10^(4 k / 401).
  EXPECT_NEAR(Cells(lines[101])[1], std::pow(10.0, 400.0 / 401.0), 1e-9);
  const double rc = 1e3 * 1e-6;
  const std::vector<double> row = Cells(lines[101]);
  const double wrc = 2 * M_PI * row[1] * rc;
  EXPECT_NEAR(row[2], 1 / std::sqrt(1 + wrc * wrc), 1e-6);

  const ProcessResult json =
      RunCliProcess(kExamples,
                    "analyse rc-lowpass.txt --format json --frequency-axis log "
                    "--magnitude-scale db");
  ASSERT_EQ(json.status, 0) << json.err;
  const nlohmann::json document = nlohmann::json::parse(json.out);
  EXPECT_EQ(document["frequency_axis"], "log");
  // The option is typed as "db" but reported as "dB", so the document carries a fixed spelling and
  // not the user's.
  EXPECT_EQ(document["magnitude_scale"], "dB");
  EXPECT_EQ(document["points"][100]["frequency_hz"].get<double>(), row[1]);
}

TEST(AnalyseCommand, ZeroMagnitudeIsMinusInfinityInCsvAndNullInJson) {
  // Nothing but a capacitor from node 2 to ground and a resistor from node 1 to node 3: node 2
  // is driven by nothing, so H = 0 at every point.
  const fs::path dir = ScratchDir();
  {
    // The block around the stream closes the file before the program is started; otherwise the
    // text could still sit in the buffer.
    std::ofstream file(dir / "dead.txt");
    file << "/Amplitude\n1\n/Frequenz\n100\n/Anfangsfrequenz\n10\n/Endfrequenz\n1k\n"
            "/Anzahl_Stuetzwerte\n3\n/unabhaengige_Knoten\n2\n/Widerstaende\n2 0 1k\n"
            "1 0 1k\nNULL\n";
  }
  const ProcessResult csv = RunCliProcess(dir, "analyse dead.txt");
  ASSERT_EQ(csv.status, 0) << csv.err;
  const std::vector<std::string> lines = Lines(csv.out);
  // N = 3 gives six points, and the header makes seven lines.
  ASSERT_EQ(lines.size(), 7u);
  // This is k = 0 at 10 Hz with magnitude 0, the phase of 90 degrees written for a zero H, and 20
  // log10 0, which is minus infinity.
  EXPECT_EQ(lines[1].substr(0, 14), "0,10,0,90,-inf");
  const ProcessResult json = RunCliProcess(dir, "analyse dead.txt --format json");
  const nlohmann::json document = nlohmann::json::parse(json.out);
  // Only the decibel value is lost to null; the magnitude itself is an ordinary 0 and stays a
  // number.
  EXPECT_TRUE(document["points"][0]["magnitude_db"].is_null());
  EXPECT_EQ(document["points"][0]["magnitude"], 0.0);
}

TEST(AnalyseCommand, FatalErrorPrintsOnlyTheConsoleLine) {
  struct Case {
    const char* arguments;
    const char* line;
  };
  const Case cases[] = {
      {"analyse data/does-not-exist.txt", "\n\nErrorcode: 1 String: Config file: File not found\n"},
      {"analyse data/no_frequency.txt --format json",
       "\n\nErrorcode: 3 String: Config file: Frequency not defined\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments);
    const ProcessResult run = RunCliProcess(kTestDir, c.arguments);
    EXPECT_EQ(run.status, 1);
    // The whole of standard output is compared, so neither a table nor a JSON document may precede
    // or follow the line, even when JSON was asked for.
    EXPECT_EQ(run.out, c.line);
  }
}

// A usage error printed the reason and then the whole usage text, some forty lines, in which
// the reason was easy to miss. It is now the reason alone and where the usage is.
TEST(Usage, ErrorsGoToStandardErrorWithStatus2) {
  struct Case {
    const char* arguments;
    const char* reason;
  };
  // Several cases sit on a boundary. 0x100 is a width of 0 and a height of 100, not a hexadecimal
  // number; mode 3 is one past the last; 10k:1k has its ends in the wrong order. An option at the
  // very end without a value gets the same message as one with a wrong value.
  const Case cases[] = {
      {"", "no command given"},
      {"analyse", "no FILE given"},
      {"analyse a.txt b.txt --format json",
       "--format json takes one FILE (--format jsonl takes several)"},
      {"analyse a.txt --format xml", "unknown format 'xml'"},
      {"analyse a.txt --verbose", "unknown option '--verbose'"},
      {"frobnicate", "unknown command 'frobnicate'"},
      {"render a.txt", "no output file given (-o OUT)"},
      {"render a.txt -o out.bmp", "OUT must end in .png, .svg or .pdf"},
      {"render a.txt -o out.png --size 100", "--size needs WxH with 1 <= W, H <= 16384"},
      {"render a.txt -o out.png --size 0x100", "--size needs WxH with 1 <= W, H <= 16384"},
      {"render a.txt -o out.png --mode 3", "--mode needs 0, 1 or 2"},
      {"analyse a.txt --frequency-axis", "--frequency-axis needs lin or log"},
      {"analyse a.txt --frequency-axis logarithmic", "--frequency-axis needs lin or log"},
      {"analyse a.txt --magnitude-scale decibel", "--magnitude-scale needs linear or dB"},
      {"render a.txt -o out.png --magnitude-scale", "--magnitude-scale needs linear or dB"},
      {"render a.txt -o out.png --range 10k:1k",
       "--range needs F1:F2 in Hz with 0 < F1 < F2, such as 100:10k (unit letters p n u m k M G)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments);
    const ProcessResult run = RunCliProcess(kTestDir, c.arguments);
    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(run.out.empty());
    // Comparing the full text shows that just these two lines are written and not the long usage.
    EXPECT_EQ(run.err, std::string("vizerad-cli: ") + c.reason + "\nsee vizerad-cli --help\n");
  }
  const ProcessResult help = RunCliProcess(kTestDir, "--help");
  EXPECT_EQ(help.status, 0);
  // UsageText is called in the test itself, so the expected help follows the code and needs no
  // copy here.
  EXPECT_EQ(help.out, UsageText());
  EXPECT_NE(help.out.find("vizerad-cli analyse FILE"), std::string::npos);
  EXPECT_TRUE(help.err.empty());
}

// --- render ---

std::uint32_t BigEndian32(const std::string& bytes, std::size_t offset) {
  return (std::uint32_t(std::uint8_t(bytes[offset])) << 24) |
         (std::uint32_t(std::uint8_t(bytes[offset + 1])) << 16) |
         (std::uint32_t(std::uint8_t(bytes[offset + 2])) << 8) |
         std::uint32_t(std::uint8_t(bytes[offset + 3]));
}

void ExpectPng(const fs::path& path, int width, int height) {
  const std::string bytes = ReadAll(path);
  // The signature of 8 bytes and the IHDR chunk (length 4, type 4, data 13, checksum 4) make 33
  // bytes. The check guards the fixed offsets below: the type at 12, the width at 16 and the
  // height at 20.
  ASSERT_GT(bytes.size(), 33u);
  EXPECT_EQ(bytes.substr(0, 8), "\x89PNG\r\n\x1a\n");
  EXPECT_EQ(bytes.substr(12, 4), "IHDR");
  EXPECT_EQ(BigEndian32(bytes, 16), std::uint32_t(width));
  EXPECT_EQ(BigEndian32(bytes, 20), std::uint32_t(height));
}

void ExpectSvg(const fs::path& path, int width, int height) {
  const std::string text = ReadAll(path);
  EXPECT_NE(text.find("<svg"), std::string::npos);
  // The closing quote is left out of the search so that a unit may follow the number.
  EXPECT_NE(text.find("width=\"" + std::to_string(width)), std::string::npos);
  EXPECT_NE(text.find("height=\"" + std::to_string(height)), std::string::npos);
  EXPECT_NE(text.find("</svg>"), std::string::npos);
}

void ExpectPdf(const fs::path& path, int width, int height) {
  const std::string text = ReadAll(path);
  EXPECT_EQ(text.substr(0, 5), "%PDF-");
  EXPECT_NE(text.find("%%EOF"), std::string::npos);
  // The page size is searched in the raw bytes, with the spaces exactly as written here, so it
  // also relies on the page dictionary not being compressed.
  const std::string box =
      "/MediaBox [ 0 0 " + std::to_string(width) + " " + std::to_string(height) + " ]";
  EXPECT_NE(text.find(box), std::string::npos) << box;
}

TEST(RenderCommand, ExampleInEveryModeAndFormat) {
  const fs::path scratch = ScratchDir();
  for (int mode = 0; mode <= 2; ++mode) {
    for (const char* extension : {".png", ".svg", ".pdf"}) {
      const fs::path out = scratch / ("amplifier-" + std::to_string(mode) + extension);
      SCOPED_TRACE(out.string());
      // A picture left by an earlier run would satisfy the checks below even if this run wrote
      // nothing. Removing a file that does not exist is no error.
      fs::remove(out);
      const ProcessResult run =
          RunCliProcess(kExamples, "render amplifier.txt -o '" + out.string() +
                                       "' --size 800x500 --mode " + std::to_string(mode));
      ASSERT_EQ(run.status, 0) << run.err;
      EXPECT_TRUE(run.out.empty());
      const std::string ext = extension;
      if (ext == ".png") ExpectPng(out, 800, 500);
      if (ext == ".svg") ExpectSvg(out, 800, 500);
      if (ext == ".pdf") ExpectPdf(out, 800, 500);
    }
  }
}

TEST(RenderCommand, ScaleOptionsChangeThePicture) {
  const fs::path scratch = ScratchDir();
  const fs::path plain = scratch / "plain.png";
  const fs::path bode = scratch / "bode.png";
  // Both pictures are drawn in the default size, so a difference in their bytes cannot come from
  // the dimensions.
  ASSERT_EQ(RunCliProcess(kExamples, "render amplifier.txt -o '" + plain.string() + "'").status, 0);
  const ProcessResult run =
      RunCliProcess(kExamples, "render amplifier.txt -o '" + bode.string() +
                                   "' --frequency-axis log --magnitude-scale db");
  ASSERT_EQ(run.status, 0) << run.err;
  ExpectPng(bode, 1512, 936);
  EXPECT_NE(ReadAll(plain), ReadAll(bode));
}

// With --poles-zeros the PDF shows the pole-zero chart and the panel's dominant poles where the
// oscilloscope and its legend stood; the Bode charts are those of before.
TEST(RenderCommand, PolesZerosDrawsThePoleZeroChartInTheOscilloscopesPlace) {
  // The shell's `command -v` succeeds if the tool is found on the PATH. Without it the test is
  // skipped, not failed.
  if (std::system("command -v pdftotext >/dev/null 2>&1") != 0) {
    GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
  }
  const fs::path scratch = ScratchDir();
  const auto text = [&](const std::string& options) {
    const fs::path out = scratch / "poles.pdf";
    const ProcessResult run = RunCliProcess(
        kExamples, "render butterworth-ladder-7.txt -o '" + out.string() + "' " + options);
    // The lambda returns a string, and ASSERT macros work only in functions returning void, hence
    // the EXPECT here and below.
    EXPECT_EQ(run.status, 0) << run.err;
    const fs::path listing = scratch / "poles.txt";
    EXPECT_EQ(
        std::system(("pdftotext -raw '" + out.string() + "' '" + listing.string() + "'").c_str()),
        0);
    return ReadAll(listing);
  };
  const std::string on = text("--poles-zeros");
  const std::string off = text("");
  // Q 2.25 can be checked by hand: a Butterworth filter of order 7 has its sharpest pole pair at Q
  // = 1 / (2 sin(pi / 14)) = 2.247.
  for (const char* part : {"Poles and Zeros", "Im s/2pi in [ kHz]", "Pole 1", "Hz, Q 2.25"}) {
    EXPECT_NE(on.find(part), std::string::npos) << part;
    EXPECT_EQ(off.find(part), std::string::npos) << part;
  }
  EXPECT_EQ(on.find("Oscilloscope"), std::string::npos);
  // Finding the word without the option shows that pdftotext does deliver it, which gives the
  // check for its absence above its meaning.
  EXPECT_NE(off.find("Oscilloscope"), std::string::npos);
  EXPECT_NE(on.find("Magnitude"), std::string::npos);
  for (const char* mode : {"--mode 2 --poles-zeros", "--mode 1 --poles-zeros"}) {
    SCOPED_TRACE(mode);
    EXPECT_EQ(text(mode).find("Oscilloscope"), std::string::npos);
  }
  EXPECT_NE(text("--mode 2 --poles-zeros").find("Poles and Zeros"), std::string::npos);
}

// The amplifier's 0.1 V input under its 37 V output: with --input-own-scale the PDF's
// oscilloscope has two voltage axes, u_out's on the left and u_in's own at the right labelled
// -0.080 ... 0.080 V; without it the one axis "U" of before, and the rest of the screen alike.
TEST(RenderCommand, InputOwnScaleGivesTheInputAnAxisOfItsOwn) {
  if (std::system("command -v pdftotext >/dev/null 2>&1") != 0) {
    GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
  }
  const fs::path scratch = ScratchDir();
  const auto texts = [&](const std::string& options) {
    const fs::path out = scratch / "scope.pdf";
    const ProcessResult run =
        RunCliProcess(kExamples, "render amplifier.txt -o '" + out.string() + "' " + options);
    EXPECT_EQ(run.status, 0) << run.err;
    const fs::path text = scratch / "scope.txt";
    EXPECT_EQ(
        std::system(("pdftotext -raw '" + out.string() + "' '" + text.string() + "'").c_str()), 0);
    // The text is kept in lines, so a caption counts as found only if it stands within one line.
    std::vector<std::string> lines;
    std::istringstream in(ReadAll(text));
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  };
  const auto has = [](const std::vector<std::string>& lines, const std::string& part) {
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
      return line.find(part) != std::string::npos;
    });
  };
  // A label as a word of its own ("0.000" is not that of "10.000").
  const auto hasWord = [](const std::vector<std::string>& lines, const std::string& word) {
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
      std::istringstream words(line);
      for (std::string w; words >> w;) {
        if (w == word) return true;
      }
      return false;
    });
  };
  const std::vector<std::string> own = texts("--input-own-scale");
  const std::vector<std::string> shared = texts("");
  EXPECT_TRUE(has(own, "u_out in [ V]"));
  EXPECT_TRUE(has(own, "u_in in [ V]"));
  // The input of 0.1 V fits an axis with steps of 0.040. On the shared axis, stretched for the 37
  // V output, none of these labels may appear, not even "0.000".
  for (const char* label : {"-0.080", "-0.040", "0.000", "0.040", "0.080"}) {
    EXPECT_TRUE(hasWord(own, label)) << label;
    EXPECT_FALSE(hasWord(shared, label)) << label;
  }
  EXPECT_FALSE(has(own, "U in [ V]"));
  EXPECT_TRUE(has(shared, "U in [ V]"));
  // The search is for "u_in in", the start of the axis caption, because the name alone could also
  // occur in the legend, as in "u_in [ t ]".
  EXPECT_FALSE(has(shared, "u_in in"));
  // The Bode charts and the panel are those of before.
  for (const char* text : {"Magnitude", "Phase", "f in [kHz]", "Amplifier stage", "372.83"}) {
    EXPECT_TRUE(has(own, text)) << text;
    EXPECT_TRUE(has(shared, text)) << text;
  }
}

TEST(RenderCommand, DefaultSizeAndStartScreenWithoutFile) {
  const fs::path out = ScratchDir() / "start.png";
  // Without a FILE the command still succeeds and draws a screen, in contrast to analyse, which
  // refuses to run without one.
  const ProcessResult run = RunCliProcess(kExamples, "render -o '" + out.string() + "'");
  ASSERT_EQ(run.status, 0) << run.err;
  ExpectPng(out, 1512, 936);
}

TEST(RenderCommand, ErrorDrawsTheErrorScreenAndExits1) {
  const fs::path out = ScratchDir() / "error.pdf";
  const ProcessResult run =
      RunCliProcess(kTestDir, "render data/no_frequency.txt -o '" + out.string() + "'");
  // The failure is reported three ways: status 1, the same console line that analyse prints, and a
  // complete picture of the default size at the path given.
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "\n\nErrorcode: 3 String: Config file: Frequency not defined\n");
  ExpectPdf(out, 1512, 936);
}

}  // namespace
