#pragma once

#include <cstdint>
#include <string>

// The tolerances a view draws as a band of curves (Monte Carlo), as the user gave them: the
// list as typed ("R=5%,C=10%,R3=1%"), resolved against the file's elements when the band is
// made (ParseToleranceList, ResolveTolerances in app/tolerances.h).
enum class ToleranceDistribution { Uniform, Gauss };

struct ToleranceSettings {
  std::string list;
  int runs = 100;
  ToleranceDistribution distribution = ToleranceDistribution::Uniform;
  std::uint64_t seed = 1;
  bool operator==(const ToleranceSettings&) const = default;
};

inline constexpr int kMaxToleranceRuns = 10000;
// Up to this many runs the charts draw every run as a thin line inside the band.
inline constexpr int kMaxToleranceRunLines = 100;
