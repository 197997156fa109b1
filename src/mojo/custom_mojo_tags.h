#pragma once

// The library's own Mojo tags: a name and a text of any lines, stored as the
// counted list "MojoTags" of names and one counted list "Mojo_" + name per tag.

#include <string>
#include <string_view>
#include <vector>

namespace fern {

class IniStore;

struct CustomMojoTag {
    std::string name; // without "#"
    std::string value; // its lines, each followed by kLineBreak
};
using CustomMojoTags = std::vector<CustomMojoTag>;

// The tags in list order. A name's "#" signs are dropped; a name left empty would
// stand for every "##" in a text and is skipped.
CustomMojoTags ReadCustomMojoTags(const IniStore &store);

// Replaces "#" + name + "#" (any letter case) by each tag's value, tag after tag,
// three times in a row, so a value holding its own tag expands three levels deep.
// A tag whose value is blank is left as written.
std::string ExpandCustomMojoTags(std::string_view text, const CustomMojoTags &tags);

} // namespace fern
