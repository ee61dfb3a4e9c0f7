/*
 * Makes up random but repeatable circuits and writes them as network files for the program's
 * reader. GenerateNetwork derives one Random from seed and index, settles the sweep first, takes a
 * Scale from it and then draws impedances and elements to that scale. Since all draws share this
 * one stream, adding or removing a draw changes everything drawn after it. Values are kept as
 * text, in varied notations, and Text() only arranges them into sections. Contents of model files
 * are gathered in modelFiles under the model's name, not written to disk here.
 */
#include "network_generator.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "netlist/line_reader.h"

namespace spice_test {

namespace {

// SplitMix64: a fixed sequence for a seed on every platform.
class Random {
 public:
  explicit Random(std::uint64_t seed) : state_(seed) {}
  // Only the addition changes the state; the shifts and multiplications scramble a copy. Unsigned
  // overflow wraps by definition, which the sequence relies on.
  std::uint64_t Next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // Both ends are included: Int(0, 5) has six outcomes and Int(-180, 180) has 361. high must not
  // be below low, as low - 1 would make the modulus zero.
  int Int(int low, int high) {
    return low + static_cast<int>(Next() % static_cast<std::uint64_t>(high - low + 1));
  }
  // Keeps the top 53 bits, as many as a double holds exactly, and multiplies by 2^-53. The result
  // can be 0 but stays below 1.
  double Unit() { return static_cast<double>(Next() >> 11) * 0x1p-53; }
  bool Chance(double p) { return Unit() < p; }

 private:
  std::uint64_t state_;
};

// A letter followed by a number ("T3"), built up by appending.
std::string Named(char letter, int number) {
  std::string name(1, letter);
  name += std::to_string(number);
  return name;
}

// The format must take an int precision through '*' and then a double, in that order, as "%.*g"
// does. Text beyond 63 characters would be cut off.
std::string Format(const char* format, double value, int digits) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, format, digits, value);
  return buffer;
}

// 10^u for u uniform between low and high.
double LogUniform(Random& random, double low, double high) {
  return std::pow(10.0, low + random.Unit() * (high - low));
}

// The positive value rounded to 1 to 3 significant digits: mostly with a unit letter right
// behind the number ("4.7k", "470u"), else plain ("4700") or with an exponent ("4.7e3").
std::string ValueText(Random& random, double value) {
  const int digits = random.Int(1, 3);
  // %e counts the digits after the point, hence digits - 1: 4712 at 3 digits becomes 4.71e+03, so
  // 4710. Rounding comes before the exponent is taken, because 999.6 turns into 1000 and moves up
  // a decade. The value must be above 0 for log10.
  const double rounded = std::stod(Format("%.*e", value, digits - 1));
  const int exponent = static_cast<int>(std::floor(std::log10(rounded)));
  if (random.Chance(0.7)) {
    static constexpr char kLetters[] = {'p', 'n', 'u', 'm', ' ', 'k', 'M', 'G'};
    // Rounds down to a multiple of 3, for negative exponents too: 4.7e-4 has exponent -4, group
    // -6, and is written "470u". Plain integer division would round -4 / 3 towards zero instead.
    int group = static_cast<int>(std::floor(exponent / 3.0)) * 3;
    // The letters reach from p to G, so values outside are written with the nearest one: 5e-14
    // becomes "0.05p".
    if (group < -12) group = -12;
    if (group > 9) group = 9;
    const double scaled = rounded / std::pow(10.0, group);
    const int integerDigits = static_cast<int>(std::floor(std::log10(scaled))) + 1;
    // The precision must cover the digits before the point, or %g would write 500 at 1 digit as
    // "5e+02" and the letter would follow an exponent. For scaled values below 1 integerDigits is
    // 0 or less and digits wins.
    std::string text = Format("%.*g", scaled, std::max(digits, integerDigits));
    // Group -12 gives index 0 ('p') and 9 gives index 7 ('G'). Group 0 gives the blank, which
    // stands for no letter.
    const char letter = kLetters[(group + 12) / 3];
    if (letter != ' ') text += letter;
    return text;
  }
  // %g picks the notation itself: at 2 digits 47 stays "47", while 4700 comes out as "4.7e+03".
  if (random.Chance(0.5)) return Format("%.*g", rounded, digits);
  return Format("%.*g", rounded / std::pow(10.0, exponent), digits) + "e" +
         std::to_string(exponent);
}

