// The two-port on made-up networks (network_generator.h) against calculations that do not go
// through its formulas: Zin and Zout as the voltage of a test current of 1 A into the port of
// the same network, solved whole (every node, no reduction) by the program's Gauss-Jordan
// kernel and by ngspice; S against its conversion from z; the sweep's H against
// -y21 / (y22 + YL).

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <complex>
#include <cstring>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "analysis/inversion_kernel.h"
#include "analysis/sweep.h"
#include "analysis/sweep_internal.h"
#include "analysis/two_port_parameters.h"
#include "errors/errors.h"
#include "netlist/connectivity.h"
#include "netlist/reader.h"
#include "network_generator.h"
#include "process_runner.h"
#include "spice/spice_deck.h"
#include "spice/spice_number.h"

namespace fs = std::filesystem;
using spice_test::GeneratedNetwork;
using spice_test::ProcessResult;
using spice_test::ReadFile;
using spice_test::RunProcess;
using spice_test::ScratchDir;
using spice_test::WriteFile;

namespace {

using Number = std::complex<double>;

constexpr std::uint64_t kSeed = 0x7C0A2F0E;
constexpr int kGeneratedCount = 300;
constexpr int kNgspiceCount = 120;
constexpr int kWorkers = 3;

Number Of(Complex value) {
  return Number(value.re, value.im);
}

struct ReadNetwork {
  NetworkDescription network;
  ElementMatrices matrices;
};

// The made-up network written to `folder` (its model files in database/ beside it) and read
// as the program reads it; empty when the reader stops.
std::optional<ReadNetwork> WriteAndRead(const GeneratedNetwork& generated, const fs::path& folder) {
  fs::create_directories(folder);
  WriteFile(folder / "network.txt", generated.Text());
  for (const auto& [name, content] : generated.modelFiles) {
    WriteFile(folder / "database" / (name + ".dat"), content);
  }
  ReadNetwork read;
  try {
    ReadNetworkFile((folder / "network.txt").string(), read.network, read.matrices);
  } catch (const FatalErrorException&) {
    return std::nullopt;
  }
  return read;
}

// V(port) for a current of 1 A into `port` (1 or 2) of the network of `matrices`: the
// diagonal entry of the inverse of its node matrix at f, nodes 1..n (node 1 at ground when
// `groundNodeOne`), inverted whole by the program's kernel. Empty where it is singular.
std::optional<Number> TestCurrentImpedance(const ElementMatrices& matrices, int n, double f,
                                           int port, bool groundNodeOne) {
  std::vector<int> nodes;
  for (int node = groundNodeOne ? 2 : 1; node <= n; ++node) nodes.push_back(node);
  const int size = static_cast<int>(nodes.size());
  const double w = f * kTwoPi;
  std::vector<double> re(static_cast<std::size_t>(2 * size * size));
  std::vector<double> im(re.size());
  for (int i = 0; i < size; ++i) {
    for (int j = 0; j < size; ++j) {
      const int a = nodes[static_cast<std::size_t>(i)];
      const int b = nodes[static_cast<std::size_t>(j)];
      re[static_cast<std::size_t>(i * 2 * size + j)] = matrices.g(a, b);
      im[static_cast<std::size_t>(i * 2 * size + j)] =
          matrices.inverseL(a, b) / w + w * matrices.c(a, b);
    }
  }
  try {
    InvertAugmented(size, re.data(), im.data());
  } catch (const FatalErrorException&) {
    return std::nullopt;
  }
  const int p = port - nodes.front();
  const std::size_t at = static_cast<std::size_t>(p * 2 * size + size + p);
  return Number(re[at], im[at]);
}

// Whether a test current into `port` has a way to ground through the elements, the load and
// the source's internal impedance, or through node 1 held by an ideal source: where it has
// none the impedance is infinite, and what a solver gives there is the residue of rounding.
bool ReachesGround(const ReadNetwork& read, int port, bool idealSourceHoldsNodeOne) {
  NetworkDescription network = read.network;
  if (idealSourceHoldsNodeOne) network.sourceImpedance = Complex{1.0, 0.0};
  const std::vector<int> floating = NodesWithoutGround(network, read.matrices);
  return std::find(floating.begin(), floating.end(), port) == floating.end();
}

// |a - b| <= tolerance |b|; NaN and infinities never agree.
bool Agree(Number a, Number b, double tolerance) {
  return std::abs(a - b) <= tolerance * std::abs(b);
}

std::string Describe(Number z) {
  char text[96];
  std::snprintf(text, sizeof text, "(%.17g, %.17g)", z.real(), z.imag());
  return text;
}

// The generated networks that read, each with the folder it was written to.
struct Case {
  int index;
  GeneratedNetwork generated;
  ReadNetwork read;
};

std::vector<Case> ReadCases(const fs::path& scratch, int count) {
  std::vector<Case> cases;
  for (int i = 0; i < count; ++i) {
    GeneratedNetwork generated = spice_test::GenerateNetwork(kSeed, i);
    std::optional<ReadNetwork> read = WriteAndRead(generated, scratch / std::to_string(i));
    if (read) cases.push_back({i, std::move(generated), std::move(*read)});
  }
  return cases;
}

// The same network without the source's internal impedance, or without the load, as read from
// its file without that section.
ReadNetwork Without(const Case& c, bool source, const fs::path& folder) {
  GeneratedNetwork changed = c.generated;
  (source ? changed.sourceImpedance : changed.loadImpedance).clear();
  std::optional<ReadNetwork> read = WriteAndRead(changed, folder);
  EXPECT_TRUE(read.has_value());
  return read.value_or(ReadNetwork{});
}

// The entry (i, i) of the node matrix of `matrices` at f.
Number Diagonal(const ElementMatrices& matrices, int i, double f) {
  const double w = f * kTwoPi;
  return Number(matrices.g(i, i), matrices.inverseL(i, i) / w + w * matrices.c(i, i));
}

// Zin and Zout against the whole network's solution, compared as admittances 1/Z within 1e-9
// of the terms that the port's admittance is the difference of (for Zin the port node's own
// entry Y(1, 1), which the elimination reduces to y11, and y12 y21 / (y22 + YL)): no method
// computes the difference better than that, and a port that the network leaves (nearly) open
// has an admittance of rounding alone, an impedance of any size.
TEST(TwoPortGenerated, ZinAndZoutAreTheVoltagesOfATestCurrentIntoTheWholeNetwork) {
  ScratchDir scratch;
  const std::vector<Case> cases = ReadCases(scratch.path(), kGeneratedCount);
  ASSERT_GT(cases.size(), kGeneratedCount * 9 / 10u);
  int compared = 0;
  int withinNineDigits = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE("generated network " + std::to_string(c.index) + ":\n" + c.generated.Text());
    const ReadNetwork noSource = Without(c, true, scratch.path() / "no-source");
    const ReadNetwork noLoad = Without(c, false, scratch.path() / "no-load");
    const NetworkDescription& network = c.read.network;
    const std::vector<double> frequencies = SweepFrequencies(network);
    const TwoPortSweep sweep =
        SweepTwoPort(network, WithoutPortImpedances(c.read.matrices), frequencies, 50.0);
    const bool idealSource = StampsNothing(network.sourceImpedance);
    int failures = 0;
    for (std::size_t k = 0; k < frequencies.size() && failures < 3; ++k) {
      const TwoPortPoint& p = sweep.points[k];
      const Number y11 = Of(p.y.y11), y12 = Of(p.y.y12), y21 = Of(p.y.y21), y22 = Of(p.y.y22);
      const int n = network.nodeCount;
      const double zinTerms = std::abs(Diagonal(noSource.matrices, 1, frequencies[k])) +
                              std::abs(y11) + std::abs(y12 * y21 / Of(p.y22WithLoad));
      const double zoutTerms = std::abs(Diagonal(noLoad.matrices, 2, frequencies[k])) +
                               std::abs(y22) +
                               (idealSource ? 0.0 : std::abs(y12 * y21 / Of(p.y11WithSource)));
      const std::optional<Number> zin =
          TestCurrentImpedance(noSource.matrices, n, frequencies[k], 1, false);
      const std::optional<Number> zout =
          TestCurrentImpedance(noLoad.matrices, n, frequencies[k], 2, idealSource);
      for (const auto& [name, whole, twoPort, terms] :
           {std::tuple{"Zin", zin, p.zin, zinTerms}, std::tuple{"Zout", zout, p.zout, zoutTerms}}) {
        // Where either has no value (a singular matrix, an exactly zero denominator), there
        // is nothing to compare.
        const Number z = Of(twoPort);
        if (!whole || !std::isfinite(std::abs(*whole)) || !std::isfinite(std::abs(z))) continue;
        ++compared;
        if (Agree(z, *whole, 1e-9)) ++withinNineDigits;
        if (!(std::abs(1.0 / z - 1.0 / *whole) <= 1e-9 * terms)) {
          ++failures;
          ADD_FAILURE() << name << " at point " << k << ": two-port " << Describe(z)
                        << ", whole network " << Describe(*whole) << ", terms " << terms;
        }
      }
    }
  }
  EXPECT_GT(compared, 50000);
  // Most ports are far from open: there the impedances themselves agree to nine digits.
  EXPECT_GT(withinNineDigits, compared * 9 / 10);
}

