#pragma once

// The entries as the five entry submenus list them, taken once for a version of
// the table and shared by all five: a title and a GUID an entry, packed. The
// menu items are made one at a time from them, for the rows on screen, so a
// library of 100,000 entries never costs a full menu item per entry and submenu.

#include "tray/menu_item.h"
#include "util/text.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace fern {

class EntryTable;

class EntryRows {
public:
    // The entries in use, grouped by category: one group per category of the
    // list, in its order (entries whose category matches its name, ASCII letter
    // case aside), and the rest; slot order within each group.
    static std::shared_ptr<const EntryRows> Of(const EntryTable &entries,
                                               const StringList &categories);

    struct Group {
        std::string category; // empty for the entries after the categories
        uint32_t first = 0;
        uint32_t count = 0;
    };
    // One per category of the list, in its order.
    const std::vector<Group> &Groups() const { return m_groups; }
    // The entries of no category in the list.
    const Group &Rest() const { return m_rest; }
    size_t size() const { return m_rows.size(); }
    int Slot(size_t row) const { return m_rows[row].slot; }
    std::string_view Title(size_t row) const;
    std::string_view GUID(size_t row) const;

private:
    struct Row {
        int32_t slot;
        uint32_t at; // of the title in m_text; the GUID follows it
        uint32_t titleSize;
        uint32_t guidSize;
    };
    std::vector<Row> m_rows;
    std::vector<Group> m_groups;
    Group m_rest;
    std::string m_text;
};

// A run of entry items inside one entry submenu: rows [first, first + count) of
// the shared rows, as items of that submenu.
class EntryRun {
public:
    EntryRun(std::shared_ptr<const EntryRows> rows, const EntryRows::Group &group,
             EntrySubmenu which, std::vector<bool> enabled = {});
    size_t size() const { return m_count; }
    MenuItem Item(size_t index) const;
    bool Enabled(size_t index) const { return m_enabled.empty() || m_enabled[index]; }
    std::string_view Title(size_t index) const { return m_rows->Title(m_first + index); }
    std::vector<MenuItem> Items() const;

private:
    std::shared_ptr<const EntryRows> m_rows;
    uint32_t m_first;
    uint32_t m_count;
    EntrySubmenu m_which;
    std::vector<bool> m_enabled; // per item; empty when every one is
};

// Items with every run of entries replaced by its items, in submenus too: for a
// menu short enough to be shown item by item, and for whoever reads a menu whole.
std::vector<MenuItem> WithRunsExpanded(std::vector<MenuItem> items);

} // namespace fern
