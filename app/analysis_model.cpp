#include "app/analysis_model.h"

#include <utility>

#include "analysis/sweep.h"
#include "netlist/connectivity.h"
#include "netlist/reader.h"

AnalysisModel::AnalysisModel(NetworkDescription network, ElementMatrices matrices,
                             SweepResults results)
    : network_(std::move(network)),
      matrices_(matrices),
      results_(std::move(results)),
      sweptAxis_(network_.frequencyAxis) {}

void AnalysisModel::Analyse(const std::string& path) {
  ReadWarnings warnings;
  Analyse(path, warnings);
}

void AnalysisModel::Analyse(const std::string& path, ReadWarnings& warnings,
                            SweepExecution execution) {
  AnalysisModel next;
  next.execution_ = execution;
  ReadNetworkFile(path, next.network_, next.matrices_, warnings);
  try {
    RunSweep(next.network_, next.matrices_, next.results_, execution);
  } catch (const FatalErrorException& error) {
    // Where that can be told, say which nodes make the matrix singular.
    // compat: E13 code 20 keeps its message and names the nodes that reach no ground
    std::optional<std::string> floating;
    if (error.code() == ErrorCode::MatrixNotInvertible && !error.hasDetail()) {
      floating = DescribeNodesWithoutGround(next.network_, next.matrices_);
    }
    if (!floating) throw;
    throw FatalErrorException(error.code(), Diagnostic{path, 0, *floating});
  }
  next.warnings_ = warnings;
  next.sweptAxis_ = next.network_.frequencyAxis;
  *this = std::move(next);
}

void AnalysisModel::SweepOn(FrequencyAxis axis) {
  if (axis == sweptAxis_ || results_.frequencies.empty()) return;
  NetworkDescription onAxis = network_;
  onAxis.frequencyAxis = axis;
  RunSweep(onAxis, matrices_, results_, execution_);
  sweptAxis_ = axis;
}
