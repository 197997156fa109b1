#include "shell/dialogs/list_manager_dialog.h"
#include "shell/dialogs/dialog_parts.h"

#include "dialogs/list_manager.h"
#include "shell/dialogs/tool_icons.h"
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

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override {
        const QPalette &palette = option.palette;
        const bool selected = option.state.testFlag(QStyle::State_Selected);
        QColor background = palette.color(QPalette::Base);
        if (selected)
            background = palette.color(QPalette::Highlight);
        else if (index.row() % 2 == 1)
            background = QColor(0xF6, 0xF6, 0xF6);
        painter->fillRect(option.rect, background);
        painter->setPen(palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
        painter->setFont(option.font);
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
    resize(724, 550);
    setAcceptDrops(false);

    auto *bar = new QToolBar(this);
    bar->setObjectName("ToolBar1");
    bar->setIconSize(QSize(22, 22));
    auto add = [this, bar](const char *name, const QIcon &icon, const QString &hint,
                           std::function<int()> command) {
        QAction *action = bar->addAction(icon, hint);
        action->setObjectName(name);
        action->setToolTip(hint);
        connect(action, &QAction::triggered, this, [this, command] { refresh(command()); });
    };
    add("ToolButton1", ToolIcon("list-add", MenuPicture::AddNewEntry), "Add Entry",
        [this] { return m_manager.Add(); });
    bar->addSeparator();
    add("ToolButton3", ToolIcon("document-edit", MenuPicture::Edit), "Edit Entry",
        [this] { return m_manager.Edit(currentRow()); });
    add("ToolButton5", ToolIcon("list-remove", MenuPicture::Delete), "Delete Entry(s)", [this] {
        std::vector<int> selected;
        for (const QModelIndex &index : m_list->selectionModel()->selectedRows())
            selected.push_back(index.row());
        return m_manager.DeleteSelected(selected);
    });
    bar->addSeparator();
    add("ToolButton7", ToolIcon("edit-clear", MenuPicture::Clear), "Clear List",
        [this] { return m_manager.Clear(); });
    add("btnDeleteDuplicates", ToolIcon("edit-delete", MenuPicture::Delete),
        "Remove Duplicate Entries", [this] { return m_manager.RemoveDuplicates(); });
    add("ToolButton9", ToolIcon("view-sort-ascending", MenuPicture::Tools), "Sort List",
        [this] { return m_manager.Sort(); });
    bar->addSeparator();
    add("ToolButton11", ToolIcon("go-up", MenuPicture::Open), "Move Entry Up",
        [this] { return m_manager.MoveUp(currentRow()); });
    add("ToolButton12", ToolIcon("go-down", MenuPicture::Save), "Move Entry Down",
        [this] { return m_manager.MoveDown(currentRow()); });

    m_list = new QListWidget(this);
    m_list->setObjectName("lbList");
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_list->setUniformItemSizes(true);
    m_list->setItemDelegate(new RowPainter(m_list));

    QDialogButtonBox *buttons = ButtonPanel(this, QDialogButtonBox::Ok | QDialogButtonBox::Cancel);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 4);
    layout->addWidget(bar);
    layout->addWidget(m_list, 1);
    layout->addWidget(buttons);
    refresh(-1);
}

int TfrmDLGListManager::currentRow() const {
    return m_list->currentRow();
}

void TfrmDLGListManager::refresh(int current) {
    QStringList items;
    items.reserve(static_cast<qsizetype>(m_manager.Items().size()));
    for (const std::string &item : m_manager.Items())
        items.append(fromUtf8(item));
    m_list->clear();
    m_list->addItems(items);
    if (current >= 0 && current < m_list->count())
        m_list->setCurrentRow(current);
}

} // namespace fern
