/*
 * Reads a network file, sweeps its circuit and keeps the results together with the warnings about
 * both. Analyse, WithElements and WithSweep build a second model and hand it over once it is
 * complete, while SweepOn sweeps this model again in place. MakeWarnings comes last on every path,
 * because it needs the new results together with the axis they were swept on. That axis is held in
 * sweptAxis_, and network_ keeps the file's own.
 */
#include "app/analysis_model.h"

#include <utility>

#include "analysis/sweep.h"
#include "app/result_checks.h"
#include "netlist/connectivity.h"
#include "netlist/reader.h"

// sweptAxis_ reads the member network_, not the parameter, which has been moved from by then; this
// relies on network_ being declared before sweptAxis_. path_ stays empty.
AnalysisModel::AnalysisModel(NetworkDescription network, ElementMatrices matrices,
                             SweepResults results)
    : network_(std::move(network)),
      matrices_(matrices),
      results_(std::move(results)),
      sweptAxis_(network_.frequencyAxis) {
  MakeWarnings();
}

// compat: E40, E41, E42 the warnings about the results follow every sweep of the model
void AnalysisModel::MakeWarnings() {
  // Starting again from the reader's warnings drops those about the previous results, so repeated
  // sweeps don't pile them up.
  warnings_ = readWarnings_;
  NetworkDescription swept = network_;
  swept.frequencyAxis = sweptAxis_;
  for (Diagnostic& warning : ResultWarnings(path_, swept, matrices_, results_)) {
    warnings_.Add(std::move(warning));
  }
}

void AnalysisModel::Analyse(const std::string& path) {
  ReadWarnings warnings;
  Analyse(path, warnings);
}

namespace {
// The sweep of a file's circuit as Analyse runs it.
void SweepFile(const std::string& path, const NetworkDescription& network,
               const ElementMatrices& matrices, SweepResults& results, SweepExecution execution) {
  try {
    RunSweep(network, matrices, results, execution);
  } catch (const FatalErrorException& error) {
    // Where that can be told, say which nodes make the matrix singular.
    // compat: E13 code 20 keeps its message and names the nodes that reach no ground
    std::optional<std::string> floating;
    // An error that already carries a detail passes through unchanged, as does one for which no
    // node without ground is found.
    if (error.code() == ErrorCode::MatrixNotInvertible && !error.hasDetail()) {
      floating = DescribeNodesWithoutGround(network, matrices);
    }
    if (!floating) throw;
    throw FatalErrorException(error.code(), Diagnostic{path, 0, *floating});
  }
}
}  // namespace

void AnalysisModel::Analyse(const std::string& path, ReadWarnings& warnings,
                            SweepExecution execution) {
  AnalysisModel next;
  next.execution_ = execution;
  // The caller's own list is filled here, so it keeps its warnings when a later step throws and
  // `next` is dropped.
  ReadNetworkFile(path, next.network_, next.matrices_, warnings);
  SweepFile(path, next.network_, next.matrices_, next.results_, execution);
  next.path_ = path;
  next.readWarnings_ = warnings;
  next.sweptAxis_ = next.network_.frequencyAxis;
  next.MakeWarnings();
  *this = std::move(next);
}

void AnalysisModel::SweepOn(FrequencyAxis axis) {
  if (axis == sweptAxis_ || results_.frequencies.empty()) return;
  NetworkDescription onAxis = network_;
  onAxis.frequencyAxis = axis;
  RunSweep(onAxis, matrices_, results_, execution_);
  // Set only after the sweep has returned, so a throw leaves the old axis, and before
  // MakeWarnings, which reads it.
  sweptAxis_ = axis;
  MakeWarnings();
}

AnalysisModel AnalysisModel::WithElements(ElementMatrices matrices) const {
  AnalysisModel edited;
  edited.network_ = network_;
  edited.matrices_ = std::move(matrices);
  edited.path_ = path_;
  edited.readWarnings_ = readWarnings_;
  edited.sweptAxis_ = sweptAxis_;
  edited.execution_ = execution_;
  // Only this copy takes the swept axis; the edited model's network_ still holds the file's.
  NetworkDescription onAxis = network_;
  onAxis.frequencyAxis = sweptAxis_;
  SweepFile(path_, onAxis, edited.matrices_, edited.results_, execution_);
  edited.MakeWarnings();
  return edited;
}

AnalysisModel AnalysisModel::WithSweep(NetworkDescription network, SweepResults results) const {
  AnalysisModel swept = *this;
  swept.network_ = std::move(network);
  swept.results_ = std::move(results);
  // The axis is taken from the given network, so that network must carry the one `results` was
  // swept on.
  swept.sweptAxis_ = swept.network_.frequencyAxis;
  swept.MakeWarnings();
  return swept;
}
