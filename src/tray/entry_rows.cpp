/*
 * Takes the entry table apart once into shared, packed rows grouped by category, and makes menu
 * items from them only as asked. Of makes two passes over the slots: the first assigns each entry
 * in use to a group and counts the groups, the second places the rows group by group and appends
 * each title and then its GUID to one string. EntryRun keeps the shared rows and one group's range
 * and makes items by index; WithRunsExpanded replaces each run item by all of its items.
 */
#include "tray/entry_rows.h"

#include "library/entry_table.h"

#include <unordered_map>

namespace fern {

std::shared_ptr<const EntryRows> EntryRows::Of(const EntryTable &entries,
                                               const StringList &categories) {
    auto rows = std::make_shared<EntryRows>();
    // An index over the categories' names spares a scan of the list per entry.
    std::unordered_map<std::string, size_t> byName;
    for (size_t i = 0; i < categories.size(); ++i) {
        // Blank names are not indexed, so no entry can land in their group; of two names equal
        // apart from letter case, emplace keeps the first index.
        if (!TrimView(categories[i]).empty())
            byName.emplace(AsciiUpperCase(categories[i]), i);
    }
    // Where each entry goes, counted first, so that the rows are laid out once.
    const size_t rest = categories.size();
    // UINT32_MAX marks a slot that is not in use.
    std::vector<uint32_t> place(EntryTable::kSlotCount, UINT32_MAX);
    std::vector<uint32_t> perGroup(rest + 1, 0);
    size_t textBytes = 0;
    for (int slot = 0; slot < EntryTable::kSlotCount; ++slot) {
        const ClipEntry &entry = entries[slot];
        if (!entry.InUse())
            continue;
        const auto found = entry.Category().empty() ? byName.end()
                                                    : byName.find(AsciiUpperCase(entry.Category()));
        // Group index `rest` (the number of categories) is the extra group for entries of no
        // listed category, including those with an empty category.
        const size_t group = found != byName.end() ? found->second : rest;
        place[static_cast<size_t>(slot)] = static_cast<uint32_t>(group);
        ++perGroup[group];
        textBytes += entry.Title().size() + entry.GUID().size();
    }
    // A running sum places the groups one after another: counts 2 and 0 for two categories and 3
    // for the rest give firsts 0, 2 and 2, and 5 rows in all.
    uint32_t first = 0;
    for (size_t group = 0; group <= rest; ++group) {
        const Group made {group < rest ? categories[group] : std::string(), first, perGroup[group]};
        if (group < rest)
            rows->m_groups.push_back(made);
        else
            rows->m_rest = made;
        first += perGroup[group];
    }
    rows->m_rows.resize(first);
    rows->m_text.reserve(textBytes);
    // A write cursor per group; slots are visited in ascending order, so each group keeps slot
    // order.
    std::vector<uint32_t> next(rest + 1);
    for (size_t group = 0; group <= rest; ++group)
        next[group] = group < rest ? rows->m_groups[group].first : rows->m_rest.first;
    for (int slot = 0; slot < EntryTable::kSlotCount; ++slot) {
        const uint32_t group = place[static_cast<size_t>(slot)];
        if (group == UINT32_MAX)
            continue;
        const ClipEntry &entry = entries[slot];
        // The row records where its title starts in m_text before the title and GUID are appended.
        rows->m_rows[next[group]++] = {slot, static_cast<uint32_t>(rows->m_text.size()),
                                       static_cast<uint32_t>(entry.Title().size()),
                                       static_cast<uint32_t>(entry.GUID().size())};
        rows->m_text += entry.Title();
        rows->m_text += entry.GUID();
    }
    return rows;
}

std::string_view EntryRows::Title(size_t row) const {
    const Row &r = m_rows[row];
    return std::string_view(m_text).substr(r.at, r.titleSize);
}

std::string_view EntryRows::GUID(size_t row) const {
    const Row &r = m_rows[row];
    return std::string_view(m_text).substr(r.at + r.titleSize, r.guidSize);
}

EntryRun::EntryRun(std::shared_ptr<const EntryRows> rows, const EntryRows::Group &group,
                   EntrySubmenu which, std::vector<bool> enabled)
    : m_rows(std::move(rows))
    , m_first(group.first)
    , m_count(group.count)
    , m_which(which)
    , m_enabled(std::move(enabled)) { }

MenuItem EntryRun::Item(size_t index) const {
    // index counts from the start of this run's group, not from the first row.
    const size_t row = m_first + index;
    const std::string_view title = m_rows->Title(row);
    MenuItem item;
    item.caption = MenuText(title);
    item.hint = std::string(m_rows->GUID(row));
    item.tag = m_rows->Slot(row);
    item.enabled = Enabled(index);
    // Per submenu: its picture and command, and the picture of an entry whose
    // title holds the mark (a Mojo tag to expand, a list of commands to run).
    static const struct {
        EntrySubmenu which;
        MenuPicture picture;
        MenuCommand command;
        char mark;
        MenuPicture marked;
    } kKinds[] = {
        {EntrySubmenu::Edit, MenuPicture::Edit, MenuCommand::EditItem, 0, MenuPicture::Edit},
        {EntrySubmenu::Delete, MenuPicture::Delete, MenuCommand::DeleteItem, 0,
         MenuPicture::Delete},
        {EntrySubmenu::CopyTo, MenuPicture::CopyTo, MenuCommand::CopyToItem, '#',
         MenuPicture::MojoTag},
        {EntrySubmenu::ExportTo, MenuPicture::ExportTo, MenuCommand::ExportToItem, 0,
         MenuPicture::ExportTo},
        {EntrySubmenu::Execute, MenuPicture::Execute, MenuCommand::ExecuteItem, '@',
         MenuPicture::CommandList},
    };
    // Picks the row of this run's submenu; for EntrySubmenu::None no row matches and the item
    // keeps no picture and no command.
    for (const auto &kind : kKinds) {
        if (kind.which != m_which)
            continue;
        // A mark of 0 means the submenu has no marked picture.
        const bool marked = kind.mark && title.find(kind.mark) != std::string_view::npos;
        item.picture = marked ? kind.marked : kind.picture;
        item.command = kind.command;
    }
    return item;
}

std::vector<MenuItem> EntryRun::Items() const {
    std::vector<MenuItem> items;
    items.reserve(m_count);
    for (size_t i = 0; i < m_count; ++i)
        items.push_back(Item(i));
    return items;
}

std::vector<MenuItem> WithRunsExpanded(std::vector<MenuItem> items) {
    std::vector<MenuItem> result;
    result.reserve(items.size());
    for (MenuItem &item : items) {
        // A run item stands only for its items: its own caption and fields are dropped.
        if (item.run) {
            for (MenuItem &made : item.run->Items())
                result.push_back(std::move(made));
            continue;
        }
        // Runs inside submenus are expanded too, at any depth.
        item.children = WithRunsExpanded(std::move(item.children));
        result.push_back(std::move(item));
    }
    return result;
}

} // namespace fern
