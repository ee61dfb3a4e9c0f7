#pragma once

#include <string>
#include <string_view>

// The hint of a keyword line that is no keyword: "; did you mean /Kapazitaeten?" when the text
// after its slash is at most two edits from one of the table's keywords, ignoring case, outer
// blanks and the spelling of umlauts and sharp s ("Kapazitäten", "kapazitaeten"); else "".
// The nearest keyword wins; of equally near ones, the first in the table.
std::string KeywordSuggestion(std::string_view keyword);