// S from z by the conversion S = (z/Z0 - 1)(z/Z0 + 1)^-1, where z exists; the sweep's H as
// -y21 / (y22 + YL), YL the load's admittance from its R and X, within 1e-12 of H (scaled by
// the cancellation in y22 + YL), and bit for bit with y22 + YL as the sweep forms it.
TEST(TwoPortGenerated, SIsTheConversionOfZAndHIsMinusY21OverY22PlusYL) {
  ScratchDir scratch;
  const std::vector<Case> cases = ReadCases(scratch.path(), kGeneratedCount);
  int comparedS = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE("generated network " + std::to_string(c.index) + ":\n" + c.generated.Text());
    const NetworkDescription& network = c.read.network;
    SweepResults results;
    RunSweep(network, c.read.matrices, results);
    const double z0 = 75.0;
    const TwoPortSweep sweep =
        SweepTwoPort(network, WithoutPortImpedances(c.read.matrices), results.frequencies, z0);
    const Complex load = network.loadImpedance;
    int failures = 0;
    for (std::size_t k = 0; k < results.frequencies.size() && failures < 3; ++k) {
      SCOPED_TRACE("point " + std::to_string(k));
      const TwoPortPoint& p = sweep.points[k];
      const Transfer exact = TransferOf(p.y.y21, p.y22WithLoad);
      if (std::memcmp(&exact.magnitude, &results.magnitude[k], sizeof(double)) != 0 ||
          std::memcmp(&exact.phaseDeg, &results.phaseDeg[k], sizeof(double)) != 0) {
        ++failures;
        ADD_FAILURE() << "H from y22 + YL as the sweep forms it is not the sweep's";
      }
      const double w = results.frequencies[k] * kTwoPi;
      const double gl = load.re > 0 ? 1.0 / load.re : 0.0;
      const double bl = load.im > 0 ? -1.0 / (w * load.im) : load.im < 0 ? w * -load.im : 0.0;
      const Number yl(gl, bl);
      const Number sum = Of(p.y.y22) + yl;
      const double cancellation = (std::abs(Of(p.y.y22)) + std::abs(yl)) / std::abs(sum);
      const Number h = -Of(p.y.y21) / sum;
      if (std::isfinite(results.magnitude[k]) && results.magnitude[k] > 0) {
        if (!(std::abs(std::abs(h) - results.magnitude[k]) <=
              1e-12 * cancellation * results.magnitude[k])) {
          ++failures;
          ADD_FAILURE() << "|H| " << results.magnitude[k] << ", |-y21/(y22 + YL)| " << std::abs(h);
        }
      }

      const Number z11 = Of(p.z.z11) / z0, z12 = Of(p.z.z12) / z0, z21 = Of(p.z.z21) / z0,
                   z22 = Of(p.z.z22) / z0;
      if (!std::isfinite(std::abs(z11) + std::abs(z12) + std::abs(z21) + std::abs(z22))) continue;
      // (z - 1)(z + 1)^-1 with the 2 x 2 inverse written out.
      const Number det = (z11 + 1.0) * (z22 + 1.0) - z12 * z21;
      const Number s11 = ((z11 - 1.0) * (z22 + 1.0) - z12 * z21) / det;
      const Number s12 = 2.0 * z12 / det;
      const Number s21 = 2.0 * z21 / det;
      const Number s22 = ((z11 + 1.0) * (z22 - 1.0) - z12 * z21) / det;
      // The conversion through z loses what det y cancels: relative to the largest S.
      const double scale = std::max({std::abs(Of(p.s.s11)), std::abs(Of(p.s.s12)),
                                     std::abs(Of(p.s.s21)), std::abs(Of(p.s.s22)), 1.0});
      const Number y11 = Of(p.y.y11), y12 = Of(p.y.y12), y21 = Of(p.y.y21), y22 = Of(p.y.y22);
      const double conditioning =
          (std::abs(y11 * y22) + std::abs(y12 * y21)) / std::abs(y11 * y22 - y12 * y21);
      // Near a series element alone det y cancels, and z carries that loss into S: the
      // conversion is compared where it keeps six digits or more.
      if (!(conditioning <= 1e6)) continue;
      const double tolerance = 1e-12 * std::max(1.0, conditioning) * scale;
      ++comparedS;
      for (const auto& [name, expected, actual] :
           {std::tuple{"S11", s11, p.s.s11}, std::tuple{"S12", s12, p.s.s12},
            std::tuple{"S21", s21, p.s.s21}, std::tuple{"S22", s22, p.s.s22}}) {
        if (!(std::abs(Of(actual) - expected) <= tolerance)) {
          ++failures;
          ADD_FAILURE() << name << ": " << Describe(Of(actual)) << ", from z " << Describe(expected)
                        << " (tolerance " << tolerance << ")";
        }
      }
    }
  }
  EXPECT_GT(comparedS, 20000);
}

