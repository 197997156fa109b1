/*
 * Reads and writes the two list layouts kept in INI sections, and the recent-files list, all
 * through an IniStore. A counted list is read in one pass over its section's lines, and its items
 * stay views into the store until they are copied. Writing a counted list hands the whole list to
 * the store's ReplaceCountedList, while a line block is written key by key. AddRecentFile opens
 * the store, reads the list, edits it, writes it back and flushes.
 */
#include "library/ini_lists.h"

#include "library/ini_store.h"
#include "util/paths.h"

#include <algorithm>
#include <optional>

namespace fern {
namespace {

// A count from a file, bounded by the lines the section really has.
int32_t boundedCount(const IniStore &store, std::string_view section, int32_t count) {
    // Widening to int64_t keeps the size_t count from overflowing. A damaged count of 1,000,000 in
    // a section of 3 lines gives 3, and a negative count stays negative.
    const size_t lines = store.LineCount(section);
    return static_cast<int32_t>(std::min<int64_t>(count, static_cast<int64_t>(lines)));
}

// The value of a counted-list key: "1", "2", ... in plain decimal, else 0.
int32_t itemNumber(std::string_view line) {
    // Only the key part, before the first '=', is read. "12=x" gives 12, while "Count=3" and a
    // line without '=' give 0, which no item number matches.
    const size_t equals = line.find('=');
    if (equals == std::string_view::npos)
        return 0;
    return static_cast<int32_t>(ParsePlainNumber(line.substr(0, equals), INT32_MAX).value_or(0));
}

// Both WriteLineBlock overloads share this. Key "Text" with two lines writes TextCount=2, then
// TextLine0 and TextLine1.
template<typename Lines>
void writeLineBlock(IniStore &store, std::string_view section, std::string_view key,
                    const Lines &lines) {
    if (section.empty() || key.empty())
        return;
    const std::string prefix(key);
    store.WriteInteger(section, prefix + "Count", static_cast<int32_t>(lines.size()));
    size_t i = 0;
    for (const auto &line : lines)
        store.WriteString(section, prefix + "Line" + std::to_string(i++), line);
}

} // namespace

std::vector<std::string_view> CountedListViews(const IniStore &store, std::string_view section,
                                               std::string_view defaultItem) {
    const int32_t count = boundedCount(store, section, store.ReadInteger(section, "Count", 0));
    if (count <= 0)
        return {};
    // One pass over the section's lines instead of a look-up per item: the first
    // line of each item key wins, as a look-up would find it.
    std::vector<std::string_view> items(static_cast<size_t>(count));
    // An empty value is a real item, so a separate flag marks the numbers seen and keeps the first
    // line of a repeated key.
    std::vector<bool> found(static_cast<size_t>(count));
    store.VisitSectionLines(section, [&](std::string_view line) {
        const int32_t number = itemNumber(line);
        if (number >= 1 && number <= count && !found[static_cast<size_t>(number - 1)]) {
            // A number of 1 or more means itemNumber found '=', so the value starts just after it.
            items[static_cast<size_t>(number - 1)] = line.substr(line.find('=') + 1);
            found[static_cast<size_t>(number - 1)] = true;
        }
    });
    for (size_t i = 0; i < items.size(); ++i) {
        if (!found[i])
            items[i] = defaultItem;
    }
    return items;
}

void ReadCountedList(const IniStore &store, std::string_view section, StringList &list,
                     std::string_view defaultItem) {
    const std::vector<std::string_view> items = CountedListViews(store, section, defaultItem);
    list.insert(list.end(), items.begin(), items.end());
}

void WriteCountedList(IniStore &store, std::string_view section, const StringList &list) {
    const std::vector<std::string_view> views(list.begin(), list.end());
    store.ReplaceCountedList(section, views);
}

void WriteCountedList(IniStore &store, std::string_view section,
                      std::span<const std::string_view> list) {
    store.ReplaceCountedList(section, list);
}

void ReadLineBlock(const IniStore &store, std::string_view section, std::string_view key,
                   StringList &list) {
    if (section.empty() || key.empty())
        return;
    list.clear();
    const std::string prefix(key);
    // The -1 default makes a missing count give an empty list.
    const int32_t count
        = boundedCount(store, section, store.ReadInteger(section, prefix + "Count", -1));
    if (count <= 0)
        return;
    list.reserve(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        const auto value = store.ValueView(section, prefix + "Line" + std::to_string(i));
        // A line key missing below the count gives an empty line.
        list.emplace_back(value ? *value : std::string_view());
    }
}

void WriteLineBlock(IniStore &store, std::string_view section, std::string_view key,
                    const StringList &list) {
    writeLineBlock(store, section, key, list);
}

void WriteLineBlock(IniStore &store, std::string_view section, std::string_view key,
                    LinesView lines) {
    writeLineBlock(store, section, key, lines);
}

void AddRecentFile(const std::string &iniFileName, std::string_view section,
                   const std::string &fileName, int maxCount) {
    if (TrimView(fileName).empty())
        return;
    IniStore store(iniFileName);
    StringList list;
    ReadCountedList(store, section, list, "");
    const int found = IndexOfText(list, fileName);
    // Rotating moves the found entry to the front in its stored spelling and keeps the order of
    // the rest: A, B, C with found 2 gives C, A, B.
    if (found >= 0)
        std::rotate(list.begin(), list.begin() + found, list.begin() + found + 1);
    else
        list.insert(list.begin(), fileName);
    // The new file is checked too, so it is dropped when it does not exist.
    list.erase(std::remove_if(list.begin(), list.end(),
                              [](const std::string &item) { return !FileExists(item); }),
               list.end());
    // A negative maxCount sets no limit.
    if (maxCount >= 0 && list.size() > static_cast<size_t>(maxCount))
        list.resize(static_cast<size_t>(maxCount));
    WriteCountedList(store, section, list);
    // Flush writes only when the store changed, so an unchanged list leaves the file as it is.
    store.Flush();
}

} // namespace fern
