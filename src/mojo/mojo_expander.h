#pragma once

// The built-in Mojo tags ("#date#", "#user#", "#desktop#", ...) and "#INCLUDE=" file
// inclusion in outgoing text.

#include "util/date_time.h"
#include <functional>
#include <string>
#include <string_view>

namespace fern {

// What an expansion needs from its surroundings.
struct MojoEnvironment {
    TimePoint now;
    const DateTimeFormats &formats;
    // The current library; included files are found relative to its folder.
    std::string libraryFileName;
    // Lets the event loop run once; called before each file is included.
    std::function<void()> processEvents;
};

// Limits that keep inclusion finite: tags past them are left as written.
struct IncludeLimits {
    int depth = 32; // files included from included files
    int total = 1000; // inclusions in one expansion
    size_t bytes = size_t(64) * 1024 * 1024; // text brought in by one expansion
};

// Replaces the 44 built-in tags in their order (any letter case), then every
// "#INCLUDE=name#" by the file's lines (a line break after each, the whole trimmed); a
// missing file removes its tag, an unterminated "#INCLUDE=" loses the marker.
// A file that exists but cannot be read raises IoError.
std::string ExpandMojoTags(std::string_view text, const MojoEnvironment &environment,
                           const IncludeLimits &limits = {});

} // namespace fern