// --- ngspice -----------------------------------------------------------------------------

std::optional<fs::path> Ngspice() {
  return spice_test::FindOnPath("ngspice");
}

// The export's deck of `network` with its 1 V source at node 1 replaced by `source` (a test
// current source, or a shorted voltage source and one) and the data written for `node`.
std::string TestCurrentDeck(const NetworkDescription& network, const ElementMatrices& matrices,
                            const std::string& source, int node) {
  const SpiceDeck deck =
      BuildSpiceDeck({network, matrices, SweepFrequencies(network), "network.txt", "deck.data"});
  EXPECT_TRUE(deck.problems.empty());
  std::istringstream lines(deck.text);
  std::string text;
  bool replaced = false;
  for (std::string line; std::getline(lines, line);) {
    if (line == "Vin 1 0 DC 0 AC 1") {
      line = source;
      replaced = true;
    } else if (line.rfind("wrdata ", 0) == 0 && line.size() > 5 &&
               line.compare(line.size() - 5, 5, " v(2)") == 0) {
      line.replace(line.size() - 5, 5, " v(" + std::to_string(node) + ")");
    }
    text += line + "\n";
  }
  EXPECT_TRUE(replaced) << "the export's source line was not found";
  return text;
}

struct SpicePoint {
  double frequency;
  Number value;
};

