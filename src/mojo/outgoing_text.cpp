/*
 * Built-in tags and includes expand first with default limits, so custom tag values are not
 * scanned for them.
 */
#include "mojo/outgoing_text.h"

namespace fern {

std::string ExpandOutgoingText(std::string_view text, const MojoEnvironment &environment,
                               const CustomMojoTags &tags) {
    return ExpandCustomMojoTags(ExpandMojoTags(text, environment), tags);
}

} // namespace fern
