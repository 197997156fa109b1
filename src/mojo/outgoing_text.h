#pragma once

#include "mojo/custom_mojo_tags.h"
#include "mojo/mojo_expander.h"

#include <string>
#include <string_view>

namespace fern {

// Text on its way out (to the clipboard, a file, a started program) through
// every Mojo tag: the built-in tags and file inclusion first, then the library's
// own tags, as every command that sends text out applies them.
std::string ExpandOutgoingText(std::string_view text, const MojoEnvironment &environment,
                               const CustomMojoTags &tags);

} // namespace fern
