/*
 * Reads and writes the library's entries through an IniStore, in either of two section layouts.
 * ReadLibrary chooses the layout by whether "Contents" has a Count key. The current layout walks
 * the counted list of GUIDs, and the older one walks the numbered sections in slot order. Both
 * gather each section's keys with EntrySection and pass every GUID through GuidRegistry, which
 * must see each slot filled before its next Claim. Writing puts the "Contents" list first and then
 * one section per entry through EntryWriter, either from the live table or from a copied
 * LibrarySnapshot. VisitLibraryEntries reads like a load without keeping a table.
 */
#include "library/library_file.h"

#include "library/entry_table.h"
#include "library/ini_lists.h"
#include "library/ini_store.h"
#include "util/case_index.h"
#include "util/io_error.h"
#include "util/paths.h"
#include "util/system.h"

#include <algorithm>
#include <memory>
#include <ctime>
#include <optional>
#include <unordered_set>
#include <vector>

namespace fern {
namespace {

// Names the section that holds the counted GUID list; whether its Count key is present decides
// which layout is read.
constexpr std::string_view kContents = "Contents";

// The keys of one entry section, gathered in a single pass over its lines; the
// first line of each key wins, as for every look-up of the store.
class EntrySection {
public:
    // Gathers the keys of the section in one pass; false when it is missing.
    bool Read(const IniStore &store, std::string_view section) {
        // Every field is reset so that one EntrySection can be reused for many sections, as the
        // read loops do; without this, a key missing from this section would keep the previous
        // section's value.
        m_title.reset();
        m_type.reset();
        m_category.reset();
        m_tags.reset();
        m_guid.reset();
        m_clipCount.reset();
        m_clipLines.clear();
        m_lineCount = 0;
        // m_lineCount counts every raw line, including lines without '=' and unknown keys, and
        // Lines() uses it as the ceiling for ClipCount.
        return store.VisitSectionLines(section, [this](std::string_view line) {
            ++m_lineCount;
            take(line);
        });
    }

    std::optional<std::string_view> Title() const { return m_title; }
    std::optional<std::string_view> GUID() const { return m_guid; }
    int32_t Type(int32_t defaultValue) const {
        // A Type that does not parse falls back to defaultValue, just as a missing one does.
        return m_type ? ParseInteger(*m_type).value_or(defaultValue) : defaultValue;
    }

    // The clip's lines in their order: the count is bounded by the lines the
    // section holds, a line that is missing is empty, and the first line of a
    // key wins.
    const std::vector<std::string_view> &Lines() {
        // A missing or unparsable ClipCount gives -1 and so no lines. For example,
        // ClipCount=1000000 in a section of 8 raw lines gives 8 slots, so a damaged count cannot
        // make a huge vector.
        const int32_t count = m_clipCount ? ParseInteger(*m_clipCount).value_or(-1) : -1;
        const size_t bounded = count < 0 ? 0 : std::min<size_t>(count, m_lineCount);
        m_lines.assign(bounded, std::string_view());
        m_seen.assign(bounded, false);
        // m_clipLines is in file order, so m_seen keeps the first ClipLineN for each N, and a
        // later duplicate ClipLine2 is ignored. Numbers at or above the bound are dropped here.
        for (const auto &[number, value] : m_clipLines) {
            if (number < bounded && !m_seen[number]) {
                m_lines[number] = value;
                m_seen[number] = true;
            }
        }
        // The reference is to m_lines, which the next call to Lines() or FillSlot rebuilds.
        return m_lines;
    }
    std::string_view Category() const { return m_category.value_or(std::string_view()); }
    std::string_view Tags() const { return m_tags.value_or(std::string_view()); }

