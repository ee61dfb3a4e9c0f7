#pragma once

#include "netlist/line_reader.h"
#include "netlist/network.h"

// The section handlers of the network file reader, exposed for tests. Each reads from the
// reader's current position; a keyword line met where a value was expected is handed back in
// reader.currentKeyword. All of them throw FatalErrorException on an error.

// Element kinds of the two-terminal lists; the error code of a kind is 4 + kind.
enum class TwoTerminalKind : int { Resistor = 0, Capacitor = 1, Inductor = 2 };

void ReadTwoTerminalList(NetworkFileReader& reader, ElementMatrices& matrices,
                         TwoTerminalKind kind);
void ReadTransistorList(NetworkFileReader& reader, ElementMatrices& matrices);
void ReadOpAmpList(NetworkFileReader& reader, ElementMatrices& matrices);

// The closing tests, in their fixed order, and the stamps of the load and source impedances.
void FinishNetworkDescription(NetworkDescription& description, ElementMatrices& matrices);
