#pragma once

#include "util/function_ref.h"

#include <optional>
#include <string>

namespace fern {

class Prompts;
struct FileChoice;

// A plain text file the user chooses, read with the platform's line breaks. A
// file that cannot be taken in is named in a warning; nothing then, as on Cancel.
std::optional<std::string> ChooseTextFile(Prompts &prompts, const FileChoice &choice);

// Writes the text to a file the user chooses in the save dialog (an existing one
// is replaced; a name typed without an extension gets ".txt"). The file's name
// once written; nothing on Cancel or when the write failed, which a warning then
// names.
std::optional<std::string> SaveTextFileAs(Prompts &prompts, FileChoice choice,
                                          const std::string &text);
// The same with the text made once the file is chosen (the dialog lets the poll
// run, which may change what is exported); nothing is written when it gives none.
std::optional<std::string> SaveTextFileAs(Prompts &prompts, FileChoice choice,
                                          FunctionRef<std::optional<std::string>()> text);

} // namespace fern
