#pragma once

#include "app/library_lists_cache.h"
#include "library/change_journal.h"
#include "library/library_file.h"
#include "library/library_merge.h"
#include "util/file_identity.h"
#include "util/function_ref.h"
#include "util/text.h"

#include <cstdint>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fern {

class ClipEntry;
class EntryTable;
struct MergeResult;
class IniStore;
class Notifier;
class Prompts;
struct AppSettings;

// The open library: the entry table, the file it belongs to (the one owner of
// the library's file name), and the lists that file holds besides the entries.
// Every load, save and change of an entry goes through here, so that
// - the table is never half-changed while a dialog is open: a load reads into a
//   table of its own and swaps it in whole, and warnings come after;
// - a save of a library that did not change since it was read or written
//   touches nothing;
// - a deleted entry's section leaves the file at the next save;
// - the saves that follow a change (the auto-save step, the catcher's and the
//   timer's) write only what changed, on a thread of their own, so the user
//   does not wait for the disk. Every other save, load and Exit first waits for
//   a save under way.
class LibraryDocument {
public:
    LibraryDocument(Prompts &prompts, AppSettings &settings, Notifier &notifier);
    ~LibraryDocument();
    LibraryDocument(const LibraryDocument &) = delete;
    LibraryDocument &operator=(const LibraryDocument &) = delete;

    const EntryTable &Entries() const { return *m_entries; }
    // Changes whenever the table does: an edit, a reset, a load swapping in
    // another table. What was built from the table is good while it holds.
    uint64_t TableVersion() const;
    // The current library's file, a full path; the empty name for none (after
    // New, before Save As). Its file need not exist yet.
    const std::string &FileName() const { return m_fileName; }

    // Replaces the table with the file's entries and makes it current. A missing,
    // unreadable or foreign file is reported and changes nothing; false then.
    // Given a place for it, the report goes there instead of to the user.
    bool LoadLibraryFile(const std::string &fileName, std::string *problem = nullptr);
    // The same on a thread of its own: the table stays as it is until
    // FinishLoad takes the file in. Nothing else of the document is to be used
    // while the load is under way.
    void StartLoad(const std::string &fileName);
    bool LoadUnderWay() const { return m_load.has_value(); }
    // The file being loaded, or the empty name.
    const std::string &LoadingFileName() const { return m_load ? m_load->fileName : m_noName; }
    // Whether FinishLoad would not wait.
    bool LoadReady() const;
    // Waits for the load started and takes it in; false when it failed (reported,
    // or put in problem), which changes nothing. Warnings of a load taken in are
    // posted, as this runs in ticks.
    bool FinishLoad(std::string *problem = nullptr);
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
    // Shutdown's save: only when AutoSave is on and the file exists already,
    // and only when something changed.
    void SaveIfModified();
    // The catcher's: the same, without waiting for the disk.
    void SaveCaught();
    // Takes in a save that ended on its thread; a failure is posted. For each tick.
    void CollectFinishedSave();
    // Whether a change of an entry is on disk when EditEntry or DeleteEntry
    // returns (kept in the journal of changes), before its save has completed.
    bool ChangesAreDurable() const;
    // Waits for a save under way; raises its IoError.
    void WaitForSave();
    // Whether a save runs, or waits for the one that runs: the poll's tick
    // collects it (CollectFinishedSave), so ticks are needed until it is done.
    bool SaveUnderWay() const { return m_pending.has_value() || m_saveAgain; }
    // The auto-save timer's: when AutoSave is on, the library has a name and
    // something changed.
    void tmrAutoSaveTimer();

    // The shell's watcher saw the library file or its folder change: takes in what
    // another program (a sync engine) did. A changed file is reloaded in the
    // background when this program holds no unsaved change, else merged by GUID
    // (with AutoSave off, at the user's next save); with merging off the user
    // chooses. A sync engine's conflict copy beside the file is merged and moved
    // to the trash. May ask the user: run it as a command.
    void DiskMayHaveChanged();
    // Whether a look at the disk waits for a save or a reload to end.
    bool DiskCheckDue() const { return m_diskCheckDue && !m_pending && !m_reload; }
    // Swaps in a reload that ended on its thread (merging when this program
    // changed something meanwhile). For the ticks outside commands.
    void CollectReload();
    bool ReloadUnderWay() const { return m_reload.has_value(); }
    // The slot of the entry with the GUID: the hint while it still holds it, else
    // wherever it is now (a reload or merge moves entries), else -1.
    int SlotOfGuid(std::string_view guid, int hint) const;
    // What the base of the next merge costs in memory.
    size_t MergeBaseBytes() const { return m_base.MemoryBytes(); }

