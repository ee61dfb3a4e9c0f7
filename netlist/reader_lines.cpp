/*
 * Small helpers for taking a line apart: ReadNode moves the caller's position along the line, and
 * IsNode tests its result before it is converted to int.
 */
#include "netlist/reader_lines.h"

#include <cmath>

#include "errors/errors.h"

char CharAt(std::string_view text, std::size_t i) {
  return i < text.size() ? text[i] : '\0';
}

bool IsBlank(char c) {
  // The range covers tab, line feed, vertical tab, form feed and carriage return.
  return c == ' ' || (c >= '\t' && c <= '\r');
}

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

void WarnIfCut(NetworkFileReader& lines, const char* what) {
  const std::string& full = lines.LastLine();
  // Blanks alone behind the limit give no warning, since no text is lost.
  if (full.size() > kTextLength && !Trim(std::string_view(full).substr(kTextLength)).empty()) {
    lines.Warn(lines.LastLineNumber(), std::string(what) + " is longer than 59 characters: " +
                                           QuoteText(std::string_view(full).substr(kTextLength)) +
                                           " is not read");
  }
}

// compat: F10 node numbers truncated
double ReadNode(std::string_view text, std::size_t& position) {
  const NumberScan scan = ScanNumber(text, position);
  position = scan.end;
  // 3.9 becomes 3, and -0.5 becomes a negative zero, which IsNode accepts as node 0.
  return std::trunc(scan.value);
}

bool IsNode(double node) {
  return node >= 0.0 && node <= kHighestNode;
}

std::string NodeText(double node) {
  return FormatValue(node);
}
