// The README's section "The network data file" is what a new user writes files from: each of
// its statements about the reader is quoted here beside a file that shows it holds. A change of
// the reader that makes the README wrong, or of the README that stops saying it, fails here.
// (What the statements say about H itself is held by the analysis tests: a source impedance
// that leaves H alone, nodes above the count acting as ground.)

#include <gtest/gtest.h>

#include <cstddef>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "errors/errors.h"
#include "netlist/network.h"
#include "netlist/reader.h"
#include "netlist_test_support.h"

namespace {

using netlist_test::CaughtErrorOf;
using netlist_test::ScopedCurrentDir;
using netlist_test::TempDir;

std::string ReadSourceFile(const std::string& relative) {
  std::ifstream in(std::string(VIZERAD_SOURCE_DIR) + "/" + relative, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  EXPECT_FALSE(text.str().empty()) << relative;
  return text.str();
}

// The README's section on the file format, up to the next section.
std::string FormatSection() {
  const std::string readme = ReadSourceFile("README.md");
  const std::size_t start = readme.find("## The network data file\n");
  EXPECT_NE(start, std::string::npos);
  if (start == std::string::npos) return {};
  const std::size_t end = readme.find("\n## ", start + 1);
  return readme.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

// Runs of blanks and line breaks as one blank, so that a statement may be wrapped anywhere.
std::string Flowed(std::string_view text) {
  std::string flowed;
  for (const char c : text) {
    const bool blank = c == ' ' || c == '\n';
    if (blank && (flowed.empty() || flowed.back() == ' ')) continue;
    flowed += blank ? ' ' : c;
  }
  return flowed;
}

// The last cell ("If absent") of the keyword table's row that names `keyword`.
std::string IfAbsentCell(const std::string& section, const std::string& keyword) {
  std::istringstream lines(section);
  for (std::string line; std::getline(lines, line);) {
    if (!line.starts_with("| ")) continue;
    std::vector<std::string> cells;
    std::string cell;
    for (std::size_t i = 1; i < line.size(); ++i) {
      if (line[i] == '|' && line[i - 1] != '\\') {
        cells.push_back(cell);
        cell.clear();
      } else {
        cell += line[i];
      }
    }
    if (cells.size() < 3 || cells[0].find("`" + keyword + "`") == std::string::npos) continue;
    std::string last = cells.back();
    while (!last.empty() && last.front() == ' ') last.erase(0, 1);
    while (!last.empty() && last.back() == ' ') last.pop_back();
    return last;
  }
  return "(no row for " + keyword + ")";
}

// Text without the section of `keyword`: its keyword line and the lines up to the next one.
std::string WithoutSection(const std::string& text, const std::string& keyword) {
  const std::size_t start = text.find("/" + keyword + "\n");
  EXPECT_NE(start, std::string::npos) << keyword;
  if (start == std::string::npos) return text;
  const std::size_t next = text.find("\n/", start + 1);
  return text.substr(0, start) + (next == std::string::npos ? "" : text.substr(next + 1));
}

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

class ReadmeNetworkFile : public testing::Test {
 protected:
  ReadmeNetworkFile() {
    dir_.Write("database/OP1.dat", ReadSourceFile("examples/database/OP1.dat"));
  }

  // Reads text as the file `name` in the current directory, so that warnings name it so.
  void Read(const std::string& text, const std::string& name = "network.txt") {
    dir_.Write(name, text);
    description_ = NetworkDescription{};
    matrices_ = ElementMatrices{};
    warnings_ = ReadWarnings{};
    ReadNetworkFile(name, description_, matrices_, warnings_);
  }

  void ExpectStatement(const std::string& statement) {
    EXPECT_NE(section_.find(statement), std::string::npos)
        << "the README no longer says: " << statement;
  }

  TempDir dir_;
  ScopedCurrentDir cwd_{dir_.path()};
  const std::string example_ = ReadSourceFile("examples/amplifier.txt");
  const std::string section_ = Flowed(FormatSection());
  NetworkDescription description_;
  ElementMatrices matrices_;
  ReadWarnings warnings_;
};

TEST_F(ReadmeNetworkFile, NamesTheRequiredSectionsAndTheCodeWithoutEach) {
  ExpectStatement(
      "Six sections are required: `Amplitude`, `Frequenz`, `Anfangsfrequenz`, `Endfrequenz`, "
      "`Anzahl_Stuetzwerte` and `unabhaengige_Knoten`.");
  const std::string raw = FormatSection();
  const struct {
    const char* keyword;
    int code;
  } required[] = {
      {"Amplitude", 2},           {"Frequenz", 3},
      {"Anfangsfrequenz", 10},    {"Endfrequenz", 11},
      {"Anzahl_Stuetzwerte", 12}, {"unabhaengige_Knoten", 13},
  };
  for (const auto& section : required) {
    SCOPED_TRACE(section.keyword);
    EXPECT_EQ(IfAbsentCell(raw, section.keyword), "required, code " + std::to_string(section.code));
    const auto caught = CaughtErrorOf([&] { Read(WithoutSection(example_, section.keyword)); });
    EXPECT_EQ(caught.code, section.code);
  }
}

TEST_F(ReadmeNetworkFile, GivesWhatEveryOtherSectionIsWhenLeftOut) {
  using D = const NetworkDescription&;
  using M = const ElementMatrices&;
  const auto count = [](M m, ElementKind kind) {
    int n = 0;
    for (const StampedElement& element : m.elements) n += element.kind == kind ? 1 : 0;
    return n;
  };
  const struct {
    const char* keyword;
    const char* ifAbsent;
    std::function<void(D, M)> check;
  } optional[] = {
      {"Schaltungsbezeichnung", "`No name`", [](D d, M) { EXPECT_EQ(d.circuitName, "No name"); }},
      {"Phasenwinkel", "0", [](D d, M) { EXPECT_EQ(d.phaseAngle, 0.0); }},
      // In the example nothing but the source impedance has a conductance at node 1.
      {"Innenwiderstand", "0: nothing is stamped",
       [](D d, M m) {
         EXPECT_EQ(d.sourceImpedance.re, 0.0);
         EXPECT_EQ(d.sourceImpedance.im, 0.0);
         EXPECT_EQ(m.g(1, 1), 0.0);
       }},
      {"Lastwiderstand", "-1: no load",
       [](D d, M m) {
         EXPECT_EQ(d.loadImpedance.re, -1.0);
         // The op-amp's input conductance and transconductance at node 2, and no 10 kilohm.
         EXPECT_EQ(m.g(2, 2), 1.0 / 1e6 + 2e5 / 75.0);
       }},
      {"Interpolation", "0", [](D d, M) { EXPECT_EQ(d.interpolation, 0); }},
      {"Widerstaende", "no elements",
       [&](D, M m) { EXPECT_EQ(count(m, ElementKind::Resistor), 0); }},
      {"Kapazitaeten", "no elements",
       [&](D, M m) { EXPECT_EQ(count(m, ElementKind::Capacitor), 0); }},
      {"Induktivitaeten", "no elements",
       [&](D, M m) { EXPECT_EQ(count(m, ElementKind::Inductor), 0); }},
      {"Transistoren", "no elements",
       [&](D, M m) { EXPECT_EQ(count(m, ElementKind::Transistor), 0); }},
      {"Operationsverstaerker", "no elements",
       [&](D, M m) { EXPECT_EQ(count(m, ElementKind::OpAmp), 0); }},
      {"Darstellungsmodus", "0", [](D d, M) { EXPECT_EQ(d.displayMode, 0); }},
  };
  const std::string raw = FormatSection();
  for (const auto& section : optional) {
    SCOPED_TRACE(section.keyword);
    EXPECT_EQ(IfAbsentCell(raw, section.keyword), section.ifAbsent);
    Read(WithoutSection(example_, section.keyword));
    section.check(description_, matrices_);
  }
  // The example has no axis keywords.
  EXPECT_EQ(IfAbsentCell(raw, "Frequenzachse"), "`lin`");
  EXPECT_EQ(IfAbsentCell(raw, "Betragsachse"), "`linear`");
  Read(example_);
  EXPECT_EQ(description_.frequencyAxis, FrequencyAxis::Linear);
  EXPECT_EQ(description_.magnitudeScale, MagnitudeScale::Linear);
}

TEST_F(ReadmeNetworkFile, ListWithoutNullKeepsALaterSectionAndLosesAnEarlierOne) {
  ExpectStatement(
      "So `/Widerstaende` running into `/Kapazitaeten` reads both lists, but a list running into "
      "`/Amplitude` loses the amplitude, and the read stops with code 2.");
  // The example's resistor list without its NULL line runs into /Kapazitaeten.
  Read(Replaced(example_, "4 0 4.7k\nNULL\n", "4 0 4.7k\n"));
  ASSERT_EQ(matrices_.elements.size(), 5u);
  EXPECT_EQ(matrices_.elements[1].kind, ElementKind::Resistor);
  EXPECT_EQ(matrices_.elements[2].kind, ElementKind::Capacitor);
  EXPECT_EQ(matrices_.c(1, 3), -(10.0 * 1e-6));
  // A list at the end of the file that runs into the only /Amplitude; with its NULL line the
  // same amplitude is read.
  const std::string withoutAmplitude = WithoutSection(example_, "Amplitude");
  EXPECT_EQ(CaughtErrorOf([&] {
              Read(withoutAmplitude + "/Widerstaende\n1 2 1k\n/Amplitude\n0.1\n");
            }).code,
            2);
  Read(withoutAmplitude + "/Widerstaende\n1 2 1k\nNULL\n/Amplitude\n0.1\n");
  EXPECT_EQ(description_.amplitude, 0.1);
}

TEST_F(ReadmeNetworkFile, NodesAboveTheCountAreWarnedAboutAsShown) {
  ExpectStatement(
      "for the example with its node count changed from 4 to 3: `amplifier.txt:26: warning: node "
      "4 is above the node count 3 and is taken as ground (R2)`, and the same for its lines 38 "
      "('T1') and 44 ('OP1').");
  Read(Replaced(example_, "/unabhaengige_Knoten\n4\n", "/unabhaengige_Knoten\n3\n"),
       "amplifier.txt");
  std::vector<std::string> shown;
  for (const Diagnostic& warning : warnings_.listed()) {
    shown.push_back(FormatDiagnostic(warning, "warning"));
  }
  const std::string text = ": warning: node 4 is above the node count 3 and is taken as ground";
  EXPECT_EQ(shown, (std::vector<std::string>{"amplifier.txt:26" + text + " (R2)",
                                             "amplifier.txt:38" + text + " ('T1')",
                                             "amplifier.txt:44" + text + " ('OP1')"}));
}

TEST_F(ReadmeNetworkFile, SourceImpedanceIsAnElementFromNode1ToGround) {
  ExpectStatement(
      "`Innenwiderstand` does not change H: it is stamped as an element from node 1 to ground, "
      "beside that ideal source, so it only adds to the input admittance y11 of the two-port");
  Read(example_);
  const ElementMatrices with = matrices_;
  Read(WithoutSection(example_, "Innenwiderstand"));
  ElementMatrices without = matrices_;
  // The example's 50 ohms, alone at (1, 1); nothing else differs.
  EXPECT_EQ(with.g(1, 1), 0.02);
  without.g(1, 1) = 0.02;
  EXPECT_EQ(with.G, without.G);
  EXPECT_EQ(with.C, without.C);
  EXPECT_EQ(with.inverseInductance, without.inverseInductance);
}

TEST_F(ReadmeNetworkFile, PortImpedancePartsAreInParallelToGround) {
  ExpectStatement(
      "Both are written `R`, `R+jX` or `R-jX` without blanks (`100 + j10` reads as 100), and the "
      "parts are not in series: each is an element of its own from the port node to ground, in "
      "parallel.");
  ExpectStatement(
      "So `50+j1m` is 50 Ω in parallel with 1 mH, and `10k-j2u` is 10 kΩ in parallel with 2 µF.");
  const std::string base = WithoutSection(example_, "Lastwiderstand");
  const struct {
    const char* load;
    const char* sameAs;  // elements at the end of the file, stamped where the load would be
    double linv22, c22;  // what the reactive part adds at node 2
  } cases[] = {
      {"50+j1m", "/Widerstaende\n2 0 50\nNULL\n/Induktivitaeten\n2 0 1m\nNULL\n", -1e3, 0.0},
      {"10k-j2u", "/Widerstaende\n2 0 10k\nNULL\n/Kapazitaeten\n2 0 2u\nNULL\n", 0.0, 2.0 * 1e-6},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.load);
    Read(base + "/Lastwiderstand\n" + test.load + "\n");
    const ElementMatrices asLoad = matrices_;
    Read(base + test.sameAs);
    // Row and column 0 (ground), which the analysis never reads, hold the list elements' other
    // entries; every other entry is the same.
    for (int i = 1; i < kNodeMatrixSize; ++i) {
      for (int j = 1; j < kNodeMatrixSize; ++j) {
        SCOPED_TRACE(std::to_string(i) + ", " + std::to_string(j));
        EXPECT_EQ(asLoad.g(i, j), matrices_.g(i, j));
        EXPECT_EQ(asLoad.c(i, j), matrices_.c(i, j));
        EXPECT_EQ(asLoad.inverseL(i, j), matrices_.inverseL(i, j));
      }
    }
    EXPECT_EQ(asLoad.inverseL(2, 2), test.linv22);
    EXPECT_EQ(asLoad.c(2, 2), test.c22);
  }
  Read(base + "/Lastwiderstand\n100 + j10\n");
  EXPECT_EQ(description_.loadImpedance.re, 100.0);
  EXPECT_EQ(description_.loadImpedance.im, 0.0);
}

TEST_F(ReadmeNetworkFile, OpAmpIsATransconductanceWithInputResistanceOnly) {
  ExpectStatement(
      "An op-amp is an input resistance rIn between its two inputs and a transconductance gm = "
      "gmDividend / gmDivisor: a current gm · (V(in+) − V(in−)) into its output node. It has no "
      "output resistance and no bandwidth limit");
  ExpectStatement("separate the numbers by blanks (`1M,75` reads as 1e6 and 0).");
  const std::string settings =
      "/Amplitude\n1\n/Frequenz\n100\n/Anfangsfrequenz\n10\n/Endfrequenz\n1k\n"
      "/Anzahl_Stuetzwerte\n10\n/unabhaengige_Knoten\n3\n";
  Read(settings + "/Operationsverstaerker\nOP\n0\n1M 75 200k\n1 2 3\nNULL\n");
  const double gm = 200e3 / 75.0;
  // rIn between the inputs.
  EXPECT_EQ(matrices_.g(1, 1), 1e-6);
  EXPECT_EQ(matrices_.g(2, 2), 1e-6);
  EXPECT_EQ(matrices_.g(1, 2), -1e-6);
  // A current gm (V1 - V2) into node 3 stands on the right of Y V = I; moved to the left it is
  // -gm under V1 and +gm under V2 in row 3. Nothing on the output's own diagonal, and nothing
  // depends on the frequency.
  EXPECT_EQ(matrices_.g(3, 1), -gm);
  EXPECT_EQ(matrices_.g(3, 2), gm);
  EXPECT_EQ(matrices_.g(3, 3), 0.0);
  for (int i = 0; i < kNodeMatrixSize * kNodeMatrixSize; ++i) {
    EXPECT_EQ(matrices_.C[static_cast<std::size_t>(i)], 0.0);
    EXPECT_EQ(matrices_.inverseInductance[static_cast<std::size_t>(i)], 0.0);
  }
  Read(settings + "/Operationsverstaerker\nOP\n0\n1M,75 200k\n1 2 3\nNULL\n");
  ASSERT_EQ(matrices_.elements.size(), 1u);
  EXPECT_EQ(matrices_.elements[0].values[0], 1e6);
  EXPECT_EQ(matrices_.elements[0].values[1], 0.0);
}

}  // namespace
