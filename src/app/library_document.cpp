#include "app/library_document.h"

#include "app/notifier.h"
#include "library/app_settings.h"
#include "library/entry_table.h"
#include "library/ini_lists.h"
#include "library/ini_store.h"
#include "library/library_file.h"
#include "dialogs/desktop.h"
#include "util/io_error.h"
#include "util/paths.h"

#include <algorithm>
#include <unordered_set>

namespace fern {
namespace {

constexpr const char *kProgramTitle = "fernNest";
constexpr int kRecentFilesKept = 35;

} // namespace

LibraryDocument::LibraryDocument(Desktop &desktop, AppSettings &settings, Notifier &notifier)
    : m_desktop(desktop)
    , m_settings(settings)
    , m_notifier(notifier)
    , m_entries(std::make_unique<EntryTable>())
    , m_savedGeneration(m_entries->Generation()) { }

LibraryDocument::~LibraryDocument() = default;

bool LibraryDocument::LoadLibraryFile(const std::string &name) {
    // Relative names would break once the current folder moves (file inclusion
    // sets it to the library's folder), so library names are kept as full paths.
    const std::string fileName = FullPath(name);
    if (!FileExists(fileName)) {
        m_desktop.ShowWarning(kProgramTitle,
                              ExtractFileName(fileName) + "\n\rThat file doesn't exist!");
        return false;
    }
    // The file is read into a table of its own before anything changes: a file
    // that cannot be read leaves the current library loaded and current, so no
    // later save can overwrite it with nothing.
    auto fresh = std::make_unique<EntryTable>();
    LibraryReadResult result;
    try {
        const IniStore store(fileName);
        result = ReadLibrary(store, *fresh);
        // The engines' first use then needs no second read of a large file.
        m_lists.Remember(store);
    } catch (const IoError &error) {
        m_desktop.ShowWarning(kProgramTitle, error.what());
        return false;
    }

    // From here to the swap nothing waits for the user, so a tick or a handover
    // arriving in a dialog never meets a half-loaded library.
    m_entries = std::move(fresh);
    m_deletedGuids.clear();
    markSaved(fileName);
    // A file in the older layout, or with GUIDs that had to be replaced, differs
    // from the table: the next save writes it even if nothing else changes.
    m_forceWrite = result.layout == LibraryReadResult::Layout::Older || result.guidsReplaced > 0;
    makeCurrent(fileName);

    addRecentFile();
    if (result.leftOut > 0) {
        m_desktop.ShowWarning(kProgramTitle,
                              ExtractFileName(fileName) + "\n\rThe library lists "
                                  + FormatThousands(static_cast<int32_t>(
                                      std::min<int64_t>(result.leftOut, INT32_MAX)))
                                  + " more entries than the 100,000 it can hold; only the first "
                                    "100,000 were loaded, and saving keeps only those.");
    }
    m_notifier.ShowNotifier(kProgramTitle, ExtractFileName(fileName) + "\nFile Loaded!");
    return true;
}

void LibraryDocument::SaveLibraryFile(const std::string &name) {
    const std::string fileName = FullPath(name);
    makeCurrent(fileName);
    const bool unchanged = !Modified() && fileName == m_savedFile
        && FileIdentity::Of(fileName) == m_savedIdentity && m_savedIdentity;
    if (!unchanged) {
        // Whatever the file holds besides the entries (custom tags, auto change
        // rules, leftovers) stays, because the store reads it all first. One
        // flush at the end keeps the file on disk a whole library at every moment.
        IniStore store(fileName);
        eraseDeletedSections(store);
        WriteLibrary(store, *m_entries);
        store.Flush();
        m_lists.Remember(store);
        m_deletedGuids.clear();
        m_forceWrite = false;
        markSaved(fileName);
    }
    // After the write, so that a library created by this save is listed too.
    addRecentFile();
}

void LibraryDocument::ResetLibrary(const std::string &fileName) {
    m_entries->Reset();
    m_deletedGuids.clear();
    m_settings.LibraryFileName = fileName;
    m_notifier.UpdateTrayHint(fileName);
}

int LibraryDocument::FindFreeSlot() const {
    return m_entries->FindFreeSlot();
}

bool LibraryDocument::IsNewClipText(std::string_view text) const {
    return !m_entries->HoldsText(text);
}

void LibraryDocument::EditEntry(int slot, FunctionRef<void(ClipEntry &)> change) {
    change(m_entries->Edit(slot));
}

void LibraryDocument::DeleteEntry(int slot) {
    const ClipEntry &entry = (*m_entries)[slot];
    if (!TrimView(entry.GUID()).empty())
        m_deletedGuids.emplace_back(entry.GUID());
    m_entries->Edit(slot).Empty();
}

bool LibraryDocument::Modified() const {
    return m_entries->Generation() != m_savedGeneration || !m_deletedGuids.empty() || m_forceWrite;
}

void LibraryDocument::AutoSaveStep() {
    if (!m_settings.LibraryFileName.empty() && m_settings.AutoSave)
        SaveLibraryFile(m_settings.LibraryFileName);
}

void LibraryDocument::SaveIfModified() {
    // A library whose file was never created is not saved here.
    if (m_settings.AutoSave && Modified() && FileExists(m_settings.LibraryFileName))
        SaveLibraryFile(m_settings.LibraryFileName);
}

void LibraryDocument::tmrAutoSaveTimer() {
    if (!m_settings.LibraryFileName.empty() && m_settings.AutoSave && Modified())
        SaveLibraryFile(m_settings.LibraryFileName);
}

const LibraryLists &LibraryDocument::Lists() {
    return m_lists.Get(m_settings.LibraryFileName);
}

void LibraryDocument::eraseDeletedSections(IniStore &store) const {
    if (m_deletedGuids.empty())
        return;
    // A deleted text must not linger in the file; a section that a live entry
    // still names is not the deleted one's.
    std::unordered_set<std::string> live;
    for (int slot = 0; slot < EntryTable::kSlotCount; ++slot) {
        if ((*m_entries)[slot].InUse())
            live.insert(AsciiUpperCase((*m_entries)[slot].GUID()));
    }
    for (const std::string &guid : m_deletedGuids) {
        if (!live.count(AsciiUpperCase(guid)))
            store.EraseSection(guid);
    }
}

void LibraryDocument::makeCurrent(const std::string &fileName) {
    m_settings.LibraryFileName = fileName;
    m_settings.LastFile = fileName;
    m_settings.LastDir = AddTrailingBackslash(ExtractFilePath(fileName));
    m_notifier.SetFileNameCaption(ExtractFileName(fileName));
    m_notifier.UpdateTrayHint(fileName);
}

void LibraryDocument::markSaved(const std::string &fileName) {
    m_savedFile = fileName;
    m_savedGeneration = m_entries->Generation();
    m_savedIdentity = FileIdentity::Of(fileName);
}

void LibraryDocument::addRecentFile() {
    // The recent-files list is a convenience: failing to update it must not stop
    // a load or a save, nor hold up a tick that saves.
    try {
        AddRecentFile(m_settings.ConfigFile, "MRU", m_settings.LibraryFileName, kRecentFilesKept);
    } catch (const IoError &error) {
        m_desktop.PostWarning("recent files", kProgramTitle, error.what());
    }
}

} // namespace fern
