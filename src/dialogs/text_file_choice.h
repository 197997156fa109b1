#pragma once

#include <optional>
#include <string>

namespace fern {

class Desktop;

// A plain text file the user chooses, read with the platform's line breaks. A
// file that cannot be taken in is named in a warning; nothing then, as on Cancel.
std::optional<std::string> ChooseTextFile(Desktop &desktop, const std::string &filter);

} // namespace fern
