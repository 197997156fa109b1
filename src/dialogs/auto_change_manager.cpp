/*
 * Keeps the auto change rules as editable rows between loading and OK. The constructor parses the
 * stored items, and the button handlers move texts between the two boxes and the rows once
 * WhyNotARule has accepted them. Stored turns the rows back into the stored form.
 */
#include "dialogs/auto_change_manager.h"

#include "dialogs/prompts.h"
#include "dialogs/rows.h"
#include "util/product.h"

#include <algorithm>

namespace fern {
AutoChangeManager::AutoChangeManager(Prompts &prompts, const StringList &stored)
    : m_prompts(prompts) {
    // Items that ParseAutoChangeRule rejects are skipped, so Stored later writes back only the
    // rules that parsed.
    for (const std::string &item : stored) {
        if (auto rule = ParseAutoChangeRule(item))
            rows.push_back(std::move(*rule));
    }
}

std::optional<std::string> AutoChangeManager::WhyNotARule(const std::string &from,
                                                          const std::string &to) {
    for (const std::string *text : {&from, &to}) {
        // A text holding a pipe, a carriage return or a line feed is refused, since Stored joins
        // the texts with pipes, one rule per item; from is checked first, so its message wins.
        if (text->find_first_of("|\r\n") != std::string::npos)
            return "\"" + *text
                + "\" cannot be part of a rule: the texts of a rule cannot hold \"|\" or a line "
                  "break.";
    }
    return std::nullopt;
}

bool AutoChangeManager::storable() {
    if (const auto why = WhyNotARule(from, to)) {
        m_prompts.ShowWarning(kProductName, *why);
        return false;
    }
    return true;
}

bool AutoChangeManager::btnAddClick() {
    // Blank boxes are refused before storable runs, so they return false without a warning.
    if (TrimView(from).empty() || TrimView(to).empty() || !storable())
        return false;
    rows.push_back({from, to});
    from.clear();
    to.clear();
    return true;
}

void AutoChangeManager::btnEditClick(int row) {
    if (row < 0 || static_cast<size_t>(row) >= rows.size())
        return;
    from = rows[row].find;
    to = rows[row].replacement;
}

bool AutoChangeManager::btnSaveClick(int row) {
    if (row < 0 || static_cast<size_t>(row) >= rows.size() || !storable())
        return false;
    rows[row] = {from, to};
    from.clear();
    to.clear();
    return true;
}

void AutoChangeManager::btnDeleteClick(const std::vector<int> &selected) {
    const std::string question
        = "Okay to delete [" + FormatThousands(static_cast<int32_t>(selected.size())) + "] items?";
    // Only an explicit No stops the deletion; any other answer deletes.
    if (m_prompts.AskQuestion(question) == mrNo)
        return;
    EraseRows(rows, selected);
}

void AutoChangeManager::btnClearClick() {
    const std::string question
        = "Okay to clear all [" + FormatThousands(static_cast<int32_t>(rows.size())) + "] entries?";
    if (m_prompts.AskQuestion(question) != mrNo)
        rows.clear();
}

void AutoChangeManager::Sort(Column column, bool ascending) {
    auto text = [column](const AutoChangeRule &rule) -> const std::string & {
        return column == ChangeFrom ? rule.find : rule.replacement;
    };
    // A stable sort keeps rows with equal texts in their previous order; descending swaps the
    // arguments rather than negating the result, which keeps the comparison a strict ordering.
    std::stable_sort(rows.begin(), rows.end(),
                     [&text, ascending](const AutoChangeRule &a, const AutoChangeRule &b) {
                         return ascending ? LessIgnoringCase(text(a), text(b))
                                          : LessIgnoringCase(text(b), text(a));
                     });
}

StringList AutoChangeManager::Stored() const {
    StringList items;
    items.reserve(rows.size());
    for (const AutoChangeRule &rule : rows)
        items.push_back(rule.find + "|" + rule.replacement + "|||");
    return items;
}

} // namespace fern
