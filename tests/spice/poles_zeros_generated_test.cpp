// The poles and zeros of made-up networks (network_generator.h, the networks of the ngspice
// peer tests): the factored form K prod(s - z) / prod(s - p) is the sweep's H at every point.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <filesystem>
#include <string>

#include "analysis/poles_zeros.h"
#include "analysis/sweep.h"
#include "errors/errors.h"
#include "netlist/reader.h"
#include "network_generator.h"
#include "process_runner.h"

namespace fs = std::filesystem;

namespace {

// This is a different seed from the ngspice peer test's, so the two tests cover different
// networks, and a failing index can be made again.
constexpr std::uint64_t kSeed = 0x7C0A2F0E;
constexpr int kGeneratedCount = 300;

TEST(PolesZerosGenerated, FactoredFormIsTheSweepsHAtEveryPoint) {
  spice_test::ScratchDir scratch;
  int checked = 0;
  for (int i = 0; i < kGeneratedCount; ++i) {
    const spice_test::GeneratedNetwork generated = spice_test::GenerateNetwork(kSeed, i);
    const fs::path folder = scratch.path() / std::to_string(i);
    fs::create_directories(folder);
    spice_test::WriteFile(folder / "network.txt", generated.Text());
    for (const auto& [name, content] : generated.modelFiles) {
      spice_test::WriteFile(folder / "database" / (name + ".dat"), content);
    }
    NetworkDescription network;
    ElementMatrices matrices;
    SweepResults results;
    try {
      ReadNetworkFile((folder / "network.txt").string(), network, matrices);
      RunSweep(network, matrices, results);
    } catch (const FatalErrorException&) {
      continue;  // a file analyse stops on
    }
    SCOPED_TRACE("network " + std::to_string(i) + ":\n" + generated.Text());
    const PolesAndZeros roots = FindPolesAndZeros(network, matrices, results);
    double worst = 0.0;
    for (std::size_t k = 0; k < results.frequencies.size(); ++k) {
      const std::complex<double> h =
          std::polar(results.magnitude[k], results.phaseDeg[k] * (PI / 180.0));
      // The error below is divided by |H|, so a point where H is zero or not finite has no usable
      // relative error and is left out.
      if (!std::isfinite(std::abs(h)) || std::abs(h) == 0.0) continue;
      const Complex f = FactoredTransfer(roots, results.frequencies[k]);
      // The distance in the complex plane catches magnitude and phase errors together: with equal
      // magnitudes, a phase off by 1e-6 rad already gives about 1e-6.
      worst = std::max(worst, std::abs(std::complex<double>(f.re, f.im) - h) / std::abs(h));
    }
    EXPECT_LT(worst, 1e-6);
    ++checked;
  }
  // Networks that stop the reader or the sweep are skipped, so without this bound the test could
  // pass having compared nothing; 300 * 9 / 10 = 270, so at least 271 networks must get through.
  EXPECT_GT(checked, kGeneratedCount * 9 / 10);
}

}  // namespace
