#include "app/last_folder.h"

#include "library/app_settings.h"
#include "util/paths.h"

#include <unistd.h>

namespace fern {

std::string EnterLastFolder(const AppSettings &settings) {
    const std::string folder = AddTrailingBackslash(settings.LastDir);
    if (!folder.empty() && ::chdir(folder.c_str()) != 0) {
        // a folder that is gone: the dialog starts where it can
    }
    return folder;
}

void RememberFolderOf(AppSettings &settings, const std::string &chosenFile) {
    settings.LastDir = AddTrailingBackslash(ExtractFilePath(chosenFile));
}

} // namespace fern
