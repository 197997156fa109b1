#pragma once

#include "monitor/auto_change.h"

#include <string>
#include <string_view>

namespace fern {

// Whether the keyword occurs in the text; an empty keyword never does.
bool KeywordMatches(std::string_view text, std::string_view keyword, CaseSensitivity sensitivity);

// "Keyword: [" + keyword + "] Auto Added (" + time text + ") - " + the text, cut
// after 25 bytes with "..." when longer.
std::string CaughtEntryTitle(std::string_view keyword, std::string_view timeText,
                             std::string_view text);

} // namespace fern
