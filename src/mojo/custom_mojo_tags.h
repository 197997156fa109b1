#pragma once

// The library's own Mojo tags: a name and a text of any lines, stored as the
// counted list "MojoTags" of names and one counted list "Mojo_" + name per tag.

#include <cstddef>
#include <stdexcept>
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

// The most an expansion may make of a text: a tag that holds itself grows its
// text with each pass, and must not fill the memory or hold the program.
constexpr size_t kMaxExpandedBytes = size_t(64) * 1024 * 1024;

// An expansion that would pass kMaxExpandedBytes; what() names the tag.
class ExpansionTooLarge : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Replaces "#" + name + "#" (any letter case) by each tag's value, tag after tag,
// three times in a row, so a value holding its own tag expands three levels deep.
// A tag whose value is blank is left as written. Raises ExpansionTooLarge, having
// built no more than the limit, when the result would pass it.
std::string ExpandCustomMojoTags(std::string_view text, const CustomMojoTags &tags,
                                 size_t maxBytes = kMaxExpandedBytes);

} // namespace fern
