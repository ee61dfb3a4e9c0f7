#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "netlist/line_reader.h"
#include "netlist/network.h"

// What the parts of the network file reader share about the lines they read: blanks, text
// lines cut to 59 characters, and the node numbers of the list lines.

inline constexpr int kHighestNode = kNodeMatrixSize - 1;

// The character at i, or '\0' behind the end of text (as the C string would give it).
char CharAt(std::string_view text, std::size_t i);

// White space as the C locale's isspace sees it.
bool IsBlank(char c);

std::string_view Trim(std::string_view text);

// A line read by ReadTextValue is cut to 59 characters; says so when text was lost.
void WarnIfCut(NetworkFileReader& lines, const char* what);

// A node number read from where the previous number ended, truncated toward zero. It stays a
// double until its range is known, so no out-of-range value is ever converted to int.
double ReadNode(std::string_view text, std::size_t& position);

// Whether a node number read by ReadNode is one of the nodes 0 to 15.
bool IsNode(double node);

std::string NodeText(double node);
