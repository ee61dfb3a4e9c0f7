/*
 * Converts between table positions and keyword text; the lookup is exact, so a different case
 * finds nothing.
 */
#include "netlist/keyword_table.h"

#include "errors/errors.h"

std::string Keyword(std::size_t position) {
  std::string text = "/";
  text += kKeywordTable[position];
  return text;
}

std::optional<std::size_t> TablePosition(std::string_view keyword) {
  for (std::size_t i = 0; i < kKeywordTable.size(); ++i) {
    if (keyword == kKeywordTable[i]) return i;
  }
  return std::nullopt;
}

std::string ShownKeyword(const std::string& keyword) {
  std::string text = "/";
  text += keyword;
  // Tests whether a position exists, not its value, so position 0 counts as found.
  return TablePosition(keyword) ? text : QuoteText(text);
}
