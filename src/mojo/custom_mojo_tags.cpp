/*
 * Reads the library's custom Mojo tags and expands their markers in a text: names come from
 * "MojoTags", each value from its own "Mojo_" section, and expansion walks the tags in that order.
 */
#include "mojo/custom_mojo_tags.h"

#include "library/ini_lists.h"
#include "library/ini_store.h"
#include "util/text.h"

#include <algorithm>

namespace fern {

CustomMojoTags ReadCustomMojoTags(const IniStore &store) {
    StringList names;
    ReadCountedList(store, "MojoTags", names, "");
    CustomMojoTags tags;
    tags.reserve(names.size());
    for (std::string &name : names) {
        // Stripping "#" first makes a listed "#Sig#" read its lines from "Mojo_Sig".
        std::erase(name, '#');
        if (name.empty())
            continue;
        StringList lines;
        ReadCountedList(store, "Mojo_" + name, lines, "");
        tags.push_back({name, JoinLines(lines)});
    }
    return tags;
}

std::string ExpandCustomMojoTags(std::string_view text, const CustomMojoTags &tags,
                                 size_t maxBytes) {
    std::string result(text);
    for (const CustomMojoTag &tag : tags) {
        if (TrimView(tag.value).empty())
            continue;
        const std::string marker = "#" + tag.name + "#";
        // Checks once, so the three passes run only for tags the text uses.
        if (!ContainsText(result, marker))
            continue;
        // A value holding its own marker, say "x#T#", turns "#T#" into "x#T#", "xx#T#", then
        // "xxx#T#".
        for (int pass = 0; pass < 3; ++pass) {
            auto replaced = ReplaceAllTextWithin(result, marker, tag.value, maxBytes);
            // An empty result means maxBytes would be passed; the message rounds the limit down to
            // whole MB.
            if (!replaced)
                throw ExpansionTooLarge("The Mojo tag " + marker + " makes the text larger than "
                                        + std::to_string(maxBytes / (1024 * 1024))
                                        + " MB; nothing was expanded.");
            result = std::move(*replaced);
        }
    }
    return result;
}

} // namespace fern
