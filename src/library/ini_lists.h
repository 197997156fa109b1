#pragma once

// The two list layouts stored in INI sections, and the recent-files list.
//
// Counted list: "Count" = N, then keys "1" to "N", one item each.
// Line block:   Key + "Count" = N, then Key + "Line0" to Key + "Line" + (N - 1).

#include "util/lines.h"
#include "util/text.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace fern {

class IniStore;

// Appends the section's counted list (the list is not emptied). A count larger
// than the lines the section holds is cut to that many, so a damaged count never
// makes a huge list; missing item keys give the default item.
void ReadCountedList(const IniStore &store, std::string_view section, StringList &list,
                     std::string_view defaultItem);
// The same list as views into the store, valid while it lives and is not changed:
// a reader of 100,000 GUIDs need not copy each.
std::vector<std::string_view> CountedListViews(const IniStore &store, std::string_view section,
                                               std::string_view defaultItem);
// Stores the list as the section's counted list. Rewriting a list with the same
// items leaves the store unchanged, so the file is not rewritten.
void WriteCountedList(IniStore &store, std::string_view section, const StringList &list);
void WriteCountedList(IniStore &store, std::string_view section,
                      std::span<const std::string_view> list);

// Replaces the list with the line block Key of the section; a missing or negative
// count gives an empty list.
void ReadLineBlock(const IniStore &store, std::string_view section, std::string_view key,
                   StringList &list);
// Stores the list as the line block Key. Line keys past the new count that a
// longer block left behind stay; readers never look past the count.
void WriteLineBlock(IniStore &store, std::string_view section, std::string_view key,
                    const StringList &list);
void WriteLineBlock(IniStore &store, std::string_view section, std::string_view key,
                    LinesView lines);

// Moves the file to the top of the recent-files list in the INI file (adding it
// when new, keeping a stored spelling that differs only in case), drops entries
// whose files are gone, keeps at most maxCount, and writes the file.
void AddRecentFile(const std::string &iniFileName, std::string_view section,
                   const std::string &fileName, int maxCount);

} // namespace fern
