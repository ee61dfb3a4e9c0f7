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
  // A model of given parts, as a completed run leaves it (for drawing without reading a file);
  // its warnings are those about the results (ResultWarnings).
  AnalysisModel(NetworkDescription network, ElementMatrices matrices, SweepResults results);

  // Reads and tests the file, then sweeps it. Model files resolve against database/ beside the
  // file, then ./database/ of the current directory. Throws FatalErrorException on any error.
  void Analyse(const std::string& path);
  // The same, handing the reader's warnings to the caller as well: they are filled also when
  // the run stops with an error. `execution` says how this model's sweeps run (later ones
  // included): a caller that runs many models side by side keeps each on its own thread.
  void Analyse(const std::string& path, ReadWarnings& warnings, SweepExecution execution = {});

  // Sweeps the same circuit again on the grid of `axis` (the view's frequency axis), keeping
  // the file's scalars; nothing happens when the results are already on that grid or there
  // are none yet. Throws FatalErrorException as RunSweep does, leaving the model as it was.
  void SweepOn(FrequencyAxis axis);
  // The same file's circuit with `results`, a sweep of it with the scalars of `network` (a
  // moved source frequency or a zoomed range): the reader's warnings stay, those about the
  // results are made for these.
  AnalysisModel WithSweep(NetworkDescription network, SweepResults results) const;
  // The same file's circuit with other elements (the file's with values edited in,
  // WithEdits): swept again on the grid of sweptAxis() with the file's scalars, as reading the
  // edited file and SweepOn would sweep it; the reader's warnings stay. Throws
  // FatalErrorException as Analyse does for the sweep.
  AnalysisModel WithElements(ElementMatrices matrices) const;
  // The grid the results were swept on: the file's frequency axis until SweepOn changes it.
  FrequencyAxis sweptAxis() const { return sweptAxis_; }

  // The file's scalars; its `displayMode` is the file's own value, which the view settings
  // start from.
  const NetworkDescription& network() const { return network_; }
  const ElementMatrices& matrices() const { return matrices_; }
  // N + 3 points, the source frequency last; empty before the first run.
  const SweepResults& results() const { return results_; }
  // The reader's warnings about the file of this model, then those about its results (H not
  // finite, frequencies out of range: ResultWarnings), which follow every new sweep.
  const ReadWarnings& warnings() const { return warnings_; }
  // How the sweeps of this model run.
  const SweepExecution& execution() const { return execution_; }

 private:
  // The warnings of the model as they stand after the last sweep.
  void MakeWarnings();

  NetworkDescription network_;
  ElementMatrices matrices_;
  SweepResults results_;
  std::string path_;           // the file read, as its warnings name it
  ReadWarnings readWarnings_;  // the reader's alone
  ReadWarnings warnings_;
  FrequencyAxis sweptAxis_ = FrequencyAxis::Linear;
  SweepExecution execution_;
};
