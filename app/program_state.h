#pragma once

#include "analysis/sweep.h"
#include "app/error_report.h"
#include "app/view_session.h"
#include "draw/draw_state.h"
#include "netlist/network.h"

// The one instance of each piece of state a program has. The window program and the
// command-line tool each own one and pass it down by reference.
struct ProgramState {
  NetworkDescription network;
  ElementMatrices matrices;
  SweepResults results;
  ViewSession view;
  DrawState draw;
  ErrorReporting errors;
};
