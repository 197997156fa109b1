#pragma once

#include "util/unique_fd.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace fern {

class ClipEntry;
class EntryTable;

// The changes of entries made since the library's last completed save, kept in a
// small file that is synced at each change, so that a change the program has
// acknowledged (a script's --add) survives a kill before the save that follows.
// The file lives in the program's state folder, one per library, never beside
// the library (a sync engine would carry it elsewhere). Loading the library
// replays it: entries by GUID, so a change that the save did reach is applied
// again to the same effect.
//
// An instance that holds a library's journal locks it; another instance on the
// same library (a second login) keeps none and waits for its saves instead.
class ChangeJournal {
public:
    ChangeJournal() = default;
    ~ChangeJournal();
    ChangeJournal(const ChangeJournal &) = delete;
    ChangeJournal &operator=(const ChangeJournal &) = delete;

    // Where the journal of a library file (a full path) lives.
    static std::string PathFor(const std::string &libraryFile);

    // Starts keeping the journal of the library file (nothing for none); false
    // when another instance keeps it. What the file holds is kept for Replay.
    bool Open(const std::string &libraryFile);
    void Close();
    bool IsOpen() const { return m_lock.valid(); }

    // Appends the change and syncs it; generation is the table's after it.
    // Raises IoError.
    void RecordEntry(const ClipEntry &entry, uint64_t generation);
    void RecordDeletion(std::string_view guid, uint64_t generation);
    // A save that holds every change up to the generation has completed: those
    // records go. Raises IoError.
    void SavedUpTo(uint64_t generation);

    // Applies what the journal held when it was opened to the library's table,
    // oldest change first: an entry replaces the slot with its GUID, else takes a
    // free slot (none left: it is skipped); a deletion empties the slot with its
    // GUID, which then goes into deleted. A record cut short by a kill, and what
    // follows it, is ignored. The number of changes applied; their records stay
    // until a save holds them.
    int Replay(EntryTable &table, std::vector<std::string> &deleted);

private:
    struct Record {
        char kind; // 'E' an entry, 'D' a deletion
        std::string payload;
        uint64_t generation; // of the table, once applied in this run
    };
    static std::string encode(const Record &record);
    void appendAndSync(const Record &record);

    std::string m_library;
    std::string m_path;
    UniqueFd m_lock;
    std::vector<Record> m_records; // what the file holds, in order
};

} // namespace fern
