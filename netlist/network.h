#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <iterator>
#include <string>
#include <vector>

#include "netlist/complex.h"

// Node matrices have one row and column per node 0..15; node 0 is ground.
inline constexpr int kNodeMatrixSize = 16;

// How the sweep spaces its points and the frequency axis shows them: in equal steps of f, or
// in equal ratios (equal steps of log10 f).
enum class FrequencyAxis { Linear, Logarithmic };
// How the magnitude chart shows |H|: as the ratio, or as 20 log10 |H| in dB.
enum class MagnitudeScale { Linear, Decibel };

// The scalar contents of one network data file. The defaults are those a read starts from.
struct NetworkDescription {
  std::string circuitName = "No name";  // at most 59 characters, Windows-1252 bytes
  double amplitude = -1.0;              // volt; -1 means not defined
  double sourceFrequency = -1.0;        // hertz; -1 means not defined
  double phaseAngle = 0.0;              // degree
  Complex sourceImpedance{0.0, 0.0};    // stamped at node 1
  Complex loadImpedance{-1.0, 0.0};     // stamped at node 2; -1 means no load
  double startFrequency = -1.0;         // hertz
  double endFrequency = -1.0;           // hertz
  std::int32_t pointCount = -1;         // interior sweep points
  std::int32_t interpolation = 0;       // 1 draws the curves through a spline
  std::int32_t nodeCount = -1;          // independent nodes
  std::int32_t displayMode = 0;         // 1 and 2 select those screens, anything else mode 0
  FrequencyAxis frequencyAxis = FrequencyAxis::Linear;     // "lin" or "log"
  MagnitudeScale magnitudeScale = MagnitudeScale::Linear;  // "linear" or "dB"
};

// One element as the reader stamped it, with the parameters the stamp received (model files
// applied). Kept for exporting the circuit element by element; the analysis reads the matrices.
// The two-terminal kinds keep the numbers of the reader's TwoTerminalKind.
enum class ElementKind { Resistor = 0, Capacitor = 1, Inductor = 2, Transistor, OpAmp };
struct StampedElement {
  ElementKind kind = ElementKind::Resistor;
  // a, b; or base, collector, emitter; or non-inverting input, inverting input, output.
  std::array<int, 3> nodes{};
  // R, C or L; or h11, h12, h21, h22; or rIn, gmDivisor, gmDividend.
  std::array<double, 4> values{};
  std::string modelName;       // transistors and op-amps
  bool fromModelFile = false;  // values taken from the model file <modelName>.dat
  // The line that named the nodes (a transistor's or op-amp's node line); 0 for an element
  // that was not read from a file.
  int line = 0;
  // A transistor's or op-amp's name line (modelName is its text); 0 for the other kinds.
  int nameLine = 0;
};

// The elements of a file's lists in the order read. A file may list millions of them, so they
// are kept packed: a resistor, capacitor or inductor in 16 bytes (its value, line, kind and
// nodes), in pieces of storage that grow without moving what they hold; a transistor or op-amp
// takes as much again beside its parameters and model name. The elements are handed out as
// StampedElement values. Nodes are 0 to 15, as the matrices have them.
class ElementList {
 public:
  class Iterator {
   public:
    using iterator_category = std::input_iterator_tag;
    using value_type = StampedElement;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = StampedElement;

    Iterator() = default;
    StampedElement operator*() const { return (*list_)[index_]; }
    Iterator& operator++() {
      ++index_;
      return *this;
    }
    Iterator operator++(int) {
      Iterator before = *this;
      ++index_;
      return before;
    }
    bool operator==(const Iterator& other) const { return index_ == other.index_; }

   private:
    friend class ElementList;
    Iterator(const ElementList* list, std::size_t index) : list_(list), index_(index) {}
    const ElementList* list_ = nullptr;
    std::size_t index_ = 0;
  };

  void push_back(const StampedElement& element);
  // Empties the list and gives its storage back.
  void clear();
  std::size_t size() const { return packed_.size(); }
  bool empty() const { return packed_.empty(); }
  StampedElement operator[](std::size_t i) const;
  Iterator begin() const { return {this, 0}; }
  Iterator end() const { return {this, packed_.size()}; }

 private:
  struct Packed {
    // A two-terminal element's value; a transistor's or op-amp's place in entries_.
    union {
      double value;
      std::size_t entry;
    };
    std::int32_t line;
    std::uint8_t kind;
    std::array<std::uint8_t, 3> nodes;
  };
  static_assert(sizeof(Packed) == 16);
  // What only a transistor or op-amp has.
  struct Entry {
    std::array<double, 4> values{};
    std::string modelName;
    bool fromModelFile = false;
    int nameLine = 0;
  };
  std::deque<Packed> packed_;
  std::deque<Entry> entries_;
};

// Three real node matrices, row-major: entry (i, j) is element i * 16 + j.
struct ElementMatrices {
  std::array<double, kNodeMatrixSize * kNodeMatrixSize> G{};  // siemens
  std::array<double, kNodeMatrixSize * kNodeMatrixSize> C{};  // farad
  // 1/henry, with the sign of 1/(jwL) applied: entry / omega is a susceptance.
  std::array<double, kNodeMatrixSize * kNodeMatrixSize> inverseInductance{};
  // Every element of the file's lists in the order read; the source and load impedances are
  // not among them (they stay in the NetworkDescription).
  ElementList elements;
  // The source and load impedances as the reader stamped them after the elements, in that
  // order (the load at node 2, then the source at node 1), so that the elements can be stamped
  // again with the ports behind them; empty for matrices that were not read from a file.
  struct PortStamp {
    Complex impedance;
    int node = 0;
  };
  std::vector<PortStamp> portStamps;

  static constexpr int Index(int i, int j) { return i * kNodeMatrixSize + j; }
  double& g(int i, int j) { return G[Index(i, j)]; }
  double& c(int i, int j) { return C[Index(i, j)]; }
  double& inverseL(int i, int j) { return inverseInductance[Index(i, j)]; }
  double g(int i, int j) const { return G[Index(i, j)]; }
  double c(int i, int j) const { return C[Index(i, j)]; }
  double inverseL(int i, int j) const { return inverseInductance[Index(i, j)]; }
};
