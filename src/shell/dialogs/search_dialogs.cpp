/*
 * Holds two dialogs around a search. TfrmDLGDoSearch edits a SearchQuery and writes it back only
 * in accept. TfrmDLGSearchResults shows a SearchResults in a sortable table through
 * SearchResultsModel. The model reads each cell from the results' rows as the view asks, and sends
 * header clicks to SearchResults::Sort between layout signals so the view rereads the rows. The
 * toolbar buttons and a double-click pass a row number to the results' own handlers.
 */
#include "shell/dialogs/search_dialogs.h"

#include "dialogs/search_results.h"
#include "library/entry_search.h"
#include "shell/dialogs/dialog_parts.h"
#include "shell/icons.h"
#include "shell/utf8.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

namespace fern {
namespace {

// Only a title and a close button are asked of the window manager.
constexpr Qt::WindowFlags kDialogFlags
    = Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;

} // namespace

TfrmDLGDoSearch::TfrmDLGDoSearch(SearchQuery &query, QWidget *parent)
    : QDialog(parent, kDialogFlags)
    , m_query(query) {
    setObjectName("frmDLGDoSearch");
    setWindowTitle("fernNest :: Search");

    // The fields start from the query, so reopening shows the previous search.
    m_term = new QLineEdit(fromUtf8(query.term), this);
    m_term->setObjectName("txtSearch");
    m_term->setPlaceholderText("Enter Term to Search For...");
    m_caseSensitive = new QCheckBox("Search Term is Case-Sensitive ? ", this);
    m_caseSensitive->setObjectName("chkCaseSensitive");
    m_caseSensitive->setChecked(query.caseSensitive);
    // Three checkable rows in the order title, tags, content; accept reads them back by the
    // indices 0, 1 and 2.
    m_fields = SearchFieldList(query.title, query.tags, query.content, this);

    auto *grid = new QFormLayout;
    grid->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grid->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    grid->addRow(RowLabel("Search &Term : ", this, m_term), m_term);
    grid->addRow(RowLabel("Case-Sensitive : ", this, m_caseSensitive), m_caseSensitive);
    QLabel *fields = RowLabel("Search &Fields : ", this, m_fields);
    // Top-aligned, so the caption sits level with the list's first row.
    fields->setAlignment(Qt::AlignRight | Qt::AlignTop);
    grid->addRow(fields, m_fields);

    QDialogButtonBox *buttons = ButtonPanel(this, QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(buttons);
    OpenAtSize(this, QSize(361, 155));
}

// Cancel never comes here, so the query keeps its old values then.
void TfrmDLGDoSearch::accept() {
    m_query.term = toUtf8(m_term->text());
    m_query.caseSensitive = m_caseSensitive->isChecked();
    m_query.title = FieldChecked(m_fields, 0);
    m_query.tags = FieldChecked(m_fields, 1);
    m_query.content = FieldChecked(m_fields, 2);
    QDialog::accept();
}

SearchResultsModel::SearchResultsModel(SearchResults &results, QObject *parent)
    : QAbstractTableModel(parent)
    , m_results(results) { }

int SearchResultsModel::rowCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_results.Rows().size());
}

int SearchResultsModel::columnCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : SearchResults::ColumnCount;
}

QVariant SearchResultsModel::data(const QModelIndex &index, int role) const {
    if (!index.isValid())
        return {};
    if (role == Qt::DisplayRole)
        return fromUtf8(m_results.Rows()[index.row()].Text(index.column()));
    // Only the ID column is centred and gets the plain-text icon.
    if (role == Qt::TextAlignmentRole && index.column() == SearchResults::ID)
        return QVariant::fromValue(Qt::AlignCenter);
    if (role == Qt::DecorationRole && index.column() == SearchResults::ID)
        return ThemeIcon("text-plain");
    return {};
}

