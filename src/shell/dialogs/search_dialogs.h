#pragma once

#include <QAbstractTableModel>
#include <QDialog>

class QCheckBox;
class QLineEdit;
class QListWidget;
class QTableView;

namespace fern {

class SearchResults;
struct SearchQuery;

// The search's query: edits the query in place on OK only.
class TfrmDLGDoSearch : public QDialog {
    Q_OBJECT
public:
    explicit TfrmDLGDoSearch(SearchQuery &query, QWidget *parent = nullptr);
    void accept() override;

private:
    SearchQuery &m_query;
    QLineEdit *m_term = nullptr;
    QCheckBox *m_caseSensitive = nullptr;
    QListWidget *m_fields = nullptr;
};

// The result rows as Qt's views read them: one model, no widget per row, so a
// hundred thousand hits open at once.
class SearchResultsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit SearchResultsModel(SearchResults &results, QObject *parent = nullptr);
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    void sort(int column, Qt::SortOrder order) override;

private:
    SearchResults &m_results;
};

class TfrmDLGSearchResults : public QDialog {
    Q_OBJECT
public:
    explicit TfrmDLGSearchResults(SearchResults &results, QWidget *parent = nullptr);

private:
    // The current row when it is selected, else the first selected; -1 for none.
    int chosenRow() const;

    SearchResults &m_results;
    SearchResultsModel *m_model = nullptr;
    QTableView *m_list = nullptr;
};

} // namespace fern
