// The names a user types for the elements of a file, the lookup of a parameter by its name, the
// reader's check of a value, and the matrices of the file with values edited in, against the
// reader's own matrices of the edited file.

#include "netlist/element_names.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "netlist/reader.h"
#include "netlist/stamps.h"
#include "netlist_test_support.h"

namespace {

namespace fs = std::filesystem;
using netlist_test::ScopedCurrentDir;
using netlist_test::TempDir;

const std::string kSettings =
    "/Amplitude\n1\n/Frequenz\n100\n/Anfangsfrequenz\n10\n/Endfrequenz\n1k\n"
    "/Anzahl_Stuetzwerte\n10\n/unabhaengige_Knoten\n4\n";

// Repeated sections, a both-inputs-at-ground op-amp that ends its list, name lines that repeat,
// one that equals a resistor's name, one with blanks and a point, one that already looks like a
// repeat's name.
const std::string kNamed = kSettings +                                           // lines 1-12
                           "/Widerstaende\n1 3 2k\n3 0 500\nNULL\n"              // 13-16: R1 R2
                           "/Kapazitaeten\n2 0 2u\nNULL\n"                       // 17-19: C1
                           "/Transistoren\nQ\n0\n2k 0.25 100 0.5u\n3 4 0\n"      // 20-24: Q
                           "Q\n0\n1k 0 50 0\n4 2 3\n"                            // 25-28: Q#2
                           "R2\n0\n1k 0 50 0\n4 2 3\n"                           // 29-32: R2#2
                           "Q#2\n0\n1k 0 50 0\n4 2 3\nNULL\n"                    // 33-37: Q#2#2
                           "/Operationsverstaerker\nOP 1.a\n0\n1k 2 4\n1 2 3\n"  // 38-42: OP 1.a
                           "OP3\n0\n1k 1 1\n0 0 3\nNULL\n"        // 43-47: ends the list
                           "/Widerstaende\n2 4 10\nNULL\n"        // 48-50: R3
                           "/Induktivitaeten\n0 4 250m\nNULL\n";  // 51-53: L1

struct Read {
  NetworkDescription description;
  ElementMatrices matrices;
};

Read ReadText(const TempDir& dir, const std::string& text, const std::string& name = "net.txt") {
  Read read;
  ReadNetworkFile(dir.Write(name, text), read.description, read.matrices);
  return read;
}

TEST(ElementNames, FileOrderAcrossRepeatedSectionsWithRepeatsNumbered) {
  TempDir dir;
  const Read read = ReadText(dir, kNamed);
  const std::vector<ElementName> names = NameElements(read.matrices.elements);
  struct Expected {
    const char* name;
    ElementKind kind;
    int line;
    std::array<int, 3> nodes;
  };
  const Expected expected[] = {
      {"R1", ElementKind::Resistor, 14, {1, 3, 0}},
      {"R2", ElementKind::Resistor, 15, {3, 0, 0}},
      {"C1", ElementKind::Capacitor, 18, {2, 0, 0}},
      {"Q", ElementKind::Transistor, 21, {3, 4, 0}},
      {"Q#2", ElementKind::Transistor, 25, {4, 2, 3}},
      {"R2#2", ElementKind::Transistor, 29, {4, 2, 3}},
      {"Q#2#2", ElementKind::Transistor, 33, {4, 2, 3}},
      {"OP 1.a", ElementKind::OpAmp, 39, {1, 2, 3}},
      {"R3", ElementKind::Resistor, 49, {2, 4, 0}},
      {"L1", ElementKind::Inductor, 52, {0, 4, 0}},
  };
  ASSERT_EQ(names.size(), std::size(expected));
  for (std::size_t i = 0; i < names.size(); ++i) {
    SCOPED_TRACE(expected[i].name);
    EXPECT_EQ(names[i].name, expected[i].name);
    EXPECT_EQ(names[i].kind, expected[i].kind);
    EXPECT_EQ(names[i].index, i);
    EXPECT_EQ(names[i].line, expected[i].line);
    EXPECT_EQ(names[i].nodes, expected[i].nodes);
  }
}

// A line that fails is named as the element it would have been: the third resistor across
// repeated sections is R3 though a capacitor and a transistor stand between; the first
// inductor is L1.
TEST(ElementNames, NextNameCountsTheElementsOfItsKind) {
  TempDir dir;
  const Read read = ReadText(dir, kNamed);
  EXPECT_EQ(NextElementName(read.matrices.elements, ElementKind::Resistor), "R4");
  EXPECT_EQ(NextElementName(read.matrices.elements, ElementKind::Capacitor), "C2");
  EXPECT_EQ(NextElementName(ElementList{}, ElementKind::Inductor), "L1");
  const std::string bad = kSettings + "/Widerstaende\n1 3 2k\n3 0 500\nNULL\n" +
                          "/Kapazitaeten\n2 0 2u\nNULL\n/Widerstaende\n2 4 0\nNULL\n";
  try {
    ReadText(dir, bad, "bad.txt");
    FAIL() << "no error";
  } catch (const FatalErrorException& error) {
    ASSERT_TRUE(error.hasDetail());
    EXPECT_NE(error.detail().text.find("'2 4 0' (R3) gives the resistor value 0 ohm"),
              std::string::npos)
        << error.detail().text;
  }
}

TEST(ElementNames, AnEntryNamedLikeAResistorBeyondTheirCountKeepsItsName) {
  TempDir dir;
  const Read read = ReadText(dir, kSettings +
                                      "/Transistoren\nR1\n0\n1k 0 50 0\n2 3 0\nR2\n0\n1k 0 50 0\n"
                                      "2 3 0\nR01\n0\n1k 0 50 0\n2 3 0\nNULL\n"
                                      "/Widerstaende\n1 2 1k\nNULL\n");
  std::vector<std::string> names;
  for (const ElementName& name : NameElements(read.matrices.elements)) names.push_back(name.name);
  // R1 is the resistor's name, also when the resistor comes later in the file; there is no R2.
  EXPECT_EQ(names, (std::vector<std::string>{"R1#2", "R2", "R01", "R1"}));
}

TEST(ElementNames, ParameterNamesOfEachKind) {
  const auto list = [](ElementKind kind) {
    const auto names = ParameterNames(kind);
    return std::vector<std::string>(names.begin(), names.end());
  };
  using V = std::vector<std::string>;
  EXPECT_EQ(list(ElementKind::Resistor), V{"value"});
  EXPECT_EQ(list(ElementKind::Capacitor), V{"value"});
  EXPECT_EQ(list(ElementKind::Inductor), V{"value"});
  EXPECT_EQ(list(ElementKind::Transistor), (V{"h11", "h12", "h21", "h22"}));
  EXPECT_EQ(list(ElementKind::OpAmp), (V{"rIn", "gmDivisor", "gmDividend"}));
}

TEST(ElementNames, LookupsAndTheirErrors) {
  TempDir dir;
  const Read read = ReadText(dir, kNamed);
  const std::vector<ElementName> names = NameElements(read.matrices.elements);
  struct Case {
    const char* text;
    int element;  // -1: an error
    int parameter;
    const char* error;
  };
  const Case cases[] = {
      {"R1", 0, 0, ""},
      {"R3", 8, 0, ""},
      {"R3.value", 8, 0, ""},
      {"L1", 9, 0, ""},
      {"Q.h21", 3, 2, ""},
      {"Q#2.h11", 4, 0, ""},
      {"Q#2#2.h22", 6, 3, ""},
      {"R2#2.h12", 5, 1, ""},
      {"OP 1.a.rIn", 7, 0, ""},
      {"OP 1.a.gmDividend", 7, 2, ""},
      {"R4", -1, 0, "'R4' names no element of the file"},
      {"r1", -1, 0, "'r1' names no element of the file"},
      {"OP3.rIn", -1, 0, "'OP3.rIn' names no element of the file"},
      {"", -1, 0, "'' names no element of the file"},
      {"Q", -1, 0,
       "'Q' is a transistor: name one of its parameters (h11, h12, h21, h22) behind a point, as "
       "in Q.h11"},
      {"OP 1.a", -1, 0,
       "'OP 1.a' is an op-amp: name one of its parameters (rIn, gmDivisor, gmDividend) behind a "
       "point, as in OP 1.a.rIn"},
      {"Q.h31", -1, 0,
       "'Q.h31': 'h31' is no parameter of the transistor 'Q'; its parameters are h11, h12, h21, "
       "h22"},
      {"R1.h11", -1, 0,
       "'R1.h11': 'h11' is no parameter of the resistor 'R1'; its parameters are value"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const ParameterLookup found = FindParameter(names, read.matrices.elements, c.text);
    if (c.element < 0) {
      EXPECT_FALSE(found.ref.has_value());
      EXPECT_EQ(found.error, c.error);
    } else {
      ASSERT_TRUE(found.ref.has_value()) << found.error;
      EXPECT_EQ(found.ref->element, static_cast<std::size_t>(c.element));
      EXPECT_EQ(found.ref->parameter, c.parameter);
      EXPECT_TRUE(found.error.empty());
    }
  }
}

// Each value written into a file, read by the reader: CheckParameterValue of what the text reads
// as is empty exactly when the reader takes the file.
TEST(ElementNames, CheckParameterValueAgreesWithTheReader) {
  TempDir dir;
  struct Case {
    const char* section;
    const char* line;  // with %s for the value's text
    ElementKind kind;
    int parameter;
    const char* text;
    double value;  // what the text reads as
  };
  const Case cases[] = {
      {"Widerstaende", "1 2 %s", ElementKind::Resistor, 0, "1k", 1e3},
      {"Widerstaende", "1 2 %s", ElementKind::Resistor, 0, "0", 0.0},
      {"Widerstaende", "1 2 %s", ElementKind::Resistor, 0, "-0", -0.0},
      {"Widerstaende", "1 2 %s", ElementKind::Resistor, 0, "-5", -5.0},
      {"Widerstaende", "1 2 %s", ElementKind::Resistor, 0, "1e-320", 1e-320},
      {"Widerstaende", "1 2 %s", ElementKind::Resistor, 0, "1e400", HUGE_VAL},
      {"Kapazitaeten", "1 2 %s", ElementKind::Capacitor, 0, "-1u", -1e-6},
      {"Kapazitaeten", "1 2 %s", ElementKind::Capacitor, 0, "2.2n", 2.2 * 1e-9},
      {"Induktivitaeten", "1 2 %s", ElementKind::Inductor, 0, "0", 0.0},
      {"Induktivitaeten", "1 2 %s", ElementKind::Inductor, 0, "1m", 1e-3},
      {"Transistoren", "T\n0\n%s 0 50 0\n1 2 0", ElementKind::Transistor, 0, "0", 0.0},
      {"Transistoren", "T\n0\n%s 0 50 0\n1 2 0", ElementKind::Transistor, 0, "-1k", -1e3},
      {"Transistoren", "T\n0\n1k 0 %s 0\n1 2 0", ElementKind::Transistor, 2, "-50", -50.0},
      {"Transistoren", "T\n0\n1k 0 50 %s\n1 2 0", ElementKind::Transistor, 3, "1e400", HUGE_VAL},
      {"Operationsverstaerker", "A\n0\n%s 1 1\n1 2 3", ElementKind::OpAmp, 0, "0", 0.0},
      {"Operationsverstaerker", "A\n0\n1k %s 1\n1 2 3", ElementKind::OpAmp, 1, "0", 0.0},
      {"Operationsverstaerker", "A\n0\n1k 1 %s\n1 2 3", ElementKind::OpAmp, 2, "-2e5", -2e5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.section) + " " + c.text);
    char line[128];
    std::snprintf(line, sizeof line, c.line, c.text);
    const std::string path =
        dir.Write("check.txt", kSettings + "/" + c.section + "\n" + line + "\nNULL\n");
    NetworkDescription description;
    ElementMatrices matrices;
    bool readerTakesIt = true;
    try {
      ReadNetworkFile(path, description, matrices);
    } catch (const FatalErrorException&) {
      readerTakesIt = false;
    }
    if (readerTakesIt) {
      ASSERT_EQ(matrices.elements.size(), 1u);
      EXPECT_EQ(matrices.elements[0].values[static_cast<std::size_t>(c.parameter)], c.value);
    }
    StampedElement element;
    element.kind = c.kind;
    EXPECT_EQ(CheckParameterValue(element, c.parameter, c.value).empty(), readerTakesIt)
        << CheckParameterValue(element, c.parameter, c.value);
  }
  StampedElement resistor;
  EXPECT_EQ(CheckParameterValue(resistor, 0, -5.0),
            "a resistor value greater than 0 is needed, not -5 ohm");
  EXPECT_EQ(CheckParameterValue(resistor, 0, std::nan("")), "a value that is not a number");
  StampedElement opAmp;
  opAmp.kind = ElementKind::OpAmp;
  EXPECT_EQ(CheckParameterValue(opAmp, 0, std::nan("")), "a value that is not a number");
}

// The matrices of two reads (or of a read and WithEdits) bit for bit, the elements with them.
void ExpectSameBits(const ElementMatrices& got, const ElementMatrices& want) {
  EXPECT_EQ(std::memcmp(got.G.data(), want.G.data(), sizeof got.G), 0) << "G";
  EXPECT_EQ(std::memcmp(got.C.data(), want.C.data(), sizeof got.C), 0) << "C";
  EXPECT_EQ(std::memcmp(got.inverseInductance.data(), want.inverseInductance.data(),
                        sizeof got.inverseInductance),
            0)
      << "1/L";
  ASSERT_EQ(got.elements.size(), want.elements.size());
  for (std::size_t i = 0; i < got.elements.size(); ++i) {
    const StampedElement a = got.elements[i];
    const StampedElement b = want.elements[i];
    EXPECT_EQ(a.kind, b.kind);
    EXPECT_EQ(a.nodes, b.nodes);
    EXPECT_EQ(std::memcmp(a.values.data(), b.values.data(), sizeof a.values), 0) << "element " << i;
    EXPECT_EQ(a.modelName, b.modelName);
    EXPECT_EQ(a.line, b.line);
    EXPECT_EQ(a.nameLine, b.nameLine);
  }
}

std::string ReadWhole(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::stringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::string JoinLines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

// The shortest text that reads back as value: a parameter line is cut to 59 characters.
std::string Exact(double value) {
  char text[40];
  const auto end = std::to_chars(text, text + sizeof text, value).ptr;
  return std::string(text, end);
}

// The file's text with one parameter of one element written anew: a two-terminal line as
// "a b value", a transistor's or op-amp's parameter line (the line before its node line) with
// every parameter written out, its parameter source set to 0 when it read a model file.
std::string EditedText(const std::vector<std::string>& lines, const StampedElement& element,
                       int parameter, double value) {
  std::vector<std::string> edited = lines;
  std::array<double, 4> values = element.values;
  values[static_cast<std::size_t>(parameter)] = value;
  const auto at = [&](int line) -> std::string& {
    return edited[static_cast<std::size_t>(line - 1)];
  };
  if (element.kind == ElementKind::Transistor || element.kind == ElementKind::OpAmp) {
    const std::size_t count = element.kind == ElementKind::Transistor ? 4 : 3;
    std::string text;
    for (std::size_t i = 0; i < count; ++i) {
      if (i > 0) text += ' ';
      text += Exact(values[i]);
    }
    // The entries of the examples keep their four lines together.
    EXPECT_EQ(element.nameLine + 3, element.line);
    at(element.line - 1) = text;
    at(element.line - 2) = "0";
  } else {
    at(element.line) = std::to_string(element.nodes[0]) + " " + std::to_string(element.nodes[1]) +
                       " " + Exact(value);
  }
  return JoinLines(edited);
}

TEST(ElementEdits, ExamplesWithoutEditsAndWithEachParameterEditedAreTheEditedFilesMatrices) {
  TempDir dir;
  fs::copy(fs::path(VIZERAD_SOURCE_DIR) / "examples/database", dir.path() / "database");
  int files = 0;
  for (const auto& entry : fs::directory_iterator(fs::path(VIZERAD_SOURCE_DIR) / "examples")) {
    if (entry.path().extension() != ".txt") continue;
    ++files;
    SCOPED_TRACE(entry.path().filename().string());
    const std::string text = ReadWhole(entry.path());
    const Read read = ReadText(dir, text, "original.txt");
    ExpectSameBits(WithEdits(read.matrices, {}), read.matrices);
    const std::vector<std::string> lines = SplitLines(text);
    for (std::size_t i = 0; i < read.matrices.elements.size(); ++i) {
      const StampedElement element = read.matrices.elements[i];
      for (int p = 0; p < static_cast<int>(ParameterNames(element.kind).size()); ++p) {
        SCOPED_TRACE("element " + std::to_string(i) + " parameter " + std::to_string(p));
        // A value that is no short decimal, so that every bit of it must come through.
        const double value = element.values[static_cast<std::size_t>(p)] * 1.37 + 1e-3 / 7.0;
        const ParameterEdit edit{{i, p}, value};
        const ElementMatrices edited = WithEdits(read.matrices, std::span(&edit, 1));
        const Read reference = ReadText(dir, EditedText(lines, element, p, value), "edited.txt");
        ExpectSameBits(edited, reference.matrices);
      }
    }
  }
  EXPECT_GE(files, 6);
}

TEST(ElementEdits, LaterEditWinsAndEditsOutsideTheElementsAreRefused) {
  TempDir dir;
  const Read read = ReadText(dir, kNamed);
  const ParameterEdit twice[] = {{{0, 0}, 5.0}, {{8, 0}, 7.0}, {{0, 0}, 3.0}};
  const ElementMatrices edited = WithEdits(read.matrices, twice);
  EXPECT_EQ(edited.elements[0].values[0], 3.0);
  EXPECT_EQ(edited.elements[8].values[0], 7.0);
  EXPECT_EQ(edited.elements[1].values[0], 500.0);
  const ParameterEdit outside[] = {{{10, 0}, 1.0}};
  EXPECT_THROW(WithEdits(read.matrices, outside), std::out_of_range);
  const ParameterEdit noSuchParameter[] = {{{0, 1}, 1.0}};
  EXPECT_THROW(WithEdits(read.matrices, noSuchParameter), std::out_of_range);
  const ParameterEdit opAmpFourth[] = {{{7, 3}, 1.0}};
  EXPECT_THROW(WithEdits(read.matrices, opAmpFourth), std::out_of_range);
}

}  // namespace