QVariant SearchResultsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    static const char *const names[] = {"ID", "Title", "Category", "Tags"};
    // names has four entries; any section outside 0 to ColumnCount - 1 gets no caption.
    return section >= 0 && section < SearchResults::ColumnCount ? names[section] : QVariant();
}

void SearchResultsModel::sort(int column, Qt::SortOrder order) {
    // The view asks once as sorting is switched on, for the order the rows have.
    if (column == m_results.SortColumn()
        && (order == Qt::AscendingOrder) == m_results.SortAscending())
        return;
    // The layout signals around Sort make the views drop cached row positions and read every row
    // again.
    emit layoutAboutToBeChanged();
    m_results.Sort(column, order == Qt::AscendingOrder);
    emit layoutChanged();
}

TfrmDLGSearchResults::TfrmDLGSearchResults(SearchResults &results, QWidget *parent)
    : QDialog(parent, kDialogFlags)
    , m_results(results) {
    setObjectName("frmDLGSearchResults");
    setWindowTitle(fromUtf8(results.Caption()));

    QToolBar *bar = ToolBar("tbSearch", this);
    AddTool(bar, "btnCopyTo", "edit-copy",
            "Copy selected item's contents to clipboard",
            [this] { m_results.btnCopyToClick(chosenRow()); });
    AddTool(bar, "btnExit", "window-close", "Close this dialog",
            [this] { accept(); });
    AddTool(bar, "btnExport", "document-export",
            "Export selected items contents to plain text file",
            [this] { m_results.btnExportClick(chosenRow()); });
    bar->addSeparator();

    m_model = new SearchResultsModel(results, this);
    m_list = new QTableView(this);
    m_list->setObjectName("lvSearch");
    m_list->setModel(m_model);
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setShowGrid(true);
    m_list->setWordWrap(false);
    m_list->verticalHeader()->hide();
    // One fixed row height: the view never measures a hundred thousand rows.
    m_list->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // One row height for every row: the font's height plus 6 pixels.
    m_list->verticalHeader()->setDefaultSectionSize(m_list->fontMetrics().height() + 6);
    m_list->setIconSize(QSize(16, 16));
    QHeaderView *header = m_list->horizontalHeader();
    // Widths in average characters: ID 12, Title 32, Category 18; the last column stretches to
    // fill.
    const int character = m_list->fontMetrics().averageCharWidth();
    header->resizeSection(SearchResults::ID, 12 * character);
    header->resizeSection(SearchResults::Title, 32 * character);
    header->resizeSection(SearchResults::Category, 18 * character);
    header->setStretchLastSection(true);
    header->setSortIndicatorShown(true);
    // The indicator starts at the results' present order, so the sort call the view makes when
    // sorting is switched on matches and returns at once.
    header->setSortIndicator(results.SortColumn(),
                             results.SortAscending() ? Qt::AscendingOrder : Qt::DescendingOrder);
    // Set after the indicator, so opening does not sort the rows a second time.
    m_list->setSortingEnabled(true);
    // A double-click copies the row that was clicked, not chosenRow.
    connect(m_list, &QTableView::doubleClicked, this,
            [this](const QModelIndex &index) { m_results.btnCopyToClick(index.row()); });

    QDialogButtonBox *buttons = ButtonPanel(this, QDialogButtonBox::Ok);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(bar);
    layout->addWidget(m_list, 1);
    layout->addWidget(buttons);
    OpenAtSize(this, QSize(733, 537));
}

// E.g. rows 3 and 7 selected with the current index on 7 gives 7; with the current index on an
// unselected row 5, the first row selectedRows lists is taken.
int TfrmDLGSearchResults::chosenRow() const {
    const QItemSelectionModel *selection = m_list->selectionModel();
    const QModelIndex current = m_list->currentIndex();
    if (current.isValid() && selection->isRowSelected(current.row()))
        return current.row();
    const QModelIndexList rows = selection->selectedRows();
    return rows.isEmpty() ? -1 : rows.constFirst().row();
}

} // namespace fern
