#include "app/library_document.h"

#include "app/notifier.h"
#include "dialogs/prompts.h"
#include "library/app_settings.h"
#include "library/entry_table.h"
#include "library/ini_store.h"
#include "library/library_file.h"
#include "library/recent_files.h"
#include "util/atomic_file.h"
#include "util/date_time.h"
#include "util/io_error.h"
#include "util/paths.h"
#include "util/product.h"
#include "util/system.h"
#include "util/trash.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <utility>

namespace fern {

LibraryDocument::LibraryDocument(Prompts &prompts, AppSettings &settings, Notifier &notifier)
    : m_prompts(prompts)
    , m_settings(settings)
    , m_notifier(notifier)
    , m_entries(std::make_unique<EntryTable>())
    , m_savedGeneration(m_entries->Generation()) { }

LibraryDocument::~LibraryDocument() {
    // The program does not end in the middle of a write; its outcome no longer matters.
    if (m_pending && m_pending->done.valid())
        m_pending->done.wait();
}

namespace {

bool Report(Prompts &prompts, std::string *problem, const std::string &text) {
    if (problem)
        *problem = text;
    else
        prompts.ShowWarning(kProductName, text);
    return false;
}

std::string MissingFileProblem(const std::string &fileName) {
    return ExtractFileName(fileName) + "\n\rThat file doesn't exist!";
}

} // namespace

bool LibraryDocument::LoadLibraryFile(const std::string &name, std::string *problem) {
    finishPendingSave();
    // Relative names would break once the current folder moves (file inclusion
    // sets it to the library's folder), so library names are kept as full paths.
    const std::string fileName = FullPath(name);
    if (!FileExists(fileName))
        return Report(m_prompts, problem, MissingFileProblem(fileName));
    // The file is read into a table of its own before anything changes: a file
    // that cannot be read leaves the current library loaded and current, so no
    // later save can overwrite it with nothing.
    ReadFile read;
    try {
        read = readFile(fileName);
    } catch (const IoError &error) {
        return Report(m_prompts, problem, error.what());
    }
    takeInLoad(fileName, read, false);
    return true;
}

void LibraryDocument::StartLoad(const std::string &name) {
    finishPendingSave();
    const std::string fileName = FullPath(name);
    m_load.emplace();
    m_load->fileName = fileName;
    if (FileExists(fileName))
        m_load->done = std::async(std::launch::async, [fileName] { return readFile(fileName); });
}

bool LibraryDocument::LoadReady() const {
    return m_load
        && (!m_load->done.valid()
            || m_load->done.wait_for(std::chrono::seconds(0)) == std::future_status::ready);
}

bool LibraryDocument::FinishLoad(std::string *problem) {
    if (!m_load)
        return false;
    PendingReload pending = std::move(*m_load);
    m_load.reset();
    if (!pending.done.valid())
        return Report(m_prompts, problem, MissingFileProblem(pending.fileName));
    ReadFile read;
    try {
        read = pending.done.get();
    } catch (const IoError &error) {
        return Report(m_prompts, problem, error.what());
    }
    takeInLoad(pending.fileName, read, true);
    return true;
}

void LibraryDocument::takeInLoad(const std::string &fileName, ReadFile &read, bool post) {
    const LibraryReadResult result = read.result;
    // The engines' first use then needs no second read of a large file.
    m_lists.Remember(*read.store);
    keepImage(std::move(read.store), read.identity);
    // Reading the same library again keeps what its versions were.
    if (fileName == m_savedFile)
        read.base.Follow(m_base);
    m_base = std::move(read.base);

    // From here to the swap nothing waits for the user, so a tick or a handover
    // arriving in a dialog never meets a half-loaded library.
    swapIn(std::move(read.table));
    markSaved(fileName, read.identity);
    // A file in the older layout, or with GUIDs that had to be replaced, differs
    // from the table: the next save writes it even if nothing else changes.
    m_forceWrite = result.layout == LibraryReadResult::Layout::Older || result.guidsReplaced > 0;
    makeCurrent(fileName);
    takeUpJournal();

    addRecentFile();
    if (result.leftOut > 0) {
        const std::string warning = ExtractFileName(fileName) + "\n\rThe library lists "
            + FormatThousands(static_cast<int32_t>(std::min<int64_t>(result.leftOut, INT32_MAX)))
            + " more entries than the 100,000 it can hold; only the first 100,000 were loaded, "
              "and saving keeps only those.";
        if (post)
            m_prompts.PostWarning("load", kProductName, warning);
        else
            m_prompts.ShowWarning(kProductName, warning);
    }
    m_notifier.ShowNotifier(kProductName, ExtractFileName(fileName) + "\nFile Loaded!");
}

void LibraryDocument::SaveLibraryFile(const std::string &name) {
    finishPendingSave();
    const std::string fileName = FullPath(name);
    makeCurrent(fileName);
    const bool unchanged = !Modified() && fileName == m_savedFile
        && FileIdentity::Of(fileName) == m_savedIdentity && m_savedIdentity;
    if (!unchanged) {
        // Whatever the file holds besides the entries (custom tags, auto change
        // rules, leftovers) stays, because the store reads it all first. One
        // flush at the end keeps the file on disk a whole library at every moment.
        // Sections of slots unchanged since the file was written from this table
        // are in the file as they are, as long as nobody else changed it.
        const bool sameFile = fileAsSaved(fileName);
        if (!sameFile && m_settings.MergeChanges && changedOnDisk(fileName)) {
            mergeWithDisk(fileName);
            addRecentFile();
            return;
        }
        if (!sameFile)
            keepOtherVersion(fileName);
        IniStore store(fileName);
        // A file that holds no library (a text another program wrote there) is
        // not a library to add entries to, and is not replaced either.
        if (const auto reason = WhyNotALibrary(store.SourceBytes()))
            throw IoError(fileName, *reason + "; it was not overwritten");
        for (const std::string &guid : sectionsToErase())
            store.EraseSection(guid);
        WriteLibrary(store, *m_entries, sameFile ? m_savedGeneration : 0);
        // What another program renames in from here on is merged, not written over.
        const bool guarded = m_settings.MergeChanges && fileName == m_savedFile;
        if (guarded)
            store.ExpectFile(m_savedIdentity);
        try {
            store.Flush();
        } catch (const ReplacedMeanwhile &) {
            mergeWithDisk(fileName);
            addRecentFile();
            return;
        }
        m_lists.Remember(store);
        followBase(MergeBase::Of(*m_entries, MergeLists::Read(store)));
        m_deletedGuids.clear();
        m_forceWrite = false;
        markSaved(fileName, store.WrittenIdentity());
    }
    // Every change is in the file now: the journal of this file starts empty.
    m_saveAgain = false;
    if (!m_journal.IsOpen())
        m_journal.Open(fileName);
    m_journal.SavedUpTo(m_entries->Generation());
    // After the write, so that a library created by this save is listed too.
    addRecentFile();
}

void LibraryDocument::keepOtherVersion(const std::string &fileName) {
    // Another program (a second login, a sync engine) changed the file since this
    // program last read or wrote it: its version is kept beside the library
    // before this table goes over it, and the user is told where.
    if (fileName != m_savedFile || !m_savedIdentity || !FileExists(fileName)
        || FileIdentity::Of(fileName) == m_savedIdentity)
        return;
    const std::string copy = OtherVersionName(fileName, std::chrono::system_clock::now());
    AtomicFile::Copy(fileName, copy);
    m_prompts.PostWarning("changed elsewhere", kProductName,
                          "Another program changed " + ExtractFileName(fileName)
                              + " since fernNest last read it.\n\rIts version was kept as "
                              + copy + "; fernNest saved its own library in the file.");
}

void LibraryDocument::takeUpJournal() {
    m_journal.Close();
    if (m_fileName.empty() || !m_journal.Open(m_fileName))
        return;
    // Changes belong to the library they were made in: they are applied to it
    // once it is loaded, or to the empty table of one whose file was never made,
    // never to an empty table standing in for a file that could not be read.
    if (m_fileName != m_savedFile && FileExists(m_fileName))
        return;
    const int recovered = m_journal.Replay(*m_entries, m_deletedGuids);
    if (recovered == 0)
        return;
    m_notifier.ShowAlertNotifier(kProductName,
                                 FormatThousands(recovered)
                                     + " changes made before fernNest last ended were recovered.");
    try {
        AutoSaveStep();
    } catch (const IoError &error) {
        m_prompts.PostWarning("save", kProductName, error.what());
    }
}

bool LibraryDocument::ChangesAreDurable() const {
    return m_journal.IsOpen() && m_settings.AutoSave;
}

void LibraryDocument::WaitForSave() {
    if (!finishPendingSave() || std::exchange(m_saveAgain, false)) {
        saveInBackground();
        if (!finishPendingSave())
            SaveLibraryFile(m_fileName);
    }
}

void LibraryDocument::ResetLibrary(const std::string &fileName) {
    finishPendingSave();
    m_entries->Reset();
    m_deletedGuids.clear();
    m_saveAgain = false;
    m_base = MergeBase();
    m_fileName = fileName;
    m_notifier.UpdateTrayHint(fileName);
    takeUpJournal();
}

int LibraryDocument::FindFreeSlot() const {
    return m_entries->FindFreeSlot();
}

bool LibraryDocument::IsNewClipText(std::string_view text) const {
    return !m_entries->HoldsText(text);
}

void LibraryDocument::EditEntry(int slot, FunctionRef<void(ClipEntry &)> change) {
    change(m_entries->Edit(slot));
    if (journaling())
        m_journal.RecordEntry((*m_entries)[slot], m_entries->Generation());
}

bool LibraryDocument::journaling() {
    // Only changes that a save will write are kept: with auto-save off the user
    // decides when the library is saved.
    if (!m_settings.AutoSave || m_fileName.empty())
        return false;
    if (!m_journal.IsOpen())
        m_journal.Open(m_fileName);
    return m_journal.IsOpen();
}

void LibraryDocument::DeleteEntry(int slot) {
    const ClipEntry &entry = (*m_entries)[slot];
    const std::string guid(entry.GUID());
    if (!TrimView(guid).empty())
        m_deletedGuids.push_back(guid);
    m_entries->Edit(slot).Empty();
    if (journaling() && !TrimView(guid).empty())
        m_journal.RecordDeletion(guid, m_entries->Generation());
}

bool LibraryDocument::Modified() const {
    return m_entries->Generation() != m_savedGeneration || !m_deletedGuids.empty() || m_forceWrite;
}

void LibraryDocument::AutoSaveStep() {
    if (!m_fileName.empty() && m_settings.AutoSave)
        saveInBackground();
}

void LibraryDocument::SaveIfModified() {
    finishPendingSave();
    // A library whose file was never created is not saved here.
    if (m_settings.AutoSave && Modified() && FileExists(m_fileName)) {
        refuseUnreadFile(FullPath(m_fileName));
        SaveLibraryFile(m_fileName);
    }
}

void LibraryDocument::refuseUnreadFile(const std::string &fileName) const {
    // A library that exists but could not be loaded (unreadable, no library, cut
    // short) stands behind an empty table: no save on its own goes over it.
    if (fileName != m_savedFile && FileExists(fileName))
        throw IoError(fileName, "fernNest could not read this library, so it does not save over "
                                "it; it was not overwritten (Save As keeps the changes elsewhere)");
}

void LibraryDocument::SaveCaught() {
    if (m_settings.AutoSave && FileExists(m_fileName))
        saveInBackground();
}

void LibraryDocument::tmrAutoSaveTimer() {
    CollectFinishedSave();
    if (!m_fileName.empty() && m_settings.AutoSave && Modified())
        saveInBackground();
}

const LibraryLists &LibraryDocument::CurrentLists() {
    // A save under way keeps the lists it found; the file between its rename and
    // the save's collection is not to be parsed again for them.
    if (m_pending)
        return m_lists.Cached();
    return m_lists.Get(m_fileName);
}

void LibraryDocument::ChangeLibrary(FunctionRef<void(IniStore &)> step) {
    finishPendingSave();
    if (m_fileName.empty()) {
        IniStore none("");
        step(none);
        return;
    }
    const std::string fileName = FullPath(m_fileName);
    // The entries in the file stay what they were, so a file that held this
    // table's last save still does afterwards.
    const bool asSaved = fileAsSaved(fileName);
    IniStore store(fileName);
    step(store);
    // What was read may be cut short; it must then be neither used nor written.
    store.CheckWhole();
    if (!store.Changed())
        return;
    store.Flush();
    m_lists.Remember(store);
    if (asSaved) {
        m_savedIdentity = store.WrittenIdentity();
        followBase(MergeBase::Of(*m_entries, MergeLists::Read(store)));
    }
}

bool LibraryDocument::fileAsSaved(const std::string &fileName) const {
    return fileName == m_savedFile && m_savedIdentity && !m_forceWrite
        && FileIdentity::Of(fileName) == m_savedIdentity;
}

void LibraryDocument::saveInBackground() {
    // While one save is under way the next waits for it, without holding the
    // caller: the changes are in the journal, and the save after it takes them
    // all at once. Without the journal the caller waits (WaitForSave).
    if (m_pending && m_pending->done.wait_for(std::chrono::seconds(0)) != std::future_status::ready
        && m_journal.IsOpen()) {
        m_saveAgain = true;
        return;
    }
    m_saveAgain = false;
    finishPendingSave();
    const std::string fileName = FullPath(m_fileName);
    refuseUnreadFile(fileName);
    if (!fileAsSaved(fileName)) {
        // New, changed by someone else or in need of a rewrite: written whole, now.
        SaveLibraryFile(fileName);
        return;
    }
    if (!Modified())
        return;
    PendingSave pending;
    pending.fileName = fileName;
    pending.generation = m_entries->Generation();
    pending.deletedGuids = std::move(m_deletedGuids);
    m_deletedGuids.clear();
    pending.done = std::async(std::launch::async,
                              [fileName, deleted = pending.deletedGuids, expected = m_savedIdentity,
                               snapshot = SnapshotLibrary(*m_entries, m_savedGeneration),
                               image = takeImage(m_savedIdentity)]() mutable {
                                  // Another program's change since the last read is
                                  // not written over here: the whole save does that,
                                  // keeping the other version.
                                  if (FileIdentity::Of(fileName) != expected)
                                      throw ChangedElsewhere();
                                  // The file as this program last read or wrote it
                                  // needs no second parse.
                                  if (!image)
                                      image = std::make_unique<IniStore>(fileName);
                                  IniStore &store = *image;
                                  // Here, not on the user-interface thread: it looks
                                  // at every entry's GUID.
                                  const StringList dead = DeadSections(deleted, snapshot.guids);
                                  for (const std::string &guid : dead)
                                      store.EraseSection(guid);
                                  WriteLibrary(store, snapshot);
                                  store.ExpectFile(expected);
                                  try {
                                      store.Flush();
                                  } catch (const ReplacedMeanwhile &) {
                                      throw ChangedElsewhere();
                                  }
                                  return PendingSave::Written {
                                      LibraryListsCache::ReadLists(store), store.WrittenIdentity(),
                                      MergeBase::DeltaOf(snapshot.changed, dead), std::move(image)};
                              });
    m_pending = std::move(pending);
}

void LibraryDocument::CollectFinishedSave() {
    if (!m_pending
        || m_pending->done.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
        return;
    try {
        // A failed save (another program changed the file) goes again as a whole
        // save, which merges, or keeps the other version.
        if (!finishPendingSave() || std::exchange(m_saveAgain, false))
            saveInBackground();
    } catch (const std::exception &error) {
        m_prompts.PostWarning("save", kProductName, error.what());
    }
}

bool LibraryDocument::finishPendingSave() {
    if (!m_pending)
        return true;
    PendingSave pending = std::move(*m_pending);
    m_pending.reset();
    return takeIn(pending);
}

bool LibraryDocument::takeIn(PendingSave &pending) {
    PendingSave::Written written;
    // Nothing was written when the save failed: the deleted sections are still to
    // go, and every change since the last good save is still to be written.
    auto keepPending = [&] {
        m_deletedGuids.insert(m_deletedGuids.end(), pending.deletedGuids.begin(),
                              pending.deletedGuids.end());
    };
    try {
        written = pending.done.get();
    } catch (const ChangedElsewhere &) {
        keepPending();
        return false;
    } catch (...) {
        keepPending();
        throw;
    }
    m_savedFile = pending.fileName;
    m_savedGeneration = pending.generation;
    m_savedIdentity = written.identity;
    keepImage(std::move(written.image), written.identity);
    m_base.Apply(std::move(written.base));
    if (written.identity)
        m_lists.Adopt(pending.fileName, *written.identity, std::move(written.lists));
    if (pending.fileName == m_fileName)
        m_journal.SavedUpTo(pending.generation);
    return true;
}

void LibraryDocument::keepImage(std::unique_ptr<IniStore> store,
                                std::optional<FileIdentity> identity) {
    m_image.reset();
    m_imageIdentity.reset();
    // What a store keeps of rewritten lines only grows; past a quarter of the
    // file's size a fresh read is the cheaper memory.
    if (!store || !identity || store->Changed() || store->Damaged()
        || store->ExtraBytes() > store->SourceBytes().size() / 4 + (1u << 20))
        return;
    store->ReleaseMemory();
    m_image = std::move(store);
    m_imageIdentity = identity;
}

std::unique_ptr<IniStore> LibraryDocument::takeImage(const std::optional<FileIdentity> &identity) {
    std::unique_ptr<IniStore> image = std::move(m_image);
    const bool current = identity && m_imageIdentity == identity;
    m_imageIdentity.reset();
    return current ? std::move(image) : nullptr;
}

StringList LibraryDocument::sectionsToErase() const {
    if (m_deletedGuids.empty())
        return {};
    return DeadSections(m_deletedGuids, GuidsInUse(*m_entries));
}

void LibraryDocument::makeCurrent(const std::string &fileName) {
    m_fileName = fileName;
    m_settings.LastFile = fileName;
    m_settings.LastDir = AddTrailingBackslash(ExtractFilePath(fileName));
    m_notifier.UpdateTrayHint(fileName);
}

void LibraryDocument::markSaved(const std::string &fileName, std::optional<FileIdentity> identity) {
    m_savedFile = fileName;
    m_savedGeneration = m_entries->Generation();
    m_savedIdentity = identity ? identity : FileIdentity::Of(fileName);
}

void LibraryDocument::addRecentFile() {
    // The recent-files list is a convenience: failing to update it must not stop
    // a load or a save, nor hold up a tick that saves.
    try {
        RecentFiles(m_settings.ConfigFile).Add(m_fileName);
    } catch (const IoError &error) {
        m_prompts.PostWarning("recent files", kProductName, error.what());
    }
}

uint64_t LibraryDocument::TableVersion() const {
    return (m_tableSwaps << 40) + m_entries->Generation();
}

LibraryDocument::ReadFile LibraryDocument::readFile(const std::string &fileName) {
    // The identity before and after the read must agree, or what was read may be
    // half of one version; a sync engine renames whole files in, so a second
    // try reads one.
    for (int attempt = 0;; ++attempt) {
        ReadFile read;
        read.identity = FileIdentity::Of(fileName);
        read.store = std::make_unique<IniStore>(fileName);
        read.table = std::make_unique<EntryTable>();
        read.result = ReadLibraryFile(*read.store, *read.table);
        if (FileIdentity::Of(fileName) != read.identity && attempt < 3)
            continue;
        read.lists = LibraryListsCache::ReadLists(*read.store);
        read.mergeLists = MergeLists::Read(*read.store);
        read.base = MergeBase::Of(*read.table, read.mergeLists);
        return read;
    }
}

void LibraryDocument::followBase(MergeBase next) {
    next.Follow(m_base);
    m_base = std::move(next);
}

void LibraryDocument::swapIn(std::unique_ptr<EntryTable> table) {
    m_entries = std::move(table);
    ++m_tableSwaps;
    m_deletedGuids.clear();
    m_saveAgain = false;
}

bool LibraryDocument::changedOnDisk(const std::string &fileName) const {
    if (fileName != m_savedFile || !m_savedIdentity)
        return false;
    // A missing file is a sync engine between two steps, or a deletion: the next
    // save makes it again; there is nothing to merge.
    const auto now = FileIdentity::Of(fileName);
    return now && now != m_savedIdentity;
}

void LibraryDocument::DiskMayHaveChanged() {
    // A save or reload under way decides with the file as it leaves it.
    if (m_pending || m_reload) {
        m_diskCheckDue = true;
        return;
    }
    m_diskCheckDue = false;
    if (m_fileName.empty())
        return;
    const std::string fileName = FullPath(m_fileName);
    if (changedOnDisk(fileName)) {
        takeInDiskChange(fileName);
        return; // conflict copies once the library itself is in
    }
    mergeConflictCopies();
}

void LibraryDocument::takeInDiskChange(const std::string &fileName) {
    if (!m_settings.MergeChanges) {
        askAboutDiskChange(fileName);
        return;
    }
    if (!Modified()) {
        m_reload = PendingReload {fileName, std::async(std::launch::async, [fileName] {
                                      return readFile(fileName);
                                  })};
        return;
    }
    // With AutoSave off the user decides when to save, and that save merges.
    if (m_settings.AutoSave)
        mergeWithDisk(fileName);
}

void LibraryDocument::askAboutDiskChange(const std::string &fileName) {
    const std::string mine = Modified()
        ? "fernNest has changes of its own that are not saved yet."
        : "fernNest has no unsaved changes.";
    const int choice = m_prompts.AskChoice(
        kProductName,
        ExtractFileName(fileName) + "\n\rAnother program changed the library on disk. " + mine
            + "\n\rReload it from disk (fernNest's unsaved changes are dropped), keep "
              "fernNest's library (the version on disk is kept beside it), or merge both by "
              "entry?",
        {"&Reload", "&Keep Mine", "&Merge"});
    switch (choice) {
    case 0:
        // The changes are dropped by the user's choice, the journal's with them.
        if (m_journal.IsOpen())
            m_journal.SavedUpTo(UINT64_MAX);
        LoadLibraryFile(fileName);
        break;
    case 1: SaveLibraryFile(fileName); break;
    case 2: mergeWithDisk(fileName); break;
    default: break; // asked again at the next change; the next save keeps both files
    }
}

void LibraryDocument::CollectReload() {
    if (!m_reload || m_reload->done.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
        return;
    PendingReload pending = std::move(*m_reload);
    m_reload.reset();
    ReadFile read;
    try {
        read = pending.done.get();
    } catch (const IoError &error) {
        // A file that is no library (or cut short) is not taken in; this
        // program's table stays, and its next save refuses to go over it.
        m_prompts.PostWarning("reload", kProductName, error.what());
        return;
    }
    const std::string &fileName = pending.fileName;
    if (fileName != FullPath(m_fileName) || m_pending)
        return; // another library, or a save that takes the change in itself
    if (FileIdentity::Of(fileName) != read.identity) {
        m_diskCheckDue = true; // changed again meanwhile: read that
        return;
    }
    if (Modified()) {
        mergeWithDisk(fileName, &read);
        return;
    }
    // No unsaved change: the file's version simply replaces the table.
    m_lists.Remember(*read.store);
    keepImage(std::move(read.store), read.identity);
    followBase(std::move(read.base));
    swapIn(std::move(read.table));
    m_forceWrite = read.result.layout == LibraryReadResult::Layout::Older
        || read.result.guidsReplaced > 0;
    markSaved(fileName, read.identity);
    if (m_journal.IsOpen())
        m_journal.SavedUpTo(UINT64_MAX);
    m_notifier.ShowNotifier(kProductName, "Library updated from disk");
}

void LibraryDocument::mergeWithDisk(const std::string &fileName, ReadFile *given) {
    const LocalTime now = ToLocalTime(std::chrono::system_clock::now());
    char date[32];
    std::snprintf(date, sizeof date, "%04d-%02d-%02d %02d.%02d", now.year, now.month, now.day,
                  now.hour, now.minute);
    const std::string suffix = ConflictSuffix(GetMachineName(), date);
    for (int attempt = 0; attempt < 4; ++attempt) {
        ReadFile disk = given && attempt == 0 ? std::move(*given) : readFile(fileName);
        // This program's lists are never unsaved (their editors write them at
        // once), so the disk's lists stand for both sides.
        // A file whose load changed what it read (the older layout, GUIDs given
        // anew) is written whole.
        const bool asRead = disk.result.layout == LibraryReadResult::Layout::Current
            && disk.result.guidsReplaced == 0;
        MergeResult merged
            = MergeLibraries(m_base, {*disk.table, disk.mergeLists, disk.table.get()},
                             {*m_entries, disk.mergeLists}, suffix);
        if (!saveMerged(*disk.store, merged, disk.identity, asRead ? &disk.base : nullptr))
            continue;
        std::string what = "Library merged with changes from disk";
        if (merged.conflicts > 0)
            what += "\n" + FormatThousands(merged.conflicts)
                + (merged.conflicts == 1 ? " entry was" : " entries were")
                + " changed on both sides: both versions are kept";
        m_notifier.ShowNotifier(kProductName, what);
        return;
    }
    throw IoError(fileName, "another program kept changing the library while fernNest merged "
                            "its changes into it; they are kept and merged at the next save");
}

bool LibraryDocument::saveMerged(IniStore &store, MergeResult &merged,
                                 const std::optional<FileIdentity> &expected,
                                 const MergeBase *fileBase) {
    for (const std::string &guid : merged.removed)
        store.EraseSection(guid);
    merged.lists.Write(store);
    // A store that holds the first side as read needs only the second side's
    // entries; otherwise every entry is written.
    std::vector<ClipEntry> written;
    if (fileBase) {
        LibrarySnapshot snapshot {GuidsInUse(*merged.table), {}};
        for (const int slot : merged.fromSecond)
            snapshot.changed.push_back((*merged.table)[slot]);
        WriteLibrary(store, snapshot);
        written = std::move(snapshot.changed);
    } else {
        WriteLibrary(store, *merged.table);
    }
    // Once more just before the write, and under the lock of the rename: a change
    // that came meanwhile is merged too. A store given up on is marked unchanged,
    // or its release would write it over that change.
    store.ExpectFile(expected);
    if (FileIdentity::Of(store.FileName()) != expected) {
        store.ClearChanged();
        return false;
    }
    keepLeftOver(store.FileName(), merged.overflow);
    try {
        store.Flush();
    } catch (const ReplacedMeanwhile &) {
        return false;
    }
    if (fileBase) {
        // The file's own hashes, with what this write changed in them.
        MergeBase next = *fileBase;
        next.Apply(MergeBase::DeltaOf(written, merged.removed));
        next.SetLists(merged.lists);
        followBase(std::move(next));
    } else {
        followBase(MergeBase::Of(*merged.table, merged.lists));
    }
    swapIn(std::move(merged.table));
    m_forceWrite = false;
    markSaved(store.FileName(), store.WrittenIdentity());
    m_lists.Remember(store);
    if (m_journal.IsOpen())
        m_journal.SavedUpTo(UINT64_MAX);
    return true;
}

void LibraryDocument::keepLeftOver(const std::string &fileName,
                                   const std::vector<ClipEntry> &entries) {
    if (entries.empty())
        return;
    const std::string name
        = NameBeside(fileName, "did not fit", std::chrono::system_clock::now());
    IniStore store(name);
    LibrarySnapshot snapshot;
    for (const ClipEntry &entry : entries)
        snapshot.guids.Add(entry.GUID());
    snapshot.changed = entries;
    WriteLibrary(store, snapshot);
    store.Flush();
    m_prompts.PostWarning("left over", kProductName,
                          "The merged library holds more than the 100,000 entries fernNest can "
                          "keep.\n\r"
                              + FormatThousands(static_cast<int32_t>(entries.size()))
                              + " entries were kept in " + name + " instead.");
}

void LibraryDocument::mergeConflictCopies() {
    const std::string fileName = FullPath(m_fileName);
    // The library itself first: only a file as this program last saw it is
    // written with a copy merged in.
    if (m_fileName.empty() || m_pending || m_reload || !fileAsSaved(fileName))
        return;
    const std::string libraryName = ExtractFileName(fileName);
    std::vector<std::pair<std::string, ConflictCopy>> copies;
    std::error_code error;
    for (const auto &item :
         std::filesystem::directory_iterator(ExtractFilePath(fileName), error)) {
        const std::string name = item.path().filename().string();
        if (auto copy = MatchConflictCopy(libraryName, name); copy && item.is_regular_file(error))
            copies.emplace_back(item.path().string(), std::move(*copy));
    }
    std::sort(copies.begin(), copies.end(),
              [](const auto &a, const auto &b) { return a.first < b.first; });
    for (const auto &[path, copy] : copies) {
        const auto identity = FileIdentity::Of(path);
        const auto left = std::pair(path, identity);
        if (std::find(m_copiesLeft.begin(), m_copiesLeft.end(), left) != m_copiesLeft.end())
            continue;
        ReadFile theirs;
        try {
            theirs = readFile(path);
        } catch (const IoError &problem) {
            m_copiesLeft.push_back(left);
            m_prompts.PostWarning("conflict copy", kProductName,
                                  ExtractFileName(path) + " looks like a conflict copy of the "
                                      "library, but it was not merged: " + problem.reason()
                                      + ".\n\rIt stays where it is.");
            continue;
        }
        IniStore store(fileName);
        const MergeLists lists = MergeLists::Read(store);
        MergeResult merged
            = MergeLibraries(m_base.History(), {*m_entries, lists}, {*theirs.table, theirs.mergeLists},
                             ConflictSuffix(copy.host, copy.date));
        if (!saveMerged(store, merged, m_savedIdentity)) {
            m_diskCheckDue = true; // the library changed meanwhile: that first
            return;
        }
        std::string what = "Merged the " + copy.engine + " conflict copy " + ExtractFileName(path)
            + "\n" + FormatThousands(merged.taken) + " entries taken, "
            + FormatThousands(merged.conflicts) + " kept in both versions";
        try {
            MoveToTrash(path);
            what += "; the copy is in the trash";
        } catch (const IoError &problem) {
            m_copiesLeft.push_back(left);
            m_prompts.PostWarning("conflict copy", kProductName,
                                  "The conflict copy " + path
                                      + " was merged into the library but could not be moved to "
                                        "the trash: " + problem.reason() + ".");
        }
        m_notifier.ShowNotifier(kProductName, what);
    }
}

int LibraryDocument::SlotOfGuid(std::string_view guid, int hint) const {
    const auto holds = [&](int slot) {
        return (*m_entries)[slot].InUse() && SameText((*m_entries)[slot].GUID(), guid);
    };
    if (hint >= 0 && hint < EntryTable::kSlotCount && holds(hint))
        return hint;
    for (int slot = 0; slot < EntryTable::kSlotCount; ++slot) {
        if (holds(slot))
            return slot;
    }
    return -1;
}

} // namespace fern
