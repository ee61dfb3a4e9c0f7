/*
 * Turns a read network into the text of an ngspice deck that computes V(2) at the program's own
 * frequencies. BuildSpiceDeck runs a DeckBuilder once; it writes the deck part by part through a
 * DeckWriter, which collects the text, counts lines and lists what could not be written. The
 * element writers repeat the arithmetic of the program's stamps and write an element only if the
 * results are finite. They also gather the nodes above the node count, so GroundTies has to follow
 * them. The analyses come last, before ".end".
 */
#include "spice/spice_deck.h"

#include <array>
#include <charconv>
#include <cmath>
#include <initializer_list>
#include <numbers>
#include <optional>
#include <set>
#include <utility>

#include "analysis/sweep.h"
#include "draw/text_encoding.h"
#include "errors/errors.h"
#include "netlist/element_names.h"
#include "spice/spice_number.h"
#include "spice/spice_runs.h"

namespace {

// Shortest text that reads back to the same double, for the comments.
std::string Plain(double value) {
  // NaN gets one fixed word, as its printed form may otherwise carry a sign or more.
  if (std::isnan(value)) return "nan";
  if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
  char buffer[64];
  // The shortest form of a double needs at most 24 characters, so the buffer cannot run out and
  // the error code needs no test.
  const std::to_chars_result result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

// Guards each computed element: one infinite or NaN value in the list is enough to refuse it.
bool AllFinite(std::initializer_list<double> values) {
  for (const double value : values) {
    if (!std::isfinite(value)) return false;
  }
  return true;
}

// Outside text in a comment: control characters (line ends above all) become '?', so that no
// file name or circuit name can end the comment and start a deck line of its own.
std::string Printable(std::string_view text) {
  std::string result;
  for (const char c : text) {
    // Where char is signed, a UTF-8 byte such as 0xC3 is negative and would count as below 0x20;
    // the cast keeps such letters from turning into '?'.
    const auto byte = static_cast<unsigned char>(c);
    result += (byte < 0x20 || byte == 0x7F) ? '?' : c;
  }
  return result;
}

std::string ComplexText(Complex z) {
  // A zero imaginary part, of either sign, is left out: 3 and 0 give "3", 3 and -4 give "3-j4".
  if (z.im == 0.0) return Plain(z.re);
  return Plain(z.re) + (z.im < 0.0 ? "-j" : "+j") + Plain(std::fabs(z.im));
}

// Collects the deck's text and its list of problems. Number and Element work as a pair: the Number
// calls inside Element's argument run first and leave their inexact values in inexact_, and
// Element then writes the notes below its line. A Number used with Line instead would have its
// note put under a later element.
class DeckWriter {
 public:
  void Line(const std::string& text) {
    text_ += text;
    text_ += '\n';
    // Counts one line a call, so text must hold no line end of its own, or the line numbers of
    // later problems would be wrong.
    ++lines_;
  }
  // Every comment starts with "* ": ngspice runs a line that starts with "*#" as a command.
  void Comment(std::string_view text) { Line("* " + Printable(text)); }
  void Gap() { Line("*"); }

  // A number of an element line; a line follows when ngspice cannot read it back exactly.
  std::string Number(double value) {
    if (!IsExactInSpice(value)) inexact_.push_back(value);
    return FormatSpiceNumber(value);
  }
  // An element line, with the notes of the numbers it holds.
  void Element(const std::string& text) {
    Line(text);
    for (const double value : inexact_) {
      Comment("ngspice reads " + FormatSpiceNumber(value) +
              " as the double next to it: no text of this number reads back exactly.");
    }
    // Emptied here so that the next element does not repeat these notes.
    inexact_.clear();
  }
  // A comment in place of what cannot be written.
  void Problem(const std::string& message) {
    Comment("NOT WRITTEN: " + message);
    problems_.push_back({lines_, message});
  }

  // Moves the text and the problems out, so the writer is spent afterwards.
  SpiceDeck Finish() {
    inexact_.clear();
    return {std::move(text_), std::move(problems_)};
  }

 private:
  std::string text_;
  int lines_ = 0;
  std::vector<double> inexact_;
  std::vector<SpiceDeckProblem> problems_;
};

constexpr const char* kCannot = "; ngspice cannot compute the program's circuit";

// Called for the three two-terminal kinds only, which is why the default can stand for the
// inductor.
const char* TwoTerminalWord(ElementKind kind) {
  switch (kind) {
    case ElementKind::Resistor: return "resistor";
    case ElementKind::Capacitor: return "capacitor";
    default: return "inductor";
  }
}

// Builds one deck from one source. It keeps references to the source and its network, so both must
// outlive it, and Build may run only once, because Finish empties the writer. Each kind of element
// is numbered from 1 in the file's order, which gives deck names such as R1 and C1.
class DeckBuilder {
 public:
  explicit DeckBuilder(const SpiceDeckSource& source)
      : source_(source), network_(source.network), scale_(ReactanceScale()) {}

  SpiceDeck Build() {
    // Has to come first: SPICE takes the first line of a deck as its title, whatever it holds.
    Header();
    Input();
    Ports();
    TwoTerminals(ElementKind::Resistor, "R", "Resistors (ohm)");
    TwoTerminals(ElementKind::Capacitor, "C",
                 "Capacitors (farad), each written times the reactance scale");
    TwoTerminals(ElementKind::Inductor, "L",
                 "Inductors (henry), each written times the reactance scale");
    Transistors();
    OpAmps();
    // Relies on groundedNodes_, which the element writers above fill through NoteNodes.
    GroundTies();
    Analyses();
    deck_.Line(".end");
    return deck_.Finish();
  }

 private:
  void Header() {
    const std::string name = Windows1252ToUtf8(network_.circuitName);
    // Line writes its text unfiltered, so the name goes through Printable here; Comment does that
    // by itself.
    deck_.Line("Vizerad: " + Printable(name));
    deck_.Comment("Written by vizerad-cli export-spice from the network data file " +
                  source_.networkFileName);
    deck_.Comment("Circuit name: " + name);
    deck_.Gap();
    deck_.Comment(
        "ngspice -b runs it: the control block at the end writes H = U2/U1 at the "
        "program's");
    deck_.Comment(std::to_string(source_.frequencies.size()) +
                  " frequencies, in the program's order, into " + source_.dataFileName + ":");
    deck_.Comment("one line a point, the frequency in Hz, Re V(2), Im V(2).");
    deck_.Comment(
        "Node numbers are those of the file, node 0 is ground; the independent nodes "
        "are 1 to " +
        std::to_string(network_.nodeCount) + ".");
    deck_.Comment("Numbers are written so that ngspice reads back the program's doubles.");
    deck_.Comment(
        "Reactance scale: the program's angular frequency is 6.2831853 f, ngspice's "
        "2 pi f, so every");
    deck_.Comment(
        "capacitance and inductance is written times 6.2831853 / (2 pi) = " + Plain(scale_) + ",");
    deck_.Comment("and both see the same admittances at every frequency.");
    deck_.Gap();
    deck_.Comment("The circuit is linear: no operating point before the AC analyses.");
    deck_.Line(".options noopac");
  }

  void Input() {
    deck_.Gap();
    deck_.Comment(
        "Input: an ideal AC source of 1 V at node 1, so V(2) is H = U2/U1. The "
        "file's amplitude");
    deck_.Comment("(" + Plain(network_.amplitude) + " V) and phase angle (" +
                  Plain(network_.phaseAngle) +
                  " degrees) scale and shift the program's time signals, not H.");
    // The amplitude and phase of the file appear in comments only; with 1 V at the input, V(2) is
    // the quotient without a division.
    deck_.Element("Vin 1 0 DC 0 AC 1");
  }

  // Z = R + jX from node k to ground, as the program stamps it: R > 0 a resistance, X > 0 an
  // inductance of X henrys, X < 0 a capacitance of |X| farads.
  void PortImpedance(Complex z, int node, const std::string& suffix, const std::string& what) {
    const std::string nodeText = std::to_string(node);
    // R and X become two elements side by side, since the program adds each to the node's diagonal
    // on its own. Z = 50 + j2 gives 50 ohm in parallel with 2 H times the scale, not in series. A
    // negative R writes nothing, as it stamps nothing.
    if (z.re > 0.0) {
      // The reciprocal needs its own test: 1e-310 is finite, but 1 / 1e-310 overflows to infinity.
      if (AllFinite({z.re, 1.0 / z.re})) {
        deck_.Element("R" + suffix + " " + nodeText + " 0 " + deck_.Number(z.re));
      } else {
        deck_.Problem(what + ": the resistance " + Plain(z.re) +
                      " ohm gives the program no finite conductance" + kCannot);
      }
    }
    if (z.im > 0.0) {
      // Tests the value of the file, the inverse that the program stamps and the scaled number
      // that the deck would hold.
      if (AllFinite({z.im, 1.0 / z.im, z.im * scale_})) {
        deck_.Element("L" + suffix + " " + nodeText + " 0 " + deck_.Number(z.im * scale_));
      } else {
        deck_.Problem(what + ": the inductance " + Plain(z.im) +
                      " H gives the program no finite susceptance" + kCannot);
      }
    } else if (z.im < 0.0) {
      // compat: L8 R-jX is a capacitance of |X| farads (the mended sign)
      const double capacitance = std::fabs(z.im);
      // No reciprocal here, because a capacitance is stamped as it is.
      if (AllFinite({capacitance * scale_})) {
        deck_.Element("C" + suffix + " " + nodeText + " 0 " + deck_.Number(capacitance * scale_));
      } else {
        deck_.Problem(what + ": the capacitance " + Plain(capacitance) + " F is not finite" +
                      kCannot);
      }
    }
  }

  void Ports() {
    const Complex sourceImpedance = network_.sourceImpedance;
    deck_.Gap();
    // The same conditions as in PortImpedance: where neither part would write an element, the deck
    // says so in a comment. A negative X counts, since it is a capacitance.
    if (sourceImpedance.re > 0.0 || sourceImpedance.im != 0.0) {
      deck_.Comment("Source impedance Ri = " + ComplexText(sourceImpedance) +
                    " (R ohm, +jX henry, -jX farad), from node 1 to ground as");
      deck_.Comment(
          "the program stamps it: in parallel with the ideal source it leaves V(2) "
          "unchanged.");
      // compat: L8 the source impedance (Ri in the file) is stamped at node 1, beside the ideal
      // source, where it leaves H alone
      PortImpedance(sourceImpedance, 1, "i", "source impedance Ri");
    } else {
      deck_.Comment("Source impedance: none (Ri = 0 stamps nothing).");
    }
    const Complex loadImpedance = network_.loadImpedance;
    deck_.Gap();
    if (loadImpedance.re > 0.0 || loadImpedance.im != 0.0) {
      deck_.Comment("Load impedance Rl = " + ComplexText(loadImpedance) +
                    " (R ohm, +jX henry, -jX farad), from node 2 to ground.");
      PortImpedance(loadImpedance, 2, "l", "load impedance Rl");
    } else {
      deck_.Comment("Load impedance: none (Rl = " + ComplexText(loadImpedance) +
                    " stamps nothing).");
    }
  }

  void TwoTerminals(ElementKind kind, const std::string& letter, const std::string& heading) {
    deck_.Gap();
    // Counts refused elements too, so the names keep to the file's order: if the second resistor
    // cannot be written, the deck holds R1 and R3. Zero at the end means that the heading was
    // never written, and a "none" line takes its place.
    int ordinal = 0;
    for (const StampedElement& element : source_.matrices.elements) {
      if (element.kind != kind) continue;
      if (ordinal == 0) deck_.Comment(heading + ", in the file's order.");
      ++ordinal;
      const int a = element.nodes[0];
      const int b = element.nodes[1];
      NoteNodes({a, b});
      const double value = element.values[0];
      const std::string name = letter + std::to_string(ordinal);
      const std::string label = std::string(TwoTerminalWord(kind)) + " " + name + " (nodes " +
                                std::to_string(a) + " " + std::to_string(b) + ", " + Plain(value) +
                                ")";
      // What the program stamps: 1/R, C, or 1/L.
      const double stamped = kind == ElementKind::Capacitor ? value : 1.0 / value;
      // Only reactances depend on the angular frequency, so a resistance is written unscaled. For
      // a capacitor, 2 pi f times the scaled C equals the program's 6.2831853 f times C.
      const double written = kind == ElementKind::Resistor ? value : value * scale_;
      // A finite value can still have an infinite inverse or overflow when scaled, so all three
      // are tested.
      if (!AllFinite({value, stamped, written})) {
        deck_.Problem(label + ": the program's stamp " + Plain(stamped) + " is not finite" +
                      kCannot);
        continue;
      }
      if (kind != ElementKind::Resistor) {
        deck_.Comment(name + ": " + Plain(value) + (kind == ElementKind::Capacitor ? " F" : " H") +
                      " in the file");
      }
      deck_.Element(name + " " + std::to_string(a) + " " + std::to_string(b) + " " +
                    deck_.Number(written));
    }
    // Takes the heading up to its first blank: "Resistors (ohm)" gives "Resistors: none."
    if (ordinal == 0) deck_.Comment(heading.substr(0, heading.find(' ')) + ": none.");
  }

  // The name of element `at` as vizerad-cli elements and --step give it; the names are made
  // when the first transistor or op-amp needs one.
  const std::string& ElementNameAt(std::size_t at) {
    // Names the whole element list at once and keeps the result, so `at` must be an index into
    // that full list and not a count within one kind. The returned reference stays good, as names_
    // is not filled again.
    if (!names_) names_ = NameElements(source_.matrices.elements);
    return (*names_)[at].name;
  }
  std::string QuotedName(std::size_t at) { return QuoteText(ElementNameAt(at)); }
  // compat: L81 each transistor and op-amp by its name
  std::string NameLine(std::size_t at) {
    return "Named " + Windows1252ToUtf8(ElementNameAt(at)) + " (vizerad-cli elements, --step).";
  }

  std::string ModelText(const StampedElement& element) {
    const std::string name = Windows1252ToUtf8(element.modelName);
    if (element.fromModelFile) {
      return "model \"" + name + "\", parameters from the model file ./database/" + name + ".dat";
    }
    return "model \"" + name + "\", parameters from the file's parameter line";
  }

  void Transistors() {
    deck_.Gap();
    int ordinal = 0;
    // Two counters run here: ordinal counts transistors for the deck's names, index counts
    // elements of every kind for ElementNameAt. With a resistor first and a transistor second, the
    // transistor has ordinal 1 and index 1, while a third element that is a transistor has ordinal
    // 2 and index 2.
    std::size_t index = 0;
    for (const StampedElement& element : source_.matrices.elements) {
      // Taken before the kind test, so that skipped elements are counted as well.
      const std::size_t at = index++;
      if (element.kind != ElementKind::Transistor) continue;
      if (ordinal == 0) {
        deck_.Comment(
            "Transistors: the common-emitter hybrid parameters as a small-signal "
            "two-port.");
        deck_.Comment(
            "Vib senses the base current ib; v(b,e) = h11 ib + h12 v(c,e) (Rh11 and "
            "the VCVS Eh12),");
        deck_.Comment(
            "i(c) = h21 ib + h22 v(c,e) (the CCCS Fh21 and the conductance Gh22, a "
            "VCCS on its own");
        deck_.Comment("terminals).");
      }
      ++ordinal;
      // The order is that of StampTransistor's parameters: base, collector, emitter, and below
      // h11, h12, h21, h22.
      const auto [base, collector, emitter] = element.nodes;
      NoteNodes({base, collector, emitter});
      const auto [h11, h12, h21, h22] = element.values;
      const std::string number = std::to_string(ordinal);
      const std::string terminals = "base " + std::to_string(base) + ", collector " +
                                    std::to_string(collector) + ", emitter " +
                                    std::to_string(emitter);
      deck_.Gap();
      deck_.Comment("Transistor " + number + ", " + ModelText(element) + ":");
      deck_.Comment(NameLine(at));
      deck_.Comment(terminals + "; h11 = " + Plain(h11) + " ohm, h12 = " + Plain(h12) +
                    ", h21 = " + Plain(h21) + ", h22 = " + Plain(h22) + " S.");
      // The entries the program stamps, each divided by h11.
      const double deltaH = h11 * h22 - h12 * h21;
      // The nine entries of StampTransistor, row by row, so a change there has to be repeated
      // here. All nine are tested, also those of a grounded terminal, which the stamp leaves out.
      const std::initializer_list<double> stamp = {
          1.0 / h11,          -h12 / h11,           (h12 - 1.0) / h11,
          h21 / h11,          deltaH / h11,         (-h21 - deltaH) / h11,
          (-1.0 - h21) / h11, (h12 - deltaH) / h11, (1.0 - h12 + h21 + deltaH) / h11};
      if (!AllFinite({h11, h12, h21, h22}) || !AllFinite(stamp)) {
        // A zero h11 gets a reason of its own; other refusals come from an overflow or from a
        // parameter that is not finite.
        const std::string reason = h11 == 0.0 ? "the program's stamp divides by h11 = 0"
                                              : "the program's stamp is not finite";
        // compat: L81 the element's name beside its ordinal
        deck_.Problem("transistor " + number + " (" + QuotedName(at) + ", " + terminals +
                      "): " + reason + kCannot);
        continue;
      }
      const std::string subcircuit = "hybrid" + number;
      // Each transistor gets its own subcircuit, because its parameters are written into it.
      // Device names and the inner nodes bi and bv are local to it, so every subcircuit can use
      // the same ones.
      deck_.Line(".subckt " + subcircuit + " b c e");
      // A source of 0 V changes nothing in the circuit but gives Fh21 a current to refer to: a
      // CCCS names a voltage source as its control.
      deck_.Element("Vib b bi 0");
      deck_.Element("Rh11 bi bv " + deck_.Number(h11));
      deck_.Element("Eh12 bv e c e " + deck_.Number(h12));
      deck_.Element("Fh21 c e Vib " + deck_.Number(h21));
      // Output and control are the same pair of nodes, which makes the source a conductance of
      // h22. Unlike a resistor of 1 / h22, it also works for h22 = 0.
      deck_.Element("Gh22 c e c e " + deck_.Number(h22));
      deck_.Line(".ends " + subcircuit);
      // The nodes stand in the order of the .subckt line: b, c, e.
      deck_.Element("XT" + number + " " + std::to_string(base) + " " + std::to_string(collector) +
                    " " + std::to_string(emitter) + " " + subcircuit);
    }
    if (ordinal == 0) deck_.Comment("Transistors: none.");
  }

  void OpAmps() {
    deck_.Gap();
    int ordinal = 0;
    // Counts elements of every kind, as in Transistors, since names are looked up by the place in
    // the full list.
    std::size_t index = 0;
    for (const StampedElement& element : source_.matrices.elements) {
      const std::size_t at = index++;
      if (element.kind != ElementKind::OpAmp) continue;
      if (ordinal == 0) {
        deck_.Comment(
            "Op-amps: the input resistance rIn between the inputs (Rin) and a "
            "current gm v(p,n)");
        deck_.Comment(
            "from ground into the output (Ggm), gm = gmDividend / gmDivisor as the "
            "program computes it;");
        deck_.Comment("nothing at the output's own node.");
      }
      ++ordinal;
      const auto [nonInverting, inverting, output] = element.nodes;
      NoteNodes({nonInverting, inverting, output});
      const double rIn = element.values[0];
      const double gmDivisor = element.values[1];
      const double gmDividend = element.values[2];
      // A dividend of 2 and a divisor of 100 give 0.02 S. A zero divisor gives infinity or NaN,
      // which the test below turns into a problem entry.
      const double gm = gmDividend / gmDivisor;
      const std::string number = std::to_string(ordinal);
      const std::string terminals = "non-inverting input " + std::to_string(nonInverting) +
                                    ", inverting input " + std::to_string(inverting) + ", output " +
                                    std::to_string(output);
      deck_.Gap();
      deck_.Comment("Op-amp " + number + ", " + ModelText(element) + ":");
      deck_.Comment(NameLine(at));
      deck_.Comment(terminals + ";");
      deck_.Comment("rIn = " + Plain(rIn) + " ohm, gmDivisor = " + Plain(gmDivisor) +
                    ", gmDividend = " + Plain(gmDividend) + ", gm = " + Plain(gm) + " S.");
      // rIn = 0 is caught through its reciprocal, which is infinite.
      if (!AllFinite({rIn, 1.0 / rIn, gmDivisor, gmDividend, gm})) {
        deck_.Problem("op-amp " + number + " (" + QuotedName(at) + ", " + terminals +
                      "): the program's stamp 1/rIn = " + Plain(1.0 / rIn) + ", gm = " + Plain(gm) +
                      " is not finite" + kCannot);
        continue;
      }
      const std::string subcircuit = "opamp" + number;
      deck_.Line(".subckt " + subcircuit + " p n o");
      deck_.Element("Rin p n " + deck_.Number(rIn));
      // The current of a VCCS runs from its first node through the source to its second, so "0 o"
      // drives gm v(p,n) into the output, as StampOpAmp does with its -gm at the non-inverting
      // column. Exchanging the two nodes would turn the sign of the output.
      deck_.Element("Ggm 0 o p n " + deck_.Number(gm));
      deck_.Line(".ends " + subcircuit);
      deck_.Element("XOP" + number + " " + std::to_string(nonInverting) + " " +
                    std::to_string(inverting) + " " + std::to_string(output) + " " + subcircuit);
    }
    if (ordinal == 0) deck_.Comment("Op-amps: none.");
  }

  void NoteNodes(std::initializer_list<int> nodes) {
    for (const int node : nodes) {
      // With a node count of 5, an element between 3 and 7 adds node 7. The set keeps a node once
      // however many elements use it, so no Vgnd name is written twice.
      if (node > network_.nodeCount) groundedNodes_.insert(node);
    }
  }

  // compat: L8 nodes above the node count act as ground
  void GroundTies() {
    if (groundedNodes_.empty()) return;
    deck_.Gap();
    deck_.Comment("Nodes above " + std::to_string(network_.nodeCount) +
                  " are ground for the program, whose analysis reads only the");
    deck_.Comment("independent nodes: each is tied to ground by a 0 V source.");
    for (const int node : groundedNodes_) {
      const std::string text = std::to_string(node);
      deck_.Element("Vgnd" + text + " " + text + " 0 0");
    }
  }

  void Analyses() {
    const std::vector<double>& points = source_.frequencies;
    const std::size_t count = points.size();
    deck_.Gap();
    deck_.Comment("The program's frequencies: " + std::to_string(network_.pointCount) +
                  " interior points and both ends of the sweep");
    deck_.Comment("from " + Plain(network_.startFrequency) + " Hz to " +
                  Plain(network_.endFrequency) + " Hz, then the special frequency " +
                  Plain(network_.sourceFrequency) + " Hz: " + std::to_string(count) + " points.");
    for (const double frequency : points) {
      // Written as a negation so that NaN is refused together with zero, negative and infinite
      // values. The return leaves the deck without any analysis, but Build still closes it with
      // ".end".
      if (!(std::isfinite(frequency) && frequency > 0.0)) {
        deck_.Problem("the frequency " + Plain(frequency) +
                      " Hz of the program's sweep is no frequency ngspice can analyse" + kCannot);
        return;
      }
    }
    const std::vector<SpiceRun> runs = PlanSpiceRuns(points);
    // front() needs a plan with at least one run.
    const SpiceRun& first = runs.front();
    if (first.count > 1) {
      deck_.Comment(
          "ngspice's linear sweep adds up (stop - start) / (count - 1) from the "
          "start, as the program");
      deck_.Comment("adds up its step.");
      // The list holds the sweep and then the special frequency. With 798 interior points and both
      // ends the sweep has 800 points and the list 801, so a first run of 800 covers the whole
      // sweep.
      if (static_cast<std::size_t>(first.count) + 1 == count) {
        deck_.Comment(
            "Here its sum ends exactly at the end frequency: one sweep gives all of "
            "the sweep's points.");
      } else {
        deck_.Comment(
            "The program stores the end frequency as it is, where ngspice's sum "
            "ends a few doubles off,");
        deck_.Comment(
            "and ngspice's step equals the program's for some counts only: the sweep "
            "covers the first");
        deck_.Comment(std::to_string(first.count) +
                      " points, with a stop that gives ngspice the program's step; every "
                      "other point is");
        deck_.Comment("an analysis of its own.");
      }
    } else {
      deck_.Comment(
          "ngspice's linear sweep cannot give these points exactly: each point is "
          "an analysis of its own.");
    }
    deck_.Comment("Every analysis appends its points to " + source_.dataFileName +
                  ", which then holds the program's list.");
    // RunText formats its numbers without DeckWriter::Number, so the notes on inexact frequencies
    // are written here, ahead of the analyses.
    for (const SpiceRun& run : runs) {
      for (const double frequency : {run.start, run.stop}) {
        if (!IsExactInSpice(frequency)) {
          deck_.Comment("ngspice reads the frequency " + FormatSpiceNumber(frequency) +
                        " as the double next to it: no text of it reads back exactly.");
        }
      }
    }
    // The first run is the deck's own .ac line, which "run" starts; the others follow as ac
    // commands in the control block.
    deck_.Line(RunText(".ac", first));
    deck_.Line(".control");
    // The order matters: the first wrdata has to begin a new data file, and only then is
    // appendwrite set, so that the later ones add to it and a second run of the deck does not pile
    // up on old points.
    deck_.Line("unset appendwrite");
    // It takes 17 significant digits to read any double back unchanged.
    deck_.Line("set numdgt=17");
    deck_.Line("run");
    deck_.Line("wrdata " + source_.dataFileName + " v(2)");
    deck_.Line("set appendwrite");
    for (std::size_t i = 1; i < runs.size(); ++i) {
      deck_.Line(RunText("ac", runs[i]));
      // Each analysis makes a new set of results with its own v(2), so it has to be written out
      // before the next one starts.
      deck_.Line("wrdata " + source_.dataFileName + " v(2)");
    }
    deck_.Line("quit");
    deck_.Line(".endc");
  }

  // Serves the ".ac" line and the "ac" command alike, as both take the point count, start and stop
  // in the same order.
  static std::string RunText(const std::string& command, const SpiceRun& run) {
    return command + " lin " + std::to_string(run.count) + " " + FormatSpiceNumber(run.start) +
           " " + FormatSpiceNumber(run.stop);
  }

  const SpiceDeckSource& source_;
  const NetworkDescription& network_;
  const double scale_;
  DeckWriter deck_;
  std::set<int> groundedNodes_;
  // Empty until ElementNameAt is first called; a deck without transistors and op-amps never fills
  // it.
  std::optional<std::vector<ElementName>> names_;
};

}  // namespace

// The quotient is slightly below 1: with 3.14159265 for pi it is about 0.99999999886, so 1 F in
// the file is written as that many farads.
double ReactanceScale() {
  // compat: L8 the program's pi is 3.14159265
  return (2.0 * PI) / (2.0 * std::numbers::pi);
}

// Allows letters, digits, '.', '_' and '-', so "run_1.txt" passes while "my data" and "out/x" do
// not. The deck puts the name unquoted into its wrdata lines, where a blank would split it.
// BuildSpiceDeck takes the name as given, so this test belongs before that call.
bool IsSafeDataFileName(std::string_view name) {
  if (name.empty()) return false;
  for (const char c : name) {
    const bool safe = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                      c == '.' || c == '_' || c == '-';
    if (!safe) return false;
  }
  return true;
}

SpiceDeck BuildSpiceDeck(const SpiceDeckSource& source) {
  // The builder lives only for this expression, so source has to last no longer than the call; the
  // returned deck owns its text.
  return DeckBuilder(source).Build();
}
