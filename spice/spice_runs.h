#pragma once

#include <vector>

// The AC analyses of a deck that visit the program's frequency points, each point once and in
// the program's order, with exactly the program's doubles.

// One "ac lin count start stop" analysis. A count of 1 is a single point at start (= stop).
struct SpiceRun {
  int count = 1;
  double start = 0.0;
  double stop = 0.0;
};

// The frequencies ngspice's linear AC sweep visits for count, start and stop (as the doubles
// ngspice read): the step (stop - start) / (count - 1) for a count above 2 and 0 otherwise
// (ngspice gives a count of 2 a single point), a running sum from start, and every point up to
// stop plus a thousandth of the step (ngspice's relative tolerance). At most count + 1 points.
std::vector<double> NgspiceLinearPoints(int count, double start, double stop);

// Analyses that reproduce `points` exactly, in order: a linear run over the longest head of the
// list that ngspice's sweep reproduces double for double (the whole sweep when its running sum
// lands on the end frequency; else a head of up to all but the end one, with a stop that makes
// ngspice's step the program's), then single points for the rest. A grid that no linear run
// reproduces, a logarithmic one for instance, becomes single points throughout. Starts and
// stops of linear runs read back exactly (FormatSpiceNumber); a single point does where its
// frequency can be written exactly at all (IsExactInSpice).
std::vector<SpiceRun> PlanSpiceRuns(const std::vector<double>& points);
