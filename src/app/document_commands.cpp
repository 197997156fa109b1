/*
 * Carries out the library-wide file commands through the desktop's dialogs and the notifier. Each
 * command chooses a file, remembers its folder in the settings, then has the library document
 * load, reset or save. Save falls back to Save As while the library has no file name, and New
 * resets the library and goes straight into Save As.
 */
#include "app/document_commands.h"

#include "app/last_folder.h"
#include "app/library_document.h"
#include "app/notifier.h"
#include "dialogs/desktop.h"
#include "library/app_settings.h"
#include "library/recent_files.h"
#include "util/atomic_file.h"
#include "util/io_error.h"
#include "util/paths.h"
#include "util/product.h"

#include <filesystem>

namespace fern {
namespace {

// The filter is written as description|pattern; the extension is handed to the save dialog.
constexpr const char *kFilter = "fernNest File|*.fernNest";
constexpr const char *kExtension = ".fernNest";

// The error_code overload is used, so a missing or unreadable path gives false rather than a
// throw.
bool sameFile(const std::string &a, const std::string &b) {
    std::error_code error;
    return std::filesystem::equivalent(a, b, error) && !error;
}

} // namespace

DocumentCommands::DocumentCommands(Desktop &desktop, AppSettings &settings,
                                   LibraryDocument &document, Notifier &notifier)
    : m_desktop(desktop)
    , m_settings(settings)
    , m_document(document)
    , m_notifier(notifier) { }

void DocumentCommands::actFileNewExecute() {
    // The previous library is neither saved nor asked about.
    m_document.ResetLibrary("");
    // If this dialog is cancelled, the reset library stays unsaved and has no file name.
    actFileSaveAsExecute();
    m_notifier.ShowNotifier(kProductName, "File Created!");
}

void DocumentCommands::actFileOpenExecute() {
    const auto chosen = m_desktop.ChooseFileToOpen({"", EnterLastFolder(m_settings), kFilter, ""});
    if (!chosen)
        return;
    RememberFolderOf(m_settings, *chosen);
    m_document.LoadLibraryFile(*chosen);
}

void DocumentCommands::actFileSaveAsExecute() {
    const auto chosen
        = m_desktop.ChooseFileToSave({"", EnterLastFolder(m_settings), kFilter, kExtension});
    if (!chosen)
        return;
    RememberFolderOf(m_settings, *chosen);
    // The copy brings the library's own tags and rules into the new file. It
    // fails, and is let fail, when the current file does not exist yet or is the
    // chosen one.
    const std::string current = m_document.FileName();
    // Comparing by filesystem identity rather than by string also catches two spellings of one
    // path.
    if (!current.empty() && FileExists(current) && !sameFile(current, *chosen)) {
        try {
            // A failed copy is ignored; the save below writes the library either way.
            AtomicFile::Copy(current, *chosen);
        } catch (const IoError &) { }
    }
    m_document.SaveLibraryFile(*chosen);
    m_notifier.ShowNotifier(kProductName, ExtractFileName(*chosen) + "\nFile Saved!");
}

void DocumentCommands::actFileSaveExecute() {
    if (m_document.FileName().empty()) {
        actFileSaveAsExecute();
        return;
    }
    const std::string fileName = m_document.FileName();
    m_document.SaveLibraryFile(fileName);
    m_notifier.ShowNotifier(kProductName, ExtractFileName(fileName) + "\nFile Saved!");
}

void DocumentCommands::mnuRecentItemClick(const std::string &path) {
    // A missing file only warns, and the recent list is left as it is.
    if (FileExists(path))
        m_document.LoadLibraryFile(path);
    else
        m_desktop.ShowWarning(kProductName, ExtractFileName(path) + "\n\rThat file does't exist!");
}

void DocumentCommands::actToolsClearRecentExecute() {
    // Only an explicit No cancels; any other answer clears the list.
    if (m_desktop.AskQuestion("Are you sure you wish to clear the Recent Items list?") == mrNo)
        return;
    // An empty list is written to the configuration file.
    RecentFiles(m_settings.ConfigFile).Replace({});
}

} // namespace fern
