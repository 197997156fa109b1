#include "dialogs/text_file_choice.h"

#include "dialogs/desktop.h"
#include "util/io_error.h"
#include "util/text.h"
#include "util/text_file.h"

namespace fern {

std::optional<std::string> ChooseTextFile(Desktop &desktop, const std::string &filter) {
    const auto chosen = desktop.ChooseFileToOpen("", filter);
    if (!chosen)
        return std::nullopt;
    try {
        return WithPlatformLineBreaks(ReadTextFile(*chosen));
    } catch (const IoError &error) {
        desktop.ShowWarning("fernNest", error.what());
        return std::nullopt;
    }
}

std::optional<std::string> SaveTextFileAs(Desktop &desktop, const std::string &folder,
                                          const std::string &filter, const std::string &text) {
    const auto chosen = desktop.ChooseFileToSave(folder, filter, ".txt");
    if (!chosen)
        return std::nullopt;
    try {
        WriteTextFile(*chosen, text);
    } catch (const IoError &error) {
        desktop.ShowWarning("fernNest", error.what());
        return std::nullopt;
    }
    return chosen;
}

} // namespace fern
