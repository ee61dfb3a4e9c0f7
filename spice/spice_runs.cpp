#include "spice/spice_runs.h"

#include <cmath>
#include <cstddef>
#include <cstring>
#include <limits>

#include "spice/spice_number.h"

namespace {

// ngspice's default relative tolerance, which widens the end of a linear sweep.
constexpr double kNgspiceRelTol = 1e-3;

// Stops tried on each side of a first guess, one double apart.
constexpr int kStopNeighbours = 64;

// Heads of the point list tried below the whole list, one point shorter each.
constexpr std::size_t kShorterHeads = 16;

bool SameDouble(double a, double b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

// Calls visit(frequency) for each point ngspice's "ac lin count start stop" visits, in order,
// until visit returns false; at most count + 1 points.
template <typename Visit>
void VisitNgspiceLinearPoints(int count, double start, double stop, Visit visit) {
  const double step = count - 1 > 1 ? (stop - start) / static_cast<double>(count - 1) : 0.0;
  const double tolerance = step * kNgspiceRelTol;
  double frequency = start;
  for (int visited = 0; frequency <= stop + tolerance && visited <= count; ++visited) {
    if (!visit(frequency) || step == 0.0) return;
    frequency += step;
  }
}

// True when "ac lin count start stop" visits exactly points[0 .. count - 1].
bool Reproduces(const std::vector<double>& points, int count, double stop) {
  std::size_t matched = 0;
  bool same = true;
  VisitNgspiceLinearPoints(count, points[0], stop, [&](double frequency) {
    same = matched < static_cast<std::size_t>(count) && SameDouble(frequency, points[matched]);
    ++matched;
    return same;
  });
  return same && matched == static_cast<std::size_t>(count);
}

// A stop for a linear run over points[0 .. count - 1], written exactly by FormatSpiceNumber;
// NaN when none near the guesses works.
double FindStop(const std::vector<double>& points, int count) {
  const std::size_t length = static_cast<std::size_t>(count);
  const double start = points[0];
  std::vector<double> guesses = {points[length - 1]};
  // The point after the run may end a sweep of one step more, as the program's end frequency
  // ends its sweep: that sweep's step, (end - start) / count, is the program's own step, and a
  // stop near start + (count - 1) * step makes ngspice's step the same. The accumulated last
  // point of the run can miss that stop by many doubles.
  if (length < points.size()) {
    const double step = (points[length] - start) / static_cast<double>(count);
    guesses.push_back(start + static_cast<double>(count - 1) * step);
  }
  for (const double guess : guesses) {
    double below = guess;
    double above = guess;
    for (int i = 0; i <= kStopNeighbours; ++i) {
      for (const double stop : {below, above}) {
        if (Reproduces(points, count, stop) && IsExactInSpice(stop)) return stop;
      }
      below = std::nextafter(below, -std::numeric_limits<double>::infinity());
      above = std::nextafter(above, std::numeric_limits<double>::infinity());
    }
  }
  return std::numeric_limits<double>::quiet_NaN();
}

}  // namespace

std::vector<double> NgspiceLinearPoints(int count, double start, double stop) {
  std::vector<double> visited;
  VisitNgspiceLinearPoints(count, start, stop, [&](double frequency) {
    visited.push_back(frequency);
    return true;
  });
  return visited;
}

std::vector<SpiceRun> PlanSpiceRuns(const std::vector<double>& points) {
  std::vector<SpiceRun> runs;
  std::size_t next = 0;
  // A linear run covers the head of the list, as long a head as one reproduces: the program's
  // list is its sweep, then the source frequency, and the sweep's end frequency is stored, not
  // summed. ngspice's step for a given count is only sometimes the program's step for any stop,
  // so a few shorter heads are tried too. A run needs 3 points at least, and a start that
  // reads back exactly.
  if (points.size() >= 3 && IsExactInSpice(points[0])) {
    const std::size_t shortest =
        points.size() > kShorterHeads + 3 ? points.size() - kShorterHeads : 3;
    for (std::size_t length = points.size(); length >= shortest; --length) {
      const double stop = FindStop(points, static_cast<int>(length));
      if (!std::isnan(stop)) {
        runs.push_back({static_cast<int>(length), points[0], stop});
        next = length;
        break;
      }
    }
  }
  for (; next < points.size(); ++next) {
    runs.push_back({1, points[next], points[next]});
  }
  return runs;
}
