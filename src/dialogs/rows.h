#pragma once

// What the list dialogs do alike with their rows.

#include "util/text.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace fern {

// Removes the rows, walking from the last to the first so the indexes stay
// right; rows given twice or outside the list are passed over.
template<typename Row> void EraseRows(std::vector<Row> &list, std::vector<int> rows) {
    std::sort(rows.begin(), rows.end(), std::greater<>());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    for (const int row : rows) {
        if (row >= 0 && static_cast<size_t>(row) < list.size())
            list.erase(list.begin() + row);
    }
}

// Orders texts as the lists sort them: by ASCII letters without regard to case.
inline bool LessIgnoringCase(const std::string &a, const std::string &b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return AsciiUpperChar(x) < AsciiUpperChar(y);
    });
}

} // namespace fern
