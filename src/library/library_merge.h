#pragma once

// Two versions of one library made into one, by GUID: the file as another
// machine left it (a sync engine put it there) and this program's table, or the
// library and a sync engine's conflict copy of it. Nothing of either side is
// lost: where both changed an entry differently, both are kept.

#include "library/clip_entry.h"
#include "util/text.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace fern {

class EntryTable;
class IniStore;

// The library's lists besides the entries, as the file spells them: the auto
// change rules' items and the custom Mojo tags (name, then the value's lines).
struct MergeLists {
    StringList rules;
    std::vector<std::pair<std::string, StringList>> tags;
    bool operator==(const MergeLists &) const = default;

    static MergeLists Read(const IniStore &store);
    // Replaces the store's lists by these; a tag section no longer listed goes.
    void Write(IniStore &store) const;
};

// What a merge needs of the version last read or written, kept small: per GUID
// a hash of its entry (not a copy of its text), per tag name a hash of its
// value, and a hash per rule. The hashes are keyed per process.
class MergeBase {
public:
    static MergeBase Of(const EntryTable &table, const MergeLists &lists);
    static uint64_t EntryHash(const ClipEntry &entry);

    // A save wrote these entries and took out the sections of these GUIDs.
    struct Delta {
        std::vector<std::pair<uint64_t, uint64_t>> entries; // GUID key, entry hash
        std::vector<uint64_t> removed;                      // GUID keys
    };
    static Delta DeltaOf(const std::vector<ClipEntry> &written, const StringList &removedGuids);
    void Apply(Delta delta);
    // The lists' part, from lists as written.
    void SetLists(const MergeLists &lists);

    std::optional<uint64_t> Entry(std::string_view guid) const;
    // Whether this version of the entry is one this program saw replaced or
    // deleted: older than what it holds, so never a conflict of its own (a sync
    // engine's conflict copy may be a version from before the last edits).
    bool Superseded(std::string_view guid, uint64_t entryHash) const;
    // Takes over the versions the older base knew, with those of its entries
    // that this one holds in another version: for a base that follows it.
    void Follow(const MergeBase &older);
    // Only the versions seen replaced: the base of a merge with a conflict copy,
    // which may be older than the last read (its missing entries are not deletions).
    MergeBase History() const;
    std::optional<uint64_t> Tag(std::string_view name) const;
    bool HoldsRule(std::string_view rule) const;
    bool Empty() const { return m_entries.empty() && m_tags.empty() && m_rules.empty(); }
    size_t MemoryBytes() const;

private:
    static uint64_t key(std::string_view name);
    static std::optional<uint64_t> find(const std::vector<std::pair<uint64_t, uint64_t>> &sorted,
                                        uint64_t key);

    std::vector<std::pair<uint64_t, uint64_t>> m_entries; // sorted by GUID key
    std::vector<std::pair<uint64_t, uint64_t>> m_tags;    // sorted by name key
    std::vector<uint64_t> m_rules;                        // sorted
    // GUID key and hash of versions seen replaced, sorted; bounded (a base that
    // forgets them only keeps more conflicts, never loses anything).
    std::vector<std::pair<uint64_t, uint64_t>> m_superseded;
    void supersede(std::vector<std::pair<uint64_t, uint64_t>> versions);
};

// One side of a merge: a table and its lists. A first side whose table is not
// needed afterwards (a file just read) may give it up: its entries are moved
// into the result instead of copied.
struct MergeSide {
    const EntryTable &table;
    const MergeLists &lists;
    EntryTable *expendable = nullptr; // &table, or nothing
};

struct MergeResult {
    std::unique_ptr<EntryTable> table;
    MergeLists lists;
    // Entries beyond the 100,000 slots, in merged order: kept elsewhere.
    std::vector<ClipEntry> overflow;
    // GUIDs of the first side's entries that the merged table no longer holds.
    StringList removed;
    // Slots of the merged table that hold the second side's entries (taken,
    // added or kept as conflicts): what a file holding the first side lacks.
    std::vector<int> fromSecond;
    // What the second side brought: entries taken (new or changed), entries
    // kept twice, entries it deleted.
    int taken = 0;
    int conflicts = 0;
    int deleted = 0;
};

// Merges by GUID. The first side's order is kept, with the second side's new
// entries after it in their order. For each GUID, against the base:
// - changed on one side only: that side;
// - changed on both to different entries: the first side's in place, and the
//   second's as a new entry whose title ends with conflictSuffix, with a GUID
//   derived from what it holds (the same wherever the same conflict is merged);
// - deleted on one side and unchanged on the other: deleted; changed on the
//   other: kept;
// - new on either side: added.
// A version the base knows as replaced or deleted gives way to the other side's.
// With no base entry (a conflict copy merged in) every other difference is a
// conflict and nothing is deleted. Tags merge the same way by name, rules as a set.
MergeResult MergeLibraries(const MergeBase &base, const MergeSide &first, const MergeSide &second,
                           std::string_view conflictSuffix);

// " (conflict HOST DATE)", the date as YYYY-MM-DD HH.MM.
std::string ConflictSuffix(std::string_view host, std::string_view date);

// A conflict copy that a sync engine left beside a library, as its name says:
//   Syncthing:  NAME.sync-conflict-YYYYMMDD-HHMMSS-DEVICE.EXT
//   Nextcloud:  NAME (conflicted copy YYYY-MM-DD HHMMSS).EXT
//   Dropbox:    NAME (HOST's conflicted copy YYYY-MM-DD).EXT
struct ConflictCopy {
    std::string engine; // "Syncthing", "Nextcloud", "Dropbox"
    std::string host;   // the machine or device it names; empty when none
    std::string date;   // YYYY-MM-DD, with the time where the name has one
};
// Whether the file name (without folder) is a conflict copy of the library's.
std::optional<ConflictCopy> MatchConflictCopy(std::string_view libraryName,
                                              std::string_view candidate);

} // namespace fern
