/*
 * Checks the text that BuildSpiceDeck writes, without running ngspice. The fixture's Build puts a
 * network file and its model files into a scratch folder, has the reader fill the network and the
 * matrices, and hands both to the deck builder with the sweep frequencies; the tests then split
 * the deck into lines and pick them by prefix. Element lines are mostly compared as whole strings,
 * number spelling included. Reactances are rescaled for ngspice, so their numbers are read back
 * and compared as products with the angular frequency factor. ReactanceScale and
 * IsSafeDataFileName are tested directly, with no deck.
 */
#include "spice/spice_deck.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/sweep.h"
#include "netlist/reader.h"
#include "process_runner.h"
#include "spice/spice_number.h"

namespace fs = std::filesystem;

namespace {

// A line break at the end of the text adds no empty last entry, and empty lines inside it are
// kept, so entry i is line i + 1 of the deck; the check of the problems' line numbers relies on
// that.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

bool HasLine(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// The lines that start with one of the prefixes, in order.
std::vector<std::string> LinesStartingWith(const std::vector<std::string>& lines,
                                           const std::vector<std::string>& prefixes) {
  // The result follows the order of the deck, not that of the prefixes, so comparing it with a
  // list also checks the order in which the lines were written.
  std::vector<std::string> found;
  for (const std::string& line : lines) {
    for (const std::string& prefix : prefixes) {
      if (line.rfind(prefix, 0) == 0) {
        found.push_back(line);
        // A line that matches two of the prefixes must still be listed once.
        break;
      }
    }
  }
  return found;
}

// The number at the end of an element line, as ngspice reads it.
double LastNumber(const std::string& line) {
  // The value is what follows the last space: "L1 0 2 9.9e-02" gives 9.9e-02. It goes through
  // ReadAsNgspice because ngspice's reading of a text can differ from strtod's in the last bits.
  return ReadAsNgspice(line.substr(line.rfind(' ') + 1));
}

// A network file with the given sections between a fixed head and tail: 2 nodes unless the
// sections say otherwise, a sweep from 10 Hz to 1 kHz with 9 interior points.
std::string NetworkText(const std::string& sections, int nodes = 2) {
  // The node count comes before the element sections, which the caller passes complete with their
  // closing NULL. The sweep has 9 + 2 = 11 points, a step of (1000 - 10) / 10 = 99 Hz apart.
  return "/Schaltungsbezeichnung\nTest circuit\n/Amplitude\n1\n/Frequenz\n100\n"
         "/Anfangsfrequenz\n10\n/Endfrequenz\n1k\n/Anzahl_Stuetzwerte\n9\n"
         "/unabhaengige_Knoten\n" +
         std::to_string(nodes) + "\n" + sections;
}

// GoogleTest makes a new fixture object for each test, so each starts with its own scratch folder
// and an empty network. Tests with a table of cases call Build several times on the same object,
// overwriting network.txt each time.
class SpiceDeckTest : public ::testing::Test {
 protected:
  // Reads the file text (model files from `models`, name -> content) and builds its deck.
  SpiceDeck Build(const std::string& text,
                  const std::vector<std::pair<std::string, std::string>>& models = {}) {
    spice_test::WriteFile(scratch_.path() / "network.txt", text);
    for (const auto& [name, content] : models) {
      spice_test::WriteFile(scratch_.path() / "database" / (name + ".dat"), content);
    }
    // Model files are found relative to the current folder (the deck names ./database/OP1.dat), so
    // the read has to happen inside the scratch folder. The current folder belongs to the whole
    // process, hence the change back before the deck is built.
    const fs::path previous = fs::current_path();
    fs::current_path(scratch_.path());
    ReadNetworkFile("network.txt", network_, matrices_);
    fs::current_path(previous);
    return BuildSpiceDeck(
        {network_, matrices_, SweepFrequencies(network_), networkFileName_, "deck.data"});
  }

  spice_test::ScratchDir scratch_;
  NetworkDescription network_;
  ElementMatrices matrices_;
  // Only the name handed to the deck builder, for its comment; Build reads network.txt whatever
  // this says. A test that wants another name in the deck sets it before calling Build.
  std::string networkFileName_ = "network.txt";
};

TEST_F(SpiceDeckTest, TransistorIsItsHybridTwoPortOnTheTerminalsOfItsNodeLine) {
  // The 0 after the name T1 says that the parameters stand on the next line, here h11, h12, h21
  // and h22; the line after that gives base 3, collector 2 and emitter 0, the order that XT1
  // repeats.
  const SpiceDeck deck = Build(NetworkText(
      "/Widerstaende\n1 3 1k\n2 0 1k\nNULL\n/Transistoren\nT1\n0\n2.7k 1.5e-4 220 18u\n3 2 0\n"
      "NULL\n",
      3));
  EXPECT_TRUE(deck.problems.empty());
  const std::vector<std::string> lines = Lines(deck.text);
  // Vib is a 0 V source in series with the base: it changes no voltage but gives Fh21 a current to
  // refer to, as a current-controlled source in SPICE needs a voltage source to measure through.
  // Rh11 and Eh12 complete the input side; Fh21 and Gh22 lie in parallel between collector and
  // emitter.
  const std::vector<std::string> expected = {".subckt hybrid1 b c e", "Vib b bi 0",
                                             "Rh11 bi bv 2.7e+03",    "Eh12 bv e c e 1.50e-04",
                                             "Fh21 c e Vib 2.2e+02",  "Gh22 c e c e 1.8e-05",
                                             ".ends hybrid1",         "XT1 3 2 0 hybrid1"};
  EXPECT_EQ(
      LinesStartingWith(lines, {".subckt", "Vib", "Rh11", "Eh12", "Fh21", "Gh22", ".ends", "XT"}),
      expected);
}

TEST_F(SpiceDeckTest, OpAmpFromItsModelFileIsInputResistanceAndTheProgramsGm) {
  // The 1 after the name takes the parameters from the model file, so the 1 1 1 on the next line
  // must not show up in the deck. The nodes 3 2 2 are the non-inverting input, the inverting input
  // and the output, the last two joined as in a voltage follower.
  const SpiceDeck deck =
      Build(NetworkText("/Widerstaende\n1 3 1k\n2 0 10k\nNULL\n/Operationsverstaerker\nOP1\n1\n"
                        "1 1 1\n3 2 2\nNULL\n",
                        3),
            {{"OP1", "1e6 75 2e5\n"}});
  EXPECT_TRUE(deck.problems.empty());
  const std::vector<std::string> lines = Lines(deck.text);
  // gm = 2e5 / 75 = 2666.666...
  const std::vector<std::string> expected = {".subckt opamp1 p n o", "Rin p n 1e+06",
                                             "Ggm 0 o p n 2.6666666666666665e+03", ".ends opamp1",
                                             "XOP1 3 2 2 opamp1"};
  EXPECT_EQ(LinesStartingWith(lines, {".subckt", "Rin", "Ggm", ".ends", "XOP"}), expected);
  EXPECT_TRUE(HasLine(lines,
                      "* Op-amp 1, model \"OP1\", parameters from the model file "
                      "./database/OP1.dat:"));
}

// The deck names each transistor and op-amp as vizerad-cli elements and --step do: by its name
// line, "#2" for a repeat; the resistors, capacitors and inductors keep R1, C1, L1.
TEST_F(SpiceDeckTest, EntriesCarryTheNamesThatTheElementsCommandGives) {
  // Names are counted across kinds of element: the second Q 1 becomes Q 1#2, and the op-amp called
  // R1 becomes R1#2 because the first resistor already has that name.
  const SpiceDeck deck = Build(NetworkText(
      "/Widerstaende\n1 3 1k\n2 0 1k\nNULL\n/Transistoren\nQ 1\n0\n2.7k 1.5e-4 220 18u\n3 2 0\n"
      "Q 1\n0\n2.7k 1.5e-4 220 18u\n3 2 0\nNULL\n/Operationsverstaerker\nR1\n0\n1M 1 1k\n"
      "3 0 2\nNULL\n",
      3));
  const std::vector<std::string> lines = Lines(deck.text);
  // The space in "R1 " and "R2 " ends the element name, so that R10 or R2x would not match.
  EXPECT_EQ(LinesStartingWith(lines, {"* Named", "R1 ", "R2 "}),
            (std::vector<std::string>{"R1 1 3 1e+03", "R2 2 0 1e+03",
                                      "* Named Q 1 (vizerad-cli elements, --step).",
                                      "* Named Q 1#2 (vizerad-cli elements, --step).",
                                      "* Named R1#2 (vizerad-cli elements, --step)."}));
}

// ngspice's angular frequency is 2 pi f, the program's 6.2831853 f: a reactance written for
// ngspice must give ngspice the program's admittance.
double ProgramOmegaTimes(double value) {
  return 6.2831853 * value;
}
double NgspiceOmegaTimes(double written) {
  return 2.0 * std::numbers::pi * written;
}

// The factor is just below 1, so a capacitor of 10 uF is written as about 9.9999999886e-06.
// Ngspice's slightly larger angular frequency then gives the same product as the program's.
TEST(ReactanceScale, IsTheProgramsTwoPiOverTheTrueOne) {
  // 1 - (2 pi - 6.2831853) / (2 pi) = 1 - 7.179586e-9 / 6.283185307
  EXPECT_NEAR(ReactanceScale(), 1.0 - 1.1426665e-9, 1e-15);
}

TEST_F(SpiceDeckTest, PortImpedancesAreElementsToGroundWhereTheProgramStampsThem) {
  struct Case {
    const char* source;                  // the "Innenwiderstand" value, "" for no section
    const char* load;                    // the "Lastwiderstand" value, "" for no section
    std::vector<std::string> resistors;  // the port lines without values
    double inductance;                   // of the one port inductor, henry (0: none)
    double capacitance;                  // of the one port capacitor, farad (0: none)
  };
  // The number after j is a value in henry or farad, not a reactance in ohms: +j10m is 0.01 H and
  // -j2u is 2e-6 F. The resistance and the reactance are two elements side by side from the port
  // node to ground, not in series, and a part of 0 gets no line.
  const Case cases[] = {
      {"", "10k", {"Rl 2 0"}, 0, 0},
      {"", "100+j10m", {"Rl 2 0", "Ll 2 0"}, 0.01, 0},
      // R - jX: a capacitance of |X| farads, the value the program stamps.
      {"", "1k-j2u", {"Rl 2 0", "Cl 2 0"}, 0, 2e-6},
      {"", "0+j1m", {"Ll 2 0"}, 0.001, 0},
      {"", "0-j1n", {"Cl 2 0"}, 0, 1e-9},
      {"", "-0.5", {}, 0, 0},
      {"", "", {}, 0, 0},
      {"50", "", {"Ri 1 0"}, 0, 0},
      {"600-j1u", "", {"Ri 1 0", "Ci 1 0"}, 0, 1e-6},
      {"0+j3m", "", {"Li 1 0"}, 0.003, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("Ri ") + c.source + ", Rl " + c.load);
    std::string sections;
    if (*c.source) sections += std::string("/Innenwiderstand\n") + c.source + "\n";
    if (*c.load) sections += std::string("/Lastwiderstand\n") + c.load + "\n";
    // The impedance sections belong between /Frequenz and /Anfangsfrequenz, a place that the fixed
    // head of NetworkText leaves no way into, so the file is put together here.
    const std::string text = "/Schaltungsbezeichnung\nPorts\n/Amplitude\n1\n/Frequenz\n100\n" +
                             sections +
                             "/Anfangsfrequenz\n10\n/Endfrequenz\n1k\n/Anzahl_Stuetzwerte\n9\n"
                             "/unabhaengige_Knoten\n2\n/Widerstaende\n1 2 1k\n2 0 1k\nNULL\n";
    const SpiceDeck deck = Build(text);
    EXPECT_TRUE(deck.problems.empty());
    const std::vector<std::string> lines = Lines(deck.text);
    const std::vector<std::string> ports =
        LinesStartingWith(lines, {"Ri ", "Li ", "Ci ", "Rl ", "Ll ", "Cl "});
    std::vector<std::string> withoutValues;
    // "Rl 2 0" is six characters long, which holds as long as the element name has two characters
    // and the node one digit.
    for (const std::string& line : ports) withoutValues.push_back(line.substr(0, 6));
    EXPECT_EQ(withoutValues, c.resistors);
    for (const std::string& line : ports) {
      const double written = LastNumber(line);
      // An unscaled reactance would be off by about 1.1e-9 of its value, a million times the
      // tolerance of 1e-15, so a forgotten scale cannot slip through.
      if (line[0] == 'L') {
        EXPECT_NEAR(NgspiceOmegaTimes(written), ProgramOmegaTimes(c.inductance),
                    1e-15 * ProgramOmegaTimes(c.inductance));
      } else if (line[0] == 'C') {
        EXPECT_NEAR(NgspiceOmegaTimes(written), ProgramOmegaTimes(c.capacitance),
                    1e-15 * ProgramOmegaTimes(c.capacitance));
      }
    }
    // A negative load and a missing section both put no element into the deck, but the comment
    // must still tell the reader so; a missing section shows up there as -1, the negative one with
    // its own value.
    if (*c.load == '\0' || *c.load == '-') {
      const std::string none = *c.load ? c.load : "-1";
      EXPECT_TRUE(HasLine(lines, "* Load impedance: none (Rl = " + none + " stamps nothing)."));
    }
  }
}

TEST_F(SpiceDeckTest, TwoTerminalElementsKeepTheirNodesAndScaleTheirReactances) {
  const SpiceDeck deck =
      Build(NetworkText("/Widerstaende\n1 2 4.7k\n2 0 1M\nNULL\n/Kapazitaeten\n2 0 10u\nNULL\n"
                        "/Induktivitaeten\n0 2 100m\nNULL\n"));
  const std::vector<std::string> lines = Lines(deck.text);
  EXPECT_EQ(LinesStartingWith(lines, {"R1 ", "R2 "}),
            (std::vector<std::string>{"R1 1 2 4.7e+03", "R2 2 0 1e+06"}));
  // Only the name and the nodes of these two are compared as text, since their values carry the
  // scale factor. The inductor's 0 2 must not be turned round to 2 0.
  const std::vector<std::string> reactive = LinesStartingWith(lines, {"C1 ", "L1 "});
  ASSERT_EQ(reactive.size(), 2u);
  EXPECT_EQ(reactive[0].substr(0, 7), "C1 2 0 ");
  EXPECT_EQ(reactive[1].substr(0, 7), "L1 0 2 ");
  // 10u reads as 10 * 1e-6, 100m as 100 * 1e-3.
  EXPECT_NEAR(NgspiceOmegaTimes(LastNumber(reactive[0])), ProgramOmegaTimes(10 * 1e-6), 1e-20);
  // The product is about 0.628 here and about 6.3e-5 for the capacitor above, which is why the two
  // absolute tolerances differ.
  EXPECT_NEAR(NgspiceOmegaTimes(LastNumber(reactive[1])), ProgramOmegaTimes(100 * 1e-3), 1e-15);
}

// compat: L8 nodes above the node count act as ground
TEST_F(SpiceDeckTest, NodesAboveTheNodeCountAreTiedToGround) {
  // Nodes 5 and 7 lie above the count of 3, while node 3 itself is still an ordinary node. The
  // file mentions 7 before 5, yet the ties are expected in ascending order.
  const SpiceDeck deck = Build(NetworkText(
      "/Widerstaende\n1 3 1k\n3 2 1k\n2 0 1k\n3 7 1k\nNULL\n/Induktivitaeten\n2 5 1m\nNULL\n", 3));
  const std::vector<std::string> lines = Lines(deck.text);
  // A 0 V source holds the node at ground potential.
  EXPECT_EQ(LinesStartingWith(lines, {"Vgnd"}),
            (std::vector<std::string>{"Vgnd5 5 0 0", "Vgnd7 7 0 0"}));
}

TEST_F(SpiceDeckTest, TheAnalysesWriteTheProgramsPointsInItsOrder) {
  // 9 interior points from 10 Hz to 1 kHz: a step of 99, which the running sum adds up
  // exactly, so one sweep of 11 points ends at 1 kHz; the source frequency follows.
  const SpiceDeck deck = Build(NetworkText("/Widerstaende\n1 2 1k\n2 0 1k\nNULL\n"));
  const std::vector<std::string> lines = Lines(deck.text);
  const auto card = std::find_if(lines.begin(), lines.end(),
                                 [](const std::string& l) { return l.rfind(".ac ", 0) == 0; });
  // The lines after the card are copied from card + 1, which must not be formed from the end
  // iterator, so a missing card has to stop the test here.
  ASSERT_NE(card, lines.end());
  EXPECT_EQ(*card, ".ac lin 11 1e+01 1e+03");
  const std::vector<std::string> control(card + 1, lines.end());
  // The order matters: appendwrite is unset first so that the first wrdata starts a new file, and
  // set afterwards so that the single point at the source frequency of 100 Hz is added behind the
  // 11 sweep points. Numbers are written with numdgt=17 so that doubles survive the trip through
  // text.
  const std::vector<std::string> expected = {".control",
                                             "unset appendwrite",
                                             "set numdgt=17",
                                             "run",
                                             "wrdata deck.data v(2)",
                                             "set appendwrite",
                                             "ac lin 1 1e+02 1e+02",
                                             "wrdata deck.data v(2)",
                                             "quit",
                                             ".endc",
                                             ".end"};
  EXPECT_EQ(control, expected);
  EXPECT_TRUE(HasLine(lines, ".options noopac"));
  // SPICE takes the first line of a deck as its title and never as an element, so the circuit name
  // has to stand there.
  EXPECT_EQ(lines.front(), "Vizerad: Test circuit");
}

TEST_F(SpiceDeckTest, WhatNgspiceCannotComputeIsReportedAtItsComment) {
  struct Case {
    const char* label;
    std::string sections;
    std::string message;
  };
  // Each case reaches a value that no deck can hold by another way: a division by h11 = 0, gm = 5
  // / 0, a text of 1e999 that overflows on reading, and 1 / 1e-320, which exceeds the largest
  // double of about 1.8e308.
  const Case cases[] = {
      {"h11 of 0",
       "/Widerstaende\n1 2 1k\n2 0 1k\nNULL\n/Transistoren\nT1\n0\n0 1e-4 100 1e-5\n1 2 0\n"
       "NULL\n",
       "transistor 1 ('T1', base 1, collector 2, emitter 0): the program's stamp divides by h11 = "
       "0; "
       "ngspice cannot compute the program's circuit"},
      {"gmDivisor of 0",
       "/Widerstaende\n1 2 1k\n2 0 1k\nNULL\n/Operationsverstaerker\nOP1\n0\n1M 0 5\n1 0 2\n"
       "NULL\n",
       "op-amp 1 ('OP1', non-inverting input 1, inverting input 0, output 2): the program's stamp "
       "1/rIn = 1e-06, gm = inf is not finite; ngspice cannot compute the program's circuit"},
      {"an infinite capacitance", "/Widerstaende\n1 2 1k\nNULL\n/Kapazitaeten\n2 0 1e999\nNULL\n",
       "capacitor C1 (nodes 2 0, inf): the program's stamp inf is not finite; ngspice cannot "
       "compute the program's circuit"},
      {"a resistance whose conductance overflows", "/Widerstaende\n1 2 1k\n2 0 1e-320\nNULL\n",
       "resistor R2 (nodes 2 0, 1e-320): the program's stamp inf is not finite; ngspice cannot "
       "compute the program's circuit"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const SpiceDeck deck = Build(NetworkText(c.sections));
    // The other elements of each network are sound, so exactly one problem may be reported; the
    // check also protects the index 0 below.
    ASSERT_EQ(deck.problems.size(), 1u);
    EXPECT_EQ(deck.problems[0].message, c.message);
    const std::vector<std::string> lines = Lines(deck.text);
    // The problem's line number counts from 1, so both bounds are checked before it is used, less
    // one, as an index.
    ASSERT_GE(deck.problems[0].line, 1);
    ASSERT_LE(deck.problems[0].line, static_cast<int>(lines.size()));
    EXPECT_EQ(lines[deck.problems[0].line - 1], "* NOT WRITTEN: " + c.message);
  }
}

// A file name (or circuit name) with line breaks would otherwise end its comment and put
// commands of its own into the deck: ngspice's `shell` runs any program.
TEST_F(SpiceDeckTest, OutsideTextStaysInsideItsComment) {
  // Once split at its line breaks, this name would give a control block of its own and a line
  // starting with *#, which ngspice also runs as a command although it looks like a comment.
  networkFileName_ = "evil\n.control\nshell touch pwned\n.endc\n*#shell touch pwned.cir";
  const SpiceDeck deck = Build(NetworkText("/Widerstaende\n1 2 1k\n2 0 1k\nNULL\n"));
  const std::vector<std::string> lines = Lines(deck.text);
  // Each line break turns into a question mark and the rest of the name stays as it is, so the
  // whole name remains on one comment line.
  EXPECT_TRUE(HasLine(lines,
                      "* Written by vizerad-cli export-spice from the network data file "
                      "evil?.control?shell touch pwned?.endc?*#shell touch pwned.cir"));
  for (const std::string& line : lines) {
    EXPECT_NE(line.rfind("*#", 0), 0u) << line;
    // The word may occur in the deck, but only behind the "* " that starts a plain comment.
    if (line.find("shell") != std::string::npos) {
      EXPECT_EQ(line.rfind("* ", 0), 0u) << line;
    }
  }
  // The one block left is the deck's own, which runs the analyses.
  EXPECT_EQ(std::count(lines.begin(), lines.end(), ".control"), 1);
}

TEST(IsSafeDataFileName, AcceptsOnlyWhatTheControlLanguageTakesAsItIs) {
  for (const char* name : {"deck.data", "vizerad.data", "Amp_2-b.data", "1.data"}) {
    EXPECT_TRUE(IsSafeDataFileName(name)) << name;
  }
  // Apart from the first, each name holds something outside plain ASCII letters, digits, dot,
  // underscore and hyphen: a space, a separator, a variable, a redirection, quotes, braces, a
  // tilde, an exclamation mark, a line break or the two UTF-8 bytes of an umlaut.
  for (const char* name :
       {"", "my deck.data", "a;b.data", "$HOME.data", "x>y.data", "q'.data", "q\".data",
        "{a,b}.data", "~x.data", "a!b.data", "a\nb.data", "Verst\xC3\xA4rker.data"}) {
    EXPECT_FALSE(IsSafeDataFileName(name)) << name;
  }
}

}  // namespace
