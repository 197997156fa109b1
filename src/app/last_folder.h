#pragma once

#include <string>

namespace fern {

struct AppSettings;

// The folder file dialogs start in ("LastDir", kept with a trailing separator),
// made the current folder too. A folder that is gone leaves the current one.
std::string EnterLastFolder(const AppSettings &settings);
// The chosen file's folder becomes the last folder.
void RememberFolderOf(AppSettings &settings, const std::string &chosenFile);

} // namespace fern
