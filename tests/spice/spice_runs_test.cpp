#include "spice/spice_runs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "analysis/sweep.h"
#include "spice/spice_number.h"

namespace {

bool Same(double a, double b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

// The points ngspice 39 visited for "ac lin count start stop" (wrdata, 18 digits).
TEST(NgspiceLinearPoints, VisitsWhatNgspiceVisits) {
  struct Case {
    int count;
    double start;
    double stop;
    std::vector<double> visited;  // all of them, or the first and the last of a long run
  };
  const Case cases[] = {
      {2, 10, 20, {10}},  // ngspice gives a count of 2 a single point
      {3, 10, 20, {10, 15, 20}},
      {5, 100, 500, {100, 200, 300, 400, 500}},
      {4, 1, 1, {1}},
      {1, 300, 300, {300}},
      {202, 10, 100000, {10, 99999.99999999985}},  // the running sum misses the stop
      {12, 0.1, 0.3, {0.1, 0.30000000000000004}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.count) + " " + std::to_string(c.start));
    const std::vector<double> visited = NgspiceLinearPoints(c.count, c.start, c.stop);
    if (c.visited.size() == 2 && c.count > 3) {
      ASSERT_EQ(visited.size(), static_cast<std::size_t>(c.count));
      EXPECT_TRUE(Same(visited.front(), c.visited.front()));
      EXPECT_TRUE(Same(visited.back(), c.visited.back())) << visited.back();
    } else {
      ASSERT_EQ(visited.size(), c.visited.size());
      for (std::size_t k = 0; k < visited.size(); ++k) EXPECT_TRUE(Same(visited[k], c.visited[k]));
    }
  }
}

// The program's own grid for a sweep.
std::vector<double> ProgramGrid(double start, double end, int interior, double sourceFrequency) {
  NetworkDescription network;
  network.startFrequency = start;
  network.endFrequency = end;
  network.sourceFrequency = sourceFrequency;
  network.pointCount = interior;
  return SweepFrequencies(network);
}

// What ngspice visits for the planned runs, one after the other.
std::vector<double> Visited(const std::vector<SpiceRun>& runs) {
  std::vector<double> visited;
  for (const SpiceRun& run : runs) {
    for (const double f : NgspiceLinearPoints(run.count, run.start, run.stop)) {
      visited.push_back(f);
    }
  }
  return visited;
}

TEST(PlanSpiceRuns, ShapesOfThePlan) {
  struct Case {
    const char* label;
    std::vector<double> points;
    std::vector<int> counts;  // of the runs, in order
  };
  const Case cases[] = {
      // 100, 200, 300, 400 and the end 500 are a running sum that lands on the end.
      {"sum lands on the end", ProgramGrid(100, 500, 3, 300), {5, 1}},
      // The sum of 201 steps of (100000 - 10) / 201 misses 100000.
      {"sum misses the end", ProgramGrid(10, 100000, 200, 1000), {201, 1, 1}},
      {"no interior point", ProgramGrid(10, 20, 0, 15), {1, 1, 1}},
      {"start is end", ProgramGrid(7, 7, 4, 7), {1, 1, 1, 1, 1, 1, 1}},
      {"a logarithmic grid",
       {1.0, std::pow(10.0, 0.25), std::pow(10.0, 0.5), std::pow(10.0, 0.75), 10.0},
       {1, 1, 1, 1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const std::vector<SpiceRun> runs = PlanSpiceRuns(c.points);
    std::vector<int> counts;
    for (const SpiceRun& run : runs) counts.push_back(run.count);
    EXPECT_EQ(counts, c.counts);
    const std::vector<double> visited = Visited(runs);
    ASSERT_EQ(visited.size(), c.points.size());
    for (std::size_t k = 0; k < visited.size(); ++k) {
      EXPECT_TRUE(Same(visited[k], c.points[k])) << "point " << k;
    }
  }
}

// Over many sweeps: ngspice visits the program's points double for double (a single point
// that no text reaches excepted, and the deck says so), the starts and stops of linear runs
// read back exactly, and nearly every sweep of 2 interior points or more needs one linear run
// and at most a few single points.
TEST(PlanSpiceRuns, ReproducesTheProgramsGrids) {
  std::uint64_t state = 7;
  auto next = [&] {
    state = state * 6364136223846793005ull + 1442695040888963407ull;
    return state >> 11;
  };
  int sweepsWithManySingles = 0;
  constexpr int kSweeps = 300;
  for (int i = 0; i < kSweeps; ++i) {
    const double start = std::round(std::pow(10.0, (next() % 6000) / 1000.0) * 100) / 100;
    const double end = start * (1.0 + (next() % 100000) / 100.0);
    const int interior = 2 + static_cast<int>(next() % 797);
    const std::vector<double> points = ProgramGrid(start, end, interior, end);
    SCOPED_TRACE(std::to_string(start) + " to " + std::to_string(end) + ", " +
                 std::to_string(interior) + " interior points");
    const std::vector<SpiceRun> runs = PlanSpiceRuns(points);
    const std::vector<double> visited = Visited(runs);
    ASSERT_EQ(visited.size(), points.size());
    for (std::size_t k = 0; k < visited.size(); ++k) {
      EXPECT_TRUE(Same(visited[k], points[k]) || !IsExactInSpice(points[k])) << "point " << k;
    }
    for (const SpiceRun& run : runs) {
      if (run.count > 1) {
        EXPECT_TRUE(IsExactInSpice(run.start) && IsExactInSpice(run.stop));
      }
    }
    if (runs.front().count == 1 || runs.size() > 6) ++sweepsWithManySingles;
  }
  EXPECT_LT(sweepsWithManySingles, kSweeps / 50);
}

}  // namespace