    // Fills the slot.
    void FillSlot(ClipEntry &slot, int32_t type, std::string_view guid) {
        // m_clip is reused from one slot to the next; Clear drops the previous entry's lines
        // before this one's are added.
        m_clip.Clear();
        for (const std::string_view line : Lines())
            m_clip.Add(line);
        // The type is narrowed to uint8_t, so only its low eight bits reach the slot.
        slot.Fill(m_title.value_or(std::string_view()), static_cast<uint8_t>(type), m_clip.View(),
                  Category(), Tags(), guid);
    }

private:
    // Keeps only the first value seen for a key, which matches the store's first-line-wins
    // look-ups.
    static void first(std::optional<std::string_view> &slot, std::string_view value) {
        if (!slot)
            slot = value;
    }

    // Lines without '=' are skipped here but were already counted in m_lineCount. The key is not
    // trimmed, so "Title =x" matches no key.
    void take(std::string_view line) {
        const size_t equals = line.find('=');
        if (equals == std::string_view::npos)
            return;
        const std::string_view key = line.substr(0, equals);
        const std::string_view value = line.substr(equals + 1);
        // The size test leaves at least one character after "ClipLine" to parse as the number. The
        // prefix is compared without case, like every other key.
        if (key.size() > 8 && SameText(key.substr(0, 8), "ClipLine"))
            takeClipLine(key.substr(8), value);
        else if (SameText(key, "Title"))
            first(m_title, value);
        else if (SameText(key, "Type"))
            first(m_type, value);
        else if (SameText(key, "Category"))
            first(m_category, value);
        else if (SameText(key, "Tags"))
            first(m_tags, value);
        else if (SameText(key, "GUID"))
            first(m_guid, value);
        else if (SameText(key, "ClipCount"))
            first(m_clipCount, value);
    }

    // "ClipLine" + a number in plain decimal, as the writer spells it.
    void takeClipLine(std::string_view digits, std::string_view value) {
        // A suffix that does not parse, such as in "ClipLineX", drops the line; the section's line
        // bound is applied later, in Lines().
        if (const auto number = ParsePlainNumber(digits, 999999999))
            m_clipLines.emplace_back(*number, value);
    }

    // Each field is a view into the store's lines and stays empty when the key is absent.
    std::optional<std::string_view> m_title, m_type, m_category, m_tags, m_guid, m_clipCount;
    // Pairs of a line number and its text, in file order, duplicates included.
    std::vector<std::pair<size_t, std::string_view>> m_clipLines;
    // m_lines and m_seen are scratch buffers reused by Lines(), so reading many sections does not
    // allocate each time.
    std::vector<std::string_view> m_lines;
    std::vector<bool> m_seen;
    size_t m_lineCount = 0;
    // Holds the clip built by FillSlot; slot.Fill receives a view of it.
    LineList m_clip;
};

// Hands out the GUIDs of loaded entries, replacing one that is empty or already
// taken by an earlier slot, so two slots never share a section in the file.
class GuidRegistry {
public:
    // The index stores only slot numbers and hashes; the GUID text of each claimed slot is read
    // back from this table when hashes collide.
    explicit GuidRegistry(const EntryTable &table)
        : m_table(table) { }

    // taken() compares against the GUIDs that earlier claimed slots hold in the table. Each Claim
    // must therefore be followed by filling that slot before the next Claim; both readers do this
    // with FillSlot, or a repeat would go unseen.
    std::string Claim(std::string_view guid, int slot) {
        std::string result(guid);
        uint32_t hash = CaseIndex::Hash(result);
        // A GUID that is blank after trimming, or one already claimed, gets a fresh text from
        // CreateGuidText, and m_replaced counts it. A non-blank GUID is kept with any blanks
        // around it.
        if (TrimView(result).empty() || taken(result, hash)) {
            result = CreateGuidText();
            hash = CaseIndex::Hash(result);
            ++m_replaced;
        }
        // The hash is recomputed after a replacement so that the index matches the GUID actually
        // handed out.
        m_index.Insert(static_cast<uint32_t>(slot), hash);
        return result;
    }
    int64_t Replaced() const { return m_replaced; }

private:
    bool taken(std::string_view guid, uint32_t hash) const {
        return m_index.Find(guid, hash, [this](uint32_t slot) {
            return m_table[static_cast<int>(slot)].GUID();
        }) != CaseIndex::npos;
    }