std::vector<SpicePoint> ParseWrdata(const std::string& data) {
  std::vector<SpicePoint> points;
  std::istringstream lines(data);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream numbers(line);
    std::string f, re, im;
    if (!(numbers >> f >> re >> im)) continue;
    points.push_back({std::strtod(f.c_str(), nullptr),
                      Number(std::strtod(re.c_str(), nullptr), std::strtod(im.c_str(), nullptr))});
  }
  return points;
}

// Empty when ngspice's V agrees within 1e-6 with `expected` at every point marked
// `determined` (where the program's two calculations agree to nine digits: elsewhere the port
// is ill-conditioned and every solver gives its own rounding); else the first disagreement and
// how many there are.
std::string CompareWithNgspice(const fs::path& ngspice, const std::string& deck,
                               const fs::path& work, const std::vector<double>& frequencies,
                               const std::vector<Complex>& expected,
                               const std::vector<bool>& determined) {
  fs::create_directories(work);
  WriteFile(work / "deck.cir", deck);
  fs::remove(work / "deck.data");
  const ProcessResult run = RunProcess(ngspice, {"-b", "-n", "deck.cir"}, work, work);
  if (run.status != 0) return "ngspice ended with " + std::to_string(run.status) + ": " + run.err;
  const std::vector<SpicePoint> points = ParseWrdata(ReadFile(work / "deck.data"));
  if (points.size() != frequencies.size()) {
    return "ngspice wrote " + std::to_string(points.size()) + " points of " +
           std::to_string(frequencies.size()) + "; " + run.err;
  }
  std::string first;
  int bad = 0;
  for (std::size_t k = 0; k < points.size(); ++k) {
    if (!determined[k]) continue;
    const double f = frequencies[k];
    const bool sameFrequency =
        points[k].frequency == f ||
        (!IsExactInSpice(f) && (std::nextafter(f, 0.0) == points[k].frequency ||
                                std::nextafter(f, INFINITY) == points[k].frequency));
    const Number want = Of(expected[k]);
    if (sameFrequency && Agree(points[k].value, want, 1e-6)) continue;
    if (bad++ == 0) {
      first = "point " + std::to_string(k) + " at " + std::to_string(f) + " Hz: two-port " +
              Describe(want) + ", ngspice " + Describe(points[k].value);
    }
  }
  return bad == 0 ? std::string() : first + " (" + std::to_string(bad) + " points differ)";
}