// The values of a network stay within a few decades of one reference impedance at the centre
// of the sweep, so that rounding in either solver stays far below the compared tolerance; an
// ill-conditioned circuit would compare the solvers' rounding instead of the circuits.
struct Scale {
  double impedance = 1e3;  // ohm
  double omega = 1.0;      // 2 pi times the sweep's geometric centre
};

// The factor runs from about 0.032 to 32, so at 1 kilohm resistances lie between roughly 32 ohm
// and 32 kilohm.
std::string Resistance(Random& random, const Scale& scale) {
  return ValueText(random, scale.impedance * LogUniform(random, -1.5, 1.5));
}
// Solves 1 / (omega C) = impedance times factor for C, so the reactance at the centre of the sweep
// has the same spread as the resistances. With impedance 1e3, omega 1e3 and factor 1 this is 1u.
std::string Capacitance(Random& random, const Scale& scale) {
  return ValueText(random, 1.0 / (scale.omega * scale.impedance * LogUniform(random, -1.5, 1.5)));
}
// The counterpart from omega L = impedance times factor: with the same numbers L is 1 henry.
std::string Inductance(Random& random, const Scale& scale) {
  return ValueText(random, scale.impedance * LogUniform(random, -1.5, 1.5) / scale.omega);
}

// "R+jX" or "R-jX", each part with its own unit letter or none.
std::string ComplexText(Random& random, const Scale& scale, const std::string& real,
                        bool inductive) {
  // The number behind j is an inductance after "+j" and a capacitance after "-j", not a reactance
  // in ohm.
  return real + (inductive ? "+j" : "-j") +
         (inductive ? Inductance(random, scale) : Capacitance(random, scale));
}

// The empty string makes Text() leave the section out, which is a different input from an explicit
// "0".
std::string SourceImpedance(Random& random, const Scale& scale) {
  switch (random.Int(0, 5)) {
    case 0: return std::string();
    case 1: return Resistance(random, scale);
    case 2: return ComplexText(random, scale, Resistance(random, scale), true);
    case 3: return ComplexText(random, scale, Resistance(random, scale), false);
    case 4: return ComplexText(random, scale, "0", random.Chance(0.5));
    default: return "0";
  }
}

// As for the source, an empty string omits the section. The two negative texts bypass ValueText,
// which takes positive values only.
std::string LoadImpedance(Random& random, const Scale& scale) {
  switch (random.Int(0, 7)) {
    case 0: return std::string();
    case 1: return Resistance(random, scale);
    case 2: return ComplexText(random, scale, Resistance(random, scale), true);
    case 3: return ComplexText(random, scale, Resistance(random, scale), false);
    case 4: return ComplexText(random, scale, "0", true);
    case 5: return ComplexText(random, scale, "0", false);
    case 6: return "-0.5";
    default: return "-1";
  }
}

int AnyNode(Random& random, int nodeCount) {
  // Now and then a node above the node count, which the program treats as ground.
  if (nodeCount < 15 && random.Chance(0.08)) return random.Int(nodeCount + 1, 15);
  // Ground, node 0, is among the outcomes. With 15 nodes there is no higher number to offer, and
  // the Chance draw above is skipped as well.
  return random.Int(0, nodeCount);
}

// Redraws on 0 only, so a number above nodeCount can still come out.
int NonGroundNode(Random& random, int nodeCount) {
  int node = 0;
  while (node == 0) node = AnyNode(random, nodeCount);
  return node;
}

GeneratedElement TwoTerminal(Random& random, const Scale& scale, ElementKind kind, int a, int b) {
  GeneratedElement element;
  element.kind = kind;
  // The third node is a filler; Text() writes just the first two for these kinds.
  element.nodes = {a, b, 0};
  switch (kind) {
    case ElementKind::Resistor: element.values = Resistance(random, scale); break;
    case ElementKind::Capacitor: element.values = Capacitance(random, scale); break;
    default: element.values = Inductance(random, scale); break;
  }
  return element;
}

