#pragma once

// The library file's layout: "Contents" lists the entries' GUIDs as a counted
// list and each entry has a section named by its GUID (Title, Type, Category,
// Tags, GUID, the line block "Clip"). The older layout, read but never written,
// numbers its sections "Contents_0" to "Contents_99999" after the slots.

#include "library/clip_entry.h"
#include "util/date_time.h"
#include "util/function_ref.h"
#include "util/text.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fern {

class EntryTable;
class IniStore;

struct LibraryReadResult {
    enum class Layout { Current, Older };
    Layout layout = Layout::Current;
    // Items of "Contents" beyond the table's 100,000 slots, which were not loaded.
    int64_t leftOut = 0;
    // Slots whose GUID was empty or taken and got a new one.
    int64_t guidsReplaced = 0;
};

// Why a file's bytes are not a library, or nothing when they may be one: a
// UTF-16 or UTF-32 byte-order mark, a NUL byte before the first section header,
// or text without any section header. An empty file is an empty library. Such a
// file must never load as an empty library, which the next save would write
// over it.
std::optional<std::string> WhyNotALibrary(std::string_view bytes);

// Reads a whole library file from the store into the (already emptied) table.
// Raises IoError naming the file when it is no library or was cut short while
// being read; the table is then not to be used.
LibraryReadResult ReadLibraryFile(const IniStore &store, EntryTable &table);

// Fills the (already emptied) table from the store. Damaged input loads what can
// be read: missing keys take their defaults, counts are bounded by the lines
// present, and a GUID that is empty or already taken gets a new one.
LibraryReadResult ReadLibrary(const IniStore &store, EntryTable &table);

// Writes every slot in use: the "Contents" list, then one section per entry.
// Everything else in the store stays. Given the generation at which the store's
// file was written from this table, only sections of slots changed since then
// are written; the others are in the file as they are.
void WriteLibrary(IniStore &store, const EntryTable &table, uint64_t writtenAt = 0);

// What a write needs of the table, copied so that another thread can write it
// while the table goes on changing: the GUIDs in slot order and the entries
// changed since the generation at which the file was written.
// Where the version another program left in a library is kept: beside it, as
// "NAME (changed elsewhere YYYY-MM-DD HH.MM.SS).EXT", with the local time.
std::string OtherVersionName(const std::string &libraryFile, TimePoint when);
// "NAME (LABEL YYYY-MM-DD HH.MM.SS).EXT" beside the library, with the local time.
std::string NameBeside(const std::string &libraryFile, std::string_view label, TimePoint when);

// One entry as the file holds it, in views of the store that last while it does.
struct EntryView {
    int slot;
    std::string_view title, category, tags, guid;
    const std::vector<std::string_view> &lines;
};
// Visits the entries a load would take, in the order of their slots, without
// building a table: for reading a large library once (the command line without a
// running program). GUIDs are as the file names the sections; a load would give
// an empty or repeated one a new GUID.
// A section whose bytes fail mayHold (a quick look for a search term) is passed
// over without being read.
void VisitLibraryEntries(const IniStore &store, FunctionRef<void(const EntryView &)> visit,
                         FunctionRef<bool(std::string_view)> mayHold
                         = [](std::string_view) { return true; });

// One entry's section alone, as the library file holds it.
std::string EntrySectionText(const ClipEntry &entry);
// Fills the entry from its section (named by its GUID) in the store; false when
// the section is missing or names no entry.
bool ReadEntrySection(const IniStore &store, std::string_view guid, ClipEntry &entry);

// GUIDs in one buffer: the list of 100,000 that every save takes costs two
// allocations, not one a GUID.
class GuidList {
public:
    void Reserve(size_t count, size_t bytes) {
        m_ends.reserve(count);
        m_text.reserve(bytes);
    }
    void Add(std::string_view guid);
    size_t size() const { return m_ends.size(); }
    std::string_view operator[](size_t index) const {
        const uint32_t begin = index == 0 ? 0 : m_ends[index - 1];
        return std::string_view(m_text).substr(begin, m_ends[index] - begin);
    }
    // Views of the GUIDs, valid while the list is neither changed nor gone.
    std::vector<std::string_view> Views() const;

private:
    std::string m_text;
    std::vector<uint32_t> m_ends;
};
// The GUIDs of the entries in use, in slot order.
GuidList GuidsInUse(const EntryTable &table);

// The sections of deleted entries to take out of the file: a deleted text must
// not linger there, and a section that a live entry still names (GUIDs in any
// letter case) is not the deleted one's.
StringList DeadSections(const StringList &deleted, const GuidList &liveGuids);

struct LibrarySnapshot {
    GuidList guids;
    std::vector<ClipEntry> changed;
};
LibrarySnapshot SnapshotLibrary(const EntryTable &table, uint64_t writtenAt);
void WriteLibrary(IniStore &store, const LibrarySnapshot &snapshot);

} // namespace fern
