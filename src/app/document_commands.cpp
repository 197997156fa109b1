// The main object's commands on the library as a whole: New, Open, Save, Save
// As, a recent file, Clear Recent Items, and the auto-save timer.

#include "app/desktop.h"
#include "app/tfrm_main.h"
#include "library/ini_lists.h"
#include "library/ini_store.h"
#include "util/atomic_file.h"
#include "util/io_error.h"
#include "util/paths.h"

#include <unistd.h>

#include <filesystem>

namespace fern {
namespace {

constexpr const char *kFilter = "fernNest File|*.fernNest";
constexpr const char *kExtension = ".fernNest";

bool sameFile(const std::string &a, const std::string &b) {
    std::error_code error;
    return std::filesystem::equivalent(a, b, error) && !error;
}

} // namespace

void TfrmMain::actFileNewExecute() {
    // The previous library is neither saved nor asked about.
    ResetLibrary("");
    actFileSaveAsExecute();
    ShowNotifier("fernNest", "File Created!");
}

void TfrmMain::actFileOpenExecute() {
    const std::string folder = AddTrailingBackslash(m_settings.LastDir);
    if (!folder.empty() && ::chdir(folder.c_str()) != 0) {
        // a folder that is gone: the dialog starts where it can
    }
    const auto chosen = m_desktop.ChooseFileToOpen(folder, kFilter);
    if (!chosen)
        return;
    m_settings.LastDir = AddTrailingBackslash(ExtractFilePath(*chosen));
    LoadLibraryFile(*chosen);
}

void TfrmMain::actFileSaveAsExecute() {
    const std::string folder = AddTrailingBackslash(m_settings.LastDir);
    if (!folder.empty() && ::chdir(folder.c_str()) != 0) {
        // a folder that is gone: the dialog starts where it can
    }
    const auto chosen = m_desktop.ChooseFileToSave(folder, kFilter, kExtension);
    if (!chosen)
        return;
    m_settings.LastDir = AddTrailingBackslash(ExtractFilePath(*chosen));
    // The copy brings the library's own tags and rules into the new file. It
    // fails, and is let fail, when the current file does not exist yet or is the
    // chosen one.
    const std::string current = m_settings.LibraryFileName;
    if (!current.empty() && FileExists(current) && !sameFile(current, *chosen)) {
        try {
            AtomicFile::Copy(current, *chosen);
        } catch (const IoError &) { }
    }
    SaveLibraryFile(*chosen);
    ShowNotifier("fernNest", ExtractFileName(*chosen) + "\nFile Saved!");
}

void TfrmMain::actFileSaveExecute() {
    if (m_settings.LibraryFileName.empty()) {
        actFileSaveAsExecute();
        return;
    }
    SaveLibraryFile(m_settings.LibraryFileName);
    ShowNotifier("fernNest", ExtractFileName(m_settings.LibraryFileName) + "\nFile Saved!");
}

void TfrmMain::mnuRecentItemClick(const std::string &path) {
    if (FileExists(path))
        LoadLibraryFile(path);
    else
        m_desktop.ShowWarning("fernNest", ExtractFileName(path) + "\n\rThat file does't exist!");
}

void TfrmMain::actToolsClearRecentExecute() {
    if (m_desktop.AskQuestion("Are you sure you wish to clear the Recent Items list?") == mrNo)
        return;
    IniStore config(m_settings.ConfigFile);
    WriteCountedList(config, "MRU", {});
    config.Flush();
}

void TfrmMain::tmrAutoSaveTimer() {
    if (!m_settings.LibraryFileName.empty() && m_settings.AutoSave)
        SaveLibraryFile(m_settings.LibraryFileName);
}

} // namespace fern
