// Monte Carlo tolerances: 100 runs of the fifteen-node, 801-point ladder as whole processes,
// vizerad-cli against ngspice doing the same 100 alter + ac runs in one batch process; and a
// window repaint with the band of 1,000 runs at 1920 x 1080.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "app/analysis_model.h"
#include "app/redraw.h"
#include "draw/cairo/cairo_canvas.h"
#include "process_runner.h"

namespace {

const std::string kCli = VIZERAD_CLI_PATH;
const std::string kSource = VIZERAD_SOURCE_DIR;
const std::string kLadder = kSource + "/bench/data/ladder15.txt";
const std::string kList = "R=5%,C=5%";
constexpr int kRuns = 100;

std::string Scratch(const std::string& name) {
  return (std::filesystem::temp_directory_path() /
          ("vizerad-bench-tolerances-" + std::to_string(getpid()) + "-" + name))
      .string();
}

// The program on the PATH, as a shell finds it; empty when there is none.
std::string OnPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::stringstream folders(path != nullptr ? path : "");
  for (std::string folder; std::getline(folders, folder, ':');) {
    const std::filesystem::path candidate = std::filesystem::path(folder) / program;
    if (!folder.empty() && access(candidate.c_str(), X_OK) == 0) return candidate.string();
  }
  return {};
}

void BM_MonteCarloProcess100Runs(benchmark::State& state) {
  RunProcess(state, {kCli, "analyse", kLadder, "--monte-carlo", std::to_string(kRuns),
                     "--tolerance", kList, "--format", "jsonl"});
}
BENCHMARK(BM_MonteCarloProcess100Runs)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

