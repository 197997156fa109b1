#pragma once

#include <string>

namespace fern {

// Moves a file into the desktop's trash (the freedesktop layout: the home trash
// under $XDG_DATA_HOME, or the top folder's ".Trash-UID" for a file on another
// file system), with the note that lets the file manager put it back. The name
// it got in the trash. Raises IoError; the file stays where it was then.
std::string MoveToTrash(const std::string &fileName);

} // namespace fern