// Four significant digits and no unit letter, as the model files need. Unlike ValueText it also
// takes 0.
std::string PlainNumber(double value) {
  return Format("%.*g", value, 4);
}

GeneratedElement Transistor(Random& random, const Scale& scale, int nodeCount, int index,
                            int ordinal, std::map<std::string, std::string>& modelFiles) {
  GeneratedElement element;
  element.kind = ElementKind::Transistor;
  const int base = NonGroundNode(random, nodeCount);
  int collector = 0;
  int emitter = 0;
  // Redraws the pair until at least one of the two is not node 0.
  while (collector == 0 && emitter == 0) {
    collector = AnyNode(random, nodeCount);
    emitter = AnyNode(random, nodeCount);
  }
  element.nodes = {base, collector, emitter};
  const double h11 = scale.impedance * LogUniform(random, -0.5, 1.0);
  // One in five transistors gets exactly 0 here; the others lie between 1e-6 and 1e-3.
  const double h12 = random.Chance(0.2) ? 0.0 : LogUniform(random, -6, -3);
  const double h21 = LogUniform(random, 1.0, 2.5);
  const double h22 = 1.0 / (scale.impedance * LogUniform(random, 1.0, 3.0));
  element.modelName = Named('T', ordinal);
  if (random.Chance(0.3)) {
    // The model file holds plain numbers; the parameter line is then read but not used.
    element.fromModelFile = true;
    // Network 12 and ordinal 3 give "Q123". Op amps use the letter A, so the two kinds do not
    // share a name in modelFiles.
    element.modelName = Named('Q', (index % 100) * 10 + ordinal % 10);
    element.values = "1 1 1 1";
    modelFiles[element.modelName] = PlainNumber(h11) + " " + PlainNumber(h12) + "\n" +
                                    PlainNumber(h21) + "\n" + PlainNumber(h22) + "\n";
  } else {
    // An h12 of 0 is written directly, because ValueText takes the logarithm of its value.
    element.values = ValueText(random, h11) + " " +
                     (h12 == 0.0 ? std::string("0") : ValueText(random, h12)) + " " +
                     ValueText(random, h21) + " " + ValueText(random, h22);
  }
  return element;
}

GeneratedElement OpAmp(Random& random, const Scale& scale, int nodeCount, int index, int ordinal,
                       std::map<std::string, std::string>& modelFiles) {
  GeneratedElement element;
  element.kind = ElementKind::OpAmp;
  int nonInverting = 0;
  int inverting = 0;
  // Two inputs on the same node number are redrawn.
  while (nonInverting == inverting) {
    nonInverting = AnyNode(random, nodeCount);
    inverting = AnyNode(random, nodeCount);
  }
  element.nodes = {nonInverting, inverting, NonGroundNode(random, nodeCount)};
  const double rIn = scale.impedance * LogUniform(random, 1.0, 3.0);
  const double gmDivisor = LogUniform(random, 0.0, 2.0);
  // The dividend is drawn relative to the divisor, so their quotient depends on the impedance
  // alone and not on how large the divisor is. Impedance 1e3, divisor 50 and factor 2 give a
  // dividend of 0.1, a quotient of 0.002.
  const double gmDividend = gmDivisor * LogUniform(random, -1.5, 1.0) / scale.impedance;
  element.modelName = std::string("OP").append(std::to_string(ordinal));
  if (random.Chance(0.3)) {
    element.fromModelFile = true;
    element.modelName = Named('A', (index % 100) * 10 + ordinal % 10);
    element.values = "1 1 1";
    modelFiles[element.modelName] =
        PlainNumber(rIn) + " " + PlainNumber(gmDivisor) + " " + PlainNumber(gmDividend) + "\n";
  } else {
    element.values = ValueText(random, rIn) + " " + ValueText(random, gmDivisor) + " " +
                     ValueText(random, gmDividend);
  }
  return element;
}

// The frequency the reader makes of a real value line (0 stands for 0.0001 Hz).
double ReadFrequency(const std::string& text) {
  // Works on the written text, not the drawn number: rounding to as little as one digit can move a
  // frequency past another one, and the order of start, source and end has to hold for what the
  // reader sees.
  const double value = ConvertRealLine(text);
  return value == 0.0 ? 0.0001 : value;
}

}  // namespace

