#pragma once

// The auto change manager's model: the library's find-and-replace rules as rows,
// edited through the two boxes and stored only on OK.

#include "monitor/auto_change.h"
#include "util/text.h"

#include <optional>
#include <string>
#include <vector>

namespace fern {

class Prompts;

class AutoChangeManager {
public:
    enum Column { ChangeFrom, ChangeTo };

    // The rows of the stored items; an item that holds no rule is dropped.
    AutoChangeManager(Prompts &prompts, const StringList &stored);

    std::vector<AutoChangeRule> rows;
    std::string from; // txtFrom
    std::string to; // txtTo

    // Appends the boxes as a rule when neither is blank; true when added.
    bool btnAddClick();
    // row: the first selected row, -1 for none.
    void btnEditClick(int row);
    // Replaces the row with the boxes as they are; true when changed.
    bool btnSaveClick(int row);
    void btnDeleteClick(const std::vector<int> &selected);
    void btnClearClick();
    // Orders the rows by the column, ignoring ASCII letter case.
    void Sort(Column column, bool ascending);

    // The rows as the library stores them, in their displayed order.
    StringList Stored() const;

    // Why the texts cannot make a rule, or nothing when they can: "|" ends a
    // text in the stored form, and an item is one line.
    static std::optional<std::string> WhyNotARule(const std::string &from, const std::string &to);

private:
    bool storable();

    Prompts &m_prompts;
};

} // namespace fern
