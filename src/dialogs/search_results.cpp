/*
 * Holds the search hits, sorts them by a column's text, and passes the current row's slot and
 * title to the copy and export actions.
 */
#include "dialogs/search_results.h"

#include <algorithm>

namespace fern {

const std::string &SearchResults::Row::Text(int column) const {
    switch (column) {
    case Title:
        return title;
    case Category:
        return category;
    case Tags:
        return tags;
    default:
        // Any column other than Title, Category and Tags, ID included, reads the id text.
        return id;
    }
}

SearchResults::SearchResults(std::string caption, std::vector<Row> rows, Action copy,
                             Action exportText)
    : m_caption(std::move(caption))
    , m_rows(std::move(rows))
    , m_copy(std::move(copy))
    , m_export(std::move(exportText)) {
    Sort(ID, true);
}

void SearchResults::Sort(int column, bool ascending) {
    if (column < 0 || column >= ColumnCount)
        return;
    m_sortColumn = column;
    m_ascending = ascending;
    // The sort is stable, so re-sorting by another column keeps the previous order among rows that
    // are equal in the new one.
    std::stable_sort(m_rows.begin(), m_rows.end(), [column, ascending](const Row &a, const Row &b) {
        return ascending ? a.Text(column) < b.Text(column) : b.Text(column) < a.Text(column);
    });
}

void SearchResults::btnCopyToClick(int row) {
    if (valid(row) && m_copy)
        m_copy(m_rows[row].slot, m_rows[row].title);
}

void SearchResults::btnExportClick(int row) {
    if (valid(row) && m_export)
        m_export(m_rows[row].slot, m_rows[row].title);
}

} // namespace fern
