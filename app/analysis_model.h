#pragma once

#include <string>

#include "analysis/sweep.h"
#include "errors/errors.h"
#include "netlist/network.h"

// The analysed circuit: the network data file of the last completed run, its node matrices and
// the sweep's results. The screens draw from it and never change it. A run replaces it whole,
// so a run that stops with a fatal error leaves the previous run's model as it was.
class AnalysisModel {
 public:
  AnalysisModel() = default;
  // A model of given parts, as a completed run leaves it (for drawing without reading a file).
  AnalysisModel(NetworkDescription network, ElementMatrices matrices, SweepResults results);

  // Reads and tests the file, then sweeps it. Model files resolve against database/ beside the
  // file, then ./database/ of the current directory. Throws FatalErrorException on any error.
  void Analyse(const std::string& path);
  // The same, handing the reader's warnings to the caller as well: they are filled also when
  // the run stops with an error.
  void Analyse(const std::string& path, ReadWarnings& warnings);

  // The file's scalars; its `displayMode` is the file's own value, which the view settings
  // start from.
  const NetworkDescription& network() const { return network_; }
  const ElementMatrices& matrices() const { return matrices_; }
  // N + 3 points, the special frequency last; empty before the first run.
  const SweepResults& results() const { return results_; }
  // The reader's warnings about the file of this model.
  const ReadWarnings& warnings() const { return warnings_; }

 private:
  NetworkDescription network_;
  ElementMatrices matrices_;
  SweepResults results_;
  ReadWarnings warnings_;
};
