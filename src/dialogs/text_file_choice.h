#pragma once

#include <optional>
#include <string>

namespace fern {

class Desktop;

// A plain text file the user chooses, read with the platform's line breaks. A
// file that cannot be taken in is named in a warning; nothing then, as on Cancel.
std::optional<std::string> ChooseTextFile(Desktop &desktop, const std::string &filter);

// Writes the text to a file the user chooses in the save dialog (an existing one
// is replaced). The file's name once written; nothing on Cancel or when the
// write failed, which a warning then names.
std::optional<std::string> SaveTextFileAs(Desktop &desktop, const std::string &folder,
                                          const std::string &filter, const std::string &text);

} // namespace fern
