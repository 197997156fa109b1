/*
 * Shows the rules of an AutoChangeManager as a two-column list and sends every edit through the
 * manager. The From/To boxes and the manager's from and to strings are synced by hand. takeBoxes
 * copies the boxes into the manager before an add or save, and showBoxes copies them back
 * afterwards, since the manager may change them. After a change to the rules, display rebuilds the
 * whole list from manager.rows, so list row i is rule i. Header clicks sort the rules in the
 * manager, not in the widget.
 */
#include "shell/dialogs/auto_change_dialog.h"

#include "dialogs/auto_change_manager.h"
#include "shell/dialogs/dialog_parts.h"
#include "shell/icons.h"
#include "shell/utf8.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace fern {

TfrmDLGAutoChange::TfrmDLGAutoChange(AutoChangeManager &manager, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_manager(manager) {
    setObjectName("frmDLGAutoChange");
    setWindowTitle("fernNest :: Auto Change Manager");

    m_from = new QLineEdit(this);
    m_from->setObjectName("txtFrom");
    m_from->setToolTip("What to change Text");
    m_from->setPlaceholderText("Change From Text");
    m_to = new QLineEdit(this);
    m_to->setObjectName("txtTo");
    m_to->setToolTip("To change into Text");
    m_to->setPlaceholderText("Change To Text");
    // Shared by the strip button and the toolbar's Add tool. The list is rebuilt only when
    // btnAddClick reports success, but the boxes are refreshed either way.
    auto add = [this] {
        takeBoxes();
        if (m_manager.btnAddClick())
            display();
        showBoxes();
    };
    auto *addButton = new QToolButton(this);
    addButton->setObjectName("btnAdd");
    addButton->setIcon(ThemeIcon("list-add"));
    addButton->setToolTip("Add a rule");
    addButton->setAutoRaise(true);
    connect(addButton, &QToolButton::clicked, this, add);
    auto *strip = new QHBoxLayout;
    strip->addWidget(RowLabel("Change (From/To) : ", this, m_from));
    strip->addWidget(m_from, 1);
    strip->addWidget(m_to, 1);
    strip->addWidget(addButton);

    QToolBar *bar = ToolBar("tbAutoChange", this);
    AddTool(bar, "btnAdd2", "list-add", "Add a rule", add);
    AddTool(bar, "btnEdit", "document-edit", "Edit selected item", [this] {
        // firstSelected gives -1 when nothing is selected, and that value is passed to the manager
        // as it is.
        m_manager.btnEditClick(firstSelected());
        showBoxes();
    });
    bar->addSeparator();
    AddTool(bar, "btnSave", "document-save", "Save From/To to selected item",
            [this] {
                takeBoxes();
                // Only a successful save rebuilds the list and drops the selection; a refused save
                // leaves both as they were.
                if (m_manager.btnSaveClick(firstSelected())) {
                    display();
                    m_rows->clearSelection();
                }
                showBoxes();
            });
    bar->addSeparator();
    AddTool(bar, "btnDelete", "list-remove", "Delete selected item(s)",
            [this] {
                // Rows are gathered in ascending order; they double as rule indices because
                // display keeps list rows and manager rows aligned.
                std::vector<int> selected;
                for (int row = 0; row < m_rows->topLevelItemCount(); ++row) {
                    if (m_rows->topLevelItem(row)->isSelected())
                        selected.push_back(row);
                }
                m_manager.btnDeleteClick(selected);
                // The list is rebuilt even when nothing was selected.
                display();
            });
    bar->addSeparator();
    AddTool(bar, "btnClear", "edit-clear", "Clear the entire list", [this] {
        m_manager.btnClearClick();
        display();
    });
    bar->addSeparator();
    AddTool(bar, "btnSelectAll", "edit-select-all", "Select All",
            [this] { m_rows->selectAll(); });
    AddTool(bar, "btnSelectNone", "edit-select-none", "Deselect All",
            [this] { m_rows->clearSelection(); });
    AddTool(bar, "btnSelectInvert", "edit-select-invert", "Invert Selection",
            [this] {
                for (int row = 0; row < m_rows->topLevelItemCount(); ++row) {
                    QTreeWidgetItem *item = m_rows->topLevelItem(row);
                    item->setSelected(!item->isSelected());
                }
            });

    m_rows = new QTreeWidget(this);
    m_rows->setObjectName("lvAutoChange");
    m_rows->setRootIsDecorated(false);
    m_rows->setFrameShape(QFrame::NoFrame);
    m_rows->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_rows->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_rows->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_rows->setHeaderLabels({"Change From", "Change To"});
    m_rows->header()->setSectionResizeMode(QHeaderView::Interactive);
    // The first column starts about 28 average characters wide; the second stretches over the
    // rest.
    m_rows->header()->resizeSection(0, m_rows->fontMetrics().averageCharWidth() * 28);
    m_rows->header()->setStretchLastSection(true);
    m_rows->header()->setSectionsClickable(true);
    connect(m_rows->header(), &QHeaderView::sectionClicked, this, &TfrmDLGAutoChange::sortBy);
    // Clicking a row loads it into the boxes the same way the Edit tool does.
    connect(m_rows, &QTreeWidget::itemClicked, this, [this] {
        m_manager.btnEditClick(firstSelected());
        showBoxes();
    });

    QDialogButtonBox *buttons = ButtonPanel(this, QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Ok)->setToolTip("Click to save changes");
    buttons->button(QDialogButtonBox::Cancel)->setToolTip("Click to discard changes");

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(strip);
    layout->addWidget(bar);
    layout->addWidget(m_rows, 1);
    layout->addWidget(buttons);
    // Filled once here so existing rules show before any action is taken.
    display();
    m_from->setFocus();
    OpenAtSize(this, QSize(416, 383));
}

void TfrmDLGAutoChange::takeBoxes() {
    // The boxes hold QStrings and the manager holds UTF-8 std::strings, so each copy converts.
    m_manager.from = toUtf8(m_from->text());
    m_manager.to = toUtf8(m_to->text());
}

void TfrmDLGAutoChange::showBoxes() {
    m_from->setText(fromUtf8(m_manager.from));
    m_to->setText(fromUtf8(m_manager.to));
}

void TfrmDLGAutoChange::display() {
    // clear deletes every item, so the selection and any item pointers are gone after each
    // rebuild.
    m_rows->clear();
    const QIcon icon = ThemeIcon("tools-check-spelling");
    for (const AutoChangeRule &rule : m_manager.rows) {
        // Built with the tree as parent, each item is appended, so items keep the order of
        // manager.rows.
        auto *item = new QTreeWidgetItem(m_rows, {fromUtf8(rule.find), fromUtf8(rule.replacement)});
        item->setIcon(0, icon);
    }
}

int TfrmDLGAutoChange::firstSelected() const {
    for (int row = 0; row < m_rows->topLevelItemCount(); ++row) {
        if (m_rows->topLevelItem(row)->isSelected())
            return row;
    }
    return -1;
}

void TfrmDLGAutoChange::sortBy(int column) {
    // A repeat click on the same column flips the order; a new column starts ascending. From the
    // start (-1), clicking column 1 gives ascending, clicking it again gives descending, and then
    // column 0 gives ascending.
    m_ascending = column == m_sortColumn ? !m_ascending : true;
    m_sortColumn = column;
    m_manager.Sort(column == 0 ? AutoChangeManager::ChangeFrom : AutoChangeManager::ChangeTo,
                   m_ascending);
    // The header only shows the indicator; the manager reorders the rules and display redraws
    // them.
    m_rows->header()->setSortIndicatorShown(true);
    m_rows->header()->setSortIndicator(column,
                                       m_ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
    display();
}

} // namespace fern
