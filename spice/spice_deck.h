#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "netlist/network.h"

// A SPICE deck of one read network, for ngspice in batch mode (`ngspice -b DECK`): the same
// circuit, driven by an ideal AC source of 1 V at node 1, so that V(2) is H = U2/U1, analysed
// at the program's frequencies in the program's order, and a control block that writes
// frequency, Re V(2) and Im V(2) of every point, one line each, into a data file.

struct SpiceDeckSource {
  const NetworkDescription& network;  // as the reader left it
  const ElementMatrices& matrices;    // its element list is what the deck writes
  std::vector<double> frequencies;    // the program's N + 3 points, in its order
  std::string networkFileName;        // the file as the user named it, for the comments
  std::string dataFileName;           // where the control block writes; see IsSafeDataFileName
};

// Something the deck cannot express so that ngspice computes the program's circuit. The deck
// holds a comment in its place; line is that comment's line, counted from 1.
struct SpiceDeckProblem {
  int line = 0;
  std::string message;
};

struct SpiceDeck {
  std::string text;
  std::vector<SpiceDeckProblem> problems;  // empty when the deck is the program's circuit
};

SpiceDeck BuildSpiceDeck(const SpiceDeckSource& source);

// True for a name the control block can carry as it is: ASCII letters, digits, '.', '_' and
// '-', not empty. ngspice's command language gives blanks, quotes, '$', ';', '<', '>', '{', '!',
// '~' and others a meaning even inside quotes, so no other name is written into a deck.
bool IsSafeDataFileName(std::string_view name);

// The angular frequency the program uses, 6.2831853 * f, over ngspice's 2 * pi * f:
// capacitances and inductances are written times this factor, so that ngspice's admittances
// are the program's at every frequency.
double ReactanceScale();
