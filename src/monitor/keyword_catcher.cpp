/*
 * Decides whether a keyword occurs in a clipboard text and builds the title of the entry filed
 * when it does.
 */
#include "monitor/keyword_catcher.h"

#include "util/text.h"

namespace fern {

namespace {
// A caught text longer than this is cut in its entry's title.
constexpr size_t kTitlePreviewBytes = 25;
} // namespace

bool KeywordMatches(std::string_view text, std::string_view keyword, CaseSensitivity sensitivity) {
    if (keyword.empty())
        return false;
    if (sensitivity == CaseSensitivity::Sensitive)
        return text.find(keyword) != std::string_view::npos;
    return ContainsText(text, keyword);
}

std::string CaughtEntryTitle(std::string_view keyword, std::string_view timeText,
                             std::string_view text) {
    // A 40-byte text keeps its first 25 bytes, fewer if a character would be split, and gets
    // "...". A text of exactly 25 bytes gets none.
    std::string preview(Utf8Prefix(text, kTitlePreviewBytes));
    if (text.size() > kTitlePreviewBytes)
        preview += "...";
    return "Keyword: [" + std::string(keyword) + "] Auto Added (" + std::string(timeText) + ") - "
        + preview;
}

} // namespace fern