    const EntryTable &m_table;
    CaseIndex m_index;
    int64_t m_replaced = 0;
};

// The slot an older-layout section stands for: "Contents_" + n in plain decimal.
std::optional<int> olderSlot(std::string_view name) {
    // The prefix is compared without case, and a name must have something after it. For example,
    // "contents_42" gives slot 42, while "Contents_" alone and numbers above kSlotCount - 1 give
    // nothing.
    constexpr std::string_view prefix = "Contents_";
    if (name.size() <= prefix.size() || !SameText(name.substr(0, prefix.size()), prefix))
        return std::nullopt;
    const auto slot = ParsePlainNumber(name.substr(prefix.size()), EntryTable::kSlotCount - 1);
    return slot ? std::optional(static_cast<int>(*slot)) : std::nullopt;
}

int64_t readOlderLayout(const IniStore &store, EntryTable &table) {
    // The sections present, in slot order, rather than probing all 100,000 names.
    std::vector<std::pair<int, std::string>> present;
    // SectionNames returns its list by value, so the names can be moved out of it.
    for (std::string &name : store.SectionNames()) {
        if (const auto slot = olderSlot(name))
            present.emplace_back(*slot, std::move(name));
    }
    // Sorting by slot means that when two sections carry the same GUID, the lower slot keeps it
    // and the higher one gets a new GUID.
    std::sort(present.begin(), present.end());
    EntrySection section;
    GuidRegistry guids(table);
    for (const auto &[slot, name] : present) {
        // This layout skips a section with an empty Title as well as one with none; the current
        // layout accepts an empty title.
        if (!section.Read(store, name) || !section.Title() || section.Title()->empty())
            continue;
        const std::string guid = guids.Claim(section.GUID().value_or(std::string_view()), slot);
        // A missing Type defaults to 1 here and to 0 in the current layout.
        section.FillSlot(table.Edit(slot), section.Type(1), guid);
    }
    return guids.Replaced();
}

LibraryReadResult readCurrentLayout(const IniStore &store, EntryTable &table) {
    const std::vector<std::string_view> listed = CountedListViews(store, kContents, "");
    // For example, 100,005 listed GUIDs give leftOut 5; only the first kSlotCount are loaded.
    const int64_t leftOut = std::max<int64_t>(0, int64_t(listed.size()) - EntryTable::kSlotCount);
    const int count = static_cast<int>(std::min<size_t>(listed.size(), EntryTable::kSlotCount));
    EntrySection section;
    GuidRegistry guids(table);
    for (int i = 0; i < count; ++i) {
        // A listed GUID names its section exactly; one with blanks around it that
        // names no section is tried without them, as a GUID is written without any.
        std::string_view name = listed[static_cast<size_t>(i)];
        // An empty list item leaves its slot unused; the slot number stays the item's position, so
        // later entries do not move up.
        if (name.empty())
            continue;
        if (!section.Read(store, name)) {
            name = TrimView(name);
            if (name.empty() || !section.Read(store, name))
                continue;
        }
        // Only a missing Title skips the entry; an empty Title still loads.
        if (!section.Title())
            continue;
        // The section name, trimmed when that was needed, becomes the GUID; a GUID key inside the
        // section is not used in this layout.
        const std::string guid = guids.Claim(name, i);
        section.FillSlot(table.Edit(i), section.Type(0), guid);
    }
    LibraryReadResult result;
    result.leftOut = leftOut;
    result.guidsReplaced = guids.Replaced();
    return result;
}

} // namespace

void VisitLibraryEntries(const IniStore &store, FunctionRef<void(const EntryView &)> visit,
                         FunctionRef<bool(std::string_view)> mayHold) {
    // This is the same test that ReadLibrary makes, so a visit sees the layout that a load would
    // see.
    if (store.ReadInteger(kContents, "Count", -1) == -1) {
        // The older layout is rare and small: read as a load reads it.
        auto table = std::make_unique<EntryTable>();
        // This branch fills a whole table through readOlderLayout, so GUID replacement and skipped
        // sections match a load; mayHold is not applied to these sections.
        readOlderLayout(store, *table);
        std::vector<std::string_view> lines;
        for (int slot = 0; slot < EntryTable::kSlotCount; ++slot) {
            const ClipEntry &entry = (*table)[slot];
            if (!entry.InUse())
                continue;
            // The one vector is refilled for each entry and the EntryView refers to it, so visit
            // must not keep that reference after it returns.
            lines.assign(entry.Clip().begin(), entry.Clip().end());
            visit({slot, entry.Title(), entry.Category(), entry.Tags(), entry.GUID(), lines});
        }
        return;
    }
    const std::vector<std::string_view> listed = CountedListViews(store, kContents, "");
    const int count = static_cast<int>(std::min<size_t>(listed.size(), EntryTable::kSlotCount));
    EntrySection section;
    for (int i = 0; i < count; ++i) {
        std::string_view name = listed[static_cast<size_t>(i)];
        if (name.empty())
            continue;
        // Unlike readCurrentLayout, this code chooses the trimmed name by asking SectionExists
        // before any read.
        if (!store.SectionExists(name))
            name = TrimView(name);
        // A section whose unsplit bytes are not available is read without the mayHold check; only
        // bytes that mayHold rejects skip the read.
        if (const auto bytes = store.SectionBytes(name); bytes && !mayHold(*bytes))
            continue;
        if (name.empty() || !section.Read(store, name) || !section.Title())
            continue;
        // The entry's Type is not passed, and the GUID is the section name, so no GuidRegistry is
        // involved.
        visit({i, *section.Title(), section.Category(), section.Tags(), name, section.Lines()});
    }
}

LibraryReadResult ReadLibraryFile(const IniStore &store, EntryTable &table) {
    // The bytes are checked before any section is parsed, so a file of another kind raises before
    // the table is touched.
    if (const auto reason = WhyNotALibrary(store.SourceBytes()))
        throw IoError(store.FileName(), *reason);
    const LibraryReadResult result = ReadLibrary(store, table);
    // The check follows the read, so a file cut short raises even though the table was already
    // filled.
    store.CheckWhole();
    return result;
}

LibraryReadResult ReadLibrary(const IniStore &store, EntryTable &table) {
    // An explicit Count of -1 is taken as missing and selects the older layout.
    if (store.ReadInteger(kContents, "Count", -1) != -1)
        return readCurrentLayout(store, table);
    LibraryReadResult result;
    result.layout = LibraryReadResult::Layout::Older;
    result.guidsReplaced = readOlderLayout(store, table);
    return result;
}

std::optional<std::string> WhyNotALibrary(std::string_view bytes) {
    const auto startsWith
        = [&](std::string_view prefix) { return bytes.substr(0, prefix.size()) == prefix; };
    // The marks are tested on the raw bytes, before SkipByteOrderMarks removes any leading mark.
    if (startsWith(std::string_view("\x00\x00\xFE\xFF", 4)) || startsWith("\xFF\xFE")
        || startsWith("\xFE\xFF"))
        return "it is UTF-16 or UTF-32 text, not a library";
    bytes = SkipByteOrderMarks(bytes);
    size_t pos = 0;
    // The scan stops at the first line whose trimmed text starts with '['; NUL bytes after that
    // header are not examined. A "\r\n" pair yields an empty line between them, which changes
    // nothing.
    while (pos < bytes.size()) {
        size_t end = bytes.find_first_of("\r\n", pos);
        if (end == std::string_view::npos)
            end = bytes.size();
        const std::string_view line = bytes.substr(pos, end - pos);
        const std::string_view trimmed = TrimView(line);
        if (!trimmed.empty() && trimmed.front() == '[')
            return std::nullopt;
        if (line.find('\0') != std::string_view::npos)
            return "it holds binary data, not a library";
        // When end is bytes.size(), pos moves past the end and the loop stops.
        pos = end + 1;
    }
    // Text that is only whitespace or line breaks counts as an empty library. Text such as "a=1\n"
    // reaches the last return.
    if (TrimView(bytes).empty())
        return std::nullopt;
    return "it holds no library sections";
}

namespace {

// Writes one entry's section: the keys in their order, the text as the line block "Clip".
class EntryWriter {
public:
    explicit EntryWriter(IniStore &store)
        : m_store(store) { }

