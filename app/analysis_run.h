#pragma once

#include <string>

#include "app/program_state.h"
#include "draw/canvas.h"

// Reading and computing of one run, without drawing: clears the node matrix, reads and tests
// the file, sweeps. Throws FatalErrorException on any error.
void AnalyseFile(const std::string& path, ProgramState& state);

// The run of a repaint while a file is pending: counts the run and writes the count at (0, 0)
// on `canvas`, analyses the pending file, then records it as the last loaded one. On an
// error nothing of the session changes but the count.
void RunAnalysis(ProgramState& state, Canvas& canvas);