GeneratedNetwork GenerateNetwork(std::uint64_t seed, int index) {
  // Gives each index its own stream, so a single network can be made again without the ones before
  // it. The + 1 keeps the product from being 0 at index 0.
  Random random(seed ^ (0xD1B54A32D192ED03ull * static_cast<std::uint64_t>(index + 1)));
  GeneratedNetwork network;
  network.name = "Generated network " + std::to_string(index);
  // Indices 4, 13, 22 and so on get a name with the single byte E4, which is a-umlaut in Latin-1
  // and not valid UTF-8 in this place.
  if (index % 9 == 4) network.name += " Verst\xE4rker";
  network.amplitude = ValueText(random, LogUniform(random, -3, 1));
  network.phaseAngle = std::to_string(random.Int(-180, 180));
  // Runs through 2 to 15 nodes as the index goes up, so 14 successive networks cover each count
  // once.
  network.nodeCount = 2 + index % 14;

  // The sweep spans two decades at most. A start of 0 becomes 0.0001 Hz; now and then start
  // and end are the same.
  const bool single = random.Chance(0.06);
  double startDecade = 0.0;
  if (random.Chance(0.1)) {
    network.startFrequency = "0";
    // Matches the 0.0001 Hz that a start of 0 is read as, so the end is drawn from the two decades
    // above it.
    startDecade = -4.0;
  } else {
    startDecade = 5.0 * random.Unit();
    network.startFrequency = ValueText(random, std::pow(10.0, startDecade));
  }
  const double start = ReadFrequency(network.startFrequency);
  network.endFrequency =
      network.startFrequency == "0" ? std::string("1e-4") : network.startFrequency;
  // Starts from an end equal to the start, which a single-frequency sweep keeps. Otherwise it
  // redraws until the end reads strictly higher, since rounding can bring a drawn value down to
  // the start or below it.
  while (!single && !(ReadFrequency(network.endFrequency) > start)) {
    network.endFrequency = ValueText(random, LogUniform(random, startDecade, startDecade + 2.0));
  }
  const double end = ReadFrequency(network.endFrequency);
  switch (random.Int(0, 3)) {
    case 0: network.sourceFrequency = network.startFrequency; break;
    case 1: network.sourceFrequency = network.endFrequency; break;
    default: {
      network.sourceFrequency = Format("%.*g", start + random.Unit() * (end - start), 6);
      const double source = ReadFrequency(network.sourceFrequency);
      // Rounding to six digits can push the source just outside the sweep, most easily when start
      // and end are equal; the end frequency is then used.
      if (!(source >= start && source <= end)) network.sourceFrequency = network.endFrequency;
    }
  }
  // Half of the indices take fixed counts at the limits, the rest a random one. A single-frequency
  // sweep replaces either choice below.
  switch (index % 10) {
    case 0: network.pointCount = 0; break;
    case 1: network.pointCount = 1; break;
    case 2: network.pointCount = 2; break;
    case 3: network.pointCount = 798; break;
    case 4: network.pointCount = 5000; break;  // the reader cuts it to 798
    default: network.pointCount = random.Int(3, 500); break;
  }
  if (single) network.pointCount = random.Int(0, 12);

  Scale scale;
  scale.impedance = LogUniform(random, 2.0, 4.0);
  // Uses the frequencies as read, so both texts must be final by now. A sweep from 10 to 1000 Hz
  // has its centre at 100 Hz and omega near 628.
  scale.omega = 6.2831853 * std::sqrt(start * end);
  network.sourceImpedance = SourceImpedance(random, scale);
  network.loadImpedance = LoadImpedance(random, scale);

  // A tree of passive elements reaches every independent node, so the internal block is
  // never singular; then elements of every kind between any nodes.
  const int n = network.nodeCount;
  for (int node = 2; node <= n; ++node) {
    // Each node hangs on a lower-numbered one, so following the links down always ends at node 1
    // or ground: 5 to 3 to 2 to 0, for example. Seven in ten links are resistors, one a capacitor
    // and two inductors.
    const int other = random.Int(0, node - 1);
    const int pick = random.Int(0, 9);
    const ElementKind kind = pick < 7   ? ElementKind::Resistor
                             : pick < 8 ? ElementKind::Capacitor
                                        : ElementKind::Inductor;
    GeneratedElement element = random.Chance(0.5) ? TwoTerminal(random, scale, kind, node, other)
                                                  : TwoTerminal(random, scale, kind, other, node);
    element.tree = true;
    network.elements.push_back(element);
  }
  const int extras = random.Int(0, 2 * n);
  int transistors = 0;
  int opAmps = 0;
  for (int i = 0; i < extras; ++i) {
    const int pick = random.Int(0, 99);
    // Out of 100 picks 25 give a resistor, 20 a capacitor, 15 an inductor, 22 a transistor and 18
    // an op amp.
    if (pick < 60) {
      const ElementKind kind = pick < 25   ? ElementKind::Resistor
                               : pick < 45 ? ElementKind::Capacitor
                                           : ElementKind::Inductor;
      int a = AnyNode(random, n);
      int b = a;
      while (b == a) b = AnyNode(random, n);
      network.elements.push_back(TwoTerminal(random, scale, kind, a, b));
    } else if (pick < 82) {
      // Counts up before the call, so ordinals and the names made from them start at 1.
      network.elements.push_back(
          Transistor(random, scale, n, index, ++transistors, network.modelFiles));
    } else {
      network.elements.push_back(OpAmp(random, scale, n, index, ++opAmps, network.modelFiles));
    }
  }
  return network;
}

