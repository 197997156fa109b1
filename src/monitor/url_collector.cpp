/*
 * Picks a single address out of clipboard text by narrowing a view: it starts at each prefix
 * found, then cuts at each terminator, and copies only the final piece.
 */
#include "monitor/url_collector.h"

#include "util/text.h"
#include "util/url.h"

namespace fern {

std::string ExtractUrl(std::string_view text) {
    const auto &prefixes = kCollectedUrlPrefixes;
    // After the first hit, || skips the remaining ContainsText calls.
    bool found = false;
    for (const std::string_view prefix : prefixes)
        found = found || ContainsText(text, prefix);
    if (!found)
        return {};

    // Views of the text until the end: the text may be many megabytes.
    std::string_view url = text;
    for (const std::string_view prefix : prefixes) {
        const size_t start = FindText(url, prefix);
        if (start != std::string_view::npos)
            url = TrimView(url.substr(start));
    }
    for (const char terminator : {'\n', '\r', '\t', ' ', '>'}) {
        const size_t end = url.find(terminator);
        if (end != std::string_view::npos)
            url = TrimView(url.substr(0, end));
    }
    std::string result(url);
    std::erase(result, '\'');
    std::erase(result, '"');
    return Trimmed(result);
}

} // namespace fern
