/*
 * Shows a ListManager model's items in a list under a toolbar. Each toolbar command calls one
 * model method with the current row or the selected rows. The method returns the row to make
 * current. refresh then rebuilds the whole list from the model's Items and makes that row current.
 * OK and Cancel come from ButtonPanel, so the model's contents are read by the caller after the
 * dialog ends.
 */
#include "shell/dialogs/list_manager_dialog.h"
#include "shell/dialogs/dialog_parts.h"

#include "dialogs/list_manager.h"
#include "shell/icons.h"
#include "shell/utf8.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QListWidget>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QToolBar>
#include <QVBoxLayout>

namespace fern {
namespace {

// Rows in alternating colours: the window's, then a light grey; a selected row in
// the highlight colours. The text 8 pixels in, centred in the row.
class RowPainter : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The row is painted by hand: the background first, then the text in the colour that matches
    // it.
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override {
        const QPalette &palette = option.palette;
        const bool selected = option.state.testFlag(QStyle::State_Selected);
        QColor background = palette.color(QPalette::Base);
        if (selected)
            background = palette.color(QPalette::Highlight);
        else if (index.row() % 2 == 1)
            background = palette.color(QPalette::AlternateBase);
        painter->fillRect(option.rect, background);
        painter->setPen(palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
        painter->setFont(option.font);
        // The text starts 8 pixels in from the row's left edge and stays on one line.
        const QRect text = option.rect.adjusted(8, 0, 0, 0);
        painter->drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                          index.data().toString());
    }
};

} // namespace

TfrmDLGListManager::TfrmDLGListManager(ListManager &manager, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_manager(manager) {
    setObjectName("frmDLGListManager");
    setWindowTitle(fromUtf8(manager.Caption()));
    setAcceptDrops(false);

    auto *bar = new QToolBar(this);
    bar->setObjectName("ToolBar1");
    bar->setIconSize(QSize(22, 22));
    // Every command's result goes to refresh as the row to make current. For example, 2 selects
    // the third row, and -1 selects none.
    auto add = [this, bar](const char *name, const QIcon &icon, const QString &hint,
                           std::function<int()> command) {
        QAction *action = bar->addAction(icon, hint);
        action->setObjectName(name);
        action->setToolTip(hint);
        connect(action, &QAction::triggered, this, [this, command] { refresh(command()); });
    };
    add("ToolButton1", ThemeIcon("list-add"), "Add Entry",
        [this] { return m_manager.Add(); });
    bar->addSeparator();
    add("ToolButton3", ThemeIcon("document-edit"), "Edit Entry",
        [this] { return m_manager.Edit(currentRow()); });
    add("ToolButton5", ThemeIcon("list-remove"), "Delete Entry(s)", [this] {
        // Every selected row is passed, not just the current one, since the list allows extended
        // selection.
        std::vector<int> selected;
        for (const QModelIndex &index : m_list->selectionModel()->selectedRows())
            selected.push_back(index.row());
        return m_manager.DeleteSelected(selected);
    });
    bar->addSeparator();
    add("ToolButton7", ThemeIcon("edit-clear"), "Clear List",
        [this] { return m_manager.Clear(); });
    add("btnDeleteDuplicates", ThemeIcon("edit-delete"),
        "Remove Duplicate Entries", [this] { return m_manager.RemoveDuplicates(); });
    add("ToolButton9", ThemeIcon("view-sort-ascending"), "Sort List",
        [this] { return m_manager.Sort(); });
    bar->addSeparator();
    add("ToolButton11", ThemeIcon("go-up"), "Move Entry Up",
        [this] { return m_manager.MoveUp(currentRow()); });
    add("ToolButton12", ThemeIcon("go-down"), "Move Entry Down",
        [this] { return m_manager.MoveDown(currentRow()); });

    m_list = new QListWidget(this);
    m_list->setObjectName("lbList");
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_list->setUniformItemSizes(true);
    // The delegate is parented to the list, so it is deleted with it.
    m_list->setItemDelegate(new RowPainter(m_list));

    QDialogButtonBox *buttons = ButtonPanel(this, QDialogButtonBox::Ok | QDialogButtonBox::Cancel);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(bar);
    layout->addWidget(m_list, 1);
    layout->addWidget(buttons);
    OpenAtSize(this, QSize(724, 550));
    // The first fill, with no current row.
    refresh(-1);
}

int TfrmDLGListManager::currentRow() const {
    // -1 when no row is current. It is passed to the model as it is.
    return m_list->currentRow();
}

void TfrmDLGListManager::refresh(int current) {
    // The list is rebuilt on every refresh, so any earlier selection is lost. Only the row passed
    // in is restored.
    QStringList items;
    items.reserve(static_cast<qsizetype>(m_manager.Items().size()));
    for (const std::string &item : m_manager.Items())
        items.append(fromUtf8(item));
    m_list->clear();
    m_list->addItems(items);
    // An out-of-range row leaves no row current. With 5 items, 5 or -1 selects nothing.
    if (current >= 0 && current < m_list->count())
        m_list->setCurrentRow(current);
}

} // namespace fern
