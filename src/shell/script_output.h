#pragma once

#include "app/command_line.h"
#include "app/command_line_commands.h"

namespace fern {

// A command's result as the start that asked prints it: rows as lines of
// tab-separated fields, or with json an array of objects written by Qt's JSON
// writer; a text as it is.
ScriptAnswer RenderResult(const ScriptResult &result, bool json);

} // namespace fern
