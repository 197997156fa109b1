#pragma once

// The list manager: edits a copy of one of the main object's plain lists
// (categories, keywords, URLs). The view shows Items() and hands the toolbar's
// clicks to the commands below with its current and selected rows.

#include "util/text.h"

#include <string>
#include <vector>

namespace fern {

class Desktop;
class Prompts;

class ListManager {
public:
    ListManager(Prompts &prompts, std::string caption, StringList items);

    const std::string &Caption() const { return m_caption; }
    const StringList &Items() const { return m_items; }
    // After Sort, until the dialog closes: the items stay in case-insensitive
    // order and the move commands change nothing.
    bool Sorted() const { return m_sorted; }

    // Each command returns the row to make current afterwards; -1 for none.
    int Add();
    int Edit(int current);
    int DeleteSelected(const std::vector<int> &selected);
    int Clear();
    int RemoveDuplicates();
    int Sort();
    int MoveUp(int current);
    int MoveDown(int current);

private:
    // Puts the text where it belongs: at the end, or at its sorted place.
    int place(std::string text);
    void sortItems();

    Prompts &m_prompts;
    std::string m_caption;
    StringList m_items;
    bool m_sorted = false;
};

// Shows the list manager over the list; on OK the list becomes the dialog's
// items, otherwise it stays as it was. A missing list shows nothing.
void EditList(Desktop &desktop, const std::string &caption, StringList *list);

} // namespace fern
