/*
 * Turns a mistyped keyword into a hint by measuring its edit distance to the entries of the
 * keyword table. The key and each entry go through the same folding first, so case and umlaut
 * spelling cost no edits. The nearest entry is then shown in its table spelling, not the folded
 * one.
 */
#include "netlist/keyword_suggestions.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "netlist/keyword_table.h"
#include "netlist/reader_lines.h"

namespace {

// Lower case, umlauts and sharp s written as the keywords write them, outer blanks removed.
std::string Normalised(std::string_view keyword) {
  // UTF-8 pairs and single Windows-1252 bytes cannot be confused here: no single-byte entry is
  // 0xC3, the lead byte of the pairs.
  static constexpr struct {
    std::string_view from;
    std::string_view to;
  } kReplacements[] = {
      {"\xC3\xA4", "ae"}, {"\xC3\xB6", "oe"}, {"\xC3\xBC", "ue"}, {"\xC3\x84", "ae"},
      {"\xC3\x96", "oe"}, {"\xC3\x9C", "ue"}, {"\xC3\x9F", "ss"}, {"\xE4", "ae"},
      {"\xF6", "oe"},     {"\xFC", "ue"},     {"\xC4", "ae"},     {"\xD6", "oe"},
      {"\xDC", "ue"},     {"\xDF", "ss"},
  };
  const std::string_view text = Trim(keyword);
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    bool replaced = false;
    for (const auto& r : kReplacements) {
      if (text.substr(i).starts_with(r.from)) {
        out += r.to;
        i += r.from.size();
        replaced = true;
        break;
      }
    }
    if (!replaced) {
      const char c = text[i++];
      out.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
    }
  }
  return out;
}

// Levenshtein distance kept in one row: after pass i, row[j] is the cost of turning the first i
// characters of a into the first j of b.
std::size_t EditDistance(std::string_view a, std::string_view b) {
  std::vector<std::size_t> row(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      // Saved before the overwrite, because the next column needs the previous pass's value as its
      // diagonal.
      const std::size_t above = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

}  // namespace

std::string KeywordSuggestion(std::string_view keyword) {
  const std::string key = Normalised(keyword);
  if (key.empty()) {
    return "";
  }
  std::optional<std::size_t> best;
  std::size_t bestDistance = 3;  // at most two edits
  for (std::size_t i = 0; i < kKeywordTable.size(); ++i) {
    const std::size_t distance = EditDistance(key, Normalised(kKeywordTable[i]));
    if (distance < bestDistance) {
      best = i;
      bestDistance = distance;
    }
  }
  return best ? "; did you mean " + Keyword(*best) + "?" : "";
}
