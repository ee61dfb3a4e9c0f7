/*
 * Writes a circuit file as a SPICE deck. The arguments and the data file name are settled before
 * the file is read, so a usage error leaves nothing written. The deck is then built in memory in
 * full, and output starts only once analysis and building have both succeeded. Problems found
 * while building do not hold the deck back: they are listed after it and turn the exit status into
 * kExitFatalError.
 */
#include "cli/spice_export.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "analysis/sweep.h"
#include "app/analysis_model.h"
#include "app/error_report.h"
#include "app/output/diagnostics.h"
#include "app/output/output_file.h"
#include "cli/commands.h"
#include "errors/errors.h"
#include "spice/spice_deck.h"

// "out/filter.cir" gives "filter.data": the folder is dropped and the ending replaced. The
// comparison is case-sensitive and other endings stay, so "filter.CIR" gives "filter.CIR.data".
std::string SpiceDataFileName(const std::optional<std::string>& outputPath) {
  if (!outputPath) return "vizerad.data";
  std::string name = std::filesystem::path(*outputPath).filename().string();
  const std::string suffix = ".cir";
  if (name.size() >= suffix.size() &&
      name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0) {
    name.resize(name.size() - suffix.size());
  }
  return name + ".data";
}

int RunExportSpiceCommand(const std::vector<std::string>& arguments, std::FILE* out,
                          std::FILE* err) {
  std::optional<std::string> file;
  std::optional<std::string> outputPath;
  for (std::size_t i = 1; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if (argument == "-o") {
      if (i + 1 >= arguments.size() || arguments[i + 1].empty()) {
        return UsageError(err, "-o needs a file name");
      }
      outputPath = arguments[++i];
    } else {
      const std::string refused = TakeFileArgument(argument, file);
      if (!refused.empty()) return UsageError(err, refused);
    }
  }
  if (!file || file->empty()) return UsageError(err, "no FILE given");
  const std::string dataFileName = SpiceDataFileName(outputPath);
  // The derived name is checked, not OUT itself: "my decks/a.cir" passes as "a.data", while "a
  // b.cir" is refused for the space in "a b.data".
  if (!IsSafeDataFileName(dataFileName)) {
    return UsageError(err, "the deck would write its data to '" + dataFileName +
                               "', but ngspice's command language reads characters "
                               "other than ASCII letters, digits, '.', '_' and '-' as "
                               "commands: choose another name for OUT");
  }

  // The file is read and swept as analyse does, so that a file analyse stops on (a block that
  // cannot be inverted) gets no deck that claims to reproduce results there are none of.
  // compat: L41 analyse's checks, console line, detail and warnings before the deck
  AnalysisModel model;
  // Kept apart from the model so that the catch below can still report what was collected before a
  // failure; after success the model's own list is written.
  ReadWarnings warnings;
  SpiceDeck deck;
  try {
    OutOfMemoryAsFileError(*file, [&] {
      model.Analyse(*file, warnings);
      const NetworkDescription& network = model.network();
      deck = BuildSpiceDeck(
          {network, model.matrices(), SweepFrequencies(network), *file, dataFileName});
    });
  } catch (const FatalErrorException& error) {
    return ReportFileError(error, warnings, out, err);
  }
  WriteWarnings(model.warnings(), err);

  if (outputPath) {
    std::string error;
    if (!WriteFileAtomically(*outputPath, deck.text, error)) {
      std::fprintf(err, "vizerad-cli: cannot write %s: %s\n", outputPath->c_str(), error.c_str());
      return kExitOutputFailed;
    }
  } else {
    std::fwrite(deck.text.data(), 1, deck.text.size(), out);
    // fwrite may only fill stdio's buffer, so a full disk can show up as late as the flush. ferror
    // covers a failure during fwrite, whose return value is not looked at.
    if (std::fflush(out) != 0 || std::ferror(out)) {
      std::fprintf(err, "vizerad-cli: cannot write the deck to standard output\n");
      return kExitOutputFailed;
    }
  }
  const std::string deckName = outputPath.value_or("<standard output>");
  for (const SpiceDeckProblem& problem : deck.problems) {
    std::fprintf(err, "%s:%d: %s: %s\n", deckName.c_str(), problem.line, file->c_str(),
                 problem.message.c_str());
  }
  return deck.problems.empty() ? kExitOk : kExitFatalError;
}