    // The current file's auto change rules and custom tags, as last read or
    // written. Never waits for a save under way, which writes back the lists it
    // found; reads the file again only when another program changed it. IoError
    // when the file exists but cannot be read.
    const LibraryLists &CurrentLists();
    // Runs the step on a store opened on the current file, then writes what it
    // changed there, after any save under way. The dialogs that keep the tags and
    // rules in the file go through here, so they never write entries at all, and
    // the entries' saves go on writing only their changes. With no current file
    // the step sees an empty store that never writes. Raises IoError.
    void ChangeLibrary(FunctionRef<void(IniStore &)> step);

private:
    // A library file as read for a load, a reload or a merge.
    struct ReadFile {
        std::unique_ptr<IniStore> store;
        std::unique_ptr<EntryTable> table;
        LibraryReadResult result;
        LibraryLists lists;
        MergeLists mergeLists;
        MergeBase base;
        std::optional<FileIdentity> identity; // the file's as read
    };
    static ReadFile readFile(const std::string &fileName);
    // A read on a thread of its own; no future when the file is missing.
    struct PendingReload {
        std::string fileName;
        std::future<ReadFile> done;
    };
    // Makes a file read for a load the current library.
    void takeInLoad(const std::string &fileName, ReadFile &read, bool post);
    // Whether another program changed the file last read or written.
    bool changedOnDisk(const std::string &fileName) const;
    void takeInDiskChange(const std::string &fileName);
    void askAboutDiskChange(const std::string &fileName);
    // Merges the file as it is now (already read, when given) with this table and
    // saves the result, retrying a few times when the file changes meanwhile.
    void mergeWithDisk(const std::string &fileName, ReadFile *read = nullptr);
    void mergeConflictCopies();
    // Writes a merge into the store of the current file and makes it the table;
    // false, writing nothing, when the file is no longer the one expected. Given
    // the base of the store's file as read (the merge's first side), only the
    // second side's entries are written and the base follows from it.
    bool saveMerged(IniStore &store, MergeResult &merged, const std::optional<FileIdentity> &expected,
                    const MergeBase *fileBase = nullptr);
    // Entries beyond the limit go into a library of their own beside the file.
    void keepLeftOver(const std::string &fileName, const std::vector<ClipEntry> &entries);
    void swapIn(std::unique_ptr<EntryTable> table);
    // The base of the library's version now, keeping what the last one knew of
    // versions since replaced.
    void followBase(MergeBase next);

    // A save under way on its own thread.
    struct PendingSave {
        std::string fileName;
        uint64_t generation = 0;
        std::vector<std::string> deletedGuids;
        // The file's lists and identity as the write left it, taken on the
        // writing thread before anyone else can change the file.
        struct Written {
            LibraryLists lists;
            std::optional<FileIdentity> identity;
            MergeBase::Delta base;
            std::unique_ptr<IniStore> image; // the store as it wrote the file
        };
        std::future<Written> done;
    };
    // Writes the changes in the background when the file is the one last written
    // from this table; otherwise (a full write) at once.
    void saveInBackground();
    // Waits for a save under way and takes in its result; raises its IoError.
    // False when it wrote nothing because another program had changed the file.
    bool finishPendingSave();
    bool takeIn(PendingSave &pending);
    // Raised on the saving thread when the file is not as this program left it.
    struct ChangedElsewhere { };
    // Keeps the store of the file as read or written at the identity, for the
    // next save of changes; a store that is not exactly that file is dropped.
    void keepImage(std::unique_ptr<IniStore> store, std::optional<FileIdentity> identity);
    // The kept store when it is the file at the identity, else nothing; either
    // way it is no longer kept.
    std::unique_ptr<IniStore> takeImage(const std::optional<FileIdentity> &identity);
    // Keeps the version another program left in the file, beside it, and says so.
    void keepOtherVersion(const std::string &fileName);
    // Raises IoError when the file exists but was not read or written by this
    // document: what automatic saves must not go over.
    void refuseUnreadFile(const std::string &fileName) const;
    // Opens the journal of the current file and applies what it holds.
    void takeUpJournal();
    // Whether changes go into the journal now.
    bool journaling();
    StringList sectionsToErase() const;
    bool fileAsSaved(const std::string &fileName) const;
    void makeCurrent(const std::string &fileName);
    void addRecentFile();
    // The identity as the write left it, when known; else the file's now.
    void markSaved(const std::string &fileName, std::optional<FileIdentity> identity = {});

    Prompts &m_prompts;
    AppSettings &m_settings;
    std::string m_fileName;
    Notifier &m_notifier;
    std::unique_ptr<EntryTable> m_entries;
    uint64_t m_tableSwaps = 0;
    LibraryListsCache m_lists;
    // The file and table generation last read or written; the table is modified
    // when either differs.
    std::string m_savedFile;
    uint64_t m_savedGeneration = 0;
    std::optional<FileIdentity> m_savedIdentity;
    bool m_forceWrite = false; // the file's layout or GUIDs need a rewrite
    // GUIDs of entries deleted since the last save, whose sections go then.
    std::vector<std::string> m_deletedGuids;
    std::optional<PendingSave> m_pending;
    bool m_saveAgain = false; // changes made while a save was under way wait for it
    ChangeJournal m_journal;
    // The store of the file as this program last read or wrote it, at that
    // identity: a save of changes starts from it instead of parsing the file.
    std::unique_ptr<IniStore> m_image;
    std::optional<FileIdentity> m_imageIdentity;
    // What the last read or write held, for a three-way merge.
    MergeBase m_base;
    std::optional<PendingReload> m_reload;
    std::optional<PendingReload> m_load;
    std::string m_noName;
    bool m_diskCheckDue = false;
    // Conflict copies that could not be merged or moved, by name and identity:
    // warned about once, not merged again.
    std::vector<std::pair<std::string, std::optional<FileIdentity>>> m_copiesLeft;
};

} // namespace fern