TEST(NgspicePeer, TwoPortImpedancesMatchATestCurrentSourceInNgspice) {
  const std::optional<fs::path> ngspice = Ngspice();
  if (!ngspice) {
    GTEST_SKIP() << "ngspice is not installed (scripts/install-deps installs it): Zin and Zout "
                    "were NOT compared with ngspice";
  }
  ScratchDir scratch;
  const std::vector<Case> cases = ReadCases(scratch.path() / "read", kNgspiceCount);
  struct Job {
    std::string label;
    std::string network;  // the file, for the failure's message
    std::string deck;
    std::vector<double> frequencies;
    std::vector<Complex> expected;
    std::vector<bool> determined;
    std::string problem;
  };
  std::vector<Job> jobs;
  std::size_t points = 0;
  std::size_t determinedPoints = 0;
  for (const Case& c : cases) {
    const NetworkDescription& network = c.read.network;
    const int n = network.nodeCount;
    const std::vector<double> frequencies = SweepFrequencies(network);
    const TwoPortSweep sweep =
        SweepTwoPort(network, WithoutPortImpedances(c.read.matrices), frequencies, 50.0);
    const bool idealSource = StampsNothing(network.sourceImpedance);
    // Zin: no source impedance, 1 A into node 1. Zout: no load, 1 A into node 2, node 1 held
    // at 0 V by the source where it is ideal, else left to the source's impedance.
    const ReadNetwork noSource = Without(c, true, scratch.path() / "no-source");
    const ReadNetwork noLoad = Without(c, false, scratch.path() / "no-load");
    const std::string zoutSource =
        idealSource ? "Vin 1 0 DC 0 AC 0\nIout 0 2 DC 0 AC 1" : "Iout 0 2 DC 0 AC 1";
    struct Port {
      const char* name;
      const ReadNetwork& read;
      int node;
      bool groundNodeOne;
      std::string source;
    };
    for (const Port& port : {Port{"Zin", noSource, 1, false, "Iin 0 1 DC 0 AC 1"},
                             Port{"Zout", noLoad, 2, idealSource, zoutSource}}) {
      if (!ReachesGround(port.read, port.node, port.groundNodeOne)) continue;
      Job job;
      job.label = "generated network " + std::to_string(c.index) + ", " + port.name;
      job.network = c.generated.Text();
      job.frequencies = frequencies;
      for (std::size_t k = 0; k < frequencies.size(); ++k) {
        const Complex value = port.node == 1 ? sweep.points[k].zin : sweep.points[k].zout;
        const std::optional<Number> whole = TestCurrentImpedance(
            port.read.matrices, n, frequencies[k], port.node, port.groundNodeOne);
        job.expected.push_back(value);
        job.determined.push_back(whole && std::isfinite(std::abs(*whole)) &&
                                 Agree(Of(value), *whole, 1e-9));
      }
      points += frequencies.size();
      determinedPoints +=
          static_cast<std::size_t>(std::count(job.determined.begin(), job.determined.end(), true));
      job.deck = TestCurrentDeck(port.read.network, port.read.matrices, port.source, port.node);
      jobs.push_back(std::move(job));
    }
  }
  std::atomic<std::size_t> next{0};
  std::vector<std::thread> workers;
  for (int w = 0; w < kWorkers; ++w) {
    workers.emplace_back([&] {
      for (std::size_t i = next++; i < jobs.size(); i = next++) {
        jobs[i].problem =
            CompareWithNgspice(*ngspice, jobs[i].deck, scratch.path() / ("job" + std::to_string(i)),
                               jobs[i].frequencies, jobs[i].expected, jobs[i].determined);
      }
    });
  }
  for (std::thread& worker : workers) worker.join();
  for (const Job& job : jobs) {
    SCOPED_TRACE(job.label + ":\n" + job.network);
    EXPECT_EQ(job.problem, "");
  }
  EXPECT_GT(jobs.size(), kNgspiceCount * 3 / 2u);
  EXPECT_GT(determinedPoints, points * 9 / 10) << "of " << points << " points";
}

}  // namespace
