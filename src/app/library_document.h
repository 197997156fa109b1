#pragma once

#include "app/library_lists_cache.h"
#include "util/file_identity.h"
#include "util/function_ref.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fern {

class ClipEntry;
class Desktop;
class EntryTable;
class IniStore;
class Notifier;
struct AppSettings;

// The open library: the entry table, the file it belongs to, and the lists that
// file holds besides the entries. Every load, save and change of an entry goes
// through here, so that
// - the table is never half-changed while a dialog is open: a load reads into a
//   table of its own and swaps it in whole, and warnings come after;
// - a save of a library that did not change since it was read or written
//   touches nothing;
// - a deleted entry's section leaves the file at the next save.
class LibraryDocument {
public:
    LibraryDocument(Desktop &desktop, AppSettings &settings, Notifier &notifier);
    ~LibraryDocument();
    LibraryDocument(const LibraryDocument &) = delete;
    LibraryDocument &operator=(const LibraryDocument &) = delete;

    const EntryTable &Entries() const { return *m_entries; }

    // Replaces the table with the file's entries and makes it current. A missing,
    // unreadable or foreign file is reported and changes nothing; false then.
    bool LoadLibraryFile(const std::string &fileName);
    // Writes the table into the file and makes it current. Raises IoError.
    void SaveLibraryFile(const std::string &fileName);
    // Empties the table and names the current file (the empty name for none).
    void ResetLibrary(const std::string &fileName);

    // The lowest free slot, or -1 when all 100,000 are in use.
    int FindFreeSlot() const;
    // True when no entry in use holds the text (ignoring surrounding blanks and
    // line breaks and ASCII letter case).
    bool IsNewClipText(std::string_view text) const;

    // Changes one slot; the change is saved by the next save.
    void EditEntry(int slot, FunctionRef<void(ClipEntry &)> change);
    // Empties a slot in use; its section is erased from the file at the next save.
    void DeleteEntry(int slot);

    // Whether the table differs from what its file held when last read or written.
    bool Modified() const;
    // The auto-save step of the commands: saves when AutoSave is on and the
    // library has a name, creating the file.
    void AutoSaveStep();
    // The catcher's and shutdown's save: only when AutoSave is on and the file
    // exists already, and only when something changed.
    void SaveIfModified();
    // The auto-save timer's: when AutoSave is on, the library has a name and
    // something changed.
    void tmrAutoSaveTimer();

    // The current file's auto change rules and custom tags; IoError when the file
    // exists but cannot be read.
    const LibraryLists &Lists();

private:
    void makeCurrent(const std::string &fileName);
    void addRecentFile();
    void markSaved(const std::string &fileName);
    void eraseDeletedSections(IniStore &store) const;

    Desktop &m_desktop;
    AppSettings &m_settings;
    Notifier &m_notifier;
    std::unique_ptr<EntryTable> m_entries;
    LibraryListsCache m_lists;
    // The file and table generation last read or written; the table is modified
    // when either differs.
    std::string m_savedFile;
    uint64_t m_savedGeneration = 0;
    std::optional<FileIdentity> m_savedIdentity;
    bool m_forceWrite = false; // the file's layout or GUIDs need a rewrite
    // GUIDs of entries deleted since the last save, whose sections go then.
    std::vector<std::string> m_deletedGuids;
};

} // namespace fern