    void operator()(const ClipEntry &entry) {
        const std::string type = std::to_string(entry.Type());
        const std::string lineCount = std::to_string(entry.Clip().size());
        // m_lineKeys only grows, so the "ClipLineN" strings are built once for the longest clip
        // seen. m_values holds views into them, and into type and lineCount, which live until
        // WriteStrings returns.
        while (m_lineKeys.size() < entry.Clip().size())
            m_lineKeys.push_back("ClipLine" + std::to_string(m_lineKeys.size()));
        // The keys are written in the order that EntrySection reads them. ClipLine numbers start
        // at 0 and stop below ClipCount, and readers take no higher numbers, so any higher
        // ClipLine keys left in the section are never read.
        m_values
            = {{"Title", entry.Title()}, {"Type", type},         {"Category", entry.Category()},
               {"Tags", entry.Tags()},   {"GUID", entry.GUID()}, {"ClipCount", lineCount}};
        size_t line = 0;
        for (const std::string_view text : entry.Clip())
            m_values.emplace_back(m_lineKeys[line++], text);
        // The section is named by the entry's GUID, as readCurrentLayout expects.
        m_store.WriteStrings(entry.GUID(), m_values);
    }

private:
    IniStore &m_store;
    IniStore::KeyValues m_values;
    std::vector<std::string> m_lineKeys;
};

bool toWrite(const EntryTable &table, int slot, uint64_t writtenAt) {
    // A writtenAt of 0 writes every slot in use; otherwise only slots that ChangedSince reports
    // for that generation are written.
    return table[slot].InUse() && (writtenAt == 0 || table.ChangedSince(slot, writtenAt));
}

} // namespace

std::string OtherVersionName(const std::string &libraryFile, TimePoint when) {
    return NameBeside(libraryFile, "changed elsewhere", when);
}

std::string NameBeside(const std::string &libraryFile, std::string_view label, TimePoint when) {
    // The time is converted to the local calendar with localtime_r. The stamp "YYYY-MM-DD
    // HH.MM.SS" is 19 characters, so it fits in 32 bytes.
    const std::time_t seconds = std::chrono::system_clock::to_time_t(when);
    std::tm local {};
    ::localtime_r(&seconds, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H.%M.%S", &local);
    const std::string extension = ExtractFileExt(libraryFile);
    // The label and stamp go between the stem and the extension. For example, "lib.ini" with label
    // "x" gives "lib (x YYYY-MM-DD HH.MM.SS).ini".
    return libraryFile.substr(0, libraryFile.size() - extension.size()) + " (" + std::string(label)
        + " " + stamp + ")" + extension;
}

std::string EntrySectionText(const ClipEntry &entry) {
    // A store made with FromBytes has no file, so this builds the text in memory and never writes
    // to disk.
    IniStore store = IniStore::FromBytes("");
    EntryWriter write(store);
    write(entry);
    return store.ToBytes();
}

bool ReadEntrySection(const IniStore &store, std::string_view guid, ClipEntry &entry) {
    EntrySection section;
    // Like the older layout, this rejects an empty Title and defaults Type to 1. The guid
    // argument, not the section's GUID key, becomes the entry's GUID.
    if (!section.Read(store, guid) || !section.Title() || section.Title()->empty())
        return false;
    section.FillSlot(entry, section.Type(1), guid);
    return true;
}

void WriteLibrary(IniStore &store, const EntryTable &table, uint64_t writtenAt) {
    // The "Contents" list always names every slot in use, even when writtenAt limits which
    // sections are rewritten.
    WriteCountedList(store, kContents, GuidsInUse(table).Views());
    EntryWriter write(store);
    for (int i = 0; i < EntryTable::kSlotCount; ++i) {
        if (toWrite(table, i, writtenAt))
            write(table[i]);
    }
}

void GuidList::Add(std::string_view guid) {
    // m_ends holds each GUID's end offset in m_text. For example, adding "ab" and then "cde" gives
    // "abcde" with ends {2, 5}, and [1] is "cde". Offsets are uint32_t.
    m_text += guid;
    m_ends.push_back(static_cast<uint32_t>(m_text.size()));
}

std::vector<std::string_view> GuidList::Views() const {
    // The views point into m_text, so an Add that grows the buffer invalidates them.
    std::vector<std::string_view> views;
    views.reserve(size());
    for (size_t i = 0; i < size(); ++i)
        views.push_back((*this)[i]);
    return views;
}

GuidList GuidsInUse(const EntryTable &table) {
    GuidList guids;
    // The first pass only measures the GUIDs, so Reserve sizes both buffers exactly and the Adds
    // of the second pass never reallocate.
    size_t bytes = 0;
    size_t count = 0;
    for (int i = 0; i < EntryTable::kSlotCount; ++i) {
        if (table[i].InUse()) {
            bytes += table[i].GUID().size();
            ++count;
        }
    }
    guids.Reserve(count, bytes);
    for (int i = 0; i < EntryTable::kSlotCount; ++i) {
        if (table[i].InUse())
            guids.Add(table[i].GUID());
    }
    return guids;
}

LibrarySnapshot SnapshotLibrary(const EntryTable &table, uint64_t writtenAt) {
    // The changed entries are copied into the snapshot, so the table may change while another
    // thread writes from it.
    LibrarySnapshot snapshot {GuidsInUse(table), {}};
    for (int i = 0; i < EntryTable::kSlotCount; ++i) {
        if (toWrite(table, i, writtenAt))
            snapshot.changed.push_back(table[i]);
    }
    return snapshot;
}

void WriteLibrary(IniStore &store, const LibrarySnapshot &snapshot) {
    // This writes the same file as the table version, from the copy that SnapshotLibrary took.
    WriteCountedList(store, kContents, snapshot.guids.Views());
    EntryWriter write(store);
    for (const ClipEntry &entry : snapshot.changed)
        write(entry);
}

StringList DeadSections(const StringList &deleted, const GuidList &liveGuids) {
    if (deleted.empty())
        return {};
    StringList dead;
    // The usual delete of an entry or two: a look along the list costs less than
    // an index of 100,000 GUIDs.
    if (deleted.size() <= 4) {
        for (const std::string &guid : deleted) {
            bool live = false;
            for (size_t i = 0; i < liveGuids.size() && !live; ++i)
                live = SameText(liveGuids[i], guid);
            if (!live)
                dead.push_back(guid);
        }
        return dead;
    }
    std::unordered_set<std::string> live;
    live.reserve(liveGuids.size());
    for (size_t i = 0; i < liveGuids.size(); ++i)
        live.insert(AsciiUpperCase(liveGuids[i]));
    for (const std::string &guid : deleted) {
        if (!live.count(AsciiUpperCase(guid)))
            dead.push_back(guid);
    }
    return dead;
}

} // namespace fern
