/*
 * Merges two versions of a library, entries, tag lists and rules, against a MergeBase that holds
 * only hashes: sorted (key, hash) pairs for entries and tags, sorted rule hashes, and a list of
 * superseded entry versions. MergeLibraries walks the first table's slots and finds each GUID on
 * the second side through GuidLookup. pickBoth or pickOne then decides whether to keep, take, drop
 * or add a conflict copy, after which the second side's unmatched and conflicting entries are
 * added. Apply and Follow move the base forward after a save or a read, so that stale versions can
 * be recognised. MatchConflictCopy recognises the names that sync engines give conflict copies of
 * the library file.
 */
#include "library/library_merge.h"

#include "library/entry_table.h"
#include "library/ini_lists.h"
#include "library/ini_store.h"
#include "util/seeded_hash.h"
#include "util/system.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <unordered_set>

namespace fern {
namespace {

// Names the section holding the rules as a counted list.
constexpr std::string_view kRules = "AutoChange";
// Names the section that lists the tag names; each tag's lines sit in a section named by
// tagSection.
constexpr std::string_view kTagNames = "MojoTags";

std::string tagSection(std::string_view name) {
    return "Mojo_" + std::string(name);
}

// The words are hashed as raw bytes, so the same parts in the same order give the same value.
uint64_t combine(const uint64_t *parts, size_t count) {
    return KeyedHash(std::string_view(reinterpret_cast<const char *>(parts), count * sizeof *parts));
}

uint64_t linesHash(const StringList &lines) {
    std::vector<uint64_t> parts;
    parts.reserve(lines.size() + 1);
    // The count comes first, so that list boundaries count. For example, {"ab"} gives parts {1,
    // h("ab")} and {"a", "b"} gives {2, h("a"), h("b")}.
    parts.push_back(lines.size());
    for (const std::string &line : lines)
        parts.push_back(KeyedHash(line));
    return combine(parts.data(), parts.size());
}

// GUIDs of a table's entries in use, by key, for finding the other side's entry.
class GuidLookup {
public:
    explicit GuidLookup(const EntryTable &table)
        : m_table(table) {
        for (int slot = 0; slot < EntryTable::kSlotCount; ++slot) {
            if (table[slot].InUse())
                m_keys.emplace_back(CaseInsensitiveHash(table[slot].GUID()), slot);
        }
        // The keys are sorted by hash and then by slot. Find looks up pair(key, -1), which sorts
        // before every real slot, and so starts at the first entry with that hash.
        std::sort(m_keys.begin(), m_keys.end());
    }
    int Find(std::string_view guid) const {
        const uint64_t key = CaseInsensitiveHash(guid);
        auto it = std::lower_bound(m_keys.begin(), m_keys.end(), std::pair(key, -1));
        // Different GUIDs can share a hash, so each candidate is confirmed with SameText.
        for (; it != m_keys.end() && it->first == key; ++it) {
            if (SameText(m_table[it->second].GUID(), guid))
                return it->second;
        }
        return -1;
    }

private:
    const EntryTable &m_table;
    std::vector<std::pair<uint64_t, int>> m_keys;
};

// Which side of one key (GUID, tag name) survives, from the two hashes and the
// base's. Both sides present: Second means the second's version replaces the
// first's, Both keeps the second's as a conflict copy too.
enum class Pick { First, Second, Both, Drop };

Pick pickBoth(const MergeBase &base, std::string_view guid, uint64_t first, uint64_t second) {
    // Equal hashes mean the two sides agree, whatever the base holds.
    if (first == second)
        return Pick::First;
    // A version seen replaced is older than the other side's, whatever the base.
    const bool firstOld = base.Superseded(guid, first);
    if (firstOld != base.Superseded(guid, second))
        return firstOld ? Pick::Second : Pick::First;
    // known is empty when the base lacks the GUID, and an empty optional equals no hash, so both
    // sides count as changed and the result is Both.
    const std::optional<uint64_t> known = base.Entry(guid);
    if (known == second)
        return Pick::First;
    // When the base holds one side's hash, that side is unchanged and the other side's edit wins.
    // For example, base h1, first h1 and second h2 give Second; base h3 gives Both.
    return known == first ? Pick::Second : Pick::Both;
}

// Present on one side only: deleted on the other when the base knows it as it
// is, or knows it as a version since replaced or deleted here.
Pick pickOne(const MergeBase &base, std::string_view guid, uint64_t present) {
    const std::optional<uint64_t> known = base.Entry(guid);
    // The entry is dropped only when the base holds exactly this version or has seen it
    // superseded; a version the base never saw counts as new or edited on this side and is kept.
    return (known && *known == present) || base.Superseded(guid, present) ? Pick::Drop
                                                                            : Pick::First;
}

// supersede clears the whole list before a union that would pass this many pairs, so older history
// is forgotten instead of growing without bound.
constexpr size_t kSupersededLimit = 100000;

// Tags by name, against the base's hash alone.
Pick pickTagBoth(std::optional<uint64_t> base, uint64_t first, uint64_t second) {
    // Tags have no superseded history, so only the base's current hash decides.
    if (first == second || base == second)
        return Pick::First;
    return base == first ? Pick::Second : Pick::Both;
}
Pick pickTag(std::optional<uint64_t> base, uint64_t present) {
    // A tag missing from the base is kept; one the base holds unchanged is taken as deleted on the
    // other side.
    return base && *base == present ? Pick::Drop : Pick::First;
}

// What makes two conflict entries the same: the title they were kept under and
// what they hold.
uint64_t conflictKey(std::string_view title, const ClipEntry &entry) {
    // The Type is left out, unlike EntryHash, and the title is the one the caller passes, so a
    // kept copy's title without its suffix can match.
    const std::array<uint64_t, 5> parts {KeyedHash(title), KeyedHash(entry.Category()),
                                         KeyedHash(entry.Tags()), entry.Clip().size(),
                                         KeyedHash(entry.Clip().Joined())};
    return combine(parts.data(), parts.size());
}

void mergeRules(const MergeBase &base, const StringList &first, const StringList &second,
                StringList &out) {
    // Rules are compared by exact text here, while the base holds them as KeyedHash values.
    const std::unordered_set<std::string> inFirst(first.begin(), first.end());
    const std::unordered_set<std::string> inSecond(second.begin(), second.end());
    std::unordered_set<std::string> seen;
    for (const std::string &rule : first) {
        // A rule from the first side stays when the second side also has it or the base lacks it.
        // For example, base {a,b}, first {a,b,c} and second {a,d}: a stays, b goes as deleted on
        // the second side, and c stays as new.
        if ((inSecond.count(rule) || !base.HoldsRule(rule)) && seen.insert(rule).second)
            out.push_back(rule);
    }
    for (const std::string &rule : second) {
        // Only rules new on the second side are added here; in the example, d is added, giving
        // {a,c,d}.
        if (!inFirst.count(rule) && !base.HoldsRule(rule) && seen.insert(rule).second)
            out.push_back(rule);
    }
}

void mergeTags(const MergeBase &base, const MergeLists &first, const MergeLists &second,
               std::string_view suffix, MergeLists &out) {
    std::vector<bool> matched(second.tags.size(), false);
    std::vector<std::pair<std::string, StringList>> later;
    // A linear search per tag, so the cost grows with the product of the two tag counts; names
    // match without case.
    auto findSecond = [&](std::string_view name) -> int {
        for (size_t i = 0; i < second.tags.size(); ++i) {
            if (SameText(second.tags[i].first, name))
                return static_cast<int>(i);
        }
        return -1;
    };
    for (const auto &[name, value] : first.tags) {
        const uint64_t hash = linesHash(value);
        const int other = findSecond(name);
        if (other < 0) {
            if (pickTag(base.Tag(name), hash) != Pick::Drop)
                out.tags.emplace_back(name, value);
            continue;
        }
        matched[static_cast<size_t>(other)] = true;
        const auto &[otherName, otherValue] = second.tags[static_cast<size_t>(other)];
        // pickTagBoth never gives Drop, so the default case handles only First.
        switch (pickTagBoth(base.Tag(name), hash, linesHash(otherValue))) {
        case Pick::Second: out.tags.emplace_back(name, otherValue); break;
        case Pick::Both:
            out.tags.emplace_back(name, value);
            // The second side's version becomes a separate tag named with the suffix, and it is
            // held in later so that all such copies land after the other tags.
            later.emplace_back(otherName + std::string(suffix), otherValue);
            break;
        default: out.tags.emplace_back(name, value); break;
        }
    }
    for (size_t i = 0; i < second.tags.size(); ++i) {
        const auto &[name, value] = second.tags[i];
        // Second-side tags that the first side lacks are kept unless the base holds them
        // unchanged.
        if (!matched[i] && pickTag(base.Tag(name), linesHash(value)) != Pick::Drop)
            out.tags.emplace_back(name, value);
    }
    // Conflict copies are appended last, in the order they were found.
    for (auto &tag : later)
        out.tags.push_back(std::move(tag));
}

} // namespace

MergeLists MergeLists::Read(const IniStore &store) {
    MergeLists lists;
    ReadCountedList(store, kRules, lists.rules, "");
    StringList names;
    ReadCountedList(store, kTagNames, names, "");
    for (std::string &name : names) {
        StringList value;
        // Each tag's lines come from the section "Mojo_" + name; the tags keep the order in which
        // MojoTags lists them.
        ReadCountedList(store, tagSection(name), value, "");
        lists.tags.emplace_back(std::move(name), std::move(value));
    }
    return lists;
}

void MergeLists::Write(IniStore &store) const {
    StringList before;
    // The old names are read before anything is written, so the sections of tags that are no
    // longer present can be erased.
    ReadCountedList(store, kTagNames, before, "");
    StringList names;
    for (const auto &[name, value] : tags) {
        names.push_back(name);
        WriteCountedList(store, tagSection(name), value);
    }
    for (const std::string &name : before) {
        // Names are compared without case, as the store matches section names. Erasing "Mojo_foo"
        // after writing "Mojo_Foo" would remove the section just written.
        const bool kept = std::any_of(names.begin(), names.end(),
                                      [&](const std::string &n) { return SameText(n, name); });
        if (!kept)
            store.EraseSection(tagSection(name));
    }
    // The name list is written after the tag sections it names.
    WriteCountedList(store, kTagNames, names);
    WriteCountedList(store, kRules, rules);
}

uint64_t MergeBase::key(std::string_view name) {
    // GUIDs and tag names that differ only in letter case share one key.
    return CaseInsensitiveHash(name);
}

uint64_t MergeBase::EntryHash(const ClipEntry &entry) {
    // The line count is hashed alongside Joined(), and the Type is included, so changing only the
    // type counts as an edit.
    const std::array<uint64_t, 6> parts {KeyedHash(entry.Title()),    entry.Type(),
                                         KeyedHash(entry.Category()), KeyedHash(entry.Tags()),
                                         entry.Clip().size(),         KeyedHash(entry.Clip().Joined())};
    return combine(parts.data(), parts.size());
}

MergeBase MergeBase::Of(const EntryTable &table, const MergeLists &lists) {
    MergeBase base;
    // The pairs are sorted by key so that find and Superseded can use binary search.
    base.m_entries.reserve(static_cast<size_t>(table.CountInUse()));
    for (int slot = 0; slot < EntryTable::kSlotCount; ++slot) {
        if (table[slot].InUse())
            base.m_entries.emplace_back(key(table[slot].GUID()), EntryHash(table[slot]));
    }
    std::sort(base.m_entries.begin(), base.m_entries.end());
    base.SetLists(lists);
    return base;
}

void MergeBase::SetLists(const MergeLists &lists) {
    m_tags.clear();
    m_rules.clear();
    for (const auto &[name, value] : lists.tags)
        m_tags.emplace_back(key(name), linesHash(value));
    std::sort(m_tags.begin(), m_tags.end());
    for (const std::string &rule : lists.rules)
        m_rules.push_back(KeyedHash(rule));
    std::sort(m_rules.begin(), m_rules.end());
}

MergeBase::Delta MergeBase::DeltaOf(const std::vector<ClipEntry> &written,
                                    const StringList &removedGuids) {
    Delta delta;
    // The delta records the hashes of the versions a save wrote and the keys of the GUIDs it
    // removed, for Apply.
    for (const ClipEntry &entry : written)
        delta.entries.emplace_back(key(entry.GUID()), EntryHash(entry));
    for (const std::string &guid : removedGuids)
        delta.removed.push_back(key(guid));
    return delta;
}

void MergeBase::Apply(Delta delta) {
    if (delta.entries.empty() && delta.removed.empty())
        return;
    // One pass over the sorted list: what the save rewrote or removed goes, then
    // what it wrote comes in.
    std::sort(delta.removed.begin(), delta.removed.end());
    std::sort(delta.entries.begin(), delta.entries.end());
    // A key is gone when it was removed or rewritten; the comparator looks only at the key, so a
    // rewrite with any hash matches.
    auto gone = [&](uint64_t k) {
        return std::binary_search(delta.removed.begin(), delta.removed.end(), k)
            || std::binary_search(delta.entries.begin(), delta.entries.end(), std::pair(k, uint64_t(0)),
                                  [](const auto &a, const auto &b) { return a.first < b.first; });
    };
    // The old versions of rewritten or removed entries become superseded. A copy elsewhere still
    // holding one of them then loses to the newer side in pickBoth, or is dropped by pickOne.
    std::vector<std::pair<uint64_t, uint64_t>> replaced;
    for (const auto &item : m_entries) {
        if (gone(item.first))
            replaced.push_back(item);
    }
    supersede(std::move(replaced));
    std::erase_if(m_entries, [&](const auto &item) { return gone(item.first); });
    std::vector<std::pair<uint64_t, uint64_t>> merged;
    merged.reserve(m_entries.size() + delta.entries.size());
    // Both lists are sorted, and the gone keys were erased first, so std::merge keeps m_entries
    // sorted by key.
    std::merge(m_entries.begin(), m_entries.end(), delta.entries.begin(), delta.entries.end(),
               std::back_inserter(merged));
    m_entries = std::move(merged);
}

std::optional<uint64_t> MergeBase::find(const std::vector<std::pair<uint64_t, uint64_t>> &sorted,
                                        uint64_t k) {
    // Looking up pair(k, 0) finds the first pair with key k, because 0 is the smallest hash.
    const auto it = std::lower_bound(sorted.begin(), sorted.end(), std::pair(k, uint64_t(0)));
    if (it == sorted.end() || it->first != k)
        return std::nullopt;
    return it->second;
}

std::optional<uint64_t> MergeBase::Entry(std::string_view guid) const {
    return find(m_entries, key(guid));
}

bool MergeBase::Superseded(std::string_view guid, uint64_t entryHash) const {
    // The pair must match exactly; the same GUID with another hash is not superseded.
    return std::binary_search(m_superseded.begin(), m_superseded.end(),
                              std::pair(key(guid), entryHash));
}

void MergeBase::supersede(std::vector<std::pair<uint64_t, uint64_t>> versions) {
    if (versions.empty())
        return;
    std::sort(versions.begin(), versions.end());
    // When the cap would be passed, the history is emptied and only this batch stays.
    if (m_superseded.size() + versions.size() > kSupersededLimit)
        m_superseded.clear();
    std::vector<std::pair<uint64_t, uint64_t>> merged;
    merged.reserve(m_superseded.size() + versions.size());
    // set_union keeps one copy of a pair that is in both lists.
    std::set_union(m_superseded.begin(), m_superseded.end(), versions.begin(), versions.end(),
                   std::back_inserter(merged));
    m_superseded = std::move(merged);
}

void MergeBase::Follow(const MergeBase &older) {
    // Both lists are sorted by key: one pass finds the entries this base holds in
    // another version. One it lacks is not taken as deleted: the file read may be
    // older than the last write (a sync engine's winner), and a conflict copy
    // still holding the entry must bring it back.
    std::vector<std::pair<uint64_t, uint64_t>> replaced;
    // Both lists are sorted by key, so a single forward cursor over m_entries pairs them up. For
    // example, this base holding (A, h2) and older holding (A, h1) makes (A, h1) superseded.
    auto now = m_entries.begin();
    for (const auto &item : older.m_entries) {
        while (now != m_entries.end() && now->first < item.first)
            ++now;
        if (now != m_entries.end() && now->first == item.first && now->second != item.second)
            replaced.push_back(item);
    }
    std::vector<std::pair<uint64_t, uint64_t>> kept = older.m_superseded;
    // After the swap, m_superseded holds older's list and kept holds this base's own, which
    // supersede then merges back in under the size cap.
    m_superseded.swap(kept);
    supersede(std::move(kept));
    supersede(std::move(replaced));
}

MergeBase MergeBase::History() const {
    // The result holds only superseded versions. With no entries, Entry finds nothing, so pickOne
    // drops only versions seen superseded.
    MergeBase history;
    history.m_superseded = m_superseded;
    return history;
}

std::optional<uint64_t> MergeBase::Tag(std::string_view name) const {
    return find(m_tags, key(name));
}

bool MergeBase::HoldsRule(std::string_view rule) const {
    return std::binary_search(m_rules.begin(), m_rules.end(), KeyedHash(rule));
}

size_t MergeBase::MemoryBytes() const {
    // This is an estimate from vector capacities plus the object itself; the allocator's own
    // overhead is not counted.
    return sizeof *this + m_entries.capacity() * sizeof m_entries[0]
        + m_superseded.capacity() * sizeof m_superseded[0]
        + m_tags.capacity() * sizeof m_tags[0] + m_rules.capacity() * sizeof m_rules[0];
}

MergeResult MergeLibraries(const MergeBase &base, const MergeSide &first, const MergeSide &second,
                           std::string_view conflictSuffix) {
    MergeResult result;
    const GuidLookup inSecond(second.table);
    // Per slot of the second side: matched by the first, or to be added as a conflict.
    enum : uint8_t { Unseen, Matched, Conflict };
    // This is indexed by the second side's slot; an entry left Unseen is one the first side lacks.
    std::vector<uint8_t> state(EntryTable::kSlotCount, Unseen);
    std::vector<ClipEntry> merged;
    merged.reserve(static_cast<size_t>(first.table.CountInUse()));
    // Positions in merged of the second side's entries.
    std::vector<size_t> fromSecond;
    auto keepFirst = [&](int slot) {
        // When the caller passes first.expendable, each kept entry is moved out of that table's
        // slot instead of being copied from first.table.
        if (first.expendable)
            merged.push_back(std::move(first.expendable->Edit(slot)));
        else
            merged.push_back(first.table[slot]);
    };
    auto keepSecond = [&](ClipEntry entry) {
        // The position is recorded before the push, so it indexes the entry in merged; the
        // positions are later mapped to result slots.
        fromSecond.push_back(merged.size());
        merged.push_back(std::move(entry));
    };

    for (int slot = 0; slot < EntryTable::kSlotCount; ++slot) {
        const ClipEntry &entry = first.table[slot];
        if (!entry.InUse())
            continue;
        const uint64_t hash = MergeBase::EntryHash(entry);
        const int other = inSecond.Find(entry.GUID());
        if (other < 0) {
            if (pickOne(base, entry.GUID(), hash) == Pick::Drop) {
                // The dropped GUID goes to result.removed, and deleted counts it, as it does for
                // second-side drops below.
                result.removed.emplace_back(entry.GUID());
                ++result.deleted;
            } else {
                keepFirst(slot);
            }
            continue;
        }
        state[static_cast<size_t>(other)] = Matched;
        const ClipEntry &theirs = second.table[other];
        switch (pickBoth(base, entry.GUID(), hash, MergeBase::EntryHash(theirs))) {
        case Pick::Second:
            keepSecond(theirs);
            ++result.taken;
            break;
        case Pick::Both:
            // The first side's entry stays in place; the second side's is added as a titled
            // conflict copy in the second loop.
            state[static_cast<size_t>(other)] = Conflict;
            keepFirst(slot);
            break;
        // The default case covers First, and pickBoth never returns Drop.
        default: keepFirst(slot); break;
        }
    }
    // A conflict already kept (the other machine merged it and this side got the
    // result, or a sync engine's copy of it comes later) is not kept again.
    std::unordered_set<uint64_t> keptConflicts;
    for (const ClipEntry &entry : merged) {
        // rfind takes the last marker, so the stem is the title before it. For example, "Notes
        // (conflict pc)" holding the same category, tags and lines as the second side's "Notes"
        // makes that conflict be skipped.
        const size_t mark = entry.Title().rfind(" (conflict ");
        if (mark != std::string_view::npos)
            keptConflicts.insert(conflictKey(entry.Title().substr(0, mark), entry));
    }
    for (int slot = 0; slot < EntryTable::kSlotCount; ++slot) {
        const ClipEntry &entry = second.table[slot];
        if (!entry.InUse())
            continue;
        const uint8_t seen = state[static_cast<size_t>(slot)];
        // Entries marked Matched have already been kept or taken and match no branch here, so they
        // are not added twice.
        if (seen == Conflict && keptConflicts.count(conflictKey(entry.Title(), entry))) {
            continue;
        } else if (seen == Conflict) {
            // The GUID follows from what the copy holds, so two machines that merge
            // the same conflict (a sync engine's copy reaches both) make one entry.
            ClipEntry copy = entry;
            copy.SetTitle(std::string(entry.Title()) + std::string(conflictSuffix));
            // The fields are joined with newlines before GuidFromName; the new title includes the
            // suffix, so different suffixes give different GUIDs.
            copy.SetGUID(GuidFromName(std::string(entry.GUID()) + '\n' + std::string(copy.Title())
                                      + '\n' + std::string(entry.Category()) + '\n'
                                      + std::string(entry.Tags()) + '\n'
                                      + std::string(entry.Clip().Joined())));
            keepSecond(std::move(copy));
            ++result.conflicts;
        } else if (seen == Unseen) {
            if (pickOne(base, entry.GUID(), MergeBase::EntryHash(entry)) == Pick::Drop) {
                ++result.deleted;
            } else {
                keepSecond(entry);
                ++result.taken;
            }
        }
    }

    result.table = std::make_unique<EntryTable>();
    // Entries go to slots in merged order, so slot numbers are compacted. Anything past kSlotCount
    // goes to result.overflow in order, and fromSecond lists only positions that got a slot.
    const size_t fits = std::min<size_t>(merged.size(), EntryTable::kSlotCount);
    for (size_t i = 0; i < fits; ++i)
        result.table->Edit(static_cast<int>(i)) = std::move(merged[i]);
    for (const size_t position : fromSecond) {
        if (position < fits)
            result.fromSecond.push_back(static_cast<int>(position));
    }
    result.overflow.assign(std::make_move_iterator(merged.begin() + static_cast<ptrdiff_t>(fits)),
                           std::make_move_iterator(merged.end()));

    // Rules and tags are merged after the entries and independently of them.
    mergeRules(base, first.lists.rules, second.lists.rules, result.lists.rules);
    mergeTags(base, first.lists, second.lists, conflictSuffix, result.lists);
    return result;
}

std::string ConflictSuffix(std::string_view host, std::string_view date) {
    // For example, host "pc" and date "D" give " (conflict pc D)", and both empty give "
    // (conflict)".
    std::string suffix = " (conflict";
    if (!host.empty())
        suffix += " " + std::string(host);
    if (!date.empty())
        suffix += " " + std::string(date);
    return suffix + ")";
}

namespace {

bool allDigits(std::string_view text) {
    // An empty text is not all digits, so a missing field fails the checks that use this.
    return !text.empty()
        && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool hasPrefix(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

// "YYYY-MM-DD" from "YYYYMMDD", with ", HH.MM" from "HHMMSS" when given.
std::string dateOf(std::string_view day, std::string_view time = {}) {
    // The caller must pass at least eight characters. Seconds are dropped: "YYYYMMDD" with
    // "HHMMSS" gives "YYYY-MM-DD HH.MM" with a space, and a time shorter than four characters adds
    // nothing.
    std::string date = std::string(day.substr(0, 4)) + "-" + std::string(day.substr(4, 2)) + "-"
        + std::string(day.substr(6, 2));
    if (time.size() >= 4)
        date += " " + std::string(time.substr(0, 2)) + "." + std::string(time.substr(2, 2));
    return date;
}

} // namespace

std::optional<ConflictCopy> MatchConflictCopy(std::string_view libraryName,
                                              std::string_view candidate) {
    // The extension runs from the last dot; a name without a dot has an empty extension, and then
    // any name starting with the stem can match.
    const size_t dot = libraryName.rfind('.');
    const std::string_view stem = dot == std::string_view::npos ? libraryName : libraryName.substr(0, dot);
    const std::string_view ext = dot == std::string_view::npos ? std::string_view() : libraryName.substr(dot);
    // The candidate must differ from the library's name, start with its stem and end with its
    // extension; middle is what lies between them.
    if (candidate == libraryName || !hasPrefix(candidate, stem)
        || candidate.size() < stem.size() + ext.size()
        || candidate.substr(candidate.size() - ext.size()) != ext)
        return std::nullopt;
    std::string_view middle
        = candidate.substr(stem.size(), candidate.size() - stem.size() - ext.size());

    // ".sync-conflict-20261216-074512-ABCDEFG"
    if (hasPrefix(middle, ".sync-conflict-")) {
        // 15 is the length of ".sync-conflict-".
        middle.remove_prefix(15);
        const std::string_view day = middle.substr(0, 8);
        // At least 17 characters: an eight-digit day, '-', a six-digit time, and then a separator
        // and at least one more character.
        if (middle.size() < 17 || !allDigits(day) || middle[8] != '-'
            || !allDigits(middle.substr(9, 6)))
            return std::nullopt;
        // The device is everything after a '-' in position 15; another character there gives an
        // empty device.
        std::string_view device = middle.size() > 16 && middle[15] == '-' ? middle.substr(16)
                                                                          : std::string_view();
        return ConflictCopy {"Syncthing", std::string(device), dateOf(day, middle.substr(9, 6))};
    }
    // " (conflicted copy 2026-12-16 074512)" or " (HOST's conflicted copy 2026-12-16)",
    // perhaps followed by " (1)" where the engine numbered a second one.
    if (!hasPrefix(middle, " (") )
        return std::nullopt;
    const size_t close = middle.find(')');
    if (close == std::string_view::npos)
        return std::nullopt;
    const std::string_view inside = middle.substr(2, close - 2);
    const std::string_view rest = middle.substr(close + 1);
    // A trailing " (N)" with digits only is allowed. For example, " (2)" passes, and " ()" fails
    // because the digit text is empty.
    if (!rest.empty() && !(hasPrefix(rest, " (") && rest.back() == ')'
                           && allDigits(rest.substr(2, rest.size() - 3))))
        return std::nullopt;
    // Only the YYYY-MM-DD shape is checked, not whether the date exists.
    auto dayAt = [](std::string_view text) -> std::optional<std::string> {
        if (text.size() < 10 || !allDigits(text.substr(0, 4)) || text[4] != '-'
            || !allDigits(text.substr(5, 2)) || text[7] != '-' || !allDigits(text.substr(8, 2)))
            return std::nullopt;
        return std::string(text.substr(0, 10));
    };
    constexpr std::string_view nextcloud = "conflicted copy ";
    if (hasPrefix(inside, nextcloud)) {
        const std::string_view when = inside.substr(nextcloud.size());
        const auto day = dayAt(when);
        if (!day)
            return std::nullopt;
        std::string date = *day;
        // An optional time of at least four digits after a space adds " HH.MM".
        if (when.size() >= 15 && when[10] == ' ' && allDigits(when.substr(11, 4)))
            date += " " + std::string(when.substr(11, 2)) + "." + std::string(when.substr(13, 2));
        return ConflictCopy {"Nextcloud", "", date};
    }
    constexpr std::string_view dropbox = "'s conflicted copy ";
    const size_t mark = inside.find(dropbox);
    // A match at position 0 is rejected, so the host name before "'s" must be non-empty.
    if (mark == std::string_view::npos || mark == 0)
        return std::nullopt;
    const auto day = dayAt(inside.substr(mark + dropbox.size()));
    if (!day)
        return std::nullopt;
    return ConflictCopy {"Dropbox", std::string(inside.substr(0, mark)), *day};
}

} // namespace fern