std::string ReadAll(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The deck export-spice writes for the ladder, its control block replaced by the 100 runs of
// vizerad-cli: each run alters every resistor and capacitor to the run's value (a capacitance
// times the deck's reactance scale) and analyses the same 801 points, appending them to one
// data file, as the deck's own analyses do.
std::string MonteCarloDeck(std::string& error) {
  const std::string deckPath = Scratch("ladder.cir");
  const std::string runsPath = Scratch("runs.jsonl");
  if (std::system((kCli + " export-spice " + kLadder + " -o " + deckPath).c_str()) != 0 ||
      std::system((kCli + " analyse " + kLadder + " --monte-carlo " + std::to_string(kRuns) +
                   " --tolerance " + kList + " > " + runsPath)
                      .c_str()) != 0) {
    error = "vizerad-cli failed";
    return {};
  }
  const std::string deck = ReadAll(deckPath);
  std::remove(deckPath.c_str());
  const std::size_t control = deck.find(".control");
  const std::size_t analysis = deck.rfind(".ac lin", control);
  if (control == std::string::npos || analysis == std::string::npos) {
    error = "unexpected deck";
    return {};
  }
  const std::size_t analysisEnd = deck.find('\n', analysis) + 1;
  // The analyses of the deck's control block, in their order.
  std::string analyses = "ac" + deck.substr(analysis + 3, analysisEnd - analysis - 3);
  for (std::size_t at = deck.find("\nac lin", control); at != std::string::npos;
       at = deck.find("\nac lin", at + 1)) {
    analyses += deck.substr(at + 1, deck.find('\n', at + 1) - at);
  }
  constexpr double kReactanceScale = 0.9999999988573335;
  std::string text = deck.substr(0, analysis) + deck.substr(analysisEnd, control - analysisEnd);
  text += ".control\nset numdgt=17\nunset appendwrite\n";
  std::ifstream runs(runsPath);
  const std::string data = Scratch("runs.data");
  for (std::string line; std::getline(runs, line);) {
    const nlohmann::json object = nlohmann::json::parse(line);
    if (!object.contains("values")) continue;
    for (const auto& [name, value] : object["values"].items()) {
      double v = value.get<double>();
      if (name[0] == 'C') v *= kReactanceScale;
      char number[40];
      std::snprintf(number, sizeof number, "%.17g", v);
      text += "alter " + name + " = " + number + "\n";
    }
    std::istringstream each(analyses);
    for (std::string ac; std::getline(each, ac);) {
      text += ac + "\nwrdata " + data + " v(2)\nset appendwrite\n";
    }
  }
  std::remove(runsPath.c_str());
  text += "quit\n.endc\n.end\n";
  return text;
}

void BM_NgspiceMonteCarloProcess100Runs(benchmark::State& state) {
  std::string error;
  const std::string deck = MonteCarloDeck(error);
  if (!error.empty()) {
    state.SkipWithError(error.c_str());
    return;
  }
  const std::string ngspice = OnPath("ngspice");
  if (ngspice.empty()) {
    state.SkipWithError("ngspice is not on the PATH");
    return;
  }
  const std::string path = Scratch("runs.cir");
  std::ofstream(path) << deck;
  RunProcess(state, {ngspice, "-b", path});
  std::remove(path.c_str());
  std::remove(Scratch("runs.data").c_str());
}
BENCHMARK(BM_NgspiceMonteCarloProcess100Runs)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(3.0);

// A repaint as the window makes it once the band is made (the kept band drawn again): the
// ladder with the band of 1,000 runs of every resistor and capacitor, in display mode 0 or 1.
void BM_RepaintWithBandOf1000Runs(benchmark::State& state) {
  AnalysisModel model;
  ViewSettings settings;
  ViewSession session;
  DrawState draw;
  ExploredModelCache explored;
  std::unique_ptr<RenderSurface> surface = RenderSurface::Create(RenderFormat::Png, 1920, 1080, "");
  SetDrawArea(draw, 0, 0, 1920, 1080);
  Canvas& canvas = surface->GetCanvas();
  session.pendingPath = kLadder;
  RedrawView(draw, canvas, session, model, settings, explored);
  settings.displayMode = static_cast<int>(state.range(0));
  settings.tolerances = ToleranceSettings{kList, 1000, ToleranceDistribution::Uniform, 1};
  RedrawView(draw, canvas, session, model, settings, explored);
  for (auto _ : state) {
    RedrawView(draw, canvas, session, model, settings, explored);
    benchmark::DoNotOptimize(surface->PixelAt(960, 540));
  }
}
BENCHMARK(BM_RepaintWithBandOf1000Runs)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The same without tolerances, for comparison.
void BM_RepaintLadderWithoutBand(benchmark::State& state) {
  AnalysisModel model;
  ViewSettings settings;
  ViewSession session;
  DrawState draw;
  std::unique_ptr<RenderSurface> surface = RenderSurface::Create(RenderFormat::Png, 1920, 1080, "");
  SetDrawArea(draw, 0, 0, 1920, 1080);
  Canvas& canvas = surface->GetCanvas();
  session.pendingPath = kLadder;
  RedrawView(draw, canvas, session, model, settings);
  settings.displayMode = static_cast<int>(state.range(0));
  for (auto _ : state) {
    RedrawView(draw, canvas, session, model, settings);
    benchmark::DoNotOptimize(surface->PixelAt(960, 540));
  }
}
BENCHMARK(BM_RepaintLadderWithoutBand)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Making the band of 1,000 runs: what a change of the tolerances costs once.
void BM_MakeBandOf1000Runs(benchmark::State& state) {
  AnalysisModel model;
  model.Analyse(kLadder);
  ViewSettings settings = ViewSettingsFromFile(model.network());
  settings.tolerances = ToleranceSettings{kList, 1000, ToleranceDistribution::Uniform, 1};
  for (auto _ : state) {
    ExploredModelCache explored;
    const ShownModel shown = ShowModel(model, settings, explored, 1);
    benchmark::DoNotOptimize(shown.tolerances);
  }
}
BENCHMARK(BM_MakeBandOf1000Runs)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
