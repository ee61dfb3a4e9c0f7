#include "app/analysis_model.h"

#include <utility>

#include "analysis/sweep.h"
#include "netlist/reader.h"

AnalysisModel::AnalysisModel(NetworkDescription network, ElementMatrices matrices,
                             SweepResults results)
    : network_(std::move(network)), matrices_(matrices), results_(std::move(results)) {}

void AnalysisModel::Analyse(const std::string& path) {
  AnalysisModel next;
  ReadNetworkFile(path, next.network_, next.matrices_);
  RunSweep(next.network_, next.matrices_, next.results_);
  *this = std::move(next);
}