std::string GeneratedNetwork::Text() const {
  std::string text = "# Made up by the SPICE comparison test\n";
  auto section = [&](const char* keyword, const std::string& value) {
    text += std::string("/") + keyword + "\n" + value + "\n";
  };
  section("Schaltungsbezeichnung", name);
  section("Amplitude", amplitude);
  section("Frequenz", sourceFrequency);
  section("Phasenwinkel", phaseAngle);
  // An empty impedance means no section at all, not a section with an empty line.
  if (!sourceImpedance.empty()) section("Innenwiderstand", sourceImpedance);
  if (!loadImpedance.empty()) section("Lastwiderstand", loadImpedance);
  section("Anfangsfrequenz", startFrequency);
  section("Endfrequenz", endFrequency);
  section("Anzahl_Stuetzwerte", std::to_string(pointCount));
  section("Interpolation", "0");
  section("unabhaengige_Knoten", std::to_string(nodeCount));
  // Elements are stored in the order they were drawn, but the format has one list for each kind,
  // so every list filters the whole vector. A kind without elements still gets its keyword and the
  // closing NULL.
  const std::pair<ElementKind, const char*> twoTerminalLists[] = {
      {ElementKind::Resistor, "Widerstaende"},
      {ElementKind::Capacitor, "Kapazitaeten"},
      {ElementKind::Inductor, "Induktivitaeten"}};
  for (const auto& [kind, keyword] : twoTerminalLists) {
    text += std::string("/") + keyword + "\n";
    for (const GeneratedElement& element : elements) {
      if (element.kind != kind) continue;
      text += std::to_string(element.nodes[0]) + " " + std::to_string(element.nodes[1]) + " " +
              element.values + "\n";
    }
    text += "NULL\n";
  }
  const std::pair<ElementKind, const char*> entryLists[] = {
      {ElementKind::Transistor, "Transistoren"}, {ElementKind::OpAmp, "Operationsverstaerker"}};
  for (const auto& [kind, keyword] : entryLists) {
    text += std::string("/") + keyword + "\n";
    for (const GeneratedElement& element : elements) {
      if (element.kind != kind) continue;
      // Each entry takes four lines: name, 1 or 0 for whether a model file is used, parameters,
      // and three nodes in the order they were stored.
      text += element.modelName + "\n" + (element.fromModelFile ? "1" : "0") + "\n" +
              element.values + "\n" + std::to_string(element.nodes[0]) + " " +
              std::to_string(element.nodes[1]) + " " + std::to_string(element.nodes[2]) + "\n";
    }
    text += "NULL\n";
  }
  section("Darstellungsmodus", "0");
  return text;
}

}  // namespace spice_test
