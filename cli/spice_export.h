#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// `vizerad-cli export-spice FILE [-o OUT]`, from its arguments (the command word first).
// Reads and sweeps FILE as `analyse` does, with its warnings on `err`, and writes its SPICE
// deck (spice/spice_deck.h) to `out`, or to OUT. Exit status:
//   0  the deck is the program's circuit;
//   1  FILE has an error that analyse stops on, a block that cannot be inverted included (its
//      console line on `out`, where and what on `err`, nothing written), or the deck cannot
//      express part of the circuit (one "DECK:LINE: message" on `err` each; the deck is
//      written all the same, with a comment at each such line);
//   2  usage error, including an OUT whose data file name the deck could not carry;
//   3  OUT could not be written (OUT is then untouched).
int RunExportSpiceCommand(const std::vector<std::string>& arguments, std::FILE* out,
                          std::FILE* err);

// The data file a deck at OUT writes, in the folder ngspice runs in: OUT's file name without
// ".cir", plus ".data"; "vizerad.data" for a deck on standard output.
std::string SpiceDataFileName(const std::optional<std::string>& outputPath);
