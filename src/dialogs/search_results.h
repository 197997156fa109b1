#pragma once

// The search's result list: one row per hit, sortable by any column as text.
// What copy and export do with an entry is the command's; the list hands them
// the row's slot and title.

#include <functional>
#include <string>
#include <vector>

namespace fern {

class SearchResults {
public:
    enum Column { ID, Title, Category, Tags, ColumnCount };
    struct Row {
        int slot = -1;
        std::string id; // the slot in decimal digits, as shown and sorted
        std::string title;
        std::string category;
        std::string tags;
        const std::string &Text(int column) const;
    };
    using Action = std::function<void(int slot, const std::string &title)>;

    SearchResults(std::string caption, std::vector<Row> rows, Action copy, Action exportText);

    const std::string &Caption() const { return m_caption; }
    const std::vector<Row> &Rows() const { return m_rows; }
    int SortColumn() const { return m_sortColumn; }
    bool SortAscending() const { return m_ascending; }

    // Orders the rows by the column's text, byte for byte, keeping the order of
    // equal ones. The list opens sorted by ID, so ID 10 comes before ID 9.
    void Sort(int column, bool ascending);

    // The commands on the current row; -1 (nothing selected) does nothing.
    void btnCopyToClick(int row);
    void btnExportClick(int row);

private:
    bool valid(int row) const { return row >= 0 && static_cast<size_t>(row) < m_rows.size(); }

    std::string m_caption;
    std::vector<Row> m_rows;
    Action m_copy;
    Action m_export;
    int m_sortColumn = ID;
    bool m_ascending = true;
};

} // namespace fern
