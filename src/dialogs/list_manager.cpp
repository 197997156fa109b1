/*
 * Implements the list manager's commands on its own copy of a string list; each command asks
 * through Prompts and returns the row to make current. Once Sort has run, place inserts new and
 * edited items at their case-insensitive position so the list stays ordered, and the move commands
 * stop changing anything. Before that, additions go to the end. EditList runs the dialog over a
 * copy and writes the items back only on OK.
 */
#include "dialogs/list_manager.h"

#include "dialogs/desktop.h"
#include "dialogs/rows.h"

#include <algorithm>
#include <unordered_set>

namespace fern {
namespace {

bool valid(const StringList &items, int row) {
    return row >= 0 && static_cast<size_t>(row) < items.size();
}

} // namespace

ListManager::ListManager(Prompts &prompts, std::string caption, StringList items)
    : m_prompts(prompts)
    , m_caption(std::move(caption))
    , m_items(std::move(items)) { }

int ListManager::Add() {
    std::string answer = m_prompts.InputText(m_caption, "Enter item:", "");
    if (answer.empty())
        return -1;
    return place(std::move(answer));
}

int ListManager::Edit(int current) {
    if (!valid(m_items, current))
        return current;
    std::string answer = m_prompts.InputText(m_caption, "Edit item:", m_items[current]);
    if (answer.empty())
        return current;
    if (!m_sorted) {
        m_items[current] = std::move(answer);
        return current;
    }
    // In sorted mode the old text is removed and the new one reinserted at its place: editing "b"
    // to "z" in [a, b, c] gives [a, c, z] and returns row 2.
    m_items.erase(m_items.begin() + current);
    return place(std::move(answer));
}

int ListManager::DeleteSelected(const std::vector<int> &selected) {
    const std::string question
        = "Are you sure you want to delete these " + std::to_string(selected.size()) + " items?";
    if (m_prompts.AskQuestion(question) != mrYes)
        return -1;
    // Returns -1 either way, because after a deletion the old row numbers no longer name the same
    // items.
    EraseRows(m_items, selected);
    return -1;
}

int ListManager::Clear() {
    const std::string question
        = "Are you sure you want to clear " + std::to_string(m_items.size()) + " items?";
    if (m_prompts.AskQuestion(question) == mrYes)
        m_items.clear();
    return -1;
}

int ListManager::RemoveDuplicates() {
    StringList kept;
    std::unordered_set<std::string> seen;
    int duplicates = 0;
    for (const std::string &item : m_items) {
        // Duplicates are judged on the ASCII upper-case text, so "Abc" and "ABC" count once, and
        // the first spelling met is the one kept.
        if (seen.insert(AsciiUpperCase(item)).second)
            kept.push_back(item);
        else
            ++duplicates;
    }
    if (duplicates == 0) {
        m_prompts.ShowMessage("No duplicates to remove!");
        return -1;
    }
    // The kept list is built before asking, so a No leaves the items untouched.
    if (m_prompts.AskQuestion("Okay to remove [" + FormatThousands(duplicates) + "] items?")
        == mrYes)
        m_items = std::move(kept);
    return -1;
}

int ListManager::Sort() {
    if (m_prompts.AskQuestion("Sort list?") != mrYes)
        return -1;
    m_sorted = true;
    sortItems();
    return -1;
}

int ListManager::MoveUp(int current) {
    if (m_sorted || !valid(m_items, current) || current == 0)
        return current;
    std::swap(m_items[current], m_items[current - 1]);
    return current - 1;
}

int ListManager::MoveDown(int current) {
    if (m_sorted || !valid(m_items, current) || current + 1 == static_cast<int>(m_items.size()))
        return current;
    std::swap(m_items[current], m_items[current + 1]);
    return current + 1;
}

int ListManager::place(std::string text) {
    if (!m_sorted) {
        m_items.push_back(std::move(text));
        return static_cast<int>(m_items.size()) - 1;
    }
    // upper_bound places the text after any items equal to it ignoring case: "b" inserted into [a,
    // B, c] goes to row 2.
    const auto at = std::upper_bound(m_items.begin(), m_items.end(), text, LessIgnoringCase);
    const auto row = at - m_items.begin();
    m_items.insert(at, std::move(text));
    return static_cast<int>(row);
}

void ListManager::sortItems() {
    std::stable_sort(m_items.begin(), m_items.end(), LessIgnoringCase);
}

void EditList(Desktop &desktop, const std::string &caption, StringList *list) {
    if (!list)
        return;
    // The manager works on a copy, so a dialog closed without OK leaves the caller's list as it
    // was.
    ListManager manager(desktop, caption, *list);
    if (desktop.RunDialog(manager) == mrOK)
        *list = manager.Items();
}

} // namespace fern
