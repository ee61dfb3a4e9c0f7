#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "analysis/sweep.h"
#include "errors/errors.h"
#include "netlist/network.h"

// Where the engine's arithmetic stops telling about the circuit. At every point it forms
// omega C and L^-1 / omega with omega = 2 pi f, and then squares sums of such terms (c^2 + d^2
// in the complex division, re^2 + im^2 in |H|). A double's square stays finite and normal only
// for magnitudes between about 1.5e-154 and 1.3e154, so a frequency or an element value
// outside 1e-150 ... 1e150 leaves less than four decades to terms of order one: the RC low-pass
// of 1k and 1u reads |H| = 0 at +90 degrees from 2e159 Hz on, and 1e-160 ohm gives nan at every
// point. Beyond these bounds the results show the arithmetic's limits, not the circuit's.
inline constexpr double kLowestComputedValue = 1e-150;
inline constexpr double kHighestComputedValue = 1e150;

// Whether |value| lies within kLowestComputedValue ... kHighestComputedValue.
bool WithinComputedRange(double value);

// How many of the sweep points 0 ... N + 1 of `frequencies` (N + 3 entries, the source
// frequency last and not counted) have a neighbour at the same omega = 2 pi f: the engine
// analyses one point there twice, and a difference quotient over omega between them (the
// group delay of neighbouring phases) has no value.
std::size_t PointsSharingAFrequency(std::span<const double> frequencies);

// The warnings about a completed sweep of `network` (the description it was swept with) whose
// reading was `file`: H not finite, frequencies outside the computed range, neighbouring points
// at one frequency. Each says at how many of the points and, where it can be told, why; each
// concerns no single line (line 0). None for results without a point.
std::vector<Diagnostic> ResultWarnings(const std::string& file, const NetworkDescription& network,
                                       const ElementMatrices& matrices,
                                       const SweepResults& results);
